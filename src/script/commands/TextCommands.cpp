// The messages that the script shows.

#include "control/touch/TouchscreenControls.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// The brief that asks the player to drive off, for which the touch controls show that one button.
constexpr std::string_view kAccelerateHelpKey = "MHELP1";

/// In its wording for a game controller, while one is in use and there is such a wording.
const TextChar* LookUpHelp(std::string_view key) {
    const std::string_view variant = gTouchControls != nullptr ? gTouchControls->ControllerHelpKey(key) : key;
    return CText::LookupGlobal(CText::Global().HasKey(variant) ? variant : key);
}

/// The script counts the styles from 1.
void PrintBig(ScriptText key, uint32_t durationMs, int32_t style) {
    if (style >= 1 && style <= CScreenMessages::kNumBigStyles) {
        CScreenMessages::AddBigMessage(CText::LookupGlobal(key), durationMs, style - 1);
    }
}

void Print(ScriptText key, uint32_t durationMs, uint16_t flag) {
    CScreenMessages::AddMessage(CText::LookupGlobal(key), durationMs, flag);
}

void PrintNow(ScriptText key, uint32_t durationMs, uint16_t flag) {
    const bool isHelp = key.View() == kAccelerateHelpKey;
    if (isHelp && gTouchControls != nullptr) {
        gTouchControls->accelerateOnly = true;
    }
    CScreenMessages::AddMessageJumpQ(isHelp ? LookUpHelp(key) : CText::LookupGlobal(key), durationMs, flag, false,
                                     true);
}

/// Unlike `PrintNow`, this takes the controller's wording even where the text has no such key.
void PrintSoon(ScriptText key, uint32_t durationMs, uint16_t flag) {
    const std::string_view variant = gTouchControls != nullptr ? gTouchControls->ControllerHelpKey(key) : key.View();
    CScreenMessages::AddMessageNext(CText::LookupGlobal(variant), durationMs, flag);
}

} // namespace

void AddTextCommands(ScriptCommandTable& table) {
    table.Add(186, "PrintBig", PrintBig);
    table.Add(187, "Print", Print);
    table.Add(188, "PrintNow", PrintNow);
    table.Add(189, "PrintSoon", PrintSoon);
    table.Add(190, "ClearPrints", CScreenMessages::ClearMessages);
}
