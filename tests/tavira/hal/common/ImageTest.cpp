/*
 * Checks images cut out of an atlas, the views that show them and the shapes of a drawing view. An
 * image picks one level of a catalogue entry, registers its cut-out when made and unloads it on
 * the way out; the platform's resource manager records both for the tests. Views have to hang
 * under the window's root, and each change needs a Paint before its pixels are read. Shape
 * geometry is read straight from the renderers' paths.
 */
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Label.h"

#include "support/NativeHalViews.h"

#include <gtest/gtest.h>

#include <string>

namespace hal {
namespace {

// The trim (3, 4) and the full size 300 x 60 are the same for all levels made here, so the tests
// vary only the cut-out and its border.
ResourceManager::MipLevel level(float x, float y, float w, float h, int32_t border) {
    return {"atlas", {x, y}, {w, h}, {3, 4}, {300, 60}, border};
}

TEST(ImageTest, RegistersTheCutOutWithoutItsBorderAtALevelThatExists) {
    NativeHalPlatform platform;
    const ResourceManager::ImageData entry{.mipLevels = {level(0, 0, 10, 10, 0), level(10, 20, 54, 36, 2)}};
    SmartPointer<Image> image(new Image(&entry, 5, 35, 7));
    EXPECT_EQ(image->getLevel(), 1) << "level 5 of two falls back to the last";
    ASSERT_EQ(platform.resources->added.size(), 1u);
    const TestResourceManager::Added& added = platform.resources->added[0];
    // The border of 2 comes off every side: x 10 + 2 = 12 and y 20 + 2 = 22, width 54 - 4 = 50 and
    // height 36 - 4 = 32.
    EXPECT_EQ(added.rect.x, 12);
    EXPECT_EQ(added.rect.y, 22);
    EXPECT_EQ(added.rect.width, 50);
    EXPECT_EQ(added.rect.height, 32);
    EXPECT_EQ(added.resourceIndex, 35);
    EXPECT_EQ(added.imageIndex, 7);
    // The packed size still includes the border, unlike the registered cut-out, and getSize gives
    // the untrimmed 300 x 60.
    EXPECT_EQ(image->getPackedSize(), Size(54, 36));
    EXPECT_EQ(image->getOffset(), Point(5, 6)) << "trim plus border";
    EXPECT_EQ(image->getSize(), Size(300, 60));
}

TEST(ImageTest, AnImageWithoutIndicesHasNoPlatformPicture) {
    NativeHalPlatform platform;
    // A picture is ready in the manager, so a null result below can only come from the negative
    // index.
    platform.resources->picture = std::make_shared<TestImage>(SolidPicture(1, 1, {0, 0, 0, 255}),
                                                              Desktop::ViewRect{0, 0, 1, 1}, Desktop::ViewSize{1, 1});
    const ResourceManager::ImageData entry{.mipLevels = {level(0, 0, 1, 1, 0)}};
    EXPECT_EQ(SmartPointer<Image>(new Image(&entry, 0, -1, 3))->getPlatformImage(), nullptr);
    EXPECT_EQ(SmartPointer<Image>(new Image(&entry, 0, 3, -1))->getPlatformImage(), nullptr);
    EXPECT_NE(SmartPointer<Image>(new Image(&entry, 0, 3, 3))->getPlatformImage(), nullptr);
}

TEST(ImageTest, ReleasingForgetsTheEntryAndUnloadsOnTheWayOut) {
    NativeHalPlatform platform;
    const ResourceManager::ImageData entry{.mipLevels = {level(0, 0, 1, 1, 0)}};
    {
        SmartPointer<Image> image(new Image(&entry, 0, 4, 9));
        image->releasePlatformImage();
        EXPECT_TRUE(image->isReleased());
        EXPECT_EQ(image->getEntry(), nullptr);
    }
    // The pair appears twice, once for the explicit release and once for the destructor at the end
    // of the inner scope. The indices must therefore survive the release although the entry does
    // not.
    EXPECT_EQ(platform.resources->unloaded, (std::vector<std::pair<int, int>>{{4, 9}, {4, 9}}));
}

TEST(ImageViewTest, TakesThePicturesSizeAndKeepsItWhenCleared) {
    NativeHalPlatform platform;
    platform.resources->picture = std::make_shared<TestImage>(
        SolidPicture(300, 60, {255, 0, 0, 255}), Desktop::ViewRect{0, 0, 300, 60}, Desktop::ViewSize{300, 60});
    const ResourceManager::ImageData entry{.mipLevels = {{"atlas", {0, 0}, {300, 60}, {0, 0}, {300, 60}, 0}}};
    SmartPointer<ImageView> view(new ImageView());
    view->setImage(SmartPointer<Image>(new Image(&entry, 0, 1, 1)));
    // The view was never given a size; it took the picture's.
    EXPECT_EQ(view->getSize(), Size(300, 60));
    platform.window.Root()->AddSubview(platform.native(view->getPlatformHandle())->shared_from_this());
    platform.window.Paint();
    EXPECT_EQ(platform.window.PixelAt(5, 5), 0xFFFF0000u);

    view->setImage(nullptr);
    EXPECT_EQ(view->getSize(), Size(300, 60));
    platform.window.Paint();
    // Only the drawing stops: the pixel that was red is empty again, while the view still measures
    // 300 x 60.
    EXPECT_EQ(platform.window.PixelAt(5, 5), 0u);
}

TEST(ImageViewTest, TheOverlayFillsAnEllipseScaledInsideTheView) {
    NativeHalPlatform platform;
    SmartPointer<ImageView> view(new ImageView());
    view->setSize({100, 40}, false);
    platform.window.Root()->AddSubview(platform.native(view->getPlatformHandle())->shared_from_this());
    auto* wrapper = platform.factory->as<iosImageViewImpl>(view->getPlatformHandle());
    wrapper->setShapeOverlayColour(hal::namedColour::green.word());
    wrapper->setShapeOverlayScale(0.5f); // the ellipse (25, 10, 50, 20)
    platform.window.Paint();
    struct Probe {
        int x, y;
        bool inside;
    };
    // The centre is (50, 20) with half axes 25 and 10. The probe (30, 12) lies within the bounding
    // box but outside the ellipse, as (20/25)² + (8/10)² = 1.28 is above 1, so it tells an ellipse
    // from a rectangle.
    for (const Probe p : {Probe{50, 20, true}, Probe{27, 20, true}, Probe{73, 20, true}, Probe{50, 11, true},
                          Probe{23, 20, false}, Probe{77, 20, false}, Probe{50, 8, false}, Probe{30, 12, false}}) {
        EXPECT_EQ(platform.window.PixelAt(p.x, p.y) == 0xFF00FF00u, p.inside) << p.x << ", " << p.y;
    }
}

TEST(DrawingViewTest, ShapesDrawInOrderAndOnlyPolyLinesScaleWithTheView) {
    NativeHalPlatform platform;
    iosDrawingViewImpl drawing;
    drawing.setBounds({{0, 0}, {100, 100}});
    // Bounds set the size only. Centring 100 x 100 at (50, 50) puts the view's corner at the
    // window's origin, so shape coordinates equal window coordinates.
    drawing.getInnerView()->SetCentre({50, 50});
    platform.window.Root()->AddSubview(drawing.getInnerView()->shared_from_this());

    auto* triangle = drawing.getPolygon(drawing.createPolygon());
    const float points[] = {0, 0, 60, 0, 0, 60};
    // The count is in points, not floats: six numbers make three corners. The closing edge runs
    // along x + y = 60, so (10, 10) is inside and (50, 50) is not.
    triangle->setPoints(points, 3);
    const uint32_t red = hal::namedColour::red.word();
    triangle->setFillColour(&red);
    auto* line = drawing.getPolyLine(drawing.createPolyLine());
    line->addPoint(10, 80);
    line->addPoint(90, 80);

    platform.window.Paint();
    EXPECT_EQ(platform.window.PixelAt(10, 10), 0xFFFF0000u);
    EXPECT_EQ(platform.window.PixelAt(50, 50), 0u) << "beyond the closing edge";

    drawing.setBounds({{0, 0}, {200, 50}});
    const auto& linePath = dynamic_cast<iosPolyLineImpl*>(line)->polyRenderer.getPath().Elements();
    // The width doubles and the height halves, so the line's end (90, 80) moves to (180, 40),
    // while the triangle's corner stays at x 60.
    EXPECT_EQ(linePath[1].point.x, 180);
    EXPECT_EQ(linePath[1].point.y, 40);
    const auto& trianglePath = dynamic_cast<iosPolygonImpl*>(triangle)->polyRenderer.getPath().Elements();
    EXPECT_EQ(trianglePath[1].point.x, 60);
}

TEST(DrawingViewTest, TheFirstBoundsOfANewViewScaleNothing) {
    NativeHalPlatform platform;
    iosDrawingViewImpl drawing; // made with no size
    auto* line = drawing.getPolyLine(drawing.createPolyLine());
    line->addPoint(10, 80);
    // A view without a size gives no ratio to scale by, so points added before the first bounds
    // keep their values.
    drawing.setBounds({{0, 0}, {100, 100}});
    const auto& path = dynamic_cast<iosPolyLineImpl*>(line)->polyRenderer.getPath().Elements();
    EXPECT_EQ(path[0].point.x, 10);
    EXPECT_EQ(path[0].point.y, 80);
}

TEST(DrawingViewTest, AnIndexOutsideTheShapesIsReported) {
    NativeHalPlatform platform;
    iosDrawingViewImpl drawing;
    drawing.createPolyLine();
    testing::internal::CaptureStderr();
    EXPECT_EQ(drawing.getShape(-1), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.rfind("error : id is invalid?! -[iosDrawingViewImpl getShape:] ", 0), 0u) << log;
    EXPECT_NE(log.find("Assert false failed\n"), std::string::npos) << log;
    // One shape exists, so index 1 is the first one past the end and is refused just like -1.
    EXPECT_EQ(drawing.getShape(1), nullptr);
    EXPECT_NE(drawing.getShape(0), nullptr);
    EXPECT_EQ(drawing.getPolygon(0), nullptr) << "a poly-line is no polygon";
    // Two stops match the two indices out of range; asking for an existing shape as the wrong kind
    // gives null without a stop.
    EXPECT_EQ(platform.debug->aborts + platform.debug->breaks, 2);
}

} // namespace
} // namespace hal
