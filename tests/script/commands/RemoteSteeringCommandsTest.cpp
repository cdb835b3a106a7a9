/*
 * Checks what changes when the player takes remote control of a vehicle and gives it up: the
 * vehicle's status, the player record, the camera and the script engine's detonation switch. Run
 * hands the vehicle to the script by its handle. The player record, the switch and the camera are
 * global, so the destructor resets them after each test.
 */
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "script/ScriptEngine.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RemoteSteeringCommandsTest : public test::CarFixture {
protected:
    RemoteSteeringCommandsTest() {
        gCamera.ResetAll();
        // The flag goes on this fixture's own copy, so cars that use the shared handling do not
        // become helicopters.
        heliHandling.flags |= static_cast<uint32_t>(HandlingFlag::Heli);
    }
    ~RemoteSteeringCommandsTest() override {
        GetCurrentPlayerInfo().Reset();
        CScriptEngine::remoteFireDetonationOff = false;
        gCamera.ResetAll();
    }

    void Run(const CVehicle& vehicle, const std::string& source) {
        script.Start("global car \n SetVar car " + std::to_string(CPools::GetVehicleHandle(&vehicle)) + "\n" + source);
        script.Step();
    }

    CHandlingData heliHandling = handling;
    test::ScriptRunner script{bundle};
};

TEST_F(RemoteSteeringCommandsTest, ACarIsWatchedFromCloseByAndItsBonnetTurnsFragile) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {});
    // The last operand picks the camera transition: 1 blends, and the 0 in the helicopter test
    // cuts.
    Run(*car, "SetPlayerRemoteVehicle car 1");
    EXPECT_EQ(car->status, EntityStatus::RemoteControlled);
    EXPECT_TRUE(CScriptEngine::remoteFireDetonationOff);
    EXPECT_EQ(GetCurrentPlayerInfo().remoteVehicle.Get(), car);
    EXPECT_EQ(gCamera.m_target.Get(), car);
    EXPECT_EQ(gCamera.m_requestedMode, eCamMode::CloseVehicle);
    // The script's quick hand-over is the camera's transition 1.
    EXPECT_EQ(gCamera.m_requestedTransition, eCamTransition::Blend);
    EXPECT_TRUE(car->damageState.bonnetFragile);

    // This needs the hand-over above, since it ends the remote control that is still running in
    // the player record.
    Run(*car, "EndPlayerRemoteVehicleWithJumpCut");
    const CPlayerInfo& player = GetCurrentPlayerInfo();
    EXPECT_EQ(player.remoteVehicle.Get(), nullptr);
    EXPECT_TRUE(player.remoteEnd.running);
    EXPECT_FALSE(player.remoteEnd.restoresCamera) << "no fade and no second restore";
    EXPECT_TRUE(gCamera.m_playerControlled);
    EXPECT_FALSE(gCamera.m_restorePending) << "the plain restore, which leaves the cut to the player camera";
}

TEST_F(RemoteSteeringCommandsTest, AHelicopterIsFollowedAndItsDamageStateLeftAlone) {
    CAutomobile* heli = AddCar(EntityStatus::Abandoned, {});
    // The vehicle is otherwise built like the car in the test above, so the handling flag alone
    // decides the camera mode and whether the bonnet turns fragile.
    heli->handling = &heliHandling;
    Run(*heli, "SetPlayerRemoteVehicle car 0");
    EXPECT_EQ(gCamera.m_requestedMode, eCamMode::FollowVehicle);
    EXPECT_EQ(gCamera.m_requestedTransition, eCamTransition::Cut);
    EXPECT_FALSE(heli->damageState.bonnetFragile);
}

} // namespace
