// The health of players, peds and vehicles, as the script reads, tests and sets it.

#include "base/Convert.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"

#include <algorithm>

namespace {

/// A ped's health is kept in a byte's range by the script.
constexpr int32_t kHighestHealth = 255;
constexpr float kDyingBlend = 4.0f;

void SetPlayerHealth(CPlayerInfo& player, int32_t health) {
    if (player.ped != nullptr) {
        const int32_t wanted = std::clamp(health, 0, kHighestHealth);
        player.ped->health = static_cast<float>(std::min(wanted, int32_t{player.maxHealth}));
    }
}

/// Health 0 kills at once: a ped in a vehicle is dead on the spot, one on foot falls.
void KillPed(CPed& ped) {
    if (!ped.inVehicle) {
        ped.StartDying(AnimId::KoShotFront, kDyingBlend);
        return;
    }
    ped.SetStateDead();
    if (!ped.IsPlayer()) {
        ped.ScheduleRemoval();
    }
}

void SetPedHealth(CPed& ped, int32_t health) {
    if (health == 0) {
        KillPed(ped);
    } else if (ped.IsPlayer()) {
        const int32_t highest = GetCurrentPlayerInfo().maxHealth;
        ped.health = static_cast<float>(std::clamp(health, 0, highest));
    } else {
        ped.health = static_cast<float>(health);
    }
}

template <class Ped>
bool IsHealthGreater(Ped& ped, int32_t amount) {
    return ped.health > static_cast<float>(amount);
}

template <class Ped>
void GetHealth(Ped& ped, int32_t& health) {
    health = SaturatingCast<int32_t>(ped.health);
}

} // namespace

void AddHealthCommands(ScriptCommandTable& table) {
    table.Add(392, "IsPlayerHealthGreater", IsHealthGreater<CPlayerPed>);
    table.Add(393, "IsPedHealthGreater", IsHealthGreater<CPed>);
    table.Add(394, "IsVehicleHealthGreater", IsHealthGreater<CVehicle>);
    table.Add(551, "SetPlayerHealth", SetPlayerHealth);
    table.Add(552, "SetPedHealth", SetPedHealth);
    table.Add(553, "SetVehicleHealth",
              [](CVehicle& vehicle, int32_t health) { vehicle.health = static_cast<float>(health); });
    table.Add(554, "GetPlayerHealth", GetHealth<CPlayerPed>);
    table.Add(555, "GetPedHealth", GetHealth<CPed>);
    table.Add(556, "GetVehicleHealth", GetHealth<CVehicle>);
}
