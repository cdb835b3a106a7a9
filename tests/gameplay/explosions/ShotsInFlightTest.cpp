/*
 * Follows shots that need time to arrive: sniper bullets in CBulletsInFlight and flames in
 * CAreaShots. Their damage, speed, radius and life come from CWeaponData, so the fixture loads its
 * own table before it initialises both lists. A test adds a shot, and each call of the fixture's
 * Update moves the clock and steps both lists, which is when shots move, hit and expire. Flames
 * also write to the shared fire table, and the player's hits go into gStats.
 */
#include "base/FrameTimer.h"
#include "frontend/Stats.h"
#include "gameplay/Fires.h"
#include "gameplay/weapons/AreaShots.h"
#include "gameplay/weapons/BulletsInFlight.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/PedFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ShotsInFlight : public test::PedFixture {
protected:
    ShotsInFlight() {
        CFrameTimer::gameTime = 30000;
        CFrameTimer::timeStep = 1.0f;
        WeaponTables& tables = Tables();
        // The table is static and keeps the values of the test before, so it is reset before the
        // few entries needed here are filled in.
        tables = {};
        CWeaponDataEntry& flames = tables.singlePlayer[static_cast<size_t>(WeaponType::FlameThrower)];
        flames.fireType = WeaponFireType::AREA_EFFECT;
        flames.speed = 0.5f;
        flames.radius = 4.0f;
        // The fraction is dropped when a flame is added: at 30000 it gets the expiry 30500, not
        // 30500.7.
        flames.lifeSpan = 500.7f;
        flames.spread = 0.0f;
        flames.flags = WeaponFlags::FromRaw(0x2);
        tables.singlePlayer[static_cast<size_t>(WeaponType::SniperRifle)].damage = 125;
        CWeaponData::Load(&tables);
        CBulletsInFlight::Init();
        CAreaShots::Init();
    }
    // Flames leave burning peds in the fire table, which outlives the test, so the fires are put
    // out while the fixture's world still exists.
    ~ShotsInFlight() override { CFires::ExtinguishInRadius({}, 100000.0f); }

    /// The weapon data stays adopted after the test, so it outlives every fixture.
    static WeaponTables& Tables() {
        static WeaponTables tables;
        return tables;
    }

    static void Update(uint32_t ms) {
        CFrameTimer::gameTime += ms;
        // No game loop runs here, so each call counts as one frame and moves the counter itself.
        ++CFrameTimer::frameCounter;
        CBulletsInFlight::Update();
        CAreaShots::Update();
    }
};

} // namespace

TEST_F(ShotsInFlight, ASniperBulletCoversEightUnitsAnUpdateAndMovesOnceMoreAfterItsSecond) {
    ASSERT_TRUE(CBulletsInFlight::Add(nullptr, WeaponType::SniperRifle, {0, -500, 50}, {0, 16, 0}, true));
    const CBullet& bullet = CBulletsInFlight::Get(0);
    EXPECT_EQ(bullet.damage, 255); // Four times 125, at most 255.
    Update(20);
    // An update covers half the given velocity of 16, whatever the milliseconds: -500, -492, -484
    // and last -476.
    EXPECT_EQ(bullet.position.y, -492.0f);
    EXPECT_TRUE(CBulletsInFlight::HasSniperSegment());

    Update(980); // Exactly its expiry: still in flight.
    EXPECT_TRUE(bullet.active);
    // At 1001 ms the bullet ends, but this update still moves it from -484 to -476, and its record
    // keeps that last position.
    Update(1);
    EXPECT_FALSE(bullet.active);
    EXPECT_EQ(bullet.position.y, -476.0f);
    Update(20);
    EXPECT_EQ(bullet.position.y, -476.0f);
    // The segment belongs to the latest update only; with no bullet moving, there is none.
    EXPECT_FALSE(CBulletsInFlight::HasSniperSegment());
}

TEST_F(ShotsInFlight, TheSniperSegmentIsFoundInABoxOnlyWhereItPasses) {
    // No bullet has moved yet, so even a huge box finds nothing.
    EXPECT_FALSE(CBulletsInFlight::AnyInBox(-1000, 1000, -1000, 1000, -1000, 1000));
    // From (0, 0, 50) to (8, 8, 50) in this update.
    ASSERT_TRUE(CBulletsInFlight::Add(nullptr, WeaponType::LaserScope, {0, 0, 50}, {16, 16, 0}, false));
    Update(20);
    struct Box {
        float minX, maxX, minY, maxY, minZ, maxZ;
        bool inside;
    };
    // In the third box the path is within x 0 to 2 during its first quarter and within y 6 to 8
    // during its last, so it is never inside on both axes at once. The fourth box lies above the
    // path, the fifth behind its start.
    const Box boxes[] = {
        {3, 5, 3, 5, 49, 51, true},  {8, 9, 8, 9, 50, 50, true}, // Touches the end on its bounds.
        {0, 2, 6, 8, 49, 51, false}, // Each axis alone is crossed, but at different moments.
        {3, 5, 3, 5, 51, 52, false}, {-5, -1, -5, -1, 49, 51, false},
    };
    for (const Box& box : boxes) {
        EXPECT_EQ(CBulletsInFlight::AnyInBox(box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ), box.inside)
            << box.minX << " " << box.minY << " " << box.minZ;
    }
}

TEST_F(ShotsInFlight, AllBulletRecordsCanBeInFlight) {
    for (int index = 0; index < CBulletsInFlight::kMaxBullets; ++index) {
        ASSERT_TRUE(CBulletsInFlight::Add(nullptr, WeaponType::SniperRifle, {0, 0, 50}, {0, 1, 0}, false));
    }
    // No update has run, so no bullet has expired or hit, and the one beyond the last record is
    // refused.
    EXPECT_FALSE(CBulletsInFlight::Add(nullptr, WeaponType::SniperRifle, {0, 0, 50}, {0, 1, 0}, false));
}

TEST_F(ShotsInFlight, TheSpreadTableIsSummedInSinglePrecision) {
    EXPECT_EQ(CAreaShots::SpreadEntry(0), -0.05f);
    // The entries climb from -0.05 in steps of 0.005, so entry 10 would be 0 in exact arithmetic.
    // Adding the step again and again in floats leaves this small remainder, which a table
    // computed another way might not have.
    EXPECT_FLOAT_EQ(CAreaShots::SpreadEntry(10), -7.4505806e-9f);
    EXPECT_NEAR(CAreaShots::SpreadEntry(19), 0.045f, 1e-7f);
}

TEST_F(ShotsInFlight, AFlameSlowsDownAndLivesItsWholeMilliseconds) {
    ASSERT_TRUE(CAreaShots::Add(nullptr, WeaponType::FlameThrower, {0, 0, 50}, {0, 0, 60}));
    const CAreaShot& shot = CAreaShots::Get(0);
    EXPECT_EQ(shot.expiryTime, 30500.0f);
    EXPECT_EQ(shot.reach, 4.0f);
    for (int step = 0; step < 25; ++step) {
        // The clock stands still, so the flame cannot expire during the 25 updates; it slows down
        // by updates, not by milliseconds.
        Update(0);
    }
    // Each update keeps 0.96 of the speed, which starts at the table's 0.5; 0.96 to the power of
    // 25 is about 0.360.
    EXPECT_NEAR(shot.velocity.z / 0.5f, std::pow(0.96, 25), 1e-4);
    EXPECT_NEAR(shot.velocity.z / 0.5f, 0.36f, 0.005f);
}

TEST_F(ShotsInFlight, AFlameBurnsOnlyThePedsThatTheShooterHasNoticed) {
    CPed* shooter = AddPed({0, 0, 0});
    CPed* noticed = AddPed({2.5f, 0, 0});
    CPed* unnoticed = AddPed({-2.5f, 0, 0});
    // Flames look for victims in this list. The two peds and their flames mirror each other, 1
    // unit apart along x on either side, so the list is what decides who burns.
    shooter->nearbyPeds[0] = noticed;
    shooter->numNearbyPeds = 1;
    ASSERT_TRUE(CAreaShots::Add(shooter, WeaponType::FlameThrower, {1.5f, 0, 1}, {0, 0, 1}));
    ASSERT_TRUE(CAreaShots::Add(shooter, WeaponType::FlameThrower, {-1.5f, 0, 1}, {0, 0, 1}));
    Update(20);
    EXPECT_NE(noticed->fire, nullptr);
    EXPECT_EQ(noticed->state, ePedState::OnFire);
    EXPECT_EQ(unnoticed->fire, nullptr);
    const CFire* first = noticed->fire;
    Update(20);
    EXPECT_EQ(noticed->fire, first); // Never set alight twice.
}

TEST_F(ShotsInFlight, AShotOutlivesAShooterThatIsDestroyed) {
    CPed* shooter = AddPed({0, 0, 0});
    ASSERT_TRUE(CAreaShots::Add(shooter, WeaponType::FlameThrower, {0, 0, 1}, {0, 1, 1}));
    ASSERT_TRUE(CBulletsInFlight::Add(shooter, WeaponType::SniperRifle, {0, 0, 50}, {0, 16, 0}, false));
    CWorldGrid::DestroyEntity(shooter);
    Update(20);
    // Both lists refer to the shooter in a way that turns null when it is destroyed, so their
    // updates have to work without an owner.
    EXPECT_EQ(CAreaShots::Get(0).owner.Get(), nullptr);
    EXPECT_EQ(CBulletsInFlight::Get(0).owner.Get(), nullptr);
    EXPECT_TRUE(CAreaShots::Get(0).active);
}

TEST_F(ShotsInFlight, ThePlayersSniperBulletStopsInAPedAndCountsAsASniperHit) {
    GetCurrentPlayerInfo().Reset();
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {0, 0, 0});
    CPed* victim = AddPed({0, 6, 0});
    const int32_t hitsBefore = gStats.bulletsHit;
    const int32_t sniperHitsBefore = gStats.sniperHits;
    // Five units short of the victim: with eight units to an update, the first one carries the
    // bullet through the ped.
    const CVector start = victim->GetPosition() - CVector(0, 5, 0);
    ASSERT_TRUE(CBulletsInFlight::Add(player, WeaponType::SniperRifle, start, {0, 16, 0}, false));
    Update(20); // Eight units on: through the victim.
    const CBullet& bullet = CBulletsInFlight::Get(0);
    EXPECT_FALSE(bullet.active);
    // The bullet stops at the near side of the ped and not at the end of its step.
    EXPECT_LT(bullet.position.y, victim->GetPosition().y);
    EXPECT_EQ(victim->state, ePedState::Dying); // 125 against 100.
    // A sniper's hits have their own count; the bullet hits are those of shots that strike at once.
    EXPECT_EQ(gStats.sniperHits, sniperHitsBefore + 1);
    EXPECT_EQ(gStats.bulletsHit, hitsBefore);
    // The player info is global and outlives the fixture, so the pointer is cleared before the ped
    // is gone.
    GetCurrentPlayerInfo().ped = nullptr;
}
