#include "desktop/views/ViewWindow.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/ios/NavigationController.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <gtest/gtest.h>

namespace {

class Finger : public Desktop::NativeView {
public:
    void TouchesBegan(const Desktop::TouchSet& set, const Desktop::ViewTouchEvent&) override { Note('b', set); }
    void TouchesMoved(const Desktop::TouchSet& set, const Desktop::ViewTouchEvent&) override { Note('m', set); }
    void TouchesEnded(const Desktop::TouchSet& set, const Desktop::ViewTouchEvent&) override { Note('e', set); }
    void TouchesCancelled(const Desktop::TouchSet& set, const Desktop::ViewTouchEvent&) override { Note('c', set); }

    std::string phases;
    Desktop::ViewPoint last;

private:
    void Note(char phase, const Desktop::TouchSet& set) {
        phases += phase;
        last = set.front()->windowLocation;
    }
};

TEST(NavigationControllerDisplayTest, FingersReachTheViewsOfAWindowOfTheScreensSize) {
    hal::screenSize = {400.0f, 300.0f};
    Desktop::ViewWindow* window = iosHostWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Width(), 400);
    EXPECT_EQ(window->Height(), 300);
    auto target = std::make_shared<Finger>();
    target->SetFrame({100, 100, 200, 100});
    window->Root()->AddSubview(target);

    iosNavigationController navigation;
    using Phase = Desktop::TouchPhase;
    for (const Phase phase : {Phase::Began, Phase::Stationary, Phase::Moved, Phase::Ended}) {
        navigation.onTouch({.finger = 7, .phase = phase, .x = 0.5f, .y = 0.5f});
    }
    EXPECT_EQ(target->phases, "bme") << "a finger at rest reports nothing";
    EXPECT_DOUBLE_EQ(target->last.x, 200.0);
    EXPECT_DOUBLE_EQ(target->last.y, 150.0);
    navigation.onTouch({.finger = 8, .phase = Phase::Began, .x = 0.1f, .y = 0.1f});
    navigation.onTouch({.finger = 8, .phase = Phase::Cancelled, .x = 0.1f, .y = 0.1f});
    EXPECT_EQ(target->phases, "bme") << "outside the view";
}

} // namespace
