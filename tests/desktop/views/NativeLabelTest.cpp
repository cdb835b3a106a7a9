/*
 * Lays out and paints labels and buttons in a ViewWindow and checks them through measured sizes
 * and painted pixels. AddLabel puts a label with a fixed font into the window, Paint renders, and
 * FindInk then gives the first and last column that hold text. FindInk goes by alpha, so it works
 * just for windows left without a background; on an opaque one each column would count as ink.
 * Positions are compared with a few pixels of slack, because glyphs rarely fill their space
 * exactly.
 */
#include "desktop/views/NativeLabel.h"
#include "desktop/views/NativeButton.h"
#include "desktop/views/ViewWindow.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Desktop {
namespace {

/// Columns of the picture, inside the given rows, that hold ink (any pixel not clear).
struct InkSpan {
    // Both stay at -1 if nothing was painted, so a test should rule that out before it compares
    // margins.
    int left = -1;
    int right = -1;
};

InkSpan FindInk(const ViewWindow& window, int top, int bottom) {
    InkSpan span;
    for (int x = 0; x < window.Width(); ++x) {
        for (int y = top; y < bottom; ++y) {
            // The top byte is the alpha. Requiring more than a quarter of full strength leaves out
            // the faintest edge pixels of smoothed glyphs.
            if ((window.PixelAt(x, y) >> 24) > 0x40) {
                // Columns are visited from left to right, so the first hit fixes the left edge and
                // each later one moves the right edge.
                span.left = span.left < 0 ? x : span.left;
                span.right = x;
                // One pixel is enough to mark the column.
                break;
            }
        }
    }
    return span;
}

std::shared_ptr<NativeLabel> AddLabel(ViewWindow& window, ViewRect frame, const char* text) {
    auto label = std::make_shared<NativeLabel>();
    label->SetFrame(frame);
    label->SetFont({"DejaVu Sans", 20.0, false});
    label->SetText(text);
    window.Root()->AddSubview(label);
    return label;
}

TEST(NativeLabelTest, EveryScriptOfTheTextsHasGlyphs) {
    ViewWindow window(320, 200);
    // An opaque white ground makes dark text show in the colour channels, which is why this test
    // reads a colour byte and not the alpha.
    window.Root()->SetBackgroundColour({1, 1, 1, 1});
    const char* texts[] = {"Welcome to the harbour", "Добро пожаловать", "港町へようこそ",
                           "항구에 오신 것을 환영합니다"};
    std::vector<std::shared_ptr<NativeLabel>> labels;
    for (int i = 0; i < 4; ++i) {
        // Rows of 36 pixels at steps of 40 leave a gap of 4, so ink found in one band belongs to
        // that text.
        labels.push_back(AddLabel(window, {4, 4 + i * 40.0, 312, 36}, texts[i]));
    }
    window.Paint();
    test::TempDir dir;
    EXPECT_TRUE(window.SavePng(dir.Path("scripts.png")));
    for (int i = 0; i < 4; ++i) {
        // DejaVu Sans has no Japanese or Korean glyphs, so the last two texts need another font
        // found on the machine. Ink alone would not prove it, as the box drawn for a missing glyph
        // is ink as well.
        EXPECT_EQ(labels[size_t(i)]->CountMissingGlyphs(), 0) << texts[i];
        const int top = 4 + i * 40;
        bool inked = false;
        for (int y = top; y < top + 36 && !inked; ++y) {
            for (int x = 0; x < 320 && !inked; ++x) {
                inked = (window.PixelAt(x, y) & 0xFF) < 0x40; // black text on white
            }
        }
        EXPECT_TRUE(inked) << texts[i];
    }
}

TEST(NativeLabelTest, WrapsAtTheWidthItIsGivenAndNowhereElse) {
    NativeLabel label;
    label.SetFont({"DejaVu Sans", 20.0, false});
    // Zero lines means no limit on their number.
    label.SetNumberOfLines(0);
    label.SetText("one two three four five six seven");
    // A width of zero means unbounded, so this gives the natural size of the text on one line.
    const ViewSize oneLine = label.SizeThatFits({0, 0});
    const ViewSize narrow = label.SizeThatFits({100, 0});
    EXPECT_GT(oneLine.width, 200);
    EXPECT_LE(narrow.width, 100);
    // The text is over 200 wide and has to break between words, so at a width of 100 it needs at
    // least three lines.
    EXPECT_GE(narrow.height, 3 * oneLine.height);
    // The alert measures at the largest float: one line, and no integer overflow on the way.
    const ViewSize huge = label.SizeThatFits({3.4028235e38, 3.4028235e38});
    EXPECT_EQ(huge.width, oneLine.width);
    EXPECT_EQ(huge.height, oneLine.height);
    label.SetNumberOfLines(1);
    // With a limit of one line the narrow width no longer makes the label taller.
    EXPECT_EQ(label.SizeThatFits({100, 0}).height, oneLine.height);
}

TEST(NativeLabelTest, OneLineKeepsTextUpToTheFirstLineBreak) {
    NativeLabel label;
    label.SetText("first\nsecond line that is longer");
    NativeLabel first;
    first.SetText("first");
    // Both labels keep their default font, so the widths match only if the longer second line is
    // left out of the measurement.
    EXPECT_EQ(label.SizeThatFits({0, 0}).width, first.SizeThatFits({0, 0}).width);
}

TEST(NativeLabelTest, AlignmentPlacesTheTextInItsBounds) {
    struct Case {
        TextAlignment alignment;
        int expectedLeftMargin; ///< -1: equal to the right margin
    };
    for (const Case c : {Case{TextAlignment::Left, 0}, Case{TextAlignment::Centre, -1}}) {
        ViewWindow window(300, 40);
        auto label = AddLabel(window, {0, 0, 300, 40}, "Harbour");
        label->SetAlignment(c.alignment);
        window.Paint();
        const InkSpan ink = FindInk(window, 0, 40);
        // An empty picture would give -1, which would pass the check of the left margin below.
        ASSERT_GE(ink.left, 0);
        if (c.expectedLeftMargin >= 0) {
            EXPECT_LE(ink.left, c.expectedLeftMargin + 3);
        } else {
            // The last column is 299, so this compares the two margins: ink from 110 to 189 leaves
            // 110 on both sides.
            EXPECT_NEAR(ink.left, 299 - ink.right, 3);
        }
    }
}

TEST(NativeLabelTest, ShrinkToFitKeepsOneLineInsideTheWidth) {
    ViewWindow window(300, 40);
    // The label is 60 wide in a window of 300, so text that ran past its frame would show in the
    // columns beyond.
    auto label = AddLabel(window, {0, 0, 60, 40}, "A very long harbour name");
    label->SetShrinkToFit(true);
    window.Paint();
    const InkSpan ink = FindInk(window, 0, 40);
    EXPECT_GE(ink.left, 0);
    EXPECT_LT(ink.right, 62);
}

TEST(NativeLabelTest, ButtonTitlesAreWhiteAndCentred) {
    ViewWindow window(200, 40);
    auto button = std::make_shared<NativeButton>();
    button->SetFrame({0, 0, 200, 40});
    button->Title().SetText("Go");
    window.Root()->AddSubview(button);
    window.Paint();
    const InkSpan ink = FindInk(window, 0, 40);
    ASSERT_GE(ink.left, 0);
    EXPECT_NEAR(ink.left, 199 - ink.right, 3);
    // Premultiplied white: every channel equals the alpha.
    bool white = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = ink.left; x <= ink.right; ++x) {
            const uint32_t p = window.PixelAt(x, y);
            const uint32_t alpha = p >> 24;
            // The lower bound on alpha matters: a clear pixel is zero in all channels and would
            // otherwise count as white.
            white = white || (alpha > 0x80 && (p & 0xFF) == alpha && ((p >> 8) & 0xFF) == alpha);
        }
    }
    EXPECT_TRUE(white);
    button->SetContentAlignment(ContentAlignment::Left);
    // The new alignment shows in the pixels after another Paint.
    window.Paint();
    EXPECT_LE(FindInk(window, 0, 40).left, 3);
}

} // namespace
} // namespace Desktop
