/*
 * These tests pin down how handling text becomes car and bike records, which gear and force a gear
 * box answers with, and how damage and door states react to calls. The handling tests pass text to
 * Parse and then read the table's records. The gear box tests set the global time step to 1 and
 * call BuildGears before ProcessGear, so the expected forces rest on both.
 */
#include "base/FrameTimer.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/VehicleDamageState.h"
#include "vehicles/VehicleDoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Zero mass or zero gears makes the line unusable. The ending puts a carriage return right after
// the last column, which Parse has to cope with.
std::string CarLine(const std::string& name, const std::string& mass, const std::string& gears) {
    return name + " " + mass + " 3000 0 0 0 0 80 0.8 0.8 0.5 " + gears +
           " 180 25 10 4 P 10 0.5 0 35 1.4 0.1 0 0.3 -0.1 0.5 0 0.2 0.5 900 20 1 2\r\n";
}

TEST(Handling, ALineIsConvertedToGameUnits) {
    CHandlingTable table;
    // The bike line has no line feed, so the last line must be read without one.
    table.Parse("; a comment\n\n" + CarLine("CAR03", "1000", "9") + "! BIKE1 1 2 3 4 30 90 7 8 9 10 30 -30 13 14 15");
    const CHandlingData& car = table.records[3];
    EXPECT_FLOAT_EQ(car.buoyancyConstant, 10.0f);
    EXPECT_FLOAT_EQ(car.collisionDamageMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(car.brakeDeceleration, 0.004f);
    EXPECT_FLOAT_EQ(car.gearBox.engineAcceleration, 0.001f);
    EXPECT_NEAR(car.gearBox.topSpeed, 0.99f, 1e-4f);
    // Nine gears in the text are cut to five.
    EXPECT_EQ(car.gearBox.numGears, 5);
    // The top gear reaches a fifth beyond the top speed: 0.99 * 1.2 = 1.188.
    EXPECT_NEAR(car.gearBox.gears[5].maxVelocity, 1.188f, 1e-4f);
    EXPECT_TRUE(car.Has(HandlingFlag::TwinRearDoors));
    EXPECT_EQ(car.rearLights, 2);
    EXPECT_NEAR(table.bikeRecords[1].maxLeanSine, 0.5f, 1e-6f);
    EXPECT_EQ(table.bikeRecords[1].stoppieStability, 15.0f);
}

TEST(Handling, LinesThatCannotBeUsedLeaveTheirRecordsEmpty) {
    CHandlingTable table;
    // CAR04 is a good line, so it stays empty only because reading stops at ";the end".
    table.Parse(CarLine("CAR00", "0", "4") + CarLine("CAR01", "900", "0") + CarLine("LORRY", "900", "4") +
                "CAR02 900\n" + "! CAR05 1 2\n$ BIKE0 1 2\n;the end\n" + CarLine("CAR04", "900", "4"));
    for (int id = 0; id < CHandlingTable::kNumIds; ++id) {
        EXPECT_FALSE(table.IsFilled(id)) << id;
    }
}

TEST(Handling, EveryLineOfTheSampleFillsItsRecord) {
    std::ifstream file(test::SourceDir() / "sample/data/handling.cfg");
    std::stringstream text;
    text << file.rdbuf();
    // An empty text would give the loop below no lines, and the test would pass without checking
    // anything.
    ASSERT_FALSE(text.str().empty());
    CHandlingTable table;
    const LogCapture log;
    table.Parse(text.str());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    std::istringstream lines(text.str());
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.find_first_of(";!$%") != 0) {
            const int id = CHandlingTable::FindId(line.substr(0, line.find(' ')));
            EXPECT_TRUE(table.IsFilled(id)) << line;
            const CGearBox& box = table.records[static_cast<size_t>(std::min(id, 80))].gearBox;
            EXPECT_GT(box.topSpeed, 0.0f) << line;
        }
    }
}

TEST(GearBox, ShiftsByPedalAndSpeed) {
    CFrameTimer::timeStep = 1.0f;
    CGearBox box{
        .numGears = 5, .engineAcceleration = 1.0f, .engineInertia = 1.0f, .maxVelocity = 1.2f, .reverseSpeed = -0.2f};
    box.BuildGears();
    EXPECT_NEAR(box.gears[1].maxVelocity, 0.336f, 1e-5f);
    const struct {
        uint8_t from;
        float pedal, speed;
        uint8_t to;
        float force;
    } cases[] = {{1, 1.0f, -0.05f, 1, 1.6f}, {1, -1.0f, -0.05f, 0, -1.8f}, {0, -1.0f, 0.1f, 0, -1.8f},
                 {0, 1.0f, 0.0f, 1, 1.6f},   {1, 1.0f, 1.1f, 5, 0.4f},     {5, 1.0f, 1.3f, 5, 0.0f}};
    // From gear 1 at speed 1.1 a single call climbs straight to gear 5. At 1.3, above the maximum
    // of 1.2, gear 5 gives no force.
    for (const auto& row : cases) {
        uint8_t gear = row.from;
        // Null clutch pointers leave the clutch out, so the force is the full drive of the gear.
        EXPECT_NEAR(box.ProcessGear(row.pedal, gear, row.speed, nullptr, nullptr, true, eEngineBoost::None), row.force,
                    1e-5f);
        EXPECT_EQ(gear, row.to) << "at " << row.speed;
    }
}

TEST(GearBox, TheClutchTakesDriveWhileTheEngineCatchesUp) {
    CFrameTimer::timeStep = 1.0f;
    CGearBox box{
        .numGears = 5, .engineAcceleration = 1.0f, .engineInertia = 1.0f, .maxVelocity = 1.2f, .reverseSpeed = -0.2f};
    box.BuildGears();
    // Each starts with the clutch smoothing at 0.5.
    const struct {
        uint8_t from;
        float speed, pedal, position;
        bool engaged;
        eEngineBoost boost;
        uint8_t to;
        // Engaged and without a shift, the force is the full drive times the new smoothing: in
        // gear 2 at speed 0.3, 1.075 * 0.504676 = 0.5425. Double doubles that, and CatchUp
        // multiplies by 1.2. Disengaged, smoothing does not scale the force: 1.075 * -0.5 =
        // -0.5375.
        float force, newPosition, smoothing;
    } cases[] = {
        {2, 0.3f, 1.0f, 0.0f, true, eEngineBoost::None, 2, 0.542526f, 0.468829f, 0.504676f},
        {2, 0.3f, 1.0f, 0.0f, true, eEngineBoost::Double, 2, 1.160651f, 0.468829f, 0.539838f},
        {1, 0.1f, 1.0f, 0.2f, true, eEngineBoost::CatchUp, 1, 1.019312f, 0.592073f, 0.530892f},
        {0, -0.1f, -1.0f, 0.0f, true, eEngineBoost::None, 0, -0.861431f, 0.642847f, 0.478573f},
        {2, 0.3f, -0.5f, 0.2f, false, eEngineBoost::None, 2, -0.5375f, 0.25f, 0.1f},
        // A shift leaves the clutch alone and drops the boost.
        {1, 0.3f, 1.0f, 0.2f, true, eEngineBoost::CatchUp, 2, 1.075f, 0.2f, 0.5f},
    };
    for (const auto& row : cases) {
        uint8_t gear = row.from;
        float position = row.position;
        float smoothing = 0.5f;
        EXPECT_NEAR(box.ProcessGear(row.pedal, gear, row.speed, &position, &smoothing, row.engaged, row.boost),
                    row.force, 1e-5f)
            << "at " << row.speed;
        EXPECT_EQ(gear, row.to);
        EXPECT_NEAR(position, row.newPosition, 1e-5f);
        EXPECT_NEAR(smoothing, row.smoothing, 1e-5f);
    }
}

TEST(VehicleDamageState, EachComponentHasItsOwnThreshold) {
    CVehicleDamageState state;
    state.bonnetFragile = true;
    // A hit of 80 is too weak for the windscreen but enough for the wing, where it also breaks the
    // light on that corner.
    EXPECT_FALSE(state.ApplyComponentDamage(DamageComponent::Windscreen, 80.0f));
    EXPECT_TRUE(state.ApplyComponentDamage(DamageComponent::WingFrontLeft, 80.0f));
    EXPECT_EQ(state.GetLightStatus(CarLight::FrontLeft), eLightStatus::Broken);
    EXPECT_EQ(state.GetPanelStatus(CarPanel::FrontLeftWing), ePanelStatus::Dented);
    EXPECT_TRUE(state.ApplyComponentDamage(DamageComponent::Bonnet, 110.0f));
    EXPECT_EQ(state.GetDoorStatus(CarDoor::Bonnet), eDoorStatus::Swinging);
    // Index 4 is out of range: the write is dropped and the read answers Intact.
    state.SetWheelStatus(4, eWheelStatus::Burst);
    EXPECT_EQ(state.GetWheelStatus(4), eWheelStatus::Intact);
}

TEST(VehicleDoor, OpensTowardsItsLargerLimit) {
    CVehicleDoor door;
    door.angleMin = -1.2f;
    door.Open(0.5f);
    EXPECT_FLOAT_EQ(door.angle, -0.6f);
    EXPECT_FALSE(door.IsFullyOpen());
    // This gives -0.72, which already counts as fully open though the limit is -1.2; -0.6 did not.
    door.Open(0.6f);
    EXPECT_TRUE(door.IsFullyOpen());
    door.Open(0.0f);
    EXPECT_TRUE(door.IsClosed());
}

} // namespace
