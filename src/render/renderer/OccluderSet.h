#pragma once

#include "base/Vector.h"

#include <cstdint>
#include <span>

class CEntity;

/// An unseen box round something large and solid. Sizes are whole lengths in world units.
struct COccluder {
    int16_t lengthA = 0; ///< Along y at heading 0.
    int16_t lengthB = 0; ///< Along x at heading 0.
    int16_t height = 0;
    int16_t x = 0; ///< Of the centre.
    int16_t y = 0;
    int16_t z = 0;
    uint16_t angle = 0; ///< 65,536 to a turn.
    int16_t next = -1;  ///< In the list of the near or of the far ones.
};

/// Boxes that hide what lies behind them. The near ones are projected once a picture, and the tests are made against
/// their outlines on the screen.
class COccluderSet {
public:
    static constexpr int kMaxOccluders = 350;

    /// Starts with no occluders, or with a copy of those of a game-data snapshot.
    static void Init(std::span<const COccluder> stored = {});
    /// The boxes as the level files left them, for a game-data snapshot.
    static std::span<const COccluder> GetAll();
    /// The position is that of the box's centre.
    static void Add(float x, float y, float z, float lengthB, float lengthA, float height, float degrees);
    static void UpdateActive();

    static bool IsEntityOccluded(const CEntity& entity);
    static bool IsSphereOccluded(const CVector& centre, float radius);
    static bool IsBoxOccluded(const CVector& centre, const CVector& size);
};
