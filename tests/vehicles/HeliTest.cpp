#include "vehicles/Heli.h"

#include "base/FrameTimer.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"

#include <cmath>

namespace {

class HeliTest : public test::CarFixture {
protected:
    HeliTest() { DefineCar(FixedModel::PoliceHeli); }
};

// The player stands at the origin; the helicopter hovers 30 units off, so that the way to him points at 1.301
// radians. With a heading of 2.301 he lies 1 radian to its right, and so he does with 6 more turns behind it.
TEST_F(HeliTest, TurnsTheShortWayToThePlayerHoweverManyTurnsItHasMade) {
    constexpr float kToPlayer = 1.301f;
    for (const float heading : {2.301f, 2.301f + 12.0f * 3.14159265f}) {
        CHeli heli(FixedModel::PoliceHeli, eVehicleCreationType::Permanent);
        heli.SetPosition({-30.0f * std::cos(kToPlayer), -30.0f * std::sin(kToPlayer), 10.0f});
        heli.heading = heading;
        heli.UpdateControl();
        EXPECT_EQ(heli.heliState, eHeliState::Hover);
        EXPECT_LT(heli.yawRate, 0.0f) << "heading " << heading;
        EXPECT_NEAR(heli.yawRate, -0.0001f, 1e-6f) << "heading " << heading;
    }
}

// Circling to the right 30 units west of the player, its probe to the right meets a wall: it turns to circle the other
// way, and already in this frame its sideways pull is to the left of the way to him, north.
TEST_F(HeliTest, ACirclingHelicopterThatMeetsAWallPullsAwayFromItAtOnce) {
    world.AddBlock({-25.0f, -5.0f, 0.0f}, {-20.0f, 5.0f, 40.0f});
    CHeli heli(FixedModel::PoliceHeli, eVehicleCreationType::Permanent);
    heli.SetPosition({-30.0f, 0.0f, 20.0f});
    heli.heliState = eHeliState::Circle;
    heli.circleSide = true;
    CFrameTimer::frameCounter = 0U - heli.randomSeed; // a frame on which the side probe runs
    heli.UpdateControl();
    EXPECT_FALSE(heli.circleSide);
    EXPECT_FLOAT_EQ(heli.altitudeOffset, 5.0f);
    EXPECT_GT(heli.moveSpeed.y, 0.0f);
}

} // namespace
