#include <cctype>
#include <cmath>

#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicManager.h"
#include "audio/services/MissionSpeechTable.h"
#include "control/touch/TouchscreenControls.h"

namespace {

// Only the first two slots have a channel of their own (21 and 22); the others are faked.
constexpr int32_t kChannelSlots = 2;
constexpr int32_t kNoSample = 5662;
constexpr uint8_t kSpeechBank = 2;
constexpr int32_t kMaxRetries = 15;
constexpr int16_t kGiveUpFrames = 30;
constexpr int16_t kFakedLineFrames = 90;
constexpr int16_t kConfirmFrames = 30;
constexpr uint32_t kAnswerEvery = 64; ///< Without audio, the state queries give way on the first call of every 64.
constexpr float kHearingDistance = 80.0f;
constexpr uint8_t kFullVolume = 127;
constexpr uint8_t kCentrePan = 63;
constexpr float kUnattenuated = 100000.0f; ///< Distances that leave the volume to the line itself.

enum LoadState : uint8_t { Loading = 0, Loaded = 1, GivenUp = 2 };
enum PlayState : uint8_t { NotStarted = 0, Playing = 1, Ended = 2 };

/// Lines that play from one side: a call heard in the left ear or the right.
uint8_t UnplacedPan(int32_t sample) {
    switch (sample) {
    case 3824:
    case 3851:
        return 0;
    case 3825:
    case 3852:
        return 127;
    default:
        return kCentrePan;
    }
}

bool KeysMatch(const char* key, std::string_view wanted) {
    size_t i = 0;
    for (; key[i] != '\0'; ++i) {
        if (i >= wanted.size() ||
            std::toupper(static_cast<unsigned char>(key[i])) != std::toupper(static_cast<unsigned char>(wanted[i]))) {
            return false;
        }
    }
    return i == wanted.size();
}

int32_t FindSpeechSample(std::string_view key) {
    for (const MissionSpeechLine& line : MissionSpeechTable) {
        if (line.key == nullptr) {
            break;
        }
        if (KeysMatch(line.key, key)) {
            return static_cast<int32_t>(line.sample);
        }
    }
    return kNoSample;
}

bool ValidSlot(int32_t slot) {
    return slot >= 0 && slot < kMissionSpeechSlots;
}

/// A slot that holds `sample`, waiting to load, and is neither asked to start nor started.
void ResetSlot(MissionSpeechSlot& line, int32_t sample) {
    line.sample = sample;
    line.loadState = Loading;
    line.playState = NotStarted;
    line.confirmed = false;
    line.startRequested = false;
    line.noPosition = true;
    line.failed = false;
    line.fakeFrames = 0;
}

int32_t ChannelOf(int32_t slot) {
    return CAudioManager::kFirstSpeechChannel + slot;
}

void LetTouchControlsEndCall() {
    if (gTouchControls != nullptr) {
        gTouchControls->OnMissionSpeechCleared();
    }
}

/// Volume and pan of a placed line; silent at 80 units and beyond.
void VolumeAndPan(const MissionSpeechSlot& slot, uint8_t& volume, uint8_t& pan) {
    const float squared = CAudioManager::GetDistanceSquared(slot.position);
    if (squared >= kHearingDistance * kHearingDistance) {
        volume = 0;
        pan = kCentrePan;
        return;
    }
    volume = CAudioManager::ComputeVolume(kFullVolume, kHearingDistance, std::sqrt(squared));
    pan = CAudioManager::ComputePan(CAudioManager::WorldToListener(slot.position), kHearingDistance);
}

void ApplyVolume(const MissionSpeechSlot& slot, int32_t channel) {
    uint8_t volume = kFullVolume;
    uint8_t pan = UnplacedPan(slot.sample);
    if (!slot.noPosition) {
        VolumeAndPan(slot, volume, pan);
    }
    CSampleManager::SetChannelVolume(channel, volume);
    // Unplaced lines sit on the listener's axis by their pan: pan 0 on the left (+x).
    const float x = (kCentrePan - static_cast<float>(pan)) * 15.873f;
    CSampleManager::SetChannelPosition(channel, x, 0.0f, 0.0f);
    CSampleManager::SetChannelDistances(channel, kUnattenuated, kUnattenuated / 4.0f);
}

void LoadLine(MissionSpeechSlot& slot) {
    if (slot.sample == slot.lastTried) {
        if (++slot.retries > kMaxRetries) {
            slot.loadState = GivenUp;
            return;
        }
        slot.loadWait = 0;
    } else {
        slot.lastTried = slot.sample;
        slot.retries = 0;
    }
    if (CSampleManager::LoadPedCommentAnyTime(slot.sample)) {
        slot.loadState = Loaded;
        slot.loadWait = 0;
    }
}

void WaitForGivenUpLine(MissionSpeechSlot& slot) {
    if (CSampleManager::IsPedCommentLoaded(slot.sample)) {
        slot.loadState = Loaded;
        slot.lastTried = kNoSample;
        slot.retries = 0;
        return;
    }
    if (++slot.loadWait < kGiveUpFrames) {
        CSampleManager::LoadPedCommentAnyTime(slot.sample);
        return;
    }
    slot.failed = true;
    slot.loadWait = 0;
    slot.retries = 0;
    slot.loadState = Loaded;
}

} // namespace

void CAudioManager::ClearSpeechSlot(int32_t slot) {
    if (!ValidSlot(slot)) {
        return;
    }
    LetTouchControlsEndCall();
    ResetSlot(missionSpeech[static_cast<size_t>(slot)], kNoSample);
}

void CAudioManager::LoadMissionSpeech(int32_t slot, std::string_view key) {
    if (!ValidSlot(slot) || !initialised) {
        return;
    }
    const int32_t sample = FindSpeechSample(key);
    if (sample == kNoSample) {
        return;
    }
    ResetSlot(missionSpeech[static_cast<size_t>(slot)], sample);
}

uint8_t CAudioManager::GetMissionSpeechState(int32_t slot) {
    if (!ValidSlot(slot) || !initialised) {
        return Loaded;
    }
    ServiceSpeechSlot(slot);
    return missionSpeech[static_cast<size_t>(slot)].loadState;
}

void CAudioManager::SetMissionSpeechPosition(int32_t slot, float x, float y, float z) {
    if (ValidSlot(slot) && initialised) {
        missionSpeech[static_cast<size_t>(slot)].noPosition = false;
        missionSpeech[static_cast<size_t>(slot)].position = {x, y, z};
    }
}

void CAudioManager::StartMissionSpeech(int32_t slot) {
    if (!initialised || !ValidSlot(slot)) {
        return;
    }
    MissionSpeechSlot& line = missionSpeech[static_cast<size_t>(slot)];
    if (line.loadState != Loaded || line.playState != NotStarted) {
        return;
    }
    line.startRequested = true;
    const int32_t partner = slot ^ 1;
    if (ValidSlot(partner)) {
        missionSpeech[static_cast<size_t>(partner)].startRequested = false;
        missionSpeech[static_cast<size_t>(partner)].playState = NotStarted;
    }
}

bool CAudioManager::IsMissionSpeechPlaying(int32_t slot) {
    bool playing = true; // while the radio holds the speech
    if (!CMusicManager::IsSpeechHeld() && !initialised) {
        const size_t index = ValidSlot(slot) ? static_cast<size_t>(slot) : 0;
        playing = ++speechPlayingOffCalls[index] % kAnswerEvery != 1;
    } else if (!CMusicManager::IsSpeechHeld()) {
        playing = !ValidSlot(slot) || missionSpeech[static_cast<size_t>(slot)].playState == Playing;
    }
    // With the effects turned right down nothing is heard, whatever the line's state (the call still counts).
    return playing && CSampleManager::GetEffectsMasterVolume() != 0;
}

bool CAudioManager::HasMissionSpeechEnded(int32_t slot) {
    if (!initialised) {
        const size_t index = ValidSlot(slot) ? static_cast<size_t>(slot) : 0;
        return ++speechEndedOffCalls[index] % kAnswerEvery == 1;
    }
    return !ValidSlot(slot) || missionSpeech[static_cast<size_t>(slot)].playState == Ended;
}

void CAudioManager::ClearMissionSpeech(int32_t slot) {
    if (!initialised || !ValidSlot(slot)) {
        return;
    }
    ClearSpeechSlot(slot);
    if (slot < kChannelSlots) {
        CSampleManager::StopChannel(ChannelOf(slot));
    }
}

void CAudioManager::ServiceMissionSpeech() {
    for (int32_t slot = 0; slot < kMissionSpeechSlots; ++slot) {
        ServiceSpeechSlot(slot);
    }
}

namespace {

/// A sound reset drops the line and quietens its channel and the scanner's.
void ResetLine(CAudioManager& manager, int32_t slot, bool hasChannel) {
    manager.ClearSpeechSlot(slot);
    if (hasChannel) {
        CSampleManager::StopChannel(ChannelOf(slot));
    }
    CSampleManager::StopChannel(CAudioManager::kScannerChannel);
}

/// A line without a sound plays on for 90 frames, so that the mission goes on as if it had been heard.
void FakeLine(CAudioManager& manager, MissionSpeechSlot& line) {
    if (!manager.muted) {
        ++line.fakeFrames;
    }
    line.playState = line.fakeFrames <= kFakedLineFrames ? Playing : Ended;
    if (line.playState == Ended) {
        line.sample = kNoSample;
    }
}

void StartLine(const CAudioManager& manager, MissionSpeechSlot& line, int32_t channel) {
    CSampleManager::InitialiseChannel(channel, line.sample, kSpeechBank);
    CSampleManager::SetChannelFrequency(channel, manager.muted ? 0 : CSampleManager::GetSampleFrequency(line.sample));
    ApplyVolume(line, channel);
    CSampleManager::StartChannel(channel);
    line.playState = Playing;
    line.confirmWait = kConfirmFrames;
}

/// Waits until the channel is seen playing, then until it stops; a muted game holds the line at frequency 0.
void FollowLine(const CAudioManager& manager, MissionSpeechSlot& line, int32_t channel) {
    if (!line.confirmed) {
        if (!manager.muted) {
            --line.confirmWait;
        }
        line.confirmed = CSampleManager::IsChannelPlaying(channel) || line.confirmWait <= 0;
    } else if (!CSampleManager::IsChannelPlaying(channel)) {
        line.playState = Ended;
        line.sample = kNoSample;
        CSampleManager::StopChannel(channel);
        return;
    }
    CSampleManager::SetChannelFrequency(channel, manager.muted ? 0 : CSampleManager::GetSampleFrequency(line.sample));
    if (!manager.muted) {
        ApplyVolume(line, channel);
    }
}

} // namespace

void CAudioManager::ServiceSpeechSlot(int32_t slot) {
    MissionSpeechSlot& line = missionSpeech[static_cast<size_t>(slot)];
    if (line.sample == kNoSample) {
        return;
    }
    if (line.loadState == Loading) {
        LoadLine(line);
    }
    if (line.loadState == GivenUp) {
        WaitForGivenUpLine(line);
    }
    if (!line.startRequested) {
        return;
    }
    const bool hasChannel = slot < kChannelSlots;
    // Slots without a channel always pretend, as a line that did not decode does.
    if (line.failed || !hasChannel) {
        resetPending ? ResetLine(*this, slot, hasChannel) : FakeLine(*this, line);
    } else if (line.playState == NotStarted) {
        StartLine(*this, line, ChannelOf(slot));
    } else if (line.playState == Playing) {
        resetPending ? ResetLine(*this, slot, hasChannel) : FollowLine(*this, line, ChannelOf(slot));
    }
}
