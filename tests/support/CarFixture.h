#pragma once

#include "control/Pad.h"
#include "support/PedFixture.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/automobile/Automobile.h"

namespace test {

/// A level road 500 units across, and a hand-made rear-wheel-drive saloon with every door, bumper and lamp.
class CarFixture : public PedFixture {
public:
    /// Fills the table with the saloon's record and makes it the game's.
    static void UseHandling(CHandlingTable& table);
    /// Gives a model number the saloon's shape and handling.
    static void DefineCar(int model);

protected:
    static constexpr int kSaloon = 132;

    CarFixture();
    ~CarFixture() override;

    /// Faces north, with its wheels on the ground at the point.
    static CAutomobile* AddCar(EntityStatus status, const CVector& ground = {}, int model = kSaloon);

    CHandlingTable handlingTable;
    CHandlingData& handling = handlingTable.records[0];
    CPadState& pad = CPad::Player().NewState;
};

} // namespace test
