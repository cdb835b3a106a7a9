/*
 * Calls ApplyWeaponDamage on peds on foot and checks what it leaves behind: health, armour, state,
 * fall animation, removed body part and the player's crime counts. The returned flag is true for
 * the hit that kills and false otherwise, even for a hit on a ped already dying. Most tests pass a
 * null attacker; the booking test passes the player. The player record and the statistics are
 * global, so they are reset or compared with an earlier reading.
 */
#include "frontend/Stats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/PedFixture.h"

namespace {

class PedDamage : public test::PedFixture {
protected:
    // The record outlives the test, so its pointer is dropped here, before the base fixture's
    // teardown runs.
    ~PedDamage() override { GetCurrentPlayerInfo().ped = nullptr; }

    CPlayerPed* AddPlayer() {
        // Resetting first gives the booking test a known start for its exact totals of 12 and 5.
        GetCurrentPlayerInfo().Reset();
        return GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {3.0f, 0.0f, 0.0f});
    }

    CPed* ped = AddPed();
};

TEST_F(PedDamage, HealthAndArmourTakeTheScaledDamage) {
    struct Case {
        bool player = false;
        float health = 100.0f;
        float armour = 0.0f;
        float damage = 0.0f;
        float healthAfter = 0.0f;
        float armourAfter = 0.0f;
        bool killed = false;
    };
    // The player loses 26.4 of 100, so he takes 0.264 of the damage; an ordinary ped takes it
    // whole. Armour pays first: 30 of 50 leaves 20 for health, and 60 covers the lot with 10 over.
    // From health 10 a hit of 9 would leave 1, which counts as dead and is written as 0, while a
    // hit of 8 leaves 2 and he lives.
    for (const Case& c :
         {Case{true, 100.0f, 0.0f, 100.0f, 73.6f, 0.0f, false}, Case{false, 100.0f, 30.0f, 50.0f, 80.0f, 0.0f, false},
          Case{false, 100.0f, 60.0f, 50.0f, 100.0f, 10.0f, false}, Case{false, 10.0f, 0.0f, 9.0f, 0.0f, 0.0f, true},
          Case{false, 10.0f, 0.0f, 8.0f, 2.0f, 0.0f, false}}) {
        CPed* victim = c.player ? AddPlayer() : AddPed({0.0f, 3.0f, 0.0f});
        victim->health = c.health;
        victim->armour = c.armour;
        EXPECT_EQ(victim->ApplyWeaponDamage(nullptr, WeaponType::Colt45, HitPart::Torso, HitQuadrant::Front, c.damage),
                  c.killed);
        EXPECT_NEAR(victim->health, c.healthAfter, 1e-3f) << c.damage;
        EXPECT_NEAR(victim->armour, c.armourAfter, 1e-3f) << c.damage;
    }
}

TEST_F(PedDamage, AHeavyRifleShotToTheHeadKillsAtAnyHealth) {
    ped->health = 100.0f;
    // One point of damage kills from health 100, so the head shot itself decides, not the
    // arithmetic.
    EXPECT_TRUE(ped->ApplyWeaponDamage(nullptr, WeaponType::M4, HitPart::Head, HitQuadrant::Front, 1.0f));
    EXPECT_EQ(ped->state, ePedState::Dying);
    EXPECT_NE(ped->FindAnim(AnimId::KoShotFace), nullptr);
    EXPECT_EQ(ped->injuries.removedPart, PedBodyPart::Head);
    EXPECT_TRUE(ped->pedFlags.Test(PedFlag::HeadRemoved));
    // Dead is dead: nothing more is taken or booked.
    EXPECT_FALSE(ped->ApplyWeaponDamage(nullptr, WeaponType::M4, HitPart::Head, HitQuadrant::Front, 1.0f));
}

TEST_F(PedDamage, ALimbShotOffIsRecordedButLeavesThePedRevivable) {
    ped->health = 100.0f;
    EXPECT_FALSE(ped->ApplyWeaponDamage(nullptr, WeaponType::M4, HitPart::LeftArm, HitQuadrant::Front, 1.0f));
    EXPECT_EQ(ped->injuries.removedPart, PedBodyPart::LeftUpperArm);
    EXPECT_FALSE(ped->pedFlags.Test(PedFlag::HeadRemoved));
}

TEST_F(PedDamage, BulletProofPedsShrugOffTheBulletKindsButNotTheSecondPistolOrAClub) {
    ped->flags.Set(EntityFlag::BulletProof);
    for (const WeaponType gun : {WeaponType::Colt45, WeaponType::Shotgun, WeaponType::LaserScope, WeaponType::M60,
                                 WeaponType::Minigun, WeaponType::DriveBy}) {
        EXPECT_FALSE(ped->ApplyWeaponDamage(nullptr, gun, HitPart::Torso, HitQuadrant::Front, 50.0f));
        EXPECT_EQ(ped->health, 100.0f) << static_cast<int>(gun);
    }
    // The second pistol falls under no kind's rules: it hurts, and a killing shot plays the plain fall.
    EXPECT_FALSE(ped->ApplyWeaponDamage(nullptr, WeaponType::Python, HitPart::Torso, HitQuadrant::Front, 30.0f));
    EXPECT_EQ(ped->health, 70.0f);
    EXPECT_FALSE(ped->ApplyWeaponDamage(nullptr, WeaponType::BaseballBat, HitPart::Torso, HitQuadrant::Front, 20.0f));
    EXPECT_EQ(ped->health, 50.0f);
    // 70 less 20 leaves 50, and 60 is more than that. A head shot with this gun kills but takes no
    // head off, unlike the rifle.
    EXPECT_TRUE(ped->ApplyWeaponDamage(nullptr, WeaponType::Python, HitPart::Head, HitQuadrant::Front, 60.0f));
    EXPECT_NE(ped->FindAnim(AnimId::KoShotFront), nullptr);
    EXPECT_EQ(ped->injuries.removedPart, PedBodyPart::None);
}

TEST_F(PedDamage, AKnockedDownPedIsStillImmuneToItsKind) {
    ped->flags.Set(EntityFlag::MeleeProof);
    ped->state = ePedState::KnockedDown;
    EXPECT_FALSE(ped->ApplyWeaponDamage(nullptr, WeaponType::Unarmed, HitPart::Torso, HitQuadrant::Front, 50.0f));
    EXPECT_EQ(ped->health, 100.0f);
}

TEST_F(PedDamage, AKillByThePlayerIsBookedOnce) {
    CPlayerPed* player = AddPlayer();
    const int32_t before = gStats.peopleKilledByPlayer;
    EXPECT_TRUE(ped->ApplyWeaponDamage(player, WeaponType::Colt45, HitPart::Torso, HitQuadrant::Front, 500.0f));
    // The ped is dying by now: no second kill is booked, yet the hit still counts, and 1 + 1 + 10
    // makes the 12 below.
    EXPECT_FALSE(ped->ApplyWeaponDamage(player, WeaponType::Colt45, HitPart::Torso, HitQuadrant::Front, 500.0f));
    EXPECT_EQ(gStats.peopleKilledByPlayer, before + 1);
    // Each hit above 3 counts one, the kill ten more; the kill also raises the chase value by five.
    EXPECT_EQ(GetCurrentPlayerInfo().violenceCount, 12);
    EXPECT_EQ(GetCurrentPlayerInfo().chaseValue, 5.0f);
    EXPECT_EQ(CPed::GetStateOfEntity(ped), ePedState::Dying);
    EXPECT_EQ(CPed::GetStateOfEntity(nullptr), ePedState::None);
}

} // namespace
