/*
 * Covers the lifetime of views in a tree, their geometry, the recognition of taps, and what a view
 * passes to its platform object. Lifetime tests compare the count of live views before and after,
 * and keep copies of ids to ask the registry once the views are gone. Tests that look at platform
 * objects set up a fake platform before the first view, so it outlives them. The others build
 * their views with false and need none, except the one that counts aborts.
 */
#include "tavira/hal/common/View.h"
#include "tavira/hal/common/ViewManager.h"

#include "support/FakeHalPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using hal::Point;
using hal::Size;
using hal::SmartPointer;
using hal::View;

// The counter belongs to the whole process, so the tests compare it with an earlier reading and do
// not expect zero.
int64_t liveViews() {
    return hal::staticCount<View>::s_currentCount;
}

TEST(ViewHierarchy, ALastReferenceDroppedWhileLeavingIsSafe) {
    const int64_t before = liveViews();
    {
        SmartPointer<View> parent(new View(false));
        // A raw pointer adds no reference. Once the child has left its parent it is destroyed, so
        // the pointer must not be used after that call.
        View* child = new View(false);
        parent->addSubview(child); // the parent holds the only reference
        ASSERT_EQ(child->getRefCount(), 1);
        child->removeFromSuperview();
        EXPECT_EQ(parent->getNumSubviews(), 0);
        // The one view left is the parent, so the child was destroyed exactly when it left.
        EXPECT_EQ(liveViews(), before + 1);
    }
    EXPECT_EQ(liveViews(), before);
}

TEST(ViewHierarchy, MovingAndTakingTreesApart) {
    SmartPointer<View> first(new View(false));
    SmartPointer<View> second(new View(false));
    SmartPointer<View> child(new View(false));
    SmartPointer<View> grandchild(new View(false));
    child->addSubview(grandchild);
    first->addSubview(child);
    // The parent's entry in first goes away during the move, so the view has to stay alive and the
    // argument usable until second holds it.
    second->addSubview(first->getSubview(0)); // the argument is the entry that moving drops
    EXPECT_EQ(first->getNumSubviews(), 0);
    ASSERT_EQ(second->getNumSubviews(), 1);
    EXPECT_EQ(child->getSuperview(), second.get());
    // One reference is the local pointer and the other is second's entry; first has let go of its
    // own.
    EXPECT_EQ(child->getRefCount(), 2);
    // An index past the end gives null.
    EXPECT_EQ(second->getSubview(1), nullptr);

    testing::internal::CaptureStderr();
    second->addChild(child);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "View is already a subview of this view.\n");
    EXPECT_EQ(second->getNumSubviews(), 1);

    // Removal goes all the way down: the child also loses its own subviews. The local pointers
    // keep both views alive for the checks.
    second->removeAllSubviews();
    EXPECT_EQ(second->getNumSubviews(), 0);
    EXPECT_EQ(child->getSuperview(), nullptr);
    EXPECT_EQ(grandchild->getSuperview(), nullptr);
    EXPECT_EQ(child->getNumSubviews(), 0);
}

// The reported size is the stored size times the scale: 40 * 2 and 20 * 3. The translation of (5,
// 5) does not enter into it.
TEST(ViewGeometry, TransformScalesTheReportedSize) {
    SmartPointer<View> view(new View(false));
    view->setSize({40, 20}, false);
    view->setTransform({2, 0, 0, 3, 5, 5});
    const Size size = view->getSize();
    EXPECT_FLOAT_EQ(size.width, 80.0f);
    EXPECT_FLOAT_EQ(size.height, 60.0f);
    // The centre is placed with the transformed size: (100, 100) - (40, 30).
    view->setCentre({100, 100}, false);
    EXPECT_FLOAT_EQ(view->getPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(view->getPosition().y, 70.0f);
}

struct TapCase {
    Point up;
    bool taps;
};

// The limit itself lies outside, and the distance counts along both axes together. A new view and
// counter for every case keep an earlier touch or tap out of the next one.
TEST(ViewTouch, ATapIsAnUpWithinFortyPointsOfTheDown) {
    struct Counter : View::OnTappedDelegate {
        void onTapped(const SmartPointer<View>&) override { ++taps; }
        int taps = 0;
    };
    // Squared distances from (10, 10): 29^2 + 20^2 = 1241 taps; 40^2 = 1600 does not.
    const TapCase cases[] = {{{39, 30}, true}, {{50, 10}, false}, {{10, 10}, true}};
    for (const TapCase& c : cases) {
        SmartPointer<View> view(new View(false));
        Counter counter;
        view->setOnTappedDelegate(&counter);
        view->onTouch(0, hal::TOUCH_DOWN, {10, 10});
        view->onTouch(0, hal::TOUCH_UP, c.up);
        // The first up ended the touch, so this one must not raise the count to 2.
        view->onTouch(0, hal::TOUCH_UP, c.up); // no touch is tracked any more
        EXPECT_EQ(counter.taps, c.taps ? 1 : 0) << c.up.x << ", " << c.up.y;
    }
    SmartPointer<View> cancelled(new View(false));
    Counter counter;
    cancelled->setOnTappedDelegate(&counter);
    cancelled->onTouch(0, hal::TOUCH_DOWN, {10, 10});
    // Cancelling forgets the down, so the following up does not count as a tap even at the same
    // point.
    cancelled->onTouch(0, hal::TOUCH_CANCELLED, {10, 10});
    cancelled->onTouch(0, hal::TOUCH_UP, {10, 10});
    EXPECT_EQ(counter.taps, 0);
}

TEST(ViewPlatform, FrameColourAndTransformReachThePlatformObject) {
    FakeHalPlatform platform;
    SmartPointer<View> view(new View);
    FakePlatformView* native = platform.factory->platformOf(view->getPlatformHandle());
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->viewId, view->getViewId());

    view->setPosition({10, 10}, false);
    view->setSize({40, 20}, false);
    // Both values are unset until the view sends them, so they are checked before being read.
    ASSERT_TRUE(native->bounds && native->centre);
    // The platform gets a frame as bounds at the origin plus a centre: 10 + 40 / 2 = 30 and 10 +
    // 20 / 2 = 20.
    EXPECT_EQ(*native->bounds, (hal::Frame{{0, 0}, {40, 20}}));
    EXPECT_EQ(*native->centre, (Point{30, 20}));

    testing::internal::CaptureStderr();
    // A size holding NaN is reported and not passed on, so the platform object keeps its earlier
    // bounds.
    view->setSize({std::numeric_limits<float>::quiet_NaN(), 5}, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Bounds isNAN\n");
    EXPECT_EQ(native->bounds->size.width, 40.0f);

    view->setBackgroundColour(0xBE); // black at alpha 190
    // The platform's components run red, green, blue, alpha, which is not the byte order of the
    // word.
    EXPECT_EQ(native->background[0], 0.0f);
    EXPECT_EQ(native->background[2], 0.0f);
    EXPECT_FLOAT_EQ(native->background[3], 190.0f / 255.0f);
    view->setBackgroundColour(0x00FF8000); // the word reads blue, green, red, alpha
    // The third byte, 0x80, is the red part, so the first component is 128 / 255.
    EXPECT_FLOAT_EQ(native->background[0], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(native->background[1], 1.0f);
    EXPECT_FLOAT_EQ(native->background[2], 0.0f);

    // An empty transform equals the one the view starts with, and an unchanged transform is not
    // sent. That is why three calls end in a single send.
    view->setTransform({});
    EXPECT_EQ(native->transformsSent, 0);
    view->setTransform({2, 0, 0, 2, 0, 0});
    view->setTransform({2, 0, 0, 2, 0, 0});
    EXPECT_EQ(native->transformsSent, 1);
}

// Adding a subview also adds its platform object to the parent's. The view has two owners, the
// parent and the local pointer, so it is destroyed at the reset and not before.
TEST(ViewPlatform, DestructionRemovesThePlatformObjectAndTheRegistration) {
    FakeHalPlatform platform;
    SmartPointer<View> parent(new View);
    SmartPointer<View> view(new View);
    parent->addSubview(view);
    FakePlatformView* native = platform.factory->platformOf(view->getPlatformHandle());
    ASSERT_EQ(platform.factory->platformOf(parent->getPlatformHandle())->children.size(), 1u);
    const int32_t id = view->getViewId();
    EXPECT_EQ(hal::ViewManager::findView(id), view.get());
    parent->removeAllSubviews();
    view.reset();
    EXPECT_TRUE(native->cleanedUp);
    EXPECT_EQ(hal::ViewManager::findView(id), nullptr);
    EXPECT_EQ(hal::ViewManager::getView(id), nullptr);
}

// One root, two children and one grandchild under each make five views. The ids are collected
// while the tree stands, since afterwards nothing is left to ask.
TEST(ViewPlatform, DroppingATreeLeavesCountersRegistryAndFactoryAsTheyWere) {
    FakeHalPlatform platform;
    const int64_t before = liveViews();
    std::vector<int32_t> ids;
    {
        SmartPointer<View> root(new View);
        for (int i = 0; i < 2; ++i) {
            SmartPointer<View> child(new View);
            // The temporary pointer is gone after this statement, leaving the child as the
            // grandchild's one owner.
            child->addSubview(SmartPointer<View>(new View));
            ids.push_back(child->getViewId());
            ids.push_back(child->getSubview(0)->getViewId());
            root->addSubview(child);
        }
        ids.push_back(root->getViewId());
        EXPECT_EQ(liveViews(), before + 5);
        EXPECT_EQ(platform.factory->live.size(), 5u);
    }
    EXPECT_EQ(liveViews(), before);
    EXPECT_TRUE(platform.factory->live.empty());
    for (const int32_t id : ids) {
        EXPECT_EQ(hal::ViewManager::findView(id), nullptr);
    }
}

TEST(ViewPlatform, DestroyingAHeldObjectIsReportedAndTheStopMayReturn) {
    FakeHalPlatform platform;
    testing::internal::CaptureStderr();
    {
        // The extra reference is still held when the block ends, so the destructor finds a count
        // other than zero. The fake stop returns, and the destructor has to run to its end.
        View view(false);
        view.retain();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform.debug->aborts, 1);
    // Only the start and the later file part are compared, because the line number between them
    // changes with the source.
    EXPECT_EQ(log.rfind("Assert m_refCount == 0 failed\n on line ", 0), 0u) << log;
    EXPECT_NE(log.find(" in file "), std::string::npos);
}

} // namespace
