/*
 * Covers bringing up the game through the navigation controller, the choice of the main
 * controller, and the answers about rotation. The first bring-up fills process-wide holders and
 * creates the Tavira instance, and a second one must leave them as they are. The bring-up test
 * therefore sets the environment and resource folders first and empties the holders when it ends.
 */
#include "tavira/hal/ios/NavigationController.h"

#include "platform/Paths.h"
#include "support/Paths.h"
#include "tavira/Tavira.h"
#include "tavira/TaviraDelegate.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/ios/LinkAccountHolder.h"
#include "tavira/hal/ios/iosDebug.h"
#include "tavira/hal/ios/iosResourceManager.h"
#include "tavira/hal/ios/iosSecureData.h"
#include "tavira/hal/ios/iosTime.h"
#include "tavira/hal/ios/iosViewFactory.h"

#include <cstdlib>

#include <gmock/gmock.h>

namespace {

// Does nothing on the sign-in and start events and reports the GUI as active.
struct CountingDelegate final : TaviraDelegate {
    void signedIn() override {}
    void signInFailed() override {}
    void startMainGame() override {}
    void startGui(std::string_view) override {}
    bool isGuiActive() const override { return true; }
};

/// The bring-up fills process-wide slots, among them the debug object that stops the process on an assertion; the
/// tests that run after this one in the same process must not inherit them.
struct EmptiedSlots {
    // Runs on every way out of the test, including a failed ASSERT, which returns early.
    ~EmptiedSlots() {
        ViewFactoryHolder::SetFactory(nullptr);
        ResourceManagerHolder::SetResourceManager(nullptr);
        LinkAccountHolder::set(nullptr);
        DebugHolder::Set(nullptr);
        SecureDataHolder::Set(nullptr);
        iosTimeHolder::Set(nullptr);
    }
};

TEST(NavigationController, TheFirstBringUpRegistersThePlatformOnceAndLaterOnesOnlyReenter) {
    // These variables lead to the user's session bus. Without them the bring-up does not depend on
    // the desktop session of the machine running the test.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
    // Declared before the controller and the delegate, so the holders are emptied after both have
    // been destroyed.
    const EmptiedSlots emptied;
    // The service's pictures come from the bundle.
    Platform::SetRootFolders(test::SampleBundleDir().string() + "/", "");
    iosNavigationController navigation;
    CountingDelegate delegate;
    testing::internal::CaptureStderr();
    navigation.initGame(delegate, 667, 375);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("*NOT* RETINA DISPLAY"));
    EXPECT_EQ(hal::screenSize, hal::Size(667.0f, 375.0f));
    // A plain pointer kept for comparison: after the second bring-up the holder must still contain
    // this very object.
    const iosViewFactory* factory = ViewFactoryHolder::GetFactory().get();
    ASSERT_NE(factory, nullptr);
    EXPECT_NE(ResourceManagerHolder::GetResourceManager(), nullptr);
    ASSERT_TRUE(SecureDataHolder::Get());
    EXPECT_THAT(hal::Main::getResourcePath(), testing::EndsWith("/Tavira"));

    Tavira* const flow = Tavira::instance();
    ASSERT_NE(flow, nullptr);

    // A later bring-up only shows the account screens again.
    testing::internal::CaptureStderr();
    // The different size shows that the later call does not set up the screen again, as 667 x 375
    // remains.
    navigation.initGame(delegate, 1280, 720);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("Already loaded app!"));
    EXPECT_EQ(ViewFactoryHolder::GetFactory().get(), factory);
    EXPECT_EQ(hal::screenSize, hal::Size(667.0f, 375.0f));
    EXPECT_EQ(Tavira::instance(), flow);
    EXPECT_NE(DebugHolder::Get(), nullptr);
    // The root folders are not among the holders emptied above, so they are reset here.
    Platform::SetRootFolders("", "");
}

TEST(NavigationController, TheFirstOneMadeIsTheMainOneUntilItGoes) {
    // Holds if no controller from an earlier test is still alive.
    EXPECT_EQ(iosNavigationController::getMainNavigationController(), nullptr);
    {
        iosNavigationController host;
        // A second controller does not take over while the first exists. It is destroyed first,
        // and the main one goes after it.
        const iosNavigationController other;
        EXPECT_EQ(iosNavigationController::getMainNavigationController(), &host);
    }
    EXPECT_EQ(iosNavigationController::getMainNavigationController(), nullptr);
}

TEST(NavigationController, RotationAnswersComeFromTheCaches) {
    iosNavigationController navigation;
    EXPECT_TRUE(navigation.shouldAutorotate());
    // The mask has one bit for each orientation number: 1 << 3 plus 1 << 4 is 24, matching the two
    // orientations accepted below.
    EXPECT_EQ(navigation.supportedInterfaceOrientations(), 24u);
    EXPECT_EQ(navigation.preferredInterfaceOrientationForPresentation(), 4);
    const bool expected[] = {false, false, true, true};
    // Orientation numbers start at 1, hence the index shifted by one.
    for (int32_t orientation = 1; orientation <= 4; ++orientation) {
        EXPECT_EQ(navigation.shouldAutorotateToInterfaceOrientation(orientation), expected[orientation - 1]);
    }
    // The new pair replaces the old one, so 4 is refused from now on.
    navigation.setAutoRotateToInterfaceOrientation(1, 2);
    EXPECT_TRUE(navigation.shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(navigation.shouldAutorotateToInterfaceOrientation(4));
}

} // namespace
