/*
 * Exercises hand-to-hand fighting on a fight table read from the sample data: the table itself,
 * the choice of moves by peds and by the player, the damage of a blow and whom it reaches. Most
 * damage tests set the Fight state and the move by hand and call FightHitPed or FightHitTest
 * directly, which leaves the animation out; one test starts a real fight and steps the world until
 * the blow is tested. Fight table, weapon data and player record are global, so they are put back
 * afterwards.
 */
#include <fstream>
#include <sstream>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/combat/FightMoves.h"
#include "peds/combat/FightSteps.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "support/Paths.h"
#include "support/PedFixture.h"

namespace {

/// The town's own fight table, read through the game's loader.
class PedFight : public test::PedFixture {
protected:
    // The text must be in the bundle before the loader runs. If the sample file cannot be opened,
    // an empty text is written without an error here, and the table test is the one to show it.
    PedFight() {
        std::ifstream file(test::SourceDir() / "sample/data/fistfite.dat");
        std::stringstream text;
        text << file.rdbuf();
        bundle.WriteText("Data/FISTFITE.DAT", text.str());
        CPed::LoadFightMoveTable();
    }
    ~PedFight() override {
        GetCurrentPlayerInfo().ped = nullptr;
        // Static, so the emptied table stays valid after this destructor returns, whether the
        // loader copies it or refers to it.
        static CFightMove empty[kNumFightMoves];
        CPed::LoadFightMoveTable(empty);
    }

    CPed* victim = AddPed({0.0f, 0.0f, 0.0f}, kPi); ///< Faces south, towards the attacker.
};

TEST_F(PedFight, TheTownsTableGivesTheBlowsWindowsAndDamage) {
    // The loop counts through the enumerators, so the blows from LeftHook to Roundhouse have to
    // stay next to each other in FightMoveId.
    for (int move = static_cast<int>(FightMoveId::LeftHook); move <= static_cast<int>(FightMoveId::Roundhouse);
         ++move) {
        const CFightMove& blow = GetFightMove(static_cast<FightMoveId>(move));
        EXPECT_NE(blow.hitLevel, FightHitLevel::None) << move;
        EXPECT_GT(blow.damage, 0) << move;
        // The start must lie strictly before the end, or no moment of the animation would fall
        // inside the window.
        EXPECT_LT(blow.startTime, blow.endTime) << move;
        EXPECT_NE(blow.animId, static_cast<AnimId>(0)) << move;
    }
    EXPECT_EQ(GetFightMove(FightMoveId::LeftHook).animId, AnimId::LeftHook);
    EXPECT_EQ(GetFightMove(FightMoveId::GroundKick).animId, AnimId::KickFloor);
}

TEST_F(PedFight, AnUnarmedAttackerStepsInAndThenStrikes) {
    CPed* attacker = AddPed({0.0f, -2.5f, 0.0f});
    attacker->objective.ped = victim;
    // At 2.5 from the victim he is too far to strike and closes in. With 0 as the first argument
    // he keeps his stance at the same distance, and from 1.5 he strikes.
    EXPECT_EQ(attacker->ChooseFightMoveAI(1, false), FightMoveId::StepForward);
    EXPECT_EQ(attacker->ChooseFightMoveAI(0, false), FightMoveId::Stance);
    test::PedFixture::Place(attacker, {0.0f, -1.5f, 0.0f});
    // The blow may differ from call to call, so the choice is repeated and just its range is
    // checked.
    for (int i = 0; i < 20; ++i) {
        const FightMoveId move = attacker->ChooseFightMoveAI(1, false);
        EXPECT_GE(move, FightMoveId::LeftHook);
        EXPECT_LE(move, FightMoveId::Roundhouse);
    }
}

TEST_F(PedFight, AHookTakesTwoOrThreeTimesItsDamageTimesThreeAndTheVictimTakesTheStance) {
    CPed* attacker = AddPed({0.0f, -1.0f, 0.0f});
    attacker->state = ePedState::Fight;
    attacker->fight.move = FightMoveId::LeftHook;
    // Static because both peds hold the pointer and live on until the fixture's teardown, after
    // the locals of the test are gone.
    static CPedStatRecord plain; // Both factors 1.
    attacker->pedStats = victim->pedStats = &plain;
    ASSERT_EQ(GetFightMove(FightMoveId::LeftHook).damage, 10);
    attacker->FightHitPed(victim, victim->GetPosition(), {0.0f, 1.0f, 0.0f}, HitPart::Torso);
    const float lost = 100.0f - victim->health;
    // With a table damage of 10 the blow comes to 2 x 10 + 1 = 21 or 3 x 10 + 1 = 31, and tripled
    // to 63 or 93. Either may come up, so both are accepted.
    EXPECT_TRUE(lost == 63.0f || lost == 93.0f) << lost;
    EXPECT_EQ(attacker->fight.hitState, FightHitState::Landed);
    // A victim who is dead or knocked down does not take the fighting stance, so his reaction is
    // checked only while he is still up.
    if (victim->health > 0.0f && victim->state != ePedState::KnockedDown) {
        EXPECT_EQ(victim->state, ePedState::Fight);
        EXPECT_EQ(victim->fight.move, FightMoveId::HitFromFront);
        EXPECT_NE(victim->FindAnim(AnimId::HitByLeftHook), nullptr);
    }
}

TEST_F(PedFight, AStrongArmsBlowKeepsToWholePointsOfDamage) {
    CPed* attacker = AddPed({0.0f, -1.0f, 0.0f});
    attacker->state = ePedState::Fight;
    attacker->fight.move = FightMoveId::LeftHook;
    static CPedStatRecord strong;
    strong.fightDamageFactor = 1.1f;
    static CPedStatRecord plain;
    attacker->pedStats = &strong;
    victim->pedStats = &plain;
    // The larger result, 102, would kill a ped at 100 and hide the true loss, so he starts with
    // more.
    victim->health = 200.0f;
    // 21 or 31 times 1.1 is 23.1 or 34.1, held as 23 or 34, then tripled.
    attacker->FightHitPed(victim, victim->GetPosition(), {0.0f, 1.0f, 0.0f}, HitPart::Torso);
    const float lost = 200.0f - victim->health;
    // Without the cut to whole points the losses would be 69.3 or 102.3, which these exact
    // comparisons refuse.
    EXPECT_TRUE(lost == 69.0f || lost == 102.0f) << lost;
}

TEST_F(PedFight, ASecondPressBeforeTheChainTimeMakesTheCombination) {
    GetCurrentPlayerInfo().Reset();
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {10.0f, 0.0f, 0.0f});
    player->state = ePedState::Fight;
    player->fight.move = FightMoveId::LeftHook;
    // The choice below depends on how far this animation has run, so it must be playing before its
    // time can be set.
    CAnimAssoc* hook = fight::StartMoveAnim(*player, FightMoveId::LeftHook, kInstantBlend);
    ASSERT_NE(hook, nullptr);
    const float chain = GetFightMove(FightMoveId::LeftHook).chainTime;
    ASSERT_GT(chain, 0.0f);
    // The same call is made 0.05 on either side of the chain time: before it the hook turns into a
    // headbutt, after it the next plain blow follows.
    hook->SetCurrentTime(chain - 0.05f);
    EXPECT_EQ(player->ChooseFightMovePlayer(false), FightMoveId::Headbutt);
    hook->SetCurrentTime(chain + 0.05f);
    EXPECT_EQ(player->ChooseFightMovePlayer(false), FightMoveId::RightHook);
}

TEST_F(PedFight, ThePlayerTurnsOnTheOpponentWhoHasJustComeFreeToStrike) {
    GetCurrentPlayerInfo().Reset();
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {0.0f, -1.5f, 0.0f});
    CPed* other = AddPed({0.6f, -0.6f, 0.0f}, kPi);
    victim->attack.nextAttackTime = CFrameTimer::gameTime - 500; // Free for a while: first in the list, but stale.
    other->attack.nextAttackTime = CFrameTimer::gameTime - 50;
    player->nearbyPeds[0] = victim;
    player->nearbyPeds[1] = other;
    player->numNearbyPeds = 2;
    player->ChooseFightMovePlayer(false);
    // The victim stands straight ahead, at heading 0. The other ped is 0.6 to the side and 0.9
    // forward, so a turn to the wrong one is far outside the tolerance.
    EXPECT_NEAR(player->heading, BearingTo(*player, other->GetPosition()), 1e-4f);
}

TEST_F(PedFight, AStartedFightLandsItsBlowWhenTheAnimationCrossesTheWindow) {
    CPed* attacker = AddPed({0.0f, -1.2f, 0.0f});
    attacker->objective.ped = victim;
    attacker->nearbyPeds[0] = victim;
    attacker->numNearbyPeds = 1;
    attacker->StartFight(1);
    ASSERT_EQ(attacker->state, ePedState::Fight);
    ASSERT_GE(attacker->fight.move, FightMoveId::LeftHook);
    // Waiting for the hit state to leave Untested avoids tying the test to a frame number; 100
    // bounds the wait.
    EXPECT_TRUE(StepUntil([&] { return attacker->fight.hitState != FightHitState::Untested; }, 100));
    EXPECT_LT(victim->health, 100.0f);
}

TEST_F(PedFight, AWeaponsThirdBlowDoesFiveTimesItsDamageButNoMoreThanTheMost) {
    WeaponTables tables;
    CWeaponDataEntry& bat = tables.singlePlayer[static_cast<size_t>(WeaponType::BaseballBat)];
    bat.slot = 1;
    bat.modelId = -1;
    bat.damage = 60;
    bat.animGroup = AnimGroupId::BaseballBat;
    bat.flags.Set(WeaponFlag::UsedInFightStance);
    // The table is loaded after the bat's entry is filled in and before the bat is handed out,
    // since adding and selecting it rely on the slot.
    CWeaponData::Load(&tables);
    CPed* attacker = AddPed({0.0f, -1.0f, 0.0f});
    attacker->AddWeapon(WeaponType::BaseballBat, 1);
    attacker->SelectWeapon(WeaponType::BaseballBat);
    attacker->state = ePedState::Fight;
    attacker->fight.move = FightMoveId::ThirdWeaponBlow;
    static CPedStatRecord plain;
    attacker->pedStats = victim->pedStats = &plain;
    // Enough health to survive the blow, so that the loss can be read in full.
    victim->health = 1000.0f;
    attacker->FightHitPed(victim, victim->GetPosition(), {0.0f, 1.0f, 0.0f}, HitPart::Torso);
    // 5 x 60 is more than a blow can carry; kept in a byte it would have come to 44.
    EXPECT_FLOAT_EQ(victim->health, 1000.0f - 255.0f);
    // The first tables are a local of this test, so others that outlive it are loaded before it
    // ends.
    static WeaponTables fresh;
    CWeaponData::Load(&fresh);
}

TEST_F(PedFight, OneBlowLandsOnEveryPedWithinItsSphere) {
    CPed* other = AddPed({0.3f, 0.0f, 0.0f}, kPi);
    CPed* attacker = AddPed({0.15f, -1.0f, 0.0f});
    attacker->state = ePedState::Fight;
    attacker->fight.move = FightMoveId::LeftHook;
    attacker->nearbyPeds[0] = victim;
    attacker->nearbyPeds[1] = other;
    attacker->numNearbyPeds = 2;
    // The centre lies halfway between the two peds, 0.15 from each. Both must be hurt, so the
    // search may not stop at its first hit.
    attacker->FightHitTest({0.15f, 0.0f, victim->GetPosition().z}, false);
    EXPECT_LT(victim->health, 100.0f);
    EXPECT_LT(other->health, 100.0f);
}

TEST_F(PedFight, AFistThatLandsOnOnePedStillReachesOnToAnotherAheadThatItMissed) {
    CPed* beyond = AddPed({0.0f, 0.8f, 0.0f}, kPi); // Out of the sphere's way, but where the hook reaches on to.
    CPed* attacker = AddPed({0.0f, -1.0f, 0.0f});
    attacker->state = ePedState::Fight;
    attacker->fight.move = FightMoveId::LeftHook;
    attacker->nearbyPeds[0] = victim;
    attacker->nearbyPeds[1] = beyond;
    attacker->numNearbyPeds = 2;
    // The victim is at the centre and first in the list. His being hit must not end the search, or
    // the ped 0.8 further on would not get the test of the longer reach.
    attacker->FightHitTest({0.0f, 0.0f, victim->GetPosition().z}, false);
    EXPECT_LT(victim->health, 100.0f);
    EXPECT_LT(beyond->health, 100.0f);
}

} // namespace
