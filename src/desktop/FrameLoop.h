#pragma once

#include "desktop/Devices.h"
#include "desktop/InputRouter.h"
#include "desktop/Replay.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace Desktop {

class VirtualClock;

struct RunSettings {
    std::optional<uint64_t> frameLimit; ///< The run ends with this frame.
    std::string screenshot;             ///< Where its last frame is saved; empty for nowhere.
    Replay replay;
};

/// Drives an application: input, update, draw and present, once a frame.
class FrameLoop {
public:
    /// With a virtual clock the frames follow each other at once, and the workers finish between them. Without one
    /// they come at the preferred rate.
    FrameLoop(Window& window, IApplication& application, VirtualClock* clock, RunSettings settings = {});

    /// Runs frames until the limit, or until the player leaves. False when a screenshot could not be saved.
    bool Run();
    /// Runs one frame. False when that was the last.
    bool Step();

    /// Input for the next frame, as if from a real device.
    void Post(const InputEvent& event) { router.Post(event); }

    /// The number of frames run so far.
    uint64_t GetFrameCount() const { return frameCount; }

private:
    double AdvanceClock();
    void SaveScreenshot(const std::string& path);
    void WaitForNextFrame();

    Window& window;
    IApplication& application;
    VirtualClock* clock = nullptr;
    RunSettings settings;
    InputRouter router;
    Devices devices;
    uint64_t frameCount = 0;
    double lastFrameTime = 0.0; ///< Seconds on the media clock.
    std::chrono::steady_clock::time_point nextFrameDue;
    bool screenshotFailed = false;
};

/// Frames a second; 60 at first. The display's own rate is an upper limit too.
void SetPreferredFrameRate(int32_t framesPerSecond);
int32_t GetPreferredFrameRate();

/// Makes the next frame the last, as closing the window does.
void RequestQuit();

} // namespace Desktop
