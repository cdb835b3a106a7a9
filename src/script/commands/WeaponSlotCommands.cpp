// Weapons that the script hands to the player and to peds, their ammunition, and the weapon in the hand.

#include "base/StringUtil.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <string_view>

namespace {

/// The thread of the gun shop: what it sells replaces the weapon in its slot, and the player keeps his fists in hand.
constexpr std::string_view kGunShopThreadName = "gunshop";
/// A rocket launcher bought at the shop takes the place of a minigun.
constexpr WeaponType kShopRocketLauncher = WeaponType::RocketLauncher;
constexpr WeaponType kShopRocketLauncherStock = WeaponType::Minigun;

bool IsGunShop(const CScriptThread& thread) {
    return EqualsIgnoreCase(thread.GetName(), kGunShopThreadName);
}

using WeaponTypeIndex = ScriptIndex<kNumWeaponTypes>;

WeaponType TypeOf(WeaponTypeIndex type) {
    return static_cast<WeaponType>(type.value);
}

/// His own choice of weapon moves with it: the next frame of his weapon choice would put the old one back. On foot the
/// weapon's model goes into his hand in place of the old one's; in a vehicle his hands stay empty, as when he got in.
void PutInHand(CPlayerPed& player, int slot) {
    if (player.inVehicle) {
        player.weapons.currentSlot = slot;
    } else {
        player.SelectWeaponSlot(slot);
    }
    player.selectedSlot = static_cast<int8_t>(slot);
}

void RestockFromShop(CPlayerPed& player, WeaponType type, int32_t ammo) {
    const WeaponType stocked = type == kShopRocketLauncher ? kShopRocketLauncherStock : type;
    for (CWeaponSlot& slot : player.weapons.slots) {
        if (slot.type == stocked) {
            slot.Release();
            slot.InitWithModels(type, ammo);
        }
    }
    PutInHand(player, kUnarmedSlot);
}

void GivePlayerWeapon(CScriptThread& thread, CPlayerPed& player, WeaponTypeIndex type, int32_t ammo) {
    if (IsGunShop(thread)) {
        RestockFromShop(player, TypeOf(type), ammo);
        return;
    }
    const int slot = player.AddWeapon(TypeOf(type), ammo);
    if (slot != kNoWeaponSlot) {
        PutInHand(player, slot);
    }
}

/// A ped in a vehicle holds its weapon out of sight.
void GivePedWeapon(CPed& ped, WeaponTypeIndex type, int32_t ammo) {
    const int slot = ped.AddWeapon(TypeOf(type), ammo);
    if (slot == kNoWeaponSlot) {
        return;
    }
    ped.SelectWeaponSlot(slot);
    if (ped.inVehicle) {
        ped.DetachWeaponModel(CWeaponData::Get(ped.CurrentWeapon().type).modelId);
    }
}

/// The last slot that holds the type wins; type 0 is the fists.
void SetPlayerCurrentWeapon(CScriptThread& thread, CPlayerPed& player, int32_t type) {
    if (type == 0) {
        PutInHand(player, kUnarmedSlot);
        return;
    }
    for (int slot = 0; slot < kNumWeaponSlots; ++slot) {
        if (static_cast<int32_t>(player.weapons.slots[slot].type) == type) {
            PutInHand(player, slot);
            if (IsGunShop(thread)) {
                player.SelectWeapon(static_cast<WeaponType>(type));
            }
        }
    }
}

void SetPedCurrentWeapon(CPed& ped, int32_t type) {
    if (type == 0) {
        ped.SelectWeaponSlot(kUnarmedSlot);
        return;
    }
    for (int slot = 0; slot < kNumWeaponSlots; ++slot) {
        if (static_cast<int32_t>(ped.weapons.slots[slot].type) == type) {
            ped.SelectWeaponSlot(slot);
        }
    }
}

template <class Ped>
void SetAmmo(Ped& ped, WeaponTypeIndex type, int32_t ammo) {
    ped.SetWeaponAmmo(TypeOf(type), ammo);
}

} // namespace

void AddWeaponSlotCommands(ScriptCommandTable& table) {
    table.Add(383, "SetPlayerAmmo", SetAmmo<CPlayerPed>);
    table.Add(384, "SetPedAmmo", SetAmmo<CPed>);
    table.Add(438, "GivePlayerWeapon", GivePlayerWeapon);
    table.Add(439, "GivePedWeapon", GivePedWeapon);
    table.Add(445, "SetPlayerCurrentWeapon", SetPlayerCurrentWeapon);
    table.Add(446, "SetPedCurrentWeapon", SetPedCurrentWeapon);
}
