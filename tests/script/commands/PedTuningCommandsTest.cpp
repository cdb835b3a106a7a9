/*
 * Runs ped commands in a short script, then reads the ped's fields or the script's globals. Run
 * turns a ped into its pool handle, writes that into the global `ped` and steps the script once.
 * The second test puts its own player into the world grid and the current player record, and must
 * take him out of both at the end.
 */
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PedTuningCommandsTest : public test::CarFixture {
protected:
    void Run(CPed* ped, const std::string& source) {
        // A null ped becomes 4242, which the first test relies on to name no ped.
        const int32_t handle = ped != nullptr ? CPools::GetPedHandle(ped) : 4242;
        // The answer starts at -1, so an expected 0 shows that the command wrote it.
        script.Start("global ped answer \n SetVar answer -1 \n SetVar ped " + std::to_string(handle) + "\n" + source);
        script.Step();
    }

    test::ScriptRunner script{bundle};
};

TEST_F(PedTuningCommandsTest, TheDamagingVehicleIsGivenByHandleAndAnythingElseAsZero) {
    CPed* ped = AddPed({5.0f, 0.0f, 0.0f});
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {20.0f, 0.0f, 0.0f});
    const CPed* other = AddPed({9.0f, 0.0f, 0.0f});
    const struct {
        CPed* ped;
        CEntity* damager;
        int32_t answer;
    } cases[] = {
        {ped, car, CPools::GetVehicleHandle(car)},
        {ped, const_cast<CPed*>(other), 0},
        {ped, nullptr, 0},
        {nullptr, car, 0}, // the handle names no ped
    };
    for (const auto& c : cases) {
        // The damager is set even for the row with the bad handle, so its 0 comes from the handle
        // and not from an empty field.
        ped->injuries.lastDamager = c.damager;
        Run(c.ped, "GetVehicleThatDamagedPed ped answer");
        EXPECT_EQ(script.Int("answer"), c.answer);
    }
}

TEST_F(PedTuningCommandsTest, ThePlayersFollowersAreFrozenAndFreedButNobodyElse) {
    auto* player = new CPlayerPed;
    player->SetPosition({0.0f, 0.0f, 0.0f});
    CWorldGrid::AddEntity(player);
    GetCurrentPlayerInfo().ped = player;
    CPed* follower = AddPed({2.0f, 0.0f, 0.0f});
    // A ped can belong to the group in two ways: by his leader, as here, or by an objective to
    // follow the player in formation.
    follower->leader = player;
    CPed* inFormation = AddPed({4.0f, 0.0f, 0.0f});
    inFormation->objective.current = ePedObjective::FollowInFormation;
    inFormation->objective.ped = player;
    CPed* stranger = AddPed({6.0f, 0.0f, 0.0f});

    Run(nullptr, "SetPlayerGroupFrozen 0 1");
    EXPECT_TRUE(follower->physicsFlags.Test(PhysicsFlag::Frozen));
    EXPECT_TRUE(inFormation->physicsFlags.Test(PhysicsFlag::Frozen));
    EXPECT_FALSE(stranger->physicsFlags.Test(PhysicsFlag::Frozen));
    EXPECT_FALSE(player->physicsFlags.Test(PhysicsFlag::Frozen));

    Run(nullptr, "SetPlayerGroupFrozen 0 0");
    EXPECT_FALSE(follower->physicsFlags.Test(PhysicsFlag::Frozen) ||
                 inFormation->physicsFlags.Test(PhysicsFlag::Frozen));
    // Cleared before the player is destroyed, so that the global record does not keep a dangling
    // pointer.
    GetCurrentPlayerInfo().ped = nullptr;
    CWorldGrid::DestroyEntity(player);
}

} // namespace
