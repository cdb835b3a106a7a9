/*
 * Streams 16-bit stereo samples through one OpenAL source, giving each piece a buffer of its own
 * that is deleted once played. Every public call makes the queue's context current on the calling
 * thread for its duration; GetState and DeletePlayedBuffers rely on their caller having done so.
 * Add only queues, so Play has to follow it, also after the queue has run dry.
 */
#include "desktop/movie/SoundQueue.h"

namespace Desktop {

class SoundQueue::CurrentScope {
public:
    explicit CurrentScope(const SoundQueue& owner) : queue(owner) { queue.setThreadContext(queue.context); }
    // Null gives the thread back to the process-wide context.
    ~CurrentScope() { queue.setThreadContext(nullptr); }

private:
    const SoundQueue& queue;
};

std::unique_ptr<SoundQueue> SoundQueue::Open() {
    std::unique_ptr<SoundQueue> queue(new SoundQueue);
    queue->setThreadContext =
        reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"));
    queue->device = queue->setThreadContext != nullptr ? alcOpenDevice(nullptr) : nullptr;
    queue->context = queue->device != nullptr ? alcCreateContext(queue->device, nullptr) : nullptr;
    // The destructor copes with a half-built queue and closes a device that got no context.
    if (queue->context == nullptr) {
        return nullptr;
    }
    const CurrentScope current(*queue);
    alGenSources(1, &queue->source);
    return queue;
}

SoundQueue::~SoundQueue() {
    if (context != nullptr) {
        {
            const CurrentScope current(*this);
            alSourcePlay(source); // Only the buffers of a source that has run count as played when it stops.
            alSourceStop(source);
            DeletePlayedBuffers();
            alDeleteSources(1, &source);
        }
        alcDestroyContext(context);
    }
    if (device != nullptr) {
        alcCloseDevice(device);
    }
}

void SoundQueue::Add(std::span<const int16_t> samples) {
    const CurrentScope current(*this);
    // A source that has run dry would count all that is added as played, too.
    const bool ranDry = GetState() == AL_STOPPED;
    // Must come before the rewind: a rewound source reports no buffer as played, so the old ones
    // would be heard again.
    DeletePlayedBuffers();
    if (ranDry) {
        alSourceRewind(source);
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_STEREO16, samples.data(), static_cast<ALsizei>(samples.size_bytes()), kSampleRate);
    alSourceQueueBuffers(source, 1, &buffer);
}

void SoundQueue::Play() {
    const CurrentScope current(*this);
    // Playing a source that already runs would restart it from its first queued buffer.
    if (GetState() == AL_INITIAL || GetState() == AL_PAUSED) {
        alSourcePlay(source);
    }
}

void SoundQueue::Pause() {
    const CurrentScope current(*this);
    alSourcePause(source);
}

ALint SoundQueue::GetState() const {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

void SoundQueue::DeletePlayedBuffers() {
    ALint played = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0; --played) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        alDeleteBuffers(1, &buffer);
    }
}

} // namespace Desktop
