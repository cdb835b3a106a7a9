// What a rampage shows: its brief, its clock and its kill count, and the message when it is passed.
#include "gameplay/Rampage.h"

#include "base/FrameTimer.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/HudPasses.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"

#include <algorithm>
#include <cstdio>

namespace {

using R = CRampage;
using Printer = CTextPrinter;

constexpr uint32_t kPassedMessageMs = 5000;
constexpr uint32_t kFadeMs = 500;
constexpr uint32_t kBriefFromMs = 3000;    ///< With messages on, after the start sound.
constexpr uint32_t kBriefUntilMs = 11'000; ///< Likewise.
constexpr uint32_t kPlainBriefMs = 8000;   ///< Without messages.
constexpr int32_t kBlinkBelowMs = 4000;
constexpr float kTimeRow = 17.0f;  ///< Below the top of the timer area, in its row scale.
constexpr float kKillsRow = 15.0f; ///< One row further.

/// 0 to 255 over a window that fades in and out by `fade` at each end.
uint8_t WindowAlpha(uint32_t elapsed, uint32_t from, uint32_t until, uint32_t fade) {
    if (elapsed < from || elapsed >= until) {
        return 0;
    }
    if (elapsed < from + fade) {
        return static_cast<uint8_t>(255 * (elapsed - from) / fade);
    }
    if (elapsed > until - fade) {
        return static_cast<uint8_t>(255 * (until - elapsed) / fade);
    }
    return 255;
}

void DrawPassed(uint32_t elapsed) {
    if (!R::messagesOn || elapsed >= kPassedMessageMs) {
        return;
    }
    Printer::SetCentreOn();
    Printer::SetCentreSize(620.0f);
    Printer::SetPropOn();
    Printer::SetScale(1.5f, 1.5f);
    Printer::SetFontStyle(FontStyle::Heading);
    Printer::SetColour({128, 255, 128, WindowAlpha(elapsed, 0, kPassedMessageMs, kFadeMs)});
    Printer::PrintString(CText::LookupGlobal("KF_3"), 320.0f, 249.0f - 0.01f * static_cast<float>(elapsed));
}

void DrawBrief(uint32_t elapsed) {
    const TextChar* text = R::brief != nullptr ? R::brief : CText::LookupGlobal("PAGE_00");
    const uint8_t alpha = R::messagesOn ? WindowAlpha(elapsed, kBriefFromMs, kBriefUntilMs, kFadeMs)
                                        : WindowAlpha(elapsed, 0, kPlainBriefMs, kFadeMs);
    if (alpha == 0 || text == nullptr) {
        return;
    }
    Printer::SetCentreOn();
    Printer::SetCentreSize(610.0f);
    Printer::SetPropOn();
    Printer::SetScale(1.3f, 1.3f);
    Printer::SetFontStyle(FontStyle::Heading);
    Printer::SetColour({255, 255, 128, alpha});
    Printer::PrintString(text, 320.0f, 224.0f);
}

/// A value right-aligned in the timer area, with its label to the left of it.
void DrawRow(const char* labelKey, const char* value, float y, RgbaColour colour) {
    const HudArea area = GetHudArea(HudAreaKind::Timer);
    TextChar text[16] = {};
    TextString::FromAscii(value, text);
    Printer::SetCentreOff();
    Printer::SetRightJustifyOn();
    Printer::SetPropOff();
    Printer::SetFontStyle(FontStyle::Standard);
    Printer::SetColour(HudPass::WithHudAlpha(colour));
    Printer::PrintString(text, area.right, y);
    const float width = Printer::GetStringWidth(text, true);
    Printer::SetPropOn();
    Printer::PrintString(CText::LookupGlobal(labelKey), area.right - width - 4.0f, y);
    Printer::SetJustifyOff();
}

void DrawCounters() {
    // In the size of the mission clock's rows, which these take the place of; not in the brief's.
    CHudRenderer::SetValueTextStyle();
    const float rowScale = gTouchControls != nullptr ? gTouchControls->TimerScaleY() : 1.0f;
    const float top = GetHudArea(HudAreaKind::Timer).y;
    char value[16] = {};
    if (R::timeLimit >= 0) {
        const int32_t left = std::max(
            0, static_cast<int32_t>(R::startTime + static_cast<uint32_t>(R::timeLimit) - CFrameTimer::gameTime));
        if (left > kBlinkBelowMs || HudPass::FrameBit(0)) { // The last seconds blink, a frame on and a frame off.
            std::snprintf(value, sizeof(value), "%d:%02d", left / 60'000, left / 1000 % 60);
            DrawRow("TIME", value, top + kTimeRow * rowScale, {194, 165, 120, 255});
        }
    }
    if (R::killsLeft != R::kHiddenKillCount) {
        std::snprintf(value, sizeof(value), "%d/%d", std::max(0, R::killsNeeded - R::killsLeft),
                      std::max(0, R::killsNeeded));
        DrawRow("KILLS", value, top + (kTimeRow + kKillsRow) * rowScale, {200, 200, 200, 255});
    }
}

} // namespace

void CRampage::DrawHud() {
    const uint32_t elapsed = CFrameTimer::gameTime - startTime;
    if (state == eRampageState::Passed) {
        DrawPassed(elapsed);
    } else if (state == eRampageState::Running) {
        DrawBrief(elapsed);
        DrawCounters();
    }
}
