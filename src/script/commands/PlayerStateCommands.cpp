// What the player is doing, what he aims at, and the records that the script keeps in his name.

#include "base/Hash.h"
#include "control/Pad.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "vehicles/Vehicle.h"
#include "world/objects/Object.h"

#include <bit>

namespace {

/// On foot, not falling or landing, and in none of the states in which the player's own controls do nothing.
bool IsInControlState(ePedState state) {
    // The answer rests on the numeric order of `ePedState`. States below Roam pass, Roam to
    // StandInGroup fail, and those above pass except for two ranges, whose first and last states
    // are both excluded. A state added to the enumeration gets its answer from its position alone.
    const auto number = static_cast<int32_t>(state);
    const auto within = [number](ePedState first, ePedState last) {
        return number >= static_cast<int32_t>(first) && number <= static_cast<int32_t>(last);
    };
    // PhoneCall is named by itself so that it passes wherever its number lies.
    return state == ePedState::PhoneCall || number < static_cast<int32_t>(ePedState::Roam) ||
           (number > static_cast<int32_t>(ePedState::StandInGroup) &&
            !within(ePedState::Jump, ePedState::EvasiveDive) && !within(ePedState::BoardTrain, ePedState::Arrested));
}

// In a vehicle the answer is true at once, without a look at health or at the falling and landing
// flags. On foot all the conditions must hold.
bool IsPlayerInControl(CPlayerPed& player) {
    if (player.state == ePedState::InVehicle) {
        return true;
    }
    return IsInControlState(player.state) && !player.pedFlags.Test(PedFlag::Falling) &&
           !player.pedFlags.Test(PedFlag::Landing) && player.health > 0.0f;
}

/// Each player has the pad of his own number.
void PreparePlayerForCutscene(CPlayerInfo& player) {
    // The index is the distance from the start of `gPlayers`, so the record must be the element in
    // that array; a copy would give a meaningless number.
    const auto index = static_cast<int>(&player - gPlayers.data());
    // A player whose number has no pad skips only this step; safe mode and the cutscene flag are
    // still set.
    if (index < CPad::kNumPads) {
        CPad::PadByIndex(index).DisableMask.Set(PadDisabler::Cutscene);
    }
    player.SetSafeMode(true);
    CutsceneRunning = true;
}

// One body for peds and objects, compared by identity with the entity that the player's attack is
// locked on.
template <class Target>
bool IsPlayerTargeting(CPlayerPed& player, Target* target) {
    const CEntity* locked = player.attack.target.Get();
    // Without a lock `locked` is null, and a missing target would then compare equal, so null is
    // ruled out first.
    return target != nullptr && locked == target;
}

// The wanted class does not come from the script: it is the extra value given when the command is
// registered, which lets three commands share this function. On foot the answer is false.
bool IsPlayerInHandlingClass(CPlayerPed& player, Given<eHandlingClass> wanted) {
    const CVehicle* vehicle = player.OccupiedVehicle();
    return vehicle != nullptr && vehicle->GetHandlingClass() == wanted;
}

bool IsPlayerInFlyingVehicle(CPlayerPed& player) {
    const CVehicle* vehicle = player.OccupiedVehicle();
    return vehicle != nullptr && (vehicle->GetHandlingClass() == eHandlingClass::Plane ||
                                  vehicle->GetHandlingClass() == eHandlingClass::Heli);
}

/// The last two-wheel, wheelie and stoppie runs, each as its time and distance, as the script reads them.
void GetAndClearPlayerStuntResults(CPlayerInfo& player, int32_t& twoWheelsTime, int32_t& twoWheelsDistance,
                                   int32_t& wheelieTime, int32_t& wheelieDistance, int32_t& stoppieTime,
                                   int32_t& stoppieDistance) {
    PlayerStunts& stunts = player.stunts;
    twoWheelsTime = static_cast<int32_t>(stunts.lastTwoWheels.time);
    // Times are converted as numbers, but a distance keeps its float bits in the integer. A
    // distance of 1.0 arrives as 1065353216, which is 1.0 again when the script reads it as a
    // float.
    twoWheelsDistance = std::bit_cast<int32_t>(stunts.lastTwoWheels.distance);
    wheelieTime = static_cast<int32_t>(stunts.lastWheelie.time);
    wheelieDistance = std::bit_cast<int32_t>(stunts.lastWheelie.distance);
    stoppieTime = static_cast<int32_t>(stunts.lastStoppie.time);
    stoppieDistance = std::bit_cast<int32_t>(stunts.lastStoppie.distance);
    // Reset only after all six values are copied, so each run is reported once and a second call
    // finds default values until another run is recorded.
    stunts.lastTwoWheels = {};
    stunts.lastWheelie = {};
    stunts.lastStoppie = {};
}

// Compares the key made from the script's text with the key stored in the model's record, not the
// names themselves. A model index without a record gives false.
bool IsPlayerModel(CPlayerPed& player, ScriptText name) {
    const CBaseModelInfo* model = CModelInfoStore::Get(player.modelIndex);
    return model != nullptr && model->nameKey == NameKeyUpperCrc(name);
}

} // namespace

void AddPlayerStateCommands(ScriptCommandTable& table) {
    table.Add(1011, "IsPlayerInControl", IsPlayerInControl);
    table.Add(1012, "PreparePlayerForCutscene", PreparePlayerForCutscene);
    table.Add(1048, "SetPlayerRecordFlagA", [](CPlayerInfo& player, bool on) { player.scriptSwitchA = on; });
    table.Add(1049, "SetPlayerRecordFlagB", [](CPlayerInfo& player, bool on) { player.scriptSwitchB = on; });
    table.Add(1286, "SetPlayerCanUseVehicleWeapons",
              [](CPlayerInfo& player, bool on) { player.canUseVehicleWeapons = on; });

    // The template argument fixes the target's type, and so the kind of entity that the command
    // takes.
    table.Add(1116, "IsPlayerTargetingPed", IsPlayerTargeting<CPed>);
    table.Add(1117, "IsPlayerTargetingObject", IsPlayerTargeting<CObject>);
    table.Add(1197, "IsPlayerInBoat", IsPlayerInHandlingClass, eHandlingClass::Boat);
    table.Add(1199, "IsPlayerInHeli", IsPlayerInHandlingClass, eHandlingClass::Heli);
    table.Add(1201, "IsPlayerInPlane", IsPlayerInHandlingClass, eHandlingClass::Plane);
    table.Add(1230, "IsPlayerInFlyingVehicle", IsPlayerInFlyingVehicle);
    table.Add(1285, "IsPlayerModel", IsPlayerModel);

    table.Add(1219, "ClearPlayerHavocCounter", [](CPlayerInfo& player) { player.violenceCount = 0; });
    table.Add(1220, "GetPlayerHavocCounter", [](CPlayerInfo& player, int32_t& value) { value = player.violenceCount; });
    table.Add(1281, "GetAndClearPlayerStuntResults", GetAndClearPlayerStuntResults);
}
