// The three music stream slots. Slot 0 carries the radio and can hand the user track to the player's own music.

#include <AL/al.h>

#include "audio/device/SampleManager.h"
#include "audio/device/SampleManagerState.h"
#include "audio/music/MusicManager.h"
#include "audio/music/UserMusic.h"

using namespace sample_manager;

namespace {

// Only this slot can hand `kUserTrack` to the player's own music, and only here does a volume
// based on the effects level follow the effects fade.
constexpr int32_t kRadioSlot = 0;
constexpr uint8_t kUnsetBit = 0x80; ///< A volume or pan with this bit counts as full.

bool ValidSlot(int32_t slot) {
    return slot >= 0 && slot < CSampleManager::kStreamSlotCount;
}

bool ValidTrack(int32_t track) {
    return track >= 0 && track < CSampleManager::kTrackCount;
}

// The stream is built on the slot's own source and buffers, so callers empty the slot first. A
// stream that does not open is destroyed here and the caller gets null.
std::unique_ptr<CMp3Stream> OpenTrack(StreamSlot& slot, int32_t track) {
    auto stream = std::make_unique<CMp3Stream>(CMusicManager::GetTrackName(track), slot.source, slot.buffers);
    if (!stream->IsOpen()) {
        return nullptr;
    }
    return stream;
}

} // namespace

void CSampleManager::PreloadStream(int32_t track, int32_t slot) {
    State& s = Get();
    if (!ValidTrack(track) || !ValidSlot(slot) || s.musicOff || s.context == nullptr) {
        return;
    }
    // Assigning alone would build the new stream while the old one still held the same source and
    // buffers; the reset ends the old one first.
    s.slots[slot].stream.reset();
    s.slots[slot].stream = OpenTrack(s.slots[slot], track);
}

void CSampleManager::StartPreloadedStream(int32_t slot, int32_t startMs) {
    State& s = Get();
    if (!ValidSlot(slot) || s.slots[slot].stream == nullptr) {
        return;
    }
    CMp3Stream& stream = *s.slots[slot].stream;
    if (stream.Prepare()) {
        stream.Start(startMs);
    }
}

bool CSampleManager::StartStream(int32_t track, int32_t startMs, int32_t slot) {
    State& s = Get();
    // With music off the call reports success although nothing starts; false is kept for a bad
    // track or slot, a missing context or a stream that fails.
    if (s.musicOff) {
        return true;
    }
    if (!ValidTrack(track) || !ValidSlot(slot) || s.context == nullptr) {
        return false;
    }
    s.slots[slot].stream.reset();
    if (track == kUserTrack && slot == kRadioSlot) {
        UserMusic_Play();
        s.userTrackActive = true;
        return true;
    }
    // The stream stays in a local until it is prepared, so a failure leaves the slot empty rather
    // than holding a stream that cannot play.
    std::unique_ptr<CMp3Stream> stream = OpenTrack(s.slots[slot], track);
    if (stream == nullptr || !stream->Prepare()) {
        return false;
    }
    // The real length is known only once the stream is prepared. It replaces the value in this
    // table and in the music manager, so both give the same answer.
    s.trackLengthMs[track] = stream->GetDurationMs();
    CMusicManager::SetTrackLength(track, stream->GetDurationMs());
    stream->Start(startMs);
    s.slots[slot].stream = std::move(stream);
    return true;
}

void CSampleManager::StopStream(int32_t slot) {
    State& s = Get();
    if (!ValidSlot(slot)) {
        return;
    }
    // While the user track is active, slot 0 stands for the player's music, so that is stopped and
    // the slot's own stream is left alone.
    if (slot == kRadioSlot && s.userTrackActive) {
        UserMusic_Stop();
        s.userTrackActive = false;
        return;
    }
    s.slots[slot].stream.reset();
}

void CSampleManager::SetStreamLooping(int32_t slot) {
    State& s = Get();
    if (ValidSlot(slot) && s.slots[slot].stream != nullptr) {
        s.slots[slot].stream->SetLooping(true);
    }
}

void CSampleManager::PauseStreams(bool pause) {
    for (StreamSlot& slot : Get().slots) {
        if (slot.stream == nullptr) {
            continue;
        }
        if (pause) {
            slot.stream->Pause();
        } else {
            slot.stream->Resume();
        }
    }
}

bool CSampleManager::IsStreamPlaying(int32_t slot, bool pausedCounts) {
    State& s = Get();
    if (!ValidSlot(slot)) {
        return false;
    }
    // This query also changes state: once the player's music has ended, the flag is cleared, and
    // later calls on slot 0 deal with the slot's own stream again.
    if (slot == kRadioSlot && s.userTrackActive) {
        if (UserMusic_IsPlaying()) {
            return true;
        }
        s.userTrackActive = false;
        return false;
    }
    const CMp3Stream* stream = s.slots[slot].stream.get();
    if (stream == nullptr) {
        return false;
    }
    return stream->IsPlaying() || (pausedCounts && stream->IsPaused());
}

int32_t CSampleManager::GetStreamPosition(int32_t slot) {
    State& s = Get();
    if (!ValidSlot(slot) || s.slots[slot].stream == nullptr) {
        return 0;
    }
    return s.slots[slot].stream->GetPositionMs();
}

int32_t CSampleManager::GetStreamLength(int32_t track) {
    return ValidTrack(track) ? Get().trackLengthMs[track] : 0;
}

void CSampleManager::SetStreamVolume(uint8_t volume, uint8_t pan, bool useEffectsVolume, int32_t slot) {
    State& s = Get();
    if (!ValidSlot(slot)) {
        return;
    }
    // Values from 128 up become 127, so 255 means full while 100 stays 100.
    volume = (volume & kUnsetBit) != 0 ? kMaxVolume : volume;
    pan = (pan & kUnsetBit) != 0 ? kMaxVolume : pan;
    StreamSlot& target = s.slots[slot];
    target.volume = volume;
    target.pan = pan;
    if (target.stream == nullptr) {
        return;
    }
    uint32_t level = 0;
    if (!useEffectsVolume) {
        // Two 0 to 127 factors are divided out as 128 each, hence the shift by 14. Volume 100 with
        // master 100 and fade 127 gives 1,270,000 >> 14 = 77; all three at 127 give 125.
        level = (uint32_t{volume} * s.musicMasterVolume * s.musicFadeVolume) >> 14;
    } else if (slot == kRadioSlot) {
        level = (uint32_t{volume} * s.effectsMasterVolume * s.effectsFadeVolume) >> 14;
    } else {
        level = (uint32_t{volume} * s.effectsMasterVolume) >> 7;
    }
    target.stream->SetVolume(static_cast<uint8_t>(std::min<uint32_t>(level, kMaxVolume)));
    target.stream->SetPan(pan);
    target.stream->SetGain(static_cast<float>(level) / kMaxVolume);
}
