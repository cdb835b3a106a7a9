/*
 * Runs an application frame by frame: the clock advances first, then real and scripted input goes
 * through the router, and the application updates and draws. Screenshots are read back between
 * drawing and presenting, and the wait ends the frame. The frame count picks both the scripted
 * input and the end of the run, so a replay depends on it rising by one per step.
 */
#include "desktop/FrameLoop.h"

#include "base/MediaClock.h"
#include "desktop/Application.h"
#include "desktop/Http.h"
#include "desktop/Screenshot.h"
#include "desktop/VirtualClock.h"
#include "desktop/Window.h"

#include <SDL.h>

#include <algorithm>
#include <thread>
#include <utility>

namespace Desktop {
namespace {

int32_t gPreferredFrameRate = 60;

const ReplayFrame& FindFrame(const Replay& replay, uint64_t frame) {
    // Static, because the caller keeps a reference to it after the return.
    static const ReplayFrame nothing;
    const auto found = replay.find(frame);
    return found != replay.end() ? found->second : nothing;
}

} // namespace

// The router must be declared before the devices, which take a reference to it.
FrameLoop::FrameLoop(Window& window, IApplication& application, VirtualClock* clock, RunSettings settings)
    : window(window), application(application), clock(clock), settings(std::move(settings)),
      router(application, window.GetWidth(), window.GetHeight()), devices(window, router, application),
      lastFrameTime(GameClock_GetSeconds()), nextFrameDue(std::chrono::steady_clock::now()) {}

bool FrameLoop::Run() {
    while (Step()) {
    }
    return !screenshotFailed;
}

bool FrameLoop::Step() {
    ++frameCount;
    const double seconds = AdvanceClock();
    // The pump stands first so that the short circuit cannot skip it. Counting starts at 1, so a
    // limit of 1 runs one whole frame; an unset limit equals no count.
    const bool isLast = !devices.PumpEvents() || frameCount == settings.frameLimit;
    const ReplayFrame& scripted = FindFrame(settings.replay, frameCount);
    for (const InputEvent& event : scripted.events) {
        router.Post(event);
    }
    SetControllers(router.PollControllers(devices.ReadControllers()));

    // Network answers reach the application as input does, before its update.
    HttpClient::Get().Pump();
    application.Update(seconds);
    window.BindFramebuffer();
    application.Draw(seconds);

    // Presenting leaves the framebuffer undefined, so pictures are taken before.
    for (const std::string& path : scripted.screenshots) {
        SaveScreenshot(path);
    }
    if (isLast && !settings.screenshot.empty()) {
        SaveScreenshot(settings.screenshot);
    }
    window.Present();
    WaitForNextFrame();
    return !isLast;
}

double FrameLoop::AdvanceClock() {
    if (clock != nullptr) {
        clock->AdvanceFrame();
    }
    const double now = GameClock_GetSeconds();
    // The exchange stores the new time and yields the old one: 2.5 after 2.0 gives 0.5.
    return now - std::exchange(lastFrameTime, now);
}

void FrameLoop::SaveScreenshot(const std::string& path) {
    if (!SavePng(CaptureFramebuffer(window.GetWidth(), window.GetHeight()), path)) {
        screenshotFailed = true;
    }
}

void FrameLoop::WaitForNextFrame() {
    if (clock != nullptr) {
        application.WaitForWorkers();
        return;
    }
    // At 60 this is 16,666,666 ns. A frame due at 100 ms but finished at 150 ms moves the due time
    // to 150, not 116.7, and the sleep returns at once.
    const auto period = std::chrono::nanoseconds(std::chrono::seconds(1)) / gPreferredFrameRate;
    // A slow frame is not made up for with a burst of fast ones.
    nextFrameDue = std::max(nextFrameDue + period, std::chrono::steady_clock::now());
    std::this_thread::sleep_until(nextFrameDue);
}

void SetPreferredFrameRate(int32_t framesPerSecond) {
    // At least 1, since the frame period is divided by it.
    gPreferredFrameRate = std::max(framesPerSecond, 1);
}

int32_t GetPreferredFrameRate() {
    return gPreferredFrameRate;
}

void RequestQuit() {
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

} // namespace Desktop
