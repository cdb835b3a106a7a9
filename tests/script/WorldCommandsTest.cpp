/*
 * Runs short command scripts in a small test world and checks what they did to its peds, cars,
 * objects and buildings, and to the mission counters. Run starts a new script and steps it once;
 * Ped, Car and Thing turn the handles that it left in the shared globals back into pointers.
 * Scripts that have to be watched halfway stop at WaitMs 0, and the test steps them on after
 * looking. Conditions are read through a global: GotoIfFalse jumps over the SetVar that would set
 * it to 1.
 */
#include "effects/marks/WorldMarkers.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "script/ScriptEngine.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "support/VectorMatchers.h"
#include "traffic/TrafficManager.h"
#include "world/Building.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

#include <gmock/gmock.h>

namespace {

using test::IsNear;

class WorldCommandsTest : public test::CarFixture {
protected:
    // The constants and the four globals come first, so that each source can name them. A new
    // start does not keep the values of the last script, so a test that calls Run again has to
    // pass its handles on with SetVar.
    void Run(const std::string& source) {
        script.Start("const CAR " + std::to_string(kSaloon) + "\n const MAN " +
                     std::to_string(FixedModel::DefaultCivilian) + "\n global player ped car thing \n" + source);
        script.Step();
    }

    CPed* Ped(const char* name = "ped") const { return CPools::GetPedFromHandle(script.Int(name)); }
    CVehicle* Car(const char* name = "car") const { return CPools::GetVehicleFromHandle(script.Int(name)); }
    CObject* Thing() const { return CPools::GetObjectFromHandle(script.Int("thing")); }

    // The box reaches 1 below its origin, so a crate that stands on the ground has its origin 1
    // above it. Scripts name the model as %crate.
    const int crate = world.AddModel(sample::CollisionShape().AddBox({-1, -1, -1}, {1, 1, 1}), "crate");
    test::ScriptRunner script{bundle};
};

TEST_F(WorldCommandsTest, NewThingsStandOnTheGroundAndClearTheirPlace) {
    world.AddGround(20.0f, {200.0f, 0.0f, 7.0f});
    // A watched pointer turns null when its ped is deleted, so it can be asked safely after the
    // script has cleared the place.
    const WatchedPtr<CPed> inTheWay = AddPed({210.0f, 0.0f, 7.0f});
    const WatchedPtr<CPed> beside = AddPed({210.0f, 4.0f, 7.0f});
    // The height -100 stands for the ground below the point, so everything made here has to end up
    // on the ground at 7.
    Run(R"(
        CreatePlayer 0 200 0 -100 player
        CreateVehicle CAR 210 0 -100 car
        SetVehicleHeading car 90
        CreateObject %crate 200 0 -100 thing)");

    const CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_TRUE(player != nullptr && Car() != nullptr && Thing() != nullptr);
    EXPECT_THAT(player->GetPosition(), IsNear({200.0f, 0.0f, 7.0f + player->HeightAboveBase()}));
    EXPECT_THAT(Car()->GetPosition(), IsNear({210.0f, 0.0f, 7.0f + Car()->HeightAboveBase()}));
    // Heading 0 looks along +y; a quarter turn to the left makes that -x.
    EXPECT_THAT(Car()->GetForward(), IsNear({-1.0f, 0.0f, 0.0f}));
    EXPECT_THAT(Thing()->GetPosition(), IsNear({200.0f, 0.0f, 8.0f}));
    EXPECT_EQ(inTheWay.Get(), nullptr);
    EXPECT_NE(beside.Get(), nullptr);

    // The crate was made on the very spot where the player stands, so it has to go before he can
    // settle.
    CWorldGrid::DestroyEntity(Thing());
    Step(150);
    // New things are placed by their HeightAboveBase. Once they have settled, the player is
    // measured by his feet and the car by its height above the road, with wider tolerances.
    EXPECT_THAT(player->GetPosition(), IsNear({200.0f, 0.0f, 7.0f + kPedFeetOffset}, 0.1f));
    EXPECT_THAT(Car()->GetPosition(), IsNear({210.0f, 0.0f, 7.0f + Car()->GetHeightAboveRoad()}, 0.2f));
}

TEST_F(WorldCommandsTest, WhatCannotBeMadeGivesNoHandle) {
    // These rows mix up ped and vehicle models, or use model numbers, names and ped types that are
    // refused. A command that wrote nothing would leave thing at 0, so -1 shows that the failure
    // is reported.
    for (const std::string command :
         {"CreateVehicle MAN", "CreateVehicle 99999", "CreatePed 4 CAR", "CreatePed 0 MAN", "CreatePed 23 MAN",
          "CreatePed 6 77", "CreateObject %unknown", "CreateObject MAN"}) {
        Run(command + " 0 0 0 thing");
        EXPECT_EQ(script.Int("thing"), -1) << command;
    }
    // Adds peds until no more can be made, so that a CreatePed with good arguments fails as well.
    while (AddPed({50.0f, 50.0f, 0.0f}) != nullptr) {
    }
    Run("CreatePed 4 MAN 0 0 0 ped");
    EXPECT_EQ(script.Int("ped"), -1);
}

// The point test leaves its edge out: the player is 2 from x = 12, which is inside 2.5 but not
// inside 2. The area test counts its edge, x = 10, and takes its corners in either order. The test
// near a ped counts its edge too: 30 - 10 = 20 passes with 20 and fails with 19. Group 5 has no
// members here, so nobody is outside the area.
TEST_F(WorldCommandsTest, AreaTestsDifferInShapeEdgeAndTravel) {
    // The player stands at (10, 20) with his origin about 1 up; the ped drives the car at (30, 20).
    const std::pair<std::string, bool> cases[] = {
        {"LocatePlayerAnyMeans 0 12 20 2.5 1 1", true},
        {"LocatePlayerAnyMeans 0 12 20 2 1 1", false},
        {"IsPlayerInArea2D 0 14 21 10 19 1", true},
        {"IsPlayerInArea3D 0 14 21 5 10 19 3 0", false},
        {"LocatePlayerOnFoot 0 10 20 1 1 1 1 0", true},
        {"LocatePlayerOnFoot 0 10 20 5 1 1 1 0", false},
        {"LocatePlayerInVehicle 0 10 20 1 1 0", false},
        {"LocateStoppedPlayerOnFoot 0 10 20 1 1 0", false},
        {"LocatePlayerAnyMeansPed 0 ped 20 1 1", true},
        {"LocatePlayerAnyMeansPed 0 ped 19 1 1", false},
        {"LocatePlayerNearVehicleOnFoot 0 car 20 1 2 0", true},
        {"LocateStoppedPedInVehicle ped 32 20 2 1 0", true},
        {"LocatePedOnFoot ped 32 20 2 1 0", false},
        {"IsVehicleInAreaStopped car 0 0 40 40 0", true},
        {"IsPlayerInAngledArea 0 0 0 20 20 8 1", true},
        {"IsPlayerInAngledArea 0 0 0 20 20 7 0", false},
        {"IsPlayerInAngledArea 0 20 20 0 0 8 0", false},
        {"IsPlayerInAngledArea 0 0 0 2 20 20 9 8 0", false},
        {"LocatePlayerAnyMeans 1 10 20 5 5 0", false},
        {"IsGroupInArea 5 0 0 1 1 0", true},
    };
    // An angled area is a strip on one side of the line between its two points. From (0, 0) to
    // (20, 20) the player is 10 / sqrt(2) = 7.07 away, so a width of 8 holds him and 7 does not.
    // Swapping the points puts the strip on the other side. In the 3D row the heights run from 2
    // to 9, above his origin.
    Run(R"(
        CreatePlayer 0 10 20 0 player
        CreateVehicle CAR 30 20 0 car
        CreatePedInsideVehicle car 4 MAN ped)");
    // A walking gait is what makes the test for a stopped player fail, although he is at the right
    // point.
    GetCurrentPlayerPed()->gait = ePedGait::Walk;
    // The entities outlive the script that made them but its globals do not, so the handles go
    // into each new source as plain numbers.
    const std::string handles =
        "SetVar ped " + std::to_string(script.Int("ped")) + "\n SetVar car " + std::to_string(script.Int("car")) + "\n";
    for (const auto& [test, holds] : cases) {
        Run(handles + test + "\n GotoIfFalse end \n SetVar thing 1 \n end:");
        EXPECT_EQ(script.Int("thing"), holds) << test;
    }
}

// AlwaysTrue and AlwaysFalse set the condition beforehand, which shows whether the test wrote to
// it. In the second row the leading not has no effect either: a negated no would have set thing to
// 1.
TEST_F(WorldCommandsTest, APedThatIsGoneLeavesTheConditionAsItWas) {
    // Only the point test of a ped answers nothing for a ped that is gone; the test near another ped says no.
    const std::pair<std::string, bool> cases[] = {
        {"AlwaysTrue \n LocatePedAnyMeans 12345 0 0 5 5 1", true},
        {"AlwaysFalse \n not LocateStoppedPedOnFoot 12345 0 0 0 5 5 5 1", false},
        {"AlwaysTrue \n LocatePedAnyMeansPed 12345 12345 5 5 0", false},
    };
    for (const auto& [test, holds] : cases) {
        Run("SetVar thing 0 \n" + test + "\n GotoIfFalse end \n SetVar thing 1 \n end:");
        EXPECT_EQ(script.Int("thing"), holds) << test;
    }
    // No marker may be left behind for a ped that does not exist.
    EXPECT_EQ(CWorldMarkers::CountInUse(), 0);
}

TEST_F(WorldCommandsTest, ThePlayersHaltCountsAsMovingOnlyWhenHeIsAskedAboutAsThePlayer) {
    Run("CreatePlayer 0 10 20 0 player \n GetPlayerPed 0 ped");
    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    // Gait, ground contact and root motion all say that he stands still. That leaves the run-stop
    // animation as the only reason for the two commands to disagree.
    player->gait = ePedGait::Still;
    player->pedFlags.Set(PedFlag::OnGround);
    player->rootMotion = {};
    ASSERT_NE(player->AddAnim(AnimId::RunStopLeft), nullptr);
    const std::pair<std::string, bool> cases[] = {
        {"LocateStoppedPlayerOnFoot 0 10 20 2 2 0", false},
        {"LocateStoppedPedOnFoot ped 10 20 2 2 0", true},
    };
    const std::string handle = "SetVar ped " + std::to_string(script.Int("ped")) + "\n";
    for (const auto& [test, holds] : cases) {
        Run(handle + "SetVar thing 0 \n" + test + "\n GotoIfFalse end \n SetVar thing 1 \n end:");
        EXPECT_EQ(script.Int("thing"), holds) << test;
    }
}

TEST_F(WorldCommandsTest, AMovedPlayerTakesAlongOnlyThePedsThatHaveHimAsLeader) {
    Run("CreatePlayer 0 10 20 0 player");
    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    // One in formation behind him, one that only trails him, and one whose order names him but who has no leader.
    CPed* formed = AddPed({8.0f, 20.0f, 0.0f});
    CPed* trailing = AddPed({10.0f, 23.0f, 0.0f});
    CPed* stray = AddPed({12.0f, 20.0f, 0.0f});
    formed->leader = player;
    trailing->leader = player;
    // Leader and objective are set separately: formed has both, trailing only the leader and stray
    // only the objective.
    for (CPed* ped : {formed, stray}) {
        ped->objective.current = ePedObjective::FollowInFormation;
        ped->objective.ped = player;
    }
    // All three are listed as nearby, so being out of the list cannot be the reason why stray
    // stays behind.
    player->nearbyPeds = {};
    player->nearbyPeds[0] = formed;
    player->nearbyPeds[1] = trailing;
    player->nearbyPeds[2] = stray;
    player->numNearbyPeds = 3;

    Run("SetPlayerCoordinates 0 60 20 0");
    EXPECT_LT(Distance2D(formed->GetPosition(), CVector(60.0f, 20.0f, 0.0f)), 5.0f) << "at his side";
    // The player moves by 50 along x and the trailing ped keeps his offset: (10, 23) becomes (60,
    // 23).
    EXPECT_NEAR(trailing->GetPosition().x, 60.0f, 1e-3f);
    EXPECT_NEAR(trailing->GetPosition().y, 23.0f, 1e-3f);
    EXPECT_NEAR(stray->GetPosition().x, 12.0f, 1e-3f) << "he follows nobody";
}

TEST_F(WorldCommandsTest, APointAtMinusOneHundredIsOnTheGroundAndAForcedPedTypeCanBeLifted) {
    world.AddGround(20.0f, {200.0f, 0.0f, 7.0f});
    AddPed({200.0f, 0.0f, 7.0f});
    // Taken literally, a box of 2 around -100 would end far below the ped, who stands on the
    // ground at 7. Finding him shows that the height was looked up.
    Run("SetVar thing 0 \n IsBoxOccupiedByPhysicals 200 0 -100 2 2 2 \n GotoIfFalse end \n SetVar thing 1 \n end:");
    EXPECT_EQ(script.Int("thing"), 1);

    Run("SetPopulationPedType 5");
    EXPECT_EQ(CPedPopulation::forcedPedType, 5);
    // A number that is refused leaves the last good one in place, here the 5.
    Run("SetPopulationPedType 99");
    EXPECT_EQ(CPedPopulation::forcedPedType, 5) << "beyond the ped types";
    Run("SetPopulationPedType -2");
    EXPECT_EQ(CPedPopulation::forcedPedType, -2);
    // The field is static and not part of the fixture, so the test puts it back itself.
    CPedPopulation::forcedPedType = CPedPopulation::kNoForcedPedType;
}

TEST_F(WorldCommandsTest, CleanUpHandsTheMissionsEntitiesToTheWorld) {
    // The counters are static, so the test compares them with their values from before the script.
    const int missionPeds = CPedPopulation::numMissionPeds;
    // The first step ends with the mission waiting at WaitMs 0, its entities made but not yet
    // released. The second step runs RunMissionCleanup. The car called kept is made by the main
    // script, before the mission starts, and so stays out of the mission's list.
    Run(R"(
        global kept doomed
            CreateVehicle CAR 30 0 0 kept
            LoadAndLaunchMission job
            TerminateThisThread
        mission job
            CreatePed 4 MAN 0 0 0 ped
            CreateVehicle CAR 10 0 0 car
            CreateObject %crate 20 0 0 thing
            CreatePed 4 MAN 0 9 0 doomed
            DeletePed doomed
            WaitMs 0
            RunMissionCleanup)");
    // Four entities were made and one was deleted, which also takes it off the list: 4 - 1 = 3.
    // The same holds for the count of mission peds: 2 - 1 = 1.
    EXPECT_EQ(CScriptEngine::cleanupList.count, 3);
    EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds + 1);
    EXPECT_TRUE(Car()->IsStatic());
    const int missionCars = CTrafficManager::numMissionCars;
    const int randomCars = CTrafficManager::numRandomCars;
    const int temporaryObjects = CObject::numTemporaryObjects;
    // A released object keeps its paint and the hold on the model that it takes it from.
    Thing()->SetColourSourceModel(Car()->modelIndex);
    // Read after the crate has taken its hold. Dropping the paint later must lower the count by
    // exactly one, which shows that the cleanup had not already given the hold back.
    const int16_t paintHolds = CModelInfoStore::Get(Car()->modelIndex)->refCount;

    script.Step();
    EXPECT_EQ(Thing()->colourSourceModel, Car()->modelIndex);
    Thing()->SetColourSourceModel(CObject::kNoColourSource);
    EXPECT_EQ(CModelInfoStore::Get(Car()->modelIndex)->refCount, paintHolds - 1);
    EXPECT_EQ(Ped()->createdBy, ePedCreationType::Random);
    EXPECT_EQ(Car()->creationType, eVehicleCreationType::Random);
    EXPECT_EQ(Thing()->ownerKind, ObjectOwnerKind::Temporary);
    // Cleanup goes by the list and not by the creation type, so this mission car is left alone.
    EXPECT_EQ(Car("kept")->creationType, eVehicleCreationType::Mission);
    EXPECT_FALSE(Car()->IsStatic() || Ped()->IsStatic());
    EXPECT_EQ(CScriptEngine::cleanupList.count, 0);
    EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds);
    // The released car moves from one count to the other and is not counted twice.
    EXPECT_EQ(CTrafficManager::numMissionCars, missionCars - 1);
    EXPECT_EQ(CTrafficManager::numRandomCars, randomCars + 1);
    EXPECT_EQ(CObject::numTemporaryObjects, temporaryObjects + 1);
}

TEST_F(WorldCommandsTest, AMissionHoldsTheCarThatItFindsSomebodyIn) {
    // In the first step after Run the mission asks about the ped in the car, and the main script
    // asks about the walker. The walker is on foot, yet his query outside the mission gives the
    // car too. Inside the mission, one step later, it gives -1.
    Run(R"(
        global stored walker outside
            CreateVehicle CAR 10 0 0 car
            CreatePedInsideVehicle car 4 MAN ped
            CreatePed 4 MAN 0 0 0 walker
            WaitMs 0
            LoadAndLaunchMission job
            StoreVehiclePedIsIn walker outside
            TerminateThisThread
        mission job
            StoreVehiclePedIsIn ped stored
            WaitMs 0
            StoreVehiclePedIsIn walker stored)");
    // CreateVehicle has already made it a mission car. Without setting it back to Parked, the
    // check for Mission below would hold even if the query changed nothing.
    CScriptEngine::SetCreationType(*Car(), eVehicleCreationType::Parked);
    script.Step();
    EXPECT_EQ(Car("stored"), Car());
    EXPECT_EQ(Car("outside"), Car());
    EXPECT_EQ(Car()->creationType, eVehicleCreationType::Mission);

    script.Step();
    EXPECT_EQ(script.Int("stored"), -1);
    // The car is let go as Random; it does not return to the Parked that it was before.
    EXPECT_EQ(Car()->creationType, eVehicleCreationType::Random);
    EXPECT_EQ(CScriptEngine::cleanupList.count, 0);
}

TEST_F(WorldCommandsTest, WatchedCarsAreReportedOnlyAfterTheirTime) {
    Run("CreateVehicle CAR 10 0 0 car");
    const int32_t handle = script.Int("car");
    Car()->matrix.up = {0.0f, 0.0f, -1.0f};
    // The same car is added twenty times, and the answers below must be those of a car that was
    // added once.
    for (int i = 0; i < 20; ++i) {
        CScriptEngine::AddUpsideDownCar(handle);
        CScriptEngine::AddStuckCar(handle, 1000, 2.0f);
    }
    // After 50 steps the time is not yet over; one more step passes it for both lists.
    script.Step(50);
    EXPECT_FALSE(CScriptEngine::IsCarUpsideDownLong(handle) || CScriptEngine::IsCarStuck(handle));
    script.Step();
    EXPECT_TRUE(CScriptEngine::IsCarUpsideDownLong(handle) && CScriptEngine::IsCarStuck(handle));

    // The up row still points down, so it is the movement that ends the upside-down report. The
    // car is also 3 from where it was, more than the 2 given to AddStuckCar, so it is no longer
    // stuck.
    Car()->moveSpeed.x = 0.1f;
    Car()->SetPosition({13.0f, 0.0f, 0.0f});
    script.Step(51);
    EXPECT_FALSE(CScriptEngine::IsCarUpsideDownLong(handle) || CScriptEngine::IsCarStuck(handle));
}

TEST_F(WorldCommandsTest, AGroupTakesOrdinaryPedsAndDropsThoseThatGo) {
    AddPed({1.0f, 0.0f, 0.0f});
    CPed* straggler = AddPed({4.0f, 0.0f, 0.0f});
    AddPed({0.0f, 2.0f, 0.0f}, 0.0f, ePedType::Cop);
    AddPed({9.0f, 0.0f, 0.0f});
    // Of the peds within 6 of the origin, the cop and the script's own ped are not taken, and the
    // one at x = 9 is too far away. That leaves the two at x = 1 and x = 4. The straggler at 4 is
    // outside the 2 by 2 area and keeps the group from being gathered.
    Run(R"(
        global group size gathered
            CreatePed 4 MAN -2 0 0 ped
            CreateGroupFromPedsNearPoint 0 0 6 group
        wait:
            WaitMs 0
            GetGroupSize group size
            LocateGroupAtPointOnFoot group 0 0 2 2 0
            GotoIfFalse wait
            SetVar gathered 1)");
    script.Step();
    EXPECT_EQ(script.Int("size"), 2);
    EXPECT_EQ(script.Int("gathered"), 0);
    // The script never removes him from the group; the group must notice by itself that he is
    // gone, and the one who remains is inside the area.
    CScriptEngine::DeletePed(straggler);
    script.Step();
    EXPECT_EQ(script.Int("size"), 1);
    EXPECT_EQ(script.Int("gathered"), 1);
}

TEST_F(WorldCommandsTest, SwapsAndHidingAreUndoneForWhatStillExists) {
    const int ruin = world.AddModel(sample::CollisionShape().AddBox({-1, -1, -1}, {1, 1, 0}), "ruin");
    CBuilding* near = test::TestWorld::Place(new CBuilding, crate, {3.0f, 0.0f, 0.0f});
    CBuilding* far = test::TestWorld::Place(new CBuilding, crate, {-5.0f, 0.0f, 0.0f});
    // The first swap takes the crate at distance 3. That one is now a ruin, so the same command
    // then finds the crate at distance 5. The third swap turns this one back into a crate, which
    // empties its record instead of adding another.
    Run(R"(
        SwapNearestBuildingModel 0 0 0 10 %crate %ruin
        SwapNearestBuildingModel 0 0 0 10 %crate %ruin
        SwapNearestBuildingModel -5 0 0 1 %ruin %crate
        CreateObject %crate 20 0 0 thing
        WaitMs 0
        DeleteObject thing)");
    EXPECT_EQ(near->modelIndex, ruin);
    EXPECT_EQ(far->modelIndex, crate);
    EXPECT_EQ(CScriptEngine::ModelSwaps[1].building.Get(), nullptr);

    far->flags.Clear(EntityFlag::Visible);
    // The next step deletes the crate in the first entry. The entry must turn null by itself, and
    // restoring has to pass over it and still reach the second.
    CScriptEngine::HiddenEntities[0] = Thing();
    CScriptEngine::HiddenEntities[1] = far;
    script.Step();
    EXPECT_EQ(CScriptEngine::HiddenEntities[0].Get(), nullptr);
    CScriptEngine::UndoModelSwaps();
    CScriptEngine::RestoreHiddenEntities();
    EXPECT_EQ(near->modelIndex, crate);
    EXPECT_TRUE(far->flags.Test(EntityFlag::Visible));
}

TEST_F(WorldCommandsTest, ASphereAnswersOnlyToItsLatestHandle) {
    // Each round adds a sphere and then tries the old handle, whose slot is free to be used again.
    // If that handle still worked, it would remove a newer sphere and the places would not run out
    // as counted.
    Run(R"(
        global old last
            AddScriptSphere 0 0 0 1 old
            RemoveScriptSphere old
        fill:
            AddScriptSphere 0 0 0 1 last
            AddIntToVar thing 1
            RemoveScriptSphere old
            RemoveScriptSphere 131088
            IsIntVarEqualNumber last -1
            GotoIfFalse fill)");
    // Sixteen rounds get a sphere; the seventeenth is counted too, although it gets -1 and ends
    // the loop.
    EXPECT_EQ(script.Int("thing"), 17);
}

} // namespace
