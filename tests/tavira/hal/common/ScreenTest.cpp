/*
 * Checks how a screen drives its platform counterpart: transitions, layout of added views, the
 * frame passed to the native view, the loading overlay, cleanup and the slide between
 * orientations. Each test makes a NativeHalPlatform first and then a ScreenScene, which creates
 * the screen on it and clears the current screen at the end. Calls go in through the common
 * Screen, and the outcome is read from the native view, the window's controllers or its painted
 * pixels. The slide test also replaces the game clock, so that it can look at chosen moments.
 */
#include "tavira/hal/common/Screen.h"

#include "base/MediaClock.h"
#include "desktop/views/NativeLabel.h"
#include "support/NativeHalViews.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/ViewController.h"

#include <gtest/gtest.h>

#include <limits>

namespace hal {
namespace {

// The base class leaves these two functions to its subclasses; empty ones are enough, because the
// tests drive the screen directly.
class TestScreen : public Screen {
public:
    TestScreen() : Screen("TaviraPage", "Assets/Pomix/Images/VorlanIntro.png") {}
    void update(float) override {}
    void backPressed() override {}
};

/// Makes a screen and lets the view manager go of it at the end.
struct ScreenScene {
    explicit ScreenScene(NativeHalPlatform& p) : platform(p) {}
    ~ScreenScene() { ViewManager::setCurrentScreen(nullptr); }
    ScreenScene(const ScreenScene&) = delete;
    ScreenScene& operator=(const ScreenScene&) = delete;

    // Looks up the platform half of the screen by its handle. The result is dereferenced
    // unchecked, so the screen must still be alive.
    iosScreenImpl& platformScreen() { return *platform.factory->as<iosScreenImpl>(screen->getPlatformHandle()); }

    NativeHalPlatform& platform;
    // The screen is made together with the scene, so the platform has to exist before it. Declared
    // earlier in each test, the platform also outlives the scene.
    SmartPointer<TestScreen> screen{new TestScreen()};
};

TEST(ScreenTest, ATransitionThatNamedTheScreenStopsFurtherOnes) {
    NativeHalPlatform platform;
    ScreenScene scene(platform);
    // This overload names the screen, and its transition counts as running until the next update,
    // even with a time of zero.
    scene.screen->transitionIn(scene.screen.get(), 0, 0.0f);
    EXPECT_EQ(TransitionManager::instance().runningCount(), 1);
    TransitionManager::instance().update(0.1f);
    EXPECT_TRUE(scene.screen->isTransitionFinished());
    // The overload without a screen would normally start another transition; after the named one
    // has finished the count must stay at 0.
    scene.screen->transitionIn(0, 0.5f);
    EXPECT_EQ(TransitionManager::instance().runningCount(), 0);
}

TEST(ScreenTest, AddedViewsAreLaidOutAtOnceOnlyOnceTheScreenIsCurrent) {
    NativeHalPlatform platform;
    ScreenScene scene(platform);
    // Added before the screen is current, this view keeps its rule but is not measured, so its
    // layout stays dirty.
    SmartPointer<View> early(new View());
    early->addRule(RULE_WIDTH_OF_PARENT, nullptr, 50.0f);
    scene.screen->addView(early);
    EXPECT_TRUE(early->isLayoutDirty());

    // Loading makes the screen current and gives it the full 1024 x 768 frame. A view added from
    // now on is measured within addView: 50 percent of 1024 is 512.
    scene.screen->onScreenLoaded();
    EXPECT_EQ(ViewManager::getCurrentScreen(), scene.screen);
    EXPECT_EQ(scene.screen->getFrame(), (Frame{{0, 0}, {1024, 768}}));
    SmartPointer<View> late(new View());
    late->addRule(RULE_WIDTH_OF_PARENT, nullptr, 50.0f);
    scene.screen->addView(late);
    EXPECT_FALSE(late->isLayoutDirty());
    EXPECT_EQ(late->getSize().width, 512.0f);
}

// The native view takes its width and height from the stored frame. A scale of 2 leaves the width
// at 200 instead of 400, and a frame with a NaN origin is not passed on even though its size of
// 300 x 300 is valid.
TEST(ScreenTest, OnlyTheSizeReachesThePlatformAndNotANaNFrame) {
    NativeHalPlatform platform;
    ScreenScene scene(platform);
    Desktop::NativeView& root = *scene.platformScreen().getInnerView();
    SmartPointer<View> child(new View());
    child->addRule(RULE_WIDTH_OF_PARENT, nullptr, 50.0f);
    scene.screen->addView(child);
    scene.screen->setFrame({{30, 40}, {200, 100}}, false);
    EXPECT_EQ(root.Bounds().width, 200);
    EXPECT_EQ(root.Bounds().height, 100);
    EXPECT_TRUE(child->isLayoutDirty()) << "pushing the frame lays nothing out";
    scene.screen->setTransform({2, 0, 0, 2, 0, 0});
    scene.screen->applyFrame();
    EXPECT_EQ(root.Bounds().width, 200) << "the stored size, not the transformed one";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    scene.screen->setFrame({{nan, 0}, {300, 300}}, false);
    scene.screen->applyFrame();
    EXPECT_EQ(root.Bounds().width, 200);
}

TEST(ScreenTest, TheLoadingOverlayStandsInForTheScreenUntilItIsHidden) {
    NativeHalPlatform platform;
    ScreenScene scene(platform);
    // Hiding an overlay that was never shown still puts the screen's own controller on top, which
    // gives the test its starting point.
    scene.screen->showLoadingGrid(false);
    EXPECT_EQ(platform.window.TopController(), scene.platformScreen().getViewControllerOfScreen().get());
    scene.screen->showLoadingGrid(true);
    EXPECT_NE(dynamic_cast<iosSplashViewController*>(platform.window.TopController()), nullptr);
    EXPECT_EQ(platform.debug->aborts, 0) << "the splash is chosen by the screen's name, not its picture's";
    scene.screen->showLoadingGrid(false);
    EXPECT_EQ(platform.window.TopController(), scene.platformScreen().getViewControllerOfScreen().get());
    // The controllers replace one another. If they were stacked, the count would have grown with
    // each call.
    EXPECT_EQ(platform.window.ControllerCount(), 1u);
}

TEST(ScreenTest, CleanupLetsGoOfEveryChild) {
    NativeHalPlatform platform;
    ScreenScene scene(platform);
    SmartPointer<View> child(new View());
    scene.screen->addView(child);
    EXPECT_EQ(scene.platformScreen().getInnerView()->Subviews().size(), 1u);
    scene.screen->cleanup();
    EXPECT_EQ(scene.screen->getNumSubviews(), 0);
    EXPECT_EQ(child->getSuperview(), nullptr);
    // One reference is left, the test's own, so neither the screen nor its list of children still
    // holds the view.
    EXPECT_EQ(child->getRefCount(), 1);
    EXPECT_TRUE(scene.platformScreen().getInnerView()->Subviews().empty());
}

// The name comes from the view the controller holds at the moment of the call, so exchanging the
// view changes the answer. With no view the result is an empty string, not null, along with a
// logged check and one abort.
TEST(ScreenTest, ThePlatformScreenAnswersTheClassOfItsControllersView) {
    NativeHalPlatform platform;
    ScreenScene scene(platform);
    const auto& controller = scene.platformScreen().getViewControllerOfScreen();
    controller->SetView(std::make_shared<Desktop::NativeLabel>());
    EXPECT_STREQ(scene.platformScreen().getClassName(), "Desktop::NativeLabel");

    controller->SetView(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_STREQ(scene.platformScreen().getClassName(), "");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Assert viewController.view failed"), std::string::npos);
    EXPECT_EQ(platform.debug->aborts, 1);
}

TEST(ScreenTest, ChangingTheOrientationKindMovesTheScreenInFromTheRightOverASecond) {
    NativeHalPlatform platform;
    double now = 50.0;
    // The source refers to the local variable, so assigning now moves the animation's time. It has
    // to be taken out again before the variable goes out of scope.
    GameClock_SetSource([&now] { return now; });
    ScreenScene scene(platform);
    // A portrait controller on top gives the landscape screen something of another kind to
    // replace, which is what sets off the slide.
    auto portrait = std::make_shared<iosPortraitViewController>();
    portrait->SetView(std::make_shared<Desktop::NativeView>());
    platform.window.PushController(portrait);
    Desktop::NativeView& root = *scene.platformScreen().getInnerView();
    // A solid red makes the screen's position readable from single pixels; where nothing is
    // painted, the pixel is 0.
    root.SetBackgroundColour({1.0, 0.0, 0.0, 1.0});

    testing::internal::CaptureStderr();
    scene.screen->showLoadingGrid(false);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "is of class iosPortraitViewController, _viewController is of class iosLandscapeViewController"),
              std::string::npos);
    EXPECT_EQ(platform.window.TopController(), scene.platformScreen().getViewControllerOfScreen().get());
    // Half way the screen's left edge is at the middle of the 400-point window; it moves at an even speed.
    const struct {
        double at;
        double offset;
    } steps[] = {{0.0, 400.0}, {0.25, 300.0}, {0.5, 200.0}, {1.0, 0.0}};
    // The offset is 400 x (1 - t): 300 after a quarter of a second, 200 after half. At half way,
    // column 150 is still uncovered and column 250 already red.
    for (const auto& step : steps) {
        now = 50.0 + step.at;
        // Paint must report true while the slide runs; at the very start its answer is left open.
        EXPECT_TRUE(platform.window.Paint() || step.at == 0.0);
        EXPECT_EQ(root.PresentationOffset().x, step.offset) << step.at;
        if (step.at == 0.5) {
            EXPECT_EQ(platform.window.PixelAt(150, 150), 0u);
            EXPECT_EQ(platform.window.PixelAt(250, 150), 0xFFFF0000u);
        }
    }
    EXPECT_FALSE(platform.window.IsAnimating());
    EXPECT_EQ(platform.window.PixelAt(10, 150), 0xFFFF0000u);

    // Between two controllers of one kind the screen appears at once.
    scene.screen->showLoadingGrid(true);
    scene.screen->showLoadingGrid(false);
    EXPECT_FALSE(platform.window.IsAnimating());
    // Restores the default clock, as the source set above refers to a variable of this test.
    GameClock_SetSource({});
}

} // namespace
} // namespace hal
