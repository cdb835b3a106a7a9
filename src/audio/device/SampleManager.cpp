/*
 * Owns the OpenAL device, the sample banks, the sample channels and the slots for MP3 streams,
 * with everything kept in one shared State. Initialise opens the device, makes the sources and
 * loads the raw bank; without a device the game runs on in silence. A sound is attached by
 * InitialiseChannel, started by StartChannel and detached by StopChannel. Raw samples get their
 * buffers at first use, while comments must be decoded beforehand by one of the load calls.
 * Service, run regularly, refills streams and loops and frees comments that have been played.
 */
#include "audio/device/SampleManager.h"

#include <AL/alext.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/device/SampleManagerState.h"
#include "audio/music/MusicManager.h"
#include "base/ByteReader.h"
#include "base/FrameTimer.h"
#include "base/Log.h"
#include "host/LoadStats.h"
#include "platform/FileSystem.h"

int32_t SampleGroupStart[CSampleManager::kGroupCount] = {};

namespace sample_manager {

// The state is built at the first call. Initialise makes that call before it registers the exit
// handler, so at exit Shutdown runs before the state is destroyed.
State& Get() {
    static State state;
    return state;
}

bool ValidChannel(int32_t channel) {
    return channel >= 0 && channel < CSampleManager::kChannelCount;
}

} // namespace sample_manager

using namespace sample_manager;

namespace {

constexpr int32_t kGroupStarts[CSampleManager::kGroupCount] = {
    0,    313,  314,  5515, 5523, 5526, 5529, 5532, 5535, 5538, 5541, 5544, 5547, 5550, 5553, 5556, 5559,
    5562, 5565, 5567, 5568, 5572, 5576, 5580, 5584, 5585, 5586, 5587, 5588, 5589, 5590, 5594, 5595, 5596,
    5597, 5598, 5603, 5604, 5605, 5606, 5607, 5608, 5609, 5610, 5611, 5612, 5613, 5614, 5615, 5616, 5617,
    5618, 5619, 5620, 5621, 5624, 5625, 5629, 5630, 5631, 5632, 5633, 5638, 5643, 5648, 5653, 5657};

constexpr const char* kTablePath = "AUDIO/NonPedBankLUT.dat";
constexpr const char* kRawBankPath = "AUDIO/NonPedBank.RAW";
constexpr const char* kCommentBankPath = "AUDIO/PedComments.bnk";
constexpr const char* kCommentDescriptionPath = "AUDIO/PedComments.dsc";

bool IsComment(int32_t sample) {
    return sample >= SampleId::kFirstComment && sample <= SampleId::kLastComment;
}

bool IsSampleId(int32_t sample) {
    return sample >= SampleId::kFirst && sample <= SampleId::kLast;
}

bool OpenDevice(State& s) {
    SoundDeviceOpener& opener = CSampleManager::deviceOpener;
    s.device = static_cast<ALCdevice*>(opener.open ? opener.open() : alcOpenDevice(nullptr));
    if (s.device == nullptr) {
        return false;
    }
    std::vector<ALCint> attributes = {ALC_FREQUENCY, static_cast<ALCint>(CSampleManager::kOutputHz)};
    for (int32_t value : opener.attributes) {
        // The extra attributes are key and value pairs up to the first 0. A pair whose value is 0
        // also ends the copying, after its key has been added.
        if (value == 0) {
            break;
        }
        attributes.push_back(value);
    }
    // Drops a key left without a value, so that the closing 0 lands where OpenAL expects the next
    // key. From the extras {A, B, C, 0} only A and B remain.
    if (attributes.size() % 2 != 0) {
        attributes.pop_back();
    }
    attributes.push_back(0);
    s.context = alcCreateContext(s.device, attributes.data());
    if (s.context == nullptr || alcMakeContextCurrent(s.context) == ALC_FALSE) {
        LogError("Sound: the device gives no context; the game runs silent");
        // Device and context are both put back to null, because Shutdown and InitialiseChannel
        // take a null context as the sign that there is no sound.
        if (s.context != nullptr) {
            alcDestroyContext(s.context);
        }
        alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
        return false;
    }
    // Runs before any stream or comment can ask mpg123 for a decoder.
    mpg123_init();
    return true;
}

void MakeStreamObjects(State& s) {
    for (int32_t i = 0; i < CSampleManager::kStreamSlotCount; ++i) {
        StreamSlot& slot = s.slots[i];
        // The old stream goes first, since its Close still uses the slot's source. Source and
        // buffers belong to the slot and outlive each stream that borrows them; Shutdown deletes
        // them.
        slot.stream.reset();
        slot.volume = kStreamVolumeAtStart;
        slot.pan = kStreamPanAtStart;
        alGenSources(1, &slot.source);
        alGenBuffers(CMp3Stream::kBuffersPerStream, slot.buffers.data());
    }
    for (int32_t t = 0; t < CSampleManager::kTrackCount; ++t) {
        // These are fixed lengths chosen by track number, kLastLongTrack included in the first
        // group; no file is opened to measure them.
        s.trackLengthMs[t] = t <= kLastLongTrack ? kStationLengthMs : kOtherTrackLengthMs;
    }
    s.table.fill(SampleTableEntry{});
}

// Has to run before MakeChannelSources, because filling the channels with fresh entries also wipes
// their source names.
void ResetVolumesAndChannels(State& s) {
    s.effectsMasterVolume = kMaxVolume;
    s.musicMasterVolume = kMaxVolume;
    s.effectsFadeVolume = kMaxVolume;
    s.musicFadeVolume = kMaxVolume;
    s.volumesChanged = false;
    s.channels.fill(SampleChannel{});
    s.loopingChannels.clear();
    std::fill(s.bufferCache.begin(), s.bufferCache.end(), SampleBuffers{});
    s.commentBank.reset();
}

void SetUpListener() {
    // The first three values are the direction faced, +y, and the last three the direction up, +z.
    // The listener sits at the origin, so a relative source's position is its offset from the ear.
    const ALfloat orientation[6] = {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    alListenerf(AL_GAIN, 1.0f);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListenerfv(AL_ORIENTATION, orientation);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

void MakeChannelSources(State& s) {
    for (int32_t c = 0; c < CSampleManager::kChannelCount; ++c) {
        ALuint source = 0;
        alGenSources(1, &source);
        // A channel whose source could not be made keeps source 0. The volume, pitch and start
        // calls test for that, so the channel stays silent and the others still work.
        if (alGetError() != AL_NO_ERROR || source == 0) {
            continue;
        }
        s.channels[c].source = source;
        alSourcei(source, AL_SOURCE_RELATIVE, c == CSampleManager::kWorldChannel ? AL_FALSE : AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        // Gain 0 keeps a new source quiet until a volume has been set for its channel.
        alSourcef(source, AL_GAIN, 0.0f);
    }
}

/// Reads the table entry by entry; false unless every byte came.
bool ReadSampleTable(State& s) {
    FilePtr file = FileSystem_Open(kTablePath);
    if (file == nullptr) {
        LogError("%s: missing", kTablePath);
        return false;
    }
    std::vector<uint8_t> bytes(kTableBytes);
    const int64_t read = file->Read(bytes.data(), kTableBytes);
    LoadStats_AddBytes(std::max<int64_t>(read, 0));
    // A short table is refused as a whole, so no entry is built from bytes that were not read.
    if (read != kTableBytes) {
        LogError("%s: shorter than %d bytes", kTablePath, kTableBytes);
        return false;
    }
    ByteReader reader(bytes);
    for (SampleTableEntry& entry : s.table) {
        entry.offset = reader.ReadU32();
        entry.length = reader.ReadU32();
        entry.frequency = reader.ReadU32();
        entry.loopStart = reader.ReadI32();
    }
    return reader.Ok();
}

/// A sample whose data does not lie inside the raw bank, or is not whole 16-bit words, stays silent.
void CheckSampleTable(State& s) {
    int32_t refused = 0;
    for (int32_t id = 0; id < SampleId::kCount; ++id) {
        SampleTableEntry& entry = s.table[id];
        // Added in 64 bits: in 32 bits an offset of 4,294,967,290 with a length of 16 would wrap
        // to 10 and seem to lie inside the bank.
        const uint64_t end = uint64_t{entry.offset} + entry.length;
        // Comments pass unchecked because their data comes from the comment bank, where
        // DecodeComment tests the range itself.
        entry.valid = IsComment(id) || (entry.length % 2 == 0 && end <= s.rawBank.size());
        refused += entry.valid ? 0 : 1;
    }
    if (refused > 0) {
        LogError("%s: %d samples lie outside %s and stay silent", kTablePath, refused, kRawBankPath);
    }
}

bool LoadNonPedBank(State& s) {
    if (!ReadSampleTable(s)) {
        return false;
    }
    FilePtr raw = FileSystem_Open(kRawBankPath);
    if (raw == nullptr) {
        LogError("%s: missing", kRawBankPath);
        return false;
    }
    const int64_t size = raw->GetSize();
    if (size < 0) {
        return false;
    }
    // The raw bank stays in memory, since CacheSample uploads pieces of it whenever a sample is
    // first used. The table can be checked only after this, as the check compares with the bank's
    // size.
    s.rawBank.assign(static_cast<size_t>(size), 0);
    if (raw->Read(s.rawBank.data(), size) != size) {
        LogError("%s: could not be read whole", kRawBankPath);
        return false;
    }
    CheckSampleTable(s);
    return true;
}

/// The comment bank is optional: without it no comment decodes.
void OpenCommentBank(State& s) {
    s.commentBank = FileSystem_Open(kCommentBankPath);
    s.commentDescription.clear();
    FilePtr description = FileSystem_Open(kCommentDescriptionPath);
    if (description != nullptr) {
        if (std::optional<std::vector<uint8_t>> bytes = ReadToEnd(*description)) {
            s.commentDescription = std::move(*bytes);
        }
    }
    // Both halves are needed: the description says where each comment lies in the bank. Dropping
    // the bank when the description is absent lets a null commentBank mean that no comment can be
    // decoded.
    if (s.commentBank == nullptr || s.commentDescription.empty()) {
        LogError("%s: missing or unreadable; pedestrians stay quiet", kCommentBankPath);
        s.commentBank.reset();
    }
}

void DetachChannel(State& s, int32_t channel) {
    SampleChannel& ch = s.channels[channel];
    // A source must be stopped before its buffer can be changed; setting buffer 0 then empties its
    // whole queue. Leaving the looping list keeps Service from queueing the loop part on it again.
    alSourceStop(ch.source);
    alSourcei(ch.source, AL_BUFFER, 0);
    ch.active = false;
    std::erase(s.loopingChannels, channel);
}

bool ChannelActive(const State& s, int32_t channel) {
    return ValidChannel(channel) && s.channels[channel].source != 0 && s.channels[channel].active;
}

/// Makes the two buffers of a raw-bank sample once; they are kept until exit.
const SampleBuffers* CacheSample(State& s, int32_t sample) {
    SampleBuffers& cache = s.bufferCache[sample];
    if (cache.cached == kCachedMarker) {
        return &cache;
    }
    const SampleTableEntry& entry = s.table[sample];
    if (!entry.valid) {
        return nullptr;
    }
    ALuint ids[2] = {0, 0};
    alGenBuffers(2, ids);
    const uint32_t n = entry.length;
    // loopStart counts 16-bit samples while the length counts bytes, hence the factor 2; 64 bits
    // keep the doubling from overflowing. A negative start, or one past the end, is treated as 0.
    int64_t loopStart = entry.loopStart;
    if (loopStart < 0 || 2 * loopStart > n) {
        loopStart = 0;
    }
    const uint8_t* data = s.rawBank.data() + entry.offset;
    // With a length of 1000 bytes and a loopStart of 200, the first 400 bytes become the opening
    // and the other 600 the loop part. With a loopStart of 0, or one exactly at the end, all the
    // data goes into the first buffer and there is no loop part.
    const uint32_t firstBytes = loopStart == 0 ? n : static_cast<uint32_t>(2 * loopStart);
    alBufferData(ids[0], AL_FORMAT_MONO16, data, static_cast<ALsizei>(firstBytes), CSampleManager::kOutputHz);
    cache.first = ids[0];
    cache.loop = 0;
    if (loopStart > 0 && 2 * loopStart < n) {
        alBufferData(ids[1], AL_FORMAT_MONO16, data + firstBytes, static_cast<ALsizei>(n - firstBytes),
                     CSampleManager::kOutputHz);
        cache.loop = ids[1];
    } else {
        alDeleteBuffers(1, &ids[1]);
    }
    cache.cached = kCachedMarker;
    return &cache;
}

// Looks up the comment's place in the description, decodes it into the shared scratch block and
// adds a buffer to decodedComments. Each successful call adds an entry, even if the sample is
// already listed. False leaves the list as it was.
bool DecodeComment(State& s, int32_t sample) {
    if (!IsComment(sample)) {
        return false;
    }
    // Records lie one after another from the first comment on, so the fourth comment starts at 3 x
    // kDescriptionRecordBytes. The next test refuses a record that the description does not hold
    // completely.
    const size_t record = static_cast<size_t>(sample - SampleId::kFirstComment) * kDescriptionRecordBytes;
    if (s.commentBank == nullptr || record + kDescriptionRecordBytes > s.commentDescription.size()) {
        return false;
    }
    ByteReader reader(std::span(s.commentDescription).subspan(record, kDescriptionRecordBytes));
    const uint32_t offset = reader.ReadU32();
    const uint32_t size = reader.ReadU32();
    const int64_t bankSize = s.commentBank->GetSize();
    if (size == 0 || uint64_t{offset} + size > static_cast<uint64_t>(std::max<int64_t>(bankSize, 0))) {
        return false;
    }
    CMp3Stream::BankEntry entry;
    entry.bank = s.commentBank.get();
    entry.offset = offset;
    entry.size = size;
    entry.output = s.commentScratch.data();
    // Decoding stops when the scratch block is full, so a longer comment is cut off there.
    entry.capacity = kCommentScratchBytes;
    int32_t length = 0;
    int32_t rate = 0;
    if (!CMp3Stream::DecodeBankEntry(entry, length, rate) || rate <= 0) {
        return false;
    }
    DecodedComment comment;
    comment.sample = sample;
    alGenBuffers(1, &comment.buffer);
    // A 16-bit buffer needs an even number of bytes: 4,097 becomes 4,096. OpenAL copies the data,
    // so the scratch block is free for the next comment.
    alBufferData(comment.buffer, AL_FORMAT_MONO16, s.commentScratch.data(), length & ~1, rate);
    alGetError();
    s.decodedComments.push_back(comment);
    return true;
}

} // namespace

// False means only that the raw bank could not be loaded. With audio off, or without a device, the
// result is true and the two off flags keep the game silent.
bool CSampleManager::Initialise(bool audioOff) {
    State& s = Get();
    s.effectsOff = audioOff;
    s.musicOff = audioOff;
    // Done before the early returns, so the group starts are also there in a silent game.
    std::copy(std::begin(kGroupStarts), std::end(kGroupStarts), SampleGroupStart);
    if (audioOff) {
        return true;
    }
    if (!OpenDevice(s)) {
        // No sound card: the same silent game as with audio off.
        s.effectsOff = true;
        s.musicOff = true;
        return true;
    }
    // Being static, this registers the handler once, however often Initialise runs. A Shutdown
    // called earlier does no harm, as the second one finds no context and returns.
    static const bool exitHandlerSet = std::atexit([] { CSampleManager::Shutdown(); }) == 0;
    (void)exitHandlerSet;
    MakeStreamObjects(s);
    ResetVolumesAndChannels(s);
    SetUpListener();
    MakeChannelSources(s);
    if (!s.banksLoaded) {
        if (!LoadNonPedBank(s)) {
            return false;
        }
        s.banksLoaded = true;
    }
    OpenCommentBank(s);
    s.userTrackActive = false;
    return true;
}

// Objects go in the order of their ties: streams and channels let go of their buffers first, then
// the buffers are deleted, and the context and device come last. OpenAL refuses to delete a buffer
// that is still attached to a source.
void CSampleManager::Shutdown() {
    State& s = Get();
    if (s.context == nullptr) {
        return;
    }
    for (StreamSlot& slot : s.slots) {
        // The stream's destructor unqueues its buffers, which needs the source, so it runs before
        // the source is deleted.
        slot.stream.reset();
        alDeleteSources(1, &slot.source);
        alDeleteBuffers(CMp3Stream::kBuffersPerStream, slot.buffers.data());
        slot.source = 0;
    }
    for (SampleChannel& ch : s.channels) {
        if (ch.source != 0) {
            alSourceStop(ch.source);
            alSourcei(ch.source, AL_BUFFER, 0);
            alDeleteSources(1, &ch.source);
        }
        ch = SampleChannel{};
    }
    for (DecodedComment& comment : s.decodedComments) {
        alDeleteBuffers(1, &comment.buffer);
    }
    s.decodedComments.clear();
    for (SampleBuffers& cache : s.bufferCache) {
        if (cache.cached == kCachedMarker) {
            alDeleteBuffers(1, &cache.first);
            if (cache.loop != 0) {
                alDeleteBuffers(1, &cache.loop);
            }
        }
        cache = SampleBuffers{};
    }
    s.loopingChannels.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    s.suspended = false;
    s.commentBank.reset();
    s.rawBank.clear();
    // Makes the next Initialise read the table and raw bank again, since the bank's memory has
    // just been cleared.
    s.banksLoaded = false;
}

void CSampleManager::Service() {
    State& s = Get();
    for (StreamSlot& slot : s.slots) {
        if (slot.stream != nullptr) {
            slot.stream->Service();
        }
    }
    s.volumesChanged = false;
    for (int32_t channel : s.loopingChannels) {
        const SampleChannel& ch = s.channels[channel];
        ALint queued = 0;
        ALint processed = 0;
        alGetSourcei(ch.source, AL_BUFFERS_QUEUED, &queued);
        alGetSourcei(ch.source, AL_BUFFERS_PROCESSED, &processed);
        // Played buffers leave the queue, so that it never grows.
        for (ALint i = 0; i < processed; ++i) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(ch.source, 1, &buffer);
        }
        // `queued` was read before the played buffers were removed, so the difference is what is
        // still to be heard. With 4 queued and 2 played, 2 remain, and three more loop parts bring
        // the queue to 5.
        if (queued - processed <= 3 && ch.loopBuffer != 0) {
            const ALuint loop[3] = {ch.loopBuffer, ch.loopBuffer, ch.loopBuffer};
            alSourceQueueBuffers(ch.source, 3, loop);
        }
    }
    std::erase_if(s.decodedComments, [](const DecodedComment& comment) {
        // Source 0 marks a comment that no channel has taken yet, and it is kept for later use.
        // One that has a source is freed only once that source has stopped.
        if (comment.source == 0) {
            return false;
        }
        ALint state = AL_STOPPED;
        alGetSourcei(comment.source, AL_SOURCE_STATE, &state);
        if (state == AL_INITIAL || state == AL_PLAYING || state == AL_PAUSED) {
            return false;
        }
        // Detached first, because a buffer still attached to a source cannot be deleted.
        alSourcei(comment.source, AL_BUFFER, 0);
        alDeleteBuffers(1, &comment.buffer);
        return true;
    });
}

// Frees the comments that were decoded but never given to a channel. Those with a source are left
// for Service to free when they finish.
void CSampleManager::ReleaseUnplayedComments() {
    std::erase_if(Get().decodedComments, [](const DecodedComment& comment) {
        if (comment.source != 0) {
            return false;
        }
        alDeleteBuffers(1, &comment.buffer);
        return true;
    });
}

uint32_t CSampleManager::GetSampleFrequency(int32_t sample) {
    return IsSampleId(sample) ? Get().table[sample].frequency : 0;
}

uint32_t CSampleManager::GetSampleLength(int32_t sample) {
    return IsSampleId(sample) ? Get().table[sample].length : 0;
}

bool CSampleManager::LoadPedComment(int32_t sample) {
    State& s = Get();
    // With audio off this reports success without decoding, so a caller that waits for the comment
    // is not held up.
    if (s.effectsOff || s.musicOff) {
        return true;
    }
    if (CFrameTimer::codePause) {
        return false;
    }
    if (CMusicManager::IsInitialised()) {
        const MusicMode mode = CMusicManager::GetCurrentMode();
        // No comment is decoded under scripted music, nor while the finale plays in the front
        // end's mode. LoadPedCommentAnyTime skips this test and the pause test.
        if (mode == MusicMode::Scripted ||
            (mode == MusicMode::FrontEnd && CMusicManager::GetPlayingTrack() == MusicTrack::Finale)) {
            return false;
        }
    }
    return DecodeComment(s, sample);
}

bool CSampleManager::LoadPedCommentAnyTime(int32_t sample) {
    State& s = Get();
    if (s.effectsOff || s.musicOff) {
        return true;
    }
    return DecodeComment(s, sample);
}

// Searches the decoded list, so with audio off it gives false even though the load calls returned
// true.
bool CSampleManager::IsPedCommentLoaded(int32_t sample) {
    const std::vector<DecodedComment>& list = Get().decodedComments;
    return std::any_of(list.begin(), list.end(), [sample](const DecodedComment& c) { return c.sample == sample; });
}

bool CSampleManager::InitialiseChannel(int32_t channel, int32_t sample, int32_t) {
    State& s = Get();
    if (!ValidChannel(channel) || !IsSampleId(sample) || s.context == nullptr) {
        return false;
    }
    SampleChannel& ch = s.channels[channel];
    // The old sound is detached before the new one is looked up, so if a later step fails the
    // channel is left empty.
    if (ch.active) {
        DetachChannel(s, channel);
    }
    ALuint first = 0;
    ALuint loop = 0;
    if (IsComment(sample)) {
        auto found = std::find_if(s.decodedComments.begin(), s.decodedComments.end(),
                                  [sample](const DecodedComment& c) { return c.sample == sample; });
        if (found == s.decodedComments.end()) {
            return false;
        }
        // Ties the comment to this source, which tells Service what to watch and keeps
        // ReleaseUnplayedComments from freeing the buffer.
        found->source = ch.source;
        first = found->buffer;
    } else if (const SampleBuffers* cache = CacheSample(s, sample)) {
        first = cache->first;
        loop = cache->loop;
    }
    if (first == 0 || ch.source == 0) {
        return false;
    }
    alSourcei(ch.source, AL_BUFFER, 0);
    // The buffer is queued, not set as the source's single buffer, because OpenAL lets no buffers
    // be added behind one that was set directly; StartChannel and Service add the loop part this
    // way.
    alSourceQueueBuffers(ch.source, 1, &first);
    ch.sample = sample;
    ch.pitch = static_cast<float>(s.table[sample].frequency) / kOutputHz;
    alSourcef(ch.source, AL_PITCH, ch.pitch);
    ch.active = true;
    // Makes the next IsChannelPlaying ask OpenAL at once, not answer from the previous sound's
    // state.
    ch.lastQueryMs = 0;
    ch.lastState = AL_STOPPED;
    ch.looping = false;
    ch.loopBuffer = loop;
    return true;
}

void CSampleManager::StartChannel(int32_t channel) {
    State& s = Get();
    if (!ChannelActive(s, channel)) {
        return;
    }
    SampleChannel& ch = s.channels[channel];
    alSourcePlay(ch.source);
    ALint queued = 0;
    alGetSourcei(ch.source, AL_BUFFERS_QUEUED, &queued);
    // Puts the loop part behind the opening, so even a sample that does not loop is heard in full:
    // the 400 bytes, then the 600. For a looping channel Service goes on adding loop parts from
    // here.
    if (ch.loopBuffer != 0 && queued <= 1) {
        alSourceQueueBuffers(ch.source, 1, &ch.loopBuffer);
    }
}

void CSampleManager::StopChannel(int32_t channel) {
    State& s = Get();
    if (ChannelActive(s, channel)) {
        DetachChannel(s, channel);
    }
}
