/*
 * Puts peds in harm's way and follows them through death, flight, walls and getting up. A scene
 * places the peds, sets a danger such as a fleeing order, a knockdown or a shot in the event list,
 * and then steps frames until the reaction shows. Several tests depend on the order of stages,
 * such as standing up before fleeing, so they check the stage in between as well as the end. As a
 * step is 20 ms, 60 steps stand for 1.2 seconds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/GameEventList.h"
#include "peds/PedBehaviour.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "sample/writers/PathSegment.h"
#include "streaming/DataFileLoader.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/CarFixture.h"
#include "traffic/RoadGraph.h"

namespace {

class PedDanger : public test::CarFixture {};

TEST_F(PedDanger, ADeathAnimationBlendsInAtHalfRateForOneAlreadyDown) {
    CPed* standing = AddPed();
    CPed* lying = AddPed({5.0f, 0.0f, 0.0f});
    Step(5);
    // Only this ped is put on the ground, so the same request for a rate of 4 gives 4 for the
    // standing one and 2 for this one. The slower blend avoids a jerk between two lying poses.
    lying->SetKnockedDown(-1, AnimId::KoSkidBack);
    for (CPed* ped : {standing, lying}) {
        ped->StartDying(AnimId::KoShotFront, 4.0f);
        EXPECT_EQ(ped->state, ePedState::Dying);
    }
    EXPECT_EQ(standing->FindAnim(AnimId::KoShotFront)->blendDelta, 4.0f);
    EXPECT_EQ(lying->FindAnim(AnimId::KoShotFront)->blendDelta, 2.0f);
}

TEST_F(PedDanger, NothingKillsThePlayerInSafeMode) {
    CPlayerPed::Create(kCurrentPlayerIndex);
    CPlayerPed* player = GetCurrentPlayerPed();
    player->Teleport({0.0f, 0.0f, kPedFeetOffset});
    Step(5);
    player->health = 50.0f;
    // Taking control away from the player is what makes safe mode. The death is then ignored as a
    // whole, so the health must not drop to zero either.
    player->playerControl = false;
    player->StartDying();
    EXPECT_NE(player->state, ePedState::Dying);
    EXPECT_EQ(player->health, 50.0f);
}

TEST_F(PedDanger, AFlightWithoutATimeLimitLastsAndANearMenaceProlongsATimedOne) {
    CPed* menace = AddPed();
    CPed* endless = AddPed({-3.0f, 3.0f, 0.0f});
    CPed* timed = AddPed({3.0f, 3.0f, 0.0f});
    Step(2);
    endless->SetFleeFromEntity(menace, 0);
    timed->SetFleeFromEntity(menace, 1000);
    EXPECT_EQ(endless->flee.endTime, 0u);
    Step(60);
    ASSERT_LT(DistanceBetween(*timed, *menace), 30.0f);
    EXPECT_EQ(timed->state, ePedState::FleeFromEntity);
    EXPECT_GT(timed->flee.endTime, CFrameTimer::gameTime + 4000) << "five seconds more";
    Step(300);
    EXPECT_EQ(endless->state, ePedState::FleeFromEntity);
    EXPECT_GT(DistanceBetween(*endless, *menace), 10.0f);
}

TEST_F(PedDanger, APointGivesNoFrightDuringTheReactionTime) {
    CPed* ped = AddPed();
    Step(2);
    // A reaction time in the future blocks the order, which must then leave no trace, neither a
    // state nor an end time.
    ped->reactionTime = CFrameTimer::gameTime + 1000;
    ped->SetFleeFromPoint({0.0f, 5.0f}, 3000);
    EXPECT_EQ(ped->state, ePedState::None);
    EXPECT_EQ(ped->flee.endTime, 0u);
    // Moves the clock one millisecond past the reaction time by hand, so that no frame runs and
    // only the time differs between the two calls.
    CFrameTimer::gameTime += 1001;
    ped->SetFleeFromPoint({0.0f, 5.0f}, 3000);
    EXPECT_EQ(ped->state, ePedState::FleeFromPoint);
}

// On a footpath that runs east from the origin, a ped at its western end flees a point to the west along it; one at
// its eastern end finds only the way back towards the danger, so it runs straight and makes for no node.
TEST_F(PedDanger, AFlightKeepsToTheFootpathOnlyWhileItLeadsAway) {
    const sample::PathSegment footpath = {
        RoadSegmentKind::Ped,
        {{.next = 1, .position = {0.0f, 0.0f, 0.0f}, .width = 2.0f}, {.position = {10.0f, 0.0f, 0.0f}, .width = 2.0f}}};
    bundle.WriteText("paths.ipl", "path\n" + sample::FormatPathSegment(footpath, -1) + "end\n");
    // The order matters: the storage for segment definitions has to exist before the placement
    // file is read into it, and the graph is built from what was read.
    CRoadGraph::Init();
    CRoadGraph::AllocSegmentDefs(CModelInfoStore::kNumModels);
    CDataFileLoader::ReadPlacementFile("paths.ipl");
    CRoadGraph::BuildRuntimeGraph();
    const auto nodeAt = [](float x) {
        return CRoadGraph::GetNode(CRoadGraph::FindNearestNode({x, 0.0f, 0.0f}, RoadNetwork::Peds, 1.0f));
    };
    // Checked first, because a missing node would give null, and a comparison with nextNode could
    // then hold for the wrong reason.
    ASSERT_NE(nodeAt(0.0f), nullptr);
    ASSERT_NE(nodeAt(10.0f), nullptr);

    CPed* west = AddPed({0.0f, 0.0f, 0.0f});
    CPed* east = AddPed({10.0f, 0.0f, 0.0f});
    Step(2);
    for (CPed* ped : {west, east}) {
        ped->SetFleeFromPoint({-20.0f, 0.0f}, 5000);
        ASSERT_EQ(ped->state, ePedState::FleeFromPoint);
    }
    // The order only sets the state; the node is chosen while the flight is processed, so one
    // frame has to pass.
    Step();
    EXPECT_TRUE(west->pedFlags.Test(PedFlag::UsesPathNodes));
    EXPECT_EQ(west->wander.nextNode, nodeAt(10.0f));
    EXPECT_FALSE(east->pedFlags.Test(PedFlag::UsesPathNodes));
    EXPECT_EQ(east->wander.nextNode, nullptr) << "the node back towards the danger is not taken";
}

// Only the player is crushed at once under a car; others wait under it while the player can play on.
TEST_F(PedDanger, APedUnderACarStaysDownUntilItIsGone) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {10.0f, 0.0f, 0.0f});
    CPed* ped = AddPed();
    Step(5);
    // The ped is knocked down in the open and moved under the car only once it is lying, so the
    // car plays no part in the fall.
    ped->SetKnockedDown(0, AnimId::KoSkidBack);
    Step(5);
    ped->SetPosition(car->GetPosition() + CVector(0.0f, 0.0f, -0.3f));
    ASSERT_TRUE(StepUntil([&] { return ped->state == ePedState::GettingUp; }, 200));
    Step(100);
    EXPECT_EQ(ped->state, ePedState::GettingUp);
    // The ped has reached the state of getting up, but the flag stays clear for two seconds: it
    // tries and waits, without starting to rise.
    EXPECT_FALSE(ped->pedFlags.Test(PedFlag::GetUpStarted));
    EXPECT_GT(ped->health, 0.0f);

    CWorldGrid::DestroyEntity(car);
    EXPECT_TRUE(StepUntil([&] { return ped->IsAliveAndActive(); }, 200));
}

// A runner that meets a wall head-on stops against it; one that flees turns back from a wall that it meets at an angle.
TEST_F(PedDanger, ARunnerHitsAWallHeadOnAndAFugitiveTurnsBackFromIt) {
    const float slant = DegToRad(20.0f);
    world.AddBlock({-5.0f, 3.0f, 0.0f}, {5.0f, 5.0f, 3.0f});
    // A separate wall for the fugitive, whose slanted path from x = 20 drifts about 1.1 to the
    // left before it reaches y = 3 and so still meets this block.
    world.AddBlock({15.0f, 3.0f, 0.0f}, {45.0f, 5.0f, 3.0f});
    CPed* runner = AddPed();
    CPed* fugitive = AddPed({20.0f, 0.0f, 0.0f}, slant);
    // Six units straight behind the fugitive, so that fleeing from it means running on along the
    // slant and into the wall.
    CPed* menace = AddPed(CVector(20.0f, 0.0f, 0.0f) - CVector(-std::sin(slant), std::cos(slant), 0.0f) * 6.0f);
    Step(5);
    runner->SetGait(ePedGait::Run);
    fugitive->SetFleeFromEntity(menace, 0);

    ASSERT_TRUE(StepUntil([&] { return runner->waitKind != ePedTimedWait::None; }, 200));
    EXPECT_EQ(runner->waitKind, ePedTimedWait::HitWall);
    EXPECT_NE(runner->FindAnim(AnimId::HitWall), nullptr);
    ASSERT_TRUE(StepUntil([&] { return fugitive->waitKind != ePedTimedWait::None; }, 200));
    EXPECT_EQ(fugitive->waitKind, ePedTimedWait::TurnAround);
    EXPECT_NE(fugitive->avoid.entity, nullptr);
    // The turn has to begin in front of the wall's near face, not inside it.
    EXPECT_LT(fugitive->GetPosition().y, 3.0f);
}

TEST_F(PedDanger, ASeatedPedStandsUpAtAShotAndThenFleesFromTheGunman) {
    CPed* sitter = AddPed();
    CPed* gunman = AddPed({0.0f, 8.0f, 0.0f});
    Step(5);
    sitter->threat.mask = MaskOf(ePedRelationBit::Gun);
    // A minute is far longer than the test runs, so the sitting can end only through the shot.
    sitter->StartTimedWait(ePedTimedWait::Sit, 60000);
    Step(10);
    ASSERT_EQ(sitter->waitKind, ePedTimedWait::Sit);

    CGameEventList::AddEntityEvent(GameEventKind::ShotsFired, EventEntityKind::Ped, gunman, gunman, 1000);
    // Five frames are 100 ms, so a seated ped has to begin standing up almost at once.
    ASSERT_TRUE(StepUntil([&] { return sitter->waitKind != ePedTimedWait::Sit; }, 5));
    EXPECT_EQ(sitter->waitKind, ePedTimedWait::StandUp);
    EXPECT_NE(sitter->state, ePedState::FleeFromEntity) << "it stands up first";
    ASSERT_TRUE(StepUntil([&] { return sitter->state == ePedState::FleeFromEntity; }, 200));
    EXPECT_EQ(sitter->flee.entity, gunman);
    EXPECT_EQ(sitter->waitKind, ePedTimedWait::None);
}

} // namespace
