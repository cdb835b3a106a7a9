/*
 * Checks text fields from the key event to the delegate: limits and filters, focus, password
 * display, composed input, the clipboard, fonts and the caret. FieldScene puts native fields into
 * the test window, because a field needs a window to hold the keyboard. Most tests type straight
 * into the native field; those about desktop events queue SDL events instead and let a FrameLoop
 * pass them through TypingApp to the focused field. Expected values are read both from the common
 * TextInput and from the native field, which must agree.
 */
#include "tavira/hal/common/TextInput.h"

#include "support/NativeHalViews.h"
#include "tavira/hal/common/Button.h"
#include "tavira/hal/ios/iosTextInput.h"

#include "desktop/Application.h"
#include "desktop/FrameLoop.h"
#include "desktop/VirtualClock.h"
#include "desktop/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <string>
#include <vector>

namespace hal {
namespace {

// Keeps the focus and entry callbacks in order. Text changes are left out, so the expected lists
// do not depend on how many keystrokes a test makes.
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

    // Stacks the fields 50 points apart with a height of 40: the first covers y from 10 to 50, the
    // second from 60 to 100. The native view goes straight into the window's root, without a
    // common parent.
    template <typename Field>
    SmartPointer<Field> add() {
        SmartPointer<Field> field(new Field());
        field->setFrame({{10.0f, 10.0f + 50.0f * static_cast<float>(count++)}, {200.0f, 40.0f}}, false);
        platform.window.Root()->AddSubview(platform.native(field->getPlatformHandle())->shared_from_this());
        return field;
    }
    // Works for password fields as well, since they share the same platform class.
    iosRawTextField& raw(const View& field) {
        return *platform.factory->as<iosTextInputImpl>(field.getPlatformHandle())->raw();
    }

    NativeHalPlatform& platform;
    int count = 0;
};

// An insertion is taken or refused as a whole. With a limit of 7, \"abc\" and \"12345\" would make
// 8 characters, so the second is dropped entirely and not cut to fit; \"x2\" is refused for its
// letter although it contains a digit. In the last row two accented letters and one kana make 3
// characters in 7 bytes, which just fills the limit.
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
        {6, false, {"abc", "de\nfg"}, "abcdefg"}, // a line feed frees a paste from the limit; it never enters the line
        {5, false, {"abc", "d\n\ne\nf"}, "abcdef"},
        {0, true, {"4\n2"}, ""}, // ... but not from the filter: a line feed is no digit
        {3, false, {"\xc3\xa9\xc3\xa9", "\xe3\x81\x82", "x"}, "\xc3\xa9\xc3\xa9\xe3\x81\x82"}, // characters, not bytes
    };
    for (const Case& c : cases) {
        NativeHalPlatform platform;
        FieldScene scene(platform);
        const SmartPointer<TextInput> field = scene.add<TextInput>();
        // Zero means that no limit is set, and the call has to be skipped for it, because
        // setMaxLength reports a value below one.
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
    // Three characters against the remaining limit of 2 are refused whole. Had the 0 removed the
    // limit, \"abc\" would have been entered.
    scene.raw(*field).InsertText("abc");
    EXPECT_EQ(field->getEnteredText(), "");
}

// Return on a field with a successor just moves the focus, so the first field reports \"lost\" but
// no \"entered\". The last field reports its text first and the lost focus after it, and then
// nothing holds the keyboard.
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
    // The accented letter takes two bytes, so the text has 7 bytes but 6 characters, and six
    // bullets are expected.
    scene.raw(*field).InsertText("s3cr\xc3\xa9t");
    EXPECT_EQ(field->getEnteredText(), "s3cr\xc3\xa9t");
    EXPECT_EQ(scene.raw(*field).Text(), "\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_STREQ(field->getClassName(), "TextInput");
}

/// Hands the desktop's typing to the field that holds the keyboard, as the account screens' controller does.
class TypingApp final : public Desktop::IApplication {
public:
    explicit TypingApp(Desktop::ViewWindow& views) : window(views) {}
    // Without a focused field the text is simply dropped; the same holds for compositions and
    // editing keys.
    void OnText(std::string_view text) override {
        if (iosRawTextField* f = field()) {
            f->InsertText(text);
        }
    }
    // Text still being composed is kept apart as marked text, so it can be replaced or withdrawn
    // without touching what has been entered.
    void OnTextComposition(std::string_view text) override {
        if (iosRawTextField* f = field()) {
            f->SetMarkedText(text);
        }
    }
    void OnEditKey(Desktop::EditKey key) override {
        iosRawTextField* f = field();
        if (f != nullptr && key == Desktop::EditKey::Return) {
            f->PressReturn();
        } else if (f != nullptr && key == Desktop::EditKey::Backspace) {
            f->DeleteBackward();
        }
    }
    void Update(double) override {}
    void Draw(double) override {}

private:
    // Looked up afresh for each event, because focus can move between two of them. The cast gives
    // null when nothing is focused or the responder is not a text field.
    iosRawTextField* field() const { return dynamic_cast<iosRawTextField*>(window.FirstResponder()); }
    Desktop::ViewWindow& window;
};

// SDL hands over an allocated string that must be released with SDL_free, so it is copied first.
std::string Clipboard() {
    char* text = SDL_GetClipboardText();
    std::string copy = text;
    SDL_free(text);
    return copy;
}

// SDL copies the event into its queue, so a local one is enough; 1 means it was queued. The
// assertion ends only this helper on failure, not the calling test.
void PushSdl(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// SDL's event has a fixed text buffer, and snprintf cuts longer text to fit it. The compositions
// used here are short enough.
void PushComposition(const char* text) {
    SDL_Event event = {.type = SDL_TEXTEDITING};
    std::snprintf(event.edit.text, sizeof event.edit.text, "%s", text);
    PushSdl(event);
}

void PushCommitted(const char* text) {
    SDL_Event event = {.type = SDL_TEXTINPUT};
    std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
    PushSdl(event);
}

// Sets the scancode and leaves symbol and modifiers at zero. The paste test needs those two and
// builds its event by hand.
void PushKeyDown(SDL_Scancode key) {
    SDL_Event event = {.type = SDL_KEYDOWN};
    event.key.keysym.scancode = key;
    PushSdl(event);
}

TEST(TextInputTest, ComposedJapaneseFromTheDesktopsEventsShowsUnderlinedAndArrivesAsUtf8) {
    NativeHalPlatform platform;
    FieldScene scene(platform);
    const std::unique_ptr<Desktop::Window> window =
        Desktop::Window::Create({.width = 400, .height = 300, .headless = true});
    ASSERT_TRUE(window);
    Desktop::VirtualClock clock;
    TypingApp app(platform.window);
    Desktop::FrameLoop loop(*window, app, &clock);
    const SmartPointer<TextInput> field = scene.add<TextInput>();
    iosRawTextField& raw = scene.raw(*field);
    // Focus switches SDL's text input on and off: it is inactive before gainFocus, active while
    // the field is edited and inactive again after Return.
    EXPECT_FALSE(SDL_IsTextInputActive());
    field->gainFocus();
    EXPECT_TRUE(SDL_IsTextInputActive());

    const std::string composing = "\xe3\x81\xab\xe3\x81\xbb\xe3\x82\x93"; // にほん, not typed yet
    const std::string committed = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"; // 日本語
    PushCommitted("A");
    PushComposition(composing.c_str());
    // The field shows \"A\" and the composition, while the entered text is \"A\" alone. If this
    // Backspace reached the field, it would delete the \"A\".
    PushKeyDown(SDL_SCANCODE_BACKSPACE); // the input method's own while it composes
    loop.Step();
    EXPECT_EQ(raw.Text(), "A" + composing);
    EXPECT_EQ(field->getEnteredText(), "A");

    // The committed text takes the place of the composition, so the marked text must be empty and
    // the kana must not remain in front of the result.
    PushCommitted(committed.c_str());
    loop.Step();
    EXPECT_EQ(raw.MarkedText(), "");
    EXPECT_EQ(field->getEnteredText(), "A" + committed);
    EXPECT_EQ(raw.Text(), "A" + committed);

    // With nothing being composed, Backspace now acts on the field and removes the last character
    // with its three bytes, not a single byte. Return then ends the editing within the same step.
    PushKeyDown(SDL_SCANCODE_BACKSPACE);
    PushKeyDown(SDL_SCANCODE_RETURN);
    loop.Step();
    EXPECT_EQ(field->getEnteredText(), "A\xe6\x97\xa5\xe6\x9c\xac");
    EXPECT_FALSE(raw.IsFirstResponder());
    EXPECT_FALSE(SDL_IsTextInputActive());
}

// Nobody presses Return here, so removal itself has to end the editing. If it did not, SDL would
// go on treating keys as text for a field that is no longer visible.
TEST(TextInputTest, AFieldThatLeavesTheWindowWhileTypingGivesTheKeysBackToTheGame) {
    NativeHalPlatform platform;
    FieldScene scene(platform);
    const SmartPointer<TextInput> field = scene.add<TextInput>();
    FieldEvents events;
    field->delegate = &events;
    field->gainFocus();
    ASSERT_TRUE(SDL_IsTextInputActive());
    scene.raw(*field).RemoveFromSuperview();
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(platform.window.FirstResponder(), nullptr);
    EXPECT_EQ(events.events, (std::vector<std::string>{"gained ", "lost "}));
}

TEST(TextInputTest, PastedTextComesFromTheClipboardAndOnlyAPlainFieldCopies) {
    NativeHalPlatform platform;
    FieldScene scene(platform);
    const std::unique_ptr<Desktop::Window> window =
        Desktop::Window::Create({.width = 400, .height = 300, .headless = true});
    ASSERT_TRUE(window);
    Desktop::VirtualClock clock;
    TypingApp app(platform.window);
    Desktop::FrameLoop loop(*window, app, &clock);
    const SmartPointer<TextInput> plain = scene.add<TextInput>();
    const SmartPointer<PasswordInput> password = scene.add<PasswordInput>();
    plain->setMaxLength(6);

    // Eight characters with the line feeds, above the limit of 6. A paste containing line feeds
    // passes the limit, and without them exactly \"abcdef\" remains.
    ASSERT_EQ(SDL_SetClipboardText("ab\ncd\nef"), 0);
    plain->gainFocus();
    SDL_Event paste = {.type = SDL_KEYDOWN};
    // The shortcut is recognised by key symbol and modifier, so both are filled in.
    paste.key.keysym.sym = SDLK_v;
    paste.key.keysym.mod = KMOD_LCTRL;
    PushSdl(paste);
    loop.Step();
    EXPECT_EQ(plain->getEnteredText(), "abcdef");
    scene.raw(*plain).CopyText();
    EXPECT_EQ(Clipboard(), "abcdef");

    // The clipboard still holds the plain field's text after the password field was asked to copy,
    // so the request changed nothing.
    password->setText("secret");
    scene.raw(*password).CopyText();
    EXPECT_EQ(Clipboard(), "abcdef");
}

TEST(TextInputTest, APlaceholderIsFadedAndTheFieldBeingTypedInShowsACaretAfterItsPadding) {
    NativeHalPlatform platform;
    FieldScene scene(platform);
    // Both values are global, so they are saved here and restored as soon as the field is made.
    // The padding is settled at construction and stays at 10 points afterwards.
    const Size designScreen = screenSize;
    const CanvasMetrics designCanvas = getCanvasMetrics();
    getCanvasMetrics().referenceCanvasSize = {1024.0f, 768.0f};
    screenSize = {512.0f, 384.0f}; // half the design canvas: 10 points of padding
    const SmartPointer<TextInput> field = scene.add<TextInput>();
    screenSize = designScreen;
    getCanvasMetrics() = designCanvas;
    field->setTextSize(20.0f);
    field->setWatermarkText("Mail");
    // A white ground makes darkness measurable: untouched pixels are 255 in the red channel.
    scene.raw(*field).SetBackgroundColour({1.0, 1.0, 1.0, 1.0});
    // The darkest red in the field: black text gives 0, a faded placeholder stays grey.
    const auto darkest = [&] {
        platform.window.Paint();
        uint32_t least = 255;
        for (int y = 10; y < 50; ++y) {
            for (int x = 10; x < 210; ++x) {
                // PixelAt gives alpha, red, green and blue from the top byte down, so shifting by
                // 16 leaves the red value.
                least = std::min(least, (platform.window.PixelAt(x, y) >> 16) & 0xFFu);
            }
        }
        return least;
    };
    EXPECT_GT(darkest(), 100u);
    field->gainFocus();
    platform.window.Paint();
    // The field starts at x = 10 and has 10 points of padding, so column 19 is still padding and
    // the caret stands from 20 on.
    EXPECT_EQ(platform.window.PixelAt(19, 30), 0xFFFFFFFFu);
    EXPECT_EQ(platform.window.PixelAt(21, 30), 0xFF000000u) << "the caret before any text, after the padding";
    scene.raw(*field).InsertText("m");
    EXPECT_EQ(darkest(), 0u);
    // The fitting size holds the padding at both sides.
    const int caretX = 10 + static_cast<int>(scene.raw(*field).SizeThatFits({}).width) - 10 + 1;
    EXPECT_EQ(platform.window.PixelAt(caretX, 30), 0xFF000000u) << "the caret follows the text";
    scene.raw(*field).PressReturn();
    platform.window.Paint();
    EXPECT_EQ(platform.window.PixelAt(caretX, 30), 0xFFFFFFFFu) << "and goes with the keyboard";
}

TEST(TextInputTest, SetTextChangesTheEnteredTextAtOnce) {
    NativeHalPlatform platform;
    FieldScene scene(platform);
    const SmartPointer<TextInput> field = scene.add<TextInput>();
    // The common value and the native field agree straight after the call, with no event or frame
    // in between.
    field->setText("kept");
    EXPECT_EQ(field->getEnteredText(), "kept");
    EXPECT_EQ(scene.raw(*field).FieldText(), "kept");
}

TEST(TextInputTest, AFaceTakesTheFieldsSizeAndAnUnknownOneGivesTheDefaultFace) {
    NativeHalPlatform platform;
    FieldScene scene(platform);
    const SmartPointer<TextInput> field = scene.add<TextInput>();
    // The size is set before the face, so the checks show that changing the face keeps 22,
    // including when the face is unknown.
    field->setTextSize(22.0f);
    field->setFont("Fonts", "HELVETICANEUELTW1G-ROMAN.OTF", "Helvetica Neue LT W1G");
    EXPECT_EQ(scene.raw(*field).Font().family, iosFontForFace("Helvetica Neue LT W1G")->family);
    EXPECT_EQ(scene.raw(*field).Font().size, 22.0);

    field->setFont("Fonts", "TALLWICKZRKINT.TTF", "TallwickZRKInt");
    // Confirms that a face other than the default is really in use; otherwise falling back to the
    // default could not be told from keeping the old face.
    ASSERT_EQ(scene.raw(*field).Font().family, iosFontForFace("TallwickZRKInt")->family);
    field->setFont("Fonts", "MISSING.TTF", "No Such Face");
    EXPECT_EQ(scene.raw(*field).Font().family, Desktop::FontChoice{}.family) << "not the face set before";
    EXPECT_EQ(scene.raw(*field).Font().size, 22.0);
}

// Counts completed taps; movement over the button is of no interest here.
class TapCounter : public Button::ButtonTappedDelegate {
public:
    void buttonTapped(Button*) override { ++taps; }
    void buttonMoved(Button*) override {}
    int taps = 0;
};

TEST(TextInputTest, AClickOnAButtonWhileTypingOnlyEndsTheEditing) {
    NativeHalPlatform platform;
    // The touches go through a controller whose view fills the 400 x 300 window, with both
    // controls as its subviews.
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
    // A click is a press and release at one point. The clock then moves on a second, so that no
    // two clicks share the same time.
    const auto click = [&](Desktop::ViewPoint at) {
        platform.window.Touch(1, Desktop::ViewTouchPhase::Down, at);
        platform.window.Touch(1, Desktop::ViewTouchPhase::Up, at);
        platform.clock->now += 1000;
    };

    click({50, 30});
    ASSERT_EQ(events.events, std::vector<std::string>{"gained "});
    // The point lies on the button, which covers y from 100 to 140, yet the first click there is
    // used up by ending the edit. The same click again counts as a tap.
    click({50, 120});
    EXPECT_EQ(counter.taps, 0);
    EXPECT_EQ(events.events, (std::vector<std::string>{"gained ", "lost "}));
    click({50, 120});
    EXPECT_EQ(counter.taps, 1) << "with no field being edited the click is a tap";
}

} // namespace
} // namespace hal
