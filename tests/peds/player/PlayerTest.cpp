/*
 * Steps a player ped through stick and button input and checks his gait, speed, stamina,
 * animations and wanted level. The fixture makes him the current player and writes to the global
 * pad state, which its destructor clears. Input takes effect as the world is stepped, so tests run
 * a fixed number of steps or wait for a condition with StepUntil. Other tests set stamina, wanted
 * or timer fields directly, or exhaust the object and ped pools to see what creation leaves
 * behind.
 */
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "gameplay/GameEventList.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "support/PedFixture.h"
#include "world/Pools.h"

#include <vector>

namespace {

class Player : public test::PedFixture {
protected:
    Player() {
        world.AddGround(250.0f);
        GetCurrentPlayerInfo().Reset();
        // Events still listed from an earlier test could otherwise be charged to this player.
        CGameEventList::Clear();
        player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {});
        Step(5);
    }
    ~Player() override { pad = {}; }

    // Only reports a shooting with the player as the culprit; no weapon is fired and the victim is
    // not hurt here.
    void Shoot(CPed* victim) const {
        CGameEventList::AddEntityEvent(GameEventKind::PedShot, EventEntityKind::Ped, victim, player, 1000);
    }

    CPlayerPed* player = nullptr;
    CPadState& pad = CPad::Player().NewState;
};

TEST_F(Player, TheStickMovesHimAsSeenFromTheCamera) {
    // With the camera's heading at 0, pushing the stick to the right must carry him along +x with
    // hardly any drift in y.
    gCamera.m_heading = 0.0f;
    pad.LeftStickX = 50;
    Step(100);
    EXPECT_EQ(player->gait, ePedGait::Walk);
    const CVector walked = player->GetPosition();
    EXPECT_GT(walked.x, 1.5f);
    EXPECT_NEAR(walked.y, 0.0f, 0.3f);

    pad.LeftStickX = 127;
    Step(100);
    EXPECT_EQ(player->gait, ePedGait::Run);
    // He started at x = 0 and both stretches last 100 steps, so the run must cover more than twice
    // the distance walked: after a walk to x = 2 it has to add more than 4.
    EXPECT_GT(player->GetPosition().x - walked.x, 2.0f * walked.x);

    pad = {};
    Step(50);
    EXPECT_EQ(player->gait, ePedGait::Still);
    EXPECT_LT(player->moveSpeed.Length2D(), 0.001f);
}

TEST_F(Player, AWalkOrARunComesToAHaltOnTheFootThatIsDown) {
    for (const int16_t stick : {50, 127}) {
        pad.LeftStickX = stick;
        Step(60);
        pad = {};
        Step();
        // Either stopping animation will do, since the test does not control which foot is down
        // when the stick is released.
        const SceneElementGroup* body = player->GetElementGroup();
        EXPECT_TRUE(FindAssocById(body, AnimId::RunStopLeft) != nullptr ||
                    FindAssocById(body, AnimId::RunStopRight) != nullptr)
            << stick;
        EXPECT_EQ(player->headingRate, 0.0f) << stick;
        // Each pass has to end at rest, or the next would begin in the middle of a halt.
        ASSERT_TRUE(
            StepUntil([this] { return player->gait == ePedGait::Still && player->moveSpeed.Length2D() < 0.001f; }));
        Step(60);
    }

    // A sprint has no halt of its own: he drops straight into his idle.
    pad.LeftStickY = -127;
    pad.ButtonA = CPadState::kButtonDown;
    Step(40);
    ASSERT_EQ(player->gait, ePedGait::Sprint);
    pad = {};
    Step();
    const SceneElementGroup* body = player->GetElementGroup();
    EXPECT_EQ(FindAssocById(body, AnimId::RunStopLeft), nullptr);
    EXPECT_EQ(FindAssocById(body, AnimId::RunStopRight), nullptr);
    const CAnimAssoc* idle = FindAssocById(body, AnimId::Idle);
    ASSERT_NE(idle, nullptr);
    // A positive blend delta means the idle is fading in, not merely present.
    EXPECT_GT(idle->blendDelta, 0.0f);
}

TEST_F(Player, SprintingSpendsStaminaAndStandingRestoresIt) {
    pad.LeftStickY = -127;
    Step(20);
    pad.ButtonA = CPadState::kButtonDown;
    Step(300);
    EXPECT_EQ(player->gait, ePedGait::Sprint);
    // The sprint uses up his stamina within these 300 steps, yet he is still sprinting with about
    // none left.
    EXPECT_NEAR(player->stamina.current, 0.0f, 1.0f);

    pad = {};
    ASSERT_TRUE(StepUntil([this] { return player->gait == ePedGait::Still; }));
    // Measured from the moment he stands still, so that whatever he regained while slowing down
    // does not count. The 100 steps that follow must bring back about 50, half a point a step.
    const float tired = player->stamina.current;
    Step(100);
    EXPECT_NEAR(player->stamina.current - tired, 50.0f, 1.0f);
}

TEST_F(Player, OutOfBreathHeMayNotStartASprintAndAtTheEndOfItHeStops) {
    pad.LeftStickY = -127;
    pad.ButtonA = CPadState::kButtonDown;
    Step(40);
    ASSERT_EQ(player->gait, ePedGait::Sprint);
    // Stamina can fall below zero. At -150 a sprint in progress is cut off within one step,
    // whereas near 0 it still goes on.
    player->stamina.current = -150.0f;
    Step();
    EXPECT_EQ(player->gait, ePedGait::Still) << "no breath left";

    // Winded but not spent: once the sprint has begun to fade it does not start again.
    pad.ButtonA = 0;
    Step(5);
    ASSERT_EQ(player->gait, ePedGait::Run);
    // A shortage of 20 is far less than what ended the sprint above, but it is enough to refuse a
    // new one, and he stops instead of running on.
    player->stamina.current = -20.0f;
    pad.ButtonA = CPadState::kButtonDown;
    Step();
    EXPECT_EQ(player->gait, ePedGait::Still);
}

TEST_F(Player, AWindedStopPantsUntilHeMovesAgainHoweverSoonHisBreathComesBack) {
    pad.LeftStickX = 127;
    Step(30);
    player->stamina.current = -20.0f;
    pad = {};
    const SceneElementGroup* body = player->GetElementGroup();
    ASSERT_TRUE(StepUntil([body] { return FindAssocById(body, AnimId::IdleTired) != nullptr; }));
    // Full stamina would normally call for the ordinary idle, so this shows that the panting does
    // not depend on his breath once it has begun.
    player->stamina.current = player->stamina.maximum;
    Step(30);
    // Looked up again because the animation could have been removed during those steps. A negative
    // blend delta would mean it was fading out.
    const CAnimAssoc* panting = FindAssocById(body, AnimId::IdleTired);
    ASSERT_NE(panting, nullptr);
    EXPECT_GE(panting->blendDelta, 0.0f);
    EXPECT_EQ(FindAssocById(body, AnimId::Idle), nullptr);
}

TEST_F(Player, UnseenCrimesAreChargedOnceForEachVictimAndThenFade) {
    CPed* first = AddPed({30.0f, 0.0f, 0.0f});
    Shoot(first);
    Shoot(first);
    Shoot(AddPed({40.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(StepUntil([this] { return player->wanted.level == 1; }));
    // Three shots at two victims give 60; charging the repeated one again would give more. The 255
    // steps that follow take off 5 points, one for about every 51 steps.
    EXPECT_EQ(player->wanted.chaos, 60);
    Step(5 * 51);
    EXPECT_EQ(player->wanted.chaos, 55);
}

TEST_F(Player, AHighWantedLevelHoldsAndAnOddOneIsBounded) {
    CWantedState& wanted = player->wanted;
    wanted.SetLevel(3);
    Step(200);
    // At the rate of the fading test above, 200 steps would have cost three points, but at level 3
    // none are lost.
    EXPECT_EQ(wanted.chaos, 570);
    EXPECT_EQ(wanted.maxCopsInPursuit, 4);
    EXPECT_EQ(wanted.maxPoliceCars, 2);
    EXPECT_EQ(wanted.roadBlockChance, 12);
    wanted.SetLevel(7);
    EXPECT_EQ(wanted.chaos, 4820);
    wanted.SetLevel(-3);
    EXPECT_EQ(wanted.level, 0);
    // Raised to 2 first, so that the zeros below come from the capped call and not from the line
    // before.
    wanted.SetLevel(2);
    wanted.SetLevelAndCap(-1);
    EXPECT_EQ(wanted.level, 0);
    EXPECT_EQ(wanted.chaos, 0);
}

TEST_F(Player, AFullPoolLeavesHimWithoutAnAimMarkerOrWithoutAPed) {
    std::vector<void*> taken;
    // Takes raw slots until the pool returns null, without constructing anything in them, which is
    // why they are handed back with the pool's own Delete.
    while (void* slot = CPools::ObjectPool->New()) {
        taken.push_back(slot);
    }
    auto* another = new CPlayerPed;
    EXPECT_FALSE(another->targeting.aimMarker);
    for (void* slot : taken) {
        CPools::ObjectPool->Delete(slot);
    }
    // With slots free again, the reset must supply the marker that the constructor could not get.
    another->ResetForNewLife();
    EXPECT_TRUE(another->targeting.aimMarker);
    delete another;

    taken.clear();
    while (void* slot = CPools::PedPool->New()) {
        taken.push_back(slot);
    }
    CPlayerPed::Create(kCurrentPlayerIndex);
    EXPECT_EQ(GetCurrentPlayerPed(), nullptr);
    for (void* slot : taken) {
        CPools::PedPool->Delete(slot);
    }
    // The failed creation left no current player, so the fixture's own ped is registered again.
    GetCurrentPlayerInfo().ped = player;
}

TEST_F(Player, SlowMotionEndsAtItsTime) {
    player->slowMotionOn = true;
    // The end lies 100 ahead in game time, and the seven steps have to carry the clock past it
    // even at half speed.
    player->slowMotionEnd = CFrameTimer::gameTime + 100;
    CFrameTimer::timeScale = 0.5f;
    Step(7);
    EXPECT_FALSE(player->slowMotionOn);
    EXPECT_EQ(CFrameTimer::timeScale, 1.0f);
}

TEST_F(Player, MakingWayLooksAroundAfreshOnAnyFrame) {
    // Arrived since his last look round, on a frame that is not one of his own for looking.
    CPed* passer = AddPed({2.0f, 0.0f, 0.0f});
    passer->objective.current = ePedObjective::GuardSpot;
    // Becomes null if the ped is deleted, so the check at the end can tell removal from survival
    // without touching a dead pointer.
    const WatchedPtr<CPed> watched = passer;
    // With the list empty, he can deal with the passer only if MakeWay itself looks around again.
    player->nearbyPeds.fill(nullptr);
    player->numNearbyPeds = 0;
    player->randomSeed = 0;
    CFrameTimer::frameCounter = 17;
    player->MakeWay();
    // Off screen he is removed, on screen he gives up what he was doing.
    EXPECT_TRUE(watched == nullptr || watched->objective.current == ePedObjective::None);
}

} // namespace
