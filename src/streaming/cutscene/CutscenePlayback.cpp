// The start of a cutscene, its clock, its subtitles and skipping.

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "streaming/cutscene/CutsceneRecord.h"

namespace {

constexpr int32_t kStartRequested = 1;
constexpr int32_t kMusicStarts = 4;
/// Animations are made with the origin at a standing character's feet.
constexpr float kObjectLift = 1.0f;
constexpr float kMsPerSecond = 1000.0f;
constexpr float kSecondsPerStep = 0.02f;
constexpr float kMsPerStep = 20.0f;
constexpr int32_t kFadeMs = 1000;
constexpr int kMissionTitleStyle = 1;

void EnterWidescreen() {
    gCamera.SetWidescreenOn();
    CHudRenderer::SetHelpMessage(nullptr, true, false);
}

void BeginPlaying() {
    if (gCutscene.hasCameraPath) {
        gCamera.SetSceneOffset(gCutscene.script.origin);
        gCamera.StartSplinePath(eCamTransition::Cut);
        EnterWidescreen();
    }
    gCutscene.script.origin.z += kObjectLift;
    cutscene::StartObjects();

    // The first frame must not carry the time that all this took.
    CFrameTimer::Update();
    CFrameTimer::Update();
    gCutscene.clock = 0.0f;
    CutsceneRunning = true;
    gCutscene.skipCountdownMs.reset();
    cutscene::HideBuildings();
}

void StepStartCounter() {
    if (gCutscene.startCounter == 0) {
        return;
    }
    if (gCutscene.startCounter == kStartRequested) {
        BeginPlaying();
    }
    if (++gCutscene.startCounter == kMusicStarts) {
        gCutscene.startCounter = 0;
        if (!gCutscene.IsFinale()) {
            CSoundFrontEnd::StartScriptedTrack();
        }
    }
}

void ShowDueSubtitle(float timeMs) {
    if (gCutscene.nextSubtitle == gCutscene.script.subtitles.size()) {
        return;
    }
    const CutsceneScript::Subtitle& subtitle = gCutscene.script.subtitles[gCutscene.nextSubtitle];
    if (static_cast<float>(subtitle.startMs) < timeMs) {
        CScreenMessages::AddMessageJumpQ(CText::LookupGlobal(subtitle.key),
                                         SaturatingCast<uint32_t>(subtitle.durationMs), 1, false, true);
        ++gCutscene.nextSubtitle;
    }
}

void FadeOut() {
    gCamera.BeginFade(eFadeDirection::ToColour, static_cast<float>(kFadeMs) / kMsPerSecond);
}

void JumpToEnd() {
    CHudRenderer::EmptyBigText(kMissionTitleStyle);
    CutsceneSkipped = true;
    gCutscene.clock = static_cast<float>(gCamera.GetSplineDuration()) / kMsPerSecond;
    gCamera.FinishSpline();
    cutscene::ReleasePlayer();
    gCutscene.skipCountdownMs.reset();
}

void ProcessEnding(float timeMs) {
    if (!gCutscene.endFadeStarted &&
        static_cast<float>(gCamera.GetSplineDuration()) < timeMs + static_cast<float>(kFadeMs)) {
        gCutscene.endFadeStarted = true;
        FadeOut();
    }
    if (!gCutscene.skipCountdownMs && CutsceneSkipPressed()) {
        gCutscene.skipCountdownMs = kFadeMs;
        FadeOut();
    }
    if (gCutscene.skipCountdownMs) {
        // Whole milliseconds are kept, cut towards zero after each step.
        *gCutscene.skipCountdownMs = SaturatingCast<int32_t>(static_cast<float>(*gCutscene.skipCountdownMs) -
                                                             CFrameTimer::timeStep * kMsPerStep);
        if (*gCutscene.skipCountdownMs < 0) {
            gCutscene.countdownEnded = true;
            JumpToEnd();
        }
    }
}

void Play() {
    gCutscene.clock += CFrameTimer::unclampedStep * kSecondsPerStep;
    const float timeMs = gCutscene.clock * kMsPerSecond;
    ShowDueSubtitle(timeMs);
    cutscene::GrowCharacterBounds();
    if (gCutscene.hasCameraPath && !gCutscene.IsFinale() && gCamera.ActiveMode() == eCamMode::SplinePath) {
        ProcessEnding(timeMs);
    }
}

} // namespace

void Cutscene_Start() {
    if (CutsceneState == CutsceneLoadState::None || CutsceneRunning) {
        return;
    }
    gCutscene.startCounter = kStartRequested;
    if (gCutscene.hasCameraPath) {
        EnterWidescreen();
    }
}

void Cutscene_Process() {
    if (CutsceneState == CutsceneLoadState::WaitingForModels) {
        cutscene::FinishLoading();
    }
    if (CutsceneState != CutsceneLoadState::Ready) {
        return;
    }
    StepStartCounter();
    if (CutsceneRunning) {
        Play();
    }
}

int32_t Cutscene_GetTimeMs() {
    return SaturatingCast<int32_t>(gCutscene.clock * kMsPerSecond);
}

bool Cutscene_HasCountdownEnded() {
    return gCutscene.countdownEnded;
}

bool Cutscene_HasFinished() {
    if (CutsceneState == CutsceneLoadState::WaitingForModels) {
        return false;
    }
    return !gCutscene.hasCameraPath || gCamera.GetSplineProgress() == 1.0f;
}

bool CutsceneSkipPressed() {
    return CPad::Player().IsPressed(&CPadState::ButtonA);
}
