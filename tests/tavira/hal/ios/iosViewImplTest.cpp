#include "support/NativeHalViews.h"

#include "tavira/hal/common/View.h"

#include <gtest/gtest.h>

namespace {

struct TileCase {
    float scale;
    double frameWidth;
    size_t tiles;   ///< Expected.
    bool stretched; ///< Expected: painted as one picture instead.
};

TEST(iosViewImplTest, TilesStepByTheCutOutLessItsOverlap) {
    // A 20 x 20 cut-out on a 100 x 40 view. Steps of (20 - 5) x scale; columns 0, 15 ... 90 and rows 0, 15, 30.
    const TileCase cases[] = {
        {1.0f, 100.0, 21, false},
        {2.0f, 100.0, 8, false},
        {1.0f, 0.0, 0, false},
        // Steps under one point never reach the edge: stretched.
        {0.05f, 100.0, 0, true},
        {0.0f, 100.0, 0, true},
        // A view of no width gets nothing at all, whatever the step.
        {0.05f, 0.0, 0, false},
    };
    for (const TileCase& c : cases) {
        NativeHalPlatform platform;
        iosViewImpl view;
        view.setBounds({{0, 0}, {float(c.frameWidth), 40}});
        view.setImage(std::make_shared<TestImage>(SolidPicture(20, 20, {255, 0, 0, 255}),
                                                  Desktop::ViewRect{0, 0, 20, 20}, Desktop::ViewSize{20, 20}));
        view.setTiledImage(true);
        view.setTiledScale(c.scale);
        view.updateTextureLayer();
        EXPECT_EQ(view.getTileCount(), c.tiles) << "scale " << c.scale << " width " << c.frameWidth;
        EXPECT_EQ(view.hasStretchedLayers(), c.stretched) << "scale " << c.scale;
    }
}

TEST(iosViewImplTest, TheStretchedPictureCoversTheViewAndGoesWithItsImage) {
    NativeHalPlatform platform;
    auto view = std::make_unique<iosViewImpl>();
    platform.window.Root()->AddSubview(view->getInnerView()->shared_from_this());
    view->setBounds({{0, 0}, {60, 30}});
    view->setCentre({30, 15});
    // The full picture is 20 x 10; the red cut-out fills it.
    view->setImage(std::make_shared<TestImage>(SolidPicture(4, 4, {255, 0, 0, 255}), Desktop::ViewRect{0, 0, 4, 4},
                                               Desktop::ViewSize{20, 10}));
    view->updateTextureLayer();
    platform.window.Paint();
    EXPECT_EQ(platform.window.PixelAt(1, 1), 0xFFFF0000u);
    EXPECT_EQ(platform.window.PixelAt(10, 4), 0xFFFF0000u) << "4 x 4 atlas pixels scaled by 60 / 20 = 12 points";
    EXPECT_EQ(platform.window.PixelAt(13, 4), 0u);
    view->setImage(nullptr);
    view->updateTextureLayer();
    EXPECT_FALSE(view->hasStretchedLayers());
    EXPECT_EQ(view->getTileCount(), 0u);
    platform.window.Paint();
    EXPECT_EQ(platform.window.PixelAt(1, 1), 0u);
}

/// Records the touches that reach the portable side.
class TouchRecorder : public hal::View::OnTappedDelegate {
public:
    void onTapped(const hal::SmartPointer<hal::View>&) override { ++taps; }
    int taps = 0;
};

TEST(iosViewImplTest, ATapOnAPlainViewReachesItsPortableView) {
    NativeHalPlatform platform;
    hal::SmartPointer<hal::View> view(new hal::View());
    view->setFrame({{10, 10}, {100, 50}}, false);
    TouchRecorder recorder;
    view->setOnTappedDelegate(&recorder);
    platform.window.Root()->AddSubview(platform.native(view->getPlatformHandle())->shared_from_this());
    platform.window.Touch(1, Desktop::ViewTouchPhase::Down, {20, 20});
    platform.window.Touch(1, Desktop::ViewTouchPhase::Up, {30, 25});
    EXPECT_EQ(recorder.taps, 1);
    platform.window.Touch(2, Desktop::ViewTouchPhase::Down, {20, 20});
    platform.window.Touch(2, Desktop::ViewTouchPhase::Cancelled, {20, 20});
    platform.window.Touch(2, Desktop::ViewTouchPhase::Up, {20, 20});
    EXPECT_EQ(recorder.taps, 1) << "a cancelled touch is no tap";
}

TEST(iosViewImplTest, AnOuterViewMayDropTheWholeTreeWhenTheTouchReachesIt) {
    // The touch climbs from the inner view through the middle one to the outer one, which reports first.
    struct Dropper : hal::View::OnTappedDelegate {
        void onTapped(const hal::SmartPointer<hal::View>&) override { tree.reset(); }
        hal::SmartPointer<hal::View> tree;
    };
    NativeHalPlatform platform;
    Dropper dropper;
    dropper.tree = hal::SmartPointer<hal::View>(new hal::View());
    dropper.tree->setFrame({{0, 0}, {100, 100}}, false);
    dropper.tree->setOnTappedDelegate(&dropper);
    hal::SmartPointer<hal::View> middle(new hal::View());
    middle->setFrame({{0, 0}, {100, 100}}, false);
    middle->addSubview(hal::SmartPointer<hal::View>(new hal::View()));
    middle->getSubview(0)->setFrame({{0, 0}, {100, 100}}, false);
    dropper.tree->addSubview(middle);
    const std::weak_ptr<Desktop::NativeView> middleNative =
        platform.native(middle->getPlatformHandle())->shared_from_this();
    middle.reset();
    platform.window.Root()->AddSubview(platform.native(dropper.tree->getPlatformHandle())->shared_from_this());

    platform.window.Touch(1, Desktop::ViewTouchPhase::Down, {50, 50});
    platform.window.Touch(1, Desktop::ViewTouchPhase::Up, {50, 50});
    EXPECT_EQ(dropper.tree, nullptr);
    EXPECT_TRUE(middleNative.expired()) << "the middle view went once its call was over";
    EXPECT_TRUE(platform.window.Root()->Subviews().empty());
}

/// A text field being edited, as the text inputs make them.
class EditingField : public Desktop::NativeView, public iosEditingField {
public:
    bool IsTextField() const override { return true; }
    bool CanBecomeFirstResponder() const override { return true; }
    void tappedOutside() override {
        ++outside;
        ResignFirstResponder();
    }
    int outside = 0;
};

TEST(iosViewImplTest, ATouchEndingOutsideAnEditedFieldOnlyEndsTheEditing) {
    NativeHalPlatform platform;
    auto controller = std::make_shared<Desktop::ViewController>();
    controller->SetView(std::make_shared<Desktop::NativeView>());
    platform.window.PushController(controller);
    auto field = std::make_shared<EditingField>();
    field->SetFrame({0, 200, 100, 30});
    controller->View()->AddSubview(field);
    ASSERT_TRUE(field->BecomeFirstResponder());

    hal::SmartPointer<hal::View> view(new hal::View());
    view->setFrame({{10, 10}, {100, 50}}, false);
    TouchRecorder recorder;
    view->setOnTappedDelegate(&recorder);
    controller->View()->AddSubview(platform.native(view->getPlatformHandle())->shared_from_this());

    platform.window.Touch(1, Desktop::ViewTouchPhase::Down, {20, 20});
    platform.window.Touch(1, Desktop::ViewTouchPhase::Up, {20, 20});
    EXPECT_EQ(field->outside, 1);
    EXPECT_EQ(recorder.taps, 0);
    platform.window.Touch(2, Desktop::ViewTouchPhase::Down, {20, 20});
    platform.window.Touch(2, Desktop::ViewTouchPhase::Up, {20, 20});
    EXPECT_EQ(recorder.taps, 1) << "with the editing over, taps count again";
}

TEST(iosViewImplTest, ViewControllerIsFoundThroughTheSuperviews) {
    NativeHalPlatform platform;
    auto controller = std::make_shared<Desktop::ViewController>();
    controller->SetView(std::make_shared<Desktop::NativeView>());
    iosViewImpl outer;
    iosViewImpl inner;
    EXPECT_EQ(inner.getViewController(), nullptr);
    outer.addInnerSubview(inner);
    controller->View()->AddSubview(outer.getInnerView()->shared_from_this());
    EXPECT_EQ(inner.getViewController(), controller.get());
    EXPECT_EQ(outer.getViewController(), controller.get());
    EXPECT_STREQ(inner.getClassName(), "iosRawView");
}

TEST(iosViewImplTest, NavigatingPutsTheViewInTheNavigationControllersViewAndAsserts) {
    NativeHalPlatform platform;
    auto first = std::make_shared<Desktop::ViewController>();
    first->SetView(std::make_shared<Desktop::NativeView>());
    platform.window.PushController(first);
    iosViewImpl view;
    view.navigateTo();
    EXPECT_EQ(platform.debug->breaks + platform.debug->aborts, 1);
    EXPECT_EQ(view.getInnerView()->Superview(), platform.window.Root().get());

    // It is not the shown controller's, so it stays when another is pushed.
    auto second = std::make_shared<Desktop::ViewController>();
    second->SetView(std::make_shared<Desktop::NativeView>());
    platform.window.PushController(second);
    EXPECT_EQ(view.getInnerView()->Superview(), platform.window.Root().get());
    view.removeFromSuperview();
}

} // namespace
