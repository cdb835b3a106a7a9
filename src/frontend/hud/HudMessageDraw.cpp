// The help box, the brief line and the eight styles of big message.
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/HudPasses.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/cutscene/Cutscene.h"

#include <algorithm>

namespace {

using Hud = CHudRenderer;
using Printer = CTextPrinter;

// Unscoped because the values index the parallel arrays bigText, bigRun, bigRise and bigAlpha; a
// style must keep the same number in all of them.
enum BigStyle : int { Title = 0, Pickup = 1, PlayerFate = 2, Blue = 3, Green = 4, Presence = 5, Corner = 6, Red = 7 };

constexpr int kNoRadar = 2;
constexpr RgbaColour kBlack{0, 0, 0, 255};
constexpr RgbaColour kMessageGrey{220, 220, 220, 255};
constexpr RgbaColour kCornerYellow{220, 172, 2, 255};
// The alpha of a settled box. The fading states use helpFade times 0.225 instead, so a full fade
// of 600 gives 135 and a leaving box falls from 225 to below that in its first fading frame.
constexpr float kHelpFullAlpha = 225.0f;
constexpr int32_t kHelpFadeStart = 600;
constexpr float kHelpAlphaPerFade = 0.225f;
// At 0.3 a millisecond the way from -60 to 620 takes about 2.27 seconds. The drawing here uses
// fixed positions, so the rise serves as the clock of the first phase.
constexpr float kRiseEnd = 620.0f;
constexpr float kRiseStart = -60.0f;
constexpr float kHoldSteps = 120.0f;

bool IsEmpty(const Hud::TextBuffer& text) {
    return text[0] == 0;
}

bool UsesJapaneseFont() {
    return Printer::GetFontSet() == FontSet::Japanese;
}

bool IsGerman() {
    return gOptions.language == GameLanguage::German;
}

// Clamped before the cast, since converting a float outside the target's range is undefined in
// C++.
uint8_t Byte(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

/// The names at the bottom right give way to a line over them.
void FadeOutNames() {
    for (HudNameDisplay* name : {&Hud::zone, &Hud::vehicle}) {
        // A name that is already off must stay off; putting it into the fading state would start
        // it again.
        if (name->state != HudNameState::Off) {
            name->state = HudNameState::FadingOut;
        }
    }
}

// ---- The brief line ----

void SetBriefScale(bool afterFade) {
    const float x = HudPass::NarrowScale(0.3834f, 0.34506f);
    // In the pass before the fade, Japanese text is 1.6 times as large: 0.71 becomes 1.136. The
    // pass after the fade uses the common scale for every font.
    if (!afterFade && UsesJapaneseFont()) {
        Printer::SetScale(x * 1.6f, 1.136f);
    } else {
        Printer::SetScale(x, 0.71f);
    }
}

// The mark is set before the subtitle test, so a line that was withheld is also cleared by
// PrintBriefInGame once the bars are gone. Each pass has its own mark.
void PrintBriefUnderBars(bool afterFade) {
    (afterFade ? Hud::cutsceneBriefMarkAfterFade : Hud::cutsceneBriefMark) = true;
    // Switching subtitles off hides the line only while a cutscene runs; other widescreen scenes
    // still print it.
    if (!gOptions.subtitles && CutsceneRunning) {
        return;
    }
    Printer::SetCentreSize(580.0f);
    SetBriefScale(afterFade);
    Printer::SetDropColour(kBlack);
    Printer::SetDropShadowPosition(afterFade ? 1 : 0);
    Printer::PrintString(Hud::briefText.data(), 320.0f, 413.0f);
}

void PrintBriefInGame(bool afterFade) {
    bool& mark = afterFade ? Hud::cutsceneBriefMarkAfterFade : Hud::cutsceneBriefMark;
    if (mark) {
        // A subtitle left over from a cutscene does not stay.
        Hud::briefText.fill(0);
        mark = false;
    }
    Printer::DrawNow();
    Printer::SetDropShadowPosition(1);
    Printer::SetDropColour(kBlack);
    SetBriefScale(afterFade);
    // Without the radar, in an aiming view, or with the HUD hidden before the fade, the line is
    // 524 wide and centred on 320. Otherwise it is 532 wide, and the pass after the fade moves its
    // centre to 316.
    const bool narrow = gOptions.radarMode == kNoRadar || Hud::aimingView || (!afterFade && !CHudRenderer::hudShown);
    Printer::SetCentreSize(narrow ? 524.0f : 532.0f);
    Printer::PrintString(Hud::briefText.data(), narrow || !afterFade ? 320.0f : 316.0f, 397.0f);
    Hud::briefShown = true;
}

// ---- The help box ----

void NoticeHelpText() {
    // The text last noticed is kept after the box has timed out, so a text that is still set does
    // not open the box again.
    if (CScreenMessages::StringsEqual(Hud::helpText.data(), Hud::helpTextSeen.data(), Hud::kTextSize)) {
        return;
    }
    if (Hud::helpState == HelpBoxState::Off) {
        Hud::helpState = HelpBoxState::Appearing;
        Hud::helpTimer = 0;
        Hud::helpFade = 0;
        Hud::helpTextShown = Hud::helpText;
        // In seconds, while helpTimer counts milliseconds. A text of 100 characters gets 100 *
        // 0.05 + 3 = 8 seconds.
        Hud::helpDuration = static_cast<float>(CScreenMessages::StringLength(Hud::helpText.data())) * 0.05f + 3.0f;
        if (gCamera.m_letterboxAmount == 0.0f) {
            CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::HudNotice);
        }
    } else {
        // The old text stays in helpTextShown until it has faded out; StepHelpBox then swaps in
        // the new one.
        Hud::helpState = HelpBoxState::Switching;
        Hud::helpTimer = 5;
    }
    // Also the source of that later swap, so if the text changes again during the fade, the newest
    // one is shown.
    Hud::helpTextSeen = Hud::helpText;
}

bool HelpBoxVisible() {
    return !HudPass::WidescreenOn() || Hud::helpOverWidescreen;
}

bool HelpTimedOut() {
    const float timer = static_cast<float>(Hud::helpTimer);
    // A box with flags set ends after 1.5 seconds even if its text earned more time.
    return timer > Hud::helpDuration * 1000.0f || (Hud::helpTimer > 1500 && Hud::helpFlags != 0);
}

/// Steps the box's state. False when nothing is to be drawn.
bool StepHelpBox(float& alpha) {
    // Two units a millisecond take the full 600 down in about 300 ms, whatever the frame rate.
    const int32_t fadeStep = 2 * static_cast<int32_t>(HudPass::FrameMs());
    switch (Hud::helpState) {
    case HelpBoxState::Off:
        return false;
    case HelpBoxState::Shown:
        // Refilled in every settled frame, so that a fade or a switch starts from the full value.
        Hud::helpFade = kHelpFadeStart;
        // A permanent box skips the timeout, though its timer goes on counting in PrintHelpBox.
        if (!Hud::helpPermanent && HelpTimedOut()) {
            Hud::helpState = HelpBoxState::FadingOut;
        }
        alpha = kHelpFullAlpha;
        return true;
    case HelpBoxState::Appearing:
        alpha = kHelpFullAlpha;
        // While widescreen hides the box it waits in this state, so its text is not used up
        // unseen.
        if (HelpBoxVisible()) {
            // It comes in at once, invisible in its first frame.
            Hud::helpFade += fadeStep;
            Hud::helpState = HelpBoxState::Shown;
            alpha = 0.0f;
        }
        return true;
    case HelpBoxState::FadingOut:
        Hud::helpFade -= fadeStep;
        // If widescreen hides the box in the middle of a fade, it ends at once instead of
        // finishing later.
        if (Hud::helpFade < 0 || !HelpBoxVisible()) {
            Hud::helpFade = 0;
            Hud::helpState = HelpBoxState::Off;
            // The permission to show over widescreen ends with the box that had it; the next one
            // has to ask again.
            Hud::helpOverWidescreen = false;
        }
        alpha = static_cast<float>(Hud::helpFade) * kHelpAlphaPerFade;
        return true;
    case HelpBoxState::Switching:
        Hud::helpFade -= fadeStep;
        if (Hud::helpFade < 0) {
            Hud::helpFade = 0;
            // Goes through Appearing rather than straight to Shown, so the new text also waits for
            // the box to be visible.
            Hud::helpState = HelpBoxState::Appearing;
            Hud::helpTextShown = Hud::helpTextSeen;
        }
        alpha = static_cast<float>(Hud::helpFade) * kHelpAlphaPerFade;
        return true;
    }
    return false;
}

void PrintHelpBox(float alpha) {
    const HudArea area = GetHudArea(HudAreaKind::HelpBox);
    // Advanced only when the box is really printed, so time spent hidden by widescreen does not
    // count towards the timeout.
    Hud::helpTimer += static_cast<int32_t>(HudPass::FrameMs());
    Printer::SetAlphaFade(alpha);
    Printer::SetCentreOff();
    Printer::SetPropOn();
    float scaleX = HudPass::NarrowScale(0.3834f, 0.34506f) * area.width / 400.0f;
    float scaleY = area.height / 150.0f * 0.71f;
    if (Printer::GetFontSet() == FontSet::Russian) {
        scaleY *= 1.5f;
    } else if (UsesJapaneseFont()) {
        scaleX *= 1.5f;
        scaleY *= 1.5f;
    }
    Printer::SetScale(scaleX, scaleY);
    Printer::SetJustifyOff();
    Printer::SetWrapX(area.x + area.width * TouchscreenControls::toVirtualSize - 4.0f);
    Printer::SetFontStyle(FontStyle::Standard);
    Printer::SetBackgroundOn();
    Printer::SetBackgroundOnlyTextOff();
    Printer::SetDropShadowPosition(0);
    // The background is slightly more transparent than the text: an alpha of 225 gives 202.
    Printer::SetBackgroundColour({0, 0, 0, Byte(alpha * 0.9f)});
    Printer::SetColour(kMessageGrey);
    Printer::SetSpareColour({0, 0, 0, 0});
    Printer::PrintString(Hud::helpTextShown.data(), area.x, area.y);
    // The fade and the wrap limit are printer settings that outlive this call. Without the reset,
    // later texts would inherit the box's transparency and right edge.
    Printer::SetAlphaFade(255.0f);
    Printer::SetWrapX(kVirtualScreenWidth);
    Printer::DrawNow();
}

// ---- Big messages ----

bool EqualsTextOf(const Hud::TextBuffer& text, const char* key) {
    // Compares with the text that the key has in the current language, because the buffer holds
    // the finished text and not its key.
    return CScreenMessages::SameNarrowTextIgnoringCase(text.data(), CText::LookupGlobal(key));
}

/// Rise, hold and fade of the styles that end by themselves. False once the message is over.
bool StepTimedRun(int style, float alphaRate, bool mayFade) {
    const float ms = static_cast<float>(HudPass::FrameMs());
    // Three phases in a fixed order: rise with the alpha growing, hold, then fade. An alpha rate
    // of 0.4 reaches 255 in about 640 ms, well inside the rise.
    if (Hud::bigRise[style] < kRiseEnd) {
        Hud::bigRise[style] += ms * 0.3f;
        Hud::bigAlpha[style] = std::min(Hud::bigAlpha[style] + ms * alphaRate, 255.0f);
    } else if (Hud::bigRun[style] < kHoldSteps) {
        // Counts in time steps instead of milliseconds. The run starts at 1, because 0 marks a
        // message that has not begun, so the hold lasts 119 steps.
        Hud::bigRun[style] = std::min(Hud::bigRun[style] + CFrameTimer::timeStep, kHoldSteps);
    } else if (mayFade) {
        Hud::bigAlpha[style] -= ms * alphaRate;
        if (Hud::bigAlpha[style] <= 0.0f) {
            Hud::bigAlpha[style] = 0.0f;
            return false;
        }
    }
    return true;
}

// German gets nine tenths of the width and passes its own height, which callers give as nine
// tenths too: 1.62 against 1.8. Japanese ignores all four values.
void SetLargeScale(float normal, float narrowed, float height, float germanHeight) {
    if (UsesJapaneseFont()) {
        Printer::SetScale(1.3f, 1.3f);
    } else if (IsGerman()) {
        Printer::SetScale(HudPass::NarrowScale(normal, narrowed) * 0.9f, germanHeight);
    } else {
        Printer::SetScale(HudPass::NarrowScale(normal, narrowed), height);
    }
}

void DrawTitle() {
    Hud::TextBuffer& text = Hud::bigText[Title];
    if (IsEmpty(text)) {
        // Zero means "not begun", so the next text starts its run from the beginning.
        Hud::bigRun[Title] = 0.0f;
        return;
    }
    // The first frame only sets up the run and draws nothing.
    if (Hud::bigRun[Title] == 0.0f) {
        Hud::bigRun[Title] = 1.0f;
        Hud::bigRise[Title] = kRiseStart;
        Hud::bigAlpha[Title] = 0.0f;
        return;
    }
    if (!StepTimedRun(Title, 0.4f, true)) {
        text.fill(0);
    }
    // The lower of the two, so the title is never stronger than the HUD as a whole.
    const uint8_t alpha = std::min(Hud::hudAlpha, Byte(Hud::bigAlpha[Title]));
    const bool failed = EqualsTextOf(text, "M_FAIL") || EqualsTextOf(text, "M_OVER") || EqualsTextOf(text, "RAMP_F");
    const RgbaColour colour = failed ? RgbaColour{174, 0, 0, alpha} : RgbaColour{255, 227, 79, alpha};
    Printer::SetJustifyOff();
    Printer::SetBackgroundOff();
    SetLargeScale(1.0f, 0.75f, 1.8f, 1.62f);
    Printer::SetCentreOn();
    Printer::SetCentreSize(590.0f);
    Printer::SetPropOn();
    Printer::SetFontStyle(FontStyle::Compact);
    Printer::SetEdge(1);
    Printer::SetDropShadowPosition(0);
    Printer::SetDropColour({0, 0, 0, alpha});
    Printer::SetColour(colour);
    Printer::PrintString(text.data(), 320.0f, 224.0f);
    // The edge is a lasting printer setting and would otherwise outline the texts that follow.
    Printer::SetEdge(0);
}

void DrawRedLine() {
    // There is no timer here: the line shows until its text is emptied elsewhere, or by
    // DrawPlayerFate.
    if (IsEmpty(Hud::bigText[Red])) {
        return;
    }
    Printer::SetBackgroundOff();
    Printer::SetScale(HudPass::NarrowScale(0.3834f, 0.34506f), 0.71f);
    Printer::SetLeftAlign();
    Printer::SetCentreOn();
    Printer::SetCentreSize(370.0f);
    Printer::SetWrapX(kVirtualScreenWidth);
    Printer::SetPropOn();
    Printer::SetFontStyle(FontStyle::Standard);
    Printer::SetDropShadowPosition(1);
    Printer::SetDropColour({0, 0, 0, Hud::hudAlpha});
    Printer::SetColour({174, 0, 0, Hud::hudAlpha});
    Printer::PrintString(Hud::bigText[Red].data(), 320.0f, 264.0f);
}

// This style fades in and then stays until its text is emptied. If a title is showing at 224, the
// message moves up to 194 to leave it room.
void DrawPlayerFate() {
    if (IsEmpty(Hud::bigText[PlayerFate])) {
        Hud::bigRun[PlayerFate] = 0.0f;
        return;
    }
    // The title is the one other style that survives; the rest are discarded, not postponed.
    for (const int style : {Pickup, Blue, Green, Presence, Corner, Red}) {
        Hud::bigText[style].fill(0);
    }
    if (Hud::bigRun[PlayerFate] == 0.0f) {
        Hud::bigRun[PlayerFate] = 1.0f;
        Hud::bigAlpha[PlayerFate] = 0.0f;
        Hud::zone.state = HudNameState::Off;
        Hud::vehicle.state = HudNameState::Off;
    } else {
        Hud::bigAlpha[PlayerFate] =
            std::min(Hud::bigAlpha[PlayerFate] + static_cast<float>(HudPass::FrameMs()) * 0.4f, 255.0f);
    }
    const uint8_t fade = Byte(Hud::bigAlpha[PlayerFate]);
    const uint8_t alpha = std::min(Hud::hudAlpha, fade);
    const bool arrested = GetCurrentPlayerInfo().IsArrested();
    Printer::SetBackgroundOff();
    SetLargeScale(1.2f, 0.9f, 2.16f, 1.944f);
    Printer::SetLeftAlign();
    Printer::SetCentreOn();
    Printer::SetCentreSize(kVirtualScreenWidth);
    Printer::SetPropOn();
    Printer::SetFontStyle(FontStyle::Compact);
    Printer::SetDropShadowPosition(0);
    Printer::SetEdge(1);
    Printer::SetDropColour({0, 0, 0, fade});
    Printer::SetColour(arrested ? RgbaColour{77, 155, 210, alpha} : RgbaColour{174, 0, 0, alpha});
    // The edge stays on for whatever prints next in the frame; the frame's start turns it off.
    Printer::PrintString(Hud::bigText[PlayerFate].data(), 320.0f, IsEmpty(Hud::bigText[Title]) ? 224.0f : 194.0f);
}

/// Styles 6 and 1, which rise at the bottom right. False while the style does not show.
bool StepCornerRun(int style) {
    if (IsEmpty(Hud::bigText[style])) {
        Hud::bigRun[style] = 0.0f;
        return false;
    }
    if (Hud::bigRun[style] == 0.0f) {
        Hud::bigRise[style] = kRiseStart;
        Hud::bigRun[style] = 1.0f;
        // The zone's name uses the same corner, so it is switched off at once instead of fading
        // under the message.
        Hud::zone.state = HudNameState::Off;
        Hud::zone.fade = 0;
        return true;
    }
    // A pickup message does not start its final fade while the screen fade is solid. Its rise and
    // hold go on meanwhile.
    const bool mayFade = style != Pickup || gCamera.FadeState() != eFadeState::Solid;
    // PrintCorner prints in a fixed colour and does not read bigAlpha, so in these styles the fade
    // is a last delay of about 255 ms before the text is cleared.
    if (!StepTimedRun(style, 1.0f, mayFade)) {
        Hud::bigText[style].fill(0);
        Hud::bigRun[style] = 0.0f;
        return false;
    }
    return true;
}

void PrintCorner(int style, float x, int16_t dropOffset) {
    Printer::SetJustifyOff();
    Printer::SetBackgroundOff();
    Printer::SetPropOn();
    Printer::SetRightJustifyOn();
    Printer::SetRightJustifyWrap(0.0f);
    Printer::SetFontStyle(FontStyle::Heading);
    Printer::SetWrapX(480.0f);
    Printer::SetScale(HudPass::NarrowScale(0.4752f, 0.42768f), 0.88f);
    Printer::SetDropShadowPosition(dropOffset);
    Printer::SetDropColour(kBlack);
    Printer::SetColour(kCornerYellow);
    Printer::PrintStringFromBottom(Hud::bigText[style].data(), x, 432.0f);
}

void DrawCorner() {
    if (!IsEmpty(Hud::bigText[Pickup])) {
        // The pickup message has priority. The corner text is kept and its run reset, so it plays
        // from the start once the pickup text has gone.
        Hud::bigRun[Corner] = 0.0f;
        return;
    }
    if (StepCornerRun(Corner)) {
        PrintCorner(Corner, 610.0f, 0);
    }
}

void DrawPickup() {
    // A brief line discards the pickup message for good, so it does not return when the line ends.
    if (!IsEmpty(Hud::briefText)) {
        Hud::bigText[Pickup].fill(0);
        Hud::bigRun[Pickup] = 0.0f;
        Hud::bigAlpha[Pickup] = 0.0f;
        return;
    }
    if (StepCornerRun(Pickup)) {
        // Without a controller, or before the touch controls exist, the text ends 25 units further
        // left.
        const bool controller = gTouchControls != nullptr && gTouchControls->controllerInUse;
        PrintCorner(Pickup, controller ? 610.0f : 585.0f, 2);
    }
}

void PrintLowLine(int style, float centreSize, int16_t dropOffset, RgbaColour colour, float y) {
    Printer::SetJustifyOff();
    Printer::SetBackgroundOff();
    Printer::SetScale(HudPass::NarrowScale(0.4752f, 0.42768f), 0.88f);
    Printer::SetCentreOn();
    Printer::SetCentreSize(centreSize);
    Printer::SetPropOn();
    Printer::SetFontStyle(FontStyle::Standard);
    Printer::SetDropShadowPosition(dropOffset);
    Printer::SetDropColour({0, 0, 0, Hud::hudAlpha});
    Printer::SetColour(colour);
    Printer::PrintString(Hud::bigText[style].data(), 320.0f, y);
}

bool CornerStylesEmpty() {
    return IsEmpty(Hud::bigText[Pickup]) && IsEmpty(Hud::bigText[Corner]);
}

constexpr float kPresenceReach = 380.0f;
constexpr int16_t kPresenceHoldMs = 1500;
constexpr float kPresencePauseMs = 5000.0f;

// Moves an offset from 380 through 0 to below -380. PrintLowLine does not use the offset, so here
// it only paces the cycle, by frames except for the hold.
void StepPresence() {
    switch (Hud::presencePhase) {
    case HudPresencePhase::Starting:
        Hud::presenceOffset = kPresenceReach;
        Hud::presencePhase = HudPresencePhase::Arriving;
        break;
    case HudPresencePhase::Arriving:
        if (Hud::presenceOffset > 2.0f) {
            // Steps are capped at 40 and shrink on approach: at 380 the offset moves by 40, at 120
            // by 20. It only nears 0, hence the threshold of 2.
            Hud::presenceOffset -= std::min(Hud::presenceOffset / 6.0f, 40.0f);
        } else {
            Hud::presencePhase = HudPresencePhase::Holding;
            Hud::presenceHoldTime = 0;
        }
        break;
    case HudPresencePhase::Holding:
        Hud::presenceHoldTime = static_cast<int16_t>(Hud::presenceHoldTime + static_cast<int16_t>(HudPass::FrameMs()));
        if (Hud::presenceHoldTime > kPresenceHoldMs) {
            Hud::presencePhase = HudPresencePhase::Leaving;
        }
        break;
    default:
        // Once the offset is 2 or less, a fifth of it is always below 30, so it leaves by 30 a
        // frame and needs about 13 frames to pass -380.
        Hud::presenceOffset -= std::max(Hud::presenceOffset * 0.2f, 30.0f);
        if (Hud::presenceOffset < -kPresenceReach) {
            Hud::presencePhase = HudPresencePhase::Starting;
            // The phase is already back at Starting, so a text that stays set is shown again after
            // five seconds.
            Hud::presencePause = kPresencePauseMs;
        }
        break;
    }
}

void DrawPresence() {
    // Counts down even with no text, so a new message waits only for what is left of the pause.
    if (Hud::presencePause > 0.0f) {
        Hud::presencePause -= static_cast<float>(HudPass::FrameMs());
    }
    if (IsEmpty(Hud::bigText[Presence]) || Hud::presencePause > 0.0f) {
        return;
    }
    // Stepped before the test of the corner styles, so the cycle runs on while they keep the line
    // hidden.
    StepPresence();
    if (CornerStylesEmpty()) {
        PrintLowLine(Presence, 560.0f, 0, kMessageGrey, 345.0f);
    }
}

} // namespace

void HudPass::DrawBriefLine(bool afterFade) {
    // The arrest or death message takes precedence; the brief text is kept and merely not printed.
    if (IsEmpty(Hud::briefText) || !IsEmpty(Hud::bigText[PlayerFate])) {
        return;
    }
    FadeOutNames();
    Printer::SetJustifyOff();
    Printer::SetBackgroundOff();
    Printer::SetBackgroundColour({0, 0, 0, 128});
    Printer::SetCentreOn();
    Printer::SetPropOn();
    Printer::SetDropShadowPosition(0);
    Printer::SetFontStyle(FontStyle::Standard);
    Printer::SetColour(kMessageGrey);
    if (WidescreenOn()) {
        PrintBriefUnderBars(afterFade);
    } else {
        PrintBriefInGame(afterFade);
    }
    Printer::SetDropShadowPosition(0);
}

void HudPass::DrawHelpBox() {
    if (IsEmpty(Hud::helpText)) {
        // An emptied text removes the box at once, without a fade.
        Hud::helpState = HelpBoxState::Off;
        return;
    }
    NoticeHelpText();
    float alpha = 0.0f;
    // The step has to come first: it must run for a hidden box too, or a fade could not be ended
    // by widescreen.
    if (StepHelpBox(alpha) && HelpBoxVisible()) {
        PrintHelpBox(alpha);
    }
}

// The order matters: the red line prints before DrawPlayerFate clears it, so it is seen once more
// in the frame in which the fate message arrives. The corner style comes after that clearing and
// is gone at once.
void HudPass::DrawBigMessages() {
    DrawTitle();
    DrawRedLine();
    DrawPlayerFate();
    DrawCorner();
}

void HudPass::DrawBigMessagesAfterFade() {
    if (!IsEmpty(Hud::bigText[Blue])) {
        PrintLowLine(Blue, 600.0f, 1, WithHudAlpha({0, 106, 164, 255}), 369.0f);
    }
    // Shares height 369 with the blue line, but unlike it gives way to the corner styles.
    if (CornerStylesEmpty() && !IsEmpty(Hud::bigText[Green])) {
        PrintLowLine(Green, 580.0f, 0, WithHudAlpha({8, 143, 59, 255}), 369.0f);
    }
    DrawPresence();
    // Comes last, so the lines above still see a pickup text in the frame in which it ends or is
    // discarded.
    DrawPickup();
}
