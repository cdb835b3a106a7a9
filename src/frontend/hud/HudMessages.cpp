// What the message queues and the rest of the game hand to the HUD's help box, brief line and big messages.
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"

namespace {

using Hud = CHudRenderer;

constexpr int kPlayerFateStyle = 2;
constexpr int kMissionTitleStyle = 0;
constexpr int kPresenceStyle = 5;

// Style numbers index the big-message arrays directly, so the public functions that take one style
// test it here first and ignore a number outside 0 to 7.
bool IsStyle(int style) {
    return style >= 0 && style < Hud::kNumBigStyles;
}

void CopyText(Hud::TextBuffer& buffer, const TextChar* text) {
    CScreenMessages::StringCopyLimited(buffer, text);
}

void Empty(Hud::TextBuffer& buffer) {
    buffer.fill(0);
}

void ResetHelpBox() {
    Empty(Hud::helpText);
    Empty(Hud::helpTextSeen);
    Empty(Hud::helpTextShown);
    Hud::helpState = HelpBoxState::Off;
    Hud::helpTimer = 0;
    Hud::helpFade = 0;
    Hud::helpFlags = 0;
    Hud::helpPermanent = false;
    Hud::helpDuration = 1.0f;
}

void ResetNames() {
    Hud::zoneName = Hud::zoneNameSeen = nullptr;
    Hud::vehicleName = Hud::vehicleNameSeen = nullptr;
    Hud::zone = {};
    Hud::vehicle = {};
}

// Leaves bigText alone, which is the one difference between ResetMessagesKeepBig and
// ResetMessages.
void ResetAllButBig() {
    ResetHelpBox();
    ResetNames();
    Empty(Hud::briefText);
}

} // namespace

void CHudRenderer::SetHelpMessage(const TextChar* text, bool unrecorded, bool permanent) {
    // The history receives the text as handed in, before its key tokens are filled in below.
    if (text != nullptr && !unrecorded) {
        CScreenMessages::AddToHelpHistory(text);
    }
    if (text == nullptr) {
        helpOverWidescreen = false;
    }
    TextBuffer expanded = {};
    CopyText(expanded, text);
    CScreenMessages::InsertKeyTokens(expanded);
    // The comparison needs the expanded text, because that is what helpTextShown holds. A caller
    // can therefore repeat a request every frame without restarting the box. The repeat changes
    // neither helpFlags nor helpPermanent.
    if (helpState != HelpBoxState::Off &&
        CScreenMessages::StringsEqual(expanded.data(), helpTextShown.data(), kTextSize)) {
        return;
    }
    // With the noticed text emptied, a request for the same words counts as new once the box is
    // off.
    Empty(helpTextSeen);
    Empty(helpTextShown);
    helpText = expanded;
    // A permanent text skips the opening: all three buffers become equal, so no change is left to
    // notice.
    if (permanent) {
        helpState = HelpBoxState::Shown;
        helpTextShown = expanded;
        helpTextSeen = expanded;
    } else {
        // The next Draw notices the new text and opens the box.
        helpState = HelpBoxState::Off;
    }
    helpFlags = unrecorded ? 1 : 0;
    helpPermanent = permanent;
}

void CHudRenderer::SetBriefText(const TextChar* text, bool afterFade) {
    CopyText(briefText, text);
    briefAfterFade = afterFade;
}

void CHudRenderer::SetBigMessageText(const TextChar* text, int style) {
    if (!IsStyle(style)) {
        return;
    }
    const bool empty = text == nullptr || *text == 0;
    // A new text for a running style is dropped, not stored. It gets in on a later call, once
    // bigRun is back at 0.
    if (bigRun[style] != 0.0f) {
        // The queue of the player's fate empties when its message is over, and so does the message.
        if (style == kPlayerFateStyle && empty) {
            Empty(bigText[style]);
        }
        return;
    }
    CopyText(bigText[style], text);
    // Both sides have been through the same length limit, so a long text does not look changed on
    // every call. The functions that empty bigText leave bigTextLast alone, so the same text
    // coming back after them does not restart the cycle.
    if (style == kPresenceStyle &&
        !CScreenMessages::StringsEqual(bigText[style].data(), bigTextLast[style].data(), kTextSize)) {
        presencePause = 0.0f;
        presencePhase = HudPresencePhase::Starting;
    }
    bigTextLast[style] = bigText[style];
}

bool CHudRenderer::IsBigMessageShowing(int style) {
    return IsStyle(style) && bigText[style][0] != 0;
}

// With the run at 0, the next SetBigMessageText for this style is accepted at once. After
// EmptyBigText a running style still refuses new text until its run has ended.
void CHudRenderer::ClearBigText(int style) {
    if (IsStyle(style)) {
        Empty(bigText[style]);
        bigRun[style] = 0.0f;
    }
}

void CHudRenderer::EmptyBigText(int style) {
    if (IsStyle(style)) {
        Empty(bigText[style]);
    }
}

// To keep a single style, pass its number twice. Runs are left as they are.
void CHudRenderer::ClearBigMessagesExcept(int keptA, int keptB) {
    for (int style = 0; style < kNumBigStyles; ++style) {
        if (style != keptA && style != keptB) {
            Empty(bigText[style]);
        }
    }
}

void CHudRenderer::OnMissionFailedMessage() {
    for (const int style : {kMissionTitleStyle, kPlayerFateStyle}) {
        ClearBigText(style);
    }
}

void CHudRenderer::ResetMessages() {
    ResetAllButBig();
    for (TextBuffer& text : bigText) {
        Empty(text);
    }
}

void CHudRenderer::ResetMessagesKeepBig() {
    ResetAllButBig();
}
