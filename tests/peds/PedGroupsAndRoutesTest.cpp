/*
 * Covers orders that depend on something outside the ped: a scripted route, a leader, a ped to
 * flee from. The tests give the order, then call RunMoveObjective, UpdateLeaderFollow or
 * RunObjective by hand and read what became of the objective. Route points live in one table
 * shared by the whole program, while the other scenes are built from peds and cars alone.
 */
#include "base/FrameTimer.h"
#include "peds/PedRouteTable.h"
#include "support/CarFixture.h"

#include <vector>

namespace {

using enum ePedObjective;

class PedGroupsAndRoutes : public test::CarFixture {
protected:
    // The table outlives a test, so it is emptied on both sides: points left by earlier code
    // cannot lengthen a route here, and none of these reach the next test.
    PedGroupsAndRoutes() { CPedRouteTable::Clear(); }
    ~PedGroupsAndRoutes() override { CPedRouteTable::Clear(); }

    /// Puts the ped on its objective point and runs the route until it has reached that many points.
    static std::vector<float> WalkRoute(CPed& ped, int points) {
        std::vector<float> visited;
        for (int i = 0; i < points; ++i) {
            // Noted before the ped is moved, so the first entry is the point chosen when the order
            // was given and the last run's new point is not recorded.
            visited.push_back(ped.objective.point.x);
            // Points lie on the ground while a ped's position is kPedFeetOffset above its feet,
            // hence the lift.
            ped.Teleport(ped.objective.point + CVector(0.0f, 0.0f, kPedFeetOffset));
            ped.RunMoveObjective({});
        }
        return visited;
    }
};

TEST_F(PedGroupsAndRoutes, RoutesEndByTheirModeAndNeverLeaveTheirOwnPoints) {
    // Another route before and after, so that a step off either end would land on one of its points.
    CPedRouteTable::AddPoint(1, {-50.0f, 0.0f, 0.0f});
    for (const float x : {1.0f, 2.0f, 3.0f}) {
        CPedRouteTable::AddPoint(7, {x, 0.0f, 0.0f});
    }
    CPedRouteTable::AddPoint(9, {90.0f, 0.0f, 0.0f});
    // Route 8 has a single point and stands last in the table, directly after route 9.
    CPedRouteTable::AddPoint(8, {5.0f, 0.0f, 0.0f});
    struct Case {
        int16_t route;
        ScriptRouteMode mode;
        std::vector<float> walked;
    };
    // A route of several points starts at its second, so 7 begins with 2. Back and forth turns
    // round at 3 and at 1 without visiting either twice in a row, the loop goes from 3 to 1, and
    // stopping at the end keeps giving 3. With one point, each mode tried stays at 5.
    const Case cases[] = {
        {7, ScriptRouteMode::BackAndForth, {2, 3, 2, 1, 2, 3}},
        {7, ScriptRouteMode::Loop, {2, 3, 1, 2, 3, 1}},
        {7, ScriptRouteMode::StopAtEnd, {2, 3, 3, 3}},
        {8, ScriptRouteMode::BackAndForth, {5, 5, 5}},
        {8, ScriptRouteMode::StopAtEnd, {5, 5}},
    };
    for (const Case& row : cases) {
        CPed* ped = AddPed();
        ped->SetObjectiveWithRoute(FollowScriptRoute, row.route, row.mode);
        ASSERT_EQ(ped->objective.current, FollowScriptRoute);
        EXPECT_EQ(WalkRoute(*ped, static_cast<int>(row.walked.size())), row.walked)
            << "route " << row.route << " mode " << static_cast<int>(row.mode);
        delete ped;
    }

    CPed* lost = AddPed();
    lost->StartRoute(42, ScriptRouteMode::Loop);
    EXPECT_NE(lost->objective.current, FollowScriptRoute) << "a route that does not exist starts nothing";
    delete lost;
}

TEST_F(PedGroupsAndRoutes, ASeatedFollowerGetsOutSoonAfterItsLeader) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    CPed* leader = AddPed({3.0f, 0.0f, 0.0f});
    CPed* follower = AddPed({-3.0f, 0.0f, 0.0f});
    follower->AssignLeader(leader);
    // The follower sits in the car while its leader is on foot, and that mismatch makes it get
    // out.
    follower->WarpIntoPassengerSeat(car, -1);
    ASSERT_TRUE(follower->inVehicle);

    follower->UpdateLeaderFollow();
    EXPECT_EQ(follower->objective.current, LeaveVehicle);
    // The clock does not move between the call and this check, so the delay can be compared
    // exactly.
    EXPECT_EQ(follower->objective.delayEnd, CFrameTimer::gameTime + 250);
    EXPECT_EQ(follower->objective.vehicle.Get(), car);
}

TEST_F(PedGroupsAndRoutes, AFollowerWalksAfterItsLeaderAndBoardsItsCar) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    CPed* leader = AddPed({3.0f, 0.0f, 0.0f});
    CPed* follower = AddPed({-6.0f, 0.0f, 0.0f});
    follower->AssignLeader(leader);

    follower->UpdateLeaderFollow();
    EXPECT_EQ(follower->objective.current, GoToPed);
    EXPECT_EQ(follower->objective.ped.Get(), leader);

    leader->SetObjectiveWithTarget(EnterAsDriver, car);
    leader->WarpIntoVehicle(car);
    ASSERT_EQ(leader->state, ePedState::InVehicle);
    // The same call now finds the leader seated, so the order to walk after it is replaced by one
    // to board its car.
    follower->UpdateLeaderFollow();
    EXPECT_EQ(follower->objective.current, EnterAsPassenger);
    EXPECT_EQ(follower->objective.vehicle.Get(), car);
    delete follower;
    delete leader;
}

TEST_F(PedGroupsAndRoutes, AFollowerHeadsStraightForTheDoorOnlyWithinTenUnitsOfTheCarItsLeaderOpens) {
    struct Case {
        float away;
        bool goesToDoor;
    };
    // The values bracket the limit and show that 10.0 itself still counts as near. All three
    // followers get the order to board; only the state tells whether one already heads for the
    // door.
    for (const Case& row : {Case{9.5f, true}, Case{10.0f, true}, Case{10.5f, false}}) {
        CAutomobile* car = AddCar(EntityStatus::Abandoned);
        CPed* leader = AddPed({3.0f, 0.0f, 0.0f});
        CPed* follower = AddPed();
        // Placed relative to the car's own position, height included, so the distance is exactly
        // row.away.
        follower->Teleport(car->GetPosition() + CVector(0.0f, row.away, 0.0f));
        follower->AssignLeader(leader);
        leader->SetObjectiveWithTarget(EnterAsDriver, car);
        // Set by hand, so the leader counts as opening the door without having to walk there.
        leader->state = ePedState::OpenDoor;

        follower->UpdateLeaderFollow();
        EXPECT_EQ(follower->objective.current, EnterAsPassenger) << row.away;
        EXPECT_EQ(follower->state == ePedState::GoToVehicle, row.goesToDoor) << row.away;
        delete follower;
        delete leader;
        delete car;
    }
}

TEST_F(PedGroupsAndRoutes, AFollowerLosesItsOrderOnlyAtTheSecondStepOutOfReach) {
    // At 31 units the leader is out of reach. The first call only sets FarFromLeader and keeps the
    // order; the second finds the flag set, drops the order and stops the ped.
    CPed* leader = AddPed({31.0f, 0.0f, 0.0f});
    CPed* follower = AddPed();
    follower->AssignLeader(leader);
    follower->SetObjectiveWithTarget(GoToPed, leader);

    follower->UpdateLeaderFollow();
    EXPECT_TRUE(follower->pedFlags.Test(PedFlag::FarFromLeader));
    EXPECT_EQ(follower->objective.current, GoToPed);
    follower->UpdateLeaderFollow();
    EXPECT_EQ(follower->objective.current, None);
    EXPECT_EQ(follower->gait, ePedGait::Still);
}

TEST_F(PedGroupsAndRoutes, FleeingFromAPedThatIsGoneEndsTheOrder) {
    for (const ePedObjective flee : {FleePedBriefly, FleePed}) {
        CPed* ped = AddPed();
        CPed* scary = AddPed({5.0f, 0.0f, 0.0f});
        ped->SetObjectiveWithTarget(flee, scary);
        ASSERT_EQ(ped->objective.current, flee);
        // The target goes while the order is still held, so RunObjective meets an order whose ped
        // no longer exists.
        delete scary;
        ped->RunObjective();
        EXPECT_EQ(ped->objective.current, None) << static_cast<int>(flee);
        delete ped;
    }
}

TEST_F(PedGroupsAndRoutes, AFormationPlaceLiesAtOneOfTwoDistancesFromTheLeader) {
    CPed* leader = AddPed({10.0f, 20.0f, 0.0f}, 0.0f);
    CPed* follower = AddPed({0.0f, 0.0f, 0.0f});
    // The objective's fields are filled in directly, because only the place is asked for and no
    // order has to run.
    follower->objective.ped = leader;
    follower->objective.formationSlot = FormationSlot::BehindRight;
    bool near = false;
    bool far = false;
    // The distance can differ from call to call. Were both equally likely, 64 calls would miss one
    // of them with a chance of 1 in 2^63.
    for (int i = 0; i < 64; ++i) {
        // Behind and to the right of a leader facing +y: (d, -d) with d either 1.75 or 1.75 + 0.4375.
        const CVector place = follower->GetFormationPosition() - leader->GetPosition();
        ASSERT_FLOAT_EQ(place.x, -place.y);
        // Exact comparison holds because 1.75, 2.1875 and the leader's coordinates 10 and 20 are
        // all exact in binary: 11.75 - 10 gives 1.75 with no rounding.
        ASSERT_TRUE(place.x == 1.75f || place.x == 2.1875f) << place.x;
        near |= place.x == 1.75f;
        far |= place.x == 2.1875f;
    }
    EXPECT_TRUE(near && far);
}

} // namespace
