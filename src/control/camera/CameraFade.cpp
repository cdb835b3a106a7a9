// The screen and sound fades, the shake and the widescreen bars.

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/Options.h"
#include "frontend/text/ScreenSprite.h"
#include "render/renderer/DrawListPasses.h"
#include "streaming/ResourceStreamer.h"

#include <algorithm>
#include <utility>

namespace {

// Alpha and sound level run from 0 to this value. The fades clamp to exactly these ends, which is
// what lets other methods test them with ==.
constexpr float kSolid = 255.0f;
constexpr float kHoldSeconds = 1.0f;

/// How far a fade of that length moves in this frame; one without a length moves all the way.
float FadeStep(float seconds) {
    // Time steps become seconds, then a share of the full range: a two-second fade moves 127.5 in
    // each second.
    return seconds > 0.0f ? CFrameTimer::timeStep * (kSolid / CFrameTimer::kStepsPerSecond) / seconds : kSolid;
}

void FadeToColour(CCamera& camera) {
    // Starts from the present alpha, so a fade that begins part-way is shorter: from 102, a
    // one-second fade needs only 0.6 seconds.
    camera.m_fadeAlpha = std::min(camera.m_fadeAlpha + FadeStep(camera.m_fadeDuration), kSolid);
    camera.m_fading = camera.m_fadeAlpha < kSolid;
}

void FadeToPicture(CCamera& camera) {
    constexpr float kHoldPerStep = 0.02f; ///< Seconds of the hold used up by one time step.
    // The picture stays covered until the hold is used up, about 50 time steps for one second.
    // Only a solid screen holds, and a fade without a length skips the wait.
    if (camera.m_fadeDuration > 0.0f && camera.m_fadeAlpha == kSolid && camera.m_fadeHold > 0.0f) {
        camera.m_fadeHold -= kHoldPerStep * CFrameTimer::timeStep;
        return;
    }
    camera.m_fadeAlpha -= FadeStep(camera.m_fadeDuration);
    if (camera.m_fadeAlpha <= 0.0f) {
        camera.m_fadeAlpha = 0.0f;
        camera.m_fading = false;
        FlushDrawLists();
    }
}

void SetFadeVolumes(uint8_t volume) {
    CSoundFrontEnd::SetEffectsFadeVolume(volume);
    CSoundFrontEnd::SetMusicFadeVolume(volume);
}

/// A new shake takes over unless the old one, seen through the same `share`, is still the stronger.
void StartShake(CCamera& camera, float strength, float share) {
    constexpr float kDecayPerMs = 0.001f;
    const auto elapsed = static_cast<float>(CFrameTimer::gameTime - camera.m_shakeStartTime);
    // Strength fades by 0.001 per millisecond. An old shake of 0.5 has 0.2 left after 300 ms; at a
    // share of 0.5 that counts as 0.1, so a new shake of 0.3, counting as 0.15, replaces it.
    const float left = std::clamp(share * (camera.m_shakeStrength - kDecayPerMs * elapsed), 0.0f, CCamera::kMaxShake);
    if (share * strength > left) {
        camera.m_shakeStrength = share * strength;
        camera.m_shakeStartTime = CFrameTimer::gameTime;
    }
}

} // namespace

void CCamera::BeginFade(eFadeDirection direction, float seconds) {
    // What is about to be revealed must be there.
    if (direction != eFadeDirection::ToColour && m_fadeAlpha == kSolid) {
        CFrameTimer::Suspend();
        Tick();
        CResourceStreamer::LoadScene(GetPosition());
        CFrameTimer::Resume();
    }
    m_fading = true;
    m_hasFaded = true;
    m_fadeDirection = direction;
    m_fadeDuration = seconds;
    if (seconds > 0.0f) {
        m_fadeHold = kHoldSeconds;
    }
    // With m_noAudioFade set, a sound fade already under way keeps its own direction and length.
    if (!m_noAudioFade) {
        m_audioFading = true;
        m_audioFadeDirection = direction;
        m_audioFadeDuration = seconds;
    }
}

void CCamera::ProcessFade() {
    if (!m_fading) {
        // Cleared one call after the fade ends, so m_hasFaded is still true in the frame that
        // finishes it.
        m_hasFaded = false;
        return;
    }
    if (m_fadeDirection == eFadeDirection::ToColour) {
        FadeToColour(*this);
    } else if (m_fadeDirection == eFadeDirection::ToPicture) {
        FadeToPicture(*this);
    }
    m_fadeColour.alpha = SaturatingCast<uint8_t>(m_fadeAlpha);
}

void CCamera::ProcessAudioFade() {
    if (!m_audioFading) {
        // The exchange clears the request, so the restore happens once, and only when no sound
        // fade is running. It also keeps later calls of BeginFade from fading the sound.
        if (std::exchange(m_restoreAudio, false)) {
            m_noAudioFade = true;
            SetFadeVolumes(CSoundFrontEnd::kFullVolume);
        }
        return;
    }
    if (m_audioFadeDirection == eFadeDirection::ToPicture) {
        // The level counts what is taken off the volume, so fading to the picture lowers it and 0
        // means full volume.
        m_audioFadeLevel = std::max(m_audioFadeLevel - FadeStep(m_audioFadeDuration), 0.0f);
        m_audioFading = m_audioFadeLevel > 0.0f;
    } else if (m_fadeDirection == eFadeDirection::ToColour) {
        m_audioFadeLevel = std::min(m_audioFadeLevel + FadeStep(m_audioFadeDuration), kSolid);
        m_audioFading = m_audioFadeLevel < kSolid;
    }
    constexpr float kVolumePerLevel = 0.49803925f; ///< Full volume over a solid fade.
    SetFadeVolumes(SaturatingCast<uint8_t>(CSoundFrontEnd::kFullVolume - m_audioFadeLevel * kVolumePerLevel));
}

void CCamera::SetFadeColour(uint8_t red, uint8_t green, uint8_t blue) {
    constexpr uint8_t kMarkerShade = 2;
    // The colour can't change during a fade or behind a solid screen, so it has to be set before
    // BeginFade. The current alpha is carried over.
    if (m_fading || FadeState() == eFadeState::Solid) {
        return;
    }
    m_fadeColourMarker = red == kMarkerShade && green == kMarkerShade && blue == kMarkerShade;
    m_fadeColour = {red, green, blue, m_fadeColour.alpha};
}

eFadeState CCamera::FadeState() const {
    if (m_fadeAlpha == 0.0f) {
        return eFadeState::Clear;
    }
    return m_fadeAlpha == kSolid ? eFadeState::Solid : eFadeState::Partial;
}

eFadeDirection CCamera::GetFadeDirection() const {
    if (!m_fading) {
        return eFadeDirection::None;
    }
    // While a fade runs, any direction other than ToPicture is reported as ToColour.
    return m_fadeDirection == eFadeDirection::ToPicture ? eFadeDirection::ToPicture : eFadeDirection::ToColour;
}

void CCamera::Shake(float strength) {
    StartShake(*this, strength, 1.0f);
}

void CCamera::ShakeAt(float strength, const CVector& point) {
    constexpr float kReach = 100.0f;
    constexpr float kLossPerUnit = 0.01f; ///< Of the strength: nothing is left at `kReach`.
    // The share falls in a straight line with distance from the active view: 0.75 at 25 units, 0
    // from 100 on. A share of 0 never starts a shake, since StartShake wants strictly more than
    // what is left.
    StartShake(*this, strength, 1.0f - kLossPerUnit * std::min(Distance(ActiveView().source, point), kReach));
}

void CCamera::SetWidescreenOn() {
    m_wideScreenOn = true;
    CHudRenderer::hudShown = false;
}

void CCamera::SetWidescreenOff() {
    // Leaves m_wideScreenOn as it is and only raises a request, and none if the bars were not on.
    // The HUD returns at once.
    m_wideScreenOffRequest = m_wideScreenOn;
    CHudRenderer::hudShown = true;
    // A zone entered behind the bars is not announced afterwards.
    CHudRenderer::zoneNameSeen = CHudRenderer::zoneName;
}

void CCamera::DrawLetterboxBars() const {
    constexpr float kAboveScreen = -5.0f;
    constexpr float kPictureTop = 22.0f;
    constexpr float kPictureBottom = 402.0f;
    constexpr RgbaColour kBlack(0, 0, 0);

    if (gOptions.wideScreen) {
        return;
    }
    constexpr float kGrowthPerPercent = 2.24f; ///< Screen units for each per cent of growth.
    // An amount of 0 leaves the bars at 22 and 402. At 50 they grow by 112, to 134 and 290, and
    // they meet at 212 when the amount is about 85.
    const float growth = kGrowthPerPercent * m_letterboxAmount;
    CScreenSprite::DrawSolidRect({0.0f, kAboveScreen, kVirtualScreenWidth, kPictureTop + growth}, kBlack);
    CScreenSprite::DrawSolidRect({0.0f, kPictureBottom - growth, kVirtualScreenWidth, kVirtualScreenHeight}, kBlack);
}
