#pragma once

#include "world/objects/Object.h"

#include <array>
#include <cstdint>

class CPed;

/// One bar of a spike strip. It never collides: the strip itself looks for wheels.
class CStingerSegment : public CObject {
public:
    explicit CStingerSegment(int model);
    ~CStingerSegment() override;

    static inline int32_t count = 0; ///< Segments in existence.
};

enum class SpikeStripState : uint8_t { WaitingForThrow = 0, Unfolding = 1, Laid = 2 };

/// The scissor lattice that a police officer throws across the road. Each officer owns one.
class CSpikeStrip {
public:
    static constexpr int kNumSegments = 12;
    static constexpr int kNumUnfoldSteps = 60;

    /// Forgets everything; any segments must have been removed.
    void Init() { *this = {}; }
    /// Starts the throw, unless the officer is busy or two strips are out already.
    void TryDeploy(CPed& officer);
    /// False, with nothing created, when the object pool cannot supply all of them.
    bool CreateSegments(CPed& thrower);
    /// Once a frame while the strip is active.
    void Update();
    void BurstTyres();
    void RemoveSegments();

    bool active = false;                                      ///< It has its segments.
    SpikeStripState state = SpikeStripState::WaitingForThrow; ///< Only while active.
    uint32_t startTime = 0;                                   ///< Game time in ms of the deploy.
    CVector position;                                         ///< The thrower's feet.
    float heading = 0.0f;                                     ///< Of the bars while the strip is folded.
    std::array<CVector2D, kNumUnfoldSteps> unfoldOffsets;     ///< From one pair of bars to the next, by degree opened.
    std::array<WatchedPtr<CStingerSegment>, kNumSegments> segments; ///< In crossed pairs, nearest first.
    WatchedPtr<CPed> carrier;                                       ///< Who throws it.

private:
    bool HasLeftHand() const;
    void StartUnfolding();
    void LayOut(float fraction);
};
