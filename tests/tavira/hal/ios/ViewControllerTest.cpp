/*
 * Drives the view controllers through a desktop window: how a view moves for the keyboard, how
 * editing ends, which orientations are accepted and what the splash screen builds. The keyboard
 * tests post notifications by static calls, and a controller reacts only after viewWillAppear. The
 * splash tests write pictures into a temporary folder, call one of the construct methods and then
 * check the created views or the painted pixels. Screen size, root folders, debug object and host
 * window are global state that has to be in place before the code under test runs.
 */
#include "tavira/hal/ios/ViewController.h"

#include "desktop/Screenshot.h"
#include "desktop/views/ViewWindow.h"
#include "platform/Paths.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/ios/NavigationController.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include "support/FakeHalPlatform.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>

namespace {

// These two answers let a plain native view take the focus and pass for a text field, with no real
// input control.
class Field final : public Desktop::NativeView {
public:
    bool CanBecomeFirstResponder() const override { return true; }
    bool IsTextField() const override { return true; }
};

struct KeyboardCase {
    // The field is 40 points high, so its lower edge lies 20 below this: a centre of 600 gives
    // 620.
    double fieldCentreY;
    // When the field is covered, the view's top moves up by the covered height plus 5. For the
    // first row that is 468 - 620 - 5 = -157.
    double expectedTop;
};

TEST(ViewController, TheViewRisesSoThatTheEditedFieldClearsTheKeyboard) {
    // A window of 768 points and a keyboard of 300: 468 stay visible.
    const KeyboardCase cases[] = {
        {600.0, 468.0 - 620.0 - 5.0}, // Lower edge at 620.
        {448.0, 0.0},                 // Lower edge exactly at the keyboard's top.
        {100.0, 0.0},
    };
    for (const KeyboardCase& row : cases) {
        Desktop::ViewWindow window(1024, 768);
        auto controller = std::make_shared<iosLandscapeViewController>();
        controller->SetView(std::make_shared<Desktop::NativeView>());
        window.PushController(controller);
        auto field = std::make_shared<Field>();
        field->SetBounds({0.0, 0.0, 200.0, 40.0});
        field->SetCentre({300.0, row.fieldCentreY});
        // The field sits one level below the view's direct children, so the search for the first
        // responder has to go down through nested views.
        auto box = std::make_shared<Desktop::NativeView>();
        box->AddSubview(field);
        controller->View()->AddSubview(box);
        ASSERT_TRUE(field->BecomeFirstResponder());
        EXPECT_EQ(iosViewController::getTextFieldSubViewFirstResponder(controller->View().get()), field.get());

        // Not yet shown: the notification does not reach it.
        iosViewController::postKeyboardWillShow({{0.0, 468.0, 1024.0, 300.0}});
        EXPECT_FALSE(controller->keyboardOnScreen);
        // From this call on the controller hears keyboard notifications; the same one posted a
        // moment ago left it unchanged.
        controller->viewWillAppear(false);
        iosViewController::postKeyboardWillShow({{0.0, 468.0, 1024.0, 300.0}});
        EXPECT_EQ(controller->View()->Frame().y, row.expectedTop) << row.fieldCentreY;
        EXPECT_EQ(controller->keyboardSize.height, 300.0);

        // Hiding undoes all of it: the top returns to 0 and the stored keyboard size is cleared,
        // whether or not the view had moved.
        iosViewController::postKeyboardDidHide();
        EXPECT_EQ(controller->View()->Frame().y, 0.0);
        EXPECT_FALSE(controller->keyboardOnScreen);
        EXPECT_EQ(controller->keyboardSize.height, 0.0);
        // Pairs with viewWillAppear, before this row's controller and window are destroyed and the
        // next row makes new ones.
        controller->viewDidDisappear(false);
    }
}

TEST(ViewController, LeavingTheWindowEndsTheEditingOfTheShownController) {
    Desktop::ViewWindow window(1024, 768);
    // The navigation controller used below is a bare temporary that is given no window, so the
    // host window is its way to the shown controller.
    iosSetHostWindow(&window);
    auto controller = std::make_shared<iosLandscapeViewController>();
    controller->SetView(std::make_shared<Desktop::NativeView>());
    window.PushController(controller);
    auto field = std::make_shared<Field>();
    controller->View()->AddSubview(field);
    ASSERT_TRUE(field->BecomeFirstResponder());
    iosNavigationController().resignFirstResponder();
    EXPECT_FALSE(field->IsFirstResponder());
    // The window is local to this test, so the global pointer must be cleared before it is
    // destroyed.
    iosSetHostWindow(nullptr);
}

TEST(ViewController, PortraitAndLandscapeDifferOnlyInWhereTheyRotate) {
    iosPortraitViewController portrait;
    iosLandscapeViewController landscape;
    const bool portraitAnswers[] = {true, true, false, false};
    const bool landscapeAnswers[] = {false, false, true, true};
    // Orientations count from 1 and the arrays from 0. Portrait accepts 1 and 2, landscape 3 and
    // 4.
    for (int32_t orientation = 1; orientation <= 4; ++orientation) {
        EXPECT_EQ(portrait.shouldAutorotateToInterfaceOrientation(orientation), portraitAnswers[orientation - 1]);
        EXPECT_EQ(landscape.shouldAutorotateToInterfaceOrientation(orientation), landscapeAnswers[orientation - 1]);
    }
    // 24 is 8 + 16, bits 3 and 4, the same two numbers that come back below as right and left.
    EXPECT_EQ(portrait.supportedInterfaceOrientations(), 24u);
    int32_t left = 0;
    int32_t right = 0;
    portrait.getShouldAutoRotateToInterfaceOrientations(left, right);
    EXPECT_EQ(std::pair(left, right), std::pair(4, 3));
}

class Splash : public testing::Test {
protected:
    void SetUp() override {
        // Both roots point at the temporary folder, so the splash finds just the pictures that a
        // test has added.
        Platform::SetRootFolders(bundle.Path().string(), bundle.Path().string());
        // The sizes and positions expected below are worked out from this screen of 1000 by 500.
        hal::screenSize = {1000.0f, 500.0f};
        // The splash's assertions stop the process: this one counts the stops instead.
        DebugHolder::Set(debug);
    }
    void TearDown() override { DebugHolder::Set(nullptr); }
    // Writes an opaque white PNG of the given size. Call it before the construct method that
    // should find it. A failed assertion here leaves this helper only, not the test that called
    // it.
    void AddImage(const char* name, int width, int height) {
        std::filesystem::create_directories(bundle.Path() / "Tavira");
        Desktop::Picture picture{width, height,
                                 std::vector<Desktop::Pixel>(size_t(width * height), {255, 255, 255, 255})};
        ASSERT_TRUE(Desktop::SavePng(picture, bundle.Path(std::string("Tavira/") + name)));
    }

    test::TempDir bundle;
    std::shared_ptr<FakeDebug> debug = std::make_shared<FakeDebug>();
    iosSplashViewController splash;
};

TEST_F(Splash, TheBootPictureTakesTwoFifthsOfTheWidthAboveASpinner) {
    AddImage("VorlanIntro.png", 200, 100);
    splash.constructForBootScreen();
    ASSERT_TRUE(splash.splashImage);
    // Two fifths of 1000 is 400, and the 2:1 shape of the picture then gives a height of 200.
    EXPECT_EQ(splash.splashImage->Bounds().width, 400.0);
    EXPECT_EQ(splash.splashImage->Bounds().height, 200.0);
    EXPECT_EQ(splash.splashImage->Centre().x, 500.0);
    ASSERT_TRUE(splash.splashProgressIndicator);
    EXPECT_EQ(splash.splashProgressIndicator->Centre().y, 400.0);
    EXPECT_TRUE(splash.animating);
    {
        // The white picture shows, over black.
        auto shown = std::make_shared<iosSplashViewController>();
        shown->constructForBootScreen();
        Desktop::ViewWindow window(1000, 500);
        window.PushController(shown);
        window.Paint();
        EXPECT_EQ(window.PixelAt(500, 250), 0xFFFFFFFFu);
        // A width of 400 centred on 500 puts the left edge at 300, so x = 302 is inside the
        // picture and x = 298 is background.
        EXPECT_EQ(window.PixelAt(302, 250), 0xFFFFFFFFu);
        EXPECT_EQ(window.PixelAt(298, 250), 0xFF000000u);
    }

    // Building again replaces what was there: the spinner is gone, and the single subview left
    // shows that the boot screen's views were taken out.
    splash.constructForScreen("DownloadPage");
    EXPECT_FALSE(splash.splashProgressIndicator);
    EXPECT_EQ(splash.splashImage->Bounds().width, 200.0);
    EXPECT_EQ(splash.View()->Subviews().size(), 1);
}

TEST_F(Splash, TheSpinnerIsAWhiteRingOnBlack) {
    auto controller = std::make_shared<iosSplashViewController>();
    // No picture was added for this test, so the capture keeps any message about the missing file
    // out of the test output.
    testing::internal::CaptureStderr();
    controller->constructForBootScreen();
    testing::internal::GetCapturedStderr();
    Desktop::ViewWindow window(1000, 500);
    window.PushController(controller);
    window.Paint();
    // The spinner is 37 points wide at (500, 400); its ring has a radius of about 13 and starts to the right.
    const auto red = [&](int x, int y) { return (window.PixelAt(x, y) >> 16) & 0xFF; };
    uint32_t ring = 0;
    // The ring should cross x = 500 + 13 = 513. Taking the brightest of the 25 pixels around that
    // point leaves room for smoothed edges and small shifts.
    for (int y = 398; y <= 402; ++y) {
        for (int x = 511; x <= 515; ++x) {
            ring = std::max(ring, red(x, y));
        }
    }
    EXPECT_GT(ring, 128u);
    // Black at the spinner's centre shows a ring rather than a filled disc.
    EXPECT_EQ(red(500, 400), 0u);
    EXPECT_EQ(red(100, 100), 0u);
}

TEST_F(Splash, AMissingPictureShowsNoneAndAnUnknownScreenBuildsNothing) {
    testing::internal::CaptureStderr();
    splash.constructForScreen("TaviraPage");
    EXPECT_FALSE(splash.splashImage);
    EXPECT_TRUE(splash.splashProgressIndicator);
    splash.constructForScreen("NoSuchPage");
    splash.constructForScreen(nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, testing::HasSubstr("invalid screen passed into splash screen"));
    EXPECT_EQ(debug->aborts, 2);
    // The one subview dates from the TaviraPage build, and the calls with an unknown and a null
    // name added nothing to it.
    EXPECT_EQ(splash.View()->Subviews().size(), 1);
}

} // namespace
