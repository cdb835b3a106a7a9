// The music that the menus ask for: the station preview of the audio page, and the mode handed back on leaving.

#include "audio/AudioFixture.h"
#include "audio/SoundFrontEnd.h"
#include "audio/device/SampleManager.h"
#include "audio/music/MusicManager.h"
#include "audio/music/MusicState.h"
#include "sample/audio/Mp3Encoder.h"

namespace {

constexpr uint8_t kStation = 2;
constexpr int32_t kModeChangeFrames = 4; ///< A mode change waits for a frame whose number divides by four.

/// The sound on a loopback device with one real station file, and the music manager started.
class MenuMusicTest : public test::AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        WriteBanks({sample::audio::SampleEntry{0, 2, 22050, 0}}, {0});
        bundle.Write("AUDIO/MUSIC/RADIO02.mp3", sample::audio::EncodeMp3(test::Tone(330.0f, 5 * 22050), 22050, 32));
        ASSERT_TRUE(StartSound());
        ASSERT_TRUE(CMusicManager::Initialise(false));
        // Stations start at a random place of their day; in a file of a few seconds that may be past its sound.
        music_manager::Get().tracks[kStation].savedPositionMs = 0;
    }

    static void RunFrames(int32_t frames) {
        for (int32_t frame = 0; frame < frames; ++frame) {
            CMusicManager::Service();
            CSampleManager::Service();
        }
    }
};

TEST_F(MenuMusicTest, ThePreviewPlaysTheStationUntilItIsStopped) {
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::FrontEnd);
    RunFrames(kModeChangeFrames);
    CSoundFrontEnd::StartRadioPreview(kStation);
    for (int32_t frame = 0; frame < 40 && !CSoundFrontEnd::IsPlayingTrack(kStation); ++frame) {
        RunFrames(1);
    }
    ASSERT_TRUE(CSoundFrontEnd::IsPlayingTrack(kStation));

    CSoundFrontEnd::StopRadioPreview();
    RunFrames(2 * kModeChangeFrames);
    EXPECT_FALSE(CSampleManager::IsStreamPlaying(0, false));
    EXPECT_EQ(CMusicManager::GetPlayingTrack(), MusicTrack::kNone);

    // Back on the audio page: the preview plays again (from the start, as this file is only a few seconds long).
    music_manager::Get().tracks[kStation].savedPositionMs = 0;
    CSoundFrontEnd::StartRadioPreview(kStation);
    for (int32_t frame = 0; frame < 40 && !CSoundFrontEnd::IsPlayingTrack(kStation); ++frame) {
        RunFrames(1);
    }
    EXPECT_TRUE(CSoundFrontEnd::IsPlayingTrack(kStation));
}

TEST_F(MenuMusicTest, SteppingPastThePlayersOwnMusicWithNoneToPlayGoesOnToTheNextStation) {
    CSoundFrontEnd::ChangeMusicMode(eMusicMode::FrontEnd);
    RunFrames(kModeChangeFrames);
    CSoundFrontEnd::StartRadioPreview(MusicTrack::kUserTrack); // No playlist here: nothing to play.
    RunFrames(2 * kModeChangeFrames);
    EXPECT_FALSE(CSampleManager::IsStreamPlaying(0, false));

    CSoundFrontEnd::StartRadioPreview(kStation);
    for (int32_t frame = 0; frame < 40 && !CSoundFrontEnd::IsPlayingTrack(kStation); ++frame) {
        RunFrames(1);
    }
    EXPECT_TRUE(CSoundFrontEnd::IsPlayingTrack(kStation));
}

TEST_F(MenuMusicTest, TheModeReadBackIsTheOneInForceInTheTermsAChangeTakes) {
    EXPECT_EQ(CSoundFrontEnd::GetMusicMode(), eMusicMode::Idle);
    // The game radio last: its service needs a world.
    for (const eMusicMode mode : {eMusicMode::FrontEnd, eMusicMode::Scripted, eMusicMode::Idle, eMusicMode::Game}) {
        CSoundFrontEnd::ChangeMusicMode(mode);
        RunFrames(kModeChangeFrames);
        EXPECT_EQ(CSoundFrontEnd::GetMusicMode(), mode) << static_cast<int>(mode);
    }
}

} // namespace
