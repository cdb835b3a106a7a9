/*
 * Covers the commands that put a driver or passengers into a car: who sits where, what the script
 * gets back, and what the engine counts and lists for the mission. Scripts create the car and its
 * crew, and the tests then turn the handles held in script globals into C++ objects through the
 * pools. A refusal is told by -1 in the result, whereas a dead car handle leaves the result as it
 * was.
 */
#include "peds/population/PedPopulation.h"
#include "script/ScriptEngine.h"
#include "support/CarFixture.h"
#include "support/ScriptRunner.h"
#include "world/Pools.h"

#include <gmock/gmock.h>

namespace {

class VehicleCrewCommandsTest : public test::CarFixture {
protected:
    void Run(const std::string& source) {
        script.Start("const CAR " + std::to_string(kSaloon) + "\n global car ped other result \n" + source);
        script.Step();
    }

    CPed* Ped(const char* name = "ped") const { return CPools::GetPedFromHandle(script.Int(name)); }
    CVehicle* Car() const { return CPools::GetVehicleFromHandle(script.Int("car")); }

    test::ScriptRunner script{bundle};
};

TEST_F(VehicleCrewCommandsTest, ADriverMadeForACarDrivesItToThePoint) {
    // The counter is static and shared, so the test compares it with its value beforehand instead
    // of with a fixed number.
    const int missionPeds = CPedPopulation::numMissionPeds;
    Run(R"(
        CreateVehicle CAR 0 0 -100 car
        CreateRandomDriver car ped
        SetVehicleCruiseSpeed car 10
        SetVehicleGoToPoint car 0 60 -100)");
    CPed* driver = Ped();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(Car()->driver.Get(), driver);
    EXPECT_EQ(driver->OccupiedVehicle(), Car());
    EXPECT_EQ(driver->state, ePedState::InVehicle);
    EXPECT_EQ(driver->createdBy, ePedCreationType::Mission);
    EXPECT_FALSE(driver->pedFlags.Test(PedFlag::ReactsToThreats));
    EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds + 1);

    // The car is sent to y = 60 and the wait ends once it has passed 50, so it need not stop
    // exactly on the point. Staying within 3 of x = 0 shows that it kept to the straight way.
    EXPECT_TRUE(StepUntil([&] { return Car()->GetPosition().y > 50.0f; }, 1500));
    EXPECT_LT(std::abs(Car()->GetPosition().x), 3.0f);

    // The handle is read from the old script while the text for the new one is being put together,
    // since `car` is declared again there.
    script.Start("global car dead \n SetVar car " + std::to_string(script.Int("car")) +
                 "\n ExplodeVehicle car \n IsVehicleDead car \n GotoIfFalse end \n SetVar dead 1 \n end:");
    script.Step();
    EXPECT_EQ(script.Int("dead"), 1);
}

TEST_F(VehicleCrewCommandsTest, APassengerTakesTheSeatAskedForOrNoneAtAll) {
    // The saloon has three seats beside and behind the driver.
    const std::pair<std::string, int> cases[] = {{"-1", 0}, {"2", 2}, {"3", -1}, {"-7", 0}, {"999", -1}};
    // The second number is the expected index in `passengers`, or -1 for nobody. Negative seats
    // take the first free one, so -1 and -7 both give 0; seats 0 to 2 exist, so 3 and 999 are
    // refused.
    for (const auto& [seat, expected] : cases) {
        // Both counts are taken before the attempt, so that a refused seat can be shown to leave
        // no ped behind in the pool or in the mission count.
        const int peds = CPools::PedPool->CountUsed();
        const int missionPeds = CPedPopulation::numMissionPeds;
        Run("CreateVehicle CAR 0 0 -100 car \n CreateRandomPassenger car " + seat + " ped");
        ASSERT_NE(Car(), nullptr);
        if (expected < 0) {
            EXPECT_EQ(script.Int("ped"), -1) << seat;
            EXPECT_EQ(CPools::PedPool->CountUsed(), peds) << seat;
            EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds) << seat;
        } else {
            ASSERT_NE(Ped(), nullptr) << seat;
            EXPECT_EQ(Car()->passengers[static_cast<size_t>(expected)].Get(), Ped()) << seat;
            EXPECT_EQ(Ped()->OccupiedVehicle(), Car()) << seat;
            EXPECT_EQ(CPedPopulation::numMissionPeds, missionPeds + 1) << seat;
        }
        // The next round creates its car at the same point, so this one has to go first.
        CWorldGrid::DestroyEntity(Car());
    }
}

TEST_F(VehicleCrewCommandsTest, ATakenSeatAFullPoolAndADeadCarMakeNobody) {
    Run(R"(
        CreateVehicle CAR 0 0 -100 car
        CreateRandomPassenger car 1 other
        CreateRandomPassenger car 1 ped)");
    EXPECT_NE(Ped("other"), nullptr);
    EXPECT_EQ(script.Int("ped"), -1);

    // The loop has no body: it adds peds until AddPed returns null, which means that the pool is
    // full.
    while (AddPed({50.0f, 50.0f, 0.0f}) != nullptr) {
    }
    // Kept in C++ because each Run declares the globals again, and because the handle is needed
    // once more after the car is destroyed.
    const int32_t car = script.Int("car");
    Run("SetVar car " + std::to_string(car) + "\n CreateRandomDriver car ped");
    EXPECT_EQ(script.Int("ped"), -1);
    EXPECT_EQ(Car()->driver.Get(), nullptr);

    // A dead handle leaves the result alone, and the commands behind it still run.
    CWorldGrid::DestroyEntity(Car());
    // The marker 77 tells "left alone" apart from "refused", which would have written -1. `result`
    // is set last to show that the script went on past both commands.
    Run("SetVar car " + std::to_string(car) +
        "\n SetVar ped 77 \n SetVar other 77 \n CreateRandomDriver car ped \n CreateRandomPassenger car -1 other"
        "\n SetVar result 1");
    EXPECT_EQ(script.Int("ped"), 77);
    EXPECT_EQ(script.Int("other"), 77);
    EXPECT_EQ(script.Int("result"), 1);
}

TEST_F(VehicleCrewCommandsTest, AMissionListsItsCrewForTheCleanUp) {
    Run(R"(
            LoadAndLaunchMission job
            TerminateThisThread
        mission job
            CreateVehicle CAR 0 0 -100 car
            CreateRandomDriver car ped
            CreateRandomPassenger car -1 other)");
    // Run has already made one step, in which the first script launches the mission; this further
    // step lets the mission's own lines run.
    script.Step();
    ASSERT_TRUE(Ped() != nullptr && Ped("other") != nullptr);
    // An entry has to match in both kind and handle. Expecting exactly one catches a ped that was
    // never listed as well as one listed twice.
    const auto listed = [&](const char* name) {
        const auto& entries = CScriptEngine::cleanupList.entries;
        return std::count_if(entries.begin(), entries.end(), [&](const CMissionCleanupList::Entry& entry) {
            return entry.kind == CleanupKind::Ped && entry.handle == script.Int(name);
        });
    };
    EXPECT_EQ(listed("ped"), 1);
    EXPECT_EQ(listed("other"), 1);
}

} // namespace
