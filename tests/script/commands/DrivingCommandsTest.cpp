/*
 * Runs vehicle commands on a saloon that stands at the origin and reads the result from its
 * driving state, its matrix or the script's globals. Each script gets the car as a pool handle in
 * a global. Most checks look right after one script step; the first test also lets the world run
 * until the car arrives.
 */
#include "base/FrameTimer.h"
#include "script/ScriptEngine.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "support/VectorMatchers.h"
#include "traffic/DrivingAI.h"
#include "traffic/RoadGraph.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

#include <string>

namespace {

using test::IsNear;

class DrivingCommandsTest : public test::CarFixture {
protected:
    void Run(const std::string& source) {
        // Puts a common header before the lines: the model as CAR, the globals that the tests read
        // back, and the car's handle in `car`. The lines can therefore use these names without
        // declaring them.
        script.Start("const CAR " + std::to_string(kSaloon) + "\n global car result x y z heading \n SetVar car " +
                     std::to_string(CPools::GetVehicleHandle(car)) + "\n" + source);
        script.Step();
    }

    static CAutomobile* AddRandomCar(const CVector& ground) {
        auto* added = new CAutomobile(kSaloon, eVehicleCreationType::Random);
        // Lifts the car by its height above the road, so that `ground` is the point it stands on
        // and not its centre.
        added->SetPosition(ground + CVector(0.0f, 0.0f, added->heightAboveRoad));
        CWorldGrid::AddEntity(added);
        return added;
    }

    // The car starts abandoned, so the Physics status found in the first test comes from the
    // commands.
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {0.0f, 0.0f, 0.0f});
    test::ScriptRunner script{bundle};
};

TEST_F(DrivingCommandsTest, ADriverSentToAPointDrivesThere) {
    Run("CreatePedInsideVehicle car 4 7 result \n SetVehicleCruiseSpeed car 10 \n SetVehicleGoToPoint car 0 60 -100");

    // Without road nodes the route is too short, so the car goes straight at the point.
    EXPECT_EQ(car->drivingAI.mission, eDrivingMission::GotoPointExactDirect);
    EXPECT_EQ(car->status, EntityStatus::Physics);
    EXPECT_TRUE(car->vehicleFlags.Test(VehicleFlag::EngineOn));
    ASSERT_NE(car->driver.Get(), nullptr);
    // The distance is measured on the level only; the car has 900 steps to come within 5 units of
    // (0, 60).
    EXPECT_TRUE(StepUntil([&] { return (car->GetPosition() - CVector(0.0f, 60.0f, 0.0f)).Length2D() < 5.0f; }, 900));
}

TEST_F(DrivingCommandsTest, TheOrderStampsItsTimeOnlyWhenTheMissionChanges) {
    // The car already has the mission that the order will choose, so the order counts as no change
    // and the 7 must survive, although the game time is 5000.
    car->drivingAI.mission = eDrivingMission::GotoPointExactDirect;
    car->drivingAI.stuckTimer = 7;
    car->drivingAI.cruiseSpeed = 0;
    CFrameTimer::gameTime = 5000;
    Run("SetVehicleGoToPoint car 10 10 0");
    EXPECT_EQ(car->drivingAI.stuckTimer, 7u);
    EXPECT_EQ(car->drivingAI.cruiseSpeed, 1) << "a crawl is raised so that it moves at all";

    // By road is a different mission from the direct one that the order ends with, so this time
    // stuckTimer takes the game time.
    car->drivingAI.mission = eDrivingMission::GotoPointExactByRoad;
    Run("SetVehicleGoToPoint car 10 10 0");
    EXPECT_EQ(car->drivingAI.mission, eDrivingMission::GotoPointExactDirect);
    EXPECT_EQ(car->drivingAI.stuckTimer, CFrameTimer::gameTime);
}

TEST_F(DrivingCommandsTest, ABoatKeepsToTheWaterOrToHeightZero) {
    Run("SetBoatGoToPoint car 30 40 5");
    // There is no water at the target, so the height of 5 that was given is replaced by 0, while x
    // and y are kept.
    EXPECT_THAT(car->drivingAI.target, IsNear({30.0f, 40.0f, 0.0f}));
    EXPECT_EQ(car->drivingAI.mission, eDrivingMission::GotoPointSimple);
}

TEST_F(DrivingCommandsTest, AFlightTargetAtZMinus100IsTheGroundBelowIt) {
    // The road lies level at height 0.
    Run("SetVehicleMission20Target car 30 10 20 -100");
    EXPECT_EQ(car->drivingAI.mission, eDrivingMission::HeliToPoint);
    EXPECT_THAT(car->drivingAI.target, IsNear({10.0f, 20.0f, 0.0f}));
    Run("SetVehicleMission20Target car 30 10 20 35");
    // A height other than -100 is used as given, so 35 stays above the road.
    EXPECT_THAT(car->drivingAI.target, IsNear({10.0f, 20.0f, 35.0f}));
}

TEST_F(DrivingCommandsTest, CruiseSpeedsAreCutToWholeSignedBytes) {
    // The fraction is dropped, so 12.9 gives 12. Speeds beyond the range are held at its end: 1000
    // becomes 127, where plain wrapping to a byte would give -24.
    const std::pair<const char*, int8_t> cases[] = {{"12.9", 12}, {"-3.0", -3}, {"1000.0", 127}};
    for (const auto& [speed, stored] : cases) {
        Run(std::string("SetVehicleCruiseSpeed car ") + speed);
        EXPECT_EQ(car->drivingAI.cruiseSpeed, stored) << speed;
    }
}

TEST_F(DrivingCommandsTest, AVehicleStandingOnEndHasNoForwardShare) {
    car->matrix.forward = {0.6f, 0.8f, 0.0f};
    Run("GetVehicleForwardX car x \n GetVehicleForwardY car y");
    EXPECT_FLOAT_EQ(script.Float("x"), 0.6f);
    EXPECT_FLOAT_EQ(script.Float("y"), 0.8f);

    car->matrix.forward = {0.0f, 0.0f, 1.0f};
    // Both results start at 5, so the zeros prove that the commands wrote them. A forward vector
    // straight up has no level part to take a share of.
    Run("SetVar x 5 \n SetVar y 5 \n GetVehicleForwardX car x \n GetVehicleForwardY car y");
    EXPECT_EQ(script.Float("x"), 0.0f);
    EXPECT_EQ(script.Float("y"), 0.0f);
}

TEST_F(DrivingCommandsTest, AVehicleTurnedToAPointDueNorthFacesNorth) {
    // Turned away from north first, so that the command has something to change.
    car->SetHeading(2.0f);
    Run("TurnVehicleToFacePoint car 0 50");
    EXPECT_THAT(car->GetForward(), IsNear({0.0f, 1.0f, 0.0f}));
}

TEST_F(DrivingCommandsTest, NoNodeNearGivesZeros) {
    // Empties the road graph, so that no node can be found; x starts at 5 to show that the zero is
    // written.
    CRoadGraph::Init();
    Run("SetVar x 5.0 \n GetNearestVehicleNodeWithHeading 10 10 0 x y z heading");
    EXPECT_THAT(CVector(script.Float("x"), script.Float("y"), script.Float("z")), IsNear({}));
    EXPECT_EQ(script.Float("heading"), 0.0f);
}

TEST_F(DrivingCommandsTest, AClaimTakesTheHighestRandomCarOfTheAreaButNoPursuer) {
    CAutomobile* low = AddRandomCar({20.0f, 20.0f, 0.0f});
    CAutomobile* high = AddRandomCar({22.0f, 20.0f, 0.0f});
    CAutomobile* outside = AddRandomCar({80.0f, 20.0f, 0.0f});
    // The car with the higher handle would win the claim, so making it a pursuer forces the choice
    // down to the lower one.
    high->vehicleFlags.Set(VehicleFlag::Pursuer);
    // Guards the premise: if the handles were the other way round, `low` would win anyway and the
    // pursuer rule would go untested.
    ASSERT_GT(CPools::GetVehicleHandle(high), CPools::GetVehicleHandle(low));

    Run("ClaimRandomVehicleInArea 10 10 30 30 -1 result");
    EXPECT_EQ(script.Int("result"), CPools::GetVehicleHandle(low));
    EXPECT_EQ(low->creationType, eVehicleCreationType::Mission);
    EXPECT_EQ(outside->creationType, eVehicleCreationType::Random);

    Run("ClaimRandomVehicleInArea 10 10 30 30 -1 result");
    // Nothing is left to claim: `low` now belongs to the mission, `high` is a pursuer, and the
    // other cars stand outside the area.
    EXPECT_EQ(script.Int("result"), -1) << "the mission's own car is not random any more";
}

} // namespace
