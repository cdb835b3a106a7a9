/*
 * Collects printed lines as runs and draws them later in one batch with a single font texture. Add
 * cuts a long line to size and copies each piece with the printer's current settings; a full
 * buffer, a change of style or an outside call makes DrawBufferedText walk the runs and turn
 * characters into quads and icons into queued sprites. Markup tokens are handled twice: while
 * buffering, to set the colour that later lines start with, and while drawing, to colour the run
 * itself. Both stages share gBuffer and CTextPrinter::state.
 */
#include "frontend/text/TextBuffer.h"

#include "base/FrameTimer.h"
#include "control/touch/TouchscreenControls.h"
#include "display/Display.h"
#include "frontend/menus/Options.h"
#include "frontend/text/FontWidths.h"
#include "frontend/text/Fonts.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/TextMarkup.h"
#include "render/scene/SceneRenderState.h"
#include "render/scene/VolatileCallbackList.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// The budget decides when text is drawn, and so what covers it: each line costs a header, its characters and padding.
constexpr size_t kBudgetBytes = 1024;
constexpr size_t kRunHeaderBytes = 60;
constexpr size_t kRunReserveBytes = kRunHeaderBytes + 4;
// This is 479 characters: such a run needs 64 + 958 = 1022 bytes, which passes AddRun's test on an
// empty buffer, while 480 would reach 1024 and fail it.
constexpr size_t kMaxRunLength = (kBudgetBytes - kRunReserveBytes) / sizeof(TextChar) - 1;

constexpr float kLineHeight = 16.0f;
constexpr float kTallCellHeight = 20.0f; ///< Of the heading and standard styles.
constexpr float kTallCellWidth = 30.72f;

struct ColourToken {
    TextChar letter = 0;
    RgbaColour colour;
};

constexpr ColourToken kColourTokens[] = {
    {u'Y', {255, 227, 79}}, {u'b', {77, 155, 210}},  {u'g', {75, 151, 75}},   {u'h', {255, 255, 255}},
    {u'l', {0, 0, 0}},      {u'o', {229, 125, 126}}, {u'p', {151, 82, 197}},  {u'q', {199, 144, 203}},
    {u'r', {174, 0, 0}},    {u't', {86, 212, 146}},  {u'w', {225, 225, 225}}, {u'x', {132, 146, 197}},
    {u'y', {255, 255, 0}},
};

struct Buffer {
    std::array<CTextRun, kBudgetBytes / kRunReserveBytes> runs{};
    std::array<TextChar, kBudgetBytes / sizeof(TextChar)> characters{}; ///< The runs' texts, each terminated.
    size_t runCount = 0;
    size_t characterCount = 0;
    size_t usedBytes = 0;
    std::optional<FontStyle> style; ///< Of every run.

    // Tokens change these while the runs are drawn.
    bool bold = false;
    bool flashing = false;
    float iconSize = 35.0f;

    void Empty() { runCount = characterCount = usedBytes = 0; }
};

Buffer gBuffer;

bool IsBlack(RgbaColour colour) {
    return colour.red == 0 && colour.green == 0 && colour.blue == 0;
}

void ApplyColourToken(TextChar letter, RgbaColour& colour) {
    for (const ColourToken& token : kColourTokens) {
        if (token.letter == letter) {
            colour = token.colour.WithAlpha(colour.alpha);
        }
    }
}

void UpdateFlash() {
    constexpr uint32_t kFlashPhaseMs = 301;
    CTextPrinterState& state = CTextPrinter::state;
    if (CFrameTimer::gameTime - state.lastFlashTime >= kFlashPhaseMs) {
        state.flashPhase = !state.flashPhase;
        state.lastFlashTime = CFrameTimer::gameTime;
    }
    // This is the printer's alpha, not the run's: a run being drawn holds its own copy, so the
    // flash shows in lines buffered afterwards.
    state.colour.alpha = state.flashPhase ? 0 : 255;
}

float FullIconSize() {
    const FontSet fonts = CTextPrinter::GetFontSet();
    return fonts == FontSet::Japanese || fonts == FontSet::Korean ? 33.0f : 40.0f;
}

/// The standard fonts keep two accented letters in the cells of characters that texts do not use.
TextChar DrawnCode(TextChar code) {
    constexpr TextChar kGraveE = 232;
    constexpr TextChar kAcuteE = 233;
    if (CTextPrinter::HasLanguageFont()) {
        return code;
    }
    return code == kGraveE ? u'~' : code == kAcuteE ? u'^' : code;
}

float AdvanceOf(TextChar code, const CTextRun& run) {
    constexpr float kLanguageFontSpacing = 0.4f;
    // Rounding down makes this narrower than the layout's measure: width 25 at scale 0.5 advances
    // 12, not 12.5. The space gap is added after the rounding and keeps its fraction.
    float advance = std::floor(run.scale.x * GetCharacterWidth(code, run.style, run.proportional));
    if (CTextPrinter::GetFontSet() == FontSet::Russian || CTextPrinter::GetFontSet() == FontSet::Japanese) {
        advance += kLanguageFontSpacing;
    }
    return code == u' ' ? advance + run.spaceGap : advance;
}

void PrintLanguageGlyph(TextChar code, float x, float y, const CTextRun& run) {
    const GlyphMetrics* glyph = FindLanguageGlyph(code);
    if (!glyph) {
        return;
    }
    CRect2D box(x, y, x + CTextPrinter::GetGlyphWidth(code) * run.scale.x, y + kLineHeight * run.scale.y);
    if (CTextPrinter::GetFontSet() == FontSet::Russian) {
        box.top = y - 7.4666667f * run.scale.y;
        box.bottom = y + 22.4f * run.scale.y;
    }
    CScreenSprite::AddGlyphQuad(box, run.colour, QuadUvs::FromRect(glyph->uvs));
}

void PrintStandardGlyph(int32_t index, float x, float y, const CTextRun& run) {
    constexpr int32_t kLastLetter = 192; // The glyphs after it are symbols, which keep their shape at any scale.

    CVector2D uvSize = GetStandardCellSize(run.style);
    const float u = static_cast<float>(index % kStandardFontColumns) * uvSize.x;
    const float v = static_cast<float>(index / kStandardFontColumns) * uvSize.y;

    CVector2D size(kTallCellWidth * run.scale.x, kTallCellHeight * run.scale.y);
    if (run.style == FontStyle::Compact || run.style == FontStyle::Display) {
        const auto width = static_cast<float>(GetStandardGlyphWidth(run.style, index, run.proportional));
        size = {width * run.scale.x, kLineHeight * run.scale.y};
        uvSize.x = width * (run.style == FontStyle::Compact ? 0.0018524006f : 0.0019559367f);
    } else if (index > kLastLetter && run.slant == 0.0f) {
        // Symbols are 16 units high in a 20-unit cell, so they move down by 4 to share the
        // letters' bottom edge. Their width follows the vertical scale, which keeps the shape when
        // only the horizontal scale changes.
        y += (kTallCellHeight - kLineHeight) * run.scale.y;
        size = {kTallCellWidth * run.scale.y * (gOptions.wideScreen ? 0.486f : 0.54f), kLineHeight * run.scale.y};
        uvSize.y = 0.053101808f;
    }
    CScreenSprite::AddGlyphQuad({x, y, x + size.x, y + size.y}, run.colour,
                                QuadUvs::FromRect({u, v, u + uvSize.x, v + uvSize.y}));
}

void PrintChar(TextChar code, float x, float y, const CTextRun& run) {
    constexpr float kHighestVisibleY = -12.0f;
    constexpr float kLowestVisibleY = 640.0f;
    if (x <= 0.0f || x >= kVirtualScreenWidth || y <= kHighestVisibleY || y >= kLowestVisibleY) {
        return;
    }
    // In a fixed-width cell the glyph moves to the right-hand side: a cell of 20 and a glyph of 14
    // at scale 0.5 shift it by 3.
    if (!run.proportional && run.rightJustify) {
        x += (GetCharacterWidth(code, run.style, false) - GetCharacterWidth(code, run.style, true)) * run.scale.x;
    }

    // Index 0 draws nothing in the standard fonts, though DrawCharacter still advances past it.
    const int32_t index = code - kFirstGlyphCode;
    if (CTextPrinter::HasLanguageFont()) {
        PrintLanguageGlyph(code, x, y, run);
    } else if (index > 0 && index < kNumStandardGlyphs) {
        PrintStandardGlyph(index, x, y, run);
    }
}

/// The drawing functions move the run's position along the line.
void DrawCharacter(TextChar code, CTextRun& run) {
    if (code < kFirstGlyphCode) {
        return;
    }
    float& x = run.position.x;
    // On a slanted line the run's own y is ignored. With slant 0.1 and reference (100, 200), a
    // character at x 150 sits at y 195.
    const float y = run.slant == 0.0f ? run.position.y : run.slantReference.y + (run.slantReference.x - x) * run.slant;
    PrintChar(code, x, y, run);
    // Bold is three copies one unit apart, and the advance grows by the two units they add.
    if (gBuffer.bold) {
        PrintChar(code, x + 1.0f, y, run);
        PrintChar(code, x + 2.0f, y, run);
        x += 2.0f;
    }
    x += AdvanceOf(code, run);
}

void DrawIcon(const TextChar* name, CTextRun& run) {
    constexpr float kSmallIconScale = 0.75f;
    CScreenSprite* sprite = gTouchControls != nullptr ? gTouchControls->GetTextIconSprite(name) : nullptr;
    if (name[0] == u'*') {
        // The small size lasts until the next batch begins, even if no sprite is found for this
        // name: 40 becomes 30, and 33 becomes 24.75.
        gBuffer.iconSize = kSmallIconScale * FullIconSize();
    }
    if (!sprite) {
        return;
    }

    // Square on the real screen, however the virtual one is stretched.
    const CTextPrinterState& state = CTextPrinter::state;
    // Icon scale and offset are read now and not stored in the run, so they must still hold when
    // the buffer is drawn.
    const float height = run.scale.x * gBuffer.iconSize * state.iconScale;
    // With a 4:3 virtual screen on a 16:9 display, a height of 40 gives a width of 30.
    const float width = height * kVirtualScreenWidth / kVirtualScreenHeight * static_cast<float>(GetScreenHeight()) /
                        static_cast<float>(GetScreenWidth());
    // Shadow and outline passes only move past the icon; otherwise it would be queued once for
    // each of them.
    if (!run.shadowPass && !IsBlack(run.colour)) {
        const float top = run.position.y + state.iconOffset.y + (kTallCellHeight * run.scale.y - height) / 2.0f;
        gTouchControls->QueueIconSprite(sprite, {run.position.x - state.iconOffset.x, top, width, height},
                                        run.colour.alpha / 255.0f);
    }
    run.position.x += width;
}

/// Outlines are drawn while the printer's colour is black, which keeps the tokens from colouring them.
void ObeyToken(TextChar letter, CTextRun& run) {
    if (IsBlack(CTextPrinter::state.colour)) {
        return;
    }
    if (letter == u'B') {
        gBuffer.bold = !gBuffer.bold;
    } else if (letter == u'f') {
        gBuffer.flashing = !gBuffer.flashing;
    } else if (!run.shadowPass) {
        // A shadow keeps its drop colour, yet it still follows the bold token above, so that its
        // letters stay aligned with the text's.
        ApplyColourToken(letter, run.colour);
    }
    if (gBuffer.flashing) {
        UpdateFlash();
    }
}

/// Returns the start of the next run's text.
const TextChar* DrawRun(CTextRun run, const TextChar* text) {
    while (*text != 0) {
        if (*text == kTextTokenMark) {
            ObeyToken(text[1], run);
            text = TextString::SkipToken(text);
        } else if (IsIconMark(text)) {
            DrawIcon(text + kIconMarkLength, run);
            text = SkipIcon(text);
        } else {
            DrawCharacter(DrawnCode(*text++), run);
        }
    }
    return text + 1;
}

void CarryTokensIntoState(const TextChar* text) {
    RgbaColour& colour = CTextPrinter::state.colour;
    while (*text != 0) {
        if (*text != kTextTokenMark) {
            ++text;
            continue;
        }
        // Black is left alone here too, so an outline's tokens cannot colour its later copies.
        if (!IsBlack(colour)) {
            ApplyColourToken(text[1], colour);
            if (text[1] == u'f' && gBuffer.flashing) {
                UpdateFlash();
            }
        }
        text = TextString::SkipToken(text);
    }
}

CTextRun MakeRun(CVector2D position, float spaceGap) {
    const CTextPrinterState& state = CTextPrinter::state;
    // The values follow the field order of CTextRun; the three adjacent flags could be swapped
    // without a compile error.
    return {position,         state.scale,        state.colour,       spaceGap,   state.slant, state.slantReference,
            state.shadowPass, state.proportional, state.rightJustify, state.style};
}

void AddRun(std::u16string_view text, CVector2D position, float spaceGap) {
    // Drawing empties the buffer, so a text of at most kMaxRunLength characters then fits. The run
    // is made afterwards because drawing may change the printer's alpha through a flash token.
    if (kBudgetBytes - gBuffer.usedBytes <= kRunReserveBytes + text.size() * sizeof(TextChar)) {
        CTextPrinter::DrawBufferedText();
    }
    gBuffer.runs[gBuffer.runCount++] = MakeRun(position, spaceGap);

    TextChar* copy = &gBuffer.characters[gBuffer.characterCount];
    *std::copy(text.begin(), text.end(), copy) = 0;
    gBuffer.characterCount += text.size() + 1;
    // The text and its terminator are padded to a multiple of 4 bytes: 5 characters cost 60 + 12 =
    // 72.
    gBuffer.usedBytes += kRunHeaderBytes + (text.size() / 2 + 1) * 2 * sizeof(TextChar);
    // This must follow MakeRun: the run keeps the colour from before its tokens, and drawing
    // replays them from there.
    CarryTokensIntoState(copy);
}

struct RunCut {
    size_t length = 0;
    float width = 0.0f;
};

/// As much of an over-long line as one run holds, without splitting a token or an icon that would fit the next.
RunCut CutRun(const TextChar* text, float spaceGap) {
    const CTextRun run = MakeRun({}, spaceGap);
    RunCut cut;
    // The loop ends because the caller's text is longer than kMaxRunLength.
    while (true) {
        const TextChar* at = text + cut.length;
        const TextChar* next = *at == kTextTokenMark ? TextString::SkipToken(at)
                               : IsIconMark(at)      ? SkipIcon(at)
                                                     : at + 1;
        if (static_cast<size_t>(next - text) > kMaxRunLength) {
            // A single token or icon longer than a run is cut anyway, so that Add always makes
            // progress.
            return cut.length > 0 ? cut : RunCut{kMaxRunLength, 0.0f};
        }
        if (next == at + 1) {
            cut.width += AdvanceOf(DrawnCode(*at), run);
        }
        cut.length = static_cast<size_t>(next - text);
    }
}

} // namespace

namespace TextBuffer {

void SelectStyle(FontStyle style) {
    // One texture serves the whole batch, so lines of the old style are drawn before a new one
    // starts. After Reset, any style counts as new.
    if (gBuffer.style != style) {
        CTextPrinter::DrawBufferedText();
        gBuffer.style = style;
    }
}

void Add(std::u16string_view text, CVector2D position, float spaceGap) {
    // For example, 1000 plain characters become runs of 479, 479 and 42. An empty text still adds
    // a run.
    while (text.size() > kMaxRunLength) {
        const RunCut cut = CutRun(text.data(), spaceGap);
        AddRun(text.substr(0, cut.length), position, spaceGap);
        text.remove_prefix(cut.length);
        position.x += cut.width;
    }
    AddRun(text, position, spaceGap);
}

void Reset() {
    gBuffer.Empty();
    gBuffer.style.reset();
}

float GetIconSize() {
    return gBuffer.iconSize;
}

} // namespace TextBuffer

void CTextPrinter::DrawBufferedText() {
    if (!gVolatileCallbacks.IsAvailable()) {
        // Lines that cannot be drawn now are dropped, not kept, which also makes room for AddRun.
        gBuffer.Empty();
        return;
    }
    SceneRenderState::Set(SceneState::DepthTest, false);
    SceneRenderState::Set(SceneState::DepthWrite, false);
    if (gBuffer.runCount == 0) {
        return;
    }

    // Each batch starts with full-size icons and with bold and flash off, so a token left open
    // does not reach into the next batch.
    gBuffer.iconSize = FullIconSize();
    gBuffer.bold = false;
    gBuffer.flashing = false;
    GetFontSprite(gBuffer.runs[0].style).BindTexture();

    const TextChar* text = gBuffer.characters.data();
    for (size_t i = 0; i < gBuffer.runCount; ++i) {
        text = DrawRun(gBuffer.runs[i], text);
    }
    CScreenSprite::FlushGlyphQuads();
    gBuffer.Empty();
}
