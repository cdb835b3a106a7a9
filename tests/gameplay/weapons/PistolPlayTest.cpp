#include "base/FrameTimer.h"
#include "frontend/Stats.h"
#include "gameplay/GameEventList.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/CivilianPed.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/GameFixture.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

void Keep(const test::GameFixture& game, const char* name) {
    if (const char* folder = std::getenv("HALDEN_TEST_PICTURES")) {
        game.SaveScreenshot(std::string(folder) + "/" + name);
    }
}

} // namespace

// The town's weapon table reaches the game; a pistol fired at somebody empties its clip of 12, hitting each time,
// and reloads afterwards although nothing waits on a sound.
TEST(Play, APistolEmptiesItsClipIntoAPedestrianAndReloads) {
    test::GameFixture game({.width = 640, .height = 360});
    game.StartNewGame();
    game.Step(60);

    const CWeaponDataEntry& pistol = CWeaponData::Get(WeaponType::Colt45);
    ASSERT_EQ(pistol.clipSize, 12);
    EXPECT_EQ(pistol.damage, 25);
    EXPECT_EQ(pistol.slot, kHandgunSlot);
    ASSERT_NE(CModelInfoStore::GetWeapon(FixedModel::Pistol), nullptr);
    EXPECT_EQ(CModelInfoStore::GetWeapon(FixedModel::Pistol)->GetWeaponType(), WeaponType::Colt45);

    CPlayerPed& player = *GetCurrentPlayerPed();
    CWeaponSlot& gun = player.weapons.slots[kHandgunSlot];
    gun.Init(WeaponType::Colt45, 40);
    player.weapons.currentSlot = kHandgunSlot;
    player.selectedSlot = kHandgunSlot;
    auto* victim = new CCivilianPed(ePedType::CivMale, FixedModel::DefaultCivilian);
    victim->SetPosition(player.GetPosition() + player.GetForward() * 5.0f);
    CWorldGrid::AddEntity(victim);
    victim->health = victim->maxHealth = 1000.0f; // It stays up for the whole clip.
    player.attack.target = victim;
    player.pedFlags.Set(PedFlag::AimOnTarget);
    player.attack.accuracy = 100;
    game.Step(2);

    Keep(game, "pistol_before.png");
    const int32_t firedBefore = gStats.bulletsFired;
    const int32_t hitBefore = gStats.bulletsHit;
    int shots = 0;
    while (gun.state != WeaponState::Reloading && shots < 20) {
        CGameEventList::Clear();
        // The pistol locks on, and the player's own update gives a locked gun its accuracy each frame.
        player.attack.target = victim;
        player.attack.accuracy = 100;
        ASSERT_TRUE(gun.Fire(&player, nullptr)) << shots;
        ++shots;
        int event = -1;
        ASSERT_TRUE(CGameEventList::FirstOfKind(GameEventKind::PedShot, event)) << shots;
        EXPECT_TRUE(CGameEventList::FirstOfKind(GameEventKind::ShotsFired, event)) << shots;
        game.Step(1);
        if (shots == 1) {
            Keep(game, "pistol_shot.png");
        }
    }
    EXPECT_EQ(shots, 12);
    EXPECT_EQ(gStats.bulletsFired - firedBefore, 12);
    EXPECT_EQ(gStats.bulletsHit - hitBefore, 12);
    EXPECT_FLOAT_EQ(victim->health, 1000.0f - 12 * 25.0f); // The file's damage for each hit, no more.
    EXPECT_EQ(gun.ammoTotal, 28);
    game.Step(static_cast<int>(pistol.reloadTime / 20) + 10);
    EXPECT_EQ(gun.state, WeaponState::Ready);
    EXPECT_EQ(gun.ammoInClip, 12);
}
