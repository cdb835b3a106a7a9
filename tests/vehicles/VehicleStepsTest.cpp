/*
 * Steps the bomb and alarm timers of a bare vehicle record by hand and checks how handling flags
 * map to a class. The time step is fixed at 1, so each update call stands for one whole step and
 * the expected values are exact. One vehicle serves all rows of a test, which is why the loops
 * reset its timers, horn and counter before each update.
 */
#include "base/FrameTimer.h"
#include "support/TestWorld.h"
#include "vehicles/HandlingData.h"
#include "vehicles/Vehicle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <tuple>
#include <utility>

namespace {

/// A vehicle that is only the shared record; it notes whom it was blown up for.
struct RecordVehicle : CVehicle {
    RecordVehicle() : CVehicle(eVehicleType::Boat, eVehicleCreationType::Random) {}

    // Recording the call instead of exploding leaves the vehicle intact for the next row and shows
    // both how often it fired and whom it blamed.
    void BlowUp(CEntity* culprit) override {
        ++blowUps;
        blamed = culprit;
    }

    int blowUps = 0;
    CEntity* blamed = nullptr;
};

class VehicleSteps : public testing::Test {
protected:
    void SetUp() override { CFrameTimer::timeStep = 1.0f; }
    void TearDown() override { delete vehicle; }

    // Declared before the vehicle, so the world exists when the vehicle is allocated; TearDown
    // deletes the vehicle while the world is still alive.
    test::TestWorld world;
    RecordVehicle* vehicle = new RecordVehicle;
};

TEST_F(VehicleSteps, ABombFuseBurnsSixteenMillisecondsAStepAndBlowsUpAtZero) {
    auto* culprit = new RecordVehicle;
    vehicle->bombCulprit = culprit;
    // 17 - 16 leaves 1 and does not fire, while 16 reaches 0 and does. 10 is less than one step
    // and must stop at 0 rather than wrap round in 16 bits. A timer already at 0 means no fuse is
    // burning, so nothing blows up.
    const std::tuple<uint16_t, uint16_t, int> cases[] = {{600, 584, 0}, {17, 1, 0}, {16, 0, 1}, {10, 0, 1}, {0, 0, 0}};
    for (const auto& [before, after, blowUps] : cases) {
        vehicle->blowUps = 0;
        vehicle->bombTimer = before;
        vehicle->UpdateBombTimer();
        EXPECT_EQ(vehicle->bombTimer, after) << before;
        EXPECT_EQ(vehicle->blowUps, blowUps) << before;
        if (blowUps != 0) {
            EXPECT_EQ(vehicle->blamed, culprit);
        }
    }
    delete culprit;
}

TEST_F(VehicleSteps, AnAlarmRunsTwentyMillisecondsAStepUnlessItIsOnlyArmed) {
    // Before, after, and whether the horn was silenced.
    const std::tuple<uint16_t, uint16_t, bool> cases[] = {{CVehicle::kAlarmArmed, CVehicle::kAlarmArmed, false},
                                                          {1000, 980, false},
                                                          {20, 0, false},
                                                          {19, 0, true},
                                                          {0, 0, false}};
    for (const auto& [before, after, silenced] : cases) {
        vehicle->alarmTimer = before;
        vehicle->hornState = 7;
        // An armed alarm gets 100 updates to show that it never counts down; the others get one.
        // 20 lands exactly on 0 and leaves the horn alone, but 19 would go below 0, so it is set
        // to 0 and the horn is silenced.
        for (int frame = 0; frame < (before == CVehicle::kAlarmArmed ? 100 : 1); ++frame) {
            vehicle->UpdateAlarmTimer();
        }
        EXPECT_EQ(vehicle->alarmTimer, after) << before;
        EXPECT_EQ(vehicle->hornState, silenced ? 0u : 7u) << before;
    }
}

TEST_F(VehicleSteps, TheHandlingClassComesFromASingleKindFlag) {
    CHandlingData handling;
    vehicle->handling = &handling;
    constexpr auto kBike = static_cast<uint32_t>(HandlingFlag::Bike);
    constexpr auto kHeli = static_cast<uint32_t>(HandlingFlag::Heli);
    constexpr auto kPlane = static_cast<uint32_t>(HandlingFlag::Plane);
    constexpr auto kBoat = static_cast<uint32_t>(HandlingFlag::Boat);
    // Two or more kind flags together give Mixed, whichever they are in these rows. 0x80 is not a
    // kind flag, so it does not disturb the Boat result.
    const std::pair<uint32_t, eHandlingClass> cases[] = {{0, eHandlingClass::Car},
                                                         {kBike, eHandlingClass::Bike},
                                                         {kHeli, eHandlingClass::Heli},
                                                         {kBoat, eHandlingClass::Boat},
                                                         {kPlane, eHandlingClass::Plane},
                                                         {kBike | kBoat, eHandlingClass::Mixed},
                                                         {kHeli | kPlane | kBoat, eHandlingClass::Mixed},
                                                         {kBoat | 0x80, eHandlingClass::Boat}};
    for (const auto& [flags, expected] : cases) {
        handling.flags = flags;
        EXPECT_EQ(vehicle->GetHandlingClass(), expected) << std::hex << flags;
    }
    // The handling record is a local that dies with this function, whereas the vehicle lives until
    // TearDown; clearing the pointer keeps it from dangling.
    vehicle->handling = nullptr;
}

} // namespace
