/*
 * Checks the sample manager from the tables on disk to the mixed output. A test writes its banks,
 * starts the sound, sets up a channel and starts it, then judges the result by the state of the
 * channel's OpenAL source or by the level of what Render returns. The files have to be written
 * before StartSound, which reads them. Ped comments take a longer way: LoadPedComment decodes a
 * line, a channel plays it, and Service gives the decode back once the sound has ended.
 */
#include <AL/al.h>

#include "audio/AudioFixture.h"
#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "host/LoadStats.h"
#include "sample/audio/Mp3Encoder.h"

namespace {

using sample::audio::SampleEntry;
using test::AudioFixture;
using test::Tone;

constexpr int32_t kToneSamples = 4410; // 0.2 s

class SampleManagerTest : public AudioFixture {
protected:
    /// Sample 0 is a 0.2 s tone at the start of the raw bank.
    void WriteTone(int32_t loopStart = 0) {
        // The size is in bytes, two for each 16-bit sample, while loopStart counts samples.
        SampleEntry tone{0, kToneSamples * 2, 22050, loopStart};
        WriteBanks({tone}, Tone(440.0f, kToneSamples));
    }

    // InitialiseChannel comes first, since it ties the sample to the channel that the other calls
    // adjust. A loopCount of 1 plays once and 0 plays without end. The ASSERT leaves only this
    // helper when it fails; the calling test goes on.
    void PlayAt(int32_t channel, int32_t sample, float x, uint32_t loopCount = 1) {
        ASSERT_TRUE(CSampleManager::InitialiseChannel(channel, sample, 0));
        CSampleManager::SetChannelVolume(channel, 127);
        CSampleManager::SetChannelLoopCount(channel, loopCount);
        CSampleManager::SetChannelPosition(channel, x, 0.0f, 0.0f);
        CSampleManager::SetChannelDistances(channel, 100.0f, 25.0f);
        CSampleManager::StartChannel(channel);
    }

    static ALint SourceInt(int32_t channel, ALenum what) {
        ALint value = 0;
        alGetSourcei(CSampleManager::GetChannelSource(channel), what, &value);
        return value;
    }
};

TEST_F(SampleManagerTest, AudioOffMakesNoDeviceAndCommentsCountAsLoaded) {
    ASSERT_TRUE(CSampleManager::Initialise(true));
    EXPECT_EQ(CSampleManager::GetChannelSource(0), 0u);
    // With audio off, loading a comment and starting a stream report success although nothing will
    // be heard. A channel, though, refuses.
    EXPECT_TRUE(CSampleManager::LoadPedComment(400));
    EXPECT_FALSE(CSampleManager::InitialiseChannel(0, 0, 0));
    EXPECT_TRUE(CSampleManager::StartStream(3, 0, 0));
    CSampleManager::Resume(); // Nothing to resume.
    EXPECT_FALSE(CSampleManager::IsSuspended());
}

TEST_F(SampleManagerTest, MissingOrShortSampleTableFailsInitialisation) {
    // The first start fails because this test has written no files yet.
    EXPECT_FALSE(StartSound());
    CSampleManager::Shutdown();
    // One byte short of the full table, which is 5,661 entries of 16 bytes, or 90,576.
    bundle.Write("AUDIO/NonPedBankLUT.dat", std::vector<uint8_t>(90575));
    bundle.Write("AUDIO/NonPedBank.RAW", std::vector<uint8_t>(16));
    EXPECT_FALSE(StartSound());
}

TEST_F(SampleManagerTest, SamplesOutsideTheRawBankAreRefused) {
    // Hand-laid table bytes for the first entries; the rest stay zero.
    std::vector<uint8_t> table(90576, 0);
    // Offset, size, frequency and loop start. In the last row 0xFFFFFF00 + 0x200 comes to 0x100 in
    // 32 bits, which would seem to end inside the 400 bytes, so the end has to be worked out in a
    // wider type or by subtraction.
    const uint32_t rows[][4] = {
        {0, 400, 22050, 0},             // 0: inside the 400-byte bank
        {200, 400, 22050, 0},           // 1: runs past the end
        {0, 401, 22050, 0},             // 2: half a sample
        {0xFFFFFF00u, 0x200, 22050, 0}, // 3: wraps in 32 bits
    };
    for (size_t r = 0; r < std::size(rows); ++r) {
        for (size_t f = 0; f < 4; ++f) {
            for (size_t b = 0; b < 4; ++b) {
                // Lowest byte first: 400 is 0x190 and is stored as 0x90, 0x01, 0, 0.
                table[r * 16 + f * 4 + b] = static_cast<uint8_t>(rows[r][f] >> (8 * b));
            }
        }
    }
    bundle.Write("AUDIO/NonPedBankLUT.dat", table);
    bundle.Write("AUDIO/NonPedBank.RAW", std::vector<uint8_t>(400, 1));
    // The total is global and keeps running, so only its growth is compared.
    const int64_t loadedBefore = gLoadStatsBytes;
    ASSERT_TRUE(StartSound());
    // The loading statistics count the table, and nothing else of the banks.
    EXPECT_EQ(gLoadStatsBytes - loadedBefore, 90576);
    EXPECT_EQ(CSampleManager::GetSampleLength(0), 400u);
    EXPECT_TRUE(CSampleManager::InitialiseChannel(0, 0, 0));
    // 5661 is one past the last entry, as ids start at 0.
    for (int32_t refused : {1, 2, 3, 5661, -1}) {
        EXPECT_FALSE(CSampleManager::InitialiseChannel(1, refused, 0)) << refused;
    }
    // An empty entry is a silent sample, not a refused one.
    alGetError();
    EXPECT_TRUE(CSampleManager::InitialiseChannel(1, 4, 0));
    CSampleManager::StartChannel(1);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(CSampleManager::GetSampleFrequency(5661), 0u);
}

TEST_F(SampleManagerTest, SoundOnTheListenersLeftIsLouderInTheLeftChannel) {
    WriteTone();
    ASSERT_TRUE(StartSound());
    struct Case {
        float x;
        bool leftLouder;
    };
    for (const Case c : {Case{10.0f, true}, Case{-10.0f, false}}) {
        PlayAt(0, 0, c.x);
        const std::vector<int16_t> mix = Render(2205);
        const double left = Level(mix, 0);
        const double right = Level(mix, 1);
        // One side must be clearly audible, or two nearly silent channels could satisfy the ratio
        // below.
        EXPECT_GT(std::max(left, right), 500.0);
        EXPECT_GT(c.leftLouder ? left : right, 2.0 * (c.leftLouder ? right : left)) << c.x;
        CSampleManager::StopChannel(0);
    }
}

TEST_F(SampleManagerTest, PitchWithinOnePercentOfOnePlaysAtOne) {
    WriteTone();
    ASSERT_TRUE(StartSound());
    ASSERT_TRUE(CSampleManager::InitialiseChannel(0, 0, 0));
    const ALuint source = CSampleManager::GetChannelSource(0);
    // 22,200 / 22,050 is about 1.007, within one percent, and becomes 1. 22,300 / 22,050 is about
    // 1.011 and stays as it is.
    for (auto [hz, pitch] :
         {std::pair{22200u, 1.0f}, std::pair{22300u, 22300.0f / 22050.0f}, std::pair{11025u, 0.5f}}) {
        CSampleManager::SetChannelFrequency(0, hz);
        float value = 0.0f;
        alGetSourcef(source, AL_PITCH, &value);
        EXPECT_FLOAT_EQ(value, pitch) << hz;
    }
}

TEST_F(SampleManagerTest, LoopPartKeepsPlayingWithoutGrowingTheQueue) {
    // The first 441 samples are a lead-in that plays once. AL_LOOPING would repeat the whole sound
    // with it, so the source must not loop and the loop part is queued again and again.
    WriteTone(441);
    ASSERT_TRUE(StartSound());
    PlayAt(0, 0, 0.0f, 0);
    EXPECT_EQ(SourceInt(0, AL_LOOPING), AL_FALSE);
    for (int32_t frame = 0; frame < 60; ++frame) { // Three seconds: fifteen times the sample.
        CSampleManager::Service();
        Render(1102);
        // Played buffers have to leave the queue as new ones join it, or it would grow for as long
        // as the sound lasts.
        EXPECT_LE(SourceInt(0, AL_BUFFERS_QUEUED), 8);
    }
    EXPECT_EQ(SourceInt(0, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_GT(Level(Render(1102), 0), 500.0);
}

TEST_F(SampleManagerTest, LoopStartThatLeavesNoLoopPartLoopsTheSource) {
    // 0 makes the whole sample the loop. The others lie at its end, past it or before its start,
    // and are treated the same way.
    for (int32_t loopStart : {0, kToneSamples, kToneSamples + 1, -5}) {
        WriteTone(loopStart);
        ASSERT_TRUE(StartSound());
        PlayAt(0, 0, 0.0f, 0);
        EXPECT_EQ(SourceInt(0, AL_LOOPING), AL_TRUE) << loopStart;
        // The next round writes a new bank, which is read only when the sound starts again.
        CSampleManager::Shutdown();
    }
}

TEST_F(SampleManagerTest, ChannelStateIsAskedAtMostEvery500Ms) {
    WriteBanks({SampleEntry{0, 441 * 2, 22050, 0}}, Tone(440.0f, 441));
    ASSERT_TRUE(StartSound());
    SetClockMs(1000);
    PlayAt(0, 0, 0.0f);
    EXPECT_TRUE(CSampleManager::IsChannelPlaying(0));
    Render(4410); // The 20 ms sample ends.
    // The answer from 1,000 ms is kept for 500 ms, so at 1,400 it is still true although the sound
    // has ended. That query must not renew the period, or the one at 1,501 would get the old
    // answer too.
    SetClockMs(1400);
    EXPECT_TRUE(CSampleManager::IsChannelPlaying(0));
    SetClockMs(1501);
    EXPECT_FALSE(CSampleManager::IsChannelPlaying(0));
}

TEST_F(SampleManagerTest, SuspendPausesChannelsAndResumePlaysThem) {
    WriteTone(441);
    ASSERT_TRUE(StartSound());
    // A loop count of 0 keeps the tone from running out, so the state at the end shows what Resume
    // did.
    PlayAt(0, 0, 0.0f, 0);
    CSampleManager::Suspend();
    EXPECT_TRUE(CSampleManager::IsSuspended());
    CSampleManager::Resume();
    EXPECT_FALSE(CSampleManager::IsSuspended());
    EXPECT_EQ(SourceInt(0, AL_SOURCE_STATE), AL_PLAYING);
}

// Adds a bank with one clip of 0.3 s that two comments share. The first record in the description
// belongs to id 314; the second starts 4 further on with the full size and so ends beyond the
// bank.
class PedCommentTest : public SampleManagerTest {
protected:
    /// Comments 314 and 316 decode; 315 points past the end of the bank; the description ends after 316.
    void WriteComments() {
        const std::vector<uint8_t> clip = sample::audio::EncodeMp3(Tone(300.0f, 6615), 22050, 32);
        const auto size = static_cast<uint32_t>(clip.size());
        bundle.Write("AUDIO/PedComments.bnk", clip);
        bundle.Write("AUDIO/PedComments.dsc",
                     sample::audio::WriteCommentDescription({{0, size}, {4, size}, {0, size}}));
    }
};

TEST_F(PedCommentTest, EachDecodeOfACommentPlaysAndIsFreedOnce) {
    WriteTone();
    WriteComments();
    ASSERT_TRUE(StartSound());
    ASSERT_TRUE(CSampleManager::LoadPedComment(314));
    ASSERT_TRUE(CSampleManager::LoadPedComment(314)); // A second decode of the same line.
    EXPECT_TRUE(CSampleManager::IsPedCommentLoaded(314));
    // Each play uses up one of the two decodes. The check at the top of the second round fails if
    // the first play freed both, and the one after the loop fails if either was kept.
    for (int play = 0; play < 2; ++play) {
        EXPECT_TRUE(CSampleManager::IsPedCommentLoaded(314)) << play;
        PlayAt(21, 314, 0.0f);
        EXPECT_GT(Level(Render(2205), 0), 500.0) << play;
        // One second, longer than the clip, so the channel has finished when Service looks for
        // decodes to free.
        Render(22050);
        CSampleManager::Service();
    }
    EXPECT_FALSE(CSampleManager::IsPedCommentLoaded(314));
}

TEST_F(PedCommentTest, BadRecordsFailAndUnplayedDecodesGoAtAReset) {
    WriteTone();
    WriteComments();
    ASSERT_TRUE(StartSound());
    EXPECT_FALSE(CSampleManager::LoadPedComment(315));
    EXPECT_FALSE(CSampleManager::LoadPedComment(317));
    EXPECT_FALSE(CSampleManager::LoadPedComment(5514));
    EXPECT_FALSE(CSampleManager::InitialiseChannel(21, 315, 0));
    // This line is decoded but never played, so only the reset below can free it.
    ASSERT_TRUE(CSampleManager::LoadPedComment(316));
    // A sound reset gives back what was decoded for queues that it empties.
    const bool wasInitialised = gAudioManager.initialised;
    // The reset runs on the global manager with its flag raised just for the call. The flag and
    // resetPending are then put back, so that no reset is left waiting for later tests.
    gAudioManager.initialised = true;
    gAudioManager.ResetAllSounds(0);
    gAudioManager.resetPending = false;
    gAudioManager.initialised = wasInitialised;
    EXPECT_FALSE(CSampleManager::IsPedCommentLoaded(316));
}

TEST_F(PedCommentTest, MissingCommentBankLeavesEffectsWorking) {
    WriteTone();
    ASSERT_TRUE(StartSound());
    EXPECT_FALSE(CSampleManager::LoadPedComment(314));
    EXPECT_TRUE(CSampleManager::InitialiseChannel(0, 0, 0));
}

} // namespace
