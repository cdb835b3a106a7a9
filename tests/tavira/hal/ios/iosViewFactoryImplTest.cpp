/*
 * Checks how the view factory hands out handles, finds objects by them and removes them, and which
 * platform class each create call makes. Handles count up from 1 and stand for objects that the
 * factory owns, so pointers from getView are good only until the removal. Shapes need a second
 * step: the handle finds the drawing view, and an index finds the shape inside it. A fake platform
 * counts the stops, which shows which calls count as misuse.
 */
#include "tavira/hal/ios/iosViewFactoryImpl.h"

#include "tavira/hal/common/View.h"
#include "tavira/hal/ios/iosButton.h"
#include "tavira/hal/ios/iosDrawingView.h"
#include "tavira/hal/ios/iosImageView.h"
#include "tavira/hal/ios/iosLabel.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include "support/FakeHalPlatform.h"

#include <gtest/gtest.h>

namespace {

/// Creates recording views through the factory's common creation path.
struct RecordingFactory : iosViewFactoryImpl {
    // The factory takes ownership of the new view and returns its handle, so tests reach the view
    // again through getView.
    uint32_t make(int viewId) { return addObject(std::make_unique<FakePlatformView>(), viewId, "view"); }
};

TEST(ViewFactoryImpl, HandlesFromOneAndRemovalCleansUpOnce) {
    FakeHalPlatform platform;
    RecordingFactory factory;
    EXPECT_EQ(factory.make(7), 1u);
    EXPECT_EQ(factory.make(8), 2u);
    auto* first = static_cast<FakePlatformView*>(factory.getView(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->viewId, 7);
    // Handle 3 has not been given out yet, and looking it up gives null.
    EXPECT_EQ(factory.getView(3), nullptr);

    factory.removeView(1);
    factory.removeView(1); // already gone: nothing
    EXPECT_EQ(factory.getView(1), nullptr);
    // Handle 2 belongs to a view, yet this call removes it too: both removals work on the same set
    // of handles.
    factory.removeHttp(2);
    EXPECT_EQ(factory.getView(2), nullptr);
    EXPECT_EQ(factory.make(9), 3u); // handles are never reused

    factory.setScreenSize({667.0f, 375.0f});
    testing::internal::CaptureStderr();
    // The call is reported and stops, but it still answers with the size set just above.
    EXPECT_EQ(factory.getCanvasSize(true), (hal::Size{667.0f, 375.0f}));
    EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("Assert false && \"shouldn't be needed!\" failed\n", 0), 0u);
    EXPECT_EQ(platform.debug->aborts, 1);
}

TEST(ViewFactoryImpl, EachCreationMakesItsKindOfPlatformObject) {
    FakeHalPlatform platform;
    // Shared because the holder takes it further down, where portable views create their platform
    // side through it.
    auto factory = std::make_shared<iosViewFactoryImpl>();
    const uint32_t label = factory->createLabel(4);
    EXPECT_NE(dynamic_cast<iosLabelImpl*>(factory->getView(label)), nullptr);
    EXPECT_EQ(factory->getView(label)->getIndependantHandle(), 4);
    EXPECT_NE(dynamic_cast<iosButtonImpl*>(factory->getView(factory->createButton(5))), nullptr);
    EXPECT_NE(dynamic_cast<iosImageViewImpl*>(factory->getView(factory->createImageView(6))), nullptr);
    EXPECT_NE(dynamic_cast<iosDrawingViewImpl*>(factory->getView(factory->createDrawingView(7))), nullptr);

    // A plain portable view gets a plain platform view, with nothing reported.
    ViewFactoryHolder::SetFactory(factory);
    {
        // Constructing a portable view asks the factory in the holder for a platform view, so
        // SetFactory has to come first.
        hal::SmartPointer<hal::View> view(new hal::View);
        EXPECT_NE(dynamic_cast<iosViewImpl*>(factory->getView(view->getPlatformHandle())), nullptr);
    }
    EXPECT_EQ(platform.debug->aborts, 0);
}

TEST(ViewFactoryImpl, ShapesAreFoundByTheirDrawingViewsHandleAndIndex) {
    FakeHalPlatform platform;
    iosViewFactoryImpl factory;
    const uint32_t drawing = factory.createDrawingView(3);
    const uint32_t plain = factory.createView(4);
    // The cast is unchecked and relies on the handle having come from createDrawingView.
    auto* view = static_cast<iosDrawingViewImpl*>(factory.getView(drawing));
    const int line = view->createPolyLine();
    const int polygon = view->createPolygon();
    // The polygon can be reached both as a shape and as a polygon, with the same index. Each
    // lookup must give the very object that the drawing view gives.
    EXPECT_EQ(factory.getShape(drawing, polygon), view->getShape(polygon));
    EXPECT_EQ(factory.getPolyLine(drawing, line), view->getPolyLine(line));
    EXPECT_EQ(factory.getPolygon(drawing, polygon), view->getPolygon(polygon));
    // A handle that is not a drawing view's, or an unknown one, has no shapes and reports nothing.
    EXPECT_EQ(factory.getShape(plain, 0), nullptr);
    // Unlike plain, 99 was never handed out, so here the lookup already ends at the handle.
    EXPECT_EQ(factory.getShape(99, 0), nullptr);
    EXPECT_EQ(platform.debug->aborts, 0);
}

} // namespace
