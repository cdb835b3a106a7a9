/*
 * Runs the frame loop against a headless window, with an application that only records what it is
 * given. Input is put into SDL's own event queue, so a test covers the whole way from a raw event
 * through the loop to the application's callbacks. A step takes in the waiting events, updates the
 * application once and draws one frame. The virtual clock makes each frame last exactly a
 * thirtieth of a second, so times and screenshots can be compared with fixed values.
 */
#include "desktop/FrameLoop.h"

#include "base/MediaClock.h"
#include "desktop/Application.h"
#include "desktop/Devices.h"
#include "desktop/VirtualClock.h"
#include "desktop/Window.h"
#include "support/GlContext.h"
#include "support/TempDir.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <gmock/gmock.h>
#include <png.h>

#include <cstdio>
#include <string>

namespace Desktop {
namespace {

using testing::ElementsAre;

/// Notes what reaches it. Its frames are blue, with the frame's number as the red of the top left pixel.
class Recorder final : public IApplication {
public:
    void OnAppEvent(AppEvent event) override { appEvents.push_back(event); }
    void OnTouch(const TouchEvent& touch) override { touches.push_back(touch); }
    void OnText(std::string_view text) override { typing.push_back("text " + std::string(text)); }
    void OnTextComposition(std::string_view text) override { typing.push_back("composing " + std::string(text)); }
    // Stored as the key's number, so the typing test expects entries such as "edit 1". Sharing one
    // list with the texts keeps their order relative to each other.
    void OnEditKey(EditKey key) override { typing.push_back("edit " + std::to_string(static_cast<int>(key))); }
    void OnWheel(const WheelEvent& wheel) override { wheels.push_back(wheel); }
    void Update(double seconds) override {
        // One entry is added per frame, so the size of this list doubles as the frame's number,
        // counted from 1, by the time Draw runs.
        pads.push_back(GetControllers().at(0));
        elapsed += seconds;
    }
    void Draw(double) override {
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        // OpenGL counts rows from the bottom, so the top row is kHeight - 1.
        glScissor(0, kHeight - 1, 1, 1);
        // Dividing by 255 makes the stored byte equal to the frame's number, up to 255.
        glClearColor(static_cast<float>(pads.size()) / 255.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The scissor also limits glClear, so left on it would confine the next frame's blue to
        // this one pixel.
        glDisable(GL_SCISSOR_TEST);
    }
    void WaitForWorkers() override { ++waits; }

    // Takes an axis or a button and gives its value in each frame, the oldest first.
    template <typename Control>
    std::vector<float> History(Control control) const {
        std::vector<float> values;
        for (const ControllerState& pad : pads) {
            values.push_back(pad[control]);
        }
        return values;
    }

    // Chosen positions become simple fractions of this width, such as 400 / 1600 = 0.25.
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 8;

    std::vector<AppEvent> appEvents;
    std::vector<TouchEvent> touches;
    std::vector<std::string> typing;
    std::vector<WheelEvent> wheels;
    std::vector<ControllerState> pads;
    double elapsed = 0.0;
    int waits = 0;
};

// Gives the pixels row by row from the top left. The format has to be set between the two calls,
// as the second converts to it, and a row stride of 0 means rows without gaps. A file that cannot
// be opened leaves the size at zero, so at(0) on the result throws.
std::vector<Pixel> LoadPng(const std::string& path) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    png_image_begin_read_from_file(&image, path.c_str());
    image.format = PNG_FORMAT_RGBA;
    std::vector<Pixel> pixels(size_t{image.width} * image.height);
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
    return pixels;
}

void Push(SDL_Event event) {
    // SDL returns 1 only if the event was queued, and 0 if a filter dropped it. A failure here
    // leaves this function but not the test that called it.
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushKey(SDL_EventType type, SDL_Scancode key) {
    SDL_Event event = {.type = type};
    event.key.keysym.scancode = key;
    Push(event);
}

// y stays 0, which is why the touches made from these events are expected at 0.
void PushMouseButton(SDL_EventType type, uint8_t button, int x) {
    SDL_Event event = {.type = type};
    event.button.button = button;
    event.button.x = x;
    Push(event);
}

void PushMouseMove(int x) {
    SDL_Event event = {.type = SDL_MOUSEMOTION};
    event.motion.x = x;
    Push(event);
}

class FrameLoopTest : public testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so the tests may use the window
    // without checking it.
    void SetUp() override { ASSERT_TRUE(window); }

    std::unique_ptr<Window> window =
        Window::Create({.width = Recorder::kWidth, .height = Recorder::kHeight, .headless = true});
    VirtualClock clock;
    Recorder app;
    test::TempDir folder;
};

TEST_F(FrameLoopTest, ReplayAndScreenshotsLandOnTheirFrames) {
    // Frames count from 1 and a command holds until the next one for the same stick: it is pushed
    // in frames 2 and 3 and released in frame 4.
    const std::string script = "2 stick left 0 -1\n3 screenshot " + folder.Path("third.png") + "\n4 stick left 0 0";
    const uint32_t start = GameClock_GetMilliseconds();
    EXPECT_TRUE(FrameLoop(*window, app, &clock, {6, folder.Path("last.png"), *ParseReplay(script, "test")}).Run());

    EXPECT_THAT(app.History(Axis::LeftY), ElementsAre(0, -1, -1, 0, 0, 0));
    EXPECT_EQ(app.waits, 6);
    // Six frames of a thirtieth of a second. The game clock below has to move by the same 200 ms,
    // although the test runs much faster.
    EXPECT_NEAR(app.elapsed, 0.2, 1e-9);
    EXPECT_EQ(GameClock_GetMilliseconds() - start, 200);
    EXPECT_EQ(LoadPng(folder.Path("third.png")).at(0), (Pixel{3, 0, 0, 255}));
    const std::vector<Pixel> last = LoadPng(folder.Path("last.png"));
    ASSERT_EQ(last.size(), Recorder::kWidth * Recorder::kHeight);
    EXPECT_EQ(last.front(), (Pixel{6, 0, 0, 255}));
    EXPECT_EQ(last.back(), (Pixel{0, 0, 255, 255}));
}

TEST_F(FrameLoopTest, LeavingStillSavesTheLastFrame) {
    // Without a frame limit the loop cannot know its last frame beforehand; the request to quit
    // decides it.
    FrameLoop loop(*window, app, &clock, {std::nullopt, folder.Path("last.png"), {}});
    EXPECT_TRUE(loop.Step());
    RequestQuit();
    // The step that reports the end still updates and draws, so the saved picture is of frame 2.
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(LoadPng(folder.Path("last.png")).at(0)[0], 2);
}

TEST_F(FrameLoopTest, ShortKeyPressesAndPauseLastTwoFrames) {
    FrameLoop loop(*window, app, &clock);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F);
    // Pressed and released before the first frame, the key would be lost if the loop looked only
    // at its state at that moment.
    PushKey(SDL_KEYUP, SDL_SCANCODE_F);
    // This key is not released in the test, and pause still ends after two frames.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    loop.Step();
    loop.Step();
    // A is still down here, so left and right cancel out to 0 in the third frame. Letting go of A
    // leaves 1 for the fourth.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
    loop.Step();
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    loop.Step();

    EXPECT_THAT(app.History(Button::Y), ElementsAre(1, 1, 0, 0));
    EXPECT_THAT(app.History(Button::Pause), ElementsAre(1, 1, 0, 0));
    EXPECT_THAT(app.History(Axis::LeftX), ElementsAre(-1, -1, 0, 1));
}

TEST_F(FrameLoopTest, MouseIsAFingerOnlyWhileItsLeftButtonIsDown) {
    FrameLoop loop(*window, app, &clock);
    PushMouseMove(100);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400);
    // A position beyond the window is held at its edge: 5000 becomes 1600. From 400 that leaves
    // three steps of 400, the last of them being the release itself.
    PushMouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5000);
    PushMouseMove(200);
    loop.Step();

    // The jump of 1,200 pixels to the window's edge is bridged in three steps.
    const auto at = [](TouchPhase phase, float x) {
        // The first field is not compared.
        return testing::FieldsAre(testing::_, phase, testing::FloatEq(x), 0.0f);
    };
    EXPECT_THAT(app.touches, ElementsAre(at(TouchPhase::Began, 0.25f), at(TouchPhase::Moved, 0.5f),
                                         at(TouchPhase::Moved, 0.75f), at(TouchPhase::Ended, 1.0f)));
}

TEST_F(FrameLoopTest, WhileTypingTheEditingKeysEditAndTheInputMethodsTextArrivesInOrder) {
    FrameLoop loop(*window, app, &clock);
    SetTextInputActive(true);
    SDL_Event composing = {.type = SDL_TEXTEDITING};
    std::snprintf(composing.edit.text, sizeof composing.edit.text, "%s", "\xe3\x81\x8b"); // か
    Push(composing);
    // Expected to leave no entry: the list below goes straight from the composition to the
    // committed text.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN); // the input method's while it composes
    SDL_Event committed = {.type = SDL_TEXTINPUT};
    std::snprintf(committed.text.text, sizeof committed.text.text, "%s", "\xe8\x9a\x8a"); // 蚊
    Push(committed);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W); // types through text events, moves nothing
    SDL_Event copy = {.type = SDL_KEYDOWN};
    // The scancode stays unset, so the shortcut has to be recognised by the key's symbol. The
    // right Ctrl key is enough for it.
    copy.key.keysym.sym = SDLK_c;
    copy.key.keysym.mod = KMOD_RCTRL;
    Push(copy);
    loop.Step();
    SetTextInputActive(false);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    loop.Step();

    EXPECT_THAT(app.typing, ElementsAre("composing \xe3\x81\x8b", "text \xe8\x9a\x8a", "edit 1", "edit 0", "edit 2"));
    // The same key does nothing in the first frame, while text input is active, and moves the
    // stick in the second.
    EXPECT_THAT(app.History(Axis::LeftY), ElementsAre(0, -1));
}

TEST_F(FrameLoopTest, TheWheelKeepsThePointerAndItsDirection) {
    FrameLoop loop(*window, app, &clock);
    SDL_Event wheel = {.type = SDL_MOUSEWHEEL};
    wheel.wheel.preciseY = 2.0f;
    wheel.wheel.mouseX = 400;
    wheel.wheel.mouseY = 4;
    Push(wheel);
    // The rest of the event stays as it was, so the sign of the second result depends on this
    // field alone.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Push(wheel);
    loop.Step();
    ASSERT_EQ(app.wheels.size(), 2u);
    EXPECT_EQ(app.wheels[0].x, 0.25f);
    EXPECT_EQ(app.wheels[0].y, 0.5f);
    EXPECT_EQ(app.wheels[0].dy, 2.0);
    EXPECT_EQ(app.wheels[1].dy, -2.0) << "a flipped wheel turns the other way";
}

TEST_F(FrameLoopTest, MinimisingAndReturningGiveEachEventOnceAndInOrder) {
    FrameLoop loop(*window, app, &clock);
    // The window is minimised before it loses the focus, yet the application must hear
    // ResignActive before EnterBackground. Four window events must also give no more than four
    // application events.
    for (const SDL_WindowEventID id : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST,
                                       SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event event = {.type = SDL_WINDOWEVENT};
        event.window.event = id;
        Push(event);
    }
    loop.Step();
    EXPECT_THAT(app.appEvents, ElementsAre(AppEvent::ResignActive, AppEvent::EnterBackground, AppEvent::EnterForeground,
                                           AppEvent::BecomeActive));
}

TEST(InputRouter, KeyboardIsMergedWithTheFirstControllerOnly) {
    Recorder app;
    InputRouter router(app, 100, 100);
    router.Post(KeyEvent{SDL_SCANCODE_W, true});
    ControllerState real;
    real[Axis::LeftX] = 0.5f;
    real[Axis::LeftY] = 0.25f;

    // W means -1 on the left stick's y axis and replaces the controller's 0.25; adding them would
    // give -0.75. The x axis, which no key touches, keeps its 0.5.
    const std::vector<ControllerState> pads = router.PollControllers({real, real});
    ASSERT_EQ(pads.size(), 2);
    EXPECT_THAT(pads[0].axes, ElementsAre(0.5f, -1, 0, 0, 0, 0));
    EXPECT_EQ(pads[1].axes, real.axes);
}

TEST(Window, ContextHasTheDepthAndStencilBitsThatTheGameNeeds) {
    // The queries below need a current context. Without one the values would stay at 0 and the
    // checks would fail.
    const test::GlContext context;
    GLint depth = 0;
    GLint stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(stencil, 8);
}

} // namespace
} // namespace Desktop
