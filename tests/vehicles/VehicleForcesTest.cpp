// Tyres, flight, rotors and floating, on the hand-made saloon over a flat road.

#include "effects/water/WaterSurface.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/CarFixture.h"
#include "vehicles/Boat.h"
#include "vehicles/BuoyancyProbe.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <cmath>
#include <vector>

namespace {

class VehicleForces : public test::CarFixture {
protected:
    VehicleForces() {
        CVehicle::carWheelSlid = false;
        CVehicle::bikeWheelSlid = false;
    }
    ~VehicleForces() override {
        CVehicle::carWheelSlid = false;
        CVehicle::bikeWheelSlid = false;
    }

    /// The rear left wheel of a car facing north, touching the road below its centre.
    static WheelLoad Wheel(int wheel, const CVector& contactSpeed, float drive, float brake, float grip) {
        return {.forward = {0.0f, 1.0f, 0.0f},
                .right = {1.0f, 0.0f, 0.0f},
                .contactSpeed = contactSpeed,
                .contactPoint = {-0.8f, -1.4f, -0.6f},
                .wheelsOnGround = 4,
                .wheel = wheel,
                .drive = drive,
                .brake = brake,
                .grip = grip};
    }

    CFlyingHandlingData& flyer = handlingTable.flyingRecords[0];
};

TEST_F(VehicleForces, ATyreGripsRollsLocksAndSpinsByItsLoad) {
    // Grip 0.01 per step. A wheel that slides for the first time keeps 0.85 of it; later slides start with all of it.
    const struct {
        bool slidBefore;
        int wheel;
        eWheelState stateIn;
        CVector contactSpeed;
        float drive, brake;
        eWheelState stateOut;
        CVector push; // The change of the car's speed.
    } cases[] = {
        {false, 1, eWheelState::Rolling, {}, 0.0f, 0.0f, eWheelState::Rolling, {}},
        // The brake wants -0.1 / 4 per wheel; more than the grip, so it locks.
        {false, 1, eWheelState::Rolling, {0.0f, 0.1f, 0.0f}, 0.0f, 0.02f, eWheelState::Locked, {0.0f, -0.0085f, 0.0f}},
        {true, 1, eWheelState::Locked, {0.0f, 0.1f, 0.0f}, 0.0f, 0.02f, eWheelState::Locked, {0.0f, -0.0085f, 0.0f}},
        {false, 1, eWheelState::Rolling, {}, 0.02f, 0.0f, eWheelState::Spinning, {0.0f, 0.0085f, 0.0f}},
        {true, 1, eWheelState::Rolling, {}, 0.02f, 0.0f, eWheelState::Spinning, {0.0f, 0.01f, 0.0f}},
        // Side force 0.01 and drive 0.005: over the grip by a factor of sqrt(1.25). The drive passes 0.3 of the grip,
        // but a fast front wheel spins only past 0.6 of it.
        {true,
         0,
         eWheelState::Rolling,
         {-0.04f, 0.2f, 0.0f},
         0.005f,
         0.0f,
         eWheelState::Skidding,
         {0.0089443f, 0.0044721f, 0.0f}},
        {true,
         1,
         eWheelState::Rolling,
         {-0.04f, 0.2f, 0.0f},
         0.005f,
         0.0f,
         eWheelState::Spinning,
         {0.0089443f, 0.0044721f, 0.0f}},
    };
    CAutomobile* car = AddCar(EntityStatus::Physics);
    for (const auto& row : cases) {
        CVehicle::carWheelSlid = row.slidBefore;
        car->moveSpeed = {};
        car->turnSpeed = {};
        eWheelState state = row.stateIn;
        car->ProcessWheel(Wheel(row.wheel, row.contactSpeed, row.drive, row.brake, 0.01f), state);
        EXPECT_EQ(state, row.stateOut) << "wheel " << row.wheel << " drive " << row.drive;
        EXPECT_NEAR(car->moveSpeed.x, row.push.x, 1e-6f);
        EXPECT_NEAR(car->moveSpeed.y, row.push.y, 1e-6f);
        EXPECT_TRUE(CVehicle::carWheelSlid || row.stateIn == eWheelState::Rolling);
    }
}

TEST_F(VehicleForces, BrakingStraightWithTheWholeTorqueShareDoesNotTurnTheCar) {
    CAutomobile* car = AddCar(EntityStatus::Physics);
    for (const float share : {0.0f, 1.0f}) {
        handling.tyreTorqueShare = share;
        car->moveSpeed = {};
        car->turnSpeed = {};
        eWheelState state = eWheelState::Rolling;
        car->ProcessWheel(Wheel(1, {0.0f, 0.1f, 0.0f}, 0.0f, 0.005f, 0.01f), state);
        EXPECT_NEAR(car->moveSpeed.y, -0.005f, 1e-7f);
        if (share == 0.0f) {
            EXPECT_GT(car->turnSpeed.LengthSquared(), 0.0f); // The brake at the wheel pitches the body.
        } else {
            EXPECT_EQ(car->turnSpeed, CVector());
        }
    }
}

TEST_F(VehicleForces, ABikeTyreLosesGripOnceAnyBikeWheelHasSlidAndLeansOffItsSideForce) {
    // A sideways slip of 0.022 asks for 0.0055 of side force against a grip of 0.006.
    const struct {
        bool slidBefore;
        bool noSideForce;
        float sideGripFactor;
        float drive;
        eWheelState stateOut;
        float sidePush;
    } cases[] = {
        {false, false, 1.0f, 0.0f, eWheelState::Rolling, -0.0055f},
        {true, false, 1.0f, 0.0f, eWheelState::Skidding, -0.0051f}, // 0.85 of the grip is left.
        {false, true, 1.0f, 0.0f, eWheelState::Rolling, 0.0f},
        {false, false, 0.5f, 0.0f, eWheelState::Rolling, -0.00255f}, // Leaning: 0.5 x 0.85 of the grip.
        // Driving with 0.002 inside the grip: the side force keeps what the leaned grip leaves beside the drive,
        // sqrt(0.00255^2 - 0.002^2).
        {false, false, 0.5f, 0.002f, eWheelState::Rolling, -0.0015819f},
    };
    CAutomobile* body = AddCar(EntityStatus::Physics);
    for (const auto& row : cases) {
        CVehicle::bikeWheelSlid = row.slidBefore;
        body->moveSpeed = {};
        body->turnSpeed = {};
        eWheelState state = eWheelState::Rolling;
        body->ProcessBikeWheel(Wheel(BikeWheel::Rear, {0.022f, 0.0f, 0.0f}, row.drive, 0.0f, 0.006f),
                               row.sideGripFactor, row.noSideForce, state);
        EXPECT_EQ(state, row.stateOut);
        EXPECT_NEAR(body->moveSpeed.x, row.sidePush, 1e-7f);
        EXPECT_NEAR(body->moveSpeed.y, row.drive, 1e-7f);
    }
    CVehicle::bikeWheelSlid = false;
    eWheelState state = eWheelState::Skidding;
    body->ProcessBikeWheel(Wheel(BikeWheel::Rear, {}, 0.0f, 0.0f, 0.006f), 1.0f, false, state);
    EXPECT_TRUE(CVehicle::bikeWheelSlid);
    EXPECT_FALSE(CVehicle::carWheelSlid);
}

TEST_F(VehicleForces, ARotorCraftWithoutAPilotOnlyLosesSpeed) {
    flyer.moveRes = 0.9f;
    flyer.thrust = 1.0f;
    CAutomobile* craft = AddCar(EntityStatus::Physics);
    craft->moveSpeed = {1.0f, 0.5f, 0.0f};
    craft->FlyingControl(eFlightModel::Rotor);
    EXPECT_NEAR(craft->moveSpeed.x, 0.9f, 1e-6f);
    EXPECT_NEAR(craft->moveSpeed.y, 0.45f, 1e-6f);
    EXPECT_EQ(craft->moveSpeed.z, 0.0f);
    EXPECT_EQ(craft->turnSpeed, CVector());
}

TEST_F(VehicleForces, RotorLiftThinsOutAboveTheCeiling) {
    flyer.moveRes = 1.0f;
    flyer.turnResX = flyer.turnResY = flyer.turnResZ = 1.0f;
    // With the pedals and the stick at rest the rotor lifts 0.45 (toy) or 0.95 of gravity, and the toy gets another
    // half of gravity straight up.
    const struct {
        eFlightModel model;
        float height, climb;
    } cases[] = {
        {eFlightModel::ToyRotor, 60.0f, 0.004f + 0.45f * 0.008f},
        {eFlightModel::ToyRotor, 90.0f, 0.004f + 0.45f * 0.008f * 0.25f},
        {eFlightModel::Rotor, 80.0f, 0.95f * 0.008f},
        {eFlightModel::Rotor, 90.0f, 0.95f * 0.008f * 0.5f},
    };
    CAutomobile* craft = AddCar(EntityStatus::Player);
    for (const auto& row : cases) {
        craft->SetPosition({0.0f, 0.0f, row.height});
        craft->moveSpeed = {};
        craft->FlyingControl(row.model);
        EXPECT_NEAR(craft->moveSpeed.z, row.climb, 1e-7f) << "at " << row.height;
    }
}

TEST_F(VehicleForces, TheHornHoldsARotorCraftInAHover) {
    flyer.moveRes = 1.0f;
    flyer.turnResX = flyer.turnResY = flyer.turnResZ = 1.0f;
    flyer.pitch = flyer.roll = flyer.yaw = flyer.pitchStab = flyer.rollStab = 0.01f;
    CAutomobile* craft = AddCar(EntityStatus::Player);
    pad.LeftStickX = 127;
    pad.LeftStickY = 127;
    pad.DPadRight = CPadState::kButtonDown;
    craft->FlyingControl(eFlightModel::Rotor);
    EXPECT_GT(craft->turnSpeed.LengthSquared(), 0.0f);

    // Without drift there is nothing to lean against, and the yaw buttons do nothing.
    craft->turnSpeed = {};
    pad.DPadDown = CPadState::kButtonDown;
    craft->FlyingControl(eFlightModel::Rotor);
    EXPECT_EQ(craft->turnSpeed, CVector());
}

TEST_F(VehicleForces, APlaneStickOnADiagonalRollsAsHardAsOnAnAxis) {
    flyer.roll = 0.01f;
    flyer.turnResX = flyer.turnResY = flyer.turnResZ = 1.0f;
    CAutomobile* plane = AddCar(EntityStatus::Player);
    const auto rollFor = [&](int16_t x, int16_t y) {
        pad.LeftStickX = x;
        pad.LeftStickY = y;
        plane->moveSpeed = {0.0f, 0.5f, 0.0f};
        plane->turnSpeed = {};
        plane->FlyingControl(eFlightModel::Plane);
        return plane->turnSpeed.Length();
    };
    const float onAxis = rollFor(127, 0);
    ASSERT_GT(onAxis, 0.0f);
    for (const auto& [x, y] : {std::pair{127, 127}, {-127, 127}, {127, -127}, {-127, -127}}) {
        EXPECT_NEAR(rollFor(static_cast<int16_t>(x), static_cast<int16_t>(y)) / onAxis, std::sqrt(2.0f), 1e-4f);
    }
}

TEST_F(VehicleForces, TheWingedCarKeepsToItsSpeedAndTurnLimits) {
    CAutomobile* car = AddCar(EntityStatus::Player);
    car->moveSpeed = {0.3f, 3.0f, 0.0f};
    car->turnSpeed = {0.5f, 0.0f, 0.3f};
    car->FlyingControl(eFlightModel::WingedCar);
    EXPECT_NEAR(car->moveSpeed.Length(), 1.5f, 1e-5f);
    EXPECT_NEAR(car->turnSpeed.Length(), 0.2f, 1e-5f);
}

TEST_F(VehicleForces, ARotorBouncesOffAWallWhenSlowAndKicksTheCraftWhenFast) {
    const CBuilding* wall = world.AddBlock({4.0f, -1.0f, 0.0f}, {5.0f, 1.0f, 3.0f});
    CAutomobile* craft = AddCar(EntityStatus::Player);
    const struct {
        float before, after;
        bool kicked;
    } cases[] = {{0.05f, -0.05f, false}, {0.1f, 0.1f, false}, {0.2f, 0.15f, true}};
    for (const auto& row : cases) {
        craft->RotorSpeed() = row.before;
        craft->turnSpeed = {};
        craft->damageImpulse = 0.0f;
        craft->RotorBladeHitTest({0.0f, 0.0f, 0.5f}, craft->matrix, 3, 6.15f, 1.0f);
        EXPECT_FLOAT_EQ(craft->RotorSpeed(), row.after) << row.before;
        EXPECT_EQ(craft->turnSpeed.z != 0.0f, row.kicked) << row.before;
        // At least 100 x 0.00033333333 of the mass, whatever impulse the wall took.
        EXPECT_GE(craft->damageImpulse, 100.0f * 0.00033333333f * craft->mass);
        EXPECT_EQ(craft->damageEntity.Get(), wall);
    }
}

TEST_F(VehicleForces, ABladeStrikesAPedOncePerTest) {
    CAutomobile* craft = AddCar(EntityStatus::Player);
    CPed* ped = AddPed({3.0f, 0.0f, 0.0f});
    craft->RotorBladeHitTest({0.0f, 0.0f, 0.5f}, craft->matrix, 3, 6.15f, 1.0f);
    // Thrown away from the craft and up, by one push of 5 however many contacts there were.
    EXPECT_NEAR(ped->moveSpeed.z, 5.0f / ped->mass, 1e-6f);
    EXPECT_GT(ped->moveSpeed.x, 0.0f);
    EXPECT_EQ(craft->RotorSpeed(), 0.0f);
}

TEST_F(VehicleForces, AHelicopterSpinsUpItsRotorAndThenClimbsUnderThrottle) {
    handling.flags |= static_cast<uint32_t>(HandlingFlag::Heli);
    flyer = {.thrust = 0.5f, .moveRes = 0.99f, .turnResX = 0.9f, .turnResY = 0.9f, .turnResZ = 0.9f};
    CAutomobile* craft = AddCar(EntityStatus::Player);
    const float start = craft->GetPosition().z;
    pad.ButtonA = CPadState::kButtonDown;
    int frames = 0;
    while (craft->RotorSpeed() <= CAutomobile::kFlyingRotorSpeed && frames < 300) {
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 150, 2); // 0.001 a frame.
    EXPECT_LT(craft->GetPosition().z, start + 0.1f);
    Step(60);
    EXPECT_GT(craft->GetPosition().z, start + 1.0f);
}

TEST_F(VehicleForces, AFullPedPoolSeatsNobodyButCountsTheSeatUntilTheRecount) {
    CAutomobile* car = AddCar(EntityStatus::Physics);
    car->creationType = eVehicleCreationType::Random;
    std::vector<CPed*> crowd;
    while (CPed* filler = new CPed(ePedType::CivMale)) {
        crowd.push_back(filler);
    }
    EXPECT_EQ(car->CreatePassenger(1), nullptr);
    EXPECT_EQ(car->CreatePassenger(CVehicle::kMaxPassengers), nullptr);
    EXPECT_EQ(car->numPassengers, 1);
    car->RecountPassengers();
    EXPECT_EQ(car->numPassengers, 0);
    for (CPed* filler : crowd) {
        delete filler;
    }
}

class Buoyancy : public VehicleForces {
protected:
    Buoyancy() { CWaterSurface::Init(&sea); }
    ~Buoyancy() override { CWaterSurface::Shutdown(); }

    /// 2 wide, 4 long and 1 high, about its origin.
    int Hull() { return world.AddModel(sample::CollisionShape().AddBox({-1.0f, -2.0f, -0.5f}, {1.0f, 2.0f, 0.5f})); }

    static CObject* AddFloat(int model, float height) {
        auto* object = test::TestWorld::Place(new CObject(model, false), model, {0.0f, 0.0f, height});
        object->flags.Set(EntityFlag::Floating);
        return object;
    }

    static inline const WaterMap sea{}; ///< Level 0 everywhere.
};

TEST_F(Buoyancy, ABodyUnderWaterGetsItsWholeVolumeAndAFlatOneNothing) {
    CObject* sunk = AddFloat(Hull(), -10.0f);
    CVector point(9.0f, 9.0f, 9.0f);
    CVector force;
    ASSERT_TRUE(CBuoyancyProbe::Process(*sunk, point, force, 2.0f));
    EXPECT_FLOAT_EQ(CBuoyancyProbe::volume, 1.0f);
    EXPECT_FLOAT_EQ(force.z, 2.0f);
    EXPECT_NEAR(point.Length(), 0.0f, 1e-5f);

    // The writer pads thin boxes, but a file from elsewhere need not.
    const int flat = Hull();
    CCollisionModel& flatModel = *CModelInfoStore::Get(flat)->GetColModel();
    flatModel.boundingBox.max.z = flatModel.boundingBox.min.z;
    force = {};
    EXPECT_FALSE(CBuoyancyProbe::Process(*AddFloat(flat, -10.0f), point, force, 2.0f));
    EXPECT_EQ(force, CVector());
    EXPECT_EQ(CBuoyancyProbe::volume, 0.0f);

    CWaterSurface::Shutdown();
    EXPECT_FALSE(CBuoyancyProbe::Process(*sunk, point, force, 2.0f));
}

TEST_F(Buoyancy, ABoatWeighsItsSamplesByTheirPlaceOnTheHull) {
    const int hull = Hull();
    auto* boat = test::TestWorld::Place(new CBoat(hull, eVehicleCreationType::Mission), hull, {0.0f, 0.0f, -10.0f});
    boat->handling = &handling;
    boat->flags.Set(EntityFlag::Floating);
    CVector point;
    CVector force(0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(CBuoyancyProbe::ProcessBoat(*boat, point, force, true, 9.0f));
    // Each sample gives its weight to the fourth power; the nine of them add up to 4.209225, out of 9.
    EXPECT_NEAR(force.z, 1.0f + 4.209225f, 1e-5f);
    EXPECT_NEAR(CBuoyancyProbe::volume, 4.209225f / 9.0f, 1e-6f);
    EXPECT_EQ(boat->turnSpeed, CVector());

    // Above the water it counts as afloat, but nothing lifts it.
    boat->SetPosition({0.0f, 0.0f, 10.0f});
    force = {};
    EXPECT_TRUE(CBuoyancyProbe::ProcessBoat(*boat, point, force, false, 9.0f));
    EXPECT_EQ(force, CVector());
}

} // namespace
