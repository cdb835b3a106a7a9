#include "base/FrameTimer.h"

#include "base/Convert.h"
#include "base/DeltaTimer.h"

#include <algorithm>

namespace {

constexpr float kMinTimeStep = 0.5f;
constexpr float kMaxTimeStep = 3.0f;
constexpr uint32_t kMaxGameMsPerFrame = 60;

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
    gDeltaTimer.Reset();
    frameCounter = 0;
    if (onReset != nullptr) {
        onReset(gameTime);
    }
}

void CFrameTimer::Update() {
    previousGameTime = gameTime;
    gDeltaTimer.Update();
    nonPausingTime += SaturatingCast<uint32_t>(gDeltaTimer.deltaMs);

    const float frameMs = IsPaused() ? 0.0f : gDeltaTimer.deltaMs;
    const auto scaledMs = SaturatingCast<uint32_t>(timeScale * frameMs);
    gameTime += std::min(scaledMs, kMaxGameMsPerFrame);
    unlimitedGameTime += scaledMs;

    unscaledStep = frameMs / kMsPerStep;
    unclampedStep = timeScale * unscaledStep;
    const bool takingPhoto = isCameraFlashActive != nullptr && isCameraFlashActive();
    if (unclampedStep < kMinTimeStep && !IsPaused() && !takingPhoto) {
        unclampedStep = kMinTimeStep;
    }
    timeStep = std::min(unclampedStep, kMaxTimeStep);
    ++frameCounter;
}

uint32_t CFrameTimer::TimeStepMs() {
    return SaturatingCast<uint32_t>(timeStep * kMsPerStep);
}
