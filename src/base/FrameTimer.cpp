#include "base/FrameTimer.h"

#include "base/Convert.h"
#include "base/DeltaTimer.h"

#include <algorithm>

namespace {

constexpr float kMinTimeStep = 0.5f;
constexpr float kMaxTimeStep = 3.0f;
constexpr uint32_t kMaxGameMsPerFrame = 60;

// Frame times are counted in fine ticks, so that the game time and the real-time counter cut a frame the same way at
// any time scale.
constexpr uint32_t kTicksPerMs = 147456;
constexpr float kMsPerTick = 1.0f / static_cast<float>(kTicksPerMs);

base::cDeltaTimer gDeltaTimer;

} // namespace

void CFrameTimer::Reset() {
    userPause = false;
    codePause = false;
    gameTime = 0;
    previousGameTime = 0;
    unlimitedGameTime = 0;
    timeScale = 1.0f;
    unscaledStep = 1.0f;
    timeStep = 1.0f;
    suspendCount = 0;
    frameTicks = 0;
    gDeltaTimer.Reset();
    frameCounter = 0;
    if (onReset != nullptr) {
        onReset(gameTime);
    }
}

void CFrameTimer::Update() {
    previousGameTime = gameTime;
    gDeltaTimer.Update();
    frameTicks = SaturatingCast<uint32_t>(gDeltaTimer.deltaMs * static_cast<float>(kTicksPerMs));
    nonPausingTime += frameTicks / kTicksPerMs;
    if (IsPaused()) {
        frameTicks = 0;
    }

    const auto scaledMs = SaturatingCast<uint32_t>(timeScale * kMsPerTick * static_cast<float>(frameTicks));
    gameTime += std::min(scaledMs, kMaxGameMsPerFrame);
    unlimitedGameTime += scaledMs;

    // The step comes from the frame's milliseconds: from the ticks it could differ only in its last bit, and nothing
    // is cut from it.
    unscaledStep = IsPaused() ? 0.0f : gDeltaTimer.deltaMs / kMsPerStep;
    timeStep = timeScale * unscaledStep;
    const bool takingPhoto = isCameraFlashActive != nullptr && isCameraFlashActive();
    if (timeStep < kMinTimeStep && !IsPaused() && !takingPhoto) {
        timeStep = kMinTimeStep;
    }
    unclampedStep = timeStep;
    timeStep = std::min(timeStep, kMaxTimeStep);
    ++frameCounter;
}

uint32_t CFrameTimer::TimeStepMs() {
    return SaturatingCast<uint32_t>(timeStep * kMsPerStep);
}
