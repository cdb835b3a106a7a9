#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "audio/AudioFixture.h"
#include "audio/SoundFrontEnd.h"
#include "audio/device/SampleManager.h"
#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "base/MediaClock.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/sky/WeatherCycle.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "support/CarFixture.h"
#include "support/TempBundle.h"
#include "vehicles/Boat.h"
#include "vehicles/VehicleFlags.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kEntity = 9;

class VehicleEngineSoundTest : public test::CarFixture {
protected:
    VehicleEngineSoundTest() {
        gAudioManager.queueCount = {0, 0};
        gAudioManager.activeQueue = 0;
        gAudioManager.random = {0, 0, 0, 0, 0};
        gAudioManager.request.entityIndex = kEntity;
    }

    /// The queued requests of this frame with the sample.
    std::vector<CSoundRequest> Queued(int32_t sample) const {
        std::vector<CSoundRequest> found;
        const uint8_t queue = gAudioManager.activeQueue;
        for (uint8_t i = 0; i < gAudioManager.queueCount[queue]; ++i) {
            const CSoundRequest& r = gAudioManager.queues[queue][i];
            if (r.sampleId == sample) {
                found.push_back(r);
            }
        }
        return found;
    }

    CAutomobile* TrafficCar(float listenerDistance) {
        CAutomobile* car = AddCar(EntityStatus::Physics);
        car->vehicleFlags.Set(VehicleFlag::EngineOn);
        car->gasPedal = 0.5f;
        car->drivenWheelsOnGround = 2; // Both rear wheels, as the physics would leave them.
        gCamera.m_matrix.position = car->GetPosition() + CVector(listenerDistance, 0.0f, 0.0f);
        return car;
    }
};

TEST_F(VehicleEngineSoundTest, TrafficCarDrivesOnItsRowsEngineWithinItsRange) {
    // The saloon's row: engine sample 82, bank 14; its idle pair is 57.
    CAutomobile* car = TrafficCar(10.0f);
    gAudioManager.ProcessVehicle(car);
    const std::vector<CSoundRequest> engine = Queued(82);
    ASSERT_EQ(engine.size(), 1u);
    EXPECT_EQ(engine[0].counter, 2);
    EXPECT_EQ(engine[0].loopCount, 0);
    EXPECT_FLOAT_EQ(engine[0].maxDistance, 37.0f);
    EXPECT_FLOAT_EQ(engine[0].distance, 10.0f);
    EXPECT_GT(engine[0].volume, 0);
    // Detune: entity 9 adds 900 Hz to a pitch of at least 14000.
    EXPECT_GE(engine[0].frequency, 14000u + 900u);

    car->gasPedal = 0.0f;
    gAudioManager.queueCount = {0, 0};
    gAudioManager.ProcessVehicle(car);
    EXPECT_TRUE(Queued(82).empty());
    ASSERT_EQ(Queued(57).size(), 1u);
    EXPECT_EQ(Queued(57)[0].counter, 52);
}

TEST_F(VehicleEngineSoundTest, NothingBeyond37UnitsOrOutsideTheSoundTable) {
    CAutomobile* car = TrafficCar(37.0f);
    gAudioManager.ProcessVehicle(car);
    EXPECT_TRUE(Queued(82).empty());

    // A model without a row of the table makes no engine sound at all.
    gCamera.m_matrix.position = car->GetPosition() + CVector(5.0f, 0.0f, 0.0f);
    car->modelIndex = 129;
    gAudioManager.ProcessVehicle(car);
    EXPECT_EQ(gAudioManager.queueCount[gAudioManager.activeQueue], 0);
}

TEST_F(VehicleEngineSoundTest, ZeroTopSpeedGivesNoLoadInsteadOfAFault) {
    CAutomobile* car = TrafficCar(5.0f);
    handling.gearBox.maxVelocity = 0.0f;
    car->currentGear = 1;
    car->moveSpeed = CVector(0.0f, 0.3f, 0.0f);
    gAudioManager.ProcessVehicle(car);
    const std::vector<CSoundRequest> engine = Queued(82);
    ASSERT_EQ(engine.size(), 1u);
    // No load: 0 x 18000 + gear 1 x 1200 + 14000, plus the detune of 900.
    EXPECT_EQ(engine[0].frequency, 1200u + 14000u + 900u);
}

TEST_F(VehicleEngineSoundTest, CrashesAreSilentUpTo150AndLevelOffAt800) {
    CAutomobile* car = TrafficCar(5.0f);
    CAudioEntity& entity = gAudioManager.entities[kEntity];
    EntitySounds::VehicleAudioParams params;
    params.vehicle = car;
    params.distanceSquared = 25.0f;
    params.row = EntitySounds::FindVehicleSoundRow(car->modelIndex);
    auto crash = [&](float impulse) {
        entity.eventIds[0] = 24;
        entity.eventValues[0] = impulse;
        entity.eventCount = 1;
        gAudioManager.queueCount = {0, 0};
        gAudioManager.ProcessVehicleEvents(params);
        std::vector<CSoundRequest> heard = Queued(15);
        for (const CSoundRequest& r : Queued(16)) {
            heard.push_back(r);
        }
        return heard;
    };
    EXPECT_TRUE(crash(150.0f).empty());
    const std::vector<CSoundRequest> hard = crash(1000.0f);
    ASSERT_EQ(hard.size(), 1u);
    // (800 - 150) x 10.769231 + 6000 Hz, and an emitting volume of int(650 x 0.053846154) = 35 within a fifth of
    // the 60 units.
    EXPECT_NEAR(static_cast<double>(hard[0].frequency), 13000.0, 1.0);
    EXPECT_EQ(hard[0].volume, 35);
    EXPECT_EQ(hard[0].loopCount, 1);
    entity = CAudioEntity{};
}

TEST_F(VehicleEngineSoundTest, LockedWheelsSkidWithTheSoundOfTheGround) {
    struct Case {
        int surface;
        int32_t sample;
        uint32_t frequency;
        uint8_t volume;
    };
    // Wheels locked well above top speed give a skid of 1: an emitting volume of 55, which 10 units away out of
    // 40 becomes int(((40 - 10) / 32)^2 x 55) = 48; a quarter of 55 is 13, and int(0.87890625 x 13) = 11.
    const Case cases[] = {
        {1, 280, 16000, 48}, // Tarmac: 1 x 5,000 + 11,000 Hz.
        {3, 196, 6000, 48},  // Gravel: 1 x 2,000 + 4,000 Hz.
        {2, 258, 48000, 11}, // Sand: 1 x 13,000 + 35,000 Hz, a quarter as loud.
    };
    for (const Case& c : cases) {
        CAutomobile* car = TrafficCar(10.0f);
        car->moveSpeed = car->GetForward() * 10.0f;
        car->wheelState.fill(eWheelState::Locked);
        car->wheelsOnGround = 4;
        car->wheelContacts[0].surfaceB = static_cast<SurfaceKind>(c.surface);
        gAudioManager.queueCount = {0, 0};
        gAudioManager.ProcessVehicle(car);
        const std::vector<CSoundRequest> skid = Queued(c.sample);
        ASSERT_EQ(skid.size(), 1u) << "surface " << c.surface;
        EXPECT_EQ(skid[0].frequency, c.frequency) << "surface " << c.surface;
        EXPECT_EQ(skid[0].volume, c.volume) << "surface " << c.surface;
        EXPECT_EQ(skid[0].counter, 3);
    }
}

TEST_F(VehicleEngineSoundTest, InTheRestrictedInteriorATrafficCarKeepsOnlyItsCrackle) {
    CAutomobile* car = TrafficCar(10.0f);
    car->health = 300.0f;
    car->vehicleFlags.Set(VehicleFlag::EngineOn);
    CWeatherCycle::rain = 1.0f;
    gCurrentArea = 4;
    // Twice, so that the roof's every-other-call toggle comes round.
    for (int frame = 0; frame < 2; ++frame) {
        gAudioManager.queueCount = {0, 0};
        gAudioManager.ProcessVehicle(car);
        for (int32_t rain = 72; rain <= 75; ++rain) {
            EXPECT_TRUE(Queued(rain).empty()) << "rain sample " << rain;
        }
        EXPECT_TRUE(Queued(82).empty());   // No engine.
        EXPECT_EQ(Queued(232).size(), 1u); // The crackle of a car below 390.
    }
    EXPECT_EQ(car->smoothedThrottle, 0.0f);

    gCurrentArea = kOutdoorArea;
    gAudioManager.queueCount = {0, 0};
    gAudioManager.ProcessVehicle(car);
    EXPECT_FLOAT_EQ(car->smoothedThrottle, 0.09f);
    CWeatherCycle::rain = 0.0f;
}

TEST_F(VehicleEngineSoundTest, ABoatSlapsOnlyAfloatAndRevsHigherWithItsPropellerOut) {
    CModelInfoStore::AddVehicleModel(FixedModel::SpeedBoat)->vehicleType = eVehicleType::Boat;
    auto* boat = new CBoat(FixedModel::SpeedBoat, eVehicleCreationType::Mission);
    boat->status = EntityStatus::Physics;
    boat->moveSpeed = boat->GetForward() * 0.2f;
    boat->driver = AddPed({3.0f, 0.0f, 0.0f});
    CWorldGrid::AddEntity(boat);
    gCamera.m_matrix.position = boat->GetPosition() + CVector(10.0f, 0.0f, 0.0f);
    auto frame = [&] {
        gAudioManager.queueCount = {0, 0};
        gAudioManager.ProcessVehicle(boat);
    };

    // Afloat with the propeller in: the slap, and the engine at 9000 Hz with no gas.
    frame();
    EXPECT_EQ(Queued(18).size(), 1u);
    ASSERT_EQ(Queued(17).size(), 1u);
    EXPECT_EQ(Queued(17)[0].frequency, 9000u);

    // Aground, with its last buoyancy reading left as it was: no slap, and the engine a ninth higher.
    boat->waterFlags.Clear({BoatWaterFlag::Floating, BoatWaterFlag::PropellerInWater});
    ASSERT_GT(boat->submergedVolume, 0.0f);
    frame();
    EXPECT_TRUE(Queued(18).empty());
    ASSERT_EQ(Queued(17).size(), 1u);
    EXPECT_EQ(Queued(17)[0].frequency, 10125u);
}

TEST_F(VehicleEngineSoundTest, AMannedWorkBoatChugsWithItsThrottleClosed) {
    CModelInfoStore::AddVehicleModel(FixedModel::WorkBoat)->vehicleType = eVehicleType::Boat;
    auto* boat = new CBoat(FixedModel::WorkBoat, eVehicleCreationType::Mission);
    boat->status = EntityStatus::Physics;
    CWorldGrid::AddEntity(boat);
    gCamera.m_matrix.position = boat->GetPosition() + CVector(10.0f, 0.0f, 0.0f);
    auto frame = [&] {
        gAudioManager.queueCount = {0, 0};
        gAudioManager.ProcessVehicle(boat);
    };

    // Nobody aboard: silent.
    frame();
    EXPECT_TRUE(Queued(173).empty());

    // A driver with the throttle closed: the engine's volume is 0, yet the idle chug runs.
    boat->driver = AddPed({3.0f, 0.0f, 0.0f});
    frame();
    EXPECT_TRUE(Queued(14).empty());
    ASSERT_EQ(Queued(173).size(), 1u);
    EXPECT_EQ(Queued(173)[0].frequency, static_cast<uint32_t>(kEntity * 65536 % 1000 + 6000));

    // Opening the throttle adds the engine itself.
    boat->gasPedal = 1.0f;
    frame();
    EXPECT_EQ(Queued(14).size(), 1u);
    EXPECT_EQ(Queued(173).size(), 1u);
}

TEST_F(VehicleEngineSoundTest, ThePlayersIdleCountsAsReversingOnlyBeyondATinyBackwardSpeed) {
    // The saloon's bank 14 idles on sample 57. With the accelerator up and no previous press, a car still counted as
    // moving forward idles at its normalised speed, which is 0 backwards; a reversing one at L = s / the reverse
    // speed of -0.25: 22,050 + int(L x 10,000) Hz.
    struct Case {
        float speed;
        uint32_t frequency;
    };
    const Case cases[] = {
        {-0.0005f, 22050u}, // creeping back, above -0.001: not yet reversing
        {-0.0625f, 24550u}, // reversing: L = 0.25
    };
    handling.gearBox.reverseSpeed = -0.25f;
    CAutomobile* car = AddCar(EntityStatus::Player);
    car->vehicleFlags.Set(VehicleFlag::EngineOn);
    car->drivenWheelsOnGround = 2;
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {-4.0f, 0.0f, 0.0f}, 0.0f);
    player->inVehicle = true;
    player->vehicle = car;
    player->state = ePedState::InVehicle;
    gCamera.m_matrix.position = car->GetPosition() + CVector(5.0f, 0.0f, 0.0f);
    for (const Case& c : cases) {
        gAudioManager.initialised = true;
        CSoundFrontEnd::NotePlayerEnteredVehicle();
        gAudioManager.initialised = false;
        car->smoothedThrottle = 0.0f;
        car->moveSpeed = car->GetForward() * c.speed;
        gAudioManager.queueCount = {0, 0};
        gAudioManager.ProcessVehicle(car);
        const std::vector<CSoundRequest> idle = Queued(57);
        ASSERT_EQ(idle.size(), 1u) << c.speed;
        EXPECT_EQ(idle[0].counter, 52);
        EXPECT_EQ(idle[0].frequency, c.frequency) << c.speed;
    }
    GetCurrentPlayerInfo().ped = nullptr;
}

/// The player driving the saloon, with the sound on a loopback device: his gear changes play on their own channel.
class PlayerEngineSoundTest : public test::CarFixture {
protected:
    static constexpr int32_t kGearChange = 5553; ///< The first sample of the saloon's engine bank, 14.
    static constexpr int32_t kEngineChannel = 23;
    static constexpr int32_t kChangeSamples = 2205; ///< A tenth of a second.

    PlayerEngineSoundTest() {
        GameClock_SetSource([this] { return clockSeconds; });
        CSampleManager::deviceOpener.open = [this]() -> void* {
            auto open =
                reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
            device = open != nullptr ? open(nullptr) : nullptr;
            return device;
        };
        CSampleManager::deviceOpener.attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                                   ALC_SHORT_SOFT, 0};
        std::vector<sample::audio::SampleEntry> table(5661);
        table[kGearChange] = {0, kChangeSamples * 2, 22050, 0};
        bundle.Write("AUDIO/NonPedBankLUT.dat", sample::audio::WriteSampleTable(table));
        std::vector<uint8_t> raw;
        for (int16_t value : test::Tone(300.0f, kChangeSamples)) {
            raw.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) & 0xFF));
            raw.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
        }
        bundle.Write("AUDIO/NonPedBank.RAW", raw);
    }
    ~PlayerEngineSoundTest() override {
        CPad::Player().NewState = CPad::Player().OldState = {};
        GetCurrentPlayerInfo().ped = nullptr;
        gAudioManager.initialised = false;
        CSampleManager::Shutdown();
        CSampleManager::deviceOpener = {};
        GameClock_SetSource({});
    }

    /// One frame of flooring the accelerator, 0.02 units a step faster than the frame before.
    void DriveFrame(CAutomobile* car) {
        speed += 0.02f;
        car->moveSpeed = car->GetForward() * speed;
        CPad::Player().NewState.ButtonA = 255;
        gAudioManager.queueCount = {0, 0};
        gAudioManager.ProcessVehicle(car);
    }

    float EnginePitch() const {
        float pitch = 0.0f;
        alGetSourcef(CSampleManager::GetChannelSource(kEngineChannel), AL_PITCH, &pitch);
        return pitch;
    }

    test::TempBundle bundle;
    void* device = nullptr;
    double clockSeconds = 1.0;
    float speed = 0.0f;
};

TEST_F(PlayerEngineSoundTest, DrivingOffChangesGearOnTheEngineChannelWithTheGearsPitch) {
    ASSERT_TRUE(CSampleManager::Initialise(false));
    CAutomobile* car = AddCar(EntityStatus::Player);
    car->vehicleFlags.Set(VehicleFlag::EngineOn);
    car->drivenWheelsOnGround = 2;
    CPlayerPed* player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {-4.0f, 0.0f, 0.0f}, 0.0f);
    player->inVehicle = true;
    player->vehicle = car;
    player->state = ePedState::InVehicle;
    gCamera.m_matrix.position = car->GetPosition() + CVector(5.0f, 0.0f, 0.0f);
    gAudioManager.initialised = true;
    gAudioManager.request.entityIndex = kEntity;
    CSoundFrontEnd::NotePlayerEnteredVehicle();

    // First gear: 22,050 + 6,000 Hz, from the gear-change sample of the car's bank.
    DriveFrame(car);
    ASSERT_TRUE(CSampleManager::IsChannelPlaying(kEngineChannel));
    EXPECT_NEAR(EnginePitch(), 28050.0f / 22050.0f, 0.001f);

    // Once it has played out the next gear changes up, at 22,050 + 3,400 Hz.
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    std::vector<int16_t> mix(static_cast<size_t>(kChangeSamples) * 4);
    render(static_cast<ALCdevice*>(device), mix.data(), kChangeSamples * 2);
    clockSeconds += 1.0;
    DriveFrame(car);
    DriveFrame(car);
    EXPECT_TRUE(CSampleManager::IsChannelPlaying(kEngineChannel));
    EXPECT_NEAR(EnginePitch(), 25450.0f / 22050.0f, 0.001f);
}

} // namespace
