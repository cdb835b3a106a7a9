// Volumes, pitch, position and state of the 25 sample channels, and the suspension of the device.

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "audio/device/SampleManager.h"
#include "audio/device/SampleManagerState.h"
#include "audio/music/MusicManager.h"
#include "base/MediaClock.h"

using namespace sample_manager;

namespace {

constexpr int32_t kScannerChannel = 20; ///< The police scanner, which the music rule lowers under scripted music.
constexpr float kPitchSnap = 0.01f;     ///< A pitch this close to 1 plays at exactly 1.

// Active means that a sample is attached, not that it is heard. The range is tested first, as it
// guards the array access.
bool ChannelActive(const State& s, int32_t channel) {
    return ValidChannel(channel) && s.channels[channel].source != 0 && s.channels[channel].active;
}

bool IsMenuSound(int32_t sample) {
    return sample >= SampleId::kFirstMenuSound && sample <= SampleId::kLastMenuSound;
}

/// A quarter during scripted music, nothing under the finale.
uint8_t ApplyMusicRule(uint8_t volume) {
    if (CMusicManager::GetCurrentMode() != MusicMode::Scripted) {
        return volume;
    }
    // 100 becomes 25 and 127 becomes 31; volumes below 4 fall to 0.
    return CMusicManager::GetPlayingTrack() == MusicTrack::Finale ? 0 : static_cast<uint8_t>(volume >> 2);
}

// The shift by 14 divides by 16,384, close to 127 x 127, and drops the fraction. With all three
// volumes at 127 the product 2,048,383 gives 125, slightly under full gain; a stored volume of 1
// gives 16,129, which shifts to 0 and is silent.
float StoredVolumeGain(const State& s, uint8_t stored) {
    const uint32_t product = uint32_t{s.effectsMasterVolume} * stored * s.effectsFadeVolume;
    return static_cast<float>(product >> 14) / kMaxVolume;
}

} // namespace

bool CSampleManager::IsChannelPlaying(int32_t channel) {
    State& s = Get();
    if (!ChannelActive(s, channel)) {
        return false;
    }
    SampleChannel& ch = s.channels[channel];
    const uint32_t now = GameClock_GetMilliseconds();
    // OpenAL is asked only when the last answer is older than kStateQueryMs, so a sound that has
    // just finished can count as playing for that long. A lastQueryMs of 0 means never asked,
    // which InitialiseChannel uses to force a new query; a clock reading of 0 is therefore stored
    // as 1.
    if (now - ch.lastQueryMs > kStateQueryMs || ch.lastQueryMs == 0) {
        alGetSourcei(ch.source, AL_SOURCE_STATE, &ch.lastState);
        ch.lastQueryMs = now == 0 ? 1 : now;
    }
    return ch.lastState == AL_PLAYING;
}

void CSampleManager::SetChannelVolume(int32_t channel, uint8_t volume) {
    State& s = Get();
    if (!ValidChannel(channel) || s.channels[channel].source == 0) {
        return;
    }
    SampleChannel& ch = s.channels[channel];
    const uint32_t v = std::min<uint32_t>(volume, kMaxVolume);
    // Menu sounds ignore the effects fade, so they stay audible while the game's sounds are faded
    // out: at fade 0 another sample's gain is 0, a menu sound's is unchanged.
    const uint32_t fade = IsMenuSound(ch.sample) ? kMaxVolume : s.effectsFadeVolume;
    const float cube = float{kMaxVolume} * kMaxVolume * kMaxVolume;
    alSourcef(ch.source, AL_GAIN, static_cast<float>(v * s.effectsMasterVolume * fade) / cube);
    // The scanner channel alone stores its volume here, after the music rule. While it is active,
    // the gain set above is replaced by the one from the stored volume.
    if (channel == kScannerChannel) {
        ch.volume = ApplyMusicRule(static_cast<uint8_t>(v));
        if (ch.active) {
            alSourcef(ch.source, AL_GAIN, StoredVolumeGain(s, ch.volume));
        }
    }
}

// Stores the volume for any channel and applies the music rule to it, where SetChannelVolume does
// so for the scanner only. The effects fade counts here for menu sounds too.
void CSampleManager::UpdateChannelVolume(int32_t channel, uint8_t volume) {
    State& s = Get();
    if (!ValidChannel(channel) || s.channels[channel].source == 0) {
        return;
    }
    SampleChannel& ch = s.channels[channel];
    ch.volume = ApplyMusicRule(std::min<uint8_t>(volume, kMaxVolume));
    alSourcef(ch.source, AL_GAIN, StoredVolumeGain(s, ch.volume));
}

void CSampleManager::SetChannelFrequency(int32_t channel, uint32_t hz) {
    State& s = Get();
    if (!ValidChannel(channel) || s.channels[channel].source == 0) {
        return;
    }
    // Raw-bank buffers are uploaded as if recorded at kOutputHz, so the ratio restores the wanted
    // rate: half of kOutputHz gives pitch 0.5. A ratio of 0.995 snaps to 1.
    float pitch = static_cast<float>(hz) / kOutputHz;
    if (std::fabs(pitch - 1.0f) < kPitchSnap) {
        pitch = 1.0f;
    }
    s.channels[channel].pitch = pitch;
    alSourcef(s.channels[channel].source, AL_PITCH, pitch);
}

void CSampleManager::SetChannelPosition(int32_t channel, float x, float y, float z) {
    State& s = Get();
    // An inactive channel ignores the call, so the position has to be set after InitialiseChannel.
    if (ChannelActive(s, channel)) {
        // The game's listener space has +x to the left; OpenAL's has it to the right.
        alSource3f(s.channels[channel].source, AL_POSITION, -x, y, z);
    }
}

void CSampleManager::SetChannelDistances(int32_t channel, float maxDistance, float referenceDistance) {
    State& s = Get();
    if (!ChannelActive(s, channel)) {
        return;
    }
    const ALuint source = s.channels[channel].source;
    // Under the inverse clamped model that SetUpListener chooses, a rolloff of 1 makes the gain
    // reference / distance: with a reference of 10, a sound 40 away has gain 0.25. Beyond
    // maxDistance the gain stops falling; it does not drop to zero.
    alSourcef(source, AL_MAX_DISTANCE, maxDistance);
    alSourcef(source, AL_REFERENCE_DISTANCE, referenceDistance);
    alSourcef(source, AL_MAX_GAIN, 1.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
}

// A count of 0 loops without end, any other count plays once. InitialiseChannel clears `looping`
// and sets loopBuffer, so this call has to follow it.
void CSampleManager::SetChannelLoopCount(int32_t channel, uint32_t count) {
    State& s = Get();
    if (!ValidChannel(channel)) {
        return;
    }
    SampleChannel& ch = s.channels[channel];
    if (count != 0 || !ChannelActive(s, channel)) {
        if (ch.source != 0) {
            alSourcei(ch.source, AL_LOOPING, AL_FALSE);
        }
    } else if (ch.loopBuffer != 0) {
        // A sample with a separate loop part cannot use AL_LOOPING, which would repeat the whole
        // queue with its opening. Service queues the loop part again instead; a channel listed
        // twice would be topped up twice.
        if (std::find(s.loopingChannels.begin(), s.loopingChannels.end(), channel) == s.loopingChannels.end()) {
            s.loopingChannels.push_back(channel);
        }
    } else {
        alSourcei(ch.source, AL_LOOPING, AL_TRUE);
    }
    ch.looping = count == 0;
}

// Only stores the value and raises volumesChanged, which the next CSampleManager::Service lowers.
// Channels already sounding keep their gain until their volume is set again.
void CSampleManager::SetEffectsMasterVolume(uint8_t volume) {
    Get().effectsMasterVolume = volume;
    Get().volumesChanged = true;
}

void CSampleManager::SetMusicMasterVolume(uint8_t volume) {
    Get().musicMasterVolume = volume;
}

void CSampleManager::SetEffectsFadeVolume(uint8_t volume) {
    Get().effectsFadeVolume = volume;
    Get().volumesChanged = true;
}

void CSampleManager::SetMusicFadeVolume(uint8_t volume) {
    Get().musicFadeVolume = volume;
    Get().volumesChanged = true;
}

uint8_t CSampleManager::GetEffectsMasterVolume() {
    return Get().effectsMasterVolume;
}

uint8_t CSampleManager::GetMusicMasterVolume() {
    return Get().musicMasterVolume;
}

uint8_t CSampleManager::GetEffectsFadeVolume() {
    return Get().effectsFadeVolume;
}

uint8_t CSampleManager::GetMusicFadeVolume() {
    return Get().musicFadeVolume;
}

bool CSampleManager::IsSuspended() {
    return Get().suspended;
}

bool CSampleManager::IsAudioOff() {
    return Get().effectsOff;
}

uint32_t CSampleManager::GetChannelSource(int32_t channel) {
    return ValidChannel(channel) ? Get().channels[channel].source : 0;
}

void CSampleManager::Suspend() {
    State& s = Get();
    if (s.effectsOff || s.context == nullptr || s.suspended) {
        return;
    }
    // The sources are paused while the context is still current, since OpenAL calls need one.
    // Resume goes the other way: context first, then the sources.
    for (const SampleChannel& ch : s.channels) {
        if (ch.active && ch.source != 0) {
            alSourcePause(ch.source);
        }
    }
    s.suspended = true;
    alcMakeContextCurrent(nullptr);
    alcSuspendContext(s.context);
}

void CSampleManager::Resume() {
    State& s = Get();
    if (s.effectsOff || s.context == nullptr || !s.suspended) {
        return;
    }
    alcMakeContextCurrent(s.context);
    alcProcessContext(s.context);
    s.suspended = false;
    for (const SampleChannel& ch : s.channels) {
        if (ch.active && ch.source != 0) {
            alSourcePlay(ch.source);
        }
    }
}
