#include "vehicles/bike/Bike.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/ScopedValue.h"
#include "base/StringUtil.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/particles/ParticlePool.h"
#include "peds/Ped.h"
#include "peds/PedState.h"
#include "render/scene/SceneElementGroup.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "support/CarFixture.h"
#include "support/ModelFixture.h"
#include "support/TempBundle.h"
#include "support/TestWorld.h"
#include "world/collision/CollisionModel.h"

#include <cmath>

namespace {

constexpr int16_t kDown = CPadState::kButtonDown;
constexpr int kBikeModel = FixedModel::SportBike;
constexpr int kBareBikeModel = FixedModel::ScooterA;
constexpr int kBikeHandling = CHandlingTable::kFirstBikeId;

// Laid out by hand: a 250 kg bike with springs of 1.6, and its bike columns 2 to 16 in file order.
constexpr std::string_view kBikeLines =
    "BIKE0 250 200 5 0 0.05 -0.1 103 1.6 0.9 0.48 5 190 32 10 R P 14 0.5 0 35 1.6 0.15 0 0.15 -0.15 0.5 0 0 0.15 "
    "12000 10000 1 1\n"
    "! BIKE0 0.08 0.12 0.12 0.3 45 38 0.93 8 0.7 -0.2 35 20 0.1 3 2\n";

/// A sports bike of the sample's kind: the wheels hang from the forks, and every part frame is there.
SceneElementGroup* BikeBody() {
    SceneElementGroup* group = test::NewGroup();
    SceneFrame* root = group->GetFrame();
    SceneFrame* chassis = test::AddFrame(root, "chassis_dummy", {});
    SceneFrame* forks = test::AddFrame(chassis, "forks_front", {0.0f, 0.5f, 0.2f});
    test::AddFrame(forks, "wheel_front", {0.0f, 0.2f, -0.45f});
    test::AddFrame(forks, "mudguard", {0.0f, 0.2f, -0.45f});
    test::AddFrame(chassis, "handlebars", {0.0f, 0.45f, 0.3f});
    SceneFrame* swing = test::AddFrame(chassis, "forks_rear", {0.0f, -0.1f, -0.1f});
    test::AddFrame(swing, "wheel_rear", {0.0f, -0.6f, -0.15f});
    test::AddFrame(root, "ped_frontseat", {0.0f, -0.1f, 0.2f});
    test::AddFrame(root, "ped_backseat", {0.0f, -0.45f, 0.2f});
    test::AddFrame(root, "headlights", {0.0f, 0.6f, 0.3f});
    test::AddFrame(root, "taillights", {0.0f, -0.8f, 0.1f});
    return group;
}

sample::CollisionShape BikeShape() {
    return sample::CollisionShape()
        .AddSphere({0.0f, 0.4f, 0.1f}, 0.3f, SurfaceKind::VehicleBody, VehiclePiece::Body)
        .AddSphere({0.0f, -0.4f, 0.1f}, 0.3f, SurfaceKind::VehicleBody, VehiclePiece::Body);
}

class Bike : public test::CarFixture {
protected:
    Bike() {
        handlingTable.Parse(kBikeLines);
        DefineBike(kBikeModel, BikeBody());
        DefineBike(kBareBikeModel, test::NewGroup());
    }

    static void DefineBike(int model, SceneElementGroup* body) {
        CVehicleModelInfo* info = CModelInfoStore::AddVehicleModel(model);
        info->vehicleType = eVehicleType::Bike;
        info->handlingId = kBikeHandling;
        info->wheelScale = 0.6f;
        info->bikeAngle = 26.0f;
        info->SetElementGroup(body);
        test::TestWorld::SetCollision(model, BikeShape());
    }

    static CBike* AddBike(EntityStatus status, bool onStand, int model = kBikeModel) {
        auto* bike = new CBike(model, eVehicleCreationType::Mission);
        bike->status = status;
        bike->bikeFlags.Set(BikeFlag::OnStand, onStand);
        bike->SetPosition({0.0f, 0.0f, bike->heightAboveRoad});
        CWorldGrid::AddEntity(bike);
        bike->UpdateRenderFrame();
        return bike;
    }
};

TEST_F(Bike, TheHandlingLineFillsTheBikeColumnsInFileOrderAndOtherIdsGetTheFirstRecord) {
    const CBikeHandlingData& record = handlingTable.GetBikeRecord(kBikeHandling);
    EXPECT_FLOAT_EQ(record.leanForwardShift, 0.08f);
    EXPECT_FLOAT_EQ(record.leanBackTorque, 0.3f);
    EXPECT_NEAR(record.maxLeanSine, std::sin(DegToRad(45.0f)), 1e-6f);
    EXPECT_FLOAT_EQ(record.leanDamping, 0.93f) << "column 7 is an angle that nothing reads";
    EXPECT_FLOAT_EQ(record.riderlessComHeight, -0.2f);
    EXPECT_NEAR(record.stoppieAngleSine, std::sin(DegToRad(20.0f)), 1e-6f);
    EXPECT_FLOAT_EQ(record.stoppieStability, 2.0f);
    for (const int id : {0, 12, kBikeHandling - 1, CHandlingTable::kFirstBoatId, 300, -5}) {
        EXPECT_EQ(&handlingTable.GetBikeRecord(id), &handlingTable.bikeRecords[0]) << id;
    }
    EXPECT_EQ(&handlingTable.GetBikeRecord(kBikeHandling + 1), &handlingTable.bikeRecords[1]);
}

TEST_F(Bike, EveryBikeOfAModelGetsItsLinesRestHeightsAndForkPivotFromTheFrames) {
    CBike* first = AddBike(EntityStatus::Abandoned, true);
    CBike* second = AddBike(EntityStatus::Abandoned, true);
    for (const CBike* bike : {first, second}) {
        // The front hub is the forks' place plus the wheel's: z 0.2 - 0.45; the rear one -0.1 - 0.15.
        EXPECT_NEAR(bike->wheelRestHeight[BikeWheel::Front], -0.25f, 1e-5f);
        EXPECT_NEAR(bike->wheelRestHeight[BikeWheel::Rear], -0.25f, 1e-5f);
        EXPECT_NEAR(bike->forkPivotY, 0.5f, 1e-5f);
        EXPECT_NEAR(bike->forkPivotZ, 0.2f, 1e-5f);
        EXPECT_NEAR(bike->swingArmLength, std::hypot(0.6f, 0.15f), 1e-5f);
        EXPECT_NEAR(bike->forkRake, std::tan(DegToRad(26.0f)), 1e-5f);
    }
    const CCollisionArray<CCollisionLine>& lines = first->GetColModel().lines;
    ASSERT_EQ(lines.size(), 4u);
    // A quarter of the wheel size ahead of and behind each hub, from the upper limit to below the lower one.
    EXPECT_NEAR(lines[0].start.y, 0.7f + 0.15f, 1e-5f);
    EXPECT_NEAR(lines[3].start.y, -0.7f - 0.15f, 1e-5f);
    EXPECT_NEAR(lines[0].start.z, -0.25f + 0.15f, 1e-5f);
    EXPECT_NEAR(lines[0].end.z, -0.25f - 0.15f - 0.3f, 1e-5f);
}

TEST_F(Bike, ABikeWithoutPartFramesOrSwingArmIsBuiltAndDrawnWithoutThem) {
    CBike* bike = AddBike(EntityStatus::Abandoned, true, kBareBikeModel);
    EXPECT_EQ(bike->swingArmLength, 0.0f);
    for (int part = BikePart::Chassis; part < BikePart::Count; ++part) {
        EXPECT_FALSE(bike->HasComponent(part));
        CVector untouched{1.0f, 2.0f, 3.0f};
        bike->GetComponentWorldPosition(part, untouched);
        EXPECT_EQ(untouched, CVector(1.0f, 2.0f, 3.0f));
    }
    Step(30);
    EXPECT_TRUE(std::isfinite(bike->GetPosition().z));
    EXPECT_TRUE(std::isfinite(bike->leanMatrix.position.z));
}

TEST_F(Bike, AParkedBikeStandsLeaningOnItsStandWithItsForkTurned) {
    CFrameTimer::timeStep = 1.0f;
    CBike* bike = AddBike(EntityStatus::Abandoned, true);
    Step(400);
    EXPECT_TRUE(bike->bikeFlags.Test(BikeFlag::OnStand));
    EXPECT_GT(bike->GetUp().z, 0.99f) << "only the drawn bike leans";
    EXPECT_NEAR(bike->drawnLeanAngle, DegToRad(-15.0f), DegToRad(0.5f));
    EXPECT_NEAR(bike->forkSteerAngle, DegToRad(20.0f), DegToRad(0.5f));
    // The drawn bike tilts by the same angle about its forward axis.
    bike->leanMatrixValid = false;
    bike->CalculateLeanMatrix();
    EXPECT_NEAR(bike->leanMatrix.up.z, std::cos(DegToRad(15.0f)) * std::cos(0.05f * DegToRad(15.0f)), 0.01f);
}

TEST_F(Bike, ARiddenBikeStaysUprightAndLeansIntoATurn) {
    CFrameTimer::timeStep = 1.0f;
    CBike* bike = AddBike(EntityStatus::Player, false);
    pad = {.ButtonA = kDown};
    ASSERT_TRUE(StepUntil([bike] { return bike->ForwardSpeed() > 0.3f; }, 300));
    EXPECT_GT(bike->GetUp().z, 0.98f);
    EXPECT_NEAR(bike->drawnLeanAngle, 0.0f, 0.05f);

    pad = {.LeftStickX = -128, .ButtonA = kDown};
    const float heading = bike->GetHeading();
    Step(40);
    EXPECT_GT(bike->GetUp().z, 0.95f) << "the body never rolls";
    EXPECT_GT(std::abs(WrapRadiansClamped(bike->GetHeading() - heading)), 0.2f);
    // Turning left, the pull is to the left: the drawn bike leans that way.
    EXPECT_LT(bike->drawnLeanAngle, -0.1f);
}

TEST_F(Bike, TheStickBackWithTheThrottleOpenLiftsTheFrontWheel) {
    CFrameTimer::timeStep = 1.0f;
    CBike* bike = AddBike(EntityStatus::Player, false);
    pad = {.ButtonA = kDown};
    ASSERT_TRUE(StepUntil([bike] { return bike->ForwardSpeed() > 0.15f; }, 300));
    pad = {.LeftStickY = 128, .ButtonA = kDown};
    EXPECT_TRUE(StepUntil(
        [bike] {
            return bike->GetForward().z > 0.15f && bike->wheelContactTimer[0] == 0.0f &&
                   bike->wheelContactTimer[1] == 0.0f;
        },
        200));
    EXPECT_GT(bike->wheelContactTimer[2] + bike->wheelContactTimer[3], 0.0f) << "on its back wheel";
}

TEST_F(Bike, ARiddenBikeLeftToRollIsHeldStillOnceItCreeps) {
    CFrameTimer::timeStep = 1.0f;
    CBike* bike = AddBike(EntityStatus::Player, false);
    pad = {.ButtonA = kDown};
    ASSERT_TRUE(StepUntil([bike] { return bike->ForwardSpeed() > 0.15f; }, 300));
    // Off the throttle the engine gives nothing, and below a creep of 0.005 a step the bike stands.
    pad = {};
    EXPECT_TRUE(StepUntil([bike] { return bike->moveSpeed == CVector(); }, 1500));
    EXPECT_EQ(bike->driveForceSum, 0.0f);
}

TEST_F(Bike, InSandItsWheelsSinkAndItStandsLower) {
    CFrameTimer::timeStep = 1.0f;
    constexpr float kSandTop = 0.5f;
    world.AddBlock({20.0f, -5.0f, -1.0f}, {30.0f, 5.0f, kSandTop}, SurfaceKind::Sand);
    CBike* onRoad = AddBike(EntityStatus::Abandoned, true);
    CBike* inSand = AddBike(EntityStatus::Abandoned, true);
    inSand->SetPosition({25.0f, 0.0f, kSandTop + inSand->heightAboveRoad});
    Step(100);
    // Standing, each line sinks by 0.35 of its part below the spring's travel, which is half the wheel size of 0.6;
    // the bikes come to rest a little before their springs settle.
    const float sunk = onRoad->GetPosition().z - (inSand->GetPosition().z - kSandTop);
    EXPECT_NEAR(sunk, 0.35f * 0.3f, 0.03f);
}

TEST_F(Bike, SomebodyOrACarAtAGetOffSideBarsIt) {
    CBike* bike = AddBike(EntityStatus::Abandoned, true);
    for (const eVehicleDoorId door : {eVehicleDoorId::FrontLeft, eVehicleDoorId::FrontRight}) {
        EXPECT_TRUE(bike->CanExitThroughDoor(door, nullptr));
        const CVector point = CPed::GetVehicleDoorPosition(bike, door);
        CPed* bystander = AddPed({point.x, point.y, 0.0f});
        EXPECT_FALSE(bike->CanExitThroughDoor(door, nullptr));
        CWorldGrid::DestroyEntity(bystander);
        EXPECT_TRUE(bike->CanExitThroughDoor(door, nullptr));
    }
    AddCar(EntityStatus::Abandoned, {-1.0f, 0.0f, 0.0f});
    EXPECT_FALSE(bike->CanExitThroughDoor(eVehicleDoorId::FrontLeft, nullptr));
}

TEST_F(Bike, ItsLampsGoOutAtItsOwnMinuteOfSevenOClockAnHourAfterACarsAndComeOnAtItsMinuteOfEight) {
    CBike* bike = AddBike(EntityStatus::Physics, false);
    bike->randomSeed = 64 + 40; // Its own minute is 40.
    struct Case {
        uint8_t hour;
        uint8_t minute;
        bool lit;
    };
    for (const Case c : {Case{6, 59, true}, Case{7, 39, true}, Case{7, 40, false}, Case{12, 0, false},
                         Case{20, 40, false}, Case{20, 41, true}, Case{23, 0, true}}) {
        CGameClock::hours = c.hour;
        CGameClock::minutes = c.minute;
        bike->BeforeDraw();
        EXPECT_EQ(bike->vehicleFlags.Test(VehicleFlag::LightsOn), c.lit) << int{c.hour} << ":" << int{c.minute};
    }
    CGameClock::hours = 12;
    CGameClock::minutes = 0;
}

TEST_F(Bike, OnlyItsTwoTyrePiecesAndIndicesBurstATyre) {
    struct Case {
        int piece;
        int burstWheel; ///< -1 for none.
    };
    for (const Case c :
         {Case{VehiclePiece::WheelFrontLeft, BikeWheel::Front}, Case{VehiclePiece::WheelRearLeft, BikeWheel::Rear},
          Case{0, BikeWheel::Front}, Case{1, BikeWheel::Rear}, Case{VehiclePiece::WheelFrontRight, -1},
          Case{VehiclePiece::WheelRearRight, -1}, Case{2, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.piece);
        CBike* bike = AddBike(EntityStatus::Abandoned, false);
        bike->BurstTyre(c.piece, false);
        for (const int wheel : {BikeWheel::Front, BikeWheel::Rear}) {
            EXPECT_EQ(bike->tyreStatus[wheel], wheel == c.burstWheel ? eWheelStatus::Burst : eWheelStatus::Intact);
        }
    }
}

TEST_F(Bike, ASpikeStripsRearRightPieceStillTwistsAFastBikeThatTouchesBehind) {
    CBike* bike = AddBike(EntityStatus::Physics, false);
    bike->SetDriver(AddPed({5.0f, 0.0f, 0.0f}));
    bike->moveSpeed = {0.0f, 0.5f, 0.0f};
    bike->prevSpringRatio = {1.0f, 1.0f, 0.5f, 1.0f};
    bike->BurstTyre(VehiclePiece::WheelFrontRight, false);
    EXPECT_EQ(bike->tyreStatus[BikeWheel::Rear], eWheelStatus::Intact);
    EXPECT_NE(bike->turnSpeed, CVector());
    bike->ClearDriver();
}

TEST_F(Bike, ACrashNeverTakesTheLastPointOfHealthAndTheFireBlowsItUpFiveSecondsLater) {
    CFrameTimer::timeStep = 1.0f;
    CBike* bike = AddBike(EntityStatus::Abandoned, false);
    bike->health = 300.0f;
    bike->damageImpulse = 1e6f;
    bike->damageNormal = {0.0f, -1.0f, 0.0f};
    bike->ApplyCollisionDamage(0.0f);
    EXPECT_EQ(bike->health, 1.0f);
    EXPECT_TRUE(bike->bikeFlags.Test(BikeFlag::OnFire));
    bike->damageImpulse = 0.0f;
    // 20 ms a time step: 5,000 ms of fire take 250 frames, and it goes up on the one after.
    Step(250);
    EXPECT_FALSE(bike->IsWrecked());
    Step(2);
    EXPECT_TRUE(bike->IsWrecked());
}

TEST_F(Bike, AFireStartedByAShotBurnsOnThroughALaterCrash) {
    CFrameTimer::timeStep = 1.0f;
    CBike* bike = AddBike(EntityStatus::Abandoned, false);
    bike->health = 200.0f; // Shot, not crashed: no collision brought it below 250.
    Step(150);
    ASSERT_TRUE(bike->bikeFlags.Test(BikeFlag::OnFire));
    ASSERT_EQ(bike->engineFireTimer, 3000.0f);
    // A crash into a burning bike neither starts the fire's clock again nor blames anyone new.
    bike->damageImpulse = 100.0f;
    bike->damageNormal = {0.0f, -1.0f, 0.0f};
    bike->ApplyCollisionDamage(0.0f);
    bike->damageImpulse = 0.0f;
    EXPECT_EQ(bike->engineFireTimer, 3000.0f);
    Step(101);
    EXPECT_TRUE(bike->IsWrecked());
}

TEST_F(Bike, OnlyAHardEnoughCrashThrowsTheRiderOff) {
    // A 250 kg mission bike hit head-on: damage x * 800 / 250 * 0.4, weighted by 0.6 for the front, so that
    // m = 0.768 x: 74.5 at 97 and 75.3 at 98.
    struct Case {
        float impulse;
        bool thrown;
    };
    for (const Case c : {Case{97.0f, false}, Case{98.0f, true}}) {
        SCOPED_TRACE(c.impulse);
        CBike* bike = AddBike(EntityStatus::Physics, false);
        CPed* rider = AddPed({0.0f, 0.0f, 0.0f});
        bike->SetDriver(rider);
        rider->vehicle = bike;
        rider->state = ePedState::InVehicle;
        bike->damageImpulse = c.impulse;
        bike->damageNormal = {0.0f, -1.0f, 0.0f};
        bike->ApplyCollisionDamage(0.0f);
        EXPECT_EQ(rider->vehicle == nullptr, c.thrown);
        EXPECT_EQ(rider->state != ePedState::InVehicle, c.thrown);
        if (bike->driver) {
            bike->ClearDriver();
        }
    }
}

TEST_F(Bike, ACrashThrowsThePassengerOffToTheSameSideAsTheDriver) {
    // Hit head-on, the driver is struck from the front and falls back (`KO_skid_back`). The passenger goes the same
    // way, whatever its own heading says: turned round, it would count the blow as one from behind.
    CBike* bike = AddBike(EntityStatus::Physics, false);
    CPed* driver = AddPed({0.0f, 0.0f, 0.0f}, 0.0f);
    CPed* passenger = AddPed({0.0f, -0.4f, 0.0f}, kPi);
    bike->SetDriver(driver);
    ASSERT_TRUE(bike->SeatPassenger(passenger, 0));
    for (CPed* rider : {driver, passenger}) {
        rider->vehicle = bike;
        rider->state = ePedState::InVehicle;
    }
    passenger->heading = kPi;
    bike->damageImpulse = 200.0f;
    bike->damageNormal = {0.0f, -1.0f, 0.0f};
    bike->ApplyCollisionDamage(0.0f);
    for (CPed* rider : {driver, passenger}) {
        EXPECT_EQ(rider->vehicle, nullptr);
        EXPECT_NE(rider->FindAnim(AnimId::KoSkidBack), nullptr);
        EXPECT_EQ(rider->FindAnim(AnimId::KoSkidFront), nullptr);
    }
}

TEST_F(Bike, AMovingTrainBlowsUpARiderlessBike) {
    DefineCar(FixedModel::Train);
    CBike* bike = AddBike(EntityStatus::Abandoned, true);
    CAutomobile* train = AddCar(EntityStatus::Abandoned, {20.0f, 0.0f, 0.0f}, FixedModel::Train);
    train->moveSpeed = {0.0f, 0.2f, 0.0f};
    bike->physicsFlags.Set(PhysicsFlag::NearTrain);
    bike->RecordCollisionWith(*train);
    bike->ApplyCollisionDamage(0.0f);
    EXPECT_TRUE(bike->IsWrecked());
}

// A lightly damaged engine puffs on every frame of its fits while the view looks aside or back, and only on every
// other frame while it looks forward; the player's zoom setting plays no part.
TEST_F(Bike, ALightlyDamagedEnginePuffsOnEveryOtherFrameOnlyWhileTheViewLooksForward) {
    const struct {
        eCamMode mode;
        eLookDirection look;
        int32_t zoom;
        uint32_t frame;
        int puffs;
    } kCases[] = {
        {eCamMode::FollowVehicle, eLookDirection::Left, VehicleZoom::Far, 11, 1},
        {eCamMode::FollowVehicle, eLookDirection::Behind, VehicleZoom::Middle, 11, 1},
        {eCamMode::FollowVehicle, eLookDirection::Forward, VehicleZoom::Middle, 11, 0},
        {eCamMode::FollowVehicle, eLookDirection::Forward, VehicleZoom::Middle, 12, 1},
        {eCamMode::FixedPoint, eLookDirection::Left, VehicleZoom::Near, 11, 0}, // Such a view always looks forward.
    };
    // Every system plain: white, size 1, lasting a second.
    test::TempBundle bundle;
    std::string systems;
    for (int id = 0; id < kNumParticleTypes; ++id) {
        systems += FormatString("system%d 255 255 255 0 0 0 0 0 1 0.1 255 0 0 200 0 10 0 0 0 0 0 0 0 0 0 0 0 0 1000 0 "
                                "0 0 0 0 0 0 0 0 0 4\n",
                                id);
    }
    bundle.WriteText("Data/PARTICLE.CFG", systems + ";the end\n");
    CParticlePool::Reset();
    const ScopeExit emptied([] { CParticlePool::Reset(); });

    // Not the player's own vehicle, so neither the seat view nor the stagger of other traffic hides the smoke.
    CBike* bike = AddBike(EntityStatus::Player, false);
    bike->health = 500.0f;
    bike->randomSeed = 0; // Frames 11 and 12 lie in the fit of frames 10 to 25.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.frame);
        SCOPED_TRACE(static_cast<int>(c.look));
        const ScopedValue mode(gCamera.ActiveView().mode, c.mode);
        const ScopedValue look(gCamera.ActiveView().lookDirection, c.look);
        const ScopedValue zoom(gCamera.m_vehicleZoom, c.zoom);
        const ScopedValue frame(CFrameTimer::frameCounter, c.frame);
        CParticlePool::RemoveAllOfSystem(eParticleType::EngineSteam);
        bike->AddDamageSmoke();
        EXPECT_EQ(CParticlePool::LiveCount(eParticleType::EngineSteam), c.puffs);
    }
}

} // namespace
