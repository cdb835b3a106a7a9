// The mission's clock and counters, and the texts and rectangles that the script puts on the HUD.
#include "frontend/hud/HudLayout.h"
#include "frontend/hud/HudPasses.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "gameplay/MissionHudCounters.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using Hud = CHudRenderer;
using Printer = CTextPrinter;
using Counters = CMissionHudCounters;

// Counts calls of StepBlink, not milliseconds. Zero is kept for "blinking is over", so the count
// cannot start there: it runs 2, 3 and so on up to 50, and the next step would give 51 and sets 0
// instead.
constexpr int16_t kFirstBlinkFrame = 2;
constexpr int16_t kLastBlinkFrame = 50;
constexpr float kBarPercent = 100.0f;
// Bounds the index before it reaches the script's sprite lookup; 0 to 15 are accepted.
constexpr int16_t kNumScriptPictures = 16;

/// The timer area with the measures that the counters use.
struct TimerLayout {
    // Mixed units: x, y and right are on the virtual screen, while width and height are in the
    // touch layout's own units and serve here only for scaling.
    HudArea area;
    float right = 0.0f; ///< Where the values end.
    float top = 0.0f;
    float unit = 1.0f; ///< The area's height against the height that it is designed for.
};

// An area 75 high gives a unit of 1. If the player enlarges it to 150, the unit is 2 and rows that
// were 15 apart are 30 apart.
TimerLayout GetTimerLayout() {
    TimerLayout layout;
    layout.area = GetHudArea(HudAreaKind::Timer);
    layout.right = layout.area.right;
    layout.top = layout.area.y;
    layout.unit = layout.area.height / 75.0f;
    return layout;
}

// A key that fills its whole array has no terminator, so the length is bounded by the array's size
// before the string is made.
const TextChar* TextOfKey(const TextKey& key) {
    return CText::LookupGlobal(std::string(key, strnlen(key, sizeof(TextKey))));
}

bool HasKey(const TextKey& key) {
    return key[0] != '\0';
}

/// Rises from 2 when the thing first shows, and returns to 0 after 50.
void StepBlink(bool& seen, int16_t& blink) {
    // The caller clears the flag while the thing is hidden, and that is what makes it blink again
    // at its next showing.
    if (!seen) {
        seen = true;
        blink = kFirstBlinkFrame;
    } else if (blink != 0 && ++blink > kLastBlinkFrame) {
        blink = 0;
    }
}

// Sets only spacing and colour. Right alignment, font and scale come from SetValueTextStyle, which
// has to be called first; x is then the text's right end.
void PrintRightAligned(const TextChar* text, float x, float y, bool proportional, RgbaColour colour) {
    if (proportional) {
        Printer::SetPropOn();
    } else {
        Printer::SetPropOff();
    }
    Printer::SetColour(colour);
    Printer::PrintString(text, x, y);
}

void DrawTitles(const TimerLayout& layout) {
    for (int i = 0; i < Counters::kNumCounters; ++i) {
        const MissionHudCounter& counter = Counters::counters[i];
        if (!counter.shown) {
            // Without this a counter that is hidden and shown again would come back without
            // blinking.
            Hud::counterSeen[i] = false;
            continue;
        }
        StepBlink(Hud::counterSeen[i], Hud::counterBlink[i]);
        // While the blink count runs, the title prints only in frames where FrameBit holds; at 0
        // it stays on.
        if (HasKey(counter.title) && (Hud::counterBlink[i] == 0 || HudPass::FrameBit(2))) {
            // The common style sets a scale of its own, so it must come before the title's larger
            // one.
            Hud::SetValueTextStyle();
            Printer::SetScale(0.5751f * layout.area.width / 270.0f, 1.065f * layout.unit);
            PrintRightAligned(TextOfKey(counter.title), layout.right, layout.top - 7.0f * layout.unit, true,
                              HudPass::WithHudAlpha({255, 255, 255, 255}));
        }
    }
    // A suppressed clock counts as unseen too, so it blinks afresh when the suppression ends.
    if (!Counters::clockShown || Counters::clockSuppressed) {
        Hud::timerSeen = false;
    }
}

void DrawClock(const TimerLayout& layout) {
    StepBlink(Hud::timerSeen, Hud::timerBlink);
    if (Hud::timerBlink != 0 && !HudPass::FrameBit(2)) {
        return;
    }
    const float y = layout.top + 17.0f * layout.unit;
    const RgbaColour colour = HudPass::WithHudAlpha(Counters::clockColour);
    Hud::SetValueTextStyle();
    PrintRightAligned(Counters::clockText.data(), layout.right, y, false, colour);
    if (HasKey(Counters::clockLabel)) {
        // Measured while the value's scale is still set. The label then ends 4 units to the left
        // of where the value begins.
        const float width = Printer::GetStringWidth(Counters::clockText.data(), true);
        PrintRightAligned(TextOfKey(Counters::clockLabel), layout.right - width - 4.0f, y, true, colour);
    }
}

// The bar's width follows the screen's shape: at a height over width of 0.7 it is 49 units, of
// which 46 lie inside the black frame. The frame shows as a border one unit wide on each side.
void DrawBarCounter(const MissionHudCounter& counter, const TimerLayout& layout, float row) {
    const float width = 70.0f * HudScreenShape();
    const float right = layout.right;
    // The number is read back from the counter's text and taken as a percentage. Text that does
    // not begin with a number gives 0, an empty bar.
    const float value = static_cast<float>(std::atoi(TextString::ToNarrow(counter.valueText.data())));
    CScreenSprite::DrawSolidRect({right + 2.0f - width, row + 2.0f, right + 1.0f, row + 12.0f},
                                 HudPass::WithHudAlpha({0, 0, 0, 255}));
    CScreenSprite::DrawSolidRect({right + 3.0f - width, row + 3.0f, right, row + 11.0f},
                                 HudPass::WithHudAlpha(counter.secondColour));
    const float left = right + 3.0f - width;
    // Painted over the second colour, which stays visible as the unfilled part. With an inner
    // width of 46, a value of 50 fills 23 units and 100 fills it exactly.
    CScreenSprite::DrawSolidRect({left, row + 3.0f, left + value / kBarPercent * (width - 3.0f), row + 11.0f},
                                 HudPass::WithHudAlpha(counter.colour));
    if (HasKey(counter.label)) {
        Hud::SetValueTextStyle();
        PrintRightAligned(TextOfKey(counter.label), right - width - 1.0f, row, true,
                          HudPass::WithHudAlpha(counter.colour));
    }
}

/// Unlike the clock and the bars, a number and its label keep the counter's own alpha.
void DrawNumberCounter(const MissionHudCounter& counter, const TimerLayout& layout, float row) {
    const RgbaColour colour = counter.colour;
    Hud::SetValueTextStyle();
    PrintRightAligned(counter.valueText.data(), layout.right, row, false, colour);
    if (HasKey(counter.label)) {
        const float width = Printer::GetStringWidth(counter.valueText.data(), true);
        PrintRightAligned(TextOfKey(counter.label), layout.right - width - 4.0f, row, true, colour);
    }
}

void DrawRows(const TimerLayout& layout) {
    if (Counters::clockShown && !Counters::clockSuppressed) {
        DrawClock(layout);
    }
    // A suppressed clock keeps its row, so the counters do not jump up while it is left out.
    int row = Counters::clockShown ? 1 : 0;
    for (int i = 0; i < Counters::kNumCounters; ++i) {
        const MissionHudCounter& counter = Counters::counters[i];
        if (!counter.shown) {
            continue;
        }
        // The row is taken before the blink test below, so counters further down keep their place
        // while this one flickers. With a unit of 1 the first counter is 17 below the top without
        // a clock and 32 below it with one.
        const float y = layout.top + 15.0f * static_cast<float>(row++) * layout.unit + 17.0f * layout.unit;
        // A counter with a title blinks through the title in DrawTitles and keeps its row steady;
        // one without a title blinks the row itself.
        if (!HudPass::FrameBit(2) && Hud::counterBlink[i] != 0 && !HasKey(counter.title)) {
            continue;
        }
        if (counter.type != 0) {
            DrawBarCounter(counter, layout, y);
        } else {
            DrawNumberCounter(counter, layout, y);
        }
    }
}

// The style comes from a script record and may be any number. It is clamped before the cast, so -3
// becomes style 0 and anything above Display becomes Display.
FontStyle FontStyleOf(int16_t style) {
    return static_cast<FontStyle>(std::clamp<int16_t>(style, 0, static_cast<int16_t>(FontStyle::Display)));
}

// The printer keeps its settings between texts, so each switch here is set explicitly to on or
// off. If the off branches were left out, one record's justification or background would carry
// over to the next.
void PrintScriptText(const CScriptTextRecord& record) {
    Printer::SetScale(record.scaleX, record.scaleY * 0.5f);
    Printer::SetColour(record.colour);
    if (record.justify) {
        Printer::SetJustifyOn();
    } else {
        Printer::SetJustifyOff();
    }
    if (record.rightJustify) {
        Printer::SetRightJustifyOn();
    } else {
        Printer::SetLeftAlign();
    }
    if (record.centre) {
        Printer::SetCentreOn();
    } else {
        Printer::SetCentreOff();
    }
    Printer::SetWrapX(record.wrapX);
    Printer::SetCentreSize(record.centreSize);
    if (record.background) {
        Printer::SetBackgroundOn();
    } else {
        Printer::SetBackgroundOff();
    }
    Printer::SetBackgroundColour(record.backgroundColour);
    if (record.backgroundOnlyText) {
        Printer::SetBackgroundOnlyTextOn();
    } else {
        Printer::SetBackgroundOnlyTextOff();
    }
    if (record.proportional) {
        Printer::SetPropOn();
    } else {
        Printer::SetPropOff();
    }
    Printer::SetFontStyle(FontStyleOf(record.fontStyle));
    Printer::PrintString(record.text.data(), record.x, record.y);
}

void DrawScriptSprite(const ScriptSprite& sprite) {
    // A negative index asks for a plain filled rectangle instead of a picture.
    if (sprite.spriteIndex < 0) {
        CScreenSprite::DrawSolidRect(sprite.rect, sprite.colour);
        return;
    }
    // A number beyond the script's pictures shows nothing.
    const CScreenSprite* picture =
        sprite.spriteIndex < kNumScriptPictures ? CScriptEngine::GetSprite(sprite.spriteIndex) : nullptr;
    if (picture != nullptr) {
        picture->DrawRect(sprite.rect, sprite.colour);
    }
}

} // namespace

// Scales the text with the timer area: at 270 by 75 the height scale is 0.71, and at twice that
// height 1.42. Proportional spacing and colour are left to the caller.
void CHudRenderer::SetValueTextStyle() {
    const HudArea timer = GetHudArea(HudAreaKind::Timer);
    Printer::SetScale(HudPass::NarrowScale(0.3834f, 0.34506f) * timer.width / 270.0f, 0.71f * timer.height / 75.0f);
    Printer::SetFontStyle(FontStyle::Standard);
    Printer::SetCentreOff();
    Printer::SetRightJustifyOn();
    Printer::SetRightJustifyWrap(0.0f);
    Printer::SetDropShadowPosition(1);
    Printer::SetDropColour({0, 0, 0, 255});
    Printer::SetBackgroundOff();
}

void HudPass::DrawMissionCounters() {
    const TimerLayout layout = GetTimerLayout();
    // Runs even when nothing is shown, because it also clears the seen flags of hidden counters
    // and of the clock. Skipping it would lose the blink at their next showing.
    DrawTitles(layout);
    if (Counters::anythingShown) {
        DrawRows(layout);
    }
}

// Meant for one call on each side of the screen fade: a record is drawn only in the pass that its
// own flag names. A text whose first character is 0 counts as an unused slot.
void HudPass::DrawScriptTexts(bool beforeFade) {
    for (const CScriptTextRecord& record : CScriptEngine::ScriptTexts) {
        if (record.drawBeforeFade == beforeFade && record.text[0] != 0) {
            PrintScriptText(record);
        }
    }
    for (const ScriptSprite& sprite : CScriptEngine::ScriptSprites) {
        if (sprite.inUse && sprite.drawBeforeFade == beforeFade) {
            DrawScriptSprite(sprite);
        }
    }
}
