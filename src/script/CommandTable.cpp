#include "script/CommandTable.h"

#include "base/Log.h"
#include "script/commands/Topics.h"

const ScriptCommandTable& ScriptCommandTable::Get() {
    static const ScriptCommandTable table;
    return table;
}

ScriptCommandTable::ScriptCommandTable() {
    AddFlowCommands(*this);
    AddVariableTestCommands(*this);
    AddPedFlagCommands(*this);
    AddPlayerStateCommands(*this);
    AddPedWeaponCommands(*this);
    AddVehicleStateCommands(*this);
    AddVehicleSteeringCommands(*this);
    AddRemoteVehicleCommands(*this);
    AddRoadGraphCommands(*this);
    AddPedTargetCommands(*this);
    AddCameraViewCommands(*this);
    AddMusicCommands(*this);
    AddHelpTextCommands(*this);
    AddObjectStateCommands(*this);
    AddSplineMoverCommands(*this);
    AddPickupDropCommands(*this);
    AddPadStateCommands(*this);
    AddAnimFileCommands(*this);
    AddStatRecordCommands(*this);
    AddEffectRequestCommands(*this);
    AddAreaSwitchCommands(*this);
    AddVariableCommands(*this);
    AddAreaCommands(*this);
    AddPlayerCommands(*this);
    AddPedCommands(*this);
    AddPedGroupCommands(*this);
    AddVehicleCommands(*this);
    AddObjectCommands(*this);
    AddWorldCommands(*this);
    AddStreamingCommands(*this);
    AddCameraCommands(*this);
    AddPedObjectiveCommands(*this);
    AddGroupObjectiveCommands(*this);
    AddIdleCommands(*this);
    AddHeadingCommands(*this);
    AddHealthCommands(*this);
    AddRadarBlipCommands(*this);
    AddRestartCommands(*this);
    AddMissionCounterCommands(*this);
    AddZoneCommands(*this);
    AddCameraTargetCommands(*this);
    AddScriptSoundCommands(*this);
    AddVehicleConditionCommands(*this);
    AddVehicleGeneratorCommands(*this);
    AddPassengerCommands(*this);
    AddMissionReleaseCommands(*this);
    AddWeaponSlotCommands(*this);
    AddWeatherClockCommands(*this);
    AddPlayerStatusCommands(*this);
    AddMessageWithNumberCommands(*this);
    AddRoadNodeSwitchCommands(*this);
    AddPedTraitCommands(*this);
    AddRampageCountCommands(*this);
    AddRandomNumberCommands(*this);
    AddExplosionCommands(*this);
    AddPickupCollectCommands(*this);
    AddSpecialModelCommands(*this);
    AddCoronaCommands(*this);
    AddPhoneCommands(*this);
    AddObjectPlacementCommands(*this);
    AddGangCommands(*this);
    AddControlCommands(*this);
    AddTextCommands(*this);
    AddMarkerCommands(*this);
    AddStatisticsCommands(*this);
    AddGarageCommands(*this);
    AddDrivingCommands(*this);
    AddVehicleSwitchCommands(*this);
    AddFireCommands(*this);
    AddHudTextCommands(*this);
    AddNumberPrintCommands(*this);
    AddPickupCommands(*this);
    AddCutsceneCommands(*this);
    AddPedStateCommands(*this);
    AddPedOrderCommands(*this);
    AddRandomPedCommands(*this);
    AddWorldSwitchCommands(*this);
    AddMissionAudioCommands(*this);
    AddObjectMotionCommands(*this);
    AddRampageCommands(*this);
    AddVehicleCrewCommands(*this);
    AddPedDamagerCommands(*this);
    AddAreaSearchCommands(*this);
    AddPedFlagSwitchCommands(*this);
    AddPedActionCommands(*this);
    AddVehicleFreezeCommands(*this);
    AddVehicleTraitCommands(*this);
    AddCutsceneAttachCommands(*this);
    AddPropertyCommands(*this);
    AddTaxiRideCommands(*this);
    AddStatCounterCommands(*this);
    AddPlayerUpgradeCommands(*this);
    AddCallCommands(*this);
    AddScriptCoronaCommands(*this);
    AddWorldEffectCommands(*this);
    AddPadControlCommands(*this);
    AddRadioCommands(*this);
    AddHudSwitchCommands(*this);
    AddVectorMathCommands(*this);
    AddReservedCommands(*this);
    AddFerryCommands(*this);
    AddStatPageCommands(*this);
    AddAngleCommands(*this);
    AddObjectPhysicsCommands(*this);
    AddVehicleBodyCommands(*this);
    AddPedTuningCommands(*this);
    AddCameraZoomCommands(*this);
    AddBriefCommands(*this);
    AddWidescreenHelpCommands(*this);
    AddHudCounterStyleCommands(*this);
    AddVariableMarkerCommands(*this);
    AddWorldStreamCommands(*this);
    AddGameSwitchCommands(*this);
    AddPlayerRecordCommands(*this);
    AddPickupValueCommands(*this);
    AddRemoteSteeringCommands(*this);
}

void ScriptCommandTable::Insert(int number, std::string_view name, int32_t given, ScriptCommand command) {
    if (static_cast<size_t>(number) >= kNumCommands || commands[number].handler != nullptr) {
        FatalError("Script command %d is out of range, or is in the table twice", number);
    }
    command.number = static_cast<uint16_t>(number);
    command.name = name;
    command.given = given;
    commands[number] = std::move(command);
}

std::vector<const ScriptCommand*> ScriptCommandTable::FindByName(std::string_view name) const {
    std::vector<const ScriptCommand*> found;
    for (const ScriptCommand& command : commands) {
        if (command.handler != nullptr && command.name == name) {
            found.push_back(&command);
        }
    }
    return found;
}
