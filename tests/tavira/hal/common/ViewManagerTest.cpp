/*
 * Exercises the registry that maps ids to views, the current screen, and the native callbacks that
 * reach a view through its id. The tests share process-wide state such as the id counter and the
 * screen size, so they compare ids with one another and set the sizes they depend on. Tests that
 * need platform objects declare the fake platform first, so it is destroyed after the views that
 * use it.
 */
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/Screen.h"
#include "tavira/hal/common/View.h"

#include "support/FakeHalPlatform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hal::SmartPointer;
using hal::View;
using hal::ViewManager;

// Ids are compared by order because other tests in the process may have used some up, while
// handles start at 1 with the fresh fake platform.
TEST(ViewManager, IdsAndHandlesOnlyGrowAndAViewHasOneEntry) {
    FakeHalPlatform platform;
    SmartPointer<View> first(new View);
    SmartPointer<View> second(new View);
    EXPECT_GT(second->getViewId(), first->getViewId());
    EXPECT_EQ(first->getPlatformHandle(), 1u);
    EXPECT_EQ(second->getPlatformHandle(), 2u);

    // Registering under a new id moves the entry; an id that is taken keeps its view.
    const int32_t oldId = second->getViewId();
    const int32_t newId = ViewManager::nextViewId();
    ViewManager::registerView(second.get(), newId);
    EXPECT_EQ(ViewManager::findView(oldId), nullptr);
    EXPECT_EQ(ViewManager::findView(newId), second.get());
    // The refused registration still changes the id that second reports, so from here its id finds
    // first.
    ViewManager::registerView(second.get(), first->getViewId());
    EXPECT_EQ(ViewManager::findView(first->getViewId()), first.get());
    EXPECT_EQ(second->getViewId(), first->getViewId());
    ViewManager::registerView(second.get(), newId); // put it back for its own destruction
}

TEST(ViewManager, UnregisteringAnUnknownIdIsReported) {
    FakeHalPlatform platform;
    SmartPointer<View> keepsTheMapNonEmpty(new View(false));
    testing::internal::CaptureStderr();
    // A newly drawn id has no entry, so the lookup fails. The fake debug object counts the abort
    // and returns, which lets the test go on.
    ViewManager::unregisterView(ViewManager::nextViewId());
    const std::string log = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 makes this a test for a prefix.
    EXPECT_EQ(log.rfind("Assert it != handleToViewMap.end() failed\n", 0), 0u) << log;
    EXPECT_EQ(platform.debug->aborts, 1);
}

// Adds up the time steps it receives, so a step delivered twice would show.
struct CountingScreen : hal::Screen {
    CountingScreen() : hal::Screen("Counting", "TaviraPage") {}
    void update(float dt) override { updated += dt; }
    void backPressed() override {}
    float updated = 0.0f;
};

TEST(ViewManager, TheCurrentScreenRecordsTheScreenSizeAndTicks) {
    FakeHalPlatform platform;
    platform.factory->screen = {667.0f, 375.0f};
    // The canvas and screen sizes are in place before the screen becomes current, so the scale
    // factor checked below follows from known numbers. 375 / 768 equals 125 / 256, which a float
    // holds exactly, hence the plain comparison.
    hal::getCanvasMetrics() = {{1024.0f, 768.0f}, {1024.0f, 768.0f}};
    SmartPointer<CountingScreen> screen(new CountingScreen);
    ViewManager::setCurrentScreen(screen);
    ViewManager::setCurrentScreen(ViewManager::getCurrentScreen()); // the same screen again stays current
    EXPECT_EQ(ViewManager::getCurrentScreen(), screen);
    EXPECT_EQ(hal::screenSize, (hal::Size{667.0f, 375.0f}));
    // 375 / 768.
    EXPECT_EQ(hal::getScaleFactor(hal::SCALE_SCREEN_HEIGHT_OVER_CANVAS), (hal::Size{0.48828125f, 0.48828125f}));
    ViewManager::update(0.1f);
    EXPECT_FLOAT_EQ(screen->updated, 0.1f);
}

} // namespace

#include "tavira/hal/ios/iosViewCallback.h"

namespace {

TEST(ViewCallback, EventsFindTheirViewByIdAndOutliveAHandlerThatDropsIt) {
    struct Dropper : hal::View::OnTappedDelegate {
        // Drops the last outside reference while the view is still handling its touch. The count
        // is the delegate's own and can be raised afterwards.
        void onTapped(const SmartPointer<View>&) override {
            held.reset();
            ++taps;
        }
        SmartPointer<View> held;
        int taps = 0;
    };
    Dropper dropper;
    dropper.held = SmartPointer<View>(new View(false));
    // Copied now, because the view is gone by the time the later events use the id.
    const int32_t id = dropper.held->getViewId();
    dropper.held->setOnTappedDelegate(&dropper);
    const hal::Point at{5, 5};
    iosViewCallback::onTouchDown(id, &at);
    iosViewCallback::onTouchUp(id, &at);
    EXPECT_EQ(dropper.taps, 1);
    EXPECT_EQ(ViewManager::findView(id), nullptr);
    iosViewCallback::onTouchDown(id, &at); // gone: dropped quietly
    iosViewCallback::onLoaded(id);
}

} // namespace
