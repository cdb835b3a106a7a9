// What a ped or the player carries.

#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <algorithm>

namespace {

// Only the slot's type is compared, so a weapon without ammunition still counts as carried. Both
// the player and the ped command below use this test.
bool HasWeapon(const CPed& ped, WeaponType type) {
    return std::any_of(ped.weapons.slots.begin(), ped.weapons.slots.end(),
                       [type](const CWeaponSlot& slot) { return slot.type == type; });
}

/// When several slots hold the type, the last of them counts.
void GetAmmoInPlayerWeapon(CPlayerPed& player, WeaponType type, int32_t& ammo) {
    // Set before the search, so a player without the weapon yields 0 and not whatever the script's
    // variable held before.
    ammo = 0;
    for (const CWeaponSlot& slot : player.weapons.slots) {
        if (slot.type == type) {
            ammo = slot.ammoTotal;
        }
    }
}

// Reports the slot as it stands, with no separate sign for an empty one. The model is not kept in
// the slot: it is looked up in the weapon data by the held type.
void GetPedWeaponInSlot(CPed& ped, ScriptIndex<kNumWeaponSlots> slot, int32_t& weapon, int32_t& ammo, int32_t& model) {
    const CWeaponSlot& held = ped.weapons.slots[static_cast<size_t>(slot.value)];
    weapon = static_cast<int32_t>(held.type);
    ammo = held.ammoTotal;
    model = CWeaponData::Get(held.type).modelId;
}

/// Once for each picture.
bool HasPhotoBeenTaken() {
    const bool taken = CWeaponSlot::photographTaken;
    // The flag is copied before it is cleared, or the answer would always be false. It is one flag
    // for the whole game, so the first script to ask uses it up.
    CWeaponSlot::photographTaken = false;
    return taken;
}

} // namespace

void AddPedWeaponCommands(ScriptCommandTable& table) {
    table.Add(1054, "GetAmmoInPlayerWeapon", GetAmmoInPlayerWeapon);
    table.Add(1140, "GetPlayerCurrentWeapon",
              [](CPlayerPed& player, int32_t& weapon) { weapon = static_cast<int32_t>(player.CurrentWeapon().type); });
    table.Add(1141, "GetPedCurrentWeapon",
              [](CPed& ped, int32_t& weapon) { weapon = static_cast<int32_t>(ped.CurrentWeapon().type); });
    table.Add(1172, "RemovePedWeapons", [](CPed& ped) { ped.RemoveAllWeapons(true); });
    table.Add(1173, "DoesPlayerHaveWeapon",
              [](CPlayerPed& player, WeaponType type) { return HasWeapon(player, type); });
    table.Add(1174, "DoesPedHaveWeapon", [](CPed& ped, WeaponType type) { return HasWeapon(ped, type); });
    table.Add(1213, "GetPedWeaponInSlot", GetPedWeaponInSlot);
    table.Add(1249, "HasPhotoBeenTaken", HasPhotoBeenTaken);
}
