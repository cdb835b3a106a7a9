#include "audio/entities/EntitySounds.h"
#include "audio/manager/AudioManager.h"
#include "control/camera/Camera.h"
#include "support/CarFixture.h"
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

} // namespace
