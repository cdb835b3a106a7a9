/*
 * Checks who may sit in a car, which cars may be removed and when a car counts as at rest. Seats
 * are filled and emptied through the car's own calls, while the removal cases write the creation
 * type, driver, driver state and door mask straight into one reused car. Seat numbers here are
 * passenger seats counted from 0, so the driver takes none of them.
 */
#include "base/MathUtil.h"
#include "support/CarFixture.h"

namespace {

using VehicleOccupants = test::CarFixture;

TEST_F(VehicleOccupants, APassengerTakesOnlyAFreeSeatOfTheModel) {
    CAutomobile* car = AddCar(EntityStatus::Physics);
    ASSERT_GT(car->maxPassengers, 1);
    CPed* first = AddPed({3.0f, 0.0f, 0.0f});
    CPed* second = AddPed({3.0f, 2.0f, 0.0f});
    EXPECT_FALSE(car->SeatPassenger(first, car->maxPassengers));
    EXPECT_FALSE(car->SeatPassenger(first, -1));
    EXPECT_TRUE(car->SeatPassenger(first, 1));
    EXPECT_FALSE(car->SeatPassenger(second, 1));
    EXPECT_EQ(car->numPassengers, 1);
    EXPECT_TRUE(car->SeatPassengerAnywhere(second));
    EXPECT_EQ(car->SeatOf(second), 0);
    car->UnseatPassenger(first);
    // Unseating the same ped twice must not lower the count twice: the second ped still sits in
    // seat 0, so one passenger remains.
    car->UnseatPassenger(first);
    EXPECT_EQ(car->numPassengers, 1);
    EXPECT_FALSE(car->IsPassenger(first));
}

TEST_F(VehicleOccupants, OnlyTrafficAndParkedCarsWithNobodyBusyInsideCanBeRemoved) {
    const struct {
        eVehicleCreationType creation;
        ePedState driverState; // Idle stands for no driver.
        bool missionDriver;
        uint8_t doorsGettingOut;
        bool removable;
    } cases[] = {
        {eVehicleCreationType::Parked, ePedState::Dead, false, 0, true},
        {eVehicleCreationType::Parked, ePedState::Idle, false, DoorUse::FrontLeft, false},
        {eVehicleCreationType::Random, ePedState::InVehicle, false, 0, true},
        {eVehicleCreationType::Random, ePedState::InVehicle, true, 0, false},
        {eVehicleCreationType::Random, ePedState::Wander, false, 0, false},
        {eVehicleCreationType::Mission, ePedState::Idle, false, 0, false},
        {eVehicleCreationType::Permanent, ePedState::Idle, false, 0, false},
    };
    CAutomobile* car = AddCar(EntityStatus::Physics);
    CPed* ped = AddPed({5.0f, 0.0f, 0.0f});
    for (const auto& row : cases) {
        car->creationType = row.creation;
        car->doorsGettingOut = row.doorsGettingOut;
        // The pointer is written without seating the ped, so even a wandering ped can be the
        // driver; being neither dead nor settled in the car, he blocks its removal.
        car->driver = row.driverState == ePedState::Idle ? nullptr : ped;
        ped->state = row.driverState;
        ped->createdBy = row.missionDriver ? ePedCreationType::Mission : ePedCreationType::Random;
        EXPECT_EQ(car->IsRemovable(), row.removable) << static_cast<int>(row.creation);
    }
    car->driver = nullptr;
}

TEST_F(VehicleOccupants, ACarAtRestMayRollButNotSlideOnItsSide) {
    CAutomobile* car = AddCar(EntityStatus::Physics);
    car->moveSpeed = {0.0f, 0.5f, 0.0f};
    EXPECT_FALSE(car->IsAtRest());
    EXPECT_TRUE(car->IsAtRest(true));
    // A quarter turn about the long axis lays the car on its side. The speed is still 0.5 along Y,
    // so what passed as rolling a moment ago now counts as sliding.
    car->matrix.SetRotateYKeepPosition(kPi / 2.0f);
    EXPECT_FALSE(car->IsAtRest(true));
    car->moveSpeed = {};
    EXPECT_TRUE(car->IsAtRest(true));
}

} // namespace
