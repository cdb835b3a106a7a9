// The texts that the script draws on the HUD itself, its help box, the mission clock and counters with labels, and
// the flashing of a HUD element.

#include "control/touch/TouchscreenControls.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "gameplay/MissionHudCounters.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"

#include <algorithm>
#include <string>

namespace {

/// The help text that asks the player to pick how he steers; the touch controls open their chooser beside it.
constexpr std::string_view kSteeringChoiceHelpKey = "HELP3A";
/// The help text about the default steering buttons, which means nothing under another scheme.
constexpr std::string_view kSteeringHelpKey = "HELPBK";

// ---- The script's text records ----

/// The record that the next text fills; null once all are used in this frame.
CScriptTextRecord* NextTextRecord() {
    const size_t index = CScriptEngine::TextRecordCount;
    return index < CScriptEngine::ScriptTexts.size() ? &CScriptEngine::ScriptTexts[index] : nullptr;
}

/// Texts longer than a record holds are cut, so that the last character stays the terminating zero.
void CopyText(std::array<TextChar, 100>& into, const TextChar* text) {
    into.fill(0);
    for (size_t i = 0; text != nullptr && text[i] != 0 && i + 1 < into.size(); ++i) {
        into[i] = text[i];
    }
}

void DisplayText(CVector2D position, ScriptText key) {
    CScriptTextRecord* record = NextTextRecord();
    if (record == nullptr) {
        return;
    }
    record->x = position.x;
    record->y = position.y;
    CopyText(record->text, CText::LookupGlobal(key));
    ++CScriptEngine::TextRecordCount;
}

/// Runs `change` on the record that the next text fills, when there is one.
template <class Change>
void ChangeNextText(Change change) {
    if (CScriptTextRecord* record = NextTextRecord()) {
        change(*record);
    }
}

template <bool CScriptTextRecord::*Field>
void SetTextSwitch(bool on) {
    ChangeNextText([on](CScriptTextRecord& record) { record.*Field = on; });
}

void SetTextScale(CVector2D scale) {
    ChangeNextText([scale](CScriptTextRecord& record) {
        record.scaleX = scale.x;
        record.scaleY = scale.y;
    });
}

void SetTextColour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    ChangeNextText([=](CScriptTextRecord& record) { record.colour = {red, green, blue, alpha}; });
}

// ---- The help box ----

bool IsControllerInUse() {
    return gTouchControls != nullptr && gTouchControls->controllerInUse;
}

void PrintHelp(ScriptText key) {
    if (key.View() == kSteeringChoiceHelpKey && gTouchControls != nullptr) {
        gTouchControls->OpenSteeringChooser();
    }
    if (key.View() == kSteeringHelpKey && gOptions.steeringScheme == SteeringScheme::Analogue && !IsControllerInUse()) {
        return;
    }
    const std::string_view shown = IsControllerInUse() ? gTouchControls->ControllerHelpKey(key) : key.View();
    CHudRenderer::SetHelpMessage(CText::LookupGlobal(shown), false, false);
}

void ClearHelp() {
    CHudRenderer::SetHelpMessage(nullptr, false, false);
}

// ---- The mission clock and counters ----

/// The labels of the HUD are zero-terminated keys; the script's are eight characters that may fill all eight.
std::string LabelKey(ScriptText label) {
    return std::string(label.View());
}

void BindHudClockWithLabel(GlobalOffset clock, bool countingDown, ScriptText label) {
    CMissionHudCounters::BindClock(static_cast<uint32_t>(clock.value), LabelKey(label).c_str(), countingDown);
}

void BindHudCounterWithLabel(GlobalOffset counter, uint16_t display, ScriptText label) {
    CMissionHudCounters::BindCounter(static_cast<uint32_t>(counter.value), display, LabelKey(label).c_str(), 0,
                                     MissionHudCounter::kNoMaximum, nullptr, 0);
}

} // namespace

void AddHudTextCommands(ScriptCommandTable& table) {
    table.Add(835, "DisplayText", DisplayText);
    table.Add(836, "SetTextScale", SetTextScale);
    table.Add(837, "SetTextColour", SetTextColour);
    table.Add(838, "SetTextJustify", SetTextSwitch<&CScriptTextRecord::justify>);
    table.Add(839, "SetTextCentre", SetTextSwitch<&CScriptTextRecord::centre>);
    table.Add(840, "SetTextWrapX",
              [](float x) { ChangeNextText([x](CScriptTextRecord& record) { record.wrapX = x; }); });
    table.Add(842, "SetTextBackground", SetTextSwitch<&CScriptTextRecord::background>);
    table.Add(845, "SetTextProportional", SetTextSwitch<&CScriptTextRecord::proportional>);
    table.Add(1001, "SetTextRightJustify", SetTextSwitch<&CScriptTextRecord::rightJustify>);

    table.Add(1002, "PrintHelp", PrintHelp);
    table.Add(1003, "ClearHelp", ClearHelp);
    table.Add(1004, "FlashHudItem",
              [](int16_t item) { CHudRenderer::flashingElement = static_cast<HudElement>(item); });

    table.Add(923, "FreezeHudClock", [](bool on) { CMissionHudCounters::clockFrozen = on; });
    table.Add(968, "BindHudClockWithLabel", BindHudClockWithLabel);
    table.Add(969, "BindHudCounterWithLabel", BindHudCounterWithLabel);
}
