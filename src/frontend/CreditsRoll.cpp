/*
 * Scrolls a list of text lines up the screen until it has passed or the player skips it. Start
 * loads the text and resets the scroll; after that Render, called once a frame, moves the scroll
 * on, lays out the whole list and draws the lines in view. Line heights are known only once a line
 * has been drawn, so they are stored for the time when it has left the screen. The running flag
 * ties it together: Start sets it, while Stop, the skip button or the end of the list clears it.
 */
#include "frontend/CreditsRoll.h"

#include "base/Convert.h"
#include "control/Input.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "render/scene/SceneRenderState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kStartScroll = 48.0f;
constexpr float kFastStep = 20.0f; ///< Units a frame while held.
constexpr float kSlowStep = 1.0f;
constexpr float kLineGap = 14.0f;
constexpr float kTopFade = -118.0f; ///< Screen y above which a line is gone.
constexpr float kBottomFade = 438.0f;
constexpr float kCentreX = 306.0f;

std::array<char, 8> LineKey(int32_t section, int32_t line) {
    std::array<char, 8> key = {};
    std::snprintf(key.data(), key.size(), "CR%02d_%02d", section + 1, line + 1);
    return key;
}

/// False when the skip button ends the roll.
bool AdvanceScroll() {
    if (gTouchControls == nullptr || gTouchControls->controllerInUse) {
        CPad& pad = CPad::Player();
        // A Start press that still has to be released does not count, so it cannot end the roll at
        // once.
        if (!pad.WaitReleaseStart && pad.IsPressed(&CPadState::Start)) {
            CCreditsRoll::running = false;
            return false;
        }
        const bool held = pad.ControlsEnabled() && pad.NewState.ButtonA != 0;
        // The steps are per frame and not scaled by time, so the speed follows the frame rate.
        CCreditsRoll::scroll += held ? kFastStep : kSlowStep;
        return true;
    }
    int32_t held = 0;
    for (int32_t slot = 0; slot < Input_MaxTouches(); ++slot) {
        held += Input_GetTouchState(slot) == InputState::Held ? 1 : 0;
    }
    // Every held finger adds a fast step: two fingers move the list 40 units a frame.
    CCreditsRoll::scroll += held > 0 ? kFastStep * static_cast<float>(held) : kSlowStep;
    return true;
}

void SetPrinter() {
    CTextPrinter::SetJustifyOff();
    CTextPrinter::SetBackgroundOff();
    CTextPrinter::SetCentreSize(400.0f);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetPropOn();
    CTextPrinter::SetWrapX(400.0f);
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetDropShadowPosition(0);
    CTextPrinter::SetDropColour({0, 0, 0, 255});
}

/// Lays every line out, and returns the height of the whole list.
float WalkLines() {
    const CText& text = CText::Global();
    int32_t section = 0;
    int32_t line = 0;
    float y = 0.0f;
    // The count only sets how many lines are laid out; the keys themselves come from the two
    // counters.
    const size_t count = text.GetMissionKeyCount();
    for (size_t i = 0; i < count; ++i) {
        std::array<char, 8> key = LineKey(section, line);
        // A missing key marks the end of a section. If "CR01_03" does not exist, the walk goes on
        // with "CR02_01", which is not checked in turn.
        if (!text.HasKey(key.data())) {
            ++section;
            line = 0;
            key = LineKey(section, line);
        }
        CCreditsRoll::block = section;
        int32_t height = CCreditsRoll::DrawLine(text.Get(key.data()), y, 0.6f, 0.7f, CCreditsRoll::scroll);
        if (i < CCreditsRoll::kMaxLines) {
            // A height of 0 means the line was off screen. Its stored height then stands in,
            // because without it the lines below would jump up when one leaves at the top. A line
            // not yet seen adds only the gap, which moves nothing visible since it is still below
            // the screen.
            if (height != 0) {
                CCreditsRoll::lineHeights[i] = height;
            } else {
                height = CCreditsRoll::lineHeights[i];
            }
        }
        y += static_cast<float>(height) + kLineGap;
        ++line;
    }
    return y;
}

} // namespace

void CCreditsRoll::Init() {
    running = false;
}

void CCreditsRoll::Stop() {
    running = false;
}

void CCreditsRoll::Start(int part) {
    std::array<char, 8> name = {};
    std::snprintf(name.data(), name.size(), "CRED%02d", part + 1);
    CText::Global().LoadMissionText(name.data());
    scroll = kStartScroll;
    running = true;
    // Stored heights belong to the previous text and would misplace the new lines.
    lineHeights.fill(0);
}

void CCreditsRoll::Render() {
    // The scroll moves only if the first two tests pass, so the roll stands still while the menu
    // is open.
    if (!running || gFrontEnd.menuActive || !AdvanceScroll()) {
        return;
    }
    SetDefaultRenderStates();
    SetPrinter();
    const float height = WalkLines();
    // Drawn after the text, so the bars cover lines that pass under them.
    if (gCamera.m_letterboxAmount > 0.0f) {
        gCamera.DrawLetterboxBars();
    }
    // The list ends once the scroll exceeds its height by the screen height and 10 units more.
    if (height + kVirtualScreenHeight - scroll < -10.0f) {
        running = false;
    }
}

int32_t CCreditsRoll::DrawLine(const TextChar* text, float y, float scaleX, float scaleY, float scroll) {
    // The line's screen y, which falls as the scroll grows. At the starting scroll of 48 the first
    // line stands at 410, already inside the lower limit of 438, and it is gone once the scroll
    // reaches 576.
    const float c = 458.0f - scroll + y;
    if (c <= kTopFade || c >= kBottomFade) {
        return 0;
    }
    int32_t alpha = 255;
    // The fade takes just the last unit before either limit: at -117.5 the alpha is 127.
    if (c < kTopFade + 1.0f) {
        alpha = SaturatingCast<int32_t>((c - kTopFade) * 255.0f);
    } else if (c > kBottomFade - 1.0f) {
        alpha = SaturatingCast<int32_t>((kBottomFade - c) * 255.0f);
    }
    CTextPrinter::SetFontStyle(FontStyle::Standard);
    CTextPrinter::SetScale(scaleX, scaleY);
    CTextPrinter::SetColour({220, 220, 220, static_cast<uint8_t>(std::clamp(alpha, 0, 255))});
    CTextPrinter::SetBackgroundColour({0, 0, 0, 0});
    CTextPrinter::SetBackgroundOn();
    CTextPrinter::SetBackgroundOnlyTextOn();
    int32_t outY = 0;
    CTextPrinter::PrintString(text, &outY, kCentreX, c - 1.0f);
    // The printer hands back a screen position, so the line's own y is taken off to leave the
    // height that WalkLines adds up and stores.
    return outY - static_cast<int32_t>(std::trunc(c));
}
