/*
 * Checks how the player is given a remote-controlled vehicle and how that control ends. GivePlayer
 * places the vehicle, notes it in the player's record, sets his own car aside and turns the camera
 * to the new one. End hands a mission vehicle over to the traffic and starts a timed return in the
 * same record, which keeps its reference to the vehicle meanwhile. The player's record, the
 * camera, the clock and the traffic counters are global, so the fixture resets the first two
 * around each test, and the counters are compared only as differences.
 */
#include "gameplay/RemoteVehicle.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"
#include "traffic/TrafficManager.h"
#include "vehicles/HandlingData.h"
#include "vehicles/VehicleFlags.h"

#include <gtest/gtest.h>

namespace {

class RemoteVehicleTest : public test::CarFixture {
protected:
    RemoteVehicleTest() {
        gCamera.ResetAll();
        GetCurrentPlayerInfo().Reset();
    }
    // This body runs before the base fixture is torn down, so by then the global record no longer
    // points at a ped of this test. The pointer is cleared by hand after the reset, so this does
    // not depend on what the reset covers.
    ~RemoteVehicleTest() override {
        GetCurrentPlayerInfo().Reset();
        GetCurrentPlayerInfo().ped = nullptr;
        gCamera.ResetAll();
    }

    /// The player behind the wheel of a car of his own.
    CAutomobile* SeatPlayerInCar() {
        CAutomobile* car = AddCar(EntityStatus::Player, {-20.0f, 0.0f, 0.0f});
        CPlayerPed* player = Place(new CPlayerPed, {-24.0f, 0.0f, 0.0f});
        GetCurrentPlayerInfo().ped = player;
        // No boarding is played out, so the flag, the pointer and the state are set by hand and
        // have to agree.
        player->inVehicle = true;
        player->vehicle = car;
        player->state = ePedState::InVehicle;
        return car;
    }
};

TEST_F(RemoteVehicleTest, TheCarStandsOnTheGroundFacingItsHeadingWhileThePlayersOwnCarWaits) {
    CAutomobile* own = SeatPlayerInCar();
    // Facing west: right is north, forward is west. The spot lies 1.5 below the top of a block 3 high, so only a
    // probe from above the spot finds the block.
    world.AddBlock({5.0f, 15.0f, 0.0f}, {15.0f, 25.0f, 3.0f});
    CVehicle* toy = CRemoteVehicle::GivePlayer(kSaloon, {10.0f, 20.0f, 1.5f}, kHalfPi);
    ASSERT_NE(toy, nullptr);

    // For a heading h, right is (cos h, sin h) and forward is (-sin h, cos h); a quarter turn
    // gives (0, 1) and (-1, 0). The cosine of a rounded half pi is not quite zero, hence the
    // tolerance, while up is untouched by the turn and is compared exactly.
    EXPECT_NEAR(toy->matrix.right.x, 0.0f, 1e-6f);
    EXPECT_NEAR(toy->matrix.right.y, 1.0f, 1e-6f);
    EXPECT_NEAR(toy->matrix.forward.x, -1.0f, 1e-6f);
    EXPECT_NEAR(toy->matrix.forward.y, 0.0f, 1e-6f);
    EXPECT_EQ(toy->matrix.up.z, 1.0f);
    EXPECT_EQ(toy->GetPosition().x, 10.0f);
    EXPECT_EQ(toy->GetPosition().y, 20.0f);
    // The height comes from the block's top at 3 plus the distance from the vehicle's base to its
    // origin. The 1.5 that was passed in does not appear in the result.
    EXPECT_NEAR(toy->GetPosition().z, 3.0f + toy->HeightAboveBase(), 1e-5f);

    EXPECT_EQ(toy->status, EntityStatus::RemoteControlled);
    EXPECT_EQ(toy->creationType, eVehicleCreationType::Mission);
    EXPECT_TRUE(toy->vehicleFlags.Test(VehicleFlag::KeptByScript));
    EXPECT_TRUE(toy->vehicleFlags.Test(VehicleFlag::EngineOn));
    EXPECT_EQ(toy->drivingAI.mission, eDrivingMission::None);
    EXPECT_EQ(toy->drivingAI.currentSpeed, 9.0f);
    EXPECT_EQ(toy->drivingAI.cruiseSpeed, 9);

    // The car had the status Player when it was seated, so this change is the work of GivePlayer.
    EXPECT_EQ(own->status, EntityStatus::PlayerDisabled);
    EXPECT_EQ(GetCurrentPlayerInfo().remoteVehicle.Get(), toy);
    EXPECT_EQ(gCamera.m_target.Get(), toy);
    EXPECT_EQ(gCamera.m_requestedMode, eCamMode::FixedDistanceVehicle);
    EXPECT_EQ(gCamera.m_requestedTransition, eCamTransition::Blend);
    EXPECT_EQ(gCamera.m_requester, eCamRequester::Script);
}

TEST_F(RemoteVehicleTest, AFlyingMachineIsFollowedFromBehind) {
    // The model is the same saloon as in the other tests, so the handling flag alone must decide
    // the camera mode. The player has no car of his own here, and GivePlayer has to manage without
    // one.
    handling.flags |= static_cast<uint32_t>(HandlingFlag::Heli);
    const CVehicle* toy = CRemoteVehicle::GivePlayer(kSaloon, {}, 0.0f);
    ASSERT_NE(toy, nullptr);
    EXPECT_EQ(gCamera.m_target.Get(), toy);
    EXPECT_EQ(gCamera.m_requestedMode, eCamMode::FollowVehicle);
    EXPECT_EQ(gCamera.m_requestedTransition, eCamTransition::Blend);
}

TEST_F(RemoteVehicleTest, EndingHandsOnlyAMissionCarToTheTrafficButAlwaysStartsTheReturn) {
    struct Case {
        eVehicleCreationType createdAs;
        EntityStatus statusAtEnd;
        bool blownUp;
        EntityStatus statusAfter;
        eVehicleCreationType createdAfter;
        // The change in the count of mission cars. The random cars must change by the opposite
        // amount: -1 here means one more random car, so the total stays the same.
        int missionCarsGained;
    };
    const Case cases[] = {
        {eVehicleCreationType::Mission, EntityStatus::RemoteControlled, false, EntityStatus::Abandoned,
         eVehicleCreationType::Random, -1},
        {eVehicleCreationType::Mission, EntityStatus::Wrecked, true, EntityStatus::Wrecked,
         eVehicleCreationType::Random, -1},
        {eVehicleCreationType::Parked, EntityStatus::RemoteControlled, false, EntityStatus::RemoteControlled,
         eVehicleCreationType::Parked, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.createdAs) * 10 + static_cast<int>(c.statusAtEnd));
        CPlayerInfo& player = GetCurrentPlayerInfo();
        // Without this, the return started in the previous round would still be running and the
        // checks below could pass on old values.
        player.Reset();
        CVehicle* toy = CRemoteVehicle::GivePlayer(kSaloon, {}, 0.0f);
        ASSERT_NE(toy, nullptr);
        // The case's state is forced on the vehicle after its creation, and the counters are read
        // after that, so the differences hold only what End does.
        toy->creationType = c.createdAs;
        toy->status = c.statusAtEnd;
        const int32_t missionCars = CTrafficManager::numMissionCars;
        const int32_t randomCars = CTrafficManager::numRandomCars;
        CFrameTimer::gameTime = 40'000;

        CRemoteVehicle::End(c.blownUp);
        EXPECT_EQ(toy->status, c.statusAfter);
        EXPECT_EQ(toy->creationType, c.createdAfter);
        EXPECT_EQ(CTrafficManager::numMissionCars - missionCars, c.missionCarsGained);
        EXPECT_EQ(CTrafficManager::numRandomCars - randomCars, -c.missionCarsGained);
        // The script's hold is dropped in all three cases, even for the parked car that otherwise
        // keeps its status and type.
        EXPECT_FALSE(toy->vehicleFlags.Test(VehicleFlag::KeptByScript));
        EXPECT_EQ(player.remoteVehicle.Get(), toy) << "the player record lets go of it at the end of the return";
        EXPECT_TRUE(player.remoteEnd.running);
        EXPECT_EQ(player.remoteEnd.blownUp, c.blownUp);
        EXPECT_TRUE(player.remoteEnd.restoresCamera);
        EXPECT_EQ(player.remoteEnd.startTime, 40'000u);
    }
}

// The fixture's reset leaves no remote vehicle in the record, so End has to leave both the record
// and the counters alone.
TEST_F(RemoteVehicleTest, EndingWithoutARemoteVehicleStartsNoReturn) {
    const int32_t missionCars = CTrafficManager::numMissionCars;
    CRemoteVehicle::End(true);
    EXPECT_FALSE(GetCurrentPlayerInfo().remoteEnd.running);
    EXPECT_FALSE(GetCurrentPlayerInfo().remoteEnd.restoresCamera);
    EXPECT_EQ(CTrafficManager::numMissionCars, missionCars);
}

} // namespace
