// What the player earns on the way: more health and armour, fire proofing, a gun in his car; and a few questions
// about where he is and what he does.

#include "control/camera/Camera.h"
#include "frontend/hud/HudRenderer.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptQueries.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/ZoneTable.h"

#include <cstring>

namespace {

void SetPlayerScreenFilterAmount(CPlayerPed& player, int32_t amount) {
    player.screenEffectFrames = static_cast<uint8_t>(amount);
    player.screenEffectFading = false;
    if (player.screenEffectFrames == 0) {
        gCamera.m_screenFilter.ClearEffectAmount();
    }
}

/// The new limit is also his present level, so it shows at once. Limits are bytes, and the sum wraps as one.
uint8_t RaiseLimit(uint8_t& limit, int32_t amount, HudElement bar) {
    limit = static_cast<uint8_t>(limit + static_cast<uint8_t>(amount));
    CHudRenderer::flashingElement = bar;
    return limit;
}

void AddPlayerMaxHealth(CPlayerInfo& player, int32_t amount) {
    const uint8_t limit = RaiseLimit(player.maxHealth, amount, HudElement::HealthBar);
    if (player.ped != nullptr) {
        player.ped->health = limit;
    }
}

void AddPlayerMaxArmour(CPlayerInfo& player, int32_t amount) {
    const uint8_t limit = RaiseLimit(player.maxArmour, amount, HudElement::ArmourBar);
    if (player.ped != nullptr) {
        player.ped->armour = limit;
    }
}

/// Only for a player who sits in a vehicle. A gun that he has already is topped up to the ammunition.
void GivePlayerVehicleUzi(CPlayerPed& player, int32_t ammo) {
    // The slot of the small machine guns, which a seated player fires from his car.
    const int gunSlot = CPed::GetWeaponSlot(WeaponType::Uzi);
    if (player.OccupiedVehicle() == nullptr || gunSlot == kNoWeaponSlot) {
        return;
    }
    const CWeaponSlot& slot = player.weapons.slots[static_cast<size_t>(gunSlot)];
    if (slot.type != WeaponType::Unarmed) {
        if (slot.ammoTotal < ammo) {
            player.SetWeaponAmmo(slot.type, ammo);
        }
        return;
    }
    player.AddWeapon(WeaponType::Uzi, ammo);
    // The weapon in his hand is the one he gets back when he leaves the vehicle.
    if (player.weapons.stored == WeaponType::None) {
        player.weapons.stored = player.CurrentWeapon().type;
    }
    player.SelectWeapon(WeaponType::Uzi);
}

void GetAndClearPlayerBoardingScore(CPlayerPed& player, int32_t& score) {
    score = player.boardingScore;
    player.boardingScore = 0;
}

bool IsPlayerWantedLevelRising() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr && player->wanted.level < player->wanted.pendingLevel;
}

/// While he drives or rides, it is his vehicle that must be in the zone.
bool IsPlayerInPopulationZone(CPlayerPed& player, ScriptText zone) {
    const CZone& found = CZoneTable::FindPopulationZoneAt(VehicleOrPed(player).GetPosition());
    return std::strncmp(found.name.data(), zone.characters.data(), zone.characters.size()) == 0;
}

/// In his vehicle, it is the vehicle that must have touched it.
bool IsPlayerTouchingVehicle(CPlayerPed& player, CVehicle& vehicle) {
    const CPhysical* toucher = player.OccupiedVehicle();
    if (toucher == nullptr) {
        toucher = &player;
    }
    return toucher->IsInTouchedList(&vehicle);
}

} // namespace

void AddPlayerUpgradeCommands(ScriptCommandTable& table) {
    table.Add(1329, "SetPlayerScreenFilterAmount", SetPlayerScreenFilterAmount);
    table.Add(1378, "SetPlayerFireProof", [](CPlayerInfo& player, bool on) { player.fireProof = on; });
    table.Add(1379, "AddPlayerMaxHealth", AddPlayerMaxHealth);
    table.Add(1380, "AddPlayerMaxArmour", AddPlayerMaxArmour);
    table.Add(1384, "GivePlayerVehicleUzi", GivePlayerVehicleUzi);
    table.Add(1412, "GetAndClearPlayerBoardingScore", GetAndClearPlayerBoardingScore);

    table.Add(1355, "IsPlayerTouchingVehicle", IsPlayerTouchingVehicle);
    table.Add(1408, "IsPlayerWantedLevelRising", IsPlayerWantedLevelRising);
    table.Add(1416, "IsPlayerInPopulationZone", IsPlayerInPopulationZone);
    table.Add(1488, "IsPlayerAimingModeRequested", [](int32_t) { return gCamera.IsAimingModeRequested(); });
}
