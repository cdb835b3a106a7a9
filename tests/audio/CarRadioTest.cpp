#include <AL/alc.h>
#include <AL/alext.h>

#include "audio/AudioFixture.h"
#include "audio/device/SampleManager.h"
#include "audio/music/MusicManager.h"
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
        CSampleManager::deviceOpener.open = []() -> void* {
            auto open =
                reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            return open != nullptr ? open(nullptr) : nullptr;
        };
        CSampleManager::deviceOpener.attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                                   ALC_SHORT_SOFT, 0};
        bundle.Write("AUDIO/NonPedBankLUT.dat", std::vector<uint8_t>(90576));
        bundle.Write("AUDIO/NonPedBank.RAW", std::vector<uint8_t>(2));
        const std::vector<uint8_t> tune = sample::audio::EncodeMp3(test::Tone(220.0f, 22050), 22050, 32);
        for (const char* name : {"AUDIO/MUSIC/RADIO03.mp3", "AUDIO/MUSIC/CITY.mp3", "AUDIO/MUSIC/WATER.mp3"}) {
            bundle.Write(name, tune);
        }
    }
    ~CarRadioTest() override {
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

    test::TempBundle bundle;
    CPlayerPed* player = nullptr;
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
    player->inVehicle = false;
    player->vehicle = nullptr;
}

} // namespace
