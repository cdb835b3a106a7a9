/*
 * Checks commands that change a ped's state: accuracy, health, claiming and dismissing, and
 * warping him out of a vehicle. The fixture makes one ped and hands his handle to a new script on
 * each run. He is the same ped throughout a test, so loops put back whatever the case before has
 * changed. Peds made or claimed by a script are found through the handles it leaves in `result`
 * and `player`.
 */
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "support/VectorMatchers.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

#include <string>

namespace {

class PedStateCommandsTest : public test::CarFixture {
protected:
    void Run(const std::string& source) {
        script.Start("global ped result player \n SetVar ped " + std::to_string(CPools::GetPedHandle(ped)) + "\n" +
                     source);
        script.Step();
    }

    CPed* ped = AddPed({0.0f, 0.0f, 0.0f});
    test::ScriptRunner script{bundle};
};

TEST_F(PedStateCommandsTest, AccuracyCountsTheLowByteAndStopsAtAHundred) {
    // The stored value is not the given one: 40 becomes 50. 256 has a low byte of 0 and gives 0,
    // while -1 has a low byte of 255 and stops at 100.
    const std::pair<int, int> cases[] = {{40, 50}, {200, 100}, {256, 0}, {-1, 100}};
    for (const auto& [given, stored] : cases) {
        Run("SetPedAccuracy ped " + std::to_string(given));
        EXPECT_EQ(ped->attack.accuracy, stored) << given;
    }
}

TEST_F(PedStateCommandsTest, HealthAddedToAPedStaysWithinNoneAndAHundred) {
    const std::pair<int, float> cases[] = {{-500, 0.0f}, {500, 100.0f}, {-30, 70.0f}};
    for (const auto& [amount, health] : cases) {
        // Every case starts from full health; without this the -500 would leave 0 for the next
        // one. -30 then gives 70.
        ped->health = 100.0f;
        Run("AddPedHealth ped " + std::to_string(amount));
        EXPECT_EQ(ped->health, health) << amount;
    }
}

TEST_F(PedStateCommandsTest, AClaimNeverTakesTheSamePedTwiceNorOneOfTheWrongKind) {
    CPed* second = AddPed({3.0f, 0.0f, 0.0f});
    CPed* gangster = AddPed({4.0f, 0.0f, 0.0f}, 0.0f, ePedType::Gang1);
    // `player` is only a spare variable here. It saves the first handle before the second claim
    // overwrites `result`.
    Run(R"(
        ClaimRandomPedInArea -10 -10 10 10 1 0 0 result
        SetVar player result
        ClaimRandomPedInArea -10 -10 10 10 1 0 0 result)");

    const int32_t first = script.Int("player");
    const int32_t next = script.Int("result");
    // Which of the two civilians is claimed first does not matter, only that both are and neither
    // comes twice.
    EXPECT_THAT((std::array{first, next}),
                testing::UnorderedElementsAre(CPools::GetPedHandle(ped), CPools::GetPedHandle(second)));
    EXPECT_EQ(ped->createdBy, ePedCreationType::Mission);
    EXPECT_EQ(gangster->createdBy, ePedCreationType::Random);

    // The gangster is still in the area and unclaimed, but he is not of the kind asked for, so
    // nobody is left to claim.
    Run("ClaimRandomPedInArea -10 -10 10 10 1 0 0 result");
    EXPECT_EQ(script.Int("result"), -1);
}

TEST_F(PedStateCommandsTest, ARandomPedIsAMissionPedAndAFullPoolMakesNone) {
    Run("CreateRandomPed 10 10 0 result");
    const CPed* made = CPools::GetPedFromHandle(script.Int("result"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->createdBy, ePedCreationType::Mission);
    // The script gave height 0, but the ped's position is about 1 above that, hence the wide
    // tolerance.
    EXPECT_THAT(made->GetPosition(), test::IsNear({10.0f, 10.0f, 1.0f}, 0.5f));

    // AddPed returns null once there is no room for another ped, so the loop ends with the pool
    // full.
    while (AddPed({50.0f, 50.0f, 0.0f}) != nullptr) {
    }
    Run("CreateRandomPed 10 10 0 result");
    EXPECT_EQ(script.Int("result"), -1);
}

TEST_F(PedStateCommandsTest, ADismissedMissionPedGoesBackToTheStreet) {
    ped->createdBy = ePedCreationType::Mission;
    Run("DismissPed ped");
    EXPECT_EQ(ped->createdBy, ePedCreationType::Random);
    EXPECT_TRUE(ped->pedFlags.Test(PedFlag::FadingOut));
}

TEST_F(PedStateCommandsTest, APlayerOnFootHasNoVehicle) {
    // `result` is set to 5 first, so that the -1 must have been written by the command.
    Run("CreatePlayer 0 20 0 -100 player \n SetVar result 5 \n GetPlayerVehicle 0 result");
    ASSERT_NE(GetCurrentPlayerPed(), nullptr);
    EXPECT_EQ(script.Int("result"), -1);
}

TEST_F(PedStateCommandsTest, AWarpOutOfAVehicleFreesTheWayItWasLeaving) {
    CAutomobile* car = AddCar(EntityStatus::Physics, {5.0f, 0.0f, 0.0f});
    car->doors[CarDoor::FrontLeft].Open(1.0f);
    ASSERT_FALSE(car->IsDoorClosed(CarDoor::FrontLeft));
    auto* bike = new CBike(FixedModel::FirstBike, eVehicleCreationType::Mission);
    // A car's driver holds his own door; a rider holds both bits of his side of the saddle.
    const std::pair<CVehicle*, uint8_t> cases[] = {
        {car, DoorUse::FrontLeft},
        {bike, DoorUse::FrontLeft | DoorUse::FrontRight},
    };
    for (const auto& [vehicle, held] : cases) {
        // The same ped is seated again for each vehicle, because the warp of the case before has
        // taken him out.
        vehicle->SetDriver(ped);
        ped->inVehicle = true;
        ped->vehicle = vehicle;
        ped->doorId = eVehicleDoorId::FrontLeft;
        ped->SetState(ePedState::InVehicle);
        // Marks him as climbing out when the warp comes. The bits have to be released by the warp,
        // or the way out would stay taken with nobody using it.
        vehicle->doorsGettingOut = held;
        Run("WarpPedFromVehicleToPoint ped 20 20 0");
        EXPECT_EQ(int{vehicle->doorsGettingOut}, 0) << vehicle->IsBike();
        EXPECT_FALSE(ped->inVehicle);
    }
}

} // namespace
