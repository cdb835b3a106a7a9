// Small settings of a ped: flags of its habits, its health, the pace of its attacks, its waits, and the player's
// followers and weapons.

#include "peds/Ped.h"
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

#include <optional>

namespace {

/// What 1554 writes when no vehicle did the damage.
constexpr int32_t kNoDamagingVehicle = 0;

// The script's value is turned round: true clears the flag and false sets it.
void SetPedFlag112Cleared(CPed& ped, bool on) {
    ped.pedFlags.Set(PedFlag::KeepsWeaponsOnDeath, !on);
}

void MakePedEvadeVehicle(CPed& ped, CVehicle* vehicle) {
    // The flag is set ahead of the evasion and stays set afterwards; SetPedAmbientReactions can
    // clear it again.
    ped.pedFlags.Set(PedFlag::ReactsToThreats);
    ped.EvadeVehicle(vehicle, true);
}

void GetVehicleThatDamagedPed(CPed* ped, int32_t& vehicle) {
    // A ped that is gone, a missing damager and a damager that is no vehicle, such as another ped,
    // all end in the same kNoDamagingVehicle.
    const CEntity* damager = ped != nullptr ? ped->injuries.lastDamager.Get() : nullptr;
    vehicle = damager != nullptr && damager->IsVehicle() ? CPools::GetVehicleHandle(damager->AsVehicle())
                                                         : kNoDamagingVehicle;
}

// Both values are written together, so the ped stands at full health by its own maximum, whether
// that went up or down.
void SetPedHealthAndMaxHealth(CPed& ped, int32_t health) {
    ped.health = static_cast<float>(health);
    ped.maxHealth = ped.health;
}

/// A negative duration lets the wait choose its own end.
void StartPedTimedWaitLooped(CPed* ped, ePedTimedWait kind, int32_t durationMs) {
    if (ped != nullptr) {
        // The sign is tested before the cast, since -1 would otherwise turn into a wait of
        // 4294967295 ms. A duration of 0 is passed on as a real 0.
        const std::optional<uint32_t> duration =
            durationMs < 0 ? std::nullopt : std::optional<uint32_t>(static_cast<uint32_t>(durationMs));
        // The third argument is what sets this command apart from StartPedTimedWait.
        ped->StartTimedWait(kind, duration, true);
    }
}

// A ped counts by its leader or by an order to follow the player in formation, so one is enough.
// The player must not be null, or every ped without a leader would match.
bool FollowsPlayer(const CPed& ped, const CPed* player) {
    return ped.leader.Get() == player ||
           (ped.objective.current == ePedObjective::FollowInFormation && ped.objective.ped.Get() == player);
}

/// While frozen they neither move nor turn.
void SetPlayerGroupFrozen(CPlayerInfo& player, bool on) {
    const CPed* leader = player.ped;
    if (leader == nullptr) {
        return;
    }
    // The pool is searched anew at each call, so switching off reaches only those who follow the
    // player at that moment.
    for (CPed* ped : *CPools::PedPool) {
        if (CPed::IsPresentInWorld(ped) && FollowsPlayer(*ped, leader)) {
            ped->physicsFlags.Set(PhysicsFlag::Frozen, on);
        }
    }
}

/// A count of 0 leaves the clip alone.
void SetPlayerWeaponClip(int32_t count) {
    // Only the clip of the weapon in hand is changed, and the count is written as given, without a
    // look at the clip's size.
    if (CPlayerPed* player = GetCurrentPlayerPed(); player != nullptr && count != 0) {
        player->CurrentWeapon().ammoInClip = count;
    }
}

void GetPlayerRememberedWeapon(CPlayerPed& player, int32_t& weapon) {
    weapon = static_cast<int32_t>(player.weapons.stored);
}

} // namespace

void AddPedTuningCommands(ScriptCommandTable& table) {
    table.Add(1505, "SetPedFlag112Cleared", SetPedFlag112Cleared);
    // Reads the ped's flag, while IsPedDucking looks for the ducking animation, so the two
    // commands can answer differently.
    table.Add(1506, "IsPedFlag36Set", [](CPed& ped) { return ped.pedFlags.Test(PedFlag::Ducking); });
    table.Add(1526, "MakePedEvadeVehicle", MakePedEvadeVehicle);
    table.Add(1554, "GetVehicleThatDamagedPed", GetVehicleThatDamagedPed);
    table.Add(1584, "SetPedHealthAndMaxHealth", SetPedHealthAndMaxHealth);
    table.Add(1585, "SetPedShotInterval", [](CPed& ped, uint32_t ms) { ped.attack.shotInterval = ms; });
    table.Add(1586, "SetPedAttackInterval", [](CPed& ped, uint32_t ms) { ped.attack.attackInterval = ms; });
    // Only the lowest bit of the value counts: 1 and 3 set the flag, 0 and 2 clear it.
    table.Add(1593, "SetPedFlag114",
              [](CPed& ped, int32_t value) { ped.pedFlags.Set(PedFlag::TargetableInPlayerGroup, (value & 1) != 0); });
    // SetPedMoveAnimGroup clears this flag, so a script that wants both has to choose the group
    // first.
    table.Add(1626, "SetPedFlag109", [](CPed& ped) { ped.pedFlags.Set(PedFlag::KeepsOwnAnimGroup); });
    table.Add(1637, "SetPlayerWeaponClip", SetPlayerWeaponClip);
    table.Add(1638, "StartPedTimedWaitLooped", StartPedTimedWaitLooped);
    table.Add(1645, "GetPlayerRememberedWeapon", GetPlayerRememberedWeapon);
    table.Add(1650, "SetPedFlag120",
              [](CPed& ped, int32_t on) { ped.pedFlags.Set(PedFlag::SilentFootsteps, (on & 1) != 0); });
    table.Add(1656, "SetPlayerGroupFrozen", SetPlayerGroupFrozen);
}
