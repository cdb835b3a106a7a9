// Whether the HUD and radar are drawn and how, a contact point's mark on the radar, and the mission's own texts.

#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/Radar.h"
#include "frontend/text/Text.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"

namespace {

constexpr uint32_t kContactBlipColour = 2;

/// Near the player only, and hidden while a mission runs.
void AddShortRangeSpriteBlipForPoint5(GroundPoint point, int32_t sprite, int32_t& blip) {
    blip = CRadar::AddShortRangeCoordBlip(BlipKind::ContactPoint, point, kContactBlipColour, BlipDisplay::Both);
    CRadar::SetBlipSprite(blip, sprite);
}

} // namespace

void AddHudSwitchCommands(ScriptCommandTable& table) {
    table.Add(1493, "DisplayHud", [](bool on) { CHudRenderer::hudShown = on; });
    // Off the map, the HUD names no zone and the radar neither draws its tiles nor places blips on them.
    table.Add(1411, "SetHudFlag1411", [](bool on) { CScriptEngine::offMapFlag = on; });
    table.Add(1361, "LoadMissionText", [](ScriptText block) { CText::Global().LoadMissionText(block.View()); });
    table.Add(1397, "AddShortRangeSpriteBlipForPoint5", AddShortRangeSpriteBlipForPoint5);
}
