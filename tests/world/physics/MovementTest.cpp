/*
 * Checks how bodies move over time: gravity, drag, coming to rest, splitting a move into smaller
 * steps, and pushing overlapping bodies apart. Some tests run whole frames of the world, while
 * others call a single stage on one body, such as its move with collisions, its shift or its
 * relinking into sectors. The stages share global state, above all the time step and the flag for
 * the final shift pass, which the tests set directly and which a move must leave as it found it.
 */
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "support/PhysicsWorld.h"
#include "support/VectorMatchers.h"
#include "world/Pools.h"
#include "world/physics/SubSteps.h"

#include <gtest/gtest.h>

namespace {

using test::BareCar;
using test::BarePed;
using test::IsNear;

// The sheet is centred on y = 20 and z = 0 and reaches 9 to every side, so bodies from y = 11 to
// 29 that run along +x meet it. It has no thickness, so a body that skipped past it in one step
// would not be caught by overlap on the far side.
class Movement : public testing::Test, protected test::PhysicsWorld {
protected:
    /// A sheet of triangles across the x axis, facing -x.
    void AddSheet(float x) {
        AddBuilding(sample::CollisionShape().AddQuad({0, 9, -9}, {0, 9, 9}, {0, -9, 9}, {0, -9, -9}), {x, 20, 0});
    }
};

TEST_F(Movement, ADroppedCrateFallsBouncesSettlesAndIsWokenByAHit) {
    AddGround();
    CObject* crate = AddCrate({20, 20, 3});
    // A resistance of 1 takes away no speed, which keeps the fall exact: 0.008 is gained per step.
    // Speed changes before position, so the drop after ten steps is 0.008 * (1 + 2 + ... + 10) =
    // 0.008 * 55.
    crate->airResistance = 1.0f;
    Step(10);
    EXPECT_NEAR(crate->moveSpeed.z, -0.08f, 1e-6f);
    EXPECT_NEAR(crate->GetPosition().z, 3.0f - 0.008f * 55, 1e-5f);

    float fastestRise = 0.0f;
    // The limit of 300 frames ends the loop if the crate never settles; the check for rest below
    // then fails instead of the test hanging.
    for (int frame = 0; frame < 300 && !crate->IsStatic(); ++frame) {
        Step();
        fastestRise = std::max(fastestRise, crate->moveSpeed.z);
    }
    // It lands at 0.2 on four corners, each of which meets 1 / 1.125 of its mass.
    EXPECT_NEAR(fastestRise, 0.2f * (1.2f / 1.125f - 1.0f), 1e-3f);
    ASSERT_TRUE(crate->IsStatic());
    EXPECT_THAT(crate->GetPosition(), IsNear({20, 20, 0.5f}, 0.03f));
    EXPECT_TRUE(CWorldGrid::movingList.IsEmpty());

    // The gap to the crate is 3 - 0.5 - 0.5 = 2, which the ball covers in about ten steps at 0.2.
    // Fifteen steps therefore include the hit and some time for the crate to slide.
    AddBall({17, 20, 0.6f}, 30.0f)->moveSpeed = {0.2f, 0, 0};
    Step(15);
    EXPECT_NE(crate->movingListNode, nullptr);
    EXPECT_GT(crate->GetPosition().x, 20.05f);
}

// Ten still steps leave the ball on the moving list, and the next one makes it static and takes it
// off. A vehicle that is just as still stays awake.
TEST_F(Movement, RestComesWithTheEleventhStillStep) {
    CObject* ball = AddBall({20, 20, 0});
    BareCar* car = AddCar({30, 20, 0});
    Step(10);
    EXPECT_NE(ball->movingListNode, nullptr);
    Step();
    EXPECT_TRUE(ball->IsStatic());
    EXPECT_EQ(ball->movingListNode, nullptr);
    EXPECT_FALSE(car->IsStatic()) << "vehicles decide that for themselves";
}

// At 0.5 the resistance is a plain factor per unit of time: 2 * 0.5^2 = 0.5, and the same for the
// turn. At 0.1 the loss grows with speed: 2 * (1 - 0.1 * 2)^2 = 1.28, and the turn has a small
// loss of its own.
TEST_F(Movement, AirResistanceHasTwoLaws) {
    struct Case {
        float resistance, step, move, turn;
    };
    // From speeds of 2 and 1.
    for (const Case& c : {Case{0.5f, 2.0f, 0.5f, 0.25f}, Case{0.1f, 2.0f, 1.28f, 0.99f}}) {
        CObject* ball = AddBall({20, 20, 0});
        CFrameTimer::timeStep = c.step;
        ball->airResistance = c.resistance;
        ball->moveSpeed = {2, 0, 0};
        ball->turnSpeed = {1, 0, 0};
        // The qualified name calls the base version directly, so an override in a derived class
        // has no part in the result.
        ball->CPhysical::UpdateControl();
        EXPECT_NEAR(ball->moveSpeed.x, c.move, 1e-5f);
        EXPECT_NEAR(ball->turnSpeed.x, c.turn, 1e-5f);
    }
    CObject* comet = AddBall({20, 20, 0});
    CFrameTimer::timeStep = 1.5f;
    comet->airResistance = 0.1f;
    // Here 1 - 0.1 * 20 is negative, and raising it to the fractional power 1.5 would give NaN.
    // The speed must come out as zero instead.
    comet->moveSpeed = {20, 0, 0};
    comet->CPhysical::UpdateControl();
    EXPECT_EQ(comet->moveSpeed, CVector());
}

// With a mass of 10 the first two components would be 100 and are cut to 4, while the third keeps
// its 0.5. The quarter turn carries the centre of mass to (0, 1, 0), so the arm is 2 rather than 3
// and the turn is -5 * 2 / 10 = -1.
TEST_F(Movement, ForcesActAboutTheCentreOfMassAndAreClampedByComponent) {
    CObject* ball = AddBall({20, 20, 0});
    ball->AddMoveForceClamped({1000, -1000, 5});
    EXPECT_EQ(ball->moveSpeed, CVector(4, -4, 0.5f));
    ball->SetHeading(1.5707964f);
    ball->centreOfMass = {1, 0, 0};
    ball->AddTurnForceAtPoint({5, 0, 0}, {0, 3, 0});
    EXPECT_THAT(ball->turnSpeed, IsNear({0, 0, -1}));
}

// The frozen body loses its speeds as well as its step. The other one stays in place but is still
// marked as moved, so nothing waits for it to finish its step.
TEST_F(Movement, FrozenAndUncollidableBodiesStayPut) {
    CObject* frozen = AddBall({20, 20, 0});
    CObject* ghost = AddBall({25, 20, 0});
    frozen->physicsFlags.Set(PhysicsFlag::Frozen);
    ghost->flags.Clear(EntityFlag::Collidable);
    frozen->moveSpeed = frozen->turnSpeed = ghost->moveSpeed = {0.1f, 0, 0};
    Step();
    EXPECT_EQ(frozen->GetPosition(), CVector(20, 20, 0));
    EXPECT_TRUE(frozen->moveSpeed.IsZero() && frozen->turnSpeed.IsZero());
    EXPECT_EQ(ghost->GetPosition(), CVector(25, 20, 0));
    EXPECT_TRUE(ghost->flags.Test(EntityFlag::Moved));
}

// A full step would carry each body from x = 20 to 24, past the sheet at 22. The move is taken
// back and the speed turned or stopped, and the time step and elasticity must have their old
// values again, since both would otherwise leak into whatever moves next. The bodies stand 5 apart
// in y to keep clear of each other.
TEST_F(Movement, NothingFastPassesThroughAThinWall) {
    AddSheet(22);
    for (CPhysical* body :
         std::initializer_list<CPhysical*>{AddBall({20, 15, 0}), AddCar({20, 20, 0}), AddPed({20, 25, 0})}) {
        body->moveSpeed = {4, 0, 0};
        body->elasticity = 0.25f;
        const CVector start = body->GetPosition();
        body->MoveAndCollide();
        EXPECT_EQ(body->GetPosition(), start);
        EXPECT_FALSE(body->flags.Test(EntityFlag::Moved));
        EXPECT_LE(body->moveSpeed.x, 0.0f);
        EXPECT_EQ(CFrameTimer::timeStep, 1.0f);
        EXPECT_EQ(body->elasticity, 0.25f);
    }
}

TEST_F(Movement, EachKindIsDividedByItsOwnRule) {
    CObject* object = AddBall({20, 20, 0});
    object->moveSpeed = {1, 0, 0};
    using enum CollisionResponseKind;
    for (const auto& [response, count] :
         {std::pair{Ordinary, 4}, {Small, 7}, {Large, 4}, {FencePart, 7}, {Thrown, 12}}) {
        object->specialResponse = response;
        EXPECT_EQ(PlanSubSteps(*object).count, count);
    }
    // The loop leaves the object as Thrown, which takes more than 11 steps for a speed of 1. At 30
    // that would be over 330, so the count is held at 255.
    object->moveSpeed = {30, 0, 0};
    EXPECT_EQ(PlanSubSteps(*object).count, 255);
    object->specialResponse = Pole;
    object->moveSpeed = {};
    // A pole that only spins is still divided, because its ends, 0.5 from the centre, sweep along
    // at 2 * 0.5 = 1.
    object->turnSpeed = {2, 0, 0};
    EXPECT_EQ(PlanSubSteps(*object).count, 4) << "its ends move at 1";
    object->ownerKind = ObjectOwnerKind::Temporary;
    EXPECT_EQ(PlanSubSteps(*object).count, 1);

    BareCar* car = AddCar({25, 20, 0});
    car->moveSpeed = {0.95f, 0, 0};
    EXPECT_EQ(PlanSubSteps(*car).count, 3);
    EXPECT_TRUE(PlanSubSteps(*car).tryWholeMoveFirst);
    car->status = EntityStatus::Player;
    car->moveSpeed = {1.1f, 0, 0};
    EXPECT_EQ(PlanSubSteps(*car).count, 4);
    EXPECT_FALSE(PlanSubSteps(*car).tryWholeMoveFirst) << "farther than its own width";

    BarePed* ped = AddPed({30, 20, 0});
    ped->moveSpeed = {0.2f, 0, 0};
    EXPECT_EQ(PlanSubSteps(*ped).count, 1);
    ped->pedType = ePedType::Player1;
    EXPECT_EQ(PlanSubSteps(*ped).count, 2);
    // Standing on a vehicle while touching something static raises the player from 2 steps to 8 at
    // the same speed.
    ped->ground.entity = car;
    ped->flags.Set(EntityFlag::TouchingStatic);
    EXPECT_EQ(PlanSubSteps(*ped).count, 8);
}

// The first move ends at x = 20.9 with the car's front at 21.4, short of the sheet at 22, so it is
// done in one go. The second would reach 22.3. The doubled elasticity of 0.5 turns 0.9 into -0.45,
// and the body must afterwards have its own 0.25 back.
TEST_F(Movement, AVehicleTriesItsWholeMoveFirstAndStaysCollidable) {
    BareCar* car = AddCar({20, 20, 0});
    car->moveSpeed = {0.9f, 0, 0};
    AddSheet(22);
    car->MoveAndCollide();
    EXPECT_NEAR(car->distanceMoved, 0.9f, 1e-5f);
    EXPECT_TRUE(car->stateFlags.Test(VehicleStateFlag::CollisionTested));

    // The wall is in the way now. A pursuer bounces with twice its elasticity.
    car->vehicleFlags.Set(VehicleFlag::Pursuer);
    car->elasticity = 0.25f;
    car->MoveAndCollide();
    EXPECT_NEAR(car->moveSpeed.x, -0.45f, 1e-3f);
    EXPECT_EQ(car->elasticity, 0.25f);
    EXPECT_TRUE(car->IsCollidable());
    EXPECT_FALSE(car->physicsFlags.Test(PhysicsFlag::TestOnly));
}

// The cars overlap by 0.1 from the start, so the first one's move fails and it is put back. Both
// change to physics, not just the one that moved, and the second takes half of the 0.2.
TEST_F(Movement, TrafficOnRailsFallsUnderPhysicsWhenItTouches) {
    BareCar* first = AddCar({20, 20, 0});
    BareCar* second = AddCar({20.9f, 20, 0});
    first->status = second->status = EntityStatus::Simple;
    first->moveSpeed = {0.2f, 0, 0};
    first->MoveAndCollide();
    EXPECT_EQ(first->GetPosition(), CVector(20, 20, 0));
    EXPECT_EQ(first->status, EntityStatus::Physics);
    EXPECT_EQ(second->status, EntityStatus::Physics);
    EXPECT_NEAR(second->moveSpeed.x, 0.1f, 1e-5f);
}

TEST_F(Movement, BodiesCreatedOverlappingComeApart) {
    BareCar* first = AddCar({20, 20, 0});
    BareCar* second = AddCar({20.6f, 20, 0});
    first->moveSpeed = {0.01f, 0, 0};
    Step(3);
    EXPECT_GE(Distance(first->GetPosition(), second->GetPosition()), 1.0f);
}

TEST_F(Movement, TheShiftPushesByTheDepthAndIsUndoneWhenItEndsInAnotherCollision) {
    AddBlock({20, 0, -5}, {25, 40, 5});
    for (const auto& [isFinal, x] : {std::pair{false, 19.6f - 0.1f * 1.4f}, {true, 19.6f - 0.1f * 1.9f}}) {
        CWorldGrid::finalShiftPass = isFinal;
        CObject* ball = AddBall({19.6f, isFinal ? 10.0f : 15.0f, 0});
        ball->DampAndShift();
        EXPECT_NEAR(ball->GetPosition().x, x, 1e-4f);
        EXPECT_TRUE(ball->flags.Test(EntityFlag::Moved));
    }

    // The pass flag is global and the loop leaves it set, so it is cleared here. The neighbour is
    // 1.05 away; a shift of 0.14 would bring it within 0.91, less than two radii, so the squeezed
    // ball goes back to where it was.
    CWorldGrid::finalShiftPass = false;
    CObject* squeezed = AddBall({19.6f, 30, 0});
    squeezed->flags.Set(EntityFlag::TouchingStatic);
    AddBall({18.55f, 30, 0});
    squeezed->DampAndShift();
    EXPECT_EQ(squeezed->GetPosition(), CVector(19.6f, 30, 0));
    EXPECT_FALSE(squeezed->flags.Test(EntityFlag::Moved));
}

// At (40, 40) the ball reaches into four sectors, and the car lies in one, which makes 5 links.
// Relinked at (60, 60) the ball needs one. At x = 2100 it keeps that last sector, while the
// mission car is put into the outermost column; the sector's y index comes first.
TEST_F(Movement, LinksFollowTheBodyButAnObjectOffTheMapKeepsItsLast) {
    CObject* ball = AddBall({40, 40, 0});
    BareCar* missionCar = AddCar({20, 20, 0});
    missionCar->creationType = eVehicleCreationType::Mission;
    EXPECT_EQ(CPools::EntitySectorLinkPool->CountUsed(), 5);
    ball->SetPosition({60, 60, 0});
    ball->RelinkIntoSectors();
    EXPECT_EQ(CPools::EntitySectorLinkPool->CountUsed(), 2);

    for (CPhysical* body : std::initializer_list<CPhysical*>{ball, missionCar}) {
        body->SetPosition({2100, 20, 0});
        body->RelinkIntoSectors();
    }
    EXPECT_EQ(ball->sectorLinks.first->sector, &CWorldGrid::GetSector(51, 51));
    EXPECT_EQ(missionCar->sectorLinks.first->sector, &CWorldGrid::GetSector(50, 99));
}

// The first body is recorded again on every round and takes no second place, so the seventh is the
// one that finds the list full. Removing an entry closes the gap and keeps the order.
// UpdateControl empties the list, which releases the watches on its entries.
TEST_F(Movement, TheTouchedListHoldsSixDifferentEntities) {
    CObject* ball = AddBall({20, 20, 0});
    ball->flags.Set(EntityFlag::RecordsTouches);
    std::vector<CObject*> others;
    for (int i = 0; i < 7; ++i) {
        others.push_back(AddBall({}));
        ball->RecordCollisionWith(*others.back());
        ball->RecordCollisionWith(*others.front());
    }
    EXPECT_TRUE(ball->IsInTouchedList(others[5]));
    EXPECT_FALSE(ball->IsInTouchedList(others[6]));
    ball->ForgetTouchedEntity(others[1]);
    ASSERT_EQ(ball->Touched().size(), 5u);
    EXPECT_EQ(ball->Touched()[1].Get(), others[2]);
    ball->UpdateControl();
    EXPECT_EQ(CPointerWatches::NumInUse(), 0);
}

// The starting places are random and may overlap, so the checks are bounds that any layout should
// meet. None may sink below 0.4, none may be flung farther than 15 from the middle, and up to 3 of
// the 30 may still be moving.
TEST_F(Movement, AHeapOfCratesComesToRestOnTheGround) {
    AddGround();
    CFrameTimer::timeStep = 50.0f / 30.0f;
    std::vector<CObject*> crates;
    for (int i = 0; i < 30; ++i) {
        crates.push_back(AddCrate(CVector{Random_Between(37, 43), Random_Between(37, 43), Random_Between(1, 8)}, 0.3f));
        crates.back()->turnSpeed = {0.02f, 0.01f, 0};
    }
    Step(400);
    int resting = 0;
    for (const CObject* crate : crates) {
        EXPECT_GT(crate->GetPosition().z, 0.4f);
        EXPECT_LT(Distance(crate->GetPosition(), {40, 40, 0}), 15.0f);
        resting += crate->IsStatic() ? 1 : 0;
    }
    EXPECT_GE(resting, 27);
}

} // namespace
