#include "base/FrameTimer.h"
#include "gameplay/GameEventList.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kUziDamage = 10;

/// The player at the wheel of a saloon facing north, with an Uzi for his drive-by slot.
class DriveBy : public test::CarFixture {
protected:
    DriveBy() {
        CWeaponDataEntry& uzi = tables.singlePlayer[static_cast<size_t>(WeaponType::Uzi)];
        uzi.damage = kUziDamage;
        uzi.range = 30.0f;
        uzi.clipSize = 30;
        uzi.firingInterval = 100;
        uzi.reloadTime = 1000;
        uzi.slot = kDriveBySlot;
        uzi.modelId = -1;
        uzi.secondPartModelId = -1;
        CWeaponData::Load(&tables);
        CFrameTimer::gameTime = 40'000;
        CGameEventList::Clear();

        GetCurrentPlayerInfo().Reset();
        player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {});
        car = AddCar(EntityStatus::Player);
        player->vehicle = car;
        player->inVehicle = true;
        player->state = ePedState::InVehicle;
        car->driver = player;
        CWorldGrid::RemoveEntity(player); // As a seated driver is.
    }
    ~DriveBy() override {
        car->driver = nullptr;
        GetCurrentPlayerInfo().ped = nullptr;
        static WeaponTables fresh;
        CWeaponData::Load(&fresh);
    }

    WeaponTables tables;
    CPlayerPed* player = nullptr;
    CAutomobile* car = nullptr;
};

} // namespace

TEST_F(DriveBy, AHitOnAPedDealsThreeTimesTheDamageInThePlayersName) {
    CPed* victim = AddPed({6.0f, 0.0f, 0.0f}, 1.5707964f);
    victim->health = victim->maxHealth = 1000.0f; // It stays up, whatever it is hit in.
    CWeaponSlot uzi;
    uzi.Init(WeaponType::Uzi, 60);
    ASSERT_TRUE(uzi.FireFromVehicle(car, false, true));
    EXPECT_FLOAT_EQ(victim->health, 1000.0f - 3 * kUziDamage);
    EXPECT_EQ(victim->injuries.lastWeapon, WeaponType::DriveBy);
    EXPECT_EQ(victim->injuries.lastDamager.Get(), car);
    int event = -1;
    ASSERT_TRUE(CGameEventList::FirstOfKind(GameEventKind::PedShot, event));
    EXPECT_EQ(CGameEventList::Get(event).entityHandle, CPools::GetPedHandle(victim));
    EXPECT_EQ(CGameEventList::Get(event).offender.Get(), player);
    EXPECT_EQ(uzi.ammoInClip, 29);
    EXPECT_EQ(uzi.ammoTotal, 59);
}

TEST_F(DriveBy, WithoutADriveByGunTheDoorsAreLeftAlone) {
    car->OpenDoorFromAnimation(static_cast<int>(eVehicleDoorId::FrontLeft), AnimId::None, 1.0f);
    ASSERT_FALSE(car->IsDoorClosed(CarDoor::FrontLeft));
    CWeaponSlot::DriveByFromCar(*car); // Unarmed: nothing happens.
    EXPECT_FALSE(car->IsDoorClosed(CarDoor::FrontLeft));
}
