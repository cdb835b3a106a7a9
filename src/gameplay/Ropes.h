#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"

/// A rope of points under gravity, hanging from a top that its owner moves.
struct CRope {
    static constexpr int kNumPoints = 31;
    static constexpr float kLinkLength = 0.625f;

    bool active = false;
    bool held = false;        ///< The owner placed the top during this frame.
    uint64_t id = 0;          ///< The owner's key: a helicopter's, or 100 and up for the script's.
    uint32_t releaseTime = 0; ///< Game ms from which a rope that is not held falls; 0 falls at once.
    CVector top{0.0f, 0.0f, 0.0f, 1.0f};
    std::array<CVector, kNumPoints> points;
    CVector topVelocity{0.0f, 0.0f, 0.0f, 1.0f}; ///< Units per time step, while the top falls.
    std::array<CVector, kNumPoints> velocities;

    void Update();
    void Render() const;
};

/// The ropes on which the police come down from a helicopter.
class CRopes {
public:
    static constexpr int kNumRopes = 8;
    static constexpr uint64_t kFirstScriptRopeId = 100;

    static void Initialise();
    /// True when the rope exists afterwards; a new one falls 20 s after it is let go when `fallsLater` is set.
    static bool FindOrCreateRope(uint64_t id, const CVector& top, bool fallsLater);
    static void SetTopSpeed(uint64_t id, const CVector& velocity);
    /// `fraction` is 0 at the top and 1 at the end. False when there is no such rope.
    static bool GetPointAlongRope(uint64_t id, float fraction, CVector& point);
    /// A rope at the point with a cop hanging from it; false when the cop's model is not loaded or no rope is free.
    static bool CreateRopeWithObject(const CVector& position);
    static void ResetRope(CRope& rope);
    static void Update();
    static void Render();

    static inline std::array<CRope, kNumRopes> ropes;
    static inline uint8_t scriptRopeCounter = 0; ///< Numbers the script's ropes; wraps at 256.
};
