/*
 * Builds the table that maps a command number of the script's language to its handler. The first
 * call of Get constructs it; the constructor runs through the list of topic functions, and each
 * enters its commands through Add, which ends in Insert. After that the table is only handed out
 * as const, so lookups by number or name share one unchanging array. A number belongs to one
 * command, but a name may belong to several.
 */
#include "script/CommandTable.h"

#include "base/Log.h"
#include "script/commands/Topics.h"

// The pointers that Find and FindByName return point into this one static object, so they stay
// valid while the program runs.
const ScriptCommandTable& ScriptCommandTable::Get() {
    static const ScriptCommandTable table;
    return table;
}

namespace {

/// Each topic file enters its own commands.
constexpr void (*kTopics[])(ScriptCommandTable&) = {
    AddFlowCommands,
    AddVariableTestCommands,
    AddPedFlagCommands,
    AddPlayerStateCommands,
    AddPedWeaponCommands,
    AddVehicleStateCommands,
    AddVehicleSteeringCommands,
    AddRemoteVehicleCommands,
    AddRoadGraphCommands,
    AddPedTargetCommands,
    AddCameraViewCommands,
    AddMusicCommands,
    AddHelpTextCommands,
    AddObjectStateCommands,
    AddSplineMoverCommands,
    AddPickupDropCommands,
    AddPadStateCommands,
    AddAnimFileCommands,
    AddStatRecordCommands,
    AddEffectRequestCommands,
    AddAreaSwitchCommands,
    AddVariableCommands,
    AddAreaCommands,
    AddPlayerCommands,
    AddPedCommands,
    AddPedGroupCommands,
    AddVehicleCommands,
    AddObjectCommands,
    AddWorldCommands,
    AddStreamingCommands,
    AddCameraCommands,
    AddPedObjectiveCommands,
    AddGroupObjectiveCommands,
    AddIdleCommands,
    AddHeadingCommands,
    AddHealthCommands,
    AddRadarBlipCommands,
    AddRestartCommands,
    AddMissionCounterCommands,
    AddZoneCommands,
    AddCameraTargetCommands,
    AddScriptSoundCommands,
    AddVehicleConditionCommands,
    AddVehicleGeneratorCommands,
    AddPassengerCommands,
    AddMissionReleaseCommands,
    AddWeaponSlotCommands,
    AddWeatherClockCommands,
    AddPlayerStatusCommands,
    AddMessageWithNumberCommands,
    AddRoadNodeSwitchCommands,
    AddPedTraitCommands,
    AddRampageCountCommands,
    AddRandomNumberCommands,
    AddExplosionCommands,
    AddPickupCollectCommands,
    AddSpecialModelCommands,
    AddCoronaCommands,
    AddPhoneCommands,
    AddObjectPlacementCommands,
    AddGangCommands,
    AddControlCommands,
    AddTextCommands,
    AddMarkerCommands,
    AddStatisticsCommands,
    AddGarageCommands,
    AddDrivingCommands,
    AddVehicleSwitchCommands,
    AddFireCommands,
    AddHudTextCommands,
    AddNumberPrintCommands,
    AddPickupCommands,
    AddCutsceneCommands,
    AddPedStateCommands,
    AddPedOrderCommands,
    AddRandomPedCommands,
    AddWorldSwitchCommands,
    AddMissionAudioCommands,
    AddObjectMotionCommands,
    AddRampageCommands,
    AddVehicleCrewCommands,
    AddPedDamagerCommands,
    AddAreaSearchCommands,
    AddPedFlagSwitchCommands,
    AddPedActionCommands,
    AddVehicleFreezeCommands,
    AddVehicleTraitCommands,
    AddCutsceneAttachCommands,
    AddPropertyCommands,
    AddTaxiRideCommands,
    AddStatCounterCommands,
    AddPlayerUpgradeCommands,
    AddCallCommands,
    AddScriptCoronaCommands,
    AddWorldEffectCommands,
    AddPadControlCommands,
    AddRadioCommands,
    AddHudSwitchCommands,
    AddVectorMathCommands,
    AddReservedCommands,
    AddFerryCommands,
    AddStatPageCommands,
    AddAngleCommands,
    AddObjectPhysicsCommands,
    AddVehicleBodyCommands,
    AddPedTuningCommands,
    AddCameraZoomCommands,
    AddBriefCommands,
    AddWidescreenHelpCommands,
    AddHudCounterStyleCommands,
    AddVariableMarkerCommands,
    AddWorldStreamCommands,
    AddGameSwitchCommands,
    AddPlayerRecordCommands,
    AddPickupValueCommands,
    AddRemoteSteeringCommands,
};

} // namespace

ScriptCommandTable::ScriptCommandTable() {
    for (const auto addTopic : kTopics) {
        // Topics must use the reference they are given. Calling Get from here would re-enter the
        // initialisation of its static table, which is undefined behaviour. The order of the
        // topics does not affect the result, since no number may be entered twice.
        addTopic(*this);
    }
}

void ScriptCommandTable::Insert(int number, std::string_view name, int32_t given, ScriptCommand command) {
    // The cast turns a negative number into a huge one, so a single comparison covers both ends: 0
    // and 1699 pass, -1 and 1700 do not. It has to come first, as it guards the index in the
    // second test. A handler that is already set marks the number as taken.
    if (static_cast<size_t>(number) >= kNumCommands || commands[number].handler != nullptr) {
        FatalError("Script command %d is out of range, or is in the table twice", number);
    }
    // Bind has filled in what follows from the handler's type; the fields set here depend on the
    // entry. Aliases therefore get a full copy each, differing in the number alone. The narrowing
    // is harmless after the range check.
    command.number = static_cast<uint16_t>(number);
    command.name = name;
    command.given = given;
    commands[number] = std::move(command);
}

std::vector<const ScriptCommand*> ScriptCommandTable::FindByName(std::string_view name) const {
    std::vector<const ScriptCommand*> found;
    for (const ScriptCommand& command : commands) {
        // Walks the whole array, so the result is in ascending order: one name entered for 10 and
        // 8 gives 8, then 10. Numbers without a handler are skipped, and an unknown name gives an
        // empty list.
        if (command.handler != nullptr && command.name == name) {
            found.push_back(&command);
        }
    }
    return found;
}
