// Whether, and when, a phrase that a pedestrian is asked to say reaches the audio.

#include <array>

#include "audio/SoundFrontEnd.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "peds/PedBehaviour.h"

namespace {

using enum SpeechPhrase;

/// Milliseconds. A random part below each `Random` figure is added to its gap.
struct PhraseTiming {
    uint16_t gap = 0; ///< The speaker is silent for this long afterwards.
    uint16_t gapRandom = 0;
    uint16_t repeatGap = 0; ///< Before the speaker says the same again.
    uint16_t repeatRandom = 0;
    uint16_t globalGap = 0; ///< Before anybody says the same again.
};

constexpr std::array<PhraseTiming, kNumSpeechPhrases> kTimings = {{
    {500, 800, 500, 2, 3000},       // Death
    {500, 800, 500, 2, 1000},       // SeverePain
    {500, 800, 500, 2, 1000},       // MildPain
    {500, 800, 500, 2, 1000},       // HardLanding
    {100, 2, 100, 2, 1000},         // HitByBullet
    {1500, 500, 1500, 1000, 3000},  // Burning
    {2000, 50, 2050, 1000, 3000},   // BeingArrested
    {5000, 2000, 7000, 3000, 2500}, // Arresting
    {5000, 2000, 7000, 3000, 3300}, // UndercoverChallenge
    {300, 200, 500, 200, 3600},     // RopeDescent
    {3000, 1000, 4000, 1000, 2600}, // CopDrawsBaton
    {6000, 6000, 6000, 6000, 2800}, // HelicopterLoudspeaker
    {6000, 6000, 6000, 6000, 2800}, // PatrolLoudspeaker
    {4000, 1000, 5000, 1000, 3200}, // PlayerShoots
    {3000, 1000, 4000, 1000, 2000}, // PlayerLocksOn
    {1000, 1000, 2000, 2000, 3400}, // HandsUp
    {1000, 500, 2000, 1500, 3100},  // Cower
    {1700, 1000, 3000, 1000, 3000}, // Scream
    {800, 200, 1000, 500, 2000},    // Jacking
    {800, 200, 1000, 500, 2200},    // Harass
    {800, 400, 2000, 1000, 2600},   // Jacked
    {800, 400, 2000, 1000, 3200},   // Harassed
    {2000, 2000, 4000, 4000, 3400}, // Revived
    {2000, 2000, 4000, 1000, 3200}, // AnswerCop
    {4000, 1000, 5000, 1000, 2000}, // ServiceOver
    {800, 400, 1200, 500, 3000},    // ServiceInProgress
    {5000, 1000, 6000, 2000, 3500}, // CopAims
    {5000, 1000, 6000, 2000, 3300}, // CopsSurround
    {5000, 1000, 6000, 2000, 3100}, // CopClosesIn
    {5000, 1000, 6000, 2000, 2900}, // LoneCopPursues
    {5000, 1000, 6000, 2000, 2700}, // CopCallsOthers
    {5000, 1000, 6000, 2000, 2500}, // CopQuestions
    {5000, 1000, 6000, 2000, 2300}, // CopPursues
    {4000, 2000, 7000, 2000, 3500}, // PlayerTauntsCop
    {1000, 300, 2000, 1000, 3000},  // HailTaxi
    {1500, 1000, 2500, 1000, 3000}, // Threaten
    {200, 200, 200, 200, 1000},     // Hit
    {2000, 1000, 4000, 1000, 3200}, // MedicTreats
    {2000, 1000, 4000, 1000, 4000}, // MedicArrives
    {1000, 500, 3000, 1000, 3000},  // Evade
    {1000, 500, 1000, 1000, 3000},  // FleeAttacker
    {3000, 2000, 5000, 1000, 3000}, // CrashOtherVehicle
    {3000, 2000, 5000, 1000, 2500}, // CrashCar
    {3000, 2000, 3000, 2000, 3500}, // AnnoyedDriver
    {2000, 1000, 3000, 1000, 3000}, // ScriptRemark
    {2500, 1000, 5000, 5000, 3000}, // Solicit
    {2000, 1000, 3000, 2000, 3000}, // Musing
    {4000, 1000, 5000, 1000, 3000}, // Protest
    {1000, 500, 2000, 4000, 3000},  // FiremanAtFire
    {1000, 500, 2000, 5000, 3000},  // Lost
    {2000, 500, 2500, 500, 2800},   // Greeting
    {1000, 500, 3000, 2000, 3200},  // Admire
    {1600, 1000, 2000, 2000, 3000}, // Shocked
    {2000, 1000, 4000, 2000, 2500}, // Bumped
    {1500, 1000, 2500, 1000, 2500}, // Chat
    {1000, 1000, 5000, 5000, 3000}, // WaitForMe
}};

constexpr float kMaxHeightAboveCamera = 3.0f;
// The faster the camera moves, in units per frame, the fewer phrases are worth saying.
constexpr float kRacingCamera = 1.65f;
constexpr float kFastCamera = 1.25f;
constexpr float kBriskCamera = 0.9f;
constexpr uint32_t kPlayerServiceGapMs = 2000;

/// The game time before which nobody says each phrase.
std::array<uint32_t, kNumSpeechPhrases> globalNextTime = {};

size_t IndexOf(SpeechPhrase phrase) {
    return static_cast<size_t>(phrase) - static_cast<size_t>(kFirstSpeechPhrase);
}

bool CarriesAtSpeed(SpeechPhrase phrase, float cameraSpeed) {
    if (cameraSpeed <= kBriskCamera || IsAnyOf(phrase, SeverePain, MildPain, HardLanding)) {
        return true;
    }
    if (IsAnyOf(phrase, Death, HailTaxi, Evade)) {
        return cameraSpeed <= kRacingCamera;
    }
    return cameraSpeed <= kFastCamera && IsAnyOf(phrase, Burning, Scream, CrashOtherVehicle, CrashCar, AnnoyedDriver);
}

void Say(CPed& ped, SpeechPhrase phrase) {
    const PhraseTiming& timing = kTimings[IndexOf(phrase)];
    CSoundFrontEnd::AddEntityEvent(ped.audioHandle, static_cast<eSoundEvent>(phrase), 1.0f);
    ped.speech.lastSpeech = phrase;
    ped.speech.lastSpeechTime = CFrameTimer::gameTime;
    ped.speech.nextSpeechTime = TimeFromNow(timing.gap + Random_Scaled(timing.gapRandom));
    if (phrase == ServiceInProgress && ped.IsPlayer()) {
        ped.speech.nextSpeechTime += kPlayerServiceGapMs;
    }
    globalNextTime[IndexOf(phrase)] = TimeFromNow(timing.globalGap);
}

} // namespace

void CPed::RequestSpeech(SpeechPhrase phrase) {
    if (phrase < kFirstSpeechPhrase || phrase > kLastSpeechPhrase || phrase >= speech.pendingSpeech ||
        GetPosition().z > gCamera.GetPosition().z + kMaxHeightAboveCamera ||
        !CarriesAtSpeed(phrase, gCamera.m_averageMovement)) {
        return;
    }
    const PhraseTiming& timing = kTimings[IndexOf(phrase)];
    if (phrase == Death || phrase != speech.lastSpeech ||
        speech.lastSpeechTime + timing.repeatGap + Random_Scaled(timing.repeatRandom) <= CFrameTimer::gameTime) {
        speech.pendingSpeech = phrase;
    }
}

void CPed::RequestDelayedSpeech(SpeechPhrase phrase, uint32_t delayMs) {
    if (speech.delayedPhrase == None) {
        speech.delayedPhrase = phrase;
        speech.delayedTime = TimeFromNow(delayMs);
    }
}

void CPed::ServiceSpeech() {
    if (pedFlags.Test(PedFlag::HeadRemoved) && injuries.removedPart == PedBodyPart::Head) {
        return;
    }
    if (fire != nullptr) {
        speech.pendingSpeech = Burning;
    }
    if (speech.pendingSpeech == None) {
        return;
    }
    if (IsPendingSpeechUrgent()) {
        // Said at once, and what comes after it need not wait for earlier phrases.
        speech.nextSpeechTime = CFrameTimer::gameTime - 1;
    } else if (!HasPassed(speech.nextSpeechTime)) {
        return;
    }
    if (HasPassed(globalNextTime[IndexOf(speech.pendingSpeech)])) {
        Say(*this, speech.pendingSpeech);
    }
    ClearPendingSpeech();
}

void CPed::ResetSpeechBlocks() {
    globalNextTime = {};
}
