#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/weapons/WeaponData.h"
#include "support/PedFixture.h"

namespace {

class PedAttack : public test::PedFixture {
protected:
    PedAttack() {
        for (CWeaponDataEntry& entry : tables.singlePlayer) {
            entry.fireType = WeaponFireType::MELEE;
            entry.flags = WeaponFlags::FromRaw(0);
            entry.modelId = -1;
        }
        CWeaponDataEntry& pistol = tables.singlePlayer[static_cast<size_t>(WeaponType::Colt45)];
        pistol.fireType = WeaponFireType::INSTANT_HIT;
        pistol.slot = kHandgunSlot;
        pistol.animGroup = AnimGroupId::Colt45;
        pistol.animFireTime = 0.2f;
        pistol.animLoopEnd = 0.4f;
        CWeaponData::Load(&tables);
        shooter->AddWeapon(WeaponType::Colt45, 30);
        shooter->SelectWeaponSlot(kHandgunSlot);
    }
    ~PedAttack() override {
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
    CPed* below = AddPed({1.0f, 0.0f, -3.5f});
    shooter->StartAttack(below);
    EXPECT_EQ(shooter->state, before);

    CPed* ahead = AddPed({0.0f, 10.0f, 0.0f});
    CFrameTimer::gameTime = 5'000;
    shooter->attack.nextAttackTime = 6'000;
    shooter->StartAttack(ahead);
    EXPECT_EQ(shooter->state, before);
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

    shooter->nearbyPeds[0] = behind;
    shooter->nearbyPeds[1] = ahead;
    shooter->numNearbyPeds = 2;
    EXPECT_EQ(shooter->FindMeleeTargetInFront(ahead, false), MeleeTarget::Preferred);
    test::PedFixture::Place(ahead, {0.0f, 3.0f, 0.0f});
    EXPECT_EQ(shooter->FindMeleeTargetInFront(nullptr, false), MeleeTarget::None);
}

} // namespace
