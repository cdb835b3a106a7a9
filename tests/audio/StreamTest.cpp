#include <AL/al.h>
#include <mpg123.h>

#include "audio/AudioFixture.h"
#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicManager.h"
#include "audio/music/MusicState.h"
#include "base/FrameTimer.h"
#include "sample/audio/Mp3Encoder.h"

namespace {

using test::AudioFixture;
using test::Tone;

constexpr int32_t kKbps = 32;

/// PCM frames in an MP3, counted by the decoder on its own.
int64_t DecodedFrames(const std::vector<uint8_t>& mp3) {
    mpg123_handle* decoder = mpg123_new(nullptr, nullptr);
    mpg123_open_feed(decoder);
    mpg123_feed(decoder, mp3.data(), mp3.size());
    std::vector<uint8_t> out(65536);
    int64_t bytes = 0;
    size_t done = 0;
    int result = MPG123_OK;
    do {
        result = mpg123_read(decoder, out.data(), out.size(), &done);
        bytes += static_cast<int64_t>(done);
    } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
    mpg123_delete(decoder);
    return bytes / 2;
}

class StreamTest : public AudioFixture {
protected:
    /// Track 0's file: a tone of the given length.
    std::vector<uint8_t> WriteStation(float seconds) {
        WriteBanks({sample::audio::SampleEntry{0, 2, 22050, 0}}, {0});
        std::vector<uint8_t> mp3 =
            sample::audio::EncodeMp3(Tone(330.0f, static_cast<int32_t>(seconds * 22050)), 22050, kKbps);
        bundle.Write("AUDIO/MUSIC/RADIO00.mp3", mp3);
        return mp3;
    }
};

TEST_F(StreamTest, StreamPlaysExactlyTheDecodedSamples) {
    const std::vector<uint8_t> mp3 = WriteStation(3.0f);
    ASSERT_TRUE(StartSound());
    ASSERT_TRUE(CSampleManager::StartStream(0, 0, 1));
    CSampleManager::SetStreamVolume(127, 63, false, 1);
    EXPECT_EQ(CSampleManager::GetStreamLength(0), static_cast<int32_t>(mp3.size() * 8 / kKbps));
    int64_t lastSound = -1;
    int64_t frame = 0;
    for (int32_t block = 0; block < 120 && CSampleManager::IsStreamPlaying(1, false); ++block) {
        CSampleManager::Service();
        const std::vector<int16_t> mix = Render(1024);
        for (size_t i = 0; i < mix.size(); i += 2, ++frame) {
            lastSound = mix[i] != 0 ? frame : lastSound;
        }
    }
    EXPECT_FALSE(CSampleManager::IsStreamPlaying(1, false));
    // Nothing dropped, nothing added: the last audible frame lies within one MP3 frame (576 samples at this rate)
    // of the decoder's own count. A whole stale block would add 2,304 frames.
    const int64_t expected = DecodedFrames(mp3);
    EXPECT_NEAR(static_cast<double>(lastSound), static_cast<double>(expected), 576.0);
}

TEST_F(StreamTest, StartBeyondTheEndWrapsByTheDuration) {
    const std::vector<uint8_t> mp3 = WriteStation(4.0f);
    ASSERT_TRUE(StartSound());
    const int32_t duration = static_cast<int32_t>(mp3.size() * 8 / kKbps);
    ASSERT_TRUE(CSampleManager::StartStream(0, duration + 1000, 1));
    // The read position runs ahead of what is heard, by the five buffers at most.
    const int32_t position = CSampleManager::GetStreamPosition(1);
    EXPECT_GE(position, 1000);
    EXPECT_LT(position, duration);
}

TEST_F(StreamTest, StartInTheLastBytesPlaysNothingAndEnds) {
    const std::vector<uint8_t> mp3 = WriteStation(2.0f);
    ASSERT_TRUE(StartSound());
    const int32_t duration = static_cast<int32_t>(mp3.size() * 8 / kKbps);
    CSampleManager::StartStream(0, duration - 1, 1);
    // Only the last scraps of the file are left there, so the stream ends rather than going back to its beginning,
    // whose tone would be loud.
    EXPECT_FALSE(CSampleManager::IsStreamPlaying(1, false));
    CSampleManager::SetStreamVolume(127, 63, false, 1);
    CSampleManager::Service();
    EXPECT_LT(Level(Render(4410), 0), 50.0);
}

TEST_F(StreamTest, UserTrackNeedsSlotZeroAndTheEmptyNameOpensNothing) {
    WriteStation(1.0f);
    ASSERT_TRUE(StartSound());
    EXPECT_FALSE(CSampleManager::StartStream(10, 0, 1));
    EXPECT_FALSE(CSampleManager::StartStream(67, 0, 1));
    EXPECT_TRUE(CSampleManager::StartStream(10, 0, 0));
    EXPECT_FALSE(CSampleManager::IsStreamPlaying(0, true)); // No playlist: nothing plays.
}

TEST_F(StreamTest, AStartPartWayIntoTheFileIsHeard) {
    WriteStation(5.0f);
    ASSERT_TRUE(StartSound());
    // 500 ms lies inside the data fed before the format was known, 1,000 ms just past it: the decoder must not
    // splice what it still held onto the new place.
    for (const int32_t startMs : {500, 1000}) {
        ASSERT_TRUE(CSampleManager::StartStream(0, startMs, 1));
        CSampleManager::SetStreamVolume(127, 63, false, 1);
        Render(kMixRate / 10);
        EXPECT_GT(Level(Render(kMixRate / 10), 0), 1000.0) << startMs;
    }
}

TEST_F(StreamTest, PausedStreamCountsAsPlayingOnlyWhenAsked) {
    WriteStation(2.0f);
    ASSERT_TRUE(StartSound());
    ASSERT_TRUE(CSampleManager::StartStream(0, 0, 2));
    CSampleManager::PauseStreams(true);
    CSampleManager::PauseStreams(true);
    EXPECT_FALSE(CSampleManager::IsStreamPlaying(2, false));
    EXPECT_TRUE(CSampleManager::IsStreamPlaying(2, true));
    CSampleManager::PauseStreams(false);
    EXPECT_TRUE(CSampleManager::IsStreamPlaying(2, false));
}

class MusicManagerTest : public StreamTest {};

TEST_F(MusicManagerTest, StationResumesWhereItWouldHavePlayedOn) {
    ASSERT_TRUE(CMusicManager::Initialise(false));
    struct Case {
        int32_t length;
        int32_t start;
    };
    // Left at 60 s, back 300 frames later: 60,000 + 300 x 33 + 500 ms, wrapped to the length when it is known.
    for (const Case c : {Case{100000, 70400}, Case{65000, 5400}, Case{0, 70400}}) {
        music_manager::Get().tracks[3] = MusicTrackRecord{c.length, 60000, 0};
        for (int32_t frame = 0; frame < 300; ++frame) {
            CMusicManager::CountFramesAway();
        }
        EXPECT_EQ(CMusicManager::GetResumePosition(3), c.start) << c.length;
    }
}

TEST_F(MusicManagerTest, StationChangeRefusesTracksOutsideTheTable) {
    ASSERT_TRUE(CMusicManager::Initialise(false));
    music_manager::Get().tracks[4].lengthMs = 0;
    EXPECT_FALSE(CMusicManager::QueueStationChange(67, 0));
    EXPECT_TRUE(CMusicManager::QueueStationChange(4, 5000));
    EXPECT_EQ(music_manager::Get().pendingStart, 0);
    music_manager::Get().tracks[4].lengthMs = 3000;
    EXPECT_TRUE(CMusicManager::QueueStationChange(4, 5000));
    EXPECT_EQ(music_manager::Get().pendingStart, 2000);
}

TEST_F(MusicManagerTest, ModeChangesWaitForSilenceOnEveryFourthFrame) {
    WriteStation(5.0f);
    ASSERT_TRUE(StartSound());
    ASSERT_TRUE(CMusicManager::Initialise(false));
    EXPECT_EQ(CMusicManager::GetCurrentMode(), MusicMode::Idle);
    CMusicManager::ChangeMode(0);
    // The pace is the audio manager's frame count: frames 1 to 3 wait, frame 4 changes.
    for (uint32_t frame = 1; frame < 4; ++frame) {
        gAudioManager.frameCounter = frame;
        CMusicManager::Service();
        EXPECT_EQ(CMusicManager::GetCurrentMode(), MusicMode::Idle) << frame;
    }
    gAudioManager.frameCounter = 4;
    CMusicManager::Service();
    EXPECT_EQ(CMusicManager::GetCurrentMode(), MusicMode::FrontEnd);
    gAudioManager.frameCounter = 0;

    // The menu asks for station 0: it starts from a real file and fades in. Its random place of the day would land
    // anywhere in a file of a few seconds, past its sound too.
    music_manager::Get().tracks[0].savedPositionMs = 0;
    CMusicManager::RequestTrack(0, 0);
    for (int32_t frame = 0; frame < 40 && !CMusicManager::IsPlayingTrack(0); ++frame) {
        CMusicManager::Service();
        CSampleManager::Service();
    }
    ASSERT_TRUE(CMusicManager::IsPlayingTrack(0));
    EXPECT_EQ(CMusicManager::GetTrack(0).lengthMs, CSampleManager::GetStreamLength(0));

    // Scripted music takes over at once and keeps the station's place.
    const float listened = CMusicManager::GetListeningTimes()[0];
    CFrameTimer::nonPausingTime += 2000;
    CMusicManager::ChangeMode(2);
    EXPECT_EQ(CMusicManager::GetCurrentMode(), MusicMode::Scripted);
    EXPECT_FALSE(CSampleManager::IsStreamPlaying(0, false));
    EXPECT_GT(CMusicManager::GetTrack(0).savedPositionMs, 0);
    EXPECT_NEAR(CMusicManager::GetListeningTimes()[0], listened + 2.0f, 0.01f);

    CMusicManager::ChangeMode(3);
    for (int32_t frame = 0; frame < 4; ++frame) {
        CMusicManager::Service();
    }
    EXPECT_EQ(CMusicManager::GetCurrentMode(), MusicMode::Idle);
    CMusicManager::ChangeMode(4); // Not a mode.
    CMusicManager::ChangeMode(1);
    for (int32_t frame = 0; frame < 4; ++frame) {
        CMusicManager::Service();
    }
    EXPECT_EQ(CMusicManager::GetCurrentMode(), MusicMode::GameRadio);
}

/// The front end's mode in force, with nothing in slot 0.
music_manager::State& InFrontEnd() {
    EXPECT_TRUE(CMusicManager::Initialise(false));
    music_manager::State& s = music_manager::Get();
    s.requestedMode = s.currentMode = s.pendingMode = MusicMode::FrontEnd;
    return s;
}

TEST_F(MusicManagerTest, TheMissionJingleHandsBackToTheRadioOnlyOutsideTheMute) {
    music_manager::State& s = InFrontEnd();
    s.savedTrack = 26;
    s.saved = true;
    s.wantedTrack = s.nextTrack = s.playingTrack = MusicTrack::kMissionComplete;
    gAudioManager.muted = gAudioManager.wasMuted = true;
    CMusicManager::Service();
    EXPECT_EQ(s.requestedMode, MusicMode::FrontEnd);
    EXPECT_TRUE(s.saved);

    gAudioManager.muted = gAudioManager.wasMuted = false;
    CMusicManager::Service();
    EXPECT_EQ(s.requestedMode, MusicMode::GameRadio);
    EXPECT_EQ(s.requestedTrack, 26); // The request set aside is taken back.
    EXPECT_TRUE(s.requested);
}

TEST_F(MusicManagerTest, AStartLeftWithoutARequestDropsOnlyTheAskedTrack) {
    music_manager::State& s = InFrontEnd();
    s.requestedTrack = 26;
    s.requestStart = 4096;
    s.wantedTrack = s.nextTrack = s.playingTrack = MusicTrack::kMissionComplete;
    gAudioManager.muted = gAudioManager.wasMuted = true; // Keeps the jingle's hand-back out of it.
    CMusicManager::Service();
    gAudioManager.muted = gAudioManager.wasMuted = false;
    EXPECT_EQ(s.requestedTrack, MusicTrack::kNone);
    EXPECT_EQ(s.wantedTrack, MusicTrack::kMissionComplete);
    EXPECT_EQ(s.playingTrack, MusicTrack::kMissionComplete);
}

TEST_F(MusicManagerTest, TheMenuMusicFollowsTheMusicVolumeWhileItPlays) {
    WriteStation(5.0f);
    ASSERT_TRUE(StartSound());
    music_manager::State& s = InFrontEnd();
    s.tracks[0].savedPositionMs = 0;
    CMusicManager::RequestTrack(0, 0);
    // Three frames' wait, then six a frame from 0 to its target of 100.
    for (int32_t frame = 0; frame < 60 && !(CMusicManager::IsPlayingTrack(0) && s.volume == s.targetVolume); ++frame) {
        CMusicManager::Service();
        CSampleManager::Service();
    }
    ASSERT_TRUE(CMusicManager::IsPlayingTrack(0));
    ASSERT_EQ(s.volume, 100);
    Render(kMixRate / 10);
    ASSERT_GT(Level(Render(kMixRate / 10), 0), 1000.0);

    // The menu's music slider only stores the volume; the playing track takes it up on the next frame.
    CSampleManager::SetMusicMasterVolume(0);
    CMusicManager::Service();
    CSampleManager::Service();
    Render(kMixRate / 10);
    EXPECT_LT(Level(Render(kMixRate / 10), 0), 1.0);
    CSampleManager::SetMusicMasterVolume(127);
}

TEST_F(MusicManagerTest, ATrackAskedToLoopPlaysOnPastItsEnd) {
    WriteBanks({sample::audio::SampleEntry{0, 2, 22050, 0}}, {0});
    bundle.Write("AUDIO/NEWS/NEWS_A.mp3", sample::audio::EncodeMp3(Tone(330.0f, 22050 / 4), 22050, kKbps));
    ASSERT_TRUE(StartSound());
    for (const uint8_t loop : {0, 1}) {
        InFrontEnd();
        CMusicManager::RequestTrack(MusicTrack::kFirstNews, loop);
        for (int32_t frame = 0; frame < 40 && !CMusicManager::IsPlayingTrack(MusicTrack::kFirstNews); ++frame) {
            CMusicManager::Service();
            CSampleManager::Service();
        }
        ASSERT_TRUE(CMusicManager::IsPlayingTrack(MusicTrack::kFirstNews)) << int{loop};
        for (int32_t frame = 0; frame < 60; ++frame) { // Two seconds of a quarter-second file.
            Render(kMixRate / 30);
            CMusicManager::Service();
            CSampleManager::Service();
        }
        EXPECT_EQ(CMusicManager::IsPlayingTrack(MusicTrack::kFirstNews), loop != 0) << int{loop};
        CSampleManager::StopStream(0);
    }
}

} // namespace
