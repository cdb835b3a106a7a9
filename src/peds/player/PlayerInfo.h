#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/Vector.h"
#include "world/PointerWatch.h"

class ByteReader;
class ByteWriter;
class CCollisionModel;
class CPed;
class CPhysical;
class CPlayerPed;
class CVehicle;

enum class ePlayerState : uint8_t {
    Playing = 0,
    Killed = 1,
    Arrested = 2,
    FailedByScript = 3,
};

/// Whether the player has his say on being arrested.
enum class ArrestLineState : uint8_t {
    Undecided = 0,
    Due = 1,
    Done = 2,
};

/// A stretch driven on two wheels, or ridden on one.
struct StuntRun {
    uint32_t time = 0;     ///< Milliseconds.
    float distance = 0.0f; ///< World units.
};

struct PlayerStunts {
    StuntRun twoWheels; ///< The runs in progress.
    StuntRun wheelie;
    StuntRun stoppie;
    uint32_t airTime = 0;   ///< Milliseconds for which his car has had fewer than three wheels down.
    uint32_t grace = 0;     ///< Milliseconds of interruption that the current run has been forgiven.
    StuntRun lastTwoWheels; ///< The last runs that were long enough to count; the script collects them.
    StuntRun lastWheelie;
    StuntRun lastStoppie;
};

/// A passenger's paid service in the player's car.
struct PlayerPaidService {
    WatchedPtr<CPed> ped;
    uint32_t nextStepTime = 0;   ///< Game time, ms.
    uint32_t nextChargeTime = 0; ///< Game time of the next one-unit charge, ms.
    uint32_t interval = 0;       ///< Between steps, 250 to 1200 ms.
};

/// The two seconds in which control comes back from a remote-controlled vehicle.
struct PlayerRemoteEnd {
    bool running = false;
    bool blownUp = false;        ///< How the vehicle ended.
    bool restoresCamera = false; ///< The picture fades, and the camera returns to the player.
    uint32_t startTime = 0;      ///< Game time, ms.
};

/// What belongs to the player rather than to his pedestrian, and outlasts a death.
class CPlayerInfo {
public:
    static constexpr int32_t kMaxMoney = 999'999'999;
    static constexpr size_t kSaveBlockSize = 168;

    void Reset();
    void Tick();

    /// Of the vehicle he sits in, or else of his ped.
    CVector GetPosition() const;
    CVector GetSpeed() const;

    bool IsPlaying() const { return state == ePlayerState::Playing; }
    bool IsKilled() const { return state == ePlayerState::Killed; }
    bool IsArrested() const { return state == ePlayerState::Arrested; }
    bool IsFailedByScript() const { return state == ePlayerState::FailedByScript; }
    void SetKilled();
    void SetArrested();
    void SetFailedByScript();

    /// Makes him untouchable, and takes the controls away, for a scripted scene.
    void SetSafeMode(bool on);
    /// The vehicle that he stands on, or null. This and the next need his ped.
    CVehicle* VehicleUnderfoot() const;
    /// The best of the vehicles around him, or null.
    CVehicle* ChooseVehicleToEnter() const;
    /// Chooses the vehicle that he would enter, into `vehicleInReach`.
    bool FindVehicleInReach();
    /// Stops him getting into that vehicle, or into any.
    void CancelVehicleEntry(const CVehicle* vehicle = nullptr);

    bool IsRemoteVehicleActive() const { return remoteVehicle.Get() != nullptr || remoteEnd.running; }
    /// Ends the remote control; the vehicle explodes only when asked to.
    void BlowUpRemoteVehicle(bool blowUp);

    void WriteSaveBlock(ByteWriter& out) const;
    /// False, with the record unchanged, when the data is short or holds a state or density that cannot be.
    bool ReadSaveBlock(ByteReader& in);

    CPlayerPed* ped = nullptr;                  ///< Null until the script has created it.
    ePlayerState state = ePlayerState::Playing; ///< Playing, or out of play until he is restarted.
    uint32_t stateTime = 0;                     ///< Game time at which he last stopped playing, ms.

    int32_t money = 0;             ///< Dollars.
    int32_t displayedMoney = 0;    ///< On the HUD, where it catches up in steps.
    int32_t packagesCollected = 0; ///< Hidden packages found so far.
    int32_t totalPackages = 3;     ///< The number that completes the set.
    int32_t violenceCount = 0;     ///< Rises with each hit, impact and explosion he causes; the script reads it.
    float chaseValue = 0.0f;       ///< The pursuit rating; it creeps towards a figure set by the wanted level.

    uint8_t maxHealth = 100;          ///< Restarts, health pick-ups and the script fill his health up to it.
    uint8_t maxArmour = 100;          ///< Likewise for his armour.
    uint32_t lastHealthLossTime = 0;  ///< Game time, ms; 0 for never. The HUD flashes after it.
    uint32_t lastArmourLossTime = 0;  ///< Likewise.
    bool infiniteSprint = false;      ///< He sprints without tiring.
    bool fastReload = false;          ///< A quarter of the time, and no animation.
    bool fireProof = false;           ///< Fire does him no harm.
    bool freeArrest = false;          ///< The next arrest costs no fine.
    bool freeHospital = false;        ///< The next death costs neither fee nor weapons.
    bool canUseVehicleWeapons = true; ///< Drive-by shooting is allowed.
    bool ridingTrain = false;         ///< Set while he boards or rides a train, cleared as he leaves it.
    bool scriptSwitchA = false;       ///< Kept for the script, which alone sets and reads it.
    bool scriptSwitchB = false;       ///< Likewise.
    ArrestLineState arrestLineState = ArrestLineState::Undecided; ///< Whether he is yet to have his say at an arrest.
    int16_t arrestLineCounter = 20;                               ///< The line to say next, 20 to 28.

    WatchedPtr<CVehicle> vehicleInReach; ///< Shown by the touch controls.
    uint32_t vehicleBumpTime = 0;        ///< Until this game time peds that bump into his vehicle flee from it, ms.
    uint32_t lastTurretShotTime = 0;     ///< Game time, ms.
    uint32_t upsideDownCounter = 0;      ///< Rises while his vehicle lies on its roof; above 6 it catches fire.
    PlayerStunts stunts;                 ///< The wheelies, stoppies and jumps of his vehicle.
    PlayerPaidService service;

    WatchedPtr<CVehicle> remoteVehicle; ///< The one he steers by remote control.
    PlayerRemoteEnd remoteEnd;

    /// One vehicle at a time can collide with this model in place of its own. Null until the script makes one.
    std::shared_ptr<CCollisionModel> specialCollisionModel;
    WatchedPtr<CVehicle> specialCollisionVehicle;

    uint16_t localTrafficDensity = 0; ///< Cars wanted around him; written by the traffic, read by the population.
    float densityFactor = 1.0f;       ///< Multiplies the population, 0.5 to 1.45.
    float scriptValue = 0.0f;         ///< Set by the script; nothing in the game reads it.

    std::array<uint8_t, 70> savedOpaqueBytes = {}; ///< Carried from one save file to the next.
};

inline constexpr int kNumPlayers = 1;
inline constexpr int kCurrentPlayerIndex = 0;

extern std::array<CPlayerInfo, kNumPlayers> gPlayers;
/// Set by the script: streaming, traffic and population centre on the camera instead of the player.
inline bool gFocusOnCamera = false;

inline CPlayerInfo& GetCurrentPlayerInfo() {
    return gPlayers[kCurrentPlayerIndex];
}

/// Null before the script has created it.
inline CPlayerPed* GetCurrentPlayerPed() {
    return GetCurrentPlayerInfo().ped;
}

/// Null unless that is the player's ped.
CPlayerInfo* GetPlayerInfoOfPed(const CPed* ped);
/// Null on foot.
CVehicle* GetCurrentPlayerVehicle();
/// Null unless he sits in a train.
CVehicle* GetCurrentPlayerTrain();
/// The vehicle he sits in, or else his ped.
CPhysical* GetCurrentPlayerEntity();
/// Of that entity; zero while there is no player.
CVector GetCurrentPlayerPosition();
CVector GetCurrentPlayerVelocity();
/// What streaming, traffic and population centre on: the camera, the remote vehicle or the player.
CVector GetPlayerFocusPoint(int playerIndex);
CVector GetCurrentPlayerFocusPoint();
/// For the radar, radians.
float GetCurrentPlayerHeading();
