/*
 * Checks the button from both ends: some tests call its tap event directly with a chosen clock,
 * others send touches through the window to its native view. ButtonScene sets up the second path,
 * with a controller, a button at a known place and a counter as its delegate. The clock matters to
 * both, because a tap is dropped unless more than half a second has passed since the last accepted
 * one.
 */
#include "tavira/hal/common/Button.h"

#include "support/NativeHalViews.h"
#include "tavira/hal/common/Image.h"

#include <gtest/gtest.h>

namespace hal {
namespace {

class TapCounter : public Button::ButtonTappedDelegate {
public:
    void buttonTapped(Button*) override { ++taps; }
    void buttonMoved(Button*) override { ++moves; }
    int taps = 0;
    int moves = 0;
};

TEST(ButtonTest, ATapIsReportedAtMostOnceInHalfASecond) {
    struct Case {
        std::vector<uint64_t> tapTimes; ///< Platform milliseconds.
        int reported;
    };
    const Case cases[] = {
        {{600, 1000}, 1},       // 0.4 s apart
        {{600, 1200}, 2},       // 0.6 s apart
        {{600, 1100}, 1},       // exactly 0.5 s: dropped
        {{400}, 0},             // the clock starts at 0, and so does the last tap
        {{600, 1100, 1101}, 2}, // a dropped tap does not move the window
    };
    for (const Case& c : cases) {
        // The time of the last tap belongs to the button, so each case starts with a new one.
        NativeHalPlatform platform;
        SmartPointer<Button> button(new Button());
        TapCounter counter;
        button->tapDelegate = &counter;
        for (const uint64_t t : c.tapTimes) {
            platform.clock->now = t;
            button->controlEventTouchUpInside();
        }
        EXPECT_EQ(counter.taps, c.reported) << c.tapTimes.size() << " taps, first at " << c.tapTimes.front();
    }
}

TEST(ButtonTest, ATapWithoutADelegateStillStartsTheWindow) {
    NativeHalPlatform platform;
    SmartPointer<Button> button(new Button());
    platform.clock->now = 600;
    button->controlEventTouchUpInside();
    TapCounter counter;
    button->tapDelegate = &counter;
    // 400 ms after the first tap, so it is dropped. Had the tap at 600 not counted, this one would
    // be 1000 ms from the starting 0 and would be reported.
    platform.clock->now = 1000;
    button->controlEventTouchUpInside();
    EXPECT_EQ(counter.taps, 0);
}

/// A button in the window's top controller, with a text field beside it.
struct ButtonScene {
    explicit ButtonScene(NativeHalPlatform& p) : platform(p) {
        controller->SetView(std::make_shared<Desktop::NativeView>());
        platform.window.PushController(controller);
        button->setFrame({{10, 10}, {100, 40}}, false);
        button->tapDelegate = &counter;
        controller->View()->AddSubview(platform.native(button->getPlatformHandle())->shared_from_this());
        // Well past the half second after 0 in which a new button drops taps.
        platform.clock->now = 10000;
    }
    // Sends a move even when both points are equal. The clock then goes on by a second, so a
    // following tap is not dropped for coming too soon.
    void tap(Desktop::ViewPoint down, Desktop::ViewPoint up) {
        platform.window.Touch(1, Desktop::ViewTouchPhase::Down, down);
        platform.window.Touch(1, Desktop::ViewTouchPhase::Moved, up);
        platform.window.Touch(1, Desktop::ViewTouchPhase::Up, up);
        platform.clock->now += 1000;
    }

    NativeHalPlatform& platform;
    std::shared_ptr<Desktop::ViewController> controller = std::make_shared<Desktop::ViewController>();
    SmartPointer<Button> button{new Button()};
    TapCounter counter;
};

// Stands for a text field being edited. It gives up first responder when told of a tap outside,
// which ends the editing and lets the next tap through to the button.
class EditedField : public Desktop::NativeView, public iosEditingField {
public:
    bool IsTextField() const override { return true; }
    bool CanBecomeFirstResponder() const override { return true; }
    void tappedOutside() override {
        ++outside;
        ResignFirstResponder();
    }
    int outside = 0;
};

TEST(ButtonTest, TouchesOnTheNativeButtonEndInOneTapOnlyInside) {
    NativeHalPlatform platform;
    ButtonScene scene(platform);
    scene.tap({20, 20}, {30, 30});
    EXPECT_EQ(scene.counter.taps, 1);
    EXPECT_EQ(scene.counter.moves, 1);
    // The button covers 10 to 110 across and 10 to 50 down, so the finger lifts well outside it.
    scene.tap({20, 20}, {200, 200});
    EXPECT_EQ(scene.counter.taps, 1) << "lifted outside the button: cancelled";
}

TEST(ButtonTest, ATapWhileAFieldIsEditedOnlyEndsTheEditing) {
    NativeHalPlatform platform;
    ButtonScene scene(platform);
    auto field = std::make_shared<EditedField>();
    field->SetFrame({10, 100, 100, 30});
    scene.controller->View()->AddSubview(field);
    ASSERT_TRUE(field->BecomeFirstResponder());
    scene.tap({20, 20}, {20, 20});
    EXPECT_EQ(field->outside, 1);
    // The field takes this tap for itself; the button does not also act on it.
    EXPECT_EQ(scene.counter.taps, 0);
    scene.tap({20, 20}, {20, 20});
    EXPECT_EQ(scene.counter.taps, 1);
}

TEST(ButtonTest, TheNormalPictureSizesAndPaintsTheButton) {
    NativeHalPlatform platform;
    platform.resources->picture = std::make_shared<TestImage>(
        SolidPicture(300, 60, {0, 0, 255, 255}), Desktop::ViewRect{0, 0, 300, 60}, Desktop::ViewSize{300, 60});
    const ResourceManager::ImageData entry{.mipLevels = {{"atlas", {0, 0}, {300, 60}, {0, 0}, {300, 60}, 0}}};
    SmartPointer<Image> picture(new Image(&entry, 0, 35, 4));
    SmartPointer<Button> button(new Button());
    button->setBackgroundImages(picture, nullptr);
    EXPECT_EQ(button->getSize(), Size(300, 60));
    button->setPosition({0, 0}, false);
    button->applyFrame();
    platform.window.Root()->AddSubview(platform.native(button->getPlatformHandle())->shared_from_this());
    platform.window.Paint();
    // The picture is 300 points wide from the left edge, so 290 is painted opaque blue and 310 is
    // untouched.
    EXPECT_EQ(platform.window.PixelAt(290, 50), 0xFF0000FFu);
    EXPECT_EQ(platform.window.PixelAt(310, 50), 0u);

    button->setBackgroundImages(nullptr, nullptr);
    EXPECT_EQ(platform.debug->aborts + platform.debug->breaks, 0) << "a missing picture only writes a line";
    // Taking the picture away leaves the size it gave the button.
    EXPECT_EQ(button->getSize(), Size(300, 60));
}

TEST(ButtonTest, ContentAlignmentOutsideTheKindsCentres) {
    NativeHalPlatform platform;
    SmartPointer<Button> button(new Button());
    auto& raw = *dynamic_cast<Desktop::NativeButton*>(platform.native(button->getPlatformHandle()));
    // 1 and 3 are known kinds; 7 lies above the range and -1 below it, and both fall back to the
    // centre.
    for (const auto& [given, expected] :
         {std::pair{1, Desktop::ContentAlignment::Left}, std::pair{3, Desktop::ContentAlignment::Fill},
          std::pair{7, Desktop::ContentAlignment::Centre}, std::pair{-1, Desktop::ContentAlignment::Centre}}) {
        button->setContentAlignment(given);
        EXPECT_EQ(raw.GetContentAlignment(), expected) << given;
    }
}

} // namespace
} // namespace hal
