// Help texts that also show under the widescreen bars, and those that start a hint of the touch controls.

#include "control/touch/TouchscreenControls.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/text/Text.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <string_view>

namespace {

/// The help texts that bring up a hint of the touch controls, and the delay before it shows.
constexpr std::string_view kFirstHintKey = "A_H1";
constexpr std::string_view kThirdHintKey = "TT1_A0";
constexpr float kHintDelaySeconds = 0.1f;

/// In its wording for a game controller while one is in use.
const TextChar* LookUpHelp(std::string_view key) {
    return CText::LookupGlobal(gTouchControls != nullptr ? gTouchControls->ControllerHelpKey(key) : key);
}

/// A permanent text stays until it is replaced or cleared.
template <bool Permanent>
void PrintHelp(ScriptText key) {
    CHudRenderer::SetHelpMessage(LookUpHelp(key), false, Permanent);
}

template <bool Permanent>
void PrintHelpInWidescreen(ScriptText key) {
    CHudRenderer::helpOverWidescreen = true;
    PrintHelp<Permanent>(key);
}

/// Only for its own text, and only while the hint is not already on its way. The hint needs the HUD.
void StartHint(DelayedSelectionFlag& hint, std::string_view hintKey, ScriptText key) {
    if (hint.raiseTimer < 0.0f && key.View() == hintKey) {
        hint.raiseTimer = kHintDelaySeconds;
        CHudRenderer::hudShown = true;
    }
}

void PrintHelpForeverWithFirstTouchHint(ScriptText key) {
    StartHint(gFrontEnd.buySelection, kFirstHintKey, key);
    PrintHelp<true>(key);
}

void PrintHelpForeverInWidescreenWithThirdTouchHint(ScriptText key) {
    CHudRenderer::helpOverWidescreen = true;
    StartHint(gFrontEnd.secondConfirmSelection, kThirdHintKey, key);
    PrintHelp<true>(key);
}

} // namespace

void AddWidescreenHelpCommands(ScriptCommandTable& table) {
    table.Add(1581, "PrintHelpInWidescreen", PrintHelpInWidescreen<false>);
    table.Add(1582, "PrintHelpForeverInWidescreen", PrintHelpInWidescreen<true>);
    table.Add(1651, "PrintHelpSimple", PrintHelp<false>);
    table.Add(1652, "PrintHelpForeverWithFirstTouchHint", PrintHelpForeverWithFirstTouchHint);
    table.Add(1653, "PrintHelpSimpleInWidescreen", PrintHelpInWidescreen<false>);
    table.Add(1654, "PrintHelpForeverInWidescreenWithThirdTouchHint", PrintHelpForeverInWidescreenWithThirdTouchHint);
}
