/*
 * Checks objectives given to peds and groups, the making of passengers, and the limits on health.
 * Peds and cars are mostly made by the scripts themselves, and the test finds them through the
 * handles left in the script's variables. Starting a script discards those variables, so a
 * follow-up line goes through a helper that carries the handles over. The group test instead keeps
 * one script alive across two steps and deletes the peds in between.
 */
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "script/ScriptEngine.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "support/VectorMatchers.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

namespace {

using test::IsNear;

class PedObjectiveCommandsTest : public test::CarFixture {
protected:
    void Run(const std::string& source) {
        // Model numbers are passed in as script constants, so that the sources can say CAR and
        // MAN.
        script.Start("const CAR " + std::to_string(kSaloon) + "\n const MAN " +
                     std::to_string(FixedModel::DefaultCivilian) + "\n global ped other car group result health \n" +
                     source);
        script.Step();
    }

    /// Runs the line with the handles of the last run.
    void Then(const std::string& line) {
        // The old values are read while the text is being built, before Run starts the new script.
        // They go in as plain numbers, so the handle of a deleted ped is passed on as well.
        // `group`, `result` and `health` are not carried over.
        Run("SetVar ped " + std::to_string(script.Int("ped")) + "\n SetVar car " + std::to_string(script.Int("car")) +
            "\n SetVar other " + std::to_string(script.Int("other")) + "\n" + line);
    }

    CPed* Ped(const char* name = "ped") const { return CPools::GetPedFromHandle(script.Int(name)); }
    CVehicle* Car() const { return CPools::GetVehicleFromHandle(script.Int("car")); }

    test::ScriptRunner script{bundle};
};

TEST_F(PedObjectiveCommandsTest, ABoxBecomesItsCentreOnTheGroundAndItsLongerHalfSide) {
    world.AddGround(50.0f, {0.0f, 0.0f, 3.0f});
    // The corners are (10, -2) and (0, 2), in mixed order. The centre is (5, 0) and the half sides
    // are 5 and 2, so the radius is 5; the height 3 is that of the ground.
    Run("CreatePed 4 MAN 0 0 -100 ped \n SetPedObjectiveGuardArea ped 10 -2 0 2");
    EXPECT_EQ(Ped()->objective.current, ePedObjective::GuardSpot);
    EXPECT_THAT(Ped()->objective.guardSpot, IsNear({5.0f, 0.0f, 3.0f}));
    EXPECT_FLOAT_EQ(Ped()->objective.guardRadius, 5.0f);

    Then("SetPedObjectiveWalkToPoint ped 4 8");
    EXPECT_EQ(Ped()->objective.current, ePedObjective::WalkToPoint);
    EXPECT_THAT(Ped()->objective.point, IsNear({4.0f, 8.0f, 3.0f}));
}

TEST_F(PedObjectiveCommandsTest, AnOrderAgainstSomethingGoneIsNotGiven) {
    Run("CreatePed 4 MAN 0 0 0 ped \n CreatePed 4 MAN 5 0 0 other \n DeletePed other");
    // Serves as a marker: an order that is given clears this flag, so finding it still set shows
    // that the order was dropped.
    Ped()->pedFlags.Set(PedFlag::ObjectivePassed);
    for (const std::string order : {"SetPedObjectiveAttackPed ped other", "SetPedObjectiveGoToPlayer ped 3",
                                    "SetPedObjectiveEnterAsDriver ped other", "SetPedObjectiveFollowPed ped other"}) {
        Then(order);
        EXPECT_EQ(Ped()->objective.current, ePedObjective::None) << order;
        EXPECT_TRUE(Ped()->pedFlags.Test(PedFlag::ObjectivePassed)) << order;
    }
    // Creates a new ped in `other`, replacing the dead handle, so that an order with a living
    // target can be seen to go through.
    Then("CreatePed 4 MAN 5 0 0 other \n SetPedObjectiveFleePed ped other");
    EXPECT_EQ(Ped()->objective.current, ePedObjective::FleePed);
    EXPECT_EQ(Ped()->objective.ped.Get(), Ped("other"));
    EXPECT_FALSE(Ped()->pedFlags.Test(PedFlag::ObjectivePassed));
}

TEST_F(PedObjectiveCommandsTest, AGroupOfTheDeadIsEmptyAndAllInVehicles) {
    // The first step runs as far as WaitMs 0, with both peds alive and on foot. The lines after
    // the wait run in the second step, once the test has deleted them.
    Run(R"(
        global onFoot allInVehicles
            CreatePed 4 MAN 1 0 0 ped
            CreatePed 4 MAN 0 1 0 other
            MarkPedAsNoLongerNeeded ped
            MarkPedAsNoLongerNeeded other
            CreateGroupFromPedsNearPoint 0 0 5 group
            GetGroupSize group result
            AreGroupMembersInVehicles group
            GotoIfTrue later
            SetVar onFoot 1
        later:
            WaitMs 0
            SetGroupObjectiveStandStill group
            AreGroupMembersInVehicles group
            GotoIfFalse end
            SetVar allInVehicles 1
        end:)");
    EXPECT_EQ(script.Int("result"), 2);
    EXPECT_EQ(script.Int("onFoot"), 1);

    const int32_t group = script.Int("group");
    CScriptEngine::DeletePed(Ped());
    CScriptEngine::DeletePed(Ped("other"));
    script.Step();
    // With no member left there is nobody outside a vehicle, so the test holds for the empty
    // group.
    EXPECT_EQ(script.Int("allInVehicles"), 1);
    // The table must not keep any entry under the id of the dead group.
    for (const PedGroupEntry& entry : CScriptEngine::PedGroups) {
        EXPECT_NE(entry.groupId, group);
    }
}

TEST_F(PedObjectiveCommandsTest, APassengerIsMadeOnlyForASeatThatIsFree) {
    const int missionPeds = CPedPopulation::numMissionPeds;
    // Seat -1 asks for a free seat, and in an empty car that is seat 0.
    Run("CreateVehicle CAR 10 0 0 car \n CreatePedAsPassenger car 4 MAN -1 ped");
    ASSERT_NE(Ped(), nullptr);
    EXPECT_EQ(Car()->passengers[0].Get(), Ped());
    EXPECT_TRUE(Ped()->inVehicle);
    EXPECT_EQ(Ped()->state, ePedState::InVehicle);
    EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds + 1);

    // Counted before the refusals, so that the check below also shows that a refused passenger
    // leaves no ped behind: three failures and one success add exactly one.
    const int peds = CPools::PedPool->CountUsed();
    // Seat 0 is taken by the first passenger; the other two numbers are no seats of this car.
    for (const std::string seat : {"0", "99", "8"}) {
        Then("CreatePedAsPassenger car 4 MAN " + seat + " other");
        EXPECT_EQ(script.Int("other"), -1) << seat;
    }
    // The seat counts in its low byte: 257 is seat 1.
    Then("CreatePedAsPassenger car 4 MAN 257 other");
    EXPECT_EQ(Car()->passengers[1].Get(), Ped("other"));
    EXPECT_EQ(CPools::PedPool->CountUsed(), peds + 1);
    EXPECT_EQ(Car()->numPassengers, 2);
    EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds + 2);
}

TEST_F(PedObjectiveCommandsTest, HealthIsKeptInItsRange) {
    Run("CreatePlayer 0 0 0 0 ped");
    CPlayerInfo& player = gPlayers[0];
    player.maxHealth = 150;
    // The ceiling is the player's own maximum of 150. 256 also ends at 150, which shows that the
    // value is not cut to its low byte, as that would give 0.
    const std::pair<int32_t, float> cases[] = {{-5, 0.0f}, {120, 120.0f}, {300, 150.0f}, {256, 150.0f}};
    for (const auto& [given, kept] : cases) {
        Run("SetPlayerHealth 0 " + std::to_string(given) + "\n GetPlayerHealth 0 health");
        EXPECT_EQ(player.ped->health, kept) << given;
        EXPECT_EQ(script.Int("health"), static_cast<int32_t>(kept)) << given;
    }
}

TEST_F(PedObjectiveCommandsTest, NoHealthKillsAPedInAVehicleAtOnce) {
    Run(R"(
        CreateVehicle CAR 10 0 0 car
        CreatePedInsideVehicle car 4 MAN ped
        CreatePed 4 MAN 0 0 0 other
        SetPedHealth ped 0
        SetPedHealth other 0)");
    EXPECT_EQ(Ped()->state, ePedState::Dead);
    EXPECT_EQ(Ped("other")->state, ePedState::Dying);
}

} // namespace
