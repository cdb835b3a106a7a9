#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <memory>
#include <span>

namespace Desktop {

/// Plays pieces of stereo sound one after the other. It has a device and a context of its own, which it makes current
/// only for its calls and only on their thread, so the game's audio is not disturbed.
class SoundQueue {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    /// Null when there is no sound device.
    static std::unique_ptr<SoundQueue> Open();

    SoundQueue(const SoundQueue&) = delete;
    SoundQueue& operator=(const SoundQueue&) = delete;
    ~SoundQueue();

    /// Left and right in turn.
    void Add(std::span<const int16_t> samples);
    /// Starts, or starts again after the queue has run dry.
    void Play();
    void Pause();

private:
    class CurrentScope;

    SoundQueue() = default;

    ALint GetState() const;
    void DeletePlayedBuffers();

    PFNALCSETTHREADCONTEXTPROC setThreadContext = nullptr;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint source = 0;
};

} // namespace Desktop
