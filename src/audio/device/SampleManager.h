#pragma once

#include <cstdint>

/// The sound device and its channels.
class CSampleManager {
public:
    /// While the application is not in front.
    static void Suspend();
    static void Resume();

    /// 0 to 127.
    static uint8_t GetMusicFadeVolume();
    static void SetMusicFadeVolume(uint8_t volume);
};
