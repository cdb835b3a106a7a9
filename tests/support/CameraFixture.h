#pragma once

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "gameplay/weapons/WeaponData.h"
#include "support/TestWorld.h"
#include "vehicles/HandlingData.h"
#include "vehicles/HandlingTable.h"

#include <gtest/gtest.h>

class CPlayerPed;

namespace test {

/// The camera over level ground, with the player standing at the origin and facing north. Only the camera runs:
/// the tests move people and vehicles themselves.
class CameraFixture : public testing::Test {
protected:
    static constexpr CVector kStart{0.0f, 0.0f, 1.0f};
    static constexpr CVector kCarMin{-1.0f, -2.0f, -0.5f};
    static constexpr CVector kCarMax{1.0f, 2.0f, 1.0f};

    CameraFixture();
    ~CameraFixture() override;

    /// Frames of one time step. The player's vehicle moves at its speed, and every frame's matrix must be sound.
    void Step(int frames = 1);
    void Press(CPad::Word button);

    /// Gives a new vehicle a body and handling, and adds it to the world.
    template <class Vehicle>
    Vehicle* AddVehicle(Vehicle* vehicle, const CVector& position = kStart) {
        vehicle->handling = &handling;
        vehicle->DestroyInstance();
        return TestWorld::Place(vehicle, vehicleModel, position);
    }
    CVehicle* AddCar(const CVector& position = kStart);
    void Board(CVehicle* vehicle);
    /// Boards a new car and lets the camera settle behind it.
    CVehicle* Drive();

    TestWorld world;
    WeaponTables weaponTables;
    CHandlingTable handlingTable;
    CHandlingData handling;
    int vehicleModel = 0;
    CPlayerPed* player = nullptr;
    SceneCamera* lens = nullptr;
    CPad& pad = CPad::Player();
    CCameraView& view = gCamera.ActiveView();
};

} // namespace test
