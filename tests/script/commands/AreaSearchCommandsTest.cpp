/*
 * Checks the script commands that look for peds and vehicles in an area, and what finding one does
 * to it. The constructor makes the player, whose height and position the searches are measured
 * against. Run then puts one command in a new script and returns its result, which the tests
 * compare with the handles of entities that they placed themselves.
 */
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"
#include "script/ScriptEngine.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

namespace {

class AreaSearchCommandsTest : public test::CarFixture {
protected:
    // The player outlives this script, and AddPedAtPlayerHeight needs him to exist.
    AreaSearchCommandsTest() {
        script.Start("global player \n CreatePlayer 0 0 0 0 player");
        script.Step();
    }

    int32_t Run(const std::string& command) {
        // Starting at -2 tells a command that wrote nothing apart from one that found nothing and
        // wrote -1.
        script.Start("global result other \n SetVar result -2 \n " + command);
        script.Step();
        return script.Int("result");
    }

    static int32_t HandleOf(const CPed* ped) { return CPools::GetPedHandle(ped); }
    static int32_t HandleOf(const CVehicle* vehicle) { return CPools::GetVehicleHandle(vehicle); }

    /// A ped whose origin is that far above or below the player's.
    static CPed* AddPedAtPlayerHeight(float x, float y, float dz, ePedType type = ePedType::CivMale) {
        CPed* ped = AddPed({x, y, 0.0f}, 0.0f, type);
        // The origin is set after the ped is made, because the height wanted is relative to the
        // player and not to the ground.
        ped->SetPosition({x, y, GetCurrentPlayerPed()->GetPosition().z + dz});
        return ped;
    }

    static CVehicle* AddTrafficCar(const CVector& ground) {
        CVehicle* car = AddCar(EntityStatus::Simple, ground);
        // AddCar alone does not make a car count as traffic for GetRandomVehicleInArea; the Random
        // creation type does.
        CScriptEngine::SetCreationType(*car, eVehicleCreationType::Random);
        return car;
    }

    test::ScriptRunner script{bundle};
};

TEST_F(AreaSearchCommandsTest, TheTwoClaimsPassOverDifferentPeds) {
    // The search takes the highest pool slot first.
    CPed* level = AddPedAtPlayerHeight(10.0f, 0.0f, -5.0f);
    AddPedAtPlayerHeight(10.0f, 2.0f, 5.5f);
    CPed* cop = AddPedAtPlayerHeight(12.0f, 0.0f, 0.0f, ePedType::Cop);
    const std::string area = "5 -5 20 5";
    const int missionPeds = CPedPopulation::numMissionPeds;

    // A ped 5 below the player is still within reach and one 5.5 above is not. The cop is passed
    // over too.
    EXPECT_EQ(Run("ClaimRandomPedInAreaByType " + area + " 1 0 0 result"), HandleOf(level));
    EXPECT_EQ(level->createdBy, ePedCreationType::Mission);
    EXPECT_FALSE(level->pedFlags.Test(PedFlag::ReactsToThreats));
    EXPECT_EQ(CScriptEngine::LastClaimedPed, HandleOf(level));
    // Even with all three numbers at 1 nobody is left: the first ped now belongs to a mission, the
    // second is too high and the cop is not taken.
    EXPECT_EQ(Run("ClaimRandomPedInAreaByType " + area + " 1 1 1 result"), -1);
    EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds + 1);

    // The second claim takes the cop again, and counts it again.
    EXPECT_EQ(Run("ClaimAnyPedInArea " + area + " result"), HandleOf(cop));
    EXPECT_EQ(Run("ClaimAnyPedInArea " + area + " result"), HandleOf(cop));
    // One claim by type and two of the cop make three, although only two peds are involved.
    EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds + 3);
    // The peds at x = 10 are outside in x, and the cop at y = 0 is outside in y.
    EXPECT_EQ(Run("ClaimAnyPedInArea 11 1 30 5 result"), -1);
}

TEST_F(AreaSearchCommandsTest, AMissionCountsEveryClaimOfAPedButListsItOnce) {
    CPed* ped = AddPedAtPlayerHeight(10.0f, 0.0f, 0.0f);
    const int missionPeds = CPedPopulation::numMissionPeds;
    script.Start(R"(
            global first second
            LoadAndLaunchMission job
            TerminateThisThread
        mission job
            ClaimAnyPedInArea 5 -5 20 5 first
            ClaimAnyPedInArea 5 -5 20 5 second)");
    script.Step(2);
    ASSERT_EQ(script.Int("first"), HandleOf(ped));
    EXPECT_EQ(script.Int("second"), HandleOf(ped));
    EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds + 2);
    // The mission does not call RunMissionCleanup, so its list can still be read after both
    // claims.
    const auto& entries = CScriptEngine::cleanupList.entries;
    EXPECT_EQ(
        std::count_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.handle == HandleOf(ped); }),
        1);
}

TEST_F(AreaSearchCommandsTest, VehicleSearchesTellTrafficFromTheRest) {
    CVehicle* traffic = AddTrafficCar({10.0f, 0.0f, 0.0f});
    CVehicle* mission = AddCar(EntityStatus::Abandoned, {14.0f, 0.0f, 0.0f});
    CVehicle* outside = AddTrafficCar({40.0f, 0.0f, 0.0f});
    const std::string area = "5 -5 20 5 ";
    // Only the first car is both Random and inside the box, with its own model number or with -1
    // for any model. GetVehicleInArea is not limited to traffic and gives the other car. The cars
    // at x = 14 and x = 40 lie just outside the boxes that start at 15 and 41.
    const std::pair<std::string, int32_t> cases[] = {
        {"GetRandomVehicleInArea " + area + std::to_string(kSaloon) + " result", HandleOf(traffic)},
        {"GetRandomVehicleInArea " + area + "-1 result", HandleOf(traffic)},
        {"GetRandomVehicleInArea " + area + "131 result", -1},
        {"GetRandomVehicleInArea 15 -5 20 5 -1 result", -1},
        {"GetVehicleInArea " + area + "result", HandleOf(mission)},
        {"GetVehicleInArea 41 -5 60 5 result", -1},
    };
    for (const auto& [command, expected] : cases) {
        EXPECT_EQ(Run(command), expected) << command;
    }
    // Unlike the claims of peds, finding a vehicle this way does not make it a mission entity.
    EXPECT_EQ(traffic->creationType, eVehicleCreationType::Random);

    traffic->doorLock = outside->doorLock = eDoorLock::Locked;
    Run("UnlockVehiclesInArea " + area);
    EXPECT_EQ(traffic->doorLock, eDoorLock::Unlocked);
    EXPECT_EQ(outside->doorLock, eDoorLock::Locked);
}

TEST_F(AreaSearchCommandsTest, APedOfTheModelMustStandInTheBoxAroundThePlayer) {
    CPed* ped = AddPedAtPlayerHeight(3.0f, 0.0f, 0.0f);
    const std::string model = std::to_string(ped->modelIndex);
    const std::string test = " \n GotoIfFalse end \n SetVar result 1 \n end:";
    // The ped is 3 away along x, so a reach of 4 finds him and 2 does not. Either of the two model
    // numbers may match.
    EXPECT_EQ(Run("IsPedOfModelNearPlayer3D 0 4 1 0 " + model + " 1" + test), 1);
    EXPECT_EQ(Run("IsPedOfModelNearPlayer3D 0 4 1 0 1 " + model + test), 1);
    EXPECT_EQ(Run("IsPedOfModelNearPlayer3D 0 2 1 0 " + model + " 1" + test), -2);
    // The reach in height is 0, so even 0.1 above the player's origin is too much.
    ped->SetPosition(ped->GetPosition() + CVector(0.0f, 0.0f, 0.1f));
    EXPECT_EQ(Run("IsPedOfModelNearPlayer3D 0 4 1 0 " + model + " 1" + test), -2);

    // In a car, the box is centred on the car, not on his seat.
    CPlayerPed* player = GetCurrentPlayerPed();
    CAutomobile* car = AddCar(EntityStatus::Player, {20.0f, 0.0f, 0.0f});
    player->vehicle = car;
    player->inVehicle = true;
    // Only the fields are set, so the player's own position stays near the origin, about 20 from
    // the car. The ped is within 2 of the car but not of the player, which is why clearing
    // inVehicle turns the answer round.
    ped->SetPosition(car->GetPosition() + CVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Run("IsPedOfModelNearPlayer3D 0 2 1 0 " + model + " 1" + test), 1);
    player->inVehicle = false;
    EXPECT_EQ(Run("IsPedOfModelNearPlayer3D 0 2 1 0 " + model + " 1" + test), -2);
}

} // namespace
