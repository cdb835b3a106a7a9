// The platform's player of interface sounds. No implementation is registered on this platform.
#pragma once

#include <cstdint>
#include <memory>

/// Every operation but init reports that it should have been overridden, and answers -1, false or nothing.
class iosAudio {
public:
    virtual ~iosAudio() = default;

    virtual void init() {}
    virtual void Dealloc();
    /// The handle of the playing sound, or -1.
    virtual int32_t playAudioFile(const char* soundName, float volume, const char* categoryText, bool looped,
                                  int32_t categoryNumber, bool soundFlag);
    virtual void stop(int32_t handle);
    virtual void updateSamples();
    virtual void muteAllAudio(bool mute);
    virtual void pauseAllAudio(bool pause);
    virtual bool isPlaying(int32_t handle);
    virtual void stopCategory(const char* categoryText);
    virtual void releaseHandle(int32_t handle);
};

/// The registered player; null unless one is set.
class iosAudioManager {
public:
    static void Set(std::shared_ptr<iosAudio> audio) { held() = std::move(audio); }
    static const std::shared_ptr<iosAudio>& Get() { return held(); }

private:
    static std::shared_ptr<iosAudio>& held() {
        static std::shared_ptr<iosAudio> audio;
        return audio;
    }
};
