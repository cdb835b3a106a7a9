/*
 * Runs one update of a garage that collects listed cars and checks that taking the car closes the
 * door, holds the player and turns the camera. Garages, camera requests and player info are
 * static, so the fixture sets them up by hand and clears them afterwards.
 */
#include "control/camera/Camera.h"
#include "gameplay/garages/GarageSystem.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"

#include <gtest/gtest.h>

namespace {

constexpr int kFirstListedModel = 156; ///< Bit 0 of the collectors' model list.

/// A collector of listed models, open, with a listed car parked in the middle and the player on foot outside.
class CollectingGarage : public test::CarFixture {
protected:
    CollectingGarage() {
        CGarageSystem::numGarages = 0;
        CGarageSystem::garages.fill({});
        CGarageSystem::collectionMasks = {};
        DefineCar(kFirstListedModel);
        car = AddCar(EntityStatus::Abandoned, {}, kFirstListedModel);
        player = GetCurrentPlayerInfo().ped = Place(new CPlayerPed, {0.0f, -9.0f, 0.0f});
        // The box runs from -6 to 6 along x and y, so the car at the origin is in its middle and
        // the player at y = -9 is 3 units outside.
        const int32_t index = CGarageSystem::AddGarage({-6.0f, -6.0f, -1.0f}, 6.0f, -6.0f, -6.0f, 6.0f, 4.0f,
                                                       eGarageType::CollectListed2);
        garage = CGarageSystem::Get(index);
        garage->state = eGarageState::Open;
        garage->targetCar = car;
        gCamera.ClearSwingRequests();
    }
    ~CollectingGarage() override {
        // Must come before the garages are wiped below, since that also clears the record of the
        // held controls.
        if (garage->controlsHeld) {
            CGarageSystem::ReleasePlayerControls(*garage);
        }
        gCamera.ClearSwingRequests();
        CGarageSystem::garages.fill({});
        CGarageSystem::numGarages = 0;
        GetCurrentPlayerInfo().ped = nullptr;
    }

    CAutomobile* car = nullptr;
    CPlayerPed* player = nullptr;
    CGarage* garage = nullptr;
};

} // namespace

TEST_F(CollectingGarage, TakingACarHoldsThePlayerAndSwingsTheCameraRoundToFaceHim) {
    garage->UpdateCollecting();
    EXPECT_EQ(garage->state, eGarageState::Closing);
    EXPECT_TRUE(garage->controlsHeld);
    EXPECT_TRUE(gCamera.m_frontRequest);
    EXPECT_FALSE(gCamera.m_behindPlayerRequest);
}
