#include "frontend/text/TextPrinter.h"
#include "frontend/text/ScreenSprite.h"
#include "frontend/text/Text.h"
#include "support/TextFixture.h"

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
    EXPECT_EQ(CTextPrinter::GetStringWidth(u"#~r~+\x01 -", false), 56.0f);
    EXPECT_EQ(CTextPrinter::GetStringWidth(u"#~r~+\x01 -", true), 90.0f);

    CTextPrinter::SetWrapX(170.0f);
    EXPECT_EQ(CTextPrinter::GetNumberLines(u"# #", 100.0f), 1);
    EXPECT_EQ(CTextPrinter::GetNumberLines(u"# #", 101.0f), 2);
    EXPECT_EQ(CTextPrinter::GetNumberLines(u"########## ", 100.0f), 1);
    EXPECT_EQ(CTextPrinter::GetTextRect(u"#~n~~n~#", 100.0f, 10.0f), CRect2D(96.0f, 10.0f, 170.0f, 14.0f + 3 * 18.0f));
}

TEST(TextPrinter, DrawsWrappedCentredOutlinedTextInItsTokensColours) {
    test::TextFixture screen;
    screen.Begin2D();
    CTextPrinter::SetColour(kWhite);
    CTextPrinter::SetScale(2.0f, 2.0f);
    CTextPrinter::SetCentreOn();
    CTextPrinter::SetCentreSize(200.0f);
    CTextPrinter::SetEdge(2);
    int32_t lastLineY = 0;
    CTextPrinter::PrintString(u"++ +~r~+~n~+", &lastLineY, 320.0f, 100.0f);
    CTextPrinter::DrawNow();

    EXPECT_EQ(lastLineY, 172);
    const CRect2D white = screen.BoundsOf(kWhite);
    const CRect2D red = screen.BoundsOf(kTokenRed);
    EXPECT_NEAR(white.Centre().x, 306.0f, 3.0f); // A wrapped line is centred with its trailing space.
    EXPECT_TRUE(white.top > 100.0f && white.bottom > 136.0f && white.bottom < 172.0f);
    EXPECT_TRUE(red.top > 136.0f && red.bottom > 172.0f && red.right > 340.0f);
    EXPECT_NEAR(screen.BoundsOf(kBlack).top, white.top - 2.0f, 1.0f);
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

} // namespace
