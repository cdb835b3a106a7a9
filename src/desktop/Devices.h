#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/Controller.h"

union SDL_Event;
struct SDL_KeyboardEvent;

namespace Desktop {

class IApplication;
class InputRouter;
class Window;

/// The real mouse, touch screen, keyboard and game controllers, and the window's own events.
class Devices {
public:
    Devices(const Window& source, InputRouter& inputRouter, IApplication& receiver);
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;
    ~Devices();

    /// Hands on everything that has happened. False when the player wants to leave.
    bool PumpEvents();

    /// In the order in which they were plugged in.
    std::vector<ControllerState> ReadControllers() const;

private:
    void HandleEvent(const SDL_Event& event);
    void HandleMouse(const SDL_Event& event);
    void HandleFinger(const SDL_Event& event);
    void HandleKey(const SDL_Event& event);
    /// A key pressed while text is typed: only the editing keys get through, as edits.
    void HandleTypingKey(const SDL_KeyboardEvent& key);
    void HandleComposition(const char* text);
    void HandleWheel(const SDL_Event& event);
    void HandleWindow(const SDL_Event& event);
    void SetActive(bool isActive);
    void SetMinimised(bool isMinimised);
    void AddController(int32_t deviceIndex);
    void RemoveController(int32_t instanceId);

    const Window& window;
    InputRouter& router;
    IApplication& application;
    bool controllersStarted = false;
    bool sensorsStarted = false;
    std::vector<int32_t> controllerIds; ///< SDL's instance ids of the open controllers.
    bool active = true;
    bool minimised = false;
    bool composing = false; ///< The input method shows text that it has not typed yet.
};

/// The pull of gravity in g: x to the screen's right, y to its top, z out of it. Zero without an accelerometer.
std::array<float, 3> GetGravity();

/// While it is on, keys type text and are no longer a controller.
void SetTextInputActive(bool active);
/// Where the text being typed is, in window pixels: the input method puts its candidates beside it.
void SetTextInputArea(int x, int y, int width, int height);
/// False when the desktop has no clipboard.
bool SetClipboardText(const std::string& text);

} // namespace Desktop
