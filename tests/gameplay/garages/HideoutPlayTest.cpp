/*
 * Follows cars through a hideout's records, once by way of the whole game and once by calling the
 * storing directly. The first test parks two cars, saves, empties the records, loads, and opens
 * the door again, comparing the same short description of the cars at each stage. The second puts
 * four cars of different origin and bomb state inside and checks which are taken into the records
 * and what one of them is when restored. Both expect the new game's second garage to be a hideout.
 */
#include "base/ByteWriter.h"
#include "gameplay/garages/GarageSystem.h"
#include "host/save/SaveGame.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"
#include "vehicles/HandlingData.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The part of a car that can be read both from a stored record and from a vehicle in the world, so
// that the two can be compared directly.
struct KeptCar {
    int model = 0;
    uint8_t primary = 0;
    uint8_t secondary = 0;
    bool operator==(const KeptCar&) const = default;
};

// Empty records are left out, so an empty result means that the slot holds no cars.
std::vector<KeptCar> Records(int slot) {
    std::vector<KeptCar> cars;
    for (const CStoredCar& car : CGarageSystem::storedCars[static_cast<size_t>(slot)]) {
        if (!car.IsEmpty()) {
            cars.push_back({car.model, car.primaryColour, car.secondaryColour});
        }
    }
    return cars;
}

// A vehicle counts by its position point alone, so one that merely reaches in through the doorway
// is not listed.
std::vector<CVehicle*> VehiclesInside(const CGarage& garage) {
    std::vector<CVehicle*> inside;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (garage.IsPointInside(vehicle->GetPosition())) {
            inside.push_back(vehicle);
        }
    }
    return inside;
}

// Records and vehicle pool each give the cars in an order of their own, so lists are put in order
// of model before they are compared.
void Sorted(std::vector<KeptCar>& cars) {
    std::sort(cars.begin(), cars.end(), [](const KeptCar& a, const KeptCar& b) { return a.model < b.model; });
}

/// Two cars left in the open hideout go into its records when the game is saved, with their models and colours, and
/// come back from a load: the hideout then opens with the two cars standing in it.
TEST(Play, TwoCarsInAHideoutSurviveASaveAndALoad) {
    // Declared before the game so that it is destroyed after it: the folder has to last as long as
    // the game that saves into it.
    const test::TempDir user;
    test::GameFixture game({.userFolder = user.Path(), .pixels = std::getenv("HALDEN_TEST_PICTURES") != nullptr});
    game.StartNewGame();
    game.Step(30);
    ASSERT_GE(CGarageSystem::numGarages, 2u);
    // This refers to a place in the static table, so after the load it shows the loaded garage.
    // The player pointer has no such standing and is fetched again.
    CGarage& hideout = CGarageSystem::garages[1];
    ASSERT_TRUE(hideout.IsHideout());
    const int slot = hideout.HideoutSlot();

    CPlayerPed* player = GetCurrentPlayerPed();
    const CVector2D centre = hideout.rectangle.Centre();
    // The rectangle's top is its edge of lowest y, on the door's side: subtracting 2 puts the
    // player just outside, and the cars further down go inside by adding to it.
    player->Teleport({centre.x, hideout.rectangle.top - 2.0f, hideout.baseCorner.z + 1.0f});
    ASSERT_TRUE(game.StepUntil([&] { return hideout.state == eGarageState::Open; }, 300));

    std::vector<CVehicle*> cars;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle->IsCar() && !vehicle->handling->Has(HandlingFlag::Heli) &&
            vehicle->creationType == eVehicleCreationType::Mission && cars.size() < 2) {
            cars.push_back(vehicle);
        }
    }
    ASSERT_EQ(cars.size(), 2u);
    for (size_t i = 0; i < cars.size(); ++i) {
        // Script cars are not kept; these two are as if the player had brought them.
        cars[i]->creationType = eVehicleCreationType::Random;
        // The first car gets colours 3 and 4, the second 5 and 6, the values written out in the
        // expected list. The cars stand 3 and 8.5 units in from the door's edge.
        cars[i]->primaryColour = static_cast<uint8_t>(3 + 2 * i);
        cars[i]->secondaryColour = static_cast<uint8_t>(4 + 2 * i);
        cars[i]->Teleport(
            {centre.x, hideout.rectangle.top + 3.0f + 5.5f * static_cast<float>(i), hideout.baseCorner.z + 1.0f});
        cars[i]->SetHeading(0.0f);
    }
    // Noted before the save, because storing takes the vehicles out of the world and the pointers
    // in cars must not be followed afterwards.
    std::vector<KeptCar> left = {{cars[0]->modelIndex, 3, 4}, {cars[1]->modelIndex, 5, 6}};
    Sorted(left);
    game.Step(20);

    ASSERT_TRUE(SaveGame_SaveToSlot(0, true));
    // No step is run between the save and these checks, so the save itself has to shut the hideout
    // and store its cars without waiting for the door.
    EXPECT_EQ(hideout.state, eGarageState::Closed);
    std::vector<KeptCar> stored = Records(slot);
    Sorted(stored);
    EXPECT_EQ(stored, left);
    EXPECT_TRUE(VehiclesInside(hideout).empty());
    if (const char* folder = std::getenv("HALDEN_TEST_PICTURES")) {
        player->Teleport({centre.x, hideout.rectangle.top - 12.0f, hideout.baseCorner.z + 1.0f});
        player->heading = player->targetHeading = 0.0f;
        player->SetHeadingMatrix();
        game.Step(20);
        game.SaveScreenshot(std::string(folder) + "/hideout_shut.png");
        // Puts the player back by the door, so that the rest of the test starts from the same
        // place with or without pictures.
        player->Teleport({centre.x, hideout.rectangle.top - 2.0f, hideout.baseCorner.z + 1.0f});
    }
    ByteWriter first;
    ByteWriter second;
    CGarageSystem::SaveCars(first);
    CGarageSystem::SaveCars(second);
    EXPECT_EQ(first.Bytes().size(), 9668u);
    EXPECT_EQ(first.Bytes(), second.Bytes());

    // With the slot emptied in memory, the cars found after the load can only come from the save
    // file.
    CGarageSystem::storedCars[static_cast<size_t>(slot)] = {};
    ASSERT_TRUE(game.LoadGame(0));
    game.Step(10);
    std::vector<KeptCar> loaded = Records(slot);
    Sorted(loaded);
    EXPECT_EQ(loaded, left);

    player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    player->Teleport({centre.x, hideout.rectangle.top - 2.0f, hideout.baseCorner.z + 1.0f});
    ASSERT_TRUE(game.StepUntil([&] { return hideout.state == eGarageState::Open; }, 600));
    std::vector<KeptCar> back;
    for (const CVehicle* vehicle : VehiclesInside(hideout)) {
        back.push_back({vehicle->modelIndex, vehicle->primaryColour, vehicle->secondaryColour});
    }
    Sorted(back);
    EXPECT_EQ(back, left);
    // Records are used up when their cars are put back in the world; if they stayed, the next save
    // or opening could produce the same cars twice.
    EXPECT_TRUE(Records(slot).empty());
}

/// When the door shuts, a car with a bomb and a car of the script stay where they stand; a plain car and a script car
/// marked as storable go into the records and leave the world. The storable one's bomb, whatever its kind, comes
/// back as a timer bomb, and the car as a mission car that may be kept again.
TEST(Play, AShutHideoutKeepsBombCarsAndScriptCarsOutOfItsRecords) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    game.Step(30);
    ASSERT_GE(CGarageSystem::numGarages, 2u);
    const CGarage& hideout = CGarageSystem::garages[1];
    ASSERT_TRUE(hideout.IsHideout());

    int model = 0;
    for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle->IsCar() && !vehicle->handling->Has(HandlingFlag::Heli)) {
            model = vehicle->modelIndex;
        }
    }
    ASSERT_NE(model, 0);
    const CVector2D centre = hideout.rectangle.Centre();
    // All four cars are put on the same spot. That works here because no step is run before they
    // are stored, so they never get to push each other apart.
    const auto place = [&](eVehicleCreationType creation, eBombType bomb, bool storable) {
        auto* car = new CAutomobile(model, creation);
        car->bombType = bomb;
        car->stateFlags.Set(VehicleStateFlag::StorableInGarage, storable);
        car->SetPosition({centre.x, hideout.rectangle.top + 3.0f, hideout.baseCorner.z + 1.0f});
        car->SetHeading(0.0f);
        CWorldGrid::AddEntity(car);
        return car;
    };
    // The results for this car and the last one are not kept, since both are about to be stored
    // and their pointers would be left dangling.
    place(eVehicleCreationType::Random, eBombType::None, false);
    CVehicle* bombed = place(eVehicleCreationType::Random, eBombType::Remote, false);
    CVehicle* scripted = place(eVehicleCreationType::Mission, eBombType::None, false);
    place(eVehicleCreationType::Mission, eBombType::IgnitionArmed, true);

    std::array<CStoredCar, CGarageSystem::kCarsPerHideout> records{};
    // Storing goes into a local array, so the hideout's own slot in the table is not touched.
    hideout.StoreCarsInside(records.data(), CGarageSystem::kCarsPerHideout);

    std::vector<CVehicle*> left = VehiclesInside(hideout);
    // The pool's order need not be the order of creation, so both lists are sorted by address.
    std::sort(left.begin(), left.end());
    std::vector<CVehicle*> expected = {bombed, scripted};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(bombed->AsCar()->bombType, eBombType::Remote);

    ASSERT_EQ(std::count_if(records.begin(), records.end(), [](const CStoredCar& car) { return !car.IsEmpty(); }), 2);
    // Of the two stored cars only the storable script car had a bomb, so this flag is enough to
    // find its record.
    const auto kept = std::find_if(records.begin(), records.end(),
                                   [](const CStoredCar& car) { return car.HasFlag(StoredCarFlag::CarriesBomb); });
    ASSERT_NE(kept, records.end());
    EXPECT_TRUE(kept->HasFlag(StoredCarFlag::StorableMission));
    CVehicle* back = kept->Restore();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->AsCar()->bombType, eBombType::Timer);
    EXPECT_EQ(back->creationType, eVehicleCreationType::Mission);
    EXPECT_TRUE(back->stateFlags.Test(VehicleStateFlag::StorableInGarage));
    // The restored car belongs to this test, which has to delete it.
    delete back;
}

} // namespace
