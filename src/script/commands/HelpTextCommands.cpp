// Texts with numbers, the help box with its hints, the loading picture, the credits, and the HUD's counters and
// sprite blips.

#include "audio/SoundFrontEnd.h"
#include "base/StringUtil.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/CreditsRoll.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/Radar.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "gameplay/MissionHudCounters.h"
#include "host/LoadingScreen.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

/// The help text that also means the hint on changing weapons is no longer wanted.
constexpr std::string_view kNoWeaponChangeKey = "NOCHANG";
/// The palette colour of the script's sprite blips.
constexpr uint32_t kSpriteBlipColour = 5;
/// The HUD has three counters, which the script counts from 1.
constexpr int32_t kNumHudCounters = 3;

void ShowLoadingScreen(ScriptText name) {
    std::string lower(name.View());
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    LoadingScreen_Show(lower.c_str());
}

void ClearSmallPrints() {
    CScreenMessages::ClearSmallMessages();
    CHudRenderer::ResetMessagesKeepBig();
}

void SetScriptTextClearing(bool everyFrame) {
    CScriptEngine::textClearing = everyFrame ? ScriptTextClearing::EveryFrame : ScriptTextClearing::Once;
}

// ---- Texts with numbers, in the script's text records ----

/// Six numbers go into every text; those that the command does not give are -1. A further text in a frame that has
/// used all records is dropped, and one too long for a record is cut.
void DisplayTextWithNumbers(CVector2D position, ScriptText key, std::initializer_list<int32_t> numbers) {
    if (CScriptEngine::TextRecordCount >= CScriptEngine::ScriptTexts.size()) {
        return;
    }
    CScriptTextRecord& record = CScriptEngine::ScriptTexts[CScriptEngine::TextRecordCount];
    record.x = position.x;
    record.y = position.y;
    record.text.fill(0);
    CScreenMessages::InsertNumbers(CText::LookupGlobal(key), numbers, record.text);
    ++CScriptEngine::TextRecordCount;
}

void DisplayTextWithNumber(CVector2D position, ScriptText key, int32_t number) {
    DisplayTextWithNumbers(position, key, {number, -1, -1, -1, -1, -1});
}

void DisplayTextWith2Numbers(CVector2D position, ScriptText key, int32_t first, int32_t second) {
    DisplayTextWithNumbers(position, key, {first, second, -1, -1, -1, -1});
}

// ---- The help box ----

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

void PrintHelpWithHint(ScriptText key) {
    TouchscreenControls* touch = gTouchControls;
    if (EqualsIgnoringCase(key.View(), kNoWeaponChangeKey) && touch != nullptr) {
        touch->weaponChangeHintCountdown = -1.0f;
        touch->weaponChangeHintDue = false;
    }
    const bool controller = touch != nullptr && touch->controllerInUse;
    const std::string shown(controller ? touch->ControllerHelpKey(key) : key.View());
    const TextChar* text = CText::LookupGlobal(shown);
    CHudRenderer::SetHelpMessage(text, false, true);

    // The words are compared, not the keys: two keys with the same words make no new announcement.
    auto& kept = CScriptEngine::lastHintHelpText;
    decltype(CScriptEngine::lastHintHelpText) now = {};
    for (size_t i = 0; text != nullptr && text[i] != 0 && i < now.size(); ++i) {
        now[i] = text[i];
    }
    if (now != kept) {
        CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::HudNotice);
        kept = now;
    }
}

// ---- The HUD ----

void BindHudCounterKind(GlobalOffset counter, uint16_t kind, int32_t slot, ScriptText label) {
    if (slot < 1 || slot > kNumHudCounters) {
        return;
    }
    const std::string key(label.View());
    CMissionHudCounters::BindCounter(static_cast<uint32_t>(counter.value), kind, key.c_str(), slot - 1,
                                     MissionHudCounter::kNoMaximum, nullptr, 0);
}

void AddShortRangeSpriteBlipForPoint(GroundPoint point, int32_t sprite, int32_t& blip) {
    blip = CRadar::AddShortRangeCoordBlip(BlipKind::Coordinate, point, kSpriteBlipColour, BlipDisplay::Both);
    CRadar::SetBlipSprite(blip, sprite);
}

} // namespace

void AddHelpTextCommands(ScriptCommandTable& table) {
    table.Add(1106, "ShowLoadingScreen", ShowLoadingScreen);
    table.Add(1008, "ClearSmallPrints", ClearSmallPrints);
    table.Add(1013, "SetScriptTextClearing", SetScriptTextClearing);
    table.Add(1119, "DisplayTextWithNumber", DisplayTextWithNumber);
    table.Add(1120, "DisplayTextWith2Numbers", DisplayTextWith2Numbers);
    table.Add(1303, "PrintHelpWithHint", PrintHelpWithHint);

    table.Add(1081, "StartCredits", [](int32_t part) { CCreditsRoll::Start(part); });
    table.Add(1082, "StopCredits", CCreditsRoll::Stop);
    table.Add(1083, "AreCreditsFinished", CCreditsRoll::IsFinished);
    table.Add(1276, "BindHudCounterKind", BindHudCounterKind);
    table.Add(1235, "AddShortRangeSpriteBlipForPoint", AddShortRangeSpriteBlipForPoint);
}
