/*
 * Plays a shuffled playlist of MP3 files by decoding with mpg123 into a few OpenAL buffers that
 * are used in turn. FindPlaylist fills the list, Play or SetItem opens the current item, and
 * FillAndQueue moves one buffer of samples from the decoder to the source. Service has to be
 * called regularly while playing: it refills the buffers already heard and goes on to the next
 * item when the queue is empty. The sample counters belong to the open item and start afresh in
 * OpenCurrent.
 */
#include "desktop/MusicLibrary.h"

#include <AL/al.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "desktop/System.h"

namespace fs = std::filesystem;

namespace Desktop {
namespace {

constexpr int32_t kBufferCount = 4;
// In stereo a buffer holds 8,192 samples a channel, about 0.19 s at 44,100 Hz, so four last about
// 0.74 s; Service must come round sooner than that or the sound breaks off.
constexpr size_t kBufferSamples = 16384; ///< 16-bit values per buffer.

mpg123_handle* Handle(void* decoder) {
    return static_cast<mpg123_handle*>(decoder);
}

bool IsMp3(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".mp3";
}

} // namespace

// Folders in order of preference. A variable that is unset or not an absolute path is passed over,
// and HOME is tried just when XDG_MUSIC_DIR gives nothing.
std::vector<std::string> GetMusicFolders() {
    std::vector<std::string> folders;
    if (const char* music = std::getenv("XDG_MUSIC_DIR"); music != nullptr && music[0] == '/') {
        folders.emplace_back(music);
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        folders.push_back((fs::path(home) / "Music").string());
    }
    if (std::string user = GetDefaultUserFolder(); !user.empty()) {
        folders.push_back(std::move(user));
    }
    return folders;
}

MusicLibrary::~MusicLibrary() {
    CloseDecoder();
    if (source != 0) {
        // OpenAL refuses to delete a buffer still attached to a source, so the queue is emptied
        // and the source deleted first.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
        alDeleteBuffers(kBufferCount, buffers);
    }
}

int32_t MusicLibrary::FindPlaylist(std::string_view name, const std::vector<std::string>& folders) {
    items.clear();
    for (const std::string& folder : folders) {
        std::error_code error;
        const fs::path playlist = fs::path(folder) / std::string(name);
        if (!fs::is_directory(playlist, error)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(playlist, error)) {
            if (entry.is_regular_file(error) && IsMp3(entry.path())) {
                items.push_back(entry.path().string());
            }
        }
        // The first folder with a playlist of that name is the one used, even if it holds no MP3.
        break;
    }
    std::sort(items.begin(), items.end());
    std::shuffle(items.begin(), items.end(), std::mt19937(std::random_device{}()));
    current = 0;
    return GetItemCount();
}

void MusicLibrary::EnsureSource() {
    if (source != 0) {
        return;
    }
    alGenSources(1, &source);
    alGenBuffers(kBufferCount, buffers);
    // Placed relative to the listener, so the music does not shift as the listener moves.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    pcm.assign(kBufferSamples, 0);
}

void MusicLibrary::CloseDecoder() {
    if (decoder != nullptr) {
        mpg123_close(Handle(decoder));
        mpg123_delete(Handle(decoder));
        decoder = nullptr;
    }
}

bool MusicLibrary::OpenCurrent(double seconds) {
    CloseDecoder();
    if (items.empty()) {
        return false;
    }
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    if (handle == nullptr) {
        return false;
    }
    decoder = handle;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats, then allows 16-bit output at each supported rate, because
    // FillAndQueue hands the samples to OpenAL as 16-bit.
    mpg123_format_none(handle);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) {
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    int encoding = 0;
    int channelCount = 0;
    if (mpg123_open(handle, items[static_cast<size_t>(current)].c_str()) != MPG123_OK ||
        mpg123_getformat(handle, &rate, &channelCount, &encoding) != MPG123_OK) {
        CloseDecoder();
        return false;
    }
    channels = channelCount;
    // Counted per channel: 2.5 s at 44,100 Hz is sample 110,250. A negative time starts at 0.
    samplesAtOpen = std::max<int64_t>(0, static_cast<int64_t>(seconds * static_cast<double>(rate)));
    if (samplesAtOpen > 0) {
        mpg123_seek(handle, static_cast<off_t>(samplesAtOpen), SEEK_SET);
    }
    samplesQueued = 0;
    return true;
}

bool MusicLibrary::FillAndQueue(uint32_t buffer) {
    if (decoder == nullptr) {
        return false;
    }
    size_t done = 0;
    const int result = mpg123_read(Handle(decoder), pcm.data(), pcm.size() * sizeof(int16_t), &done);
    // The end may be reported along with the last samples, so those are still queued and the next
    // read, with nothing done, returns false.
    if (done == 0 || (result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT)) {
        return false;
    }
    alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(), static_cast<ALsizei>(done),
                 static_cast<ALsizei>(rate));
    alSourceQueueBuffers(source, 1, &buffer);
    samplesQueued += static_cast<int64_t>(done / sizeof(int16_t)) / std::max(channels, 1);
    return true;
}

void MusicLibrary::Play() {
    if (items.empty()) {
        return;
    }
    EnsureSource();
    if (state == State::Paused) {
        alSourcePlay(source);
        state = State::Playing;
        return;
    }
    // SetItem leaves a decoder open at its chosen time; opening again here would lose that place.
    if (decoder == nullptr && !OpenCurrent(0.0)) {
        return;
    }
    for (uint32_t buffer : buffers) {
        if (!FillAndQueue(buffer)) {
            break;
        }
    }
    alSourcePlay(source);
    state = State::Playing;
}

void MusicLibrary::Pause() {
    if (state == State::Playing) {
        alSourcePause(source);
        state = State::Paused;
    }
}

void MusicLibrary::Stop() {
    if (source != 0) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    CloseDecoder();
    state = State::Stopped;
}

void MusicLibrary::SetItem(int32_t index, double seconds) {
    if (index < 0 || index >= GetItemCount()) {
        return;
    }
    EnsureSource();
    alSourceStop(source);
    // Takes the buffers off the stopped source, so that Play can fill them again.
    alSourcei(source, AL_BUFFER, 0);
    current = index;
    OpenCurrent(seconds);
    state = State::Stopped;
}

double MusicLibrary::GetPlaybackTime() const {
    if (source == 0 || rate <= 0) {
        return 0.0;
    }
    ALint queued = 0;
    ALint offset = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    // Samples queued minus those still waiting: what was heard, counted from the item's start.
    const int64_t pending = static_cast<int64_t>(queued) * static_cast<int64_t>(kBufferSamples) / std::max(channels, 1);
    // In stereo, with five full buffers read and four still queued: 40,960 - 32,768 = 8,192
    // samples, plus the offset into the queue.
    const int64_t heard = std::max<int64_t>(0, samplesQueued - pending) + offset;
    return static_cast<double>(samplesAtOpen + heard) / static_cast<double>(rate);
}

void MusicLibrary::Service() {
    if (state != State::Playing) {
        return;
    }
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        // At the item's end a buffer that cannot be refilled stays off the queue while the others
        // play out, so the queue is checked just after the last processed one.
        if (!FillAndQueue(buffer) && i == processed - 1) {
            ALint queued = 0;
            alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
            if (queued == 0) {
                // The item ended: the next one, and the first again after the last.
                current = (current + 1) % GetItemCount();
                OpenCurrent(0.0);
                for (uint32_t next : buffers) {
                    if (!FillAndQueue(next)) {
                        break;
                    }
                }
            }
        }
    }
    ALint sourceState = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
    // A source that ran dry has stopped by itself and does not resume when buffers are added.
    if (sourceState != AL_PLAYING) {
        alSourcePlay(source);
    }
}

} // namespace Desktop
