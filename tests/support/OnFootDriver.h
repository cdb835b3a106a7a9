#pragma once

#include "base/Vector.h"

#include <functional>

namespace test {

class GameFixture;

/// Runs the player at a point with the left stick, steering by the camera as a player would, with the sprint button
/// held when `sprint` is set, and lets go of both at the end. True once he is within `within` of it (in x and y), or
/// once `until` holds: what he runs into may take his controls away before he gets there.
bool RunPlayerTo(GameFixture& game, const CVector2D& point, float within, int maxFrames,
                 const std::function<bool()>& until = {}, bool sprint = false);

} // namespace test
