/*
 * Drives the navigation controller with fingers, keys and wheel steps and checks which native view
 * receives them. Pointer positions arrive as fractions of the window and are turned into points,
 * so with a window of 400 x 300 the middle is (200, 150). Typed text goes to the field that holds
 * the focus, and wheel steps go to the scroll view under the pointer. The native views are put
 * into the window by hand before any event is sent.
 */
#include "desktop/views/ViewWindow.h"
#include "support/NativeHalViews.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/ScrollView.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/hal/ios/NavigationController.h"
#include "tavira/hal/ios/iosScrollView.h"
#include "tavira/hal/ios/iosTextInput.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <gtest/gtest.h>

namespace {

// Writes one letter for every touch event it receives, so the string shows both which events
// arrived and in what order.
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
        // The place is measured in the window, not in the view, and comes from the first touch, so
        // the set must not be empty.
        last = set.front()->windowLocation;
    }
};

TEST(NavigationControllerDisplayTest, FingersReachTheViewsOfAWindowOfTheScreensSize) {
    // Set before the window is asked for, since the window takes its size from here.
    hal::screenSize = {400.0f, 300.0f};
    Desktop::ViewWindow* window = iosHostWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Width(), 400);
    EXPECT_EQ(window->Height(), 300);
    auto target = std::make_shared<Finger>();
    // Covers x from 100 to 300 and y from 100 to 200. The middle of the window falls inside, while
    // (0.1, 0.1) becomes (40, 30) and falls outside.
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

// Records the texts that are entered and ignores focus and change events.
class EnteredText : public hal::TextInput::TextInputDelegate {
public:
    void textEntered(const std::string& text) override { entered.push_back(text); }
    void gainedFocus(const std::string&) override {}
    void lostFocus(const std::string&) override {}
    void textChanged(const std::string&) override {}
    std::vector<std::string> entered;
};

TEST(NavigationControllerDisplayTest, KeysGoToTheFocusedFieldAndTheWheelToTheScrollViewUnderThePointer) {
    NativeHalPlatform platform; // A window of 400 x 300.
    hal::SmartPointer<hal::TextInput> field(new hal::TextInput());
    field->setFrame({{10.0f, 10.0f}, {200.0f, 40.0f}}, false);
    field->setNumberInput();
    field->setMaxLength(2);
    EnteredText events;
    field->delegate = &events;
    hal::SmartPointer<hal::ScrollView> scroll(new hal::ScrollView());
    scroll->setFrame({{0.0f, 100.0f}, {100.0f, 100.0f}}, false);
    scroll->setContentSize({100.0f, 300.0f});
    // The two hal views have no parent, so their platform objects are added to the window's root,
    // where events can find them.
    for (const uint32_t handle : {field->getPlatformHandle(), scroll->getPlatformHandle()}) {
        platform.window.Root()->AddSubview(platform.native(handle)->shared_from_this());
    }
    iosRawScrollView& content = *platform.factory->as<iosScrollViewImpl>(scroll->getPlatformHandle())->raw();

    iosNavigationController navigation;
    using Key = Desktop::EditKey;
    navigation.onText("9");
    // Without focus this must not report anything either; the list checked below holds just the
    // later entry.
    navigation.onEditKey(Key::Return);
    EXPECT_EQ(field->getEnteredText(), "") << "no field holds the keyboard";
    field->gainFocus();
    // The field takes 1 and 2. The 3 would exceed the maximum length of 2, and the letter is no
    // number.
    for (const char* typed : {"1", "2", "3", "a"}) {
        navigation.onText(typed);
    }
    EXPECT_EQ(field->getEnteredText(), "12");
    navigation.onEditKey(Key::Backspace);
    // Return hands the remaining text to the delegate and gives up the focus, so the window has no
    // first responder afterwards.
    navigation.onEditKey(Key::Return);
    EXPECT_EQ(events.entered, std::vector<std::string>{"1"});
    EXPECT_EQ(platform.window.FirstResponder(), nullptr);

    // Two steps towards the player show the content further down; one away brings half of it back.
    navigation.onWheel(0.125f, 0.5f, 0.0, -2.0);
    EXPECT_EQ(content.ContentOffset().y, 80.0);
    navigation.onWheel(0.125f, 0.5f, 0.0, 1.0);
    EXPECT_EQ(content.ContentOffset().y, 40.0);
    // The pointer is now at x = 300, past the view's right edge at 100.
    navigation.onWheel(0.75f, 0.5f, 0.0, -2.0);
    EXPECT_EQ(content.ContentOffset().y, 40.0) << "the pointer is beside the scroll view";
}

} // namespace
