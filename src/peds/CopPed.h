#pragma once

#include <cstdint>
#include <memory>

#include "peds/Ped.h"

class CSpikeStrip;

/// A police officer on foot or in a car.
class CCopPed : public CPed {
public:
    /// `variant`, 0 to 7, picks the model of an undercover officer.
    explicit CCopPed(CopKind kind, int variant = 0);
    ~CCopPed() override;

    void UpdateControl() override;
    void ProcessPursuit();
    /// Unless forced, only while the wanted level allows another pursuer.
    void JoinPursuit(bool force);
    void LeavePursuit();
    /// Gives up its place among the pursuers, and nothing else.
    void LeavePursuerList();
    void ArrestPed(CPed* target);
    void ProcessArrest();
    void ReportPlayerCar();
    void DescendRope();
    void DeploySpikeStrip();

    CopKind copKind = CopKind::Street;
    float playerDistance = 0.0f;       ///< To the player or his vehicle, measured each frame.
    bool inPursuit = false;            ///< Listed among the wanted record's pursuers.
    bool countedArmed = false;         ///< Counted among its armed pursuers.
    uint32_t pursuitBlockTime = 0;     ///< It joins no pursuit before this game time.
    bool stopAndShoot = false;         ///< Stands to shoot, as at a road block.
    WatchedPtr<CVehicle> roadBlockCar; ///< Its cover there.
    bool zoneHeld = false;             ///< The player is in a zone that the police do not enter.
    bool giveUp = false;               ///< Is removed as soon as it is out of sight.
    bool chasesFallenRider = false;    ///< Has pulled the player off a bike, and arrests him from farther away.
    bool targetBehind = false;         ///< Slid along a wall that leads away from its target.
    int32_t bumpCount = 0;             ///< Walls met on the way to its target.
    uint32_t nextQuestionTime = 0;     ///< It questions no civilian before this game time.

    uint64_t ropeId = 0;       ///< The rope it slides down, while it has `PedFlag::HangsFromRope`.
    float ropeProgress = 0.0f; ///< 0 at the top, 1 at the end.

    bool throwsSpikeStrip = false;           ///< Does nothing else until the strip is down.
    std::unique_ptr<CSpikeStrip> spikeStrip; ///< Never null.
};
