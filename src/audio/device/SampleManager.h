#pragma once

#include <cstdint>
#include <functional>
#include <vector>

/// Sample ids index the sample table.
namespace SampleId {
constexpr int32_t kFirst = 0;
constexpr int32_t kLast = 5660;
constexpr int32_t kCount = 5661;
constexpr int32_t kFirstComment = 314; ///< Comments 314 to 5,514 live MP3-coded in the comment bank.
constexpr int32_t kLastComment = 5514;
constexpr int32_t kCommentCount = 5201;
constexpr int32_t kFirstMenuSound = 5515; ///< Menu sounds 5,515 to 5,522 ignore the effects fade.
constexpr int32_t kLastMenuSound = 5522;
constexpr int32_t kNone = 5662;
} // namespace SampleId

/// What `Initialise` opens the sound device with; tests put a loopback device here.
struct SoundDeviceOpener {
    /// The opened device (an `ALCdevice*`), or null.
    std::function<void*()> open;
    /// Extra context attributes, pairs ended by 0; the frequency pair comes first in any case.
    std::vector<int32_t> attributes;
};

/// The sound device and its channels: 25 sample channels and three music stream slots. Game thread only.
class CSampleManager {
public:
    static constexpr int32_t kChannelCount = 25;
    static constexpr int32_t kWorldChannel = 24; ///< The one source placed in world space.
    static constexpr int32_t kStreamSlotCount = 3;
    static constexpr int32_t kTrackCount = 67;
    static constexpr int32_t kGroupCount = 67;
    static constexpr int32_t kUserTrack = 10;      ///< Slot 0 hands it to the player's own music.
    static constexpr uint32_t kStateQueryMs = 500; ///< A channel's source state is asked at most this often.
    static constexpr uint32_t kOutputHz = 22050;

    /// False when the banks cannot be read. With `audioOff`, or when no device opens, the game runs silent.
    static bool Initialise(bool audioOff);
    /// Closes every stream and the device and lets the banks go; `Initialise` may follow.
    static void Shutdown();
    static void Service();

    static uint32_t GetSampleFrequency(int32_t sample);
    static uint32_t GetSampleLength(int32_t sample);
    static bool LoadPedComment(int32_t sample);
    static bool LoadPedCommentAnyTime(int32_t sample);
    static bool IsPedCommentLoaded(int32_t sample);
    static bool IsSampleBankLoaded(int32_t sample) { return IsPedCommentLoaded(sample); }
    /// Drops decoded comments that no channel plays.
    static void ReleaseUnplayedComments();

    static bool InitialiseChannel(int32_t channel, int32_t sample, int32_t bank);
    static void StartChannel(int32_t channel);
    static void StopChannel(int32_t channel);
    static bool IsChannelPlaying(int32_t channel);
    static void SetChannelVolume(int32_t channel, uint8_t volume);
    static void UpdateChannelVolume(int32_t channel, uint8_t volume);
    static void SetChannelFrequency(int32_t channel, uint32_t hz);
    /// Listener space: +x is the listener's left.
    static void SetChannelPosition(int32_t channel, float x, float y, float z);
    static void SetChannelDistances(int32_t channel, float maxDistance, float referenceDistance);
    /// 0 loops for ever.
    static void SetChannelLoopCount(int32_t channel, uint32_t count);
    /// Panning comes from the position.
    static void SetChannelPan(int32_t, uint8_t) {}
    static void SetChannelReverb(int32_t) {}

    static void PreloadStream(int32_t track, int32_t slot);
    static void StartPreloadedStream(int32_t slot, int32_t startMs);
    static bool StartStream(int32_t track, int32_t startMs, int32_t slot);
    static void StopStream(int32_t slot);
    static void SetStreamLooping(int32_t slot);
    static void PauseStreams(bool pause);
    static bool IsStreamPlaying(int32_t slot, bool pausedCounts);
    static int32_t GetStreamPosition(int32_t slot);
    static int32_t GetStreamLength(int32_t track);
    static void SetStreamVolume(uint8_t volume, uint8_t pan, bool useEffectsVolume, int32_t slot);

    static void SetEffectsMasterVolume(uint8_t volume);
    static void SetMusicMasterVolume(uint8_t volume);
    static void SetEffectsFadeVolume(uint8_t volume);
    static void SetMusicFadeVolume(uint8_t volume);
    static uint8_t GetEffectsMasterVolume();
    static uint8_t GetMusicMasterVolume();
    static uint8_t GetEffectsFadeVolume();
    /// 0 to 127.
    static uint8_t GetMusicFadeVolume();

    static bool IsSuspended();
    static bool IsAudioOff();
    /// While the application is not in front.
    static void Suspend();
    static void Resume();

    /// The OpenAL source of a channel, 0 when none was made.
    static uint32_t GetChannelSource(int32_t channel);

    static inline SoundDeviceOpener deviceOpener;
};

/// First sample id of each sound group, filled by `CSampleManager::Initialise`.
extern int32_t SampleGroupStart[CSampleManager::kGroupCount];
