/*
 * Drives a ped's attack from aiming and starting through firing and reloading to the end, with a
 * pistol whose timing the fixture sets. Rather than wait for animations to play, most tests write
 * the animation's time and step by hand and call ProcessAttack, so that each crossing of the fire
 * time or loop end is exact. The weapon data is global: the fixture loads its own tables and
 * replaces them at the end, and a test that alters an entry loads them again.
 */
#include "audio/manager/AudioManager.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/AnimStore.h"
#include "support/PedAnimations.h"
#include "support/PedFixture.h"

namespace {

/// Gives a ped a sound entity for as long as it lives, and counts the events that reach it.
class HeardEvents {
public:
    // The ped must outlive this object. Only one may exist at a time, because the first to go
    // switches the audio manager off for the other as well.
    explicit HeardEvents(CPed& ped) : ped(ped) {
        gAudioManager.initialised = true;
        ped.audioHandle = gAudioManager.CreateEntity(static_cast<int32_t>(eAudioEntityType::Physical), &ped);
    }
    ~HeardEvents() {
        gAudioManager.DestroyEntity(ped.audioHandle);
        ped.audioHandle = kNoAudioEntity;
        gAudioManager.initialised = false;
    }
    // A copy would destroy the same sound entity a second time.
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    // Counts the events queued at this moment, so it is a running total only as long as nothing
    // empties the queue between two calls.
    int Count(eSoundEvent event) const {
        const CAudioEntity& entity = gAudioManager.entities[static_cast<size_t>(ped.audioHandle)];
        int count = 0;
        for (int i = 0; i < entity.eventCount; ++i) {
            count += entity.eventIds[static_cast<size_t>(i)] == static_cast<uint16_t>(event) ? 1 : 0;
        }
        return count;
    }

private:
    CPed& ped;
};

class PedAttack : public test::PedFixture {
protected:
    PedAttack() {
        // Every weapon is first reduced to a plain melee one without flags or model, so that only
        // what is set for the pistol below can affect a test.
        for (CWeaponDataEntry& entry : tables.singlePlayer) {
            entry.fireType = WeaponFireType::MELEE;
            entry.flags = WeaponFlags::FromRaw(0);
            entry.modelId = -1;
        }
        CWeaponDataEntry& pistol = tables.singlePlayer[static_cast<size_t>(WeaponType::Colt45)];
        pistol.fireType = WeaponFireType::INSTANT_HIT;
        pistol.slot = kHandgunSlot;
        pistol.animGroup = AnimGroupId::Colt45;
        // The tests are built on these numbers: the shot falls at 0.2 s, the loop ends at 0.4 s
        // and the clip holds two rounds.
        pistol.animFireTime = 0.2f;
        pistol.animLoopEnd = 0.4f;
        pistol.clipSize = 2;
        pistol.flags.Set(WeaponFlag::HasReloadAnim);
        CWeaponData::Load(&tables);
        // The pistol is handed out only after the load, when its slot and clip size are in place.
        shooter->AddWeapon(WeaponType::Colt45, 30);
        shooter->SelectWeaponSlot(kHandgunSlot);
    }
    ~PedAttack() override {
        // The member tables end with the fixture while the weapon data lives on, so a static table
        // takes their place.
        static WeaponTables fresh;
        CWeaponData::Load(&fresh);
    }

    WeaponTables tables;
    CPed* shooter = AddPed({});
};

TEST_F(PedAttack, AGunIsRaisedToAimAndPutDownAgain) {
    CPed* target = AddPed({0.0f, 10.0f, 0.0f});
    shooter->SetAimWeapon(target);
    EXPECT_EQ(shooter->state, ePedState::AimGun);
    EXPECT_TRUE(shooter->pedFlags.Test(PedFlag::GunRaised));
    EXPECT_EQ(shooter->attack.target.Get(), target);
    // The look at the target is held for as long as the aim lasts.
    Step(3);
    EXPECT_TRUE(shooter->pedFlags.Test(PedFlag::Looking));
    EXPECT_EQ(shooter->look.entity.Get(), target);
    shooter->ClearFightAndAim();
    EXPECT_NE(shooter->state, ePedState::AimGun);
    EXPECT_FALSE(shooter->pedFlags.Test(PedFlag::GunRaised));

    // Fists are never raised to aim.
    shooter->SelectWeaponSlot(kUnarmedSlot);
    shooter->SetAimWeapon(target);
    EXPECT_NE(shooter->state, ePedState::AimGun);
}

TEST_F(PedAttack, NoAttackStartsAtATargetOnAnotherFloorOrBeforeItsTime) {
    const ePedState before = shooter->state;
    // He is only 1 unit away on the plan, so it is the 3.5 units of height that rule him out.
    CPed* below = AddPed({1.0f, 0.0f, -3.5f});
    shooter->StartAttack(below);
    EXPECT_EQ(shooter->state, before);

    CPed* ahead = AddPed({0.0f, 10.0f, 0.0f});
    CFrameTimer::gameTime = 5'000;
    shooter->attack.nextAttackTime = 6'000;
    shooter->StartAttack(ahead);
    EXPECT_EQ(shooter->state, before);
    // The time limit is inclusive: 5000 is too early for 6000, but 6000 itself will do.
    CFrameTimer::gameTime = 6'000;
    shooter->StartAttack(ahead);
    EXPECT_EQ(shooter->state, ePedState::Attack);
}

TEST_F(PedAttack, OnlyAPedAheadAndCloseIsInReach) {
    CPed* ahead = AddPed({0.0f, 1.0f, 0.0f});
    CPed* behind = AddPed({0.0f, -1.0f, 0.0f});
    shooter->attack.target = ahead;
    EXPECT_TRUE(shooter->IsFightTargetInReach());
    shooter->attack.target = behind;
    EXPECT_FALSE(shooter->IsFightTargetInReach());

    // The list is filled by hand with the ped behind first, so the search has to pass over him to
    // find the one ahead.
    shooter->nearbyPeds[0] = behind;
    shooter->nearbyPeds[1] = ahead;
    shooter->numNearbyPeds = 2;
    EXPECT_EQ(shooter->FindMeleeTargetInFront(ahead, false), MeleeTarget::Preferred);
    // At 3 units the ped ahead is too far, and the one behind still does not count, so nobody is
    // left.
    test::PedFixture::Place(ahead, {0.0f, 3.0f, 0.0f});
    EXPECT_EQ(shooter->FindMeleeTargetInFront(nullptr, false), MeleeTarget::None);
}

TEST_F(PedAttack, APistolFiresAsItsAnimationCrossesTheFireTimeAndReloadsWhenTheClipIsEmpty) {
    test::PedAnimations::Load(std::string(CAnimStore::GetGroupFileName(AnimGroupId::Colt45)));
    CPed* target = AddPed({0.0f, 10.0f, 0.0f});
    shooter->StartAttack(target);
    ASSERT_EQ(shooter->state, ePedState::Attack);
    CAnimAssoc* fire = shooter->FindAnim(AnimId::WeaponFire);
    ASSERT_NE(fire, nullptr);
    const CWeaponSlot& gun = shooter->CurrentWeapon();
    fire->SetCurrentTime(0.1f);
    shooter->ProcessAttack();
    EXPECT_EQ(gun.ammoInClip, 2) << "before the fire time";
    for (const float time : {0.21f, 0.25f}) {
        // The step is set along with the time because the time before the frame is worked out as
        // current time less step. At 0.21 that is 0.1, and 0.2 was crossed; at 0.25 it is 0.21,
        // and it was not.
        fire->timeStep = time - fire->currentTime;
        fire->currentTime = time;
        shooter->ProcessAttack();
        EXPECT_EQ(gun.ammoInClip, 1) << "once as the time crosses, not again after";
    }
    // The second shot empties the clip; the end of the loop brings the reload.
    fire->SetCurrentTime(0.1f);
    fire->flags.Set(AssocFlag::Playing);
    // Again from 0.1 to 0.21, across the fire time, which takes the last round.
    fire->timeStep = 0.11f;
    fire->currentTime = 0.21f;
    shooter->ProcessAttack();
    EXPECT_EQ(gun.ammoInClip, 0);
    ASSERT_EQ(gun.state, WeaponState::Reloading);
    // From 0.21 to 0.41 the animation crosses the loop end at 0.4, where the waiting reload
    // begins.
    fire->timeStep = 0.2f;
    fire->currentTime = 0.41f;
    shooter->ProcessAttack();
    EXPECT_NE(shooter->FindAnim(AnimId::WeaponReload), nullptr);
}

TEST_F(PedAttack, TheEndOfFiringIsHeardOnlyAsTheAnimationCrossesItsLoopEnd) {
    test::PedAnimations::Load(std::string(CAnimStore::GetGroupFileName(AnimGroupId::Colt45)));
    const HeardEvents heard(*shooter);
    CPed* target = AddPed({0.0f, 10.0f, 0.0f});
    shooter->StartAttack(target);
    ASSERT_EQ(shooter->state, ePedState::Attack);
    CAnimAssoc* fire = shooter->FindAnim(AnimId::WeaponFire);
    ASSERT_NE(fire, nullptr);

    // Through the loop end (0.4 s) and on: once.
    fire->timeStep = 0.1f;
    fire->currentTime = 0.45f;
    shooter->ProcessAttack();
    fire->timeStep = 0.05f;
    fire->currentTime = 0.5f;
    shooter->ProcessAttack();
    EXPECT_EQ(heard.Count(eSoundEvent::FiringStopped), 1);

    // A shot stopped short of its loop end fades out over several frames without it.
    fire->SetCurrentTime(0.3f);
    fire->flags.Set(AssocFlag::Playing);
    fire->timeStep = 0.05f;
    shooter->StopAttackAnim();
    for (int frame = 0; frame < 3; ++frame) {
        shooter->ProcessAttack();
    }
    // The count still includes the event from the first half, so 1 means that the fade added none.
    EXPECT_EQ(heard.Count(eSoundEvent::FiringStopped), 1);
}

TEST_F(PedAttack, AnAttackerWithAnObjectiveGoesIdleAndForgetsWhatHeDidBefore) {
    CPed* target = AddPed({0.0f, 10.0f, 0.0f});
    shooter->objective.current = ePedObjective::AttackPedOnFoot;
    shooter->state = ePedState::Wander;
    shooter->StartAttack(target);
    ASSERT_EQ(shooter->state, ePedState::Attack);
    ASSERT_EQ(shooter->storedState, ePedState::Wander);
    // The attack had stored Wander as the state to go back to; with an objective set, that must be
    // dropped and not restored.
    shooter->FinishAttack();
    EXPECT_EQ(shooter->state, ePedState::Idle);
    // The objective decides what follows; a later revert must not send him back to his old walk.
    EXPECT_EQ(shooter->storedState, ePedState::None);
}

TEST_F(PedAttack, AGunmanWhoseMuzzleIsInAWallHoldsFireAndTriesAgainLater) {
    tables.singlePlayer[static_cast<size_t>(WeaponType::Colt45)].flags.Set(WeaponFlag::KeepsTarget);
    CWeaponData::Load(&tables);
    // Just in front of his right hand, where the muzzle is.
    const CVector feet = shooter->GetPosition() - CVector(0.0f, 0.0f, kPedFeetOffset);
    // The block starts a quarter of a unit ahead and is 3 units high, so it covers the muzzle as
    // well as the line to the target.
    world.AddBlock(feet + CVector(-1.0f, 0.25f, 0.0f), feet + CVector(1.0f, 1.0f, 3.0f));
    CPed* target = AddPed({0.0f, 10.0f, 0.0f});
    const ePedState before = shooter->state;
    shooter->StartAttack(target);
    EXPECT_EQ(shooter->state, before);
    EXPECT_TRUE(shooter->pedFlags.Test(PedFlag::LineOfFireBlocked));
    EXPECT_EQ(shooter->attack.nextAttackTime, CFrameTimer::gameTime + 1'500);
    // After 1000 of the 1500 ms the second try is turned down by the time alone.
    CFrameTimer::gameTime += 1'000;
    shooter->StartAttack(target);
    EXPECT_EQ(shooter->state, before) << "not before its time";
}

TEST_F(PedAttack, AShotFromTheDuckEndsCrouchedAndTheGunIsRaisedAgainOverTheCrouch) {
    tables.singlePlayer[static_cast<size_t>(WeaponType::Colt45)].flags.Set(WeaponFlag::FiresCrouched);
    CWeaponData::Load(&tables);
    test::PedAnimations::Load(std::string(CAnimStore::GetGroupFileName(AnimGroupId::Colt45)));
    GetCurrentPlayerInfo().Reset();
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {5.0f, 0.0f, 0.0f});
    player->AddWeapon(WeaponType::Colt45, 30);
    player->SelectWeaponSlot(kHandgunSlot);
    CPed* target = AddPed({5.0f, 10.0f, 0.0f});
    // Flags, look target and state are set by hand to stand for a ped in the middle of a crouched
    // shot, and the callback below then ends that shot.
    player->pedFlags.Set({PedFlag::Ducking, PedFlag::GunRaised});
    player->look.entity = target;
    player->state = ePedState::Attack;
    CAnimAssoc* shot = player->BlendAnim(AnimId::WeaponCrouchFire, kInstantBlend, AnimGroupId::Colt45);
    ASSERT_NE(shot, nullptr);

    CPed::AttackAnimFinishedCB(shot, player);
    EXPECT_EQ(player->state, ePedState::AimGun);
    // The crouch comes first and the aim from the duck blends in over it; the other way round the crouch would
    // fade the aim out again.
    const CAnimAssoc* aim = player->FindAnim(AnimId::WeaponCrouchFire);
    ASSERT_NE(aim, nullptr);
    // A positive blend delta means fading in and a negative one fading out, so the aim is gaining
    // on the crouch.
    EXPECT_GT(aim->blendDelta, 0.0f);
    const CAnimAssoc* crouch = player->FindAnim(AnimId::WeaponCrouch);
    ASSERT_NE(crouch, nullptr);
    EXPECT_LT(crouch->blendDelta, 0.0f);
}
} // namespace
