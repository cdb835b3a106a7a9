// What peds and players carry, how they are hurt and healed, their switches and looks, and the player's own abilities.

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "gameplay/weapons/WeaponType.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptQueries.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

/// A sniper's bullet in the head kills whatever its health.
constexpr float kSniperDamage = 1000.0f;
// Script values from 80 up all reach the best accuracy, as 80 * 1.25 = 100.
constexpr float kAccuracyScale = 1.25f;
constexpr int kBestAccuracy = 100;
constexpr float kPedFullHealth = 100.0f;

/// The taxis' models, the mission's taxi ride among them.
constexpr int16_t kTaxiModels[] = {151, 166, 181};

// ---- Weapons ----

template <class Ped>
bool IsCurrentWeapon(Ped& ped, WeaponType weapon) {
    // A negative slot would become a huge index through the cast, so the single bound check below
    // covers both ends before the array is read.
    const size_t slot = static_cast<size_t>(ped.weapons.currentSlot);
    return slot < ped.weapons.slots.size() && ped.weapons.slots[slot].type == weapon;
}

template <class Ped>
bool IsShooting(Ped& ped) {
    return ped.pedFlags.Test(PedFlag::FiredThisFrame);
}

/// The marker shows whether or not he shoots.
bool IsPlayerShootingInArea2D(CScriptThread& thread, CPlayerPed& player, CVector2D corner1, CVector2D corner2,
                              bool marker) {
    if (marker) {
        DrawScriptAreaMarker(thread.GetIdentity() + thread.Ip, corner1, corner2, kScriptGroundZ);
    }
    return IsShooting(player) && player.InsideRect(corner1.x, corner1.y, corner2.x, corner2.y);
}

void SetPedAccuracy(CPed& ped, uint8_t accuracy) {
    // The scaling is done in int because 255 * 1.25 is about 318, too much for a byte; only the
    // capped value is narrowed. A script value of 40 is stored as 50, and 200 as 100.
    const int scaled = SaturatingCast<int>(static_cast<float>(accuracy) * kAccuracyScale);
    ped.attack.accuracy = static_cast<uint8_t>(std::min(scaled, kBestAccuracy));
}

// The answer rests on the last weapon recorded in the ped's injuries. Asking does not clear that
// record, so the same hit can be reported on many calls. A ped that is gone counts as not damaged.
bool HasPedBeenDamagedByWeapon(CPed* ped, WeaponType weapon) {
    if (ped == nullptr) {
        return false;
    }
    // These two values name groups of weapons, so a plain comparison with the recorded weapon
    // would not find their members.
    if (weapon == WeaponType::AnyMelee || weapon == WeaponType::AnyWeapon) {
        return IsWeaponTypeInGroup(ped->injuries.lastWeapon, weapon);
    }
    return ped->injuries.lastWeapon == weapon;
}

// The damage goes through ApplyWeaponDamage instead of being written to the health, so the ped's
// own damage handling decides what follows. No entity is given with the hit.
void ApplySniperDamage(CPed& ped) {
    ped.ApplyWeaponDamage(nullptr, WeaponType::SniperRifle, HitPart::Head, HitQuadrant::Front, kSniperDamage);
}

// ---- Health ----

float HealthAfter(float health, int32_t amount, float maximum) {
    // The amount may be negative. With a maximum of 100, 90 + 25 ends at 100 and 30 - 50 ends at
    // 0.
    return std::max(std::min(health + static_cast<float>(amount), maximum), 0.0f);
}

// The cap comes from this player's own record, unlike AddPedHealth, which reads the first
// player's. Without a ped nothing happens.
void AddPlayerHealth(CPlayerInfo& player, int32_t amount) {
    if (player.ped != nullptr) {
        player.ped->health = HealthAfter(player.ped->health, amount, player.maxHealth);
    }
}

/// The player's ped goes by the first player's record, whoever controls it, and keeps whole points.
void AddPedHealth(CPed& ped, int32_t amount) {
    if (ped.IsPlayer()) {
        const float capped =
            std::min(ped.health + static_cast<float>(amount), static_cast<float>(gPlayers[0].maxHealth));
        // The fraction is dropped after the cap, so 57.6 + 10 becomes 67; even an amount of 0
        // takes 57.6 down to 57.
        ped.health = std::max(std::trunc(capped), 0.0f);
        return;
    }
    // Other peds are capped at the fixed 100, not at their own maxHealth, and they keep fractions:
    // 57.6 + 10 stays 67.6.
    ped.health = HealthAfter(ped.health, amount, kPedFullHealth);
}

// ---- Switches and looks ----

template <PedFlag Flag>
void SetPedFlag(CPed& ped, bool on) {
    ped.pedFlags.Set(Flag, on);
}

// Changes this one flag and nothing else, so a hidden ped keeps its collision, state and orders.
void SetVisible(CPed& ped, bool visible) {
    ped.flags.Set(EntityFlag::Visible, visible);
}

// Goes by the vehicle's model alone, so it does not matter who drives or whether a fare is
// running. On foot there is no vehicle and the answer is false.
bool IsPlayerInTaxi(CPlayerPed& player) {
    const CVehicle* vehicle = player.OccupiedVehicle();
    return vehicle != nullptr &&
           std::find(std::begin(kTaxiModels), std::end(kTaxiModels), vehicle->modelIndex) != std::end(kTaxiModels);
}

/// Women, of the street and of the town, are the two female types.
bool IsPedMale(CPed& ped) {
    // The ped's type decides, not its model, so a ped of any other type counts as male.
    return ped.pedType != ePedType::CivFemale && ped.pedType != ePedType::Prostitute;
}

void SetPoliceNeverChasePlayer(CPlayerPed& player, bool on) {
    // The override belongs to this player, while the stop below is given no player and happens
    // only on switching on. Switching off lifts the override and does not undo the stop.
    player.wanted.overrides.Set(WantedOverride::IgnoredByEveryone, on);
    if (on) {
        CWorldGrid::StopMarkedVehicles();
    }
}

} // namespace

// Handlers that take a ped by pointer test it for null, and those that take a reference use it at
// once. Changing one form into the other therefore means adding or dropping that test.
void AddPedStateCommands(ScriptCommandTable& table) {
    table.Add(730, "IsPlayerShootingInArea2D", IsPlayerShootingInArea2D);
    table.Add(732, "IsPlayerCurrentWeapon", IsCurrentWeapon<CPlayerPed>);
    table.Add(733, "IsPedCurrentWeapon", IsCurrentWeapon<CPed>);
    table.Add(740, "IsPlayerShooting", IsShooting<CPlayerPed>);
    table.Add(741, "IsPedShooting", IsShooting<CPed>);
    table.Add(743, "SetPedAccuracy", SetPedAccuracy);
    table.Add(802, "HasPedBeenDamagedByWeapon", HasPedBeenDamagedByWeapon);
    table.Add(806, "ApplySniperDamageToPed", ApplySniperDamage);
    // The wrapper keeps CPlayerPed as the command's parameter type while sharing the handler
    // written for CPed.
    table.Add(807, "ApplySniperDamageToPlayer", [](CPlayerPed& player) { ApplySniperDamage(player); });
    table.Add(957, "RemovePlayerWeapons", [](CPlayerPed& player) { player.RemoveAllWeapons(true); });

    table.Add(867, "AddPlayerHealth", AddPlayerHealth);
    table.Add(868, "AddPedHealth", AddPedHealth);

    table.Add(739, "IsPlayerInTaxi", IsPlayerInTaxi);
    table.Add(759, "IsPedModel", [](CPed& ped, int32_t model) { return ped.modelIndex == model; });
    table.Add(936, "IsPedMale", IsPedMale);
    table.Add(798, "SetPedFlag13", [](CPed* ped, bool on) {
        if (ped != nullptr) {
            ped->pedFlags.Set(PedFlag::Hurrying, on);
        }
    });
    table.Add(823, "SetPedFlag26", SetPedFlag<PedFlag::Bleeding>);
    table.Add(853, "SetPedFlag32", SetPedFlag<PedFlag::StaysPut>);
    table.Add(931, "SetPedFlag42", SetPedFlag<PedFlag::StaysInSeat>);
    table.Add(827, "SetPlayerVisible", [](CPlayerPed& player, bool visible) { SetVisible(player, visible); });
    table.Add(828, "SetPedVisible", SetVisible);
    // The lowered name is a temporary that ends with this statement, so BeginModelSwap may use the
    // pointer only during the call.
    table.Add(855, "BeginPedModelSwap",
              [](CPed& ped, ScriptText model) { ped.BeginModelSwap(ToLower(model.View()).c_str()); });
    table.Add(856, "EndPedModelSwap", [](CPed& ped) { ped.EndModelSwap(); });

    table.Add(821, "SetPlayerInfiniteSprint", [](CPlayerInfo& player, bool on) { player.infiniteSprint = on; });
    table.Add(822, "SetPlayerFastFire", [](CPlayerInfo& player, bool on) { player.fastReload = on; });
    table.Add(964, "SetPoliceNeverChasePlayer", SetPoliceNeverChasePlayer);
    // The script names no player here; the command acts on the current one and does nothing if
    // there is none.
    table.Add(866, "RecordPlayerObject", [](int32_t object) {
        if (CPlayerPed* player = GetCurrentPlayerPed()) {
            player->AddObjectSlot(object);
        }
    });
    table.Add(972, "SetPlayerPedValue", [](ScriptWord value) {
        if (CPlayerPed* player = GetCurrentPlayerPed()) {
            // The word's bits are taken over as a float, not converted by value: 0x3F800000
            // becomes 1.0 and not 1065353216.0.
            player->scriptValue = std::bit_cast<float>(value.value);
        }
    });
}
