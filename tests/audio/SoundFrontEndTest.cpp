/*
 * Checks what the front end's calls leave in the global audio manager and sample manager: the
 * requests for a locked door and the stored volumes. Each test notes the state it finds, works
 * relative to it and restores it at the end.
 */
#include <gtest/gtest.h>

#include "audio/SoundFrontEnd.h"
#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"

#include <array>
#include <utility>

namespace {

TEST(SoundFrontEnd, ALockedDoorRattlesOnBothSidesAtTwelveKilohertz) {
    const uint8_t queue = gAudioManager.activeQueue;
    const uint8_t before = gAudioManager.queueCount[queue];
    CSoundFrontEnd::PlayLockedDoorSound();
    ASSERT_EQ(gAudioManager.queueCount[queue], before + 2);

    int pans = 0;
    // Earlier requests may already be waiting, so only the two added from index before onwards are
    // examined.
    for (uint8_t i = before; i < before + 2; ++i) {
        const CSoundRequest& sound = gAudioManager.queues[queue][i];
        EXPECT_EQ(sound.sampleId, 70);
        EXPECT_EQ(sound.bank, 0);
        EXPECT_EQ(sound.priority, 4);
        EXPECT_EQ(sound.frequency, 12000u);
        EXPECT_EQ(sound.volume, 127);
        EXPECT_TRUE(sound.is2D);
        pans += sound.pan;
    }
    EXPECT_EQ(pans, 127); // One full left, one full right.
    // Lowering the count drops both requests again.
    gAudioManager.queueCount[queue] = before;
}

TEST(SoundFrontEnd, AVolumeWithItsTopBitSetIsFullVolume) {
    struct Volume {
        void (*set)(uint8_t);
        uint8_t (*get)();
    };
    const std::array<Volume, 4> volumes{{
        {CSoundFrontEnd::SetEffectsMasterVolume, CSampleManager::GetEffectsMasterVolume},
        {CSoundFrontEnd::SetMusicMasterVolume, CSampleManager::GetMusicMasterVolume},
        {CSoundFrontEnd::SetEffectsFadeVolume, CSampleManager::GetEffectsFadeVolume},
        {CSoundFrontEnd::SetMusicFadeVolume, CSampleManager::GetMusicFadeVolume},
    }};
    for (const Volume& volume : volumes) {
        const uint8_t before = volume.get();
        // 128 is the lowest value with the top bit set. Merely clearing that bit would turn 200
        // into 72 and 128 into silence.
        for (const auto& [given, stored] : {std::pair<uint8_t, uint8_t>{200, 127}, {128, 127}, {100, 100}, {0, 0}}) {
            volume.set(given);
            EXPECT_EQ(volume.get(), stored) << "given " << int{given};
        }
        volume.set(before);
    }
}

} // namespace
