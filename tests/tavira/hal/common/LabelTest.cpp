/*
 * Sets fonts, colours, text and sizes on portable labels and checks what arrives at the native
 * label behind them, what is measured and what is drawn. The text size is kept on the portable
 * side and applied again with a frame, whereas reading the text asks the native side. Measured
 * sizes depend on the font, so they are compared with each other and not with fixed numbers.
 * Loading reports and pixels need the label to be under the window's root.
 */
#include "tavira/hal/common/Label.h"

#include "tavira/hal/common/Image.h"

#include "support/NativeHalViews.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace hal {
namespace {

/// The native label behind a portable one.
iosRawLabel& rawLabel(NativeHalPlatform& platform, Label& label) {
    // The cast gives null for any other kind of view and is dereferenced at once, so the handle
    // must be a label's.
    return *dynamic_cast<iosRawLabel*>(platform.native(label.getPlatformHandle()));
}

TEST(LabelTest, FontStylesPickFaceSizeAndOutline) {
    NativeHalPlatform platform;
    SmartPointer<Label> display(new Label());
    display->setFontStyle(FONT_STYLE_DISPLAY, 20.0f);
    EXPECT_EQ(rawLabel(platform, *display).Font().family, iosFontForFace("TallwickZRKInt")->family);
    EXPECT_EQ(rawLabel(platform, *display).Font().size, 20.0);
    EXPECT_FLOAT_EQ(rawLabel(platform, *display).outlineWidth, 1.0f);

    // A fresh label is used, so the outline of the display style cannot linger and hide what the
    // body style sets.
    SmartPointer<Label> body(new Label());
    body->setFontStyle(FONT_STYLE_BODY, 20.0f);
    EXPECT_EQ(rawLabel(platform, *body).outlineWidth, -1.0f);

    // A style beyond the presets writes a line and leaves the label as it was; it does not stop the game.
    body->setFontStyle(FONT_STYLE_COUNT, 30.0f);
    EXPECT_EQ(platform.debug->aborts + platform.debug->breaks, 0);
    // The refused style came with size 30, which must not be applied either.
    EXPECT_EQ(rawLabel(platform, *body).Font().size, 20.0);
}

TEST(LabelTest, TextSizeIsWholePointsAndEveryFrameAppliesItAgain) {
    NativeHalPlatform platform;
    SmartPointer<Label> fresh(new Label("harbour"));
    fresh->setFrame({{0, 0}, {100, 20}}, false);
    EXPECT_EQ(rawLabel(platform, *fresh).Font().size, 1.0) << "a new label shows 1-point text";

    fresh->setTextSize(13.7f);
    // The fraction is cut off, not rounded: 13.7 gives 13, where rounding would give 14.
    EXPECT_EQ(rawLabel(platform, *fresh).Font().size, 13.0);
    fresh->setTypeface(2);
    EXPECT_TRUE(rawLabel(platform, *fresh).Font().bold) << "any typeface bits give the bold face";
    EXPECT_EQ(rawLabel(platform, *fresh).Font().size, 13.0);
    // The platform is set to another size behind the label's back; a frame puts the kept size back.
    rawLabel(platform, *fresh).SetFont({"DejaVu Sans", 40.0, false});
    fresh->setFrame({{0, 0}, {120, 20}}, false);
    EXPECT_EQ(rawLabel(platform, *fresh).Font().size, 13.0);
}

TEST(LabelTest, ColoursAlignmentAndText) {
    NativeHalPlatform platform;
    SmartPointer<Label> label(new Label());
    struct ColourCase {
        uint32_t packed;
        Colour expected;
    };
    // The bytes of the packed word, from the highest down, fill the colour's fields in order:
    // 0x80FF8000 gives 128, 255, 128, 0. A highest byte of zero stays zero and is not taken as
    // opaque.
    for (const ColourCase& c :
         {ColourCase{0xFF000000u, namedColour::black}, ColourCase{0x00FFFFFFu, {0, 255, 255, 255}},
          ColourCase{0x80FF8000u, {128, 255, 128, 0}}}) {
        label->setTextColour(c.packed);
        EXPECT_EQ(label->getTextColour(), c.expected) << std::hex << c.packed;
    }
    label->setTextColour(namedColour::red);
    EXPECT_EQ(label->getTextColour(), namedColour::red);

    // The value 3 gives the same centred text as 0.
    for (const auto& [given, expected] :
         {std::pair{0, Desktop::TextAlignment::Centre}, std::pair{1, Desktop::TextAlignment::Left},
          std::pair{2, Desktop::TextAlignment::Right}, std::pair{3, Desktop::TextAlignment::Centre}}) {
        label->setTextAlignment(given);
        EXPECT_EQ(rawLabel(platform, *label).Alignment(), expected) << given;
    }

    label->setText("Sign in");
    // The native text is changed without the label's knowledge, so the two getters below must
    // differ.
    rawLabel(platform, *label).SetText("changed natively");
    EXPECT_STREQ(label->getText(), "changed natively") << "the platform's text, not the kept copy";
    EXPECT_EQ(label->getKeptText(), "Sign in");
}

TEST(LabelTest, MeasuringWrapsAtTheCurrentWidthOnly) {
    NativeHalPlatform platform;
    SmartPointer<Label> label(new Label("one two three four five six seven eight"));
    label->setTextSize(20.0f);
    const Size unbounded = label->getActualSize(); // the width is still 0: no wrapping
    label->setSize({120.0f, 30.0f}, false);
    const Size wrapped = label->getActualSize();
    EXPECT_LE(wrapped.width, 120.0f);
    // Eight words at 20 points do not fit two lines of width 120, so the height must exceed twice
    // that of the single line.
    EXPECT_GT(wrapped.height, 2.0f * unbounded.height);

    // The alert's way: the largest float as the size, then a measurement that does not wrap.
    label->setSize({3.4028235e38f, 3.4028235e38f}, false);
    EXPECT_EQ(label->getActualSize(), unbounded);

    label->setSize({120.0f, 30.0f}, false);
    // The size is the one that wrapped before, so the single-line height can only come from this
    // call.
    label->disallowWrapping();
    EXPECT_EQ(label->getActualSize().height, unbounded.height);
}

TEST(LabelTest, AutoResizeFitsTheTextAndTheOutline) {
    NativeHalPlatform platform;
    SmartPointer<Label> plain(new Label("Welcome"));
    plain->setTextSize(20.0f);
    SmartPointer<Label> outlined(new Label("Welcome"));
    outlined->setTextSize(20.0f);
    outlined->setBlackOutlineWidth(1.0f);
    // Turning this on resizes the label at once, from a size of zero, so text, font and outline
    // are set beforehand.
    plain->setAutoResize(true);
    outlined->setAutoResize(true);
    EXPECT_GT(plain->getSize().width, 50.0f);
    // The outline of 1 lies on both sides of the text, which adds 2 to the width and 2 to the
    // height.
    EXPECT_EQ(outlined->getSize().width, plain->getSize().width + 2.0f);
    EXPECT_EQ(outlined->getSize().height, plain->getSize().height + 2.0f);
}

TEST(LabelTest, ALabelReportsLoadingWhenItEntersOrLeavesTheWindow) {
    struct Loaded : View::ViewDelegate {
        void viewLoaded() override { ++count; }
        int count = 0;
    };
    NativeHalPlatform platform;
    SmartPointer<View> holder(new View());
    SmartPointer<Label> label(new Label("Alert"));
    Loaded labelLoads;
    Loaded holderLoads;
    label->setViewDelegate(&labelLoads);
    holder->setViewDelegate(&holderLoads);
    // The label gains a superview here but no window, and the holder gains neither, so neither of
    // them reports.
    holder->addSubview(label);
    EXPECT_EQ(labelLoads.count, 0) << "not in the window yet";
    EXPECT_EQ(holderLoads.count, 0);
    // This shared pointer keeps the native view alive through its removal from the root.
    auto native = platform.native(holder->getPlatformHandle())->shared_from_this();
    platform.window.Root()->AddSubview(native);
    EXPECT_EQ(labelLoads.count, 1);
    EXPECT_EQ(holderLoads.count, 1) << "a plain view reports joining a superview";
    // The label leaves the window along with its holder and reports again; the plain view reports
    // joining a superview, not leaving it.
    native->RemoveFromSuperview();
    EXPECT_EQ(labelLoads.count, 2) << "and a label reports leaving the window too";
    EXPECT_EQ(holderLoads.count, 1);
}

TEST(LabelTest, EveryScriptAndTheOutlinedDisplayFaceDrawWithoutMissingGlyphs) {
    NativeHalPlatform platform;
    // This background is neither black nor white, so the pixels counted later can come only from
    // the text and its outline. In bytes it is 33 66 B3, the value the last pixel check expects.
    platform.window.Root()->SetBackgroundColour({0.2, 0.4, 0.7, 1.0});
    const char* texts[] = {"Sign in to the harbour", "Войти в гавань", "港でサインイン", "항구에 로그인"};
    std::vector<SmartPointer<Label>> labels;
    // The first four labels carry one script each at 24 points and the fifth the display face, in
    // strips that begin 45 apart.
    for (int i = 0; i < 5; ++i) {
        SmartPointer<Label> label(new Label(i < 4 ? texts[i] : "HARBOUR"));
        label->setFrame({{10.0f, 10.0f + 45.0f * float(i)}, {380.0f, 40.0f}}, false);
        if (i == 4) {
            label->setFontStyle(FONT_STYLE_DISPLAY, 30.0f);
        } else {
            label->setTextSize(24.0f);
        }
        label->setTextColour(namedColour::white);
        platform.window.Root()->AddSubview(platform.native(label->getPlatformHandle())->shared_from_this());
        EXPECT_EQ(rawLabel(platform, *label).CountMissingGlyphs(), 0) << label->getText();
        // The list keeps each label alive beyond its turn of the loop, until the window has been
        // painted.
        labels.push_back(label);
    }
    EXPECT_TRUE(platform.window.Paint());
    // The display text has its black outline: dark pixels right beside white ones.
    int white = 0;
    int black = 0;
    // Only the display label's strip is scanned: it begins at y = 10 + 45 * 4 = 190 and is 40
    // high.
    for (int y = 190; y < 230; ++y) {
        for (int x = 10; x < 390; ++x) {
            const uint32_t p = platform.window.PixelAt(x, y);
            // The mask drops the alpha byte, and blended edge pixels count as neither colour.
            white += (p & 0xFFFFFFu) == 0xFFFFFFu;
            black += (p & 0xFFFFFFu) == 0;
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(black, 50);
    // An atlas picture beside them: the cut-out (8, 0, 8, 8) of a 16 x 8 atlas whose right half is yellow.
    std::vector<uint8_t> atlas;
    for (int i = 0; i < 16 * 8; ++i) {
        const bool right = i % 16 >= 8;
        // The left half becomes red, so a cut-out taken from the wrong place would not give the
        // expected yellow.
        atlas.insert(atlas.end(), {255, uint8_t(right ? 255 : 0), 0, 255});
    }
    platform.resources->picture = std::make_shared<TestImage>(Desktop::NativeImage::FromRgba(16, 8, atlas),
                                                              Desktop::ViewRect{8, 0, 8, 8}, Desktop::ViewSize{8, 8});
    const ResourceManager::ImageData entry{.mipLevels = {{"atlas", {8, 0}, {8, 8}, {0, 0}, {8, 8}, 0}}};
    SmartPointer<ImageView> picture(new ImageView());
    picture->setImage(SmartPointer<Image>(new Image(&entry, 0, 35, 1)));
    picture->setPosition({350.0f, 250.0f}, false);
    // The position was set with false, and this call then puts the view's frame in place before
    // the paint.
    picture->applyFrame();
    platform.window.Root()->AddSubview(platform.native(picture->getPlatformHandle())->shared_from_this());
    platform.window.Paint();
    // The picture is 8 wide from x 350, so 354 lies inside it and 359 is just past its last
    // column, 357.
    EXPECT_EQ(platform.window.PixelAt(354, 254), 0xFFFFFF00u);
    EXPECT_EQ(platform.window.PixelAt(359, 254), 0xFF3366B3u) << "the cut-out ends with the picture";

    test::TempDir dir;
    // Only the success of the writing is checked, not the content of the picture.
    EXPECT_TRUE(platform.window.SavePng(dir.Path("labels.png")));
}

} // namespace
} // namespace hal
