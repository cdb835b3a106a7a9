/*
 * Plays an MP3 file through an OpenAL source, or decodes one bank entry straight into memory.
 * FeedMore passes file bytes to the mpg123 decoder, FillBuffer gathers the decoded PCM, and the
 * filled buffers are queued on the source. After construction, Prepare must read the format and
 * size the PCM block before Start fills the queue; from then on Service has to run regularly to
 * refill it. `ended` stops the refilling while sound already queued still plays out. The source
 * and buffers are borrowed: Close detaches them but does not delete them.
 */
#include "audio/device/Mp3Stream.h"

#include <AL/al.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>

#include "platform/FileSystem.h"

namespace {

constexpr std::string_view kStreamExtension = "mp3";
constexpr int32_t kLoopTailBlocks = 25; ///< A looping stream asked to start this near its end starts at 0.

} // namespace

CMp3Stream::CMp3Stream(std::string_view fileName, uint32_t sourceId,
                       const std::array<uint32_t, kBuffersPerStream>& bufferIds)
    : source(sourceId), buffers(bufferIds) {
    ended = true;
    open = false;
    // A name of 127 characters still fits, because `name` starts zeroed and so keeps a closing
    // zero; one of 128 is refused.
    if (fileName.size() < kStreamExtension.size() || fileName.size() >= kNameCapacity) {
        return;
    }
    std::memcpy(name, fileName.data(), fileName.size());
    std::memcpy(name + fileName.size() - kStreamExtension.size(), kStreamExtension.data(), kStreamExtension.size());
    file = FileSystem_Open(name);
    if (file == nullptr || !MakeDecoder()) {
        file.reset();
        return;
    }
    size = std::max<int64_t>(file->GetSize(), 0);
    remaining = size;
    readBuffer.assign(kReadChunk, 0);
    open = true;
}

CMp3Stream::~CMp3Stream() {
    Close();
}

bool CMp3Stream::MakeDecoder() {
    decoder = mpg123_new(nullptr, nullptr);
    if (decoder == nullptr) {
        return false;
    }
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    return true;
}

void CMp3Stream::Close() {
    if (decoder != nullptr) {
        mpg123_delete(decoder);
        decoder = nullptr;
    }
    file.reset();
    if (source != 0) {
        // Stopping marks every queued buffer as processed, and OpenAL unqueues only processed
        // buffers. Without it the caller's buffers would stay attached to the source.
        alSourceStop(source);
        if (!memoryMode) {
            ALint queued = 0;
            alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
            for (ALint i = 0; i < queued; ++i) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(source, 1, &buffer);
            }
        }
        // With the source forgotten, a second Close, such as the destructor's, makes no OpenAL
        // call.
        source = 0;
    }
    pcm.clear();
    pcm.shrink_to_fit();
    readBuffer.clear();
    readBuffer.shrink_to_fit();
    open = false;
}

void CMp3Stream::CloseIfOpen() {
    if (open) {
        Close();
    }
}

bool CMp3Stream::FeedFirstData() {
    if (memoryMode) {
        return mpg123_feed(decoder, readBuffer.data(), readBuffer.size()) == MPG123_OK;
    }
    const int64_t count = std::min<int64_t>(size, kFirstFeed);
    if (file->Read(readBuffer.data(), count) != count) {
        return false;
    }
    remaining -= count;
    return mpg123_feed(decoder, readBuffer.data(), static_cast<size_t>(count)) == MPG123_OK;
}

bool CMp3Stream::ReadFormat() {
    int channelCount = 0;
    int outEncoding = 0;
    if (mpg123_getformat(decoder, &rate, &channelCount, &outEncoding) != MPG123_OK) {
        return false;
    }
    channels = channelCount;
    encoding = outEncoding;
    return true;
}

bool CMp3Stream::Prepare() {
    if (!open) {
        return false;
    }
    mpg123_format_all(decoder);
    mpg123_frameinfo info{};
    // The feed must be open before data goes in, and the format is known only after data has
    // arrived. blockSize follows from that format, so Prepare has to succeed before Start or
    // FillBuffer can work.
    if (mpg123_open_feed(decoder) != MPG123_OK || !FeedFirstData() || !ReadFormat() ||
        mpg123_info(decoder, &info) != MPG123_OK) {
        Close();
        return false;
    }
    bitrate = info.bitrate;
    // Bits divided by kbit/s give milliseconds: 1,600,000 bytes at 128 kbit/s are 12,800,000 / 128
    // = 100,000 ms.
    durationMs = bitrate > 0 ? static_cast<int32_t>(size * 8 / bitrate) : 0;
    blockSize = static_cast<int32_t>(mpg123_outblock(decoder));
    blocksPerBuffer = kBlocksPerBuffer;
    if (!memoryMode) {
        pcm.assign(static_cast<size_t>(blockSize) * kBlocksPerBuffer, 0);
        return true;
    }
    // The whole entry is fed already: one read decodes all of it that fits. An entry that gives nothing has failed.
    size_t done = 0;
    mpg123_read(decoder, memoryOutput, static_cast<size_t>(std::max(outCapacity, 0)), &done);
    outCapacity = static_cast<int32_t>(done);
    return done > 0;
}

bool CMp3Stream::Rewind() {
    remaining = size;
    off_t inputOffset = 0;
    return file->Seek(0) && mpg123_feedseek(decoder, 0, SEEK_SET, &inputOffset) >= 0;
}

/// Feeds the decoder its next chunk of the file; false when nothing more can come.
bool CMp3Stream::FeedMore(bool& atEnd) {
    // The last piece is read by its exact length. A file of 40,000 bytes has 34,880 left after the
    // first feed, then 18,496, then 2,112, and that last count is read here.
    if (remaining <= kReadChunk) {
        atEnd = !looping;
        const int64_t count = remaining;
        if (count > 0 && file->Read(readBuffer.data(), count) != count) {
            return false;
        }
        remaining -= count;
        if (count > 0) {
            mpg123_feed(decoder, readBuffer.data(), static_cast<size_t>(count));
        }
        // A looping stream goes back to the start as soon as its tail is fed, so the next call
        // reads the beginning and the loop has no gap in its data.
        if (looping && !Rewind()) {
            return false;
        }
        return count > 0 || looping;
    }
    int64_t count = file->Read(readBuffer.data(), kReadChunk);
    if (count != kReadChunk) {
        // The start position moved the file ahead of `remaining`: this is the real end.
        if (!looping || !Rewind()) {
            atEnd = true;
            return false;
        }
        count = file->Read(readBuffer.data(), kReadChunk);
        if (count != kReadChunk) {
            atEnd = true;
            return false;
        }
    }
    remaining -= count;
    mpg123_feed(decoder, readBuffer.data(), static_cast<size_t>(count));
    atEnd = false;
    return true;
}

// Decodes until the PCM block is full or the data ends, then uploads what there is. True means
// that the buffer holds sound and may be queued; buffer 0 stands for no buffer, so the decoded
// data is thrown away.
bool CMp3Stream::FillBuffer(uint32_t buffer) {
    if (buffer == 0) {
        DiscardDecoded();
        return true;
    }
    // Covers a file whose data ended exactly at the edge of the previous buffer: that one was full
    // and did not set `ended`, so this call must find the end with nothing left to feed.
    bool atEnd = !looping && remaining == 0;
    const size_t capacity = static_cast<size_t>(blockSize) * kBlocksPerBuffer;
    size_t filled = 0; // Bytes: the decoder may hand back less than a block.
    while (filled < capacity) {
        size_t done = 0;
        const int result =
            mpg123_read(decoder, pcm.data() + filled, std::min<size_t>(blockSize, capacity - filled), &done);
        filled += done;
        if (result == MPG123_OK) {
            continue;
        }
        // The decoder announces a format before it delivers data in it; rate and channels must be
        // taken over here, since the upload below uses them.
        if (result == MPG123_NEW_FORMAT) {
            if (!ReadFormat()) {
                atEnd = true;
                break;
            }
            continue;
        }
        if (result == MPG123_NEED_MORE) {
            if (atEnd || !FeedMore(atEnd)) {
                break;
            }
            continue;
        }
        atEnd = true;
        break;
    }
    if (filled > 0) {
        alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(filled), static_cast<ALsizei>(rate));
    }
    if (atEnd && filled < capacity) {
        ended = true;
    }
    return filled > 0;
}

void CMp3Stream::DiscardDecoded() {
    size_t done = 0;
    while (mpg123_read(decoder, pcm.data(), pcm.size(), &done) == MPG123_OK) {
    }
}

void CMp3Stream::Start(int32_t startMs) {
    if (!open) {
        return;
    }
    if (startMs != 0) {
        int64_t position = startMs;
        // A start beyond the end wraps round: with a duration of 100,000 ms, 250,000 becomes
        // 50,000, which at 128 kbit/s is byte 800,000.
        if (durationMs < position) {
            position = durationMs > 0 ? position % durationMs : 0;
        }
        int64_t offset = int64_t{bitrate} * position / 8;
        if (offset > size) {
            offset = size > 0 ? offset % size : 0;
        }
        if (looping && offset >= size - int64_t{kLoopTailBlocks} * blockSize) {
            offset = 0;
        }
        file->Seek(static_cast<uint64_t>(offset));
        DiscardDecoded();
        // The decoder still holds the start of a frame; joined to data from elsewhere it can lose the frame sync and
        // give silence. Its feed starts afresh at the new place.
        mpg123_open_feed(decoder);
    }
    // If not even the first buffer gets data, `ended` is still true from the constructor, so
    // Service leaves the stream alone.
    if (!FillBuffer(buffers[0])) {
        return;
    }
    alSourceQueueBuffers(source, 1, &buffers[0]);
    for (int32_t i = 1; i < kBuffersPerStream && FillBuffer(buffers[i]); ++i) {
        alSourceQueueBuffers(source, 1, &buffers[i]);
    }
    alSourcef(source, AL_PITCH, 1.0f);
    alSourcePlay(source);
    // Set after the filling, because FillBuffer may have met the end of a short file. The next
    // refill finds that end again and sets `ended` for good.
    ended = false;
}

void CMp3Stream::RefillProcessed(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        // Once a refill has set `ended`, the remaining processed buffers are only taken off the
        // queue.
        if (buffer != 0 && !ended && FillBuffer(buffer)) {
            alSourceQueueBuffers(source, 1, &buffer);
        }
    }
}

void CMp3Stream::Service() {
    // A paused source is not in the state AL_PLAYING, so without the `paused` test it would be
    // taken for a starved one and started again.
    if (!open || ended || paused) {
        return;
    }
    ALint state = AL_STOPPED;
    ALint processed = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    if (state == AL_PLAYING) {
        RefillProcessed(processed);
        return;
    }
    // Starved or stopped: every queued buffer has played out.
    RefillProcessed(std::min<int32_t>(processed, kBuffersPerStream));
    alSourcef(source, AL_PITCH, 1.0f);
    alSourcePlay(source);
}

void CMp3Stream::Pause() {
    if (!paused) {
        alSourcePause(source);
        paused = true;
    }
}

void CMp3Stream::Resume() {
    if (paused) {
        alSourcef(source, AL_PITCH, 1.0f);
        alSourcePlay(source);
        paused = false;
    }
}

bool CMp3Stream::IsPlaying() const {
    if (!open || paused) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A starved source counts as playing until the data has ended; after that, the buffers still
    // queued keep this true until they have played out.
    return state == AL_PLAYING || !ended;
}

void CMp3Stream::SetGain(float gain) {
    if (open && source != 0) {
        alSourcef(source, AL_GAIN, gain);
    }
}

int32_t CMp3Stream::GetPositionMs() const {
    if (bitrate <= 0 || file == nullptr) {
        return 0;
    }
    // Measures how far the file has been read, which is ahead of what is heard. Right after
    // Prepare has fed 5120 bytes at 128 kbit/s, this gives 320 ms.
    return static_cast<int32_t>(file->Tell() * 8 / bitrate);
}

bool CMp3Stream::DecodeBankEntry(const BankEntry& entry, int32_t& outLength, int32_t& outRate) {
    // This stream has neither file nor source, so closing it touches no OpenAL object. On failure
    // outLength and outRate keep the caller's values.
    CMp3Stream stream;
    stream.memoryMode = true;
    stream.outCapacity = entry.capacity;
    stream.memoryOutput = entry.output;
    stream.open = true;
    stream.ended = true;
    stream.size = entry.size;
    bool decoded = false;
    if (entry.bank != nullptr && entry.output != nullptr && entry.size > 0 && stream.MakeDecoder()) {
        stream.readBuffer.assign(entry.size, 0);
        if (entry.bank->Seek(entry.offset) && entry.bank->Read(stream.readBuffer.data(), entry.size) == entry.size) {
            decoded = stream.Prepare();
        }
    }
    if (decoded) {
        outLength = stream.outCapacity;
        outRate = static_cast<int32_t>(stream.rate);
    }
    stream.CloseIfOpen();
    return decoded;
}
