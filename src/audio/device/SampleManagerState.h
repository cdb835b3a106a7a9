#pragma once

// What the sample manager's files share. Nothing outside src/audio/device includes this.

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/device/Mp3Stream.h"
#include "audio/device/SampleManager.h"
#include "platform/File.h"

namespace sample_manager {

constexpr uint8_t kMaxVolume = 127;
constexpr uint8_t kVolumeBeforeInit = 100;
constexpr uint8_t kStreamVolumeAtStart = 100;
constexpr uint8_t kStreamPanAtStart = 63;
constexpr int32_t kStationLengthMs = 50000000;   ///< Tracks 0 to 14 until their stream tells.
constexpr int32_t kOtherTrackLengthMs = 3600000; ///< Tracks 15 to 66.
constexpr int32_t kLastLongTrack = 14;
constexpr uint32_t kCachedMarker = 10000;
constexpr int32_t kCommentScratchBytes = 163840;
constexpr int32_t kTableEntryBytes = 16;
constexpr int32_t kTableBytes = SampleId::kCount * kTableEntryBytes; // 90,576
constexpr int32_t kDescriptionRecordBytes = 8;

struct SampleTableEntry {
    uint32_t offset = 0;        ///< Bytes into the raw bank.
    uint32_t length = 0;        ///< Bytes.
    uint32_t frequency = 22050; ///< Hz.
    int32_t loopStart = 0;      ///< Samples from the start of the data; 0 = no separate loop part.
    bool valid = false;         ///< The data lies inside the raw bank.
};

struct SampleChannel {
    ALuint source = 0;
    int32_t sample = SampleId::kNone;
    uint8_t volume = 0; ///< 0 to 127, after the music rule.
    float pitch = 1.0f;
    bool active = false;      ///< A sample is set up on the source.
    uint32_t lastQueryMs = 0; ///< Real time of the last state query.
    ALint lastState = AL_STOPPED;
    ALuint loopBuffer = 0; ///< 0 = none.
    bool looping = false;
};

struct SampleBuffers {
    ALuint first = 0;
    ALuint loop = 0;
    uint32_t cached = 0; ///< `kCachedMarker` once the buffers exist.
};

struct DecodedComment {
    int32_t sample = SampleId::kNone;
    ALuint buffer = 0;
    ALuint source = 0; ///< The source it is queued on; 0 = none.
};

struct StreamSlot {
    std::unique_ptr<CMp3Stream> stream;
    ALuint source = 0;
    std::array<uint32_t, CMp3Stream::kBuffersPerStream> buffers = {};
    uint8_t volume = kStreamVolumeAtStart;
    uint8_t pan = kStreamPanAtStart;
};

struct State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    uint8_t effectsMasterVolume = kVolumeBeforeInit;
    uint8_t musicMasterVolume = kVolumeBeforeInit;
    uint8_t effectsFadeVolume = kMaxVolume;
    uint8_t musicFadeVolume = kMaxVolume;
    bool volumesChanged = false;
    bool effectsOff = false;
    bool musicOff = false;
    bool userTrackActive = false;
    bool suspended = false;
    bool banksLoaded = false;
    std::vector<int32_t> loopingChannels;
    std::array<SampleChannel, CSampleManager::kChannelCount> channels;
    std::vector<SampleBuffers> bufferCache = std::vector<SampleBuffers>(SampleId::kCount);
    std::vector<DecodedComment> decodedComments;
    std::vector<uint8_t> commentScratch = std::vector<uint8_t>(kCommentScratchBytes);
    std::array<SampleTableEntry, SampleId::kCount> table;
    std::vector<uint8_t> rawBank;
    FilePtr commentBank;
    std::vector<uint8_t> commentDescription;
    std::array<StreamSlot, CSampleManager::kStreamSlotCount> slots;
    std::array<int32_t, CSampleManager::kTrackCount> trackLengthMs = {};
};

State& Get();
bool ValidChannel(int32_t channel);

} // namespace sample_manager
