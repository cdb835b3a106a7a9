/*
 * Turns SDL's events into the game's input. `PumpEvents` empties SDL's queue, and `HandleEvent`
 * passes each event to its handler: touches, keys, text and the wheel are posted to the router,
 * while changes of focus and minimising go straight to the application. Controllers and gravity
 * are not posted but kept as state, which `ReadControllers` and `GetGravity` return when asked.
 * The flag `composing` links the text events to the key handling, so that keys meant for the input
 * method are not acted on twice.
 */
#include "desktop/Devices.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "desktop/Application.h"
#include "desktop/InputRouter.h"
#include "desktop/Window.h"

namespace Desktop {
namespace {

// The press, the moves and the release of the mouse all carry this id, which makes them one
// finger's touch.
constexpr int64_t kMouseFinger = -1;
constexpr float kFullAxisValue = SDL_JOYSTICK_AXIS_MAX;
/// A worn stick does not return to its centre; the game expects a stick at rest to read 0.
constexpr float kStickDeadZone = 0.15f;

/// What a key does while text is typed; `Type` keys type through the text events instead.
enum class TypingKey : uint8_t { Type = 0, Return = 1, Backspace = 2, Paste = 3, Copy = 4 };

TypingKey ClassifyTypingKey(const SDL_KeyboardEvent& key) {
    const bool control = (key.keysym.mod & KMOD_CTRL) != 0;
    // Letters are compared by symbol and so follow the keyboard's layout; return and backspace
    // below are compared by their physical position.
    if (control && key.keysym.sym == SDLK_v) {
        return TypingKey::Paste;
    }
    if (control && key.keysym.sym == SDLK_c) {
        return TypingKey::Copy;
    }
    switch (key.keysym.scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        // A held return key counts once: its repeats become `Type`, for which `HandleTypingKey`
        // posts nothing.
        return key.repeat == 0 ? TypingKey::Return : TypingKey::Type;
    case SDL_SCANCODE_BACKSPACE:
        return TypingKey::Backspace; // held, it goes on deleting
    default:
        return TypingKey::Type;
    }
}

/// SDL's copy of the clipboard, which it hands over to be freed.
std::string ReadClipboard() {
    char* text = SDL_GetClipboardText();
    std::string copy = text != nullptr ? text : "";
    SDL_free(text);
    return copy;
}

/// In the order of `Button`.
constexpr std::array<SDL_GameControllerButton, kButtonCount> kSdlButtons = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_DPAD_UP,
    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

/// In the order of `Axis`.
constexpr std::array<SDL_GameControllerAxis, kAxisCount> kSdlAxes = {
    SDL_CONTROLLER_AXIS_LEFTX,  SDL_CONTROLLER_AXIS_LEFTY,       SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};

// The zone is a circle over both axes, not a band on each. For 0.1 and 0.1 the sum of squares is
// 0.02, below 0.0225, so both become 0; for 0.12 and 0.1 it is 0.0244, and both stay as they are,
// without rescaling.
void ApplyDeadZone(float& x, float& y) {
    if (x * x + y * y < kStickDeadZone * kStickDeadZone) {
        x = 0.0f;
        y = 0.0f;
    }
}

ControllerState ReadController(SDL_GameController* controller) {
    ControllerState state;
    // The left stick's x axis stands for all sticks and triggers here: a pad without it is
    // reported as not extended.
    state.extended = SDL_GameControllerHasAxis(controller, SDL_CONTROLLER_AXIS_LEFTX) == SDL_TRUE;
    for (size_t button = 0; button < kButtonCount; ++button) {
        state.buttons[button] = SDL_GameControllerGetButton(controller, kSdlButtons[button]);
    }
    for (size_t axis = 0; axis < kAxisCount; ++axis) {
        const float value = SDL_GameControllerGetAxis(controller, kSdlAxes[axis]);
        // SDL's axes run from -32768 to 32767, so the lowest value would give slightly less than
        // -1 without the limit.
        state.axes[axis] = std::max(value / kFullAxisValue, -1.0f);
    }
    ApplyDeadZone(state[Axis::LeftX], state[Axis::LeftY]);
    ApplyDeadZone(state[Axis::RightX], state[Axis::RightY]);
    return state;
}

/// A drag goes on outside the window; a finger cannot leave the screen.
float ToFraction(int position, int extent) {
    // With an extent of 800, -20 gives 0, 400 gives 0.5 and 900 gives 1. An extent of 0 counts as
    // 1 to avoid a division by zero.
    return std::clamp(static_cast<float>(position) / static_cast<float>(std::max(extent, 1)), 0.0f, 1.0f);
}

// In multiples of standard gravity, written by the sensor events. It stays all zero until the
// first one arrives.
std::array<float, 3> gGravity = {};

/// It stays open until the sensor subsystem ends.
void OpenAccelerometer() {
    for (int index = 0; index < SDL_NumSensors(); ++index) {
        // An accelerometer that fails to open is passed over, and the search goes on with the next
        // sensor.
        if (SDL_SensorGetDeviceType(index) == SDL_SENSOR_ACCEL && SDL_SensorOpen(index) != nullptr) {
            return;
        }
    }
}

} // namespace

std::array<float, 3> GetGravity() {
    return gGravity;
}

Devices::Devices(const Window& source, InputRouter& inputRouter, IApplication& receiver)
    : window(source), router(inputRouter), application(receiver) {
    // A touch screen's fingers would otherwise arrive a second time, as the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A long composition arrives whole rather than cut into pieces of 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // A headless run must not depend on what happens to be plugged in.
    controllersStarted = !window.IsHeadless() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Each subsystem has its own flag, so one that fails to start does not stop the other, and the
    // destructor ends just those that started.
    sensorsStarted = !window.IsHeadless() && SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (sensorsStarted) {
        OpenAccelerometer();
    }
}

Devices::~Devices() {
    // The controllers must be closed before their subsystem ends. Each call takes its id off the
    // list, which ends the loop.
    while (!controllerIds.empty()) {
        RemoveController(controllerIds.back());
    }
    if (sensorsStarted) {
        SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }
    if (controllersStarted) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

bool Devices::PumpEvents() {
    // A composition cut short by the end of typing would otherwise keep return and backspace from the next field.
    composing = composing && SDL_IsTextInputActive() == SDL_TRUE;
    bool keepRunning = true;
    SDL_Event event = {};
    while (SDL_PollEvent(&event) != 0) {
        // After a quit event the rest of the queue is still handled; the result stays false
        // whatever follows.
        keepRunning = keepRunning && event.type != SDL_QUIT;
        HandleEvent(event);
    }
    return keepRunning;
}

void Devices::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        HandleMouse(event);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        HandleFinger(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        HandleKey(event);
        break;
    case SDL_TEXTINPUT:
        // Committed text ends the composition, which gives return and backspace back to the text
        // field.
        composing = false;
        router.Post(TextEvent{event.text.text});
        break;
    case SDL_TEXTEDITING:
        HandleComposition(event.edit.text);
        break;
    case SDL_TEXTEDITING_EXT:
        HandleComposition(event.editExt.text != nullptr ? event.editExt.text : "");
        // SDL allocates this event's text and leaves it to the receiver to free, so this has to
        // come after the handler has used it.
        SDL_free(event.editExt.text);
        break;
    case SDL_MOUSEWHEEL:
        HandleWheel(event);
        break;
    case SDL_WINDOWEVENT:
        HandleWindow(event);
        break;
    case SDL_SENSORUPDATE:
        // The sensor reports the force that holds the device up.
        for (size_t axis = 0; axis < gGravity.size(); ++axis) {
            // At rest, an axis that points up reads about +9.81, which becomes -1: gravity pulls
            // the other way.
            gGravity[axis] = -event.sensor.data[axis] / SDL_STANDARD_GRAVITY;
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index; for the removal below it is an instance id.
        AddController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemoveController(event.cdevice.which);
        break;
    default:
        break;
    }
}

void Devices::HandleMouse(const SDL_Event& event) {
    int width = 0;
    int height = 0;
    // SDL gives the mouse's position in the same window units as this size, so the fraction holds
    // on high-density displays too.
    SDL_GetWindowSize(window.GetHandle(), &width, &height);
    const auto post = [&](TouchPhase phase, int x, int y) {
        router.Post(TouchEvent{kMouseFinger, phase, ToFraction(x, width), ToFraction(y, height)});
    };
    if (event.type == SDL_MOUSEMOTION) {
        // Motion is posted whether or not the button is held, so the router also gets moves
        // without a touch that began.
        post(TouchPhase::Moved, event.motion.x, event.motion.y);
    } else if (event.button.button == SDL_BUTTON_LEFT) {
        post(event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, event.button.x, event.button.y);
    }
}

void Devices::HandleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    if (SDL_GetTouchDeviceType(finger.touchId) != SDL_TOUCH_DEVICE_DIRECT) {
        return; // A touch pad moves the mouse.
    }
    TouchPhase phase = TouchPhase::Moved;
    if (event.type != SDL_FINGERMOTION) {
        phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began : TouchPhase::Ended;
    }
    // SDL already gives a finger's position as a fraction of the window, so it needs no
    // `ToFraction`.
    router.Post(TouchEvent{finger.fingerId, phase, finger.x, finger.y});
}

// While text is typed, presses go to `HandleTypingKey`, but releases still reach the router, so a
// key held since before typing began does not stay down there. The router may thus see a release
// whose press it never got. Outside typing, key repeats are dropped.
void Devices::HandleKey(const SDL_Event& event) {
    const bool down = event.type == SDL_KEYDOWN;
    const bool typing = SDL_IsTextInputActive() == SDL_TRUE;
    if (down && typing) {
        HandleTypingKey(event.key);
    } else if (!down || event.key.repeat == 0) {
        router.Post(KeyEvent{event.key.keysym.scancode, down});
    }
}

void Devices::HandleTypingKey(const SDL_KeyboardEvent& key) {
    // While the input method composes, return and backspace are its own.
    const TypingKey action = ClassifyTypingKey(key);
    if (composing && (action == TypingKey::Return || action == TypingKey::Backspace)) {
        return;
    }
    switch (action) {
    case TypingKey::Type:
        break;
    case TypingKey::Return:
        router.Post(EditKeyEvent{EditKey::Return});
        break;
    case TypingKey::Backspace:
        router.Post(EditKeyEvent{EditKey::Backspace});
        break;
    case TypingKey::Paste:
        // Pasted text travels as the same event as typed text. An empty clipboard posts nothing.
        if (std::string text = ReadClipboard(); !text.empty()) {
            router.Post(TextEvent{std::move(text)});
        }
        break;
    case TypingKey::Copy:
        router.Post(EditKeyEvent{EditKey::Copy});
        break;
    }
}

// An empty text means that the composition is over. It is posted all the same, so that the
// receiver learns of the end.
void Devices::HandleComposition(const char* text) {
    composing = text[0] != '\0';
    router.Post(CompositionEvent{text});
}

void Devices::HandleWheel(const SDL_Event& event) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.GetHandle(), &width, &height);
    const SDL_MouseWheelEvent& wheel = event.wheel;
    // With reversed scrolling SDL flips the amounts; the sign undoes that, so a flipped 1.5 is
    // posted as -1.5.
    const double sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
    router.Post(WheelEvent{ToFraction(wheel.mouseX, width), ToFraction(wheel.mouseY, height), sign * wheel.preciseX,
                           sign * wheel.preciseY});
}

// The order of the calls keeps what `AppEvent` promises: inactive before the background, the
// foreground before active. A restored window does not become active until it gains the focus.
void Devices::HandleWindow(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        SetActive(false);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        SetActive(false);
        SetMinimised(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        SetMinimised(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        SetMinimised(false);
        SetActive(true);
        break;
    default:
        break;
    }
}

void Devices::SetActive(bool isActive) {
    // Only changes are reported. If the focus is lost and the window is then minimised, the second
    // `SetActive(false)` sends nothing.
    if (active != isActive) {
        active = isActive;
        application.OnAppEvent(active ? AppEvent::BecomeActive : AppEvent::ResignActive);
    }
}

void Devices::SetMinimised(bool isMinimised) {
    if (minimised != isMinimised) {
        minimised = isMinimised;
        application.OnAppEvent(minimised ? AppEvent::EnterBackground : AppEvent::EnterForeground);
    }
}

// The index can shift as devices come and go, so the lasting instance id is kept. A known
// controller is not opened again, because SDL counts each opening and `RemoveController` closes
// just once.
void Devices::AddController(int32_t deviceIndex) {
    const int32_t id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    const bool known = std::find(controllerIds.begin(), controllerIds.end(), id) != controllerIds.end();
    if (!known && SDL_GameControllerOpen(deviceIndex) != nullptr) {
        controllerIds.push_back(id);
    }
}

void Devices::RemoveController(int32_t instanceId) {
    // An id that is not on the list, such as that of a controller that failed to open, is ignored.
    if (std::erase(controllerIds, instanceId) > 0) {
        SDL_GameControllerClose(SDL_GameControllerFromInstanceID(instanceId));
    }
}

std::vector<ControllerState> Devices::ReadControllers() const {
    std::vector<ControllerState> states;
    // The states follow the order in which the controllers were added.
    for (const int32_t id : controllerIds) {
        states.push_back(ReadController(SDL_GameControllerFromInstanceID(id)));
    }
    return states;
}

// No flag is kept here: `PumpEvents` and `HandleKey` ask SDL itself whether text input is on.
void SetTextInputActive(bool active) {
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Tells the input method where the text is being typed, so that it can place its list of
// candidates nearby.
void SetTextInputArea(int x, int y, int width, int height) {
    SDL_Rect area = {x, y, width, height};
    SDL_SetTextInputRect(&area);
}

bool SetClipboardText(const std::string& text) {
    // SDL returns 0 on success, so true means that the text was set.
    return SDL_SetClipboardText(text.c_str()) == 0;
}

} // namespace Desktop
