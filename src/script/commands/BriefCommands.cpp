// Briefs that replace the one showing, with numbers, with the subtitles setting or only when the line is free.

#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "gameplay/garages/GarageSystem.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// The big-message style that the HUD keeps while the others are cleared.
constexpr int kKeptBigStyle = 2;

void PrintBriefIfIdle(ScriptText key, uint32_t durationMs, uint16_t flag) {
    CScreenMessages::AddMessageIfIdle(CText::LookupGlobal(key), durationMs, flag);
}

void ClearBigMessagesAndGarageMessage() {
    CScreenMessages::ClearBigMessages();
    CHudRenderer::ClearBigMessagesExcept(kKeptBigStyle, kKeptBigStyle);
    CGarageSystem::EndMessage();
}

/// `afterFade` stands over the screen fade; a `recorded` brief goes into the previous briefs.
template <bool AfterFade, bool Recorded>
void PrintBriefNow(ScriptText key, uint32_t durationMs, uint16_t flag) {
    CScreenMessages::AddMessageJumpQ(CText::LookupGlobal(key), durationMs, flag, AfterFade, Recorded);
}

/// With the subtitles off the text is only recorded, so that the player can read it later.
template <bool AfterFade>
void PrintBriefIfSubtitles(ScriptText key, uint32_t durationMs, uint16_t flag) {
    const TextChar* text = CText::LookupGlobal(key);
    if (gOptions.subtitles) {
        CScreenMessages::AddMessageJumpQ(text, durationMs, flag, AfterFade, true);
    } else {
        CScreenMessages::AddToPreviousBriefs(text, kNoMessageNumbers, nullptr);
    }
}

void PrintBriefNowWithNumbers(ScriptText key, MessageNumbers numbers, uint32_t durationMs, uint16_t flag) {
    CScreenMessages::AddMessageJumpQWithNumber(CText::LookupGlobal(key), durationMs, flag, numbers, false);
}

void PrintBriefNowWithNumber(ScriptText key, int32_t number, uint32_t durationMs, uint16_t flag) {
    PrintBriefNowWithNumbers(key, {number, -1, -1, -1, -1, -1}, durationMs, flag);
}

void PrintBriefNowWithTwoNumbers(ScriptText key, int32_t number1, int32_t number2, uint32_t durationMs, uint16_t flag) {
    PrintBriefNowWithNumbers(key, {number1, number2, -1, -1, -1, -1}, durationMs, flag);
}

} // namespace

void AddBriefCommands(ScriptCommandTable& table) {
    table.Add(1559, "PrintBriefIfIdle", PrintBriefIfIdle);
    table.Add(1562, "ClearBigMessagesAndGarageMessage", ClearBigMessagesAndGarageMessage);
    table.Add(1612, "PrintBriefNowFlagged", PrintBriefNow<true, true>);
    table.Add(1621, "PrintBriefIfSubtitles", PrintBriefIfSubtitles<false>);
    table.Add(1622, "PrintBriefIfSubtitlesFlagged", PrintBriefIfSubtitles<true>);
    table.Add(1623, "PrintBriefNowUnrecorded", PrintBriefNow<false, false>);
    table.Add(1624, "PrintBriefNowWithNumber", PrintBriefNowWithNumber);
    table.Add(1631, "PrintBriefNowWithTwoNumbers", PrintBriefNowWithTwoNumbers);
}
