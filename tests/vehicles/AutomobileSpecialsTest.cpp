/*
 * Covers cars in unusual situations: sinking in water, flying with a rotor, carrying occupants,
 * jumping on the horn, lacking part frames and rolling over a ped. Each group prepares the shared
 * data its case needs, such as a water map, handling flags or a cheat, before the car meets it.
 * The tests then step the world until the effect shows, or call the method concerned directly.
 * Occupants are created as ordinary peds, taken out of the world and then seated, so they are
 * reached through their car.
 */
#include "base/FrameTimer.h"
#include "control/Cheats.h"
#include "effects/water/WaterSurface.h"
#include "peds/Ped.h"
#include "render/scene/SceneElementGroup.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "support/CarFixture.h"
#include "support/ModelFixture.h"
#include "support/TestWorld.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

/// The water of the fine cell between (0, 0) and (32, 32) stands at 5; the rest of the map is dry.
std::vector<uint8_t> PondAtTheOrigin() {
    // Where the fine map begins: 5,060 bytes into the file. The remaining 16,384 bytes are its 128
    // x 128 cells, one byte each.
    constexpr size_t kFineMap = 4 + 192 + 768 + 4096;
    std::vector<uint8_t> file(21444, 128);
    const float level = 5.0f;
    // Stores the level as entry 3 of the table of floats that follows the first four bytes. It is
    // copied bytewise because the buffer holds plain bytes.
    std::memcpy(&file[4 + 3 * 4], &level, sizeof(level));
    // The cells are 32 units wide and the map is centred on the origin, so cell 64 of 128 in both
    // directions starts at 0. Its byte is the number of the level entry.
    file[kFineMap + 64 * 128 + 64] = 3;
    return file;
}

class CarInWater : public test::CarFixture {
protected:
    CarInWater() {
        // The map has to be in the bundle before Init, which loads it. The destructor shuts the
        // water down again, so that the pond does not outlive the test.
        bundle.Write("Data/waterpro.dat", PondAtTheOrigin());
        CWaterSurface::Init();
    }
    ~CarInWater() override { CWaterSurface::Shutdown(); }
};

TEST_F(CarInWater, ACarThatFallsIntoDeepWaterSinksSlowlyWithItsDriver) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {16.0f, 16.0f, 8.0f});
    CPed* driver = AddPed({30.0f, 30.0f, 0.0f});
    // Once seated the ped must not stand in the world as well, where he would be stepped and hit
    // on his own.
    CWorldGrid::RemoveEntity(driver);
    driver->state = ePedState::InVehicle;
    car->SetDriver(driver);

    ASSERT_TRUE(StepUntil([car] { return car->physicsFlags.Test(PhysicsFlag::InWater); }, 200));
    EXPECT_TRUE(car->flags.Test(EntityFlag::Floating));
    EXPECT_TRUE(car->stateFlags.Test(VehicleStateFlag::Drowning));
    EXPECT_TRUE(driver->flags.Test(EntityFlag::Floating));
    float fastestFall = 0.0f;
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        // Falling speeds are negative, so the fastest fall is the smallest value.
        fastestFall = std::min(fastestFall, car->moveSpeed.z);
    }
    // The speed is held to 0.1 before the step moves the car, so the next step's gravity may add one frame's pull.
    EXPECT_GE(fastestFall, -0.1f - 0.01f);
    EXPECT_LT(car->GetPosition().z, 5.0f);
    EXPECT_TRUE(car->physicsFlags.Test(PhysicsFlag::InWater));
}

// A sinking car drowns whoever sits in it a step's worth at a time, past any armour, unless the script spares them.
TEST_F(CarInWater, ASinkingCarDrownsItsDriverThroughHisArmourUnlessHeIsSpared) {
    // Both cars, at x = 8 and x = 24, fall into the one wet cell, far enough apart not to touch.
    // The armour is there to show that drowning passes it by.
    const auto carWithDriver = [](float x, bool spared) {
        CAutomobile* car = AddCar(EntityStatus::Abandoned, {x, 16.0f, 8.0f});
        car->autoFlags.Set(AutoFlag::OccupantsCannotDrown, spared);
        CPed* driver = AddPed({x, 30.0f, 0.0f});
        CWorldGrid::RemoveEntity(driver);
        driver->state = ePedState::InVehicle;
        driver->armour = 50.0f;
        car->SetDriver(driver);
        return driver;
    };
    CPed* drowning = carWithDriver(8.0f, false);
    CPed* spared = carWithDriver(24.0f, true);
    ASSERT_TRUE(StepUntil([drowning] { return drowning->health < 100.0f; }, 200));
    // Taken after the first loss, so that all ten of the following steps are spent drowning.
    const float before = drowning->health;
    Step(10);
    // Ten steps of 1.0 each, at the ped's own damage factor of 1.
    EXPECT_FLOAT_EQ(drowning->health, before - 10.0f);
    ASSERT_TRUE(StepUntil([drowning] { return drowning->IsDyingOrDead(); }, 200));
    EXPECT_EQ(drowning->health, 0.0f);
    EXPECT_EQ(drowning->armour, 50.0f);
    EXPECT_TRUE(spared->flags.Test(EntityFlag::Floating));
    EXPECT_EQ(spared->health, 100.0f);
    EXPECT_EQ(spared->armour, 50.0f);
}

TEST_F(CarInWater, ACarOnDryLandIsNotInTheWater) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned, {-50.0f, -50.0f, 0.0f});
    Step(20);
    EXPECT_FALSE(car->physicsFlags.Test(PhysicsFlag::InWater));
    EXPECT_FALSE(car->flags.Test(EntityFlag::Floating));
}

using CarRotor = test::CarFixture;

TEST_F(CarRotor, TheRotorSpinsUpAndThenTheCraftClimbsUnderThrottle) {
    // The flag and the flying record are set before the craft is added, and the craft is expected
    // to fly by them from its first step.
    handling.flags |= static_cast<uint32_t>(HandlingFlag::Heli);
    CFlyingHandlingData& rotor = handlingTable.flyingRecords[0];
    rotor.thrust = 0.3f;
    rotor.moveRes = 0.995f;
    rotor.turnResX = rotor.turnResY = rotor.turnResZ = 0.9f;
    CAutomobile* craft = AddCar(EntityStatus::Player);
    const float groundHeight = craft->GetPosition().z;

    // The rotor gains 0.001 a step, so 100 steps bring it to 0.1, still too slow to lift. Another
    // 51 take it just past flying speed.
    Step(100);
    EXPECT_NEAR(craft->RotorSpeed(), 0.1f, 1e-4f);
    EXPECT_LT(craft->GetPosition().z, groundHeight + 0.1f);
    Step(51);
    EXPECT_GT(craft->RotorSpeed(), CAutomobile::kFlyingRotorSpeed);
    pad.ButtonA = CPadState::kButtonDown;
    Step(100);
    EXPECT_GT(craft->GetPosition().z, groundHeight + 1.0f);
    EXPECT_NEAR(craft->RotorSpeed(), CAutomobile::kFullRotorSpeed, 0.002f);

    // Left alone, it winds down, and a wreck's rotor stops at once.
    craft->status = EntityStatus::Abandoned;
    // Without a player the rotor loses 0.0005 a step, half the rate at which it gained speed, or
    // 0.005 over the ten steps.
    const float spinning = craft->RotorSpeed();
    Step(10);
    EXPECT_NEAR(craft->RotorSpeed(), spinning - 10 * 0.0005f, 1e-4f);
    craft->status = EntityStatus::Wrecked;
    Step();
    EXPECT_EQ(craft->RotorSpeed(), 0.0f);
}

using CarOccupants = test::CarFixture;

TEST_F(CarOccupants, TheEngineFireKillsWhoeverSitsInsideAndAThrownOutDriverIsLeftOnFoot) {
    CAutomobile* car = AddCar(EntityStatus::Physics);
    CPed* driver = AddPed({30.0f, 30.0f, 0.0f});
    CWorldGrid::RemoveEntity(driver);
    driver->state = ePedState::InVehicle;
    car->SetDriver(driver);
    car->ApplyCollisionDamage(VehiclePiece::Body, 1e6f);
    ASSERT_EQ(car->health, 1.0f);
    // The limit of 300 leaves room for the engine fire, which burns for about 250 steps before it
    // wrecks the car.
    ASSERT_TRUE(StepUntil([car] { return car->IsWrecked(); }, 300));
    EXPECT_EQ(driver->state, ePedState::Dead);
    EXPECT_EQ(driver->health, 0.0f);

    // Placed ten units from the wreck and turned, so that the ped's heading can be seen to come
    // from this car.
    CAutomobile* other = AddCar(EntityStatus::Physics, {10.0f, 0.0f, 0.0f});
    other->SetHeading(1.0f);
    other->moveSpeed = {0.2f, 0.0f, 0.0f};
    CPed* thrown = AddPed({10.0f, 0.0f, 0.0f});
    // Just the ped's own link is set, not a seat in the car. It is enough, because the ped to
    // throw out is passed in.
    thrown->vehicle = other;
    EXPECT_EQ(other->EjectPed(WeaponType::HitByVehicle, eVehicleDoorId::FrontLeft, thrown), thrown);
    EXPECT_EQ(thrown->vehicle, nullptr);
    EXPECT_EQ(thrown->doorId, eVehicleDoorId::FrontLeft);
    EXPECT_NEAR(thrown->heading, 1.0f, 1e-4f);
    EXPECT_GT(thrown->moveSpeed.x, 0.2f - 1e-4f) << "it keeps the car's speed, and more";
    EXPECT_NE(thrown->knockedDownEnd, 0u);
    EXPECT_EQ(other->EjectPed(WeaponType::HitByVehicle, eVehicleDoorId::FrontLeft, nullptr), nullptr);
}

TEST_F(CarOccupants, NobodyGetsOutIntoAWall) {
    CAutomobile* car = AddCar(EntityStatus::Physics);
    EXPECT_TRUE(car->CanExitThroughDoor(eVehicleDoorId::FrontLeft, nullptr));
    EXPECT_TRUE(car->CanExitThroughDoor(eVehicleDoorId::FrontRight, nullptr));

    // A wall a hand's breadth from the car's left side.
    world.AddBlock({-2.0f, -3.0f, 0.0f}, {-1.0f, 3.0f, 3.0f});
    EXPECT_FALSE(car->CanExitThroughDoor(eVehicleDoorId::FrontLeft, nullptr));
    EXPECT_FALSE(car->CanExitThroughDoor(eVehicleDoorId::RearLeft, nullptr));
    EXPECT_TRUE(car->CanExitThroughDoor(eVehicleDoorId::FrontRight, nullptr));

    // Nor into somebody standing at the door, unless it is the one who asks on his way in.
    const CVector door = CPed::GetVehicleDoorPosition(car, eVehicleDoorId::FrontRight);
    CPed* bystander = AddPed({door.x, door.y, 0.0f});
    EXPECT_FALSE(car->CanExitThroughDoor(eVehicleDoorId::FrontRight, nullptr));
    // The exception lasts as long as this object lives, here until the end of the test. It makes
    // the door check overlook this one ped.
    const CLineOptionsScope asking({.ignoreEntity = bystander});
    EXPECT_TRUE(car->CanExitThroughDoor(eVehicleDoorId::FrontRight, nullptr));
}

using CarHorn = test::CarFixture;

TEST_F(CarHorn, WithTheStrongGripCheatAnyCarJumpsWhenTheHornIsPressed) {
    CAutomobile* car = AddCar(EntityStatus::Player);
    // The car first settles on its springs, so that its wheels are on the ground when the horn
    // sounds.
    Step(20);
    const auto hootAtSpeed = [this, car] {
        car->moveSpeed = car->GetForward() * 0.3f;
        pad.DPadDown = CPadState::kButtonDown;
        Step();
        // Releasing the button makes the next hoot a fresh press. The rise is read after a single
        // step, and the 60 steps that follow let the car land before the second try.
        pad.DPadDown = 0;
        const float rise = car->moveSpeed.z;
        Step(60);
        return rise;
    };
    EXPECT_LT(hootAtSpeed(), 0.1f);
    CCheats::strongGripOn = true;
    // Nearly half a unit a step up, less a step's fall and what the springs take.
    EXPECT_GT(hootAtSpeed(), 0.3f);
    // The cheat is global and would otherwise stay on for later tests.
    CCheats::strongGripOn = false;
}

using BareCar = test::CarFixture;

TEST_F(BareCar, AModelWithoutPartFramesDrivesDrawsBlowsUpAndIsRepaired) {
    constexpr int kBareModel = 133;
    CVehicleModelInfo* info = CModelInfoStore::AddVehicleModel(kBareModel);
    info->wheelScale = 0.7f;
    SceneElementGroup* group = test::NewGroup();
    // The body is the model's one mesh. With no frames for doors, wheels or bumpers, each call
    // below has to cope with a part that is not there.
    test::AddMesh(group, group->GetFrame(), "body_hi_ok");
    info->SetElementGroup(group);
    test::TestWorld::SetCollision(
        kBareModel,
        sample::CollisionShape().AddSphere({0.0f, 0.0f, 0.35f}, 0.75f, SurfaceKind::VehicleBody, VehiclePiece::Body));
    CAutomobile* car = AddCar(EntityStatus::Player, {}, kBareModel);
    EXPECT_FALSE(car->HasComponent(CarPart::DoorRearRight));
    // Filled with a recognisable value, because the call must leave its output untouched when the
    // part is missing.
    CVector place{7.0f, 7.0f, 7.0f};
    car->GetComponentWorldPosition(CarPart::DoorRearRight, place);
    EXPECT_EQ(place, CVector(7.0f, 7.0f, 7.0f));

    pad.ButtonA = CPadState::kButtonDown;
    for (int frame = 0; frame < 30; ++frame) {
        Step();
        car->BeforeDraw();
    }
    EXPECT_TRUE(std::isfinite(car->GetPosition().z));
    car->OpenDoor(CarPart::DoorRearRight, CarDoor::RearRight, 1.0f);
    // A door without a frame cannot be opened, so it goes on counting as closed.
    EXPECT_TRUE(car->IsDoorClosed(CarDoor::RearRight));
    car->BurstTyre(VehiclePiece::WheelFrontLeft, true);
    car->ApplyCollisionDamage(VehiclePiece::FrontBumper, 1e5f);
    car->BlowUp(nullptr);
    EXPECT_TRUE(car->IsWrecked());
    // Drawing and repairing come after the wreck on purpose: both visit the part frames again, and
    // a missing one must not stop them.
    car->BeforeDraw();
    car->Fix();

    CCollisionModel wheels;
    ASSERT_TRUE(car->BuildWheelCollisionModel(wheels));
    // There is a sphere for each of the four wheels even without frames, so users of the model can
    // still index it by wheel.
    ASSERT_EQ(wheels.spheres.size(), 4u);
    EXPECT_EQ(wheels.spheres[0].centre, CVector()) << "a missing wheel stands at the origin";
}

using CarOverPed = test::CarFixture;

TEST_F(CarOverPed, AWheelThatRollsOverALyingPedLeavesBloodAndRises) {
    CAutomobile* car = AddCar(EntityStatus::Physics);
    const CBox3D& box = car->GetColModel().boundingBox;
    // Under the front-left corner of the box.
    CPed* victim = AddPed({-box.max.x, box.max.y, 0.0f});
    car->moveSpeed = {0.0f, 0.3f, 0.0f};
    // No step has run to work out the springs, so they are set half compressed by hand, as for
    // wheels that bear on the ground.
    car->springRatio = {0.5f, 0.5f, 0.5f, 0.5f};

    CVehicle::CheckWheelsOverPed(*victim);
    // Entry 0 is the front left wheel, the one over the victim, and it alone starts a trail.
    EXPECT_EQ(car->skidTrailActive, (std::array{true, false, false, false}));
    EXPECT_GT(car->moveSpeed.z, 0.0f);

    // A car that stands still rolls over nobody.
    car->skidTrailActive = {};
    car->moveSpeed = {};
    CVehicle::CheckWheelsOverPed(*victim);
    EXPECT_EQ(car->skidTrailActive, (std::array{false, false, false, false}));
}

} // namespace
