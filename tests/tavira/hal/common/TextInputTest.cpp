#include "tavira/hal/common/TextInput.h"

#include "support/NativeHalViews.h"
#include "tavira/hal/common/Button.h"
#include "tavira/hal/ios/iosTextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hal {
namespace {

class FieldEvents : public TextInput::TextInputDelegate {
public:
    void textEntered(const std::string& text) override { events.push_back("entered " + text); }
    void gainedFocus(const std::string& text) override { events.push_back("gained " + text); }
    void lostFocus(const std::string& text) override { events.push_back("lost " + text); }
    void textChanged(const std::string&) override {}
    std::vector<std::string> events;
};

/// Fields placed in the window, one above the other.
struct FieldScene {
    explicit FieldScene(NativeHalPlatform& p) : platform(p) {}

    template <typename Field>
    SmartPointer<Field> add() {
        SmartPointer<Field> field(new Field());
        field->setFrame({{10.0f, 10.0f + 50.0f * static_cast<float>(count++)}, {200.0f, 40.0f}}, false);
        platform.window.Root()->AddSubview(platform.native(field->getPlatformHandle())->shared_from_this());
        return field;
    }
    iosRawTextField& raw(const View& field) {
        return *platform.factory->as<iosTextInputImpl>(field.getPlatformHandle())->raw();
    }

    NativeHalPlatform& platform;
    int count = 0;
};

TEST(TextInputTest, TypedAndPastedTextPassesTheLimitAndTheFilterWhole) {
    struct Case {
        int32_t limit; ///< 0: none.
        bool digitsOnly;
        std::vector<std::string> inserted;
        std::string expected;
    };
    const Case cases[] = {
        {2, true, {"1", "2", "3", "a"}, "12"},
        {0, true, {"1", "a", "x2"}, "1"},
        {16, false, {"abc", "12345"}, "abc12345"},
        {7, false, {"abc", "12345"}, "abc"},
        {7, false, {"abc", "de\nfg"}, "abcdefg"}, // line feeds go before the limit counts
        {5, false, {"abc", "d\n\ne\nf"}, "abc"},  // ... and do not slip a longer paste past it
        {0, true, {"4\n2"}, "42"},
        {3, false, {"\xc3\xa9\xc3\xa9", "\xe3\x81\x82", "x"}, "\xc3\xa9\xc3\xa9\xe3\x81\x82"}, // characters, not bytes
    };
    for (const Case& c : cases) {
        NativeHalPlatform platform;
        FieldScene scene(platform);
        const SmartPointer<TextInput> field = scene.add<TextInput>();
        if (c.limit != 0) {
            field->setMaxLength(c.limit);
        }
        if (c.digitsOnly) {
            field->setNumberInput();
        }
        for (const std::string& text : c.inserted) {
            scene.raw(*field).InsertText(text);
        }
        EXPECT_EQ(field->getEnteredText(), c.expected) << c.inserted.size() << " insertions, limit " << c.limit;
        EXPECT_EQ(scene.raw(*field).FieldText(), c.expected);
    }
}

TEST(TextInputTest, ALimitBelowOneIsReportedAndTheOldOneStays) {
    NativeHalPlatform platform;
    FieldScene scene(platform);
    const SmartPointer<TextInput> field = scene.add<TextInput>();
    field->setMaxLength(2);
    field->setMaxLength(0);
    EXPECT_EQ(platform.debug->aborts, 1);
    scene.raw(*field).InsertText("abc");
    EXPECT_EQ(field->getEnteredText(), "");
}

TEST(TextInputTest, ReturnHandsTheKeyboardToTheNextFieldAndOnTheLastOneReportsTheText) {
    NativeHalPlatform platform;
    FieldScene scene(platform);
    const SmartPointer<TextInput> first = scene.add<TextInput>();
    const SmartPointer<PasswordInput> second = scene.add<PasswordInput>();
    const SmartPointer<TextInput> third = scene.add<TextInput>();
    FieldEvents firstEvents;
    FieldEvents thirdEvents;
    first->delegate = &firstEvents;
    third->delegate = &thirdEvents;
    first->setNextFocusView(second);
    second->setNextFocusView(third);

    first->gainFocus();
    scene.raw(*first).InsertText("me");
    scene.raw(*first).PressReturn();
    EXPECT_TRUE(scene.raw(*second).IsFirstResponder());
    EXPECT_EQ(firstEvents.events, (std::vector<std::string>{"gained ", "lost me"}));

    scene.raw(*second).PressReturn();
    EXPECT_TRUE(scene.raw(*third).IsFirstResponder());
    scene.raw(*third).InsertText("x");
    scene.raw(*third).PressReturn();
    EXPECT_EQ(thirdEvents.events, (std::vector<std::string>{"gained ", "entered x", "lost x"}));
    EXPECT_EQ(platform.window.FirstResponder(), nullptr);
}

TEST(TextInputTest, APasswordShowsOnlyBulletsAndKeepsWhatWasTyped) {
    NativeHalPlatform platform;
    FieldScene scene(platform);
    const SmartPointer<PasswordInput> field = scene.add<PasswordInput>();
    field->setWatermarkText("Password");
    EXPECT_EQ(scene.raw(*field).Text(), "Password");
    scene.raw(*field).InsertText("s3cr\xc3\xa9t");
    EXPECT_EQ(field->getEnteredText(), "s3cr\xc3\xa9t");
    EXPECT_EQ(scene.raw(*field).Text(), "\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_STREQ(field->getClassName(), "TextInput");
}

TEST(TextInputTest, SetTextChangesTheEnteredTextAtOnce) {
    NativeHalPlatform platform;
    FieldScene scene(platform);
    const SmartPointer<TextInput> field = scene.add<TextInput>();
    field->setText("kept");
    EXPECT_EQ(field->getEnteredText(), "kept");
    EXPECT_EQ(scene.raw(*field).FieldText(), "kept");
}

class TapCounter : public Button::ButtonTappedDelegate {
public:
    void buttonTapped(Button*) override { ++taps; }
    void buttonMoved(Button*) override {}
    int taps = 0;
};

TEST(TextInputTest, AClickOnAButtonWhileTypingOnlyEndsTheEditing) {
    NativeHalPlatform platform;
    auto controller = std::make_shared<Desktop::ViewController>();
    controller->SetView(std::make_shared<Desktop::NativeView>());
    controller->View()->SetFrame({0, 0, 400, 300});
    platform.window.PushController(controller);
    SmartPointer<TextInput> field(new TextInput());
    field->setFrame({{10, 10}, {200, 40}}, false);
    SmartPointer<Button> button(new Button());
    button->setFrame({{10, 100}, {100, 40}}, false);
    TapCounter counter;
    button->tapDelegate = &counter;
    FieldEvents events;
    field->delegate = &events;
    for (const View* view : {static_cast<View*>(field.get()), static_cast<View*>(button.get())}) {
        controller->View()->AddSubview(platform.native(view->getPlatformHandle())->shared_from_this());
    }
    platform.clock->now = 10000;
    const auto click = [&](Desktop::ViewPoint at) {
        platform.window.Touch(1, Desktop::ViewTouchPhase::Down, at);
        platform.window.Touch(1, Desktop::ViewTouchPhase::Up, at);
        platform.clock->now += 1000;
    };

    click({50, 30});
    ASSERT_EQ(events.events, std::vector<std::string>{"gained "});
    click({50, 120});
    EXPECT_EQ(counter.taps, 0);
    EXPECT_EQ(events.events, (std::vector<std::string>{"gained ", "lost "}));
    click({50, 120});
    EXPECT_EQ(counter.taps, 1) << "with no field being edited the click is a tap";
}

} // namespace
} // namespace hal
