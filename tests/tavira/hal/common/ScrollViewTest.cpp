/*
 * Checks paging, offsets, removal of children and the repeated background of a scroll view.
 * ScrollScene builds the common view on a test platform, gives it a frame and a recording
 * delegate, and offers the native view beneath. Tests scroll that native view as a user would,
 * then compare the delegate's events, the offset or the painted pixels. The content size must be
 * set before scrolling, because the number of pages and the reachable offsets follow from it.
 */
#include "tavira/hal/common/ScrollView.h"

#include "support/NativeHalViews.h"
#include "tavira/hal/ios/iosScrollView.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hal {
namespace {

// Writes the callbacks into one list, so a comparison covers their order and also catches a
// callback that should not have come.
class PageRecorder : public ScrollView::ScrollViewDelegate {
public:
    void scrollViewWillChangePage(int page) override { events.push_back("will " + std::to_string(page)); }
    void scrollViewPageChanged(int page) override { events.push_back("changed " + std::to_string(page)); }
    void scrollViewLoaded(const SmartPointer<ScrollView>&) override { events.push_back("loaded"); }
    std::vector<std::string> events;
};

// The platform must be constructed before the scene, since the view is created along with it. The
// height is fixed at 100 and the tests choose the width.
struct ScrollScene {
    explicit ScrollScene(NativeHalPlatform& p, float width) : platform(p) {
        view->setFrame({{0, 0}, {width, 100}}, false);
        view->setScrollDelegate(&recorder);
    }
    // Gives the native view behind the common one, so tests can scroll it directly and read its
    // real offset.
    iosRawScrollView& raw() { return *platform.factory->as<iosScrollViewImpl>(view->getPlatformHandle())->raw(); }

    NativeHalPlatform& platform;
    SmartPointer<ScrollView> view{new ScrollView()};
    PageRecorder recorder;
};

// A width of 100 with content of 300 makes three pages. A fling of 130 ends on page 1 and settles
// at 100, while 30 and then 20 both fall back to page 0: the intention is announced each time, the
// change never.
TEST(ScrollViewTest, AStoppedFlingSnapsToItsPageAndReportsOnlyARealChange) {
    struct Case {
        float width;
        float contentWidth;
        std::vector<double> flings; ///< Points scrolled by each.
        std::vector<std::string> events;
        double endX;
        int currentPage;
    };
    const Case cases[] = {
        {100, 300, {130}, {"will 1", "changed 1"}, 100, 1},
        {100, 300, {30, 20}, {"will 0", "will 0"}, 0, 0}, // still on the page shown
        {100, 300, {260, -90}, {"will 2", "changed 2", "will 1", "changed 1"}, 100, 1},
        {100, 150, {50}, {}, 50, 0}, // under two pages: no paging at all
        {0, 300, {50}, {}, 50, 0},   // a view of no width holds one page
    };
    for (const Case& c : cases) {
        NativeHalPlatform platform;
        ScrollScene scene(platform, c.width);
        scene.view->setContentSize({c.contentWidth, 100});
        for (const double dx : c.flings) {
            // The snap is complete when Wheel returns, so the next fling starts from a page's
            // edge. In the third row page 2 stands at 200, and 200 - 90 = 110 belongs to page 1,
            // which settles at 100.
            scene.raw().Wheel(dx, 0);
        }
        EXPECT_EQ(scene.recorder.events, c.events) << c.width << " of " << c.contentWidth;
        EXPECT_EQ(scene.raw().ContentOffset().x, c.endX);
        EXPECT_EQ(scene.view->getCurrentPage(), c.currentPage);
    }
}

// Halving the height must not move the content, so 120 stays. Called without arguments,
// setContentOffset returns to the origin.
TEST(ScrollViewTest, ABoundsChangeKeepsTheContentWhereItIsAndTheOffsetGoesBackToTheOrigin) {
    NativeHalPlatform platform;
    ScrollScene scene(platform, 100);
    scene.view->setContentSize({100, 400});
    scene.raw().ScrollBy(0, 120);
    scene.view->setFrame({{0, 0}, {100, 50}}, false);
    EXPECT_EQ(scene.raw().ContentOffset().y, 120);
    scene.view->setContentOffset();
    EXPECT_EQ(scene.raw().ContentOffset().y, 0);
}

TEST(ScrollViewTest, RemovingAllSubviewsAlsoTakesThePlatformsOwnAway) {
    NativeHalPlatform platform;
    ScrollScene scene(platform, 100);
    SmartPointer<View> child(new View());
    scene.view->addSubview(child);
    // This native view is added behind the common view's back, so the common list of children does
    // not know it. Walking that list alone would leave it in place.
    scene.raw().AddSubview(std::make_shared<Desktop::NativeView>());
    scene.view->removeAllSubviews();
    EXPECT_TRUE(scene.raw().Subviews().empty());
    EXPECT_EQ(scene.view->getNumSubviews(), 0);
}

TEST(ScrollViewTest, TheBackgroundRepeatsTheWholeAtlasPictureAndScrollsWithTheContent) {
    NativeHalPlatform platform;
    ScrollScene scene(platform, 8);
    // Twice the visible width of 8, so the view can scroll sideways by up to 8 points.
    scene.view->setContentSize({16, 100});
    platform.window.Root()->AddSubview(scene.raw().shared_from_this());
    // A 4 x 2 atlas: red on the left half, blue on the right; the image is the blue half alone.
    std::vector<uint8_t> rgba;
    // Pixels are written row by row from the top, four bytes each in the order red, green, blue,
    // alpha.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const std::array<uint8_t, 4> pixel =
                x < 2 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255};
            rgba.insert(rgba.end(), pixel.begin(), pixel.end());
        }
    }
    auto atlas = Desktop::NativeImage::FromRgba(4, 2, rgba);
    // The image's rectangle covers only the blue half. Red in the painted result therefore shows
    // that the whole atlas is repeated and the rectangle ignored.
    auto image = std::make_shared<TestImage>(atlas, Desktop::ViewRect{2, 0, 2, 2}, Desktop::ViewSize{2, 2});
    platform.factory->as<iosScrollViewImpl>(scene.view->getPlatformHandle())->setBackgroundImage(image, 0);

    constexpr uint32_t kRed = 0xFFFF0000u;
    constexpr uint32_t kBlue = 0xFF0000FFu;
    platform.window.Paint();
    const uint32_t unscrolled[] = {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(platform.window.PixelAt(x, 1), unscrolled[x]) << x;
        // The atlas is two rows high, so row 3 falls in the second copy downwards.
        EXPECT_EQ(platform.window.PixelAt(x, 3), unscrolled[x]) << x; // the next row of copies
    }
    scene.raw().ScrollBy(3, 0);
    platform.window.Paint();
    // After scrolling by 3, window column x shows content column x + 3: column 0 shows atlas
    // column 3, blue, and column 1 begins the next copy with red.
    const uint32_t scrolled[] = {kBlue, kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue};
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(platform.window.PixelAt(x, 1), scrolled[x]) << x;
    }
}

} // namespace
} // namespace hal
