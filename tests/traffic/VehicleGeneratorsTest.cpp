/*
 * Checks the table of spots where parked cars appear: how spots are added and switched on, when
 * one may create its car, and what follows when that car is taken. The table and the clock are
 * static, so the fixture empties the one and sets the other to 5,000 ms before each test. A spot
 * goes through Add, Enable and then Update, or a test calls the deciding step directly with a
 * clock and a position it has chosen.
 */
#include "traffic/VehicleGenerators.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "support/CarFixture.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

namespace {

class VehicleGeneratorsTest : public test::CarFixture {
protected:
    VehicleGeneratorsTest() {
        CVehicleGenerators::Reset();
        CFrameTimer::gameTime = 5000;
        // The creation ranges tested below, such as 139 in and 141 out, hold for this multiplier.
        gCamera.m_rawLodMultiplier = 1.0f;
    }

    static int AddAt(float x, uint8_t force = 0) {
        return CVehicleGenerators::Add(kSaloon, -1, -1, force, 0, 0, 0, 0, x, 0.0f, 0.0f, 0.0f);
    }
};

TEST_F(VehicleGeneratorsTest, OnlyFiveHundredFitAndTheSwitchesIgnoreOtherIndices) {
    for (int i = 0; i < CVehicleGenerators::kMaxGenerators; ++i) {
        ASSERT_EQ(AddAt(10.0f), i);
    }
    // One too many adds nothing and names the last one.
    EXPECT_EQ(AddAt(20.0f), 499);
    EXPECT_EQ(CVehicleGenerators::numGenerators, 500);
    EXPECT_EQ(CVehicleGenerators::generators[499].x, 10.0f);
    // Adding a spot makes it due one millisecond after the clock's 5,000, and enabling it below
    // moves that to four milliseconds after.
    EXPECT_EQ(CVehicleGenerators::generators[499].nextTime, 5001u);

    CVehicleGenerators::Reset();
    AddAt(10.0f);
    // After the reset and one addition only index 0 is in use, so 1 is just past the end and -1
    // just before the start. Neither call may touch a slot.
    CVehicleGenerators::Enable(1);
    CVehicleGenerators::Enable(-1);
    EXPECT_EQ(CVehicleGenerators::generators[1].count, 0);
    CVehicleGenerators::Enable(0);
    EXPECT_EQ(CVehicleGenerators::generators[0].count, -1);
    EXPECT_EQ(CVehicleGenerators::generators[0].nextTime, 5004u);
    CVehicleGenerators::Disable(1);
    EXPECT_EQ(CVehicleGenerators::generators[0].count, -1);
}

TEST_F(VehicleGeneratorsTest, ASpotIsFilledAtTheEdgeOfTheRangeUnlessForced) {
    // The player stands still at the origin, which counts as approaching.
    constexpr struct {
        // The rows bracket both limits: an unforced spot is too near at 110 but far enough at 125,
        // and the outer limit lies between 139 and 141. Forcing lifts the near limit but not the
        // far one.
        float distance;
        uint8_t force;
        bool creates;
    } kCases[] = {{125.0f, 0, true}, {110.0f, 0, false}, {110.0f, 1, true}, {139.0f, 0, true}, {141.0f, 1, false}};
    for (const auto& row : kCases) {
        CVehicleGenerators::Reset();
        CVehicleGenerator& generator = CVehicleGenerators::generators[AddAt(row.distance, row.force)];
        EXPECT_EQ(CVehicleGenerators::ShouldCreate(generator), row.creates) << row.distance;
    }
}

TEST_F(VehicleGeneratorsTest, AnEnabledSpotAheadGetsItsParkedCarOnTheGround) {
    // The z of -100 does not end up as the car's height: the car is expected to stand on the
    // ground at 0, raised by its own height above its base.
    const int index = CVehicleGenerators::Add(kSaloon, 3, 5, 0, 0, 100, 0, 0, 0.0f, 125.0f, -100.0f, 90.0f);
    CVehicleGenerators::Enable(index);
    // Enabling made the spot due at 5,004, so the clock has to move past that before the updates
    // can fill it.
    CFrameTimer::gameTime += 10;
    for (int frame = 0; frame < 4; ++frame) {
        CVehicleGenerators::Update();
    }
    const CVehicleGenerator& generator = CVehicleGenerators::generators[index];
    CVehicle* car = CPools::GetVehicleFromHandle(generator.vehicle);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->creationType, eVehicleCreationType::Parked);
    EXPECT_EQ(car->status, EntityStatus::Abandoned);
    EXPECT_EQ(car->doorLock, eDoorLock::Locked);
    EXPECT_EQ(car->primaryColour, 3);
    EXPECT_EQ(car->secondaryColour, 5);
    EXPECT_NEAR(car->GetPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(car->GetPosition().z, car->HeightAboveBase(), 1e-3f);
    // A heading of 90 degrees faces west.
    EXPECT_NEAR(car->GetForward().x, -1.0f, 1e-5f);
    EXPECT_EQ(generator.nextTime, CFrameTimer::gameTime + 4);
}

TEST_F(VehicleGeneratorsTest, ATakenCarPutsTheSpotAMinuteBackAndWaitsForThePlayerToReturn) {
    CVehicleGenerator& generator = CVehicleGenerators::generators[AddAt(125.0f)];
    CVehicleGenerators::Enable(0);
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {125.0f, 0.0f, 0.0f});
    generator.vehicle = CPools::GetVehicleHandle(car);
    // Far beyond the due time of 5,004, so that a minute counted from now, 260,000, could not be
    // mistaken for the expected 65,004.
    CFrameTimer::gameTime = 200000;
    CVehicleGenerators::ProcessOne(generator);
    EXPECT_EQ(generator.vehicle, CPools::GetVehicleHandle(car));

    car->status = EntityStatus::Player;
    CVehicleGenerators::ProcessOne(generator);
    EXPECT_EQ(generator.vehicle, -1);
    // A minute on from the time the spot was last due (5,004 ms), not from now.
    EXPECT_EQ(generator.nextTime, 65004u);
    EXPECT_EQ(generator.recentlyUsed, 1);
    // Although that time has passed, it waits until the player has left the range and come back.
    CFrameTimer::gameTime = 270000;
    EXPECT_FALSE(CVehicleGenerators::ShouldCreate(generator));
    // Moving the spot away stands in for the player leaving. The call made at this distance is
    // needed: the spot refuses at 125 before it and accepts at 125 after it, with the clock
    // unchanged.
    generator.x = 500.0f;
    EXPECT_FALSE(CVehicleGenerators::ShouldCreate(generator));
    generator.x = 125.0f;
    EXPECT_TRUE(CVehicleGenerators::ShouldCreate(generator));
}

} // namespace
