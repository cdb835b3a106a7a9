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

/// As `RunPlayerTo`, for a player who has far to go: he sprints while he has breath, lets go of the button before he is
/// winded to a standstill, and runs on until he has his breath back.
bool RunPlayerOffTo(GameFixture& game, const CVector2D& point, float within, int maxFrames,
                    const std::function<bool()>& until = {});

} // namespace test
