#pragma once

#include "base/Vector.h"

#include <span>

namespace test {

class GameFixture;

/// Drives the player's vehicle by the first controller's left stick and buttons, the way a person steers along a road:
/// steering towards the next point, accelerating and braking. Only the vehicle's position, heading and speed are read;
/// nothing of the game is set. `RunPlayerTo` (OnFootDriver.h) does the same on foot.
///
///     test::PlayDriver driver(game);
///     ASSERT_TRUE(driver.GetIntoNearbyVehicle());
///     const CVector2D route[] = {{1056.5f, -1000.0f}, {1030.0f, -1077.0f}};
///     ASSERT_TRUE(driver.DriveThrough(route));
class PlayDriver {
public:
    static constexpr int kFramesPerMinute = 30 * 60;

    explicit PlayDriver(GameFixture& game) : game(game) {}

    /// Presses the door button and waits until the player sits in a vehicle.
    bool GetIntoNearbyVehicle(int maxFrames = 10 * 30);
    /// Passes each point within `radius` in turn, and brakes to a stop within the last. False when the player has no
    /// vehicle or is not through in time.
    bool DriveThrough(std::span<const CVector2D> route, float radius = 4.0f, int maxFrames = kFramesPerMinute);
    /// Holds the brake and centres the stick until the vehicle stands still.
    bool StopVehicle(int maxFrames = 5 * 30);
    /// Lets go of every control.
    void Release();

private:
    void Hold(bool accelerate, bool brake);
    /// One frame of steering towards the point at about `speed` metres a second.
    void SteerTowards(CVector2D point, float speed);

    GameFixture& game;
    bool accelerating = false;
    bool braking = false;
    int stuckFrames = 0;   ///< Frames in a row with the throttle open and hardly any movement.
    int reverseFrames = 0; ///< Left of backing away from whatever held the car up.
};

} // namespace test
