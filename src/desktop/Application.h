#pragma once

#include <cstdint>
#include <string_view>

#include "desktop/InputEvent.h"

namespace Desktop {

enum class AppEvent : uint8_t {
    ResignActive = 0,    ///< The window lost the focus.
    EnterBackground = 1, ///< It was minimised; always after `ResignActive`.
    EnterForeground = 2, ///< It was restored.
    BecomeActive = 3,    ///< It has the focus again; always after `EnterForeground`.
};

/// What the frame loop drives. Every call comes on the main thread: first the events that arrived
/// since the last frame, then `Update`, then `Draw`.
class IApplication {
public:
    virtual ~IApplication() = default;

    virtual void OnAppEvent(AppEvent) {}
    virtual void OnTouch(const TouchEvent&) {}
    /// Typed text, in UTF-8. See `SetTextInputActive`.
    virtual void OnText(std::string_view) {}
    /// Text that the input method is still composing; empty when it is done. It is never typed by itself.
    virtual void OnTextComposition(std::string_view) {}
    /// Only while text input is on.
    virtual void OnEditKey(EditKey) {}
    virtual void OnWheel(const WheelEvent&) {}

    /// Both get the seconds since the previous frame.
    virtual void Update(double seconds) = 0;
    /// The window's framebuffer is bound, and is presented afterwards.
    virtual void Draw(double seconds) = 0;

    /// Headless runs call this after each frame. It returns once no worker thread has anything left
    /// to do, so that equal input gives equal runs.
    virtual void WaitForWorkers() {}
};

} // namespace Desktop
