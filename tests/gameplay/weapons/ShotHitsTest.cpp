/*
 * Hands ready-made contacts to ProcessShotHit and checks what a single hit does to a wheel, a car
 * body and a ped. No shot is traced through the world, so the outcome depends on the contact and
 * the entities passed in. The fixture loads a pistol of damage 25 first, which gives the body and
 * ped hits something to take off.
 */
#include "base/FrameTimer.h"
#include "frontend/Stats.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"
#include "vehicles/VehicleDamageState.h"
#include "vehicles/automobile/Automobile.h"
#include "world/collision/CollisionContact.h"

#include <gtest/gtest.h>

namespace {

// A contact piece with this number counts as a wheel, while piece 0 in the same test counts as the
// body.
constexpr uint8_t kFirstWheelPiece = 13;

class ShotHits : public test::CarFixture {
protected:
    ShotHits() {
        CWeaponDataEntry& pistol = tables.singlePlayer[static_cast<size_t>(WeaponType::Colt45)];
        pistol.damage = 25;
        pistol.range = 30.0f;
        pistol.clipSize = 12;
        CWeaponData::Load(&tables);
    }
    ~ShotHits() override {
        // Static, so the table is still there once the fixture and its tables member are gone.
        static WeaponTables fresh;
        CWeaponData::Load(&fresh);
    }

    WeaponTables tables;
};

} // namespace

TEST_F(ShotHits, AShotAtAWheelBurstsItsTyreAndLeavesTheBodyWhole) {
    CAutomobile* car = AddCar(EntityStatus::Physics, {0.0f, 6.0f, 0.0f});
    CPed* shooter = AddPed({});
    CWeaponSlot pistol;
    pistol.Init(WeaponType::Colt45, 12);
    const float health = car->health;
    CCollisionContact contact;
    contact.point = car->GetPosition();
    contact.normal = {0.0f, -1.0f, 0.0f};
    contact.pieceB = kFirstWheelPiece;
    pistol.ProcessShotHit(shooter, car, shooter->GetPosition(), contact.point, contact, {0.0f, 1.0f});
    EXPECT_EQ(car->health, health);
    // Counting burst wheels leaves open which wheel the piece belongs to, but fails if none or
    // several burst.
    int burst = 0;
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        burst += car->damageState.GetWheelStatus(wheel) == eWheelStatus::Burst ? 1 : 0;
    }
    EXPECT_EQ(burst, 1);

    // The same shot at the body does harm it.
    contact.pieceB = 0;
    pistol.ProcessShotHit(shooter, car, shooter->GetPosition(), contact.point, contact, {0.0f, 1.0f});
    EXPECT_LT(car->health, health);
}

TEST_F(ShotHits, AHitOnAPedFromAGunOnACarThePlayerDrivesCountsAsHis) {
    CPlayerPed::Create(kCurrentPlayerIndex);
    CPlayerPed* player = GetCurrentPlayerPed();
    Place(player, {0.0f, -5.0f, 0.0f});
    CAutomobile* car = AddCar(EntityStatus::Player, {});
    // The car is passed as the shooter below, so the player is tied to the shot through the car's
    // driver and its Player status.
    car->driver = player;
    CPed* victim = AddPed({0.0f, 8.0f, 0.0f});
    CWeaponSlot gun;
    gun.Init(WeaponType::Colt45, 12);
    CCollisionContact contact;
    contact.point = victim->GetPosition();
    contact.normal = {0.0f, -1.0f, 0.0f};
    // The statistics are global and not reset here, so the test compares against the count before
    // the hit.
    const int32_t hits = gStats.bulletsHit;
    const float health = victim->health;
    gun.ProcessShotHit(car, victim, car->GetPosition(), contact.point, contact, {0.0f, 1.0f});
    EXPECT_EQ(gStats.bulletsHit, hits + 1);
    EXPECT_LT(victim->health, health);
    // The driver was set by hand, so he is unlinked by hand before the fixture tears the world
    // down.
    car->driver = nullptr;
}
