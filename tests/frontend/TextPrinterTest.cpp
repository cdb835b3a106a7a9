#include "frontend/text/TextPrinter.h"
#include "base/ScopedValue.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/text/Fonts.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "render/scene/SceneRenderState.h"
#include "render/scene/SceneTexture.h"
#include "streaming/TexDictionaryPool.h"
#include "support/TextFixture.h"

#include <string>

namespace {

constexpr RgbaColour kWhite{255, 255, 255};
constexpr RgbaColour kBlack{0, 0, 0};
constexpr RgbaColour kTokenRed{174, 0, 0};

// In the heading style a space is 14 units wide, "#" and "+" are 28, "-" is 20, and a line is 18 high.

TEST(TextPrinter, FindsTheEndOfAWord) {
    struct Case {
        const TextChar* text;
        GameLanguage language;
        WordBreakMode mode;
        ptrdiff_t length;
    };
    constexpr auto kLatin = WordBreakMode::Latin;
    constexpr auto kJapanese = WordBreakMode::Japanese;
    const ScopedValue language(gOptions.language);
    for (const Case c : {Case{u"ab cd", GameLanguage::English, kLatin, 2},
                         {u"a~x y~b c", GameLanguage::English, kLatin, 7},
                         {u"ab ? c", GameLanguage::French, kLatin, 4},
                         {u"a-b c", GameLanguage::English, kLatin, 3},
                         {u"a-b c", GameLanguage::German, kLatin, 2},
                         {u"a~N~b", GameLanguage::English, kLatin, 1},
                         {u"a~never closed", GameLanguage::English, kLatin, 14},
                         {u"\u0200\u0201", GameLanguage::Japanese, kJapanese, 1},
                         {u"a::A::b", GameLanguage::Japanese, kJapanese, 6},
                         {u"a::open", GameLanguage::Japanese, kJapanese, 7}}) {
        gOptions.language = c.language;
        EXPECT_EQ(CTextPrinter::FindNextWordBreak(c.text, false, c.mode) - c.text, c.length)
            << TextString::ToAscii(c.text);
    }
}

TEST(TextPrinter, MeasuresWordsLinesAndTheBox) {
    const ScopedValue defaults(CTextPrinter::state, CTextPrinterState()); // Earlier cases may leave any settings.
    EXPECT_EQ(CTextPrinter::GetStringWidth(u"#~r~+\x01 -", false), 56.0f);
    EXPECT_EQ(CTextPrinter::GetStringWidth(u"#~r~+\x01 -", true), 90.0f);

    CTextPrinter::SetWrapX(170.0f);
    EXPECT_EQ(CTextPrinter::GetNumberLines(u"# #", 100.0f), 1);
    EXPECT_EQ(CTextPrinter::GetNumberLines(u"# #", 101.0f), 2);
    EXPECT_EQ(CTextPrinter::GetNumberLines(u"########## ", 100.0f), 1);
    EXPECT_EQ(CTextPrinter::GetTextRect(u"#~n~~n~#", 100.0f, 10.0f), CRect2D(96.0f, 10.0f, 170.0f, 14.0f + 3 * 18.0f));
}

TEST(TextPrinter, DrawsWrappedCentredOutlinedTextInItsTokensColoursWithAnIcon) {
    constexpr RgbaColour kGrey{200, 200, 200}; // Not the white of the icon's ring and figure.
    constexpr RgbaColour kIconDisc{38, 52, 66};
    test::TextFixture screen;
    TouchscreenControls::CreateControls();
    const ScopeExit noControls(&TouchscreenControls::Destroy);
    screen.FinishLoading();
    screen.Begin2D();
    CTextPrinter::SetColour(kGrey);
    CTextPrinter::SetScale(2.0f, 2.0f);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(200.0f);
    CTextPrinter::SetEdge(2);
    int32_t lastLineY = 0;
    // At scale 2: "++ " is 140 wide, and "+~r~+::JUMP::" 56 + 56 + an icon of 80, so it is a line of its own.
    CTextPrinter::PrintString(u"++ +~r~+::JUMP::~n~+", &lastLineY, 320.0f, 100.0f);
    CTextPrinter::DrawNow();
    gTouchControls->FlushQueuedSprites();

    EXPECT_EQ(lastLineY, 172);
    const CRect2D grey = screen.BoundsOf(kGrey);
    const CRect2D red = screen.BoundsOf(kTokenRed);
    const CRect2D icon = screen.BoundsOf(kIconDisc);
    // Lines 1 and 2 start at 320 - 140 / 2 and 320 - 192 / 2; the red begins with line 2's second glyph, at 280.
    EXPECT_TRUE(grey.left > 224.0f && grey.left < 240.0f && grey.right < 365.0f) << grey.left << " " << grey.right;
    EXPECT_TRUE(grey.top > 100.0f && grey.bottom > 136.0f && grey.bottom < 172.0f);
    EXPECT_TRUE(red.left > 280.0f && red.left < 296.0f) << red.left;
    EXPECT_TRUE(red.top > 136.0f && red.bottom > 172.0f); // Line 3 keeps the colour.
    // The icon follows at 336, 80 square, centred on the line's 40 units of height.
    EXPECT_NEAR(icon.Centre().x, 376.0f, 3.0f);
    EXPECT_NEAR(icon.Centre().y, 156.0f, 3.0f);
    EXPECT_GT(icon.Width(), 60.0f);
    EXPECT_NEAR(screen.BoundsOf(kBlack).top, grey.top - 2.0f, 1.0f);
}

TEST(TextPrinter, RightJustifiedTextEndsShortOfItsX) {
    test::TextFixture screen;
    const auto bounds = [&screen](const TextChar* text, float x) {
        screen.Begin2D();
        CTextPrinter::SetColour(kWhite);
        CTextPrinter::PrintString(text, x, 100.0f);
        CTextPrinter::DrawNow();
        return screen.BoundsOf(kWhite);
    };
    // "++" is 56 wide, so its last line starts at 600 - 0.935 * 56; a trailing space changes nothing.
    const CRect2D leftAligned = bounds(u"++", 600.0f - 0.935f * 56.0f);
    ASSERT_LT(leftAligned.left, leftAligned.right);
    CTextPrinter::SetRightJustifyOn();
    for (const TextChar* text : {u"++", u"++ "}) {
        EXPECT_EQ(bounds(text, 600.0f), leftAligned);
    }
}

TEST(TextPrinter, SurvivesOverLongAndBrokenText) {
    test::TextFixture screen;
    screen.Begin2D();
    CTextPrinter::SetColour(kWhite);
    std::u16string text = u"\x05\xFFFF";
    for (int i = 0; i < 400; ++i) {
        text += u"~h~";
    }
    CTextPrinter::PrintString((text + u"~r~#::open").c_str(), 100.0f, 100.0f);
    CTextPrinter::PrintString((u'~' + std::u16string(2000, u'a')).c_str(), 100.0f, 1000.0f);
    CTextPrinter::DrawNow();
    EXPECT_NEAR(screen.BoundsOf(kTokenRed).Centre().x, 114.0f, 2.0f);
}

TEST(TextPrinter, EveryLanguageDrawsAsWideAsItMeasures) {
    test::TextFixture screen;
    for (const GameLanguage language : {GameLanguage::Russian, GameLanguage::Japanese, GameLanguage::French}) {
        gOptions.language = language;
        CText::Global().Load();
        CTextPrinter::LoadFontsOf(language);
        screen.FinishLoading();
        screen.Begin2D();

        const TextChar* text = CText::LookupGlobal("ST_DAMA");
        CTextPrinter::SetColour(kWhite);
        CTextPrinter::SetFontStyle(FontStyle::Standard);
        CTextPrinter::SetScale(1.0f, 2.0f);
        CTextPrinter::PrintString(text, 10.0f, 100.0f);
        CTextPrinter::DrawNow();
        const float width = CTextPrinter::GetStringWidth(text, true);
        EXPECT_GT(width, 100.0f);
        EXPECT_NEAR(screen.BoundsOf(kWhite).Width(), width, width * 0.1f);
    }
}

TEST(TextPrinter, ReadsTheGlyphsOfAMetricsFileInEitherForm) {
    test::TextFixture screen(GameLanguage::Japanese);
    // Nine characters are too few for a glyph, however the line ends.
    std::string metrics = "JapaneseFont\n5\n1 2 3 4\n7 0 0 9 9\r\n7 0 0 9 9\n32 0 0 8 16\n";
    for (int i = 0; i < 12; ++i) {
        metrics += "58 16 0 10 16\n"; // ':' may not start a line, but only ten such glyphs are kept.
    }
    metrics += "12288 0 0 30 16\n65 16 32 20 16\n66 16 32 20,16\n";
    screen.bundle.WriteText("Textures_Shared/fonts/Probe.met", metrics);
    constexpr TextChar kLetter = 32 + 14; // The glyph of a text code is the line after "5", less 32.

    CTextPrinter::LoadMetrics("Textures_Shared\\fonts\\Probe.met", 1024.0f);
    EXPECT_EQ(CTextPrinter::GetGlyphWidth(kLetter), 20.0f);
    EXPECT_EQ(FindLanguageGlyph(kLetter)->uvs, CRect2D(16.0f / 1024, 32.0f / 1024, 36.0f / 1024, 48.0f / 1024));
    // The numbers are read as by "%d %d %d %d %d": a comma ends the reading, and the height stays 0.
    EXPECT_EQ(FindLanguageGlyph(kLetter + 1)->width, 20);
    EXPECT_EQ(FindLanguageGlyph(kLetter + 1)->height, 0);
    EXPECT_EQ(CTextPrinter::GetGlyphWidth(u' '), 16.0f);
    EXPECT_EQ(CTextPrinter::GetGlyphWidth(32 + 13), 16.0f); // The ideographic space.
    EXPECT_TRUE(IsKeptFromLineStart(32 + 10));
    EXPECT_FALSE(IsKeptFromLineStart(32 + 11));
    for (const TextChar nothing : {TextChar{5}, TextChar{0x8000}, TextChar{0xFFFF}}) {
        EXPECT_EQ(CTextPrinter::GetGlyphWidth(nothing), 0.0f) << int{nothing};
        EXPECT_EQ(FindLanguageGlyph(nothing), nullptr) << int{nothing};
    }

    // The Russian form gives the far corner, and its widths are 0.62 of the pixels.
    CTextPrinter::LoadFontsOf(GameLanguage::Russian);
    CTextPrinter::LoadMetrics("Textures_Shared\\fonts\\Probe.met", 1024.0f);
    EXPECT_FLOAT_EQ(CTextPrinter::GetGlyphWidth(kLetter), 4.0f * 0.62f);
    EXPECT_EQ(CTextPrinter::GetGlyphWidth(u' '), 11.0f);
    EXPECT_FALSE(IsKeptFromLineStart(32 + 1));
}

TEST(ScreenSprite, CornerOrderStartsAtTheBottomLeft) {
    test::TextFixture screen;
    screen.WritePng("Textures_Shared/hud/halves.png",
                    sample::Image::Generate(8, 8, [](int, int y) { return y < 4 ? kWhite : kTokenRed; }));
    CScreenSprite sprite;
    sprite.LoadPng("halves");
    screen.FinishLoading();
    screen.Begin2D();

    sprite.Draw(0.0f, 0.0f, 100.0f, 100.0f, kWhite);
    CScreenSprite::DrawSolidRect4Colours({200.0f, 0.0f, 400.0f, 200.0f}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, kWhite);
    CScreenSprite::DrawSolidRect({500.0f, 0.0f, 1.0e9f, 100.0f}, {255, 255, 255, 128});

    EXPECT_TRUE(test::ColourIs(screen.PixelAt(50, 25), 255, 255, 255));
    EXPECT_TRUE(test::ColourIs(screen.PixelAt(50, 75), 174, 0, 0));
    EXPECT_TRUE(test::ColourIs(screen.PixelAt(200, 199), 255, 0, 0, 4));
    EXPECT_TRUE(test::ColourIs(screen.PixelAt(399, 199), 0, 255, 0, 4));
    EXPECT_TRUE(test::ColourIs(screen.PixelAt(200, 0), 0, 0, 255, 4));
    EXPECT_TRUE(test::ColourIs(screen.PixelAt(639, 50), 128, 128, 160));
}

// The solid fills leave blending as they find it unless a colour is translucent, and never switch it off. A fill of
// invisible black shows which: blending keeps the white under it, without blending the black is written.
TEST(ScreenSprite, OnlyATranslucentFillSwitchesBlendingOnAndItStaysOn) {
    test::TextFixture screen;
    screen.Begin2D();
    // Switching blending off also drops the blend mode, which only the factors bring back.
    const auto blendingOff = [] {
        SceneRenderState::Set(SceneState::BlendEnable, false);
        SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    };
    constexpr RgbaColour kInvisible{0, 0, 0, 0};
    const auto invisibleFill = [kInvisible](float left) {
        CScreenSprite::DrawSolidRect4Colours({left, 0.0f, left + 50.0f, 50.0f}, kInvisible, kInvisible, kInvisible,
                                             kInvisible);
    };

    blendingOff();
    CScreenSprite::DrawSolidRect(kWholeScreen, kWhite);
    invisibleFill(0.0f);
    EXPECT_TRUE(test::ColourIs(screen.PixelAt(25, 25), 0, 0, 0));

    blendingOff();
    CScreenSprite::DrawSolidRect({100.0f, 100.0f, 150.0f, 150.0f}, {0, 0, 0, 128});
    invisibleFill(100.0f);
    CScreenSprite::DrawSolidRect({200.0f, 100.0f, 250.0f, 150.0f}, kWhite);
    invisibleFill(200.0f);
    EXPECT_TRUE(test::ColourIs(screen.PixelAt(125, 125), 127, 127, 127));
    EXPECT_TRUE(test::ColourIs(screen.PixelAt(125, 25), 255, 255, 255));
    EXPECT_TRUE(test::ColourIs(screen.PixelAt(225, 25), 255, 255, 255));

    // One translucent corner is enough for the free quad.
    blendingOff();
    CScreenSprite::DrawSolidQuad4Colours(kWhite, kWhite, kWhite, {255, 255, 255, 254}, {300, 100}, {350, 100},
                                         {300, 50}, {350, 50});
    invisibleFill(300.0f);
    EXPECT_TRUE(test::ColourIs(screen.PixelAt(325, 25), 255, 255, 255));
}

// Glyph quads wait in the batch until it is flushed, or until the 96th arrives, which sends the full batch at once.
TEST(ScreenSprite, GlyphQuadsGoOutWhenFlushedOrNinetySixAtATime) {
    test::TextFixture screen;
    screen.Begin2D();
    SceneRenderState::SetTexture(nullptr);
    constexpr RgbaColour kRed{255, 0, 0};
    // Quad i is a square of 10 units, 16 to a row, 40 units apart.
    const auto corner = [](int quad) { return CVector2D{40.0f * (quad % 16), 40.0f * (quad / 16)}; };
    const auto add = [&corner, kRed](int quad) {
        const CVector2D at = corner(quad);
        CScreenSprite::AddGlyphQuad({at.x, at.y, at.x + 10.0f, at.y + 10.0f}, kRed, {});
    };
    const auto drawn = [&corner, &screen](int quad) {
        const CVector2D at = corner(quad);
        return test::ColourIs(screen.PixelAt(static_cast<int>(at.x) + 5, static_cast<int>(at.y) + 5), 255, 0, 0);
    };

    for (int quad = 0; quad < 95; ++quad) {
        add(quad);
    }
    EXPECT_FALSE(drawn(0));
    add(95);
    EXPECT_TRUE(drawn(0));
    EXPECT_TRUE(drawn(95));

    add(96);
    EXPECT_FALSE(drawn(96));
    CScreenSprite::FlushGlyphQuads();
    EXPECT_TRUE(drawn(96));
}

TEST(ScreenSprite, DrawsAgainOnADisplayStartedAfresh) {
    for (int display = 0; display < 2; ++display) {
        test::TextFixture screen;
        screen.Begin2D();
        CTextPrinter::SetColour(kWhite);
        CTextPrinter::PrintString(u"#", 100.0f, 100.0f);
        CTextPrinter::DrawNow();
        const CRect2D text = screen.BoundsOf(kWhite);
        EXPECT_TRUE(text.left > 100.0f && text.left < text.right && text.right < 128.0f) << display;
    }
}

TEST(ScreenSprite, HoldsOneReferenceAndRefusesOverLongNames) {
    test::TextFixture screen;
    const SceneTexture* font = GetFontSprite(FontStyle::Standard).GetTexture();
    ASSERT_NE(font, nullptr);
    const int32_t references = font->refCount;
    {
        CScreenSprite sprite;
        CTexDictionaryPool::PushCurrent();
        CTexDictionaryPool::SetCurrent(CTexDictionaryPool::FindSlot("fonts"));
        sprite.SetTextureWithMask("font1", "font1m");
        sprite.SetTextureWithMask("font1", "font1m");
        CTexDictionaryPool::PopCurrent();
        EXPECT_EQ(sprite.GetTexture(), font);
        EXPECT_EQ(font->refCount, references + 1);
    }
    EXPECT_EQ(font->refCount, references);

    CScreenSprite named;
    named.LoadPng(std::string(SceneTexture::kMaxNameLength + 1, 'a').c_str());
    EXPECT_EQ(named.GetTexture(), nullptr);
}

} // namespace
