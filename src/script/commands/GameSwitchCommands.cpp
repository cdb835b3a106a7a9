// Commands that do nothing or answer always the same, and the small switches of the script, the pads, the traffic,
// the taxi ride, cutscenes and the story characters' animations.

#include "control/Pad.h"
#include "gameplay/MissionTaxiRide.h"
#include "peds/SpecialCharAnims.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "streaming/cutscene/Cutscene.h"
#include "traffic/TrafficManager.h"

namespace {

/// A point of the script's state that nothing but start-up sets.
constexpr CVector kUnusedPoint{0.0f, 0.0f, 0.0f, 1.0f};

/// Set and cleared by the script; no other code reads them.
bool gScriptSpareByte = false;
bool gScriptFlag = false;

void GetZeroVector1580(float& x, float& y, float& z) {
    x = kUnusedPoint.x;
    y = kUnusedPoint.y;
    z = kUnusedPoint.z;
}

void SetPadFloats1620(float a, float b) {
    CPad::Player().ScriptFloats = {a, b};
}

void AddPlaceholderCommands(ScriptCommandTable& table) {
    table.Add(1552, "AlwaysFalse1552", [] { return false; });
    table.Add(1560, "AlwaysFalse1560", [] { return false; });
    table.Add(1566, "NoOperation1566", [] {});
    table.Add(1569, "AlwaysFalse1569", [] { return false; });
    table.Add(1570, "NoOperation1570", [] {});
    table.Add(1571, "ClearScriptByte1571", [] { gScriptSpareByte = false; });
    table.Add(1572, "AlwaysFalse1572", [] { return false; });
    table.Add(1573, "AlwaysFalse1573", [] { return false; });
    table.Add(1574, "NoOperation1574", [] {});
    table.Add(1580, "GetZeroVector1580", GetZeroVector1580);
    table.Add(1615, "IsScriptFlag1615Set", [] { return gScriptFlag; });
    table.Add(1616, "SetScriptFlag1616", [](bool on) { gScriptFlag = on; });
    table.Add(1627, "NoOperation1627", [] {});
    table.Add(1641, "AlwaysTrue1641", [] { return true; });
}

} // namespace

void AddGameSwitchCommands(ScriptCommandTable& table) {
    AddPlaceholderCommands(table);
    table.Add(1518, "IsCutsceneStateTwo", [] { return CutsceneState == CutsceneLoadState::Ready; });
    table.Add(1558, "IsPadDisabledBySafeMode", [] { return CPad::Player().DisableMask.Test(PadDisabler::SafeMode); });
    table.Add(1564, "RequestSpecialCharAnims", [](int32_t model) { RequestSpecialCharAnimBlock(model); });
    table.Add(1565, "HaveSpecialCharAnimsLoaded", [](int32_t model) { return IsSpecialCharAnimBlockLoaded(model); });
    table.Add(1575, "HasTaxiRideVehicle", [] { return CMissionTaxiRide::taxi.Get() != nullptr; });
    table.Add(1620, "SetPadFloats1620", SetPadFloats1620);
    table.Add(1628, "SetEmergencyDispatchSwitch", [](bool on) { CTrafficManager::emergencyServicesEnabled = on; });
}
