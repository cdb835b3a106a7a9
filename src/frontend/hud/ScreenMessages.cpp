/*
 * Keeps the on-screen texts in queues, one for briefs and one for each big-message style, and
 * passes the heads to the HUD. Entry 0 of a queue is the one shown, a null text marks an empty
 * entry, and used entries stand together at the front. The Add methods append, insert behind the
 * head or replace it; Process ends heads whose time is over, and Display puts numbers, strings and
 * key names into the heads' texts and hands them on. Shown briefs also go to a list of previous
 * briefs, newest first, and help texts to a history of their own.
 */
#include "frontend/hud/ScreenMessages.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/HudTrackers.h"
#include "frontend/text/Text.h"
#include "render/scene/SceneRenderState.h"

#include <algorithm>

namespace {

using Messages = CScreenMessages;

/// Big messages of this style are listed with the briefs.
constexpr int kRecordedBigStyle = 7;
constexpr int kMissionTitleStyle = 0;
constexpr const char* kMissionFailedKey = "M_FAIL";

// Every public method that takes a style checks it here before using it as an index; a bad style
// is ignored.
bool IsStyle(int style) {
    return style >= 0 && style < Messages::kNumBigStyles;
}

// Stamps the present time. For a message that has to wait this is provisional, as AdvanceQueue
// stamps it again when it comes up. Only the text's pointer is stored, so the characters must
// outlive the message.
ScreenMessage MakeMessage(const TextChar* text, uint32_t durationMs, uint16_t flag, const MessageNumbers& numbers,
                          const TextChar* string = nullptr) {
    return {.text = text,
            .flag = flag,
            .duration = durationMs,
            .startTime = CFrameTimer::gameTime,
            .numbers = numbers,
            .string = string};
}

void Record(const ScreenMessage& message) {
    if (message.text == nullptr) {
        return;
    }
    Messages::AddToPreviousBriefs(message.text, message.numbers, message.string);
}

/// The first empty entry, or null when the queue is full.
ScreenMessage* FirstEmpty(std::span<ScreenMessage> queue) {
    // Relies on there being no gaps: the first empty entry is then also the place behind the last
    // message.
    const auto empty = std::find_if(queue.begin(), queue.end(), [](const ScreenMessage& m) { return !m.text; });
    return empty != queue.end() ? &*empty : nullptr;
}

/// Moves the entries behind `index` up by one place; the last becomes empty.
void CloseGap(std::span<ScreenMessage> queue, size_t index) {
    std::move(queue.begin() + static_cast<std::ptrdiff_t>(index) + 1, queue.end(),
              queue.begin() + static_cast<std::ptrdiff_t>(index));
    queue.back() = {};
}

/// Appends; a brief that becomes the head is listed. A full queue drops it.
void AppendBrief(const ScreenMessage& message) {
    ScreenMessage* slot = FirstEmpty(Messages::briefs);
    if (slot == nullptr) {
        return;
    }
    *slot = message;
    if (slot == &Messages::briefs[0]) {
        Record(message);
    }
}

// Puts the message directly behind the head, or makes it the head if there is none. Behind a head
// it isn't recorded yet; that happens when it comes up.
void InsertNextBrief(const ScreenMessage& message) {
    auto& queue = Messages::briefs;
    if (!queue[0].text) {
        queue[0] = message;
        Record(message);
        return;
    }
    // Shifts from the back so no entry is overwritten before it has moved. In a full queue the
    // last message is lost.
    std::move_backward(queue.begin() + 1, queue.end() - 1, queue.end());
    queue[1] = message;
}

void ReplaceBriefHead(const ScreenMessage& message, bool recorded) {
    // Only the head is overwritten; messages waiting behind it stay and follow when this one ends.
    Messages::briefs[0] = message;
    if (recorded) {
        Record(message);
    }
}

/// False when the style's queue is full.
bool AppendBig(const ScreenMessage& message, int style) {
    ScreenMessage* slot = FirstEmpty(Messages::bigMessages[style]);
    if (slot != nullptr) {
        *slot = message;
    }
    return slot != nullptr;
}

bool IsMissionFailedText(const TextChar* text) {
    return Messages::SameNarrowTextIgnoringCase(text, CText::LookupGlobal(kMissionFailedKey));
}

/// A head that ends or goes makes way for the next, whose time starts now. True when a new head came up.
bool AdvanceQueue(std::span<ScreenMessage> queue) {
    CloseGap(queue, 0);
    if (!queue[0].text) {
        return false;
    }
    queue[0].startTime = CFrameTimer::gameTime;
    return true;
}

/// Ends the head when its time is over; no time passes while the screen fades.
bool ExpireHead(std::span<ScreenMessage> queue) {
    ScreenMessage& head = queue[0];
    if (!head.text) {
        return false;
    }
    const uint32_t now = CFrameTimer::gameTime;
    if (gCamera.m_fadeAlpha != 0.0f) {
        // Restarting the clock gives the head its full duration after the fade: with 3000 ms and a
        // fade that ends at 10000, it stays until just past 13000, however long it was up before.
        head.startTime = now;
        return false;
    }
    // Unsigned subtraction keeps the elapsed time right if the clock wraps. AdvanceQueue runs only
    // once the time is over.
    return now - head.startTime > head.duration && AdvanceQueue(queue);
}

/// Removes every entry with those characters. A brief that comes up as the head on the way is listed.
void RemoveText(std::span<ScreenMessage> queue, const TextChar* text, bool listNewHeads) {
    // The index moves on only when the entry stays, because after a removal the next entry has
    // slid into the same place. Emptied entries at the end have null text, so the loop comes to
    // its end.
    for (size_t i = 0; i < queue.size();) {
        if (!queue[i].text || !Messages::StringsEqual(queue[i].text, text, Messages::kTextSize)) {
            ++i;
        } else if (i == 0) {
            if (AdvanceQueue(queue) && listNewHeads) {
                Record(queue[0]);
            }
        } else {
            CloseGap(queue, i);
        }
    }
}

void Compose(const ScreenMessage& message, Messages::TextBuffer& out) {
    // The order matters: the first step builds `out` from the stored text, and the other two work
    // on `out` in place. Display sends empty heads through here as well, so InsertNumbers has to
    // accept a null text.
    Messages::InsertNumbers(message.text, message.numbers, out);
    Messages::InsertString(out, message.string);
    Messages::InsertKeyTokens(out);
}

void HandBriefToHud() {
    Messages::TextBuffer composed = {};
    Compose(Messages::briefs[0], composed);
    // The buffer is gone once this returns, so the HUD must take the characters during the call.
    CHudRenderer::SetBriefText(composed.data(), Messages::briefs[0].briefAfterFade);
}

} // namespace

// Empties the stored messages and histories only; unlike ClearAll it doesn't touch the HUD or the
// ticker.
void CScreenMessages::Init() {
    for (auto& queue : bigMessages) {
        queue.fill({});
    }
    briefs.fill({});
    previousBriefs.fill({});
    for (TextBuffer& text : helpHistory) {
        text.fill(0);
    }
    helpHistoryCount = 0;
    helpHistoryScroll = 0;
}

void CScreenMessages::Process() {
    for (auto& queue : bigMessages) {
        ExpireHead(queue);
    }
    // True only when another brief moved up, and that is the moment it is recorded. Big heads that
    // move up aren't recorded here.
    if (ExpireHead(briefs)) {
        Record(briefs[0]);
    }
}

// Hands over every style, empty ones too, so the HUD also learns that a message has ended.
void CScreenMessages::Display() {
    SetDefaultRenderStates();
    for (int style = 0; style < kNumBigStyles; ++style) {
        TextBuffer composed = {};
        Compose(bigMessages[style][0], composed);
        CHudRenderer::SetBigMessageText(composed.data(), style);
    }
    HandBriefToHud();
}

// Gives the HUD the brief again without the big messages, and only if the head is marked as one
// for after the fade.
void CScreenMessages::RefreshBrief() {
    if (briefs[0].briefAfterFade) {
        HandBriefToHud();
    }
}

void CScreenMessages::AddMessage(const TextChar* text, uint32_t durationMs, uint16_t flag) {
    AppendBrief(MakeMessage(text, durationMs, flag, kNoMessageNumbers));
}

void CScreenMessages::AddMessageWithNumber(const TextChar* text, uint32_t durationMs, uint16_t flag,
                                           const MessageNumbers& numbers) {
    AppendBrief(MakeMessage(text, durationMs, flag, numbers));
}

// Dropped when a brief is already showing; it never waits in the queue.
void CScreenMessages::AddMessageIfIdle(const TextChar* text, uint32_t durationMs, uint16_t flag) {
    if (!briefs[0].text) {
        ReplaceBriefHead(MakeMessage(text, durationMs, flag, kNoMessageNumbers), true);
    }
}

void CScreenMessages::AddMessageJumpQ(const TextChar* text, uint32_t durationMs, uint16_t flag, bool afterFade,
                                      bool recorded) {
    ScreenMessage message = MakeMessage(text, durationMs, flag, kNoMessageNumbers);
    // MakeMessage doesn't set this mark, so it is added before the message becomes the head.
    message.briefAfterFade = afterFade;
    ReplaceBriefHead(message, recorded);
}

void CScreenMessages::AddMessageJumpQWithNumber(const TextChar* text, uint32_t durationMs, uint16_t flag,
                                                const MessageNumbers& numbers, bool recorded) {
    ReplaceBriefHead(MakeMessage(text, durationMs, flag, numbers), recorded);
}

void CScreenMessages::AddMessageJumpQWithString(const TextChar* text, uint32_t durationMs, uint16_t flag,
                                                const TextChar* string) {
    ReplaceBriefHead(MakeMessage(text, durationMs, flag, kNoMessageNumbers, string), true);
}

void CScreenMessages::AddMessageNext(const TextChar* text, uint32_t durationMs, uint16_t flag) {
    InsertNextBrief(MakeMessage(text, durationMs, flag, kNoMessageNumbers));
}

void CScreenMessages::AddMessageNextWithNumber(const TextChar* text, uint32_t durationMs, uint16_t flag,
                                               const MessageNumbers& numbers) {
    InsertNextBrief(MakeMessage(text, durationMs, flag, numbers));
}

// Shows the text at once in place of the style's head; messages queued behind it remain.
void CScreenMessages::AddBigMessage(const TextChar* text, uint32_t durationMs, int style) {
    if (!IsStyle(style)) {
        return;
    }
    // The HUD is told before the title is stored, and only for this style. The text is compared by
    // its characters, so a copy of the mission-failed text counts too.
    if (style == kMissionTitleStyle && IsMissionFailedText(text)) {
        CHudRenderer::OnMissionFailedMessage();
    }
    bigMessages[style][0] = MakeMessage(text, durationMs, 0, kNoMessageNumbers);
    if (style == kRecordedBigStyle) {
        Record(bigMessages[style][0]);
    }
}

void CScreenMessages::AddBigMessageQ(const TextChar* text, uint32_t durationMs, int style) {
    if (!IsStyle(style)) {
        return;
    }
    const ScreenMessage message = MakeMessage(text, durationMs, 0, kNoMessageNumbers);
    // AppendBig must come first in the condition, since it does the work whatever the style. A
    // message dropped by a full queue isn't recorded.
    if (AppendBig(message, style) && style == kRecordedBigStyle) {
        Record(message);
    }
}

void CScreenMessages::AddBigMessageWithNumber(const TextChar* text, uint32_t durationMs, int style,
                                              const MessageNumbers& numbers) {
    if (IsStyle(style)) {
        bigMessages[style][0] = MakeMessage(text, durationMs, 0, numbers);
    }
}

void CScreenMessages::AddBigMessageWithNumberQ(const TextChar* text, uint32_t durationMs, int style,
                                               const MessageNumbers& numbers) {
    if (IsStyle(style)) {
        AppendBig(MakeMessage(text, durationMs, 0, numbers), style);
    }
}

void CScreenMessages::ClearMessages() {
    ClearBigMessages();
    ClearSmallMessages();
}

void CScreenMessages::ClearSmallMessages() {
    briefs.fill({});
}

void CScreenMessages::ClearBigMessages() {
    for (auto& queue : bigMessages) {
        queue.fill({});
    }
}

// A brief that moves up when the head is removed is recorded, as it would be in Process.
void CScreenMessages::ClearThisPrint(const TextChar* text) {
    RemoveText(briefs, text, true);
}

void CScreenMessages::ClearThisBigPrint(const TextChar* text) {
    for (auto& queue : bigMessages) {
        RemoveText(queue, text, false);
    }
}

void CScreenMessages::ClearBigMessageStyle(int style) {
    if (!IsStyle(style)) {
        return;
    }
    // The pointer is copied before the entry is emptied, so it can still be compared while
    // ClearThisBigPrint goes through the queues of all styles. The HUD's text is cleared even when
    // the queue was empty.
    if (const TextChar* text = bigMessages[style][0].text) {
        ClearThisBigPrint(text);
    }
    CHudRenderer::ClearBigText(style);
}

// Also resets what the HUD and the ticker hold, which would otherwise stay on screen after the
// queues are empty.
void CScreenMessages::ClearAll() {
    ClearMessages();
    previousBriefs.fill({});
    for (TextBuffer& text : helpHistory) {
        text.fill(0);
    }
    helpHistoryCount = 0;
    helpHistoryScroll = 0;
    CHudRenderer::ResetMessages();
    CScreenTicker::Clear();
}

// Removes nothing itself; with no duration left, Process ends the heads as soon as game time moves
// on. It takes one brief per call, so three waiting briefs need three calls, and each that comes
// up is still recorded. Nothing ends during a fade.
void CScreenMessages::ExpireBriefsAndTitle() {
    for (ScreenMessage& brief : briefs) {
        brief.duration = 0;
    }
    bigMessages[kMissionTitleStyle][0].duration = 0;
}

void CScreenMessages::AddToPreviousBriefs(const TextChar* text, const MessageNumbers& numbers, const TextChar* string) {
    // The same text and string pointers mean the same brief, whatever its numbers. Adding C to A,
    // B, C, D gives C, A, B, D, with C's new numbers; a brief not in the list pushes out the last
    // one.
    const auto same = std::find_if(previousBriefs.begin(), previousBriefs.end(), [&](const PreviousBrief& brief) {
        return brief.text != nullptr && brief.text == text && brief.string == string;
    });
    // The records above the one that is renewed, or all of them, move down one place.
    const auto end = same != previousBriefs.end() ? same : previousBriefs.end() - 1;
    std::move_backward(previousBriefs.begin(), end, end + 1);
    previousBriefs[0] = {.text = text, .numbers = numbers, .string = string};
}

void CScreenMessages::AddToHelpHistory(const TextChar* text) {
    if (text == nullptr || *text == 0) {
        return;
    }
    for (const TextBuffer& entry : helpHistory) {
        // The history holds copies, so characters are compared instead of pointers. A text already
        // there keeps its place, and the scroll position stays as well.
        if (entry[0] != 0 && StringsEqual(entry.data(), text, kTextSize)) {
            return;
        }
    }
    // Counted before the shift, while the entries are still as they were: three held texts become
    // four, and a full history stays at kHelpHistoryLength because its oldest entry drops out.
    const auto held = std::count_if(helpHistory.begin(), helpHistory.end(), [](const TextBuffer& e) { return e[0]; });
    std::move_backward(helpHistory.begin(), helpHistory.end() - 1, helpHistory.end());
    StringCopyLimited(helpHistory[0], text);
    helpHistoryCount = std::min<int32_t>(static_cast<int32_t>(held) + 1, kHelpHistoryLength);
    // Back to the start of the list, where the new text has just been put.
    helpHistoryScroll = 0;
}
