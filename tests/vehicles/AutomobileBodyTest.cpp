/*
 * Exercises what happens to a car's body: dents, lost parts, fire, burst tyres, doors, wheels and
 * lamps. Some tests let the world step, so that a wall or a fire does the damage, while others
 * call one method directly to single out its rule. Damage is read back from several places that
 * have to agree: the health, the damage state, the mesh shown in a part's frame and the loose
 * objects in the pool. Drawing tests call BeforeDraw first, since it writes the wheel matrices and
 * registers the lamps.
 */
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/sky/CoronaEntry.h"
#include "frontend/Stats.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "vehicles/automobile/CarFrames.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

#include <set>

namespace {

using CarBody = test::CarFixture;

TEST_F(CarBody, AWallDentsTheBumperAndThenKnocksItOff) {
    // The near face stands at y = 6 and the car starts at the origin. At 0.3 a step it could cover
    // 7.5 units in the 25 steps of a ram, enough to reach the wall.
    world.AddBlock({-10.0f, 6.0f, 0.0f}, {10.0f, 9.0f, 4.0f});
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    const auto ram = [car] {
        // Each ram starts from the same place and speed, so the damage adds up over equal blows
        // while the bounce of the last one is discarded.
        car->Teleport({0.0f, 0.0f, car->heightAboveRoad});
        car->moveSpeed = {0.0f, 0.3f, 0.0f};
        Step(25);
    };
    ram();
    const SceneElement* bumper = FindVisiblePartObject(car->partFrames[CarPart::FrontBumper]);
    ASSERT_NE(bumper, nullptr);
    EXPECT_NE(bumper->visibilityFlags & PartVisibility::Damaged, 0);
    EXPECT_LT(car->health, CVehicle::kFullHealth);

    ram();
    ram();
    EXPECT_EQ(FindVisiblePartObject(car->partFrames[CarPart::FrontBumper]), nullptr);
    EXPECT_NE(car->damageState.GetDoorStatus(CarDoor::Bonnet), eDoorStatus::Intact);
    std::multiset<int> debris;
    for (const CObject* object : *CPools::ObjectPool) {
        debris.insert(object->modelIndex);
    }
    EXPECT_EQ(debris.count(FixedModel::LooseBumper), 1u);

    // The repair swaps the mesh that is shown, so the bumper has to be looked up again rather than
    // read through the earlier pointer, which was the damaged one.
    car->Fix();
    bumper = FindVisiblePartObject(car->partFrames[CarPart::FrontBumper]);
    ASSERT_NE(bumper, nullptr);
    EXPECT_NE(bumper->visibilityFlags & PartVisibility::Intact, 0);
}

TEST_F(CarBody, NoMoreThanFortyPartsFlyAtOnce) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    int spawned = 0;
    // Five more attempts than the limit allows: the first forty give an object and the rest give
    // null, which the caller has to expect.
    for (int i = 0; i < 45; ++i) {
        spawned += car->SpawnFlyingPart(CarPart::Boot, eFlyingPartKind::Boot) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(spawned, 40);
}

TEST_F(CarBody, AFlyingPartSetsOffFromWhereItSatOnTheBody) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    // Away from the origin and turned, so that a part placed by its position within the body
    // alone, without the car's own matrix, would land somewhere else.
    car->Teleport({30.0f, -20.0f, car->heightAboveRoad});
    car->SetHeading(1.0f);
    // The part frames follow the car's matrix only after this call, so it has to come between the
    // move and the reading of the seat.
    car->UpdateRenderFrame();
    const CVector seat = car->partFrames[CarPart::Boot]->GetWorldMatrix().position;
    const CObject* boot = car->SpawnFlyingPart(CarPart::Boot, eFlyingPartKind::Boot);
    ASSERT_NE(boot, nullptr);
    // Only the lift for a part thrown off the top is added.
    EXPECT_NEAR(boot->GetPosition().x, seat.x, 1e-4f);
    EXPECT_NEAR(boot->GetPosition().y, seat.y, 1e-4f);
    // The drawn frame has to match the object at once, before any step, or the part would first be
    // drawn elsewhere.
    EXPECT_EQ(boot->renderObject->GetFrame()->localMatrix.position, boot->GetPosition());
}

TEST_F(CarBody, ACollisionOnlySetsItAlightAndTheFireWrecksItFiveSecondsLater) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    // The first 25 of a blow are free, so one of exactly 25 costs nothing.
    car->ApplyCollisionDamage(VehiclePiece::Body, 25.0f);
    EXPECT_EQ(car->health, CVehicle::kFullHealth);
    // However hard the blow, health stops at 1 and the engine catches fire. The wreck is left to
    // the fire.
    car->ApplyCollisionDamage(VehiclePiece::Body, 1e6f);
    EXPECT_EQ(car->health, 1.0f);
    EXPECT_EQ(car->damageState.GetEngineStatus(), EngineStatus::Burning);

    // The fire burns through 250 steps without wrecking the car, and the very next step does it.
    Step(250);
    EXPECT_FALSE(car->IsWrecked());
    Step();
    EXPECT_TRUE(car->IsWrecked());
    EXPECT_EQ(car->health, 0.0f);
    EXPECT_TRUE(car->IsDoorMissing(CarDoor::FrontLeft));
    EXPECT_GT(CObject::numTemporaryObjects, 0);
}

TEST_F(CarBody, ACarThePlayerRidesInAsAPassengerIsDamagedAsAStrangersCar) {
    CAutomobile* car = AddCar(EntityStatus::Physics);
    auto* player = new CPlayerPed;
    GetCurrentPlayerInfo().ped = player;
    player->vehicle = car;
    player->inVehicle = true;
    // Makes sure that the car does count as the player's vehicle, as otherwise the stranger's rate
    // below would prove nothing.
    ASSERT_EQ(GetCurrentPlayerVehicle(), car);

    // A blow of 125 counts a third, and a stranger's car keeps a quarter of that as lost health.
    car->ApplyCollisionDamage(VehiclePiece::Body, 125.0f);
    // Without the handling multiplier this is 0.333 x 0.6 x 100 x 0.25, or about 5 points of
    // health.
    const float loss = 0.333f * 0.6f * (125.0f - 25.0f) * car->handling->collisionDamageMultiplier * 0.25f;
    EXPECT_NEAR(car->health, CVehicle::kFullHealth - loss, 1e-3f);

    // Only the car that the player drives is spared the damage of lying on its roof.
    const CVector place = car->GetPosition();
    // Half a turn about the y axis points the car's up axis at the ground. The assignment replaces
    // the whole matrix, position included, so the place is saved before and put back after.
    car->matrix = CMatrix::RotationY(kPi);
    car->matrix.position = place;
    // Health just before the next call, with the car already on its roof. The blow of 1 lies below
    // the free 25, so the loss that follows comes from the roof alone.
    const float upright = car->health;
    car->ApplyCollisionDamage(VehiclePiece::Body, 1.0f);
    EXPECT_FLOAT_EQ(car->health, upright - 4.0f * CFrameTimer::timeStep);

    // The ped is unlinked from the player record before it is deleted, since that record is global
    // and would be left pointing at freed memory for later tests.
    player->inVehicle = false;
    player->vehicle = nullptr;
    GetCurrentPlayerInfo().ped = nullptr;
    delete player;
}

TEST_F(CarBody, OnlyAMovingTrainBlowsUpACarAndItNeedsNoDriver) {
    DefineCar(FixedModel::Train);
    CAutomobile* train = AddCar(EntityStatus::TrainMoving, {20.0f, 0.0f, 0.0f}, FixedModel::Train);
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    // No step runs here, so the flag and the contact that a real collision would leave are set by
    // hand. The blows are of zero force, which leaves the train's motion as the only difference
    // between the two calls.
    car->physicsFlags.Set(PhysicsFlag::NearTrain);
    car->RecordCollisionWith(*train);
    car->ApplyCollisionDamage(VehiclePiece::Body, 0.0f);
    EXPECT_FALSE(car->IsWrecked());
    train->moveSpeed.y = 0.1f;
    car->ApplyCollisionDamage(VehiclePiece::Body, 0.0f);
    EXPECT_TRUE(car->IsWrecked());
}

TEST_F(CarBody, ATyreBurstsOnceByItsPieceAndABadIndexIsIgnored) {
    CAutomobile* car = AddCar(EntityStatus::Simple);
    const int32_t before = gStats.tyresPopped;
    for (const int bad : {-1, 4, 17, 1000}) {
        car->BurstTyre(bad, true);
        car->OpenDoor(bad + 20, bad, 1.0f);
    }
    // A burst turns a Simple car into a Physics one, as checked below, so an unchanged status
    // shows that none of the bad indices burst anything.
    EXPECT_EQ(car->status, EntityStatus::Simple);
    car->BurstTyre(VehiclePiece::WheelFrontRight, false);
    // The same wheel again, named by its wheel index instead of its collision piece. Both names
    // have to lead to one tyre, so the count rises by one and not two.
    car->BurstTyre(CarWheel::FrontRight, false);
    EXPECT_EQ(car->damageState.GetWheelStatus(CarWheel::FrontRight), eWheelStatus::Burst);
    EXPECT_EQ(gStats.tyresPopped, before + 1);
    EXPECT_EQ(car->status, EntityStatus::Physics);
}

TEST_F(CarBody, DoorsFollowTheAnimationsButNeverAgainstThem) {
    // Halfway through opening, the animation asks for 0.1875: a shut door moves there, but one
    // already at 0.6 stays. Closing at 0.415 asks for 0.5, which lowers a door from 1.0 and leaves
    // one at 0.2. Closing from outside sets the ratio either way, no animation takes the time
    // itself as the ratio, and an unrelated one changes nothing.
    constexpr struct {
        AnimId animation;
        float time, before, after;
    } kCases[] = {{AnimId::CarOpenLeft, 0.5f, 0.0f, 0.1875f},
                  {AnimId::CarOpenLeft, 0.5f, 0.6f, 0.6f},
                  {AnimId::CarOpenLeft, 0.89f, 0.6f, 0.6f},
                  {AnimId::CarOpenLeft, 0.95f, 0.0f, 1.0f},
                  {AnimId::CarCloseDoorLeft, 0.415f, 1.0f, 0.5f},
                  {AnimId::CarCloseDoorLeft, 0.415f, 0.2f, 0.2f},
                  {AnimId::CarRollDoor, 0.775f, 1.0f, 0.5f},
                  {AnimId::CarRollDoor, 0.775f, 0.2f, 0.2f},
                  {AnimId::CarCloseOutsideLeft, 0.425f, 0.2f, 0.5f},
                  {AnimId::None, 0.3f, 1.0f, 0.3f},
                  {AnimId::Walk, 0.5f, 0.4f, 0.4f}};
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    for (const auto& c : kCases) {
        // The rows share one car, so each sets its own starting ratio instead of inheriting the
        // last result.
        car->OpenDoor(CarPart::DoorFrontLeft, CarDoor::FrontLeft, c.before);
        car->OpenDoorFromAnimation(CarPart::DoorFrontLeft, c.animation, c.time);
        EXPECT_NEAR(car->doors[CarDoor::FrontLeft].GetRatio(), c.after, 1e-4f) << static_cast<int>(c.animation);
    }
    // The door's trailing edge has swung outwards, to the left.
    EXPECT_LT(car->partFrames[CarPart::DoorFrontLeft]->localMatrix.RotateVector({0.0f, -1.0f, 0.0f}).x, -0.4f);
}

TEST_F(CarBody, ABusShutsItsDoorsInTheLastHalfSecondUnlessSomebodyIsGettingIn) {
    CAutomobile* bus = AddCar(EntityStatus::Abandoned);
    const auto ratioAt = [bus](uint32_t time) {
        CFrameTimer::gameTime = time;
        bus->UpdateTimedDoors();
        return bus->doors[CarDoor::FrontLeft].GetRatio();
    };
    bus->OpenDoor(CarPart::DoorFrontLeft, CarDoor::FrontLeft, 1.0f);
    bus->OpenDoor(CarPart::DoorFrontRight, CarDoor::FrontRight, 1.0f);
    // Marks the right front door as in use, which keeps it open through the whole cycle while the
    // left one shuts.
    bus->doorsGettingIn = DoorUse::FrontRight;
    CFrameTimer::gameTime = 1000;
    // Although 200 ms are asked for, the cycle runs a full second, from 1,000 to 2,000. Closing
    // fills the last 500 ms, so at 1,750 the ratio is 250 / 500 = 0.5.
    bus->StartTimedDoors(200, false);
    EXPECT_FLOAT_EQ(ratioAt(1400), 1.0f);
    EXPECT_FLOAT_EQ(ratioAt(1750), 0.5f);
    // The cycle ends only once its end time has passed.
    EXPECT_FLOAT_EQ(ratioAt(2000), 0.5f);
    EXPECT_NE(bus->busDoorStartTime, 0u);
    EXPECT_FLOAT_EQ(ratioAt(2010), 0.0f);
    EXPECT_EQ(bus->busDoorStartTime, 0u);
    EXPECT_TRUE(bus->IsDoorFullyOpen(CarDoor::FrontRight));
}

TEST_F(CarBody, BothFrontWheelsSteerAndRollTheSameWay) {
    CAutomobile* car = AddCar(EntityStatus::Abandoned);
    car->steerAngle = 0.5f;
    car->wheelRotation.fill(-0.3f);
    car->BeforeDraw();
    const SceneMatrix& left = car->partFrames[CarPart::WheelFrontLeft]->localMatrix;
    const SceneMatrix& right = car->partFrames[CarPart::WheelFrontRight]->localMatrix;
    EXPECT_NEAR(left.right.y, -0.7f * std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(right.right.y, 0.7f * std::sin(0.3f), 1e-4f);
    // The left wheel is mounted the other way round from the right one, so equal signs here show
    // that the mirroring does not make it roll backwards.
    EXPECT_GT(left.at.y, 0.1f);
    EXPECT_GT(right.at.y, 0.1f);
}

TEST_F(CarBody, AtNightTheCameraSeesTheWorkingLampsOfTheNearerEnd) {
    CAutomobile* car = AddCar(EntityStatus::Physics);
    CGameClock::SetTime(22, 0);
    const auto lampsSeenFrom = [car](float y) {
        gCamera.m_renderPosition = {8.0f, y, 2.0f};
        // Coronas from the previous view are dropped first, or lamps that are no longer lit would
        // still be counted.
        gCoronas = {};
        car->BeforeDraw();
        std::set<OwnerKey> lamps;
        for (const CCoronaEntry& corona : gCoronas) {
            if (corona.IsShowing()) {
                // Each lamp is registered under the car's key plus its own number, so the
                // subtraction gives 0 and 1 for the front pair and 14 and 15 for the rear pair.
                lamps.insert(corona.ownerId - OwnerKeyOf(car));
            }
        }
        return lamps;
    };
    EXPECT_EQ(lampsSeenFrom(15.0f), std::set<OwnerKey>({0, 1}));
    EXPECT_EQ(lampsSeenFrom(-15.0f), std::set<OwnerKey>({14, 15}));
    // Hitting this wing breaks lamp 0. It stays broken for the rest of the test, which is why the
    // wreck at the end shows just lamp 1.
    car->ApplyCollisionDamage(VehiclePiece::WingFrontLeft, 100.0f);
    EXPECT_EQ(lampsSeenFrom(15.0f), std::set<OwnerKey>({1}));
    CGameClock::SetTime(12, 0);
    EXPECT_TRUE(lampsSeenFrom(15.0f).empty());
    // A wreck whose alarm still runs shows its lamps, and steadily: only a car that is not wrecked flashes them.
    car->status = EntityStatus::Wrecked;
    car->alarmTimer = 1000;
    CFrameTimer::gameTime = 0;
    EXPECT_EQ(lampsSeenFrom(15.0f), std::set<OwnerKey>({1}));
}

} // namespace
