#pragma once

#include "base/Rect2D.h"
#include "base/RgbaColour.h"
#include "frontend/text/TextString.h"

#include <cstdint>
#include <span>
#include <string_view>

enum class GameLanguage : int32_t;

enum class FontStyle : int16_t {
    Heading = 0,
    Standard = 1,
    Compact = 2,
    Display = 3, ///< Exists in the standard fonts only.
};

enum class FontSet : uint8_t { None, Standard, Russian, Japanese, Korean };

enum class WordBreakMode : uint8_t { Latin, Japanese };

/// Everything that the setters change. It persists from print to print, so every caller sets what it needs.
struct CTextPrinterState {
    RgbaColour colour{220, 220, 220, 0};    ///< Its alpha has the fade in it already.
    CVector2D scale{1.0f, 1.0f};            ///< A line is 16 units high at scale 1.
    float slant = 0.0f;                     ///< Rise of the baseline for each unit to the right; 0 is level.
    CVector2D slantReference{640.0f, 0.0f}; ///< A point of the slanted baseline.
    bool justify = false;
    bool centre = false;
    bool rightJustify = false;
    bool background = false;         ///< A box is drawn behind the text.
    bool backgroundOnlyText = false; ///< Keeps the box of centred text from spanning the centre size.
    bool proportional = true;
    bool shadowPass = false;  ///< The drop shadow of a span is being buffered.
    float alphaFade = 255.0f; ///< Applied to colours as they are set; 255 or more is none.
    RgbaColour backgroundColour{128, 128, 128, 128};
    float wrapX = 640.0f;          ///< Right limit of left-aligned and justified lines.
    float centreSize = 640.0f;     ///< Width limit of centred lines.
    float rightJustifyWrap = 0.0f; ///< Left limit of right-justified lines.
    FontStyle style = FontStyle::Heading;
    int16_t dropShadow = 0; ///< Offset in units; 0 is none.
    RgbaColour dropColour;
    bool flashPhase = false;
    uint32_t lastFlashTime = 0; ///< Game milliseconds.
    RgbaColour spareColour;     ///< Kept for callers; never drawn.
    int32_t edge = 0;           ///< Width of the black outline; 0 is none.
    float iconScale = 1.0f;
    CVector2D iconOffset;
    float lineGap = 2.0f; ///< Units between lines at scale 1.
};

/// Prints game text on the virtual screen. Lines are buffered, and drawn in batches of one font style.
///
/// Besides its tokens a text may hold icons of the touch controls, written as "::name::".
class CTextPrinter {
public:
    static inline CTextPrinterState state;

    // Fonts.

    /// Loads the fonts of the language in the options and resets the state. The loaders do nothing before this.
    static void InitForLanguage();
    /// Calls whichever of the four loaders the language needs.
    static void LoadFontsOf(GameLanguage language);
    static void LoadFonts();
    static void LoadRussianFont();
    static void LoadJapaneseFont();
    static void LoadKoreanFont();
    /// Gives the textures back, while the display library is still running.
    static void Shutdown();
    static FontSet GetFontSet();
    static bool HasLanguageFont() { return GetFontSet() != FontSet::None && GetFontSet() != FontSet::Standard; }

    /// Reads the glyphs of a language font whose picture is `textureSize` pixels square.
    static void LoadMetrics(std::string_view path, float textureSize);
    /// The advance of a character in the loaded language font, before scaling.
    static float GetGlyphWidth(TextChar code);
    static bool IsNoBreakCharacter(TextChar code);

    /// Makes the standard fonts come from a snapshot's deflated dictionary, which must stay alive. Call it before
    /// InitForLanguage.
    static void UseSnapshotFonts(std::span<const uint8_t> deflatedDictionary);

    // Settings.

    static void SetScale(float x, float y) { state.scale = {x, y}; }
    static void SetSlant(float slant) { state.slant = slant; }
    static void SetSlantRefPoint(float x, float y) { state.slantReference = {x, y}; }
    static void SetColour(RgbaColour colour);
    /// During a fade the shadow takes the text's alpha in place of its own.
    static void SetDropColour(RgbaColour colour);
    static void SetBackgroundColour(RgbaColour colour) { state.backgroundColour = colour; }
    static void SetSpareColour(RgbaColour colour);
    static void SetAlphaFade(float fade) { state.alphaFade = fade; }
    static void SetJustifyOn();
    /// Ends right-justification too.
    static void SetJustifyOff() { state.justify = state.rightJustify = false; }
    static void SetCentreOn();
    static void SetCentreOff() { state.centre = false; }
    static void SetRightJustifyOn();
    static void SetLeftAlign() { state.justify = state.centre = state.rightJustify = false; }
    static void SetWrapX(float x);
    static void SetRightJustifyWrap(float x);
    static void SetCentreSize(float width) { state.centreSize = width; }
    static void SetBackgroundOn() { state.background = true; }
    static void SetBackgroundOff() { state.background = false; }
    static void SetBackgroundOnlyTextOn() { state.backgroundOnlyText = true; }
    static void SetBackgroundOnlyTextOff() { state.backgroundOnlyText = false; }
    static void SetPropOn() { state.proportional = true; }
    static void SetPropOff() { state.proportional = false; }
    /// A style that the loaded fonts lack becomes the standard one.
    static void SetFontStyle(FontStyle style);
    static void SetDropShadowPosition(int16_t offset) { state.dropShadow = offset; }
    static void SetEdge(int32_t edge) { state.edge = edge; }
    static void SetLineGap(float gap) { state.lineGap = gap; }
    static void SetIconScale(float scale) { state.iconScale = scale; }
    static void SetIconOffsetX(float x) { state.iconOffset.x = x; }
    static void SetIconOffsetY(float y) { state.iconOffset.y = y; }

    // Printing.

    /// Switches shadow and outline off, resets the icon placement, and drops what is buffered.
    static void InitPerFrame();
    /// Lays the text out from (x, y). `outY` receives the y of its last line, which stays in the buffer.
    static void PrintString(const TextChar* text, int32_t* outY, float x, float y);
    static void PrintString(const TextChar* text, float x, float y) { PrintString(text, nullptr, x, y); }
    /// Prints so that the text ends at y.
    static void PrintStringFromBottom(const TextChar* text, float x, float y);
    /// Buffers one line, with its shadow and outline. `spaceGap` is added to the advance of every space.
    static void PrintSpan(const TextChar* first, const TextChar* last, float x, float y, float spaceGap);
    static void DrawBufferedText();
    /// For the end of a pass, and wherever later drawing must cover the text.
    static void DrawNow() { DrawBufferedText(); }

    // Measuring.

    /// Counts wrapped lines only: "~n~" is not looked for.
    static int16_t GetNumberLines(const TextChar* text, float x);
    /// The box that the background covers.
    static CRect2D GetTextRect(const TextChar* text, float x, float y);
    /// The width of the first word, or of the whole text.
    static float GetStringWidth(const TextChar* text, bool whole);
    /// `untilEnd` takes all the rest as one word.
    static float GetWordWidth(const TextChar* word, bool untilEnd, WordBreakMode mode);
    static const TextChar* FindNextWordBreak(const TextChar* word, bool untilEnd, WordBreakMode mode);
};
