/*
 * Plays sounds through the audio managers on the loopback device and checks the levels in the
 * rendered mix. AudioMixTest has its own manager and drives its frames by hand: NextFrame swaps
 * the request queues, a request may be added, and EndFrame carries over, processes and updates the
 * channels. PauseMixTest uses the global manager, because the front-end sounds play through it,
 * and has to put its state back afterwards.
 */
#include <memory>
#include <vector>

#include "audio/AudioFixture.h"
#include "audio/SoundFrontEnd.h"
#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "control/camera/Camera.h"

namespace {

using sample::audio::SampleEntry;
using test::AudioFixture;
using test::Tone;

constexpr int32_t kToneSamples = 22050; // 1 s, looped
constexpr int32_t kTone = 0;
constexpr float kMaxDistance = 50.0f;

/// The manager's request channels over the real sample manager on a loopback device.
class AudioMixTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // The size is in bytes, two for each 16-bit sample.
        WriteBanks({SampleEntry{0, kToneSamples * 2, 22050, 0}}, Tone(440.0f, kToneSamples));
        ASSERT_TRUE(StartSound());
        gCamera.m_matrix = CMatrix();
        manager->initialised = true;
        entity = manager->CreateEntity(static_cast<int32_t>(eAudioEntityType::Emitter), &owner);
    }
    void TearDown() override {
        manager->initialised = false;
        AudioFixture::TearDown();
    }

    /// A looping tone at a point, asked for this frame as a service asks: not at all once its volume is 0.
    void RequestLoop(const CVector& position, uint8_t volume) {
        const float distance = (position - gCamera.m_matrix.position).Length();
        volume = CAudioManager::ComputeVolume(volume, kMaxDistance, distance);
        if (volume == 0) {
            return;
        }
        CSoundRequest& request = manager->request;
        request = CSoundRequest{};
        request.entityIndex = entity;
        request.sampleId = kTone;
        request.bank = 0;
        request.frequency = 22050;
        request.volume = volume;
        request.priority = 1;
        request.loopCount = 0;
        request.maxDistance = kMaxDistance;
        request.releaseFrames = 10;
        request.position = position;
        request.distance = distance;
        manager->AddRequest();
    }

    /// The frame's queue swap, the fading of what was not asked for again, and the channel update.
    void NextFrame() {
        ++manager->frameCounter;
        // Switches between queues 0 and 1. The queue just left keeps its requests, which
        // CarryOverRequests compares with the new ones; the queue now active has to start empty.
        manager->activeQueue = static_cast<uint8_t>(1 - manager->activeQueue);
        manager->queueCount[manager->activeQueue] = 0;
    }
    void EndFrame() {
        // The carry-over has to come first, so that a fading sound is back in the queue when the
        // requests are handed to channels.
        manager->CarryOverRequests();
        manager->ProcessRequests();
        CSampleManager::Service();
    }

    std::unique_ptr<CAudioManager> manager = std::make_unique<CAudioManager>();
    int owner = 1;
    int32_t entity = -1;
};

TEST_F(AudioMixTest, ASoundOnTheCameraLeftIsLouderOnTheLeftAndSilentAtItsMaxDistance) {
    // The camera's right row points to the picture's left.
    RequestLoop(gCamera.m_matrix.right * 10.0f, 127);
    EndFrame();
    // The first block is thrown away, so that the start of the sound is not in the one that is
    // measured.
    Render(4410);
    const std::vector<int16_t> near = Render(4410);
    EXPECT_GT(Level(near, 0), 2.0 * Level(near, 1));
    EXPECT_GT(Level(near, 0), 100.0);

    // The same sound, moved to its max distance and not carried over from the frame before: nothing is heard.
    NextFrame();
    // Empties the queue of the frame before. Otherwise the carry-over would fade the first sound
    // out over its release frames and it would still be heard.
    manager->queueCount[1 - manager->activeQueue] = 0;
    RequestLoop(gCamera.m_matrix.right * kMaxDistance, 127);
    EndFrame();
    EXPECT_EQ(manager->channels[0].sampleId, AudioSample::kNone);
    Render(4410);
    const std::vector<int16_t> far = Render(4410);
    EXPECT_LT(Level(far, 0), 1.0);
    EXPECT_LT(Level(far, 1), 1.0);
}

TEST_F(AudioMixTest, ALoopNoLongerAskedForFadesOutOverItsReleaseFrames) {
    RequestLoop(gCamera.m_matrix.forward * 2.0f, 100);
    EndFrame();
    double previous = Level(Render(2205), 0);
    ASSERT_GT(previous, 100.0);
    for (int frame = 1; frame <= 9; ++frame) {
        NextFrame();
        EndFrame();
        // Ten release frames take a tenth of 100 off at each frame: 90 after the first, 10 after
        // the ninth. The tenth would reach 0, and the channel is free.
        ASSERT_EQ(manager->channels[0].volume, 100 - 10 * frame) << "frame " << frame;
        const double level = Level(Render(2205), 0);
        EXPECT_LT(level, previous) << "frame " << frame;
        previous = level;
    }
    NextFrame();
    EndFrame();
    EXPECT_EQ(manager->channels[0].sampleId, AudioSample::kNone);
    Render(2205);
    EXPECT_LT(Level(Render(2205), 0), 1.0);
}

TEST_F(AudioMixTest, AStereoSampleStaysOnBothSidesWhileAskedForAndWhileItFades) {
    const auto bothSides = [this](const char* when) {
        Render(2205);
        const std::vector<int16_t> mix = Render(2205);
        EXPECT_GT(Level(mix, 0), 100.0) << when;
        EXPECT_GT(Level(mix, 1), 100.0) << when;
    };
    for (int frame = 0; frame < 3; ++frame) {
        NextFrame();
        // PlayStereoSample isn't given an entity, so the one in the manager's request is set
        // first.
        manager->request.entityIndex = entity;
        manager->PlayStereoSample(kTone, 0, 0, 1, 22050, 127, 10, false);
        EndFrame();
        bothSides("asked for");
    }
    // Nothing is asked for here, so what is heard comes from the carry-over alone.
    for (int frame = 0; frame < 3; ++frame) {
        NextFrame();
        EndFrame();
        bothSides("fading");
    }
}

/// The global manager with its own entities over the loopback device: the front-end sounds play through it.
class PauseMixTest : public AudioFixture {
protected:
    static constexpr int32_t kMenuBack = 5515;

    void SetUp() override {
        AudioFixture::SetUp();
        // The table must reach index 5515; the entries between stay at their defaults.
        std::vector<SampleEntry> entries(kMenuBack + 1);
        entries[kTone] = SampleEntry{0, kToneSamples * 2, 22050, 0};
        // Starts where the tone ends, at byte 44100, which is why the beep is appended to the raw
        // samples after it.
        entries[kMenuBack] = SampleEntry{kToneSamples * 2, kToneSamples * 2, 22050, 0};
        std::vector<int16_t> raw = Tone(440.0f, kToneSamples);
        const std::vector<int16_t> beep = Tone(880.0f, kToneSamples);
        raw.insert(raw.end(), beep.begin(), beep.end());
        WriteBanks(entries, raw);
        ASSERT_TRUE(StartSound());
        gCamera.m_matrix = CMatrix();
        gAudioManager.initialised = true;
        gAudioManager.SetupEntities();
    }
    void TearDown() override {
        // The global manager outlives the test, so a pause or mute left on would reach later
        // tests.
        gAudioManager.gamePaused = false;
        gAudioManager.muted = gAudioManager.wasMuted = false;
        gAudioManager.Shutdown();
        AudioFixture::TearDown();
    }

    /// A looping tone beside the camera on a request channel, as the frame's services would leave it.
    void PlayLoopBeside() {
        CSoundRequest& request = gAudioManager.request;
        request = CSoundRequest{};
        request.entityIndex = gAudioManager.collisionEntity;
        request.sampleId = kTone;
        request.frequency = 22050;
        request.volume = 127;
        request.priority = 1;
        request.loopCount = 0;
        request.maxDistance = kMaxDistance;
        request.releaseFrames = 10;
        request.position = gCamera.m_matrix.forward * 2.0f;
        request.distance = 2.0f;
        gAudioManager.AddRequest();
        // No queue swap or carry-over is needed for a single frame.
        gAudioManager.ProcessRequests();
        CSampleManager::Service();
    }

    double MixLevel() {
        Render(2205);
        return Level(Render(2205), 0);
    }
};

TEST_F(PauseMixTest, PausingSilencesTheWorldAtOnceWhileMenuSoundsStillPlay) {
    PlayLoopBeside();
    ASSERT_GT(MixLevel(), 100.0);

    CSoundFrontEnd::SetGamePaused(true);
    // Nothing is serviced between the pause and this render, so the silence comes from
    // SetGamePaused itself.
    EXPECT_LT(MixLevel(), 1.0);

    // The world's tone is already silent, so the level below can only come from the menu sound.
    CSoundFrontEnd::PlayFrontEndSound(eSoundEvent::MenuBack);
    CSoundFrontEnd::Service();
    EXPECT_GT(MixLevel(), 100.0);
}

} // namespace
