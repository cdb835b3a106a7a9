#include <AL/alc.h>
#include <AL/alext.h>

#include <cmath>

#include "audio/AudioFixture.h"
#include "audio/device/SampleManager.h"
#include "audio/manager/AudioManager.h"
#include "audio/music/MusicManager.h"
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "frontend/menus/Options.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "sample/audio/Mp3Encoder.h"
#include "support/CarFixture.h"

namespace {

constexpr int kPoliceCar = 138;
constexpr uint8_t kStation = 3;

/// The player in a car, with the sound on a loopback device and real station files.
class CarRadioTest : public test::CarFixture {
protected:
    CarRadioTest() {
        CarFixture::DefineCar(kPoliceCar);
        CSampleManager::deviceOpener.open = [this]() -> void* {
            auto open =
                reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            device = open != nullptr ? open(nullptr) : nullptr;
            return device;
        };
        CSampleManager::deviceOpener.attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                                   ALC_SHORT_SOFT, 0};
        bundle.Write("AUDIO/NonPedBankLUT.dat", std::vector<uint8_t>(90576));
        bundle.Write("AUDIO/NonPedBank.RAW", std::vector<uint8_t>(2));
        const std::vector<uint8_t> tune = sample::audio::EncodeMp3(test::Tone(220.0f, 22050), 22050, 32);
        for (const char* name :
             {"AUDIO/MUSIC/RADIO03.mp3", "AUDIO/MUSIC/RADIO04.mp3", "AUDIO/MUSIC/CITY.mp3", "AUDIO/MUSIC/WATER.mp3",
              "AUDIO/MUSIC/SAWMILL.mp3", "AUDIO/NEWS/NEWS_A.mp3", "AUDIO/NEWS/NEWS_N.mp3"}) {
            bundle.Write(name, tune);
        }
        gOptions.radioForNewVehicles = false;
    }
    ~CarRadioTest() override {
        gOptions = {};
        gCurrentArea = kOutdoorArea;
        gAudioManager.missionSpeech[0] = {};
        gAudioManager.initialised = false;
        CPad::Player().OldState = CPad::Player().NewState = {};
        GetCurrentPlayerInfo().ped = nullptr;
        CSampleManager::Shutdown();
        CSampleManager::deviceOpener = {};
    }

    void Sit(CVehicle* car) {
        player->inVehicle = true;
        player->vehicle = car;
        player->state = ePedState::InVehicle;
    }

    /// Runs the radio until it plays something; the track, or 68.
    uint8_t RunRadio() {
        for (int frame = 0; frame < 40; ++frame) {
            CMusicManager::Service();
            CSampleManager::Service();
            if (CSampleManager::IsStreamPlaying(0, false) && CMusicManager::GetPlayingTrack() != 68) {
                return CMusicManager::GetPlayingTrack();
            }
        }
        return 68;
    }

    /// Runs the radio until it plays the track; false when it never does.
    bool RunUntilPlaying(uint8_t track) {
        for (int frame = 0; frame < 40; ++frame) {
            CMusicManager::Service();
            CSampleManager::Service();
            if (CSampleManager::IsStreamPlaying(0, false) && CMusicManager::GetPlayingTrack() == track) {
                return true;
            }
        }
        return false;
    }

    /// Runs the radio and the stream for a number of frames.
    void RunFrames(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            CMusicManager::Service();
            CSampleManager::Service();
        }
    }

    /// Presses the next-station or the previous-station button for one frame.
    void PressStationButton(bool next) {
        CPad& pad = CPad::Player();
        pad.OldState = {};
        pad.NewState = {};
        (next ? pad.NewState.DPadRight : pad.NewState.DPadLeft) = 255;
        RunFrames(1);
        pad.OldState = pad.NewState;
        pad.NewState = {};
        RunFrames(1);
        pad.OldState = {};
    }

    /// The level of the left channel over a tenth of a second of the mix. The mixer takes up new gains on the
    /// block after the one under way, so a first block is thrown away.
    double RadioLevel() {
        auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        std::vector<int16_t> mix(2205 * 2);
        render(static_cast<ALCdevice*>(device), mix.data(), 2205);
        render(static_cast<ALCdevice*>(device), mix.data(), 2205);
        double sum = 0.0;
        for (size_t i = 0; i < mix.size(); i += 2) {
            sum += static_cast<double>(mix[i]) * mix[i];
        }
        return std::sqrt(sum / static_cast<double>(mix.size() / 2));
    }

    /// The player sits in a car of the given station with the game radio on.
    CAutomobile* StartInCar(uint8_t station) {
        EXPECT_TRUE(CSampleManager::Initialise(false));
        EXPECT_TRUE(CMusicManager::Initialise(false));
        CAutomobile* car = AddCar(EntityStatus::Player);
        car->radioStation = station;
        player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {-4.0f, 0.0f, 0.0f}, 0.0f);
        Sit(car);
        CMusicManager::ChangeMode(1);
        return car;
    }

    test::TempBundle bundle;
    CPlayerPed* player = nullptr;
    void* device = nullptr;
};

TEST_F(CarRadioTest, CarPlaysItsStationAndAPoliceCarOnlyAmbientMusic) {
    ASSERT_TRUE(CSampleManager::Initialise(false));
    ASSERT_TRUE(CMusicManager::Initialise(false));
    CAutomobile* car = AddCar(EntityStatus::Player);
    car->radioStation = kStation;
    player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {-4.0f, 0.0f, 0.0f}, 0.0f);
    Sit(car);
    CMusicManager::ChangeMode(1);
    EXPECT_EQ(RunRadio(), kStation);

    CAutomobile* police = AddCar(EntityStatus::Player, {10.0f, 0.0f, 0.0f}, kPoliceCar);
    police->radioStation = kStation;
    Sit(police);
    CMusicManager::ChangeMode(3);
    RunRadio();
    CMusicManager::ChangeMode(1);
    const uint8_t track = RunRadio();
    EXPECT_GE(track, 11);
    EXPECT_LE(track, 23);
    EXPECT_EQ(police->radioStation, 11); // Ambient music counts as the radio off, in a police car too.
    player->inVehicle = false;
    player->vehicle = nullptr;
}

TEST_F(CarRadioTest, StepsPickTheNextStationAndTwelveComeBackToIt) {
    CAutomobile* car = StartInCar(kStation);
    ASSERT_EQ(RunRadio(), kStation);
    PressStationButton(true);
    EXPECT_EQ(RunRadio(), kStation + 1);
    EXPECT_EQ(car->radioStation, kStation + 1);
    PressStationButton(false);
    EXPECT_EQ(RunRadio(), kStation);
    for (int step = 0; step < 12; ++step) {
        PressStationButton(true);
    }
    EXPECT_EQ(RunRadio(), kStation);
    EXPECT_EQ(car->radioStation, kStation);
}

TEST_F(CarRadioTest, ACarLeftOnTheAfterFinaleTrackStepsOnFromTheMenusStation) {
    gOptions.radioStation = kStation;
    CAutomobile* car = StartInCar(MusicTrack::kAfterFinale);
    RunFrames(2);
    PressStationButton(true);
    // Station 3 of the menu and one step: 4, where the car's own 66 and one step would give (66 + 1) mod 12 = 7.
    EXPECT_EQ(RunRadio(), kStation + 1);
    EXPECT_EQ(car->radioStation, kStation + 1);
}

TEST_F(CarRadioTest, MissionSpeechTurnsTheStationDownTo31AndItRisesAgainAfterwards) {
    StartInCar(kStation);
    ASSERT_EQ(RunRadio(), kStation);
    RunFrames(30); // Six a frame up to full volume.
    const double full = RadioLevel();
    ASSERT_GT(full, 1000.0);
    gAudioManager.initialised = true;
    gAudioManager.missionSpeech[0].playState = 1;
    RunFrames(1);

    // The stream's gains are (127 x 127 x 127) >> 14 = 125 and (31 x 127 x 127) >> 14 = 30 in 127ths.
    EXPECT_NEAR(RadioLevel() / full, 30.0 / 125.0, 0.04);
    gAudioManager.missionSpeech[0].playState = 2;
    RunFrames(19);
    EXPECT_NEAR(RadioLevel() / full, 30.0 / 125.0, 0.04);
    RunFrames(22);
    EXPECT_NEAR(RadioLevel() / full, 1.0, 0.04);
}

TEST_F(CarRadioTest, TheScriptsTrackTakesTheRadioUntilItIsStopped) {
    constexpr uint8_t kFirstNews = 26;
    StartInCar(kStation);
    ASSERT_EQ(RunRadio(), kStation);
    CMusicManager::SetRadioStation(kFirstNews);
    EXPECT_TRUE(RunUntilPlaying(kFirstNews));
    CMusicManager::StopRequestedTrack();
    EXPECT_TRUE(RunUntilPlaying(kStation));
}

TEST_F(CarRadioTest, TheLastNewsTakesTheMusicFadeOffOnlyInNormalTime) {
    constexpr uint8_t kLastNews = 39;
    StartInCar(kLastNews);
    ASSERT_TRUE(RunUntilPlaying(kLastNews));
    // Slow motion with nothing for the camera to follow: the news plays by the ordinary rules.
    CFrameTimer::timeScale = 0.5f;
    CSampleManager::SetMusicFadeVolume(0);
    RunFrames(1);
    EXPECT_EQ(CSampleManager::GetMusicFadeVolume(), 0);
    CFrameTimer::timeScale = 1.0f;
    RunFrames(1);
    EXPECT_EQ(CSampleManager::GetMusicFadeVolume(), 127);
}

TEST_F(CarRadioTest, AmbientMusicOnFootFollowsTheArea) {
    ASSERT_TRUE(CSampleManager::Initialise(false));
    ASSERT_TRUE(CMusicManager::Initialise(false));
    player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {-4.0f, 0.0f, 0.0f}, 0.0f);
    CMusicManager::ChangeMode(1);
    struct AreaCase {
        int32_t area;
        uint8_t track;
    };
    for (const AreaCase& c : {AreaCase{3, 13}, AreaCase{2, 20}, AreaCase{4, 17}, AreaCase{5, 18}, AreaCase{15, 21},
                              AreaCase{17, 19}, AreaCase{7, 23}}) {
        gCurrentArea = c.area;
        EXPECT_TRUE(RunUntilPlaying(c.track)) << "area " << c.area;
    }
}

} // namespace
