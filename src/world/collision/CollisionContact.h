#pragma once

#include "base/Vector.h"
#include "world/collision/SurfaceKind.h"

#include <array>
#include <cstdint>

/// Where a first shape, A, meets a second, B. In a line test the line is A.
struct CCollisionContact {
    /// Copies everything but the depth, which line tests do not produce.
    void CopyFrom(const CCollisionContact& other) {
        const float ownDepth = depth;
        *this = other;
        depth = ownDepth;
    }

    CVector point;                               ///< On the surface of B.
    CVector normal;                              ///< Unit vector from B towards A.
    float depth = 0.0f;                          ///< How far a sphere of A reaches into B.
    SurfaceKind surfaceA = SurfaceKind::Default; ///< What A is made of there.
    uint8_t pieceA = 0;                          ///< The part of A's model, such as a door or a limb.
    SurfaceKind surfaceB = SurfaceKind::Default; ///< What B is made of there.
    uint8_t pieceB = 0;                          ///< The part of B's model.
};

constexpr int kMaxContacts = 32;

/// Room for all the contacts between two models.
using CContactBuffer = std::array<CCollisionContact, kMaxContacts>;

/// The ground triangle that a vertical probe hit, kept so that the next probes can skip the world.
struct CStoredTriangle {
    std::array<CVector, 3> corners; ///< In world space.
    bool valid = false;             ///< Cleared by the first probe that misses it.
};
