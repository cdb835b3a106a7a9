/*
 * Tests how a ped gets into a car, sits in it and gets out, and how an entry that is refused or
 * broken off is undone. A test gives an order and then steps frames, starts at the door with
 * ArriveAtVehicleDoor, or warps straight to the seat. A ped at the door reserves it on the car
 * through a door bit and a count, and these must be given back however the entry ends. The tests
 * share the fixture's one car between several peds, so loops delete a ped or move it away before
 * the next one tries.
 */
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/GameEventList.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "support/CarFixture.h"
#include "support/VectorMatchers.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

class VehicleEntry : public test::CarFixture {
protected:
    // The event list and the player info are global, so they are cleared before the car is added.
    // The 50 frames let the car come to rest, because later checks compare positions to a
    // hundredth of a unit.
    VehicleEntry() {
        InitVehicleAnimOffsets();
        CGameEventList::Clear();
        GetCurrentPlayerInfo().Reset();
        car = AddCar(EntityStatus::Abandoned);
        Step(50);
    }

    // The assignment also records the ped in the player info, which makes it the current player's
    // ped.
    CPlayerPed* AddPlayer(const CVector& feet) { return GetCurrentPlayerInfo().ped = Place(new CPlayerPed, feet); }

    // The old pad state is emptied so that the button counts as newly pressed on the one frame
    // stepped. It is let go afterwards, so the next call is a fresh press and not a held button.
    void PressEnter() {
        pad.ButtonY = CPadState::kButtonDown;
        CPad::Player().OldState = {};
        Step();
        pad.ButtonY = 0;
    }

    /// The door and seat animations that the ped plays until the condition holds, each once, in order.
    template <class Condition>
    static std::vector<AnimId> PlayedUntil(const CPed& ped, Condition done, int maxFrames = 1000) {
        std::vector<AnimId> played;
        // The condition is tested before each step, so nothing is stepped if it holds at once.
        // When the frames run out, the check after the loop fails but the list is still returned
        // for comparison.
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            // An animation is recorded when it differs from the last one recorded, so one that
            // runs for 30 frames gives one entry. The test for an empty list has to come before
            // back(), which must not be called on an empty vector.
            if (ped.specialAnim != nullptr && (played.empty() || played.back() != ped.specialAnim->animId)) {
                played.push_back(ped.specialAnim->animId);
            }
            Step();
        }
        EXPECT_TRUE(done());
        return played;
    }

    /// A civilian a few steps from the car on the side given, told to drive it.
    CPed* SendDriver(float side) {
        CPed* ped = AddPed({side, 0.5f, 0.0f});
        ped->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
        return ped;
    }

    // The door bits, the count and the takeover flag are separate records, and an entry that ends
    // must clear all of them. A bit left behind would keep later peds away from that door.
    void ExpectNothingReserved() const {
        EXPECT_EQ(car->doorsGettingIn, 0);
        EXPECT_EQ(car->doorsGettingOut, 0);
        EXPECT_EQ(car->numGettingIn, 0);
        EXPECT_FALSE(car->vehicleFlags.Test(VehicleFlag::BeingTakenOver));
    }

    CAutomobile* car = nullptr;
};

TEST_F(VehicleEntry, ThePlayerGetsInFromEitherSideAndOutAgain) {
    car->creationType = eVehicleCreationType::Parked;
    CPlayerPed* player = AddPlayer({});
    for (const float side : {-4.0f, 4.0f}) {
        player->Teleport({side, 0.0f, kPedFeetOffset});
        Step(5);
        PressEnter();
        // The press only gives the order; walking to the door and climbing in follow over the next
        // frames.
        EXPECT_EQ(player->objective.current, ePedObjective::EnterAsDriver);
        ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::InVehicle; }))
            << static_cast<int>(player->state);
        Step(10);
        EXPECT_EQ(GetCurrentPlayerVehicle(), car);
        EXPECT_EQ(car->status, EntityStatus::Player);
        EXPECT_TRUE(car->vehicleFlags.Test(VehicleFlag::TheftReported));
        // The place is the same for both sides: a player who came in from the right has moved
        // across to the driver's seat at x = -0.4.
        EXPECT_THAT(car->matrix.InverseTransformPoint(player->GetPosition()), test::IsNear({-0.4f, 0.2f, 0.1f}, 0.01f));
        ExpectNothingReserved();

        PressEnter();
        ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::Idle; })) << static_cast<int>(player->state);
        EXPECT_EQ(car->status, EntityStatus::Abandoned);
        EXPECT_FALSE(car->driver);
        EXPECT_TRUE(player->IsCollidable());
        // He gets out on the left in both rounds, also when he got in on the right.
        EXPECT_LT(player->GetPosition().x, -0.9f);
        ExpectNothingReserved();
    }
}

TEST_F(VehicleEntry, EachPassengerDoorLeadsToItsSeat) {
    car->maxPassengers = 3;
    // A row's index is the seat its door must lead to: front right is seat 0, rear left 1 and rear
    // right 2.
    const std::pair<eVehicleDoorId, CVector> cases[] = {{eVehicleDoorId::FrontRight, {0.4f, 0.2f, 0.1f}},
                                                        {eVehicleDoorId::RearLeft, {-0.4f, -0.8f, 0.1f}},
                                                        {eVehicleDoorId::RearRight, {0.4f, -0.8f, 0.1f}}};
    for (int seat = 0; seat < 3; ++seat) {
        CPed* ped = AddPed({CPed::GetVehicleDoorPosition(car, cases[seat].first).XY(), 0.0f});
        ped->SetObjectiveWithTarget(ePedObjective::EnterAsPassenger, car);
        // The door is set by hand before the arrival call, which skips both the walk and the
        // choice of a door. The ped is already standing at that door.
        ped->doorId = cases[seat].first;
        ped->ArriveAtVehicleDoor(car);
        ASSERT_TRUE(StepUntil([&] { return ped->state == ePedState::InVehicle; }));
        Step(3);
        EXPECT_EQ(car->SeatOf(ped), seat);
        EXPECT_THAT(car->matrix.InverseTransformPoint(ped->GetPosition()), test::IsNear(cases[seat].second, 0.01f));
    }
    EXPECT_EQ(car->numPassengers, 3);
    ExpectNothingReserved();

    // They ride with the car as it moves and turns.
    CWorldGrid::RemoveEntity(car);
    // The car is off the world grid while it is turned and moved, and is filed again at its new
    // place. The seats are compared in the car's own frame, so the same three positions must still
    // hold after the 60 degree turn.
    car->SetHeading(DegToRad(60.0f));
    car->SetPosition(car->GetPosition() + CVector(3.0f, 2.0f, 0.0f));
    CWorldGrid::AddEntity(car);
    Step();
    for (int seat = 0; seat < 3; ++seat) {
        EXPECT_THAT(car->matrix.InverseTransformPoint(car->passengers[seat]->GetPosition()),
                    test::IsNear(cases[seat].second, 0.01f));
        EXPECT_EQ(car->passengers[seat]->state, ePedState::InVehicle);
    }

    CPed* late = AddPed({5.0f, 0.0f, 0.0f});
    // Seat -1 asks for any free seat, and the three passengers have left none.
    late->WarpIntoPassengerSeat(car, -1);
    EXPECT_FALSE(late->inVehicle) << "the car is full";
    EXPECT_TRUE(late->IsCollidable());
}

TEST_F(VehicleEntry, APassengerKeepsOffARearDoorSomebodyIsGettingOutOfButNotOffTheFrontOne) {
    car->maxPassengers = 3;
    CVehicleModelInfo* info = CModelInfoStore::GetVehicle(car->modelIndex);
    // The model info belongs to the model and not to this car, so the old number is kept and put
    // back at the end of the test.
    const uint8_t doorFrames = std::exchange(info->numDoors, uint8_t{4});
    CPed* ped = AddPed({-3.0f, -0.8f, 0.0f});
    CVector door;
    // With the front door ruled out, only the two rear doors compete, and the ped stands level
    // with the left one.
    ped->pedFlags.Set(PedFlag::NoFrontDoor);
    ASSERT_TRUE(ped->ChoosePassengerDoor(car, door));
    EXPECT_EQ(ped->doorId, eVehicleDoorId::RearLeft) << "the nearest";
    // Somebody getting out makes the ped take the other rear door, though it is on the far side of
    // the car.
    car->doorsGettingOut = DoorUse::RearLeft;
    ASSERT_TRUE(ped->ChoosePassengerDoor(car, door));
    EXPECT_EQ(ped->doorId, eVehicleDoorId::RearRight);

    ped->pedFlags.Clear(PedFlag::NoFrontDoor);
    ped->pedFlags.Set(PedFlag::NoRearDoor);
    car->doorsGettingOut = DoorUse::FrontRight;
    ASSERT_TRUE(ped->ChoosePassengerDoor(car, door));
    EXPECT_EQ(ped->doorId, eVehicleDoorId::FrontRight) << "only those getting in bar the front door";
    car->doorsGettingIn = DoorUse::FrontRight;
    // The flag rules out the rear doors and the bit bars the front one, so no door is left and the
    // choice reports failure.
    EXPECT_FALSE(ped->ChoosePassengerDoor(car, door));
    // The bits were set by hand and no ped stands behind them, so nothing else would clear them.
    car->doorsGettingIn = 0;
    car->doorsGettingOut = 0;
    info->numDoors = doorFrames;
}

TEST_F(VehicleEntry, ALockedDoorEndsTheAttempt) {
    car->doorLock = eDoorLock::Locked;
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    Step(5);
    PressEnter();
    // The lock does not stop the ped from beginning: he enters the GetIn state and lines up with
    // the door first. The lock shows only then, in place of the opening animation.
    ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::GetIn; }));
    const std::vector<AnimId> played = PlayedUntil(*player, [&] { return player->state == ePedState::Idle; });
    EXPECT_EQ(played, (std::vector{AnimId::CarAlignLeft, AnimId::CarDoorLockedLeft}));
    EXPECT_EQ(player->objective.current, ePedObjective::None);
    EXPECT_FALSE(car->driver);
    ExpectNothingReserved();
}

TEST_F(VehicleEntry, ANewOrderWaitsBehindAnEntryAndATransientOneIsForgotten) {
    CPed* ped = AddPed({9.0f, 0.0f, 0.0f});
    // The walk is the transient order. Entering the car replaces it without keeping it, so
    // previous stays None.
    ped->SetObjectiveWithPoint(ePedObjective::WalkToPoint, {20.0f, 0.0f, 0.0f});
    ped->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    EXPECT_EQ(ped->objective.previous, ePedObjective::None);
    // An order given during an entry does not interrupt it. It is stored behind the entry, and
    // RevertObjective then makes it the current one.
    ped->SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, AddPed({12.0f, 0.0f, 0.0f}));
    EXPECT_EQ(ped->objective.current, ePedObjective::EnterAsDriver);
    ped->RevertObjective();
    EXPECT_EQ(ped->objective.current, ePedObjective::AttackPedOnFoot);
    ped->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, car);
    EXPECT_EQ(ped->objective.current, ePedObjective::AttackPedOnFoot) << "it is on foot";
}

TEST_F(VehicleEntry, AnAttackerOnHisWayToACarTurnsBackForAnEnemyWithinTwentyUnits) {
    struct Case {
        float enemyAway;
        ePedObjective after;
    };
    // The limit includes 20.0 itself. Both peds stand at y = 9, so the distance is simply the
    // enemy's x.
    for (const Case& row : {Case{19.5f, ePedObjective::AttackPedAnyMeans},
                            Case{20.0f, ePedObjective::AttackPedAnyMeans}, Case{20.5f, ePedObjective::EnterAsDriver}}) {
        CPed* attacker = AddPed({0.0f, 9.0f, 0.0f});
        CPed* enemy = AddPed({row.enemyAway, 9.0f, 0.0f});
        attacker->SetObjectiveWithTarget(ePedObjective::AttackPedAnyMeans, enemy);
        // Unlike a walk, the attack is kept as the previous objective, and that is what the ped
        // can turn back to. The order of these two calls matters for that reason.
        attacker->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
        ASSERT_EQ(attacker->objective.previous, ePedObjective::AttackPedAnyMeans);
        // Run once by hand with no frame stepped, so the peds are still exactly as far apart as
        // the row says.
        attacker->RunObjective();
        EXPECT_EQ(attacker->objective.current, row.after) << row.enemyAway;
        delete enemy;
        delete attacker;
    }
}

TEST_F(VehicleEntry, AWarpNeverTakesAnOccupiedSeatAndLeavesTheDriverHisCar) {
    car->maxPassengers = 1;
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    player->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    // The objective given just before decides what the warp does: this one makes him the driver,
    // while a ped told to enter as a passenger must not become one.
    player->WarpIntoVehicle(car);
    ASSERT_TRUE(car->IsDriver(player));
    EXPECT_EQ(car->status, EntityStatus::Player);

    // A second would-be driver does not replace him.
    CPed* rival = AddPed({4.0f, 0.0f, 0.0f});
    rival->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    rival->WarpIntoVehicle(car);
    EXPECT_TRUE(car->IsDriver(player));
    EXPECT_FALSE(rival->inVehicle);

    // A passenger does not take the car from its driver, and is counted.
    CPed* passenger = AddPed({4.0f, 3.0f, 0.0f});
    passenger->WarpIntoPassengerSeat(car, -1);
    ASSERT_EQ(car->SeatOf(passenger), 0);
    EXPECT_EQ(car->status, EntityStatus::Player);
    EXPECT_EQ(car->numPassengers, 1);

    // Neither a taken seat nor one the car does not have is given out.
    for (const int seat : {-1, 0, 1, 3}) {
        CPed* late = AddPed({4.0f, -3.0f, 0.0f});
        late->SetObjectiveWithTarget(ePedObjective::EnterAsPassenger, car);
        const ePedState before = late->state;
        // Seat -1 asks for any free seat, 0 is taken, and 1 and 3 lie beyond the single seat that
        // maxPassengers allows. The warp by objective is tried as well, and neither may change the
        // ped's state, its collision or its vehicle.
        late->WarpIntoPassengerSeat(car, seat);
        late->WarpIntoVehicle(car);
        EXPECT_FALSE(late->inVehicle) << seat;
        EXPECT_EQ(late->state, before) << seat;
        EXPECT_TRUE(late->IsCollidable()) << seat;
        EXPECT_EQ(late->vehicle.Get(), nullptr) << seat;
    }
    EXPECT_EQ(car->numPassengers, 1);
    // Calling the end of the leaving animation directly takes the passenger out at once, without
    // playing anything, and lowers the count from 1 to 0.
    CPed::LeaveVehicleAnimDone(nullptr, passenger);
    EXPECT_EQ(car->numPassengers, 0);
}

TEST_F(VehicleEntry, APassengerWhoseSeatFillsAsHeClimbsInGivesUpAndFreesTheDoor) {
    car->maxPassengers = 3;
    for (int seat = 1; seat < 3; ++seat) {
        AddPed({10.0f + seat, 0.0f, 0.0f})->WarpIntoPassengerSeat(car, seat);
    }
    // Nobody sits behind the rear right door as it is opened, but the seat fills before he sits down. The free
    // front seat is not his: he came in through the other door.
    CPed* holder = car->passengers[2];
    // The seat has to be empty when the ped arrives, or he would not start to climb in. The holder
    // is kept aside and put back once the entry is under way.
    car->UnseatPassenger(holder);
    CPed* ped = AddPed({CPed::GetVehicleDoorPosition(car, eVehicleDoorId::RearRight).XY(), 0.0f});
    ped->SetObjectiveWithTarget(ePedObjective::EnterAsPassenger, car);
    ped->doorId = eVehicleDoorId::RearRight;
    ped->ArriveAtVehicleDoor(car);
    ASSERT_EQ(ped->state, ePedState::GetIn);
    ASSERT_TRUE(car->SeatPassenger(holder, 2));
    // Waits for the GetIn state to end in whatever way, so that a ped wrongly seated fails the
    // checks below instead of running out the frames.
    ASSERT_TRUE(StepUntil([&] { return ped->state != ePedState::GetIn; }));
    EXPECT_EQ(ped->state, ePedState::Idle);
    EXPECT_FALSE(ped->inVehicle);
    EXPECT_TRUE(ped->IsCollidable());
    EXPECT_EQ(car->SeatOf(ped), -1);
    EXPECT_EQ(car->passengers[0], nullptr);
    // Only seats 1 and 2 are counted: the ped was neither added to the total nor moved to the free
    // seat 0.
    EXPECT_EQ(car->numPassengers, 2);
    ExpectNothingReserved();
}

TEST_F(VehicleEntry, TheEndsOfGettingOutCopeWithoutAVehicleOrAnAnimation) {
    CPed* ped = AddPed({4.0f, 0.0f, 0.0f});
    ped->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    ped->WarpIntoVehicle(car);
    ASSERT_TRUE(ped->inVehicle);
    // The ped is still marked as inside but has no vehicle to ask. Both callbacks must
    // nevertheless put it back on foot, collidable and no longer seated.
    ped->vehicle = nullptr;
    CPed::GetOutVehicleAnimDone(nullptr, ped);
    CPed::LeaveVehicleAnimDone(nullptr, ped);
    EXPECT_FALSE(ped->inVehicle);
    EXPECT_TRUE(ped->IsCollidable());
    EXPECT_FALSE(ped->pedFlags.Test(PedFlag::Seated));
}

TEST_F(VehicleEntry, OnlyWhatAPedReservedIsGivenBackWhenItsEntryEnds) {
    CPed* first = AddPed({CPed::GetVehicleDoorPosition(car, eVehicleDoorId::FrontLeft).XY(), 0.0f});
    first->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    first->doorId = eVehicleDoorId::FrontLeft;
    first->ArriveAtVehicleDoor(car);
    ASSERT_EQ(car->numGettingIn, 1);

    // A second ped at the same door waits, and its giving up leaves the first one's reservation alone.
    CPed* second = AddPed({CPed::GetVehicleDoorPosition(car, eVehicleDoorId::FrontLeft).XY(), 0.0f});
    second->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    second->doorId = eVehicleDoorId::FrontLeft;
    second->ArriveAtVehicleDoor(car);
    EXPECT_NE(second->state, ePedState::GetIn) << "the door is taken";
    // The second ped reserved nothing. If giving up lowered the count regardless, it would drop to
    // 0 while the first ped is still at the door.
    second->AbortEnterVehicle();
    EXPECT_EQ(car->numGettingIn, 1);
    EXPECT_EQ(car->doorsGettingIn, DoorUse::FrontLeft);

    first->AbortEnterVehicle();
    ExpectNothingReserved();

    // Over the handlebars of a bike: both saddle bits are held, and both are given back.
    auto* bike = new CBike(FixedModel::FirstBike, eVehicleCreationType::Mission);
    bike->handling = &handling;
    CPed* rider = AddPed({20.0f, 0.0f, 0.0f});
    rider->vehicle = bike;
    rider->doorId = eVehicleDoorId::BikeFront;
    rider->state = ePedState::GetIn;
    // Marks the reservation as this ped's own. The state, the door, the bits and the count are set
    // by hand to agree with each other, as no arrival has set them.
    rider->entry.holdsDoor = true;
    bike->doorsGettingIn = EntryMaskOf(*bike, eVehicleDoorId::BikeFront);
    bike->numGettingIn = 1;
    EXPECT_EQ(bike->doorsGettingIn, DoorUse::FrontLeft | DoorUse::FrontRight);
    rider->AbortEnterVehicle();
    EXPECT_EQ(bike->doorsGettingIn, 0);
    EXPECT_EQ(bike->numGettingIn, 0);
    // The rider outlives the bike, so its link is cut before the bike is deleted.
    rider->vehicle = nullptr;
    delete bike;
}

TEST_F(VehicleEntry, TheEndOfADoorPhaseLooksAtThePedBeforeItsVehicle) {
    // Puts a ped at the front left door with the reservation made and the first animation running.
    // It uses EXPECT because an ASSERT can only leave a function that returns void, and this one
    // returns the ped.
    const auto atTheDoor = [&] {
        CPed* ped = AddPed({CPed::GetVehicleDoorPosition(car, eVehicleDoorId::FrontLeft).XY(), 0.0f});
        ped->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
        ped->doorId = eVehicleDoorId::FrontLeft;
        ped->ArriveAtVehicleDoor(car);
        EXPECT_EQ(ped->state, ePedState::GetIn);
        return ped;
    };
    // Gives up the entry, clears the order so that the ped is no longer bound for the car, and
    // moves it well away so that the next ped finds the door free.
    const auto sendAway = [](CPed* ped) {
        ped->AbortEnterVehicle();
        ped->SetObjective(ePedObjective::None);
        ped->Teleport({20.0f, 20.0f, kPedFeetOffset});
    };

    // Without health the ped gives up at the door, but one already climbing in goes on to shut it.
    CPed* ped = atTheDoor();
    ped->health = 0.0f;
    // The callback is called directly with the animation now playing, which ends the phase without
    // stepping any frames.
    CPed::OnDoorAlignDone(ped->specialAnim, ped);
    EXPECT_NE(ped->state, ePedState::GetIn);
    ExpectNothingReserved();
    sendAway(ped);

    ped = atTheDoor();
    ped->health = 0.0f;
    // Although the ped has only just lined up, this call treats it as having climbed in. The entry
    // goes on to the next phase, and shutting the door is the animation that follows.
    CPed::OnGetInAnimDone(ped->specialAnim, ped);
    EXPECT_EQ(ped->state, ePedState::GetIn);
    ASSERT_NE(ped->specialAnim, nullptr);
    EXPECT_EQ(ped->specialAnim->animId, AnimId::CarCloseDoorLeft);
    sendAway(ped);
    ExpectNothingReserved();

    // Somebody taken away from the door lets it go when the phase ends, even though the car has burnt out since.
    ped = atTheDoor();
    // The ped is no longer entering but still holds the door. The car's status must not matter
    // here: if the wreck were dealt with first, the reservation could be left behind.
    ped->state = ePedState::Idle;
    car->status = EntityStatus::Wrecked;
    CPed::OnDoorOpenAnimDone(ped->specialAnim, ped);
    car->status = EntityStatus::Abandoned;
    ExpectNothingReserved();
    EXPECT_TRUE(ped->IsCollidable());
    sendAway(ped);
}

TEST_F(VehicleEntry, TheCornerToWalkRoundIsTheSameInTheCarsFrameWhicheverWayItFaces) {
    const CBox3D& box = car->GetColModel().boundingBox;
    struct Case {
        eVehicleDoorId door;
        CVector2D from;   ///< In the car's frame.
        CVector2D corner; ///< The same.
    };
    // From the far side of the car, a ped makes for the front corner on its own side, then the rear one.
    const Case cases[] = {
        {eVehicleDoorId::FrontRight, {box.min.x - 1.5f, 0.0f}, {box.min.x - 0.5f, box.max.y + 0.5f}},
        {eVehicleDoorId::FrontLeft, {box.max.x + 1.5f, 0.0f}, {box.max.x + 0.5f, box.max.y + 0.5f}},
        {eVehicleDoorId::RearRight, {box.min.x - 1.5f, 0.0f}, {box.min.x - 0.5f, box.min.y - 0.5f}},
        {eVehicleDoorId::RearLeft, {box.max.x + 1.5f, 0.0f}, {box.max.x + 0.5f, box.min.y - 0.5f}},
    };
    CPed* ped = AddPed({30.0f, 0.0f, 0.0f});
    for (const float degrees : {0.0f, 90.0f, 200.0f}) {
        CWorldGrid::RemoveEntity(car);
        car->SetHeading(DegToRad(degrees));
        CWorldGrid::AddEntity(car);
        car->UpdateRenderFrame();
        for (const Case& each : cases) {
            ped->doorId = each.door;
            ped->Teleport(car->matrix.TransformPoint({each.from, 0.0f}));
            // Passed in as the door's position and overwritten with the corner to walk to. It
            // therefore has to be worked out afresh for each case.
            CVector target = CPed::GetVehicleDoorPosition(car, each.door);
            ASSERT_TRUE(ped->FindPathAroundVehicle(target, car)) << degrees;
            // Seen from the car, the corner must not depend on its heading, so one table serves
            // all three. For the front right door, a ped 1.5 units off the left side is sent to a
            // point half a unit outside the box on both axes. Height is set to zero on both sides
            // of the comparison.
            EXPECT_THAT(CVector(car->matrix.InverseTransformPoint(target).XY(), 0.0f),
                        test::IsNear({each.corner, 0.0f}, 0.01f))
                << degrees << " " << static_cast<int>(each.door);
        }
    }
}

TEST_F(VehicleEntry, AnEntryAnimationAtItsLastInstantLeavesThePedWhereItCanBeDrawn) {
    CPed* ped = AddPed({CPed::GetVehicleDoorPosition(car, eVehicleDoorId::FrontLeft).XY(), 0.0f});
    ped->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    ped->vehicle = car;
    ped->doorId = eVehicleDoorId::FrontLeft;
    ped->state = ePedState::GetIn;
    // Starts the ped half a unit too low, so the placement has a height to make up.
    ped->SetPosition(ped->GetPosition() - CVector(0.0f, 0.0f, 0.5f));
    ped->specialAnim = CAnimStore::AddAssoc(ped->GetElementGroup(), AnimGroupId::Man, AnimId::CarGetInLeft);
    ASSERT_NE(ped->specialAnim, nullptr);
    // No time is left in the animation, so any share worked out by dividing by the remaining time
    // would be infinite or not a number. The check for finite coordinates below guards against
    // that.
    ped->specialAnim->SetCurrentTime(ped->specialAnim->GetDuration());
    ped->PositionInVehicleDoor(PedDoorPlacement::Entering);
    const CVector at = ped->GetPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_THAT(car->matrix.InverseTransformPoint(at),
                test::IsNear(CPed::GetLocalDoorPosition(car, eVehicleDoorId::FrontLeft, ped, true, 0.0f), 0.05f))
        << "the climb is over: it is on the seat line";
}

TEST_F(VehicleEntry, APedToldToDriveOpensClimbsInAndShutsTheDoorOrShufflesAcrossFromTheOtherSide) {
    struct Case {
        float side;
        std::vector<AnimId> played;
    };
    const Case cases[] = {
        {-4.0f, {AnimId::CarAlignLeft, AnimId::CarOpenLeft, AnimId::CarGetInLeft, AnimId::CarCloseDoorLeft}},
        {4.0f,
         {AnimId::CarAlignRight, AnimId::CarOpenRight, AnimId::CarGetInRight, AnimId::CarCloseDoorRight,
          AnimId::CarShuffle}},
    };
    for (const Case& each : cases) {
        CPed* ped = SendDriver(each.side);
        // From the left the four door phases end on the driver's seat. From the right the same
        // four are played on the other door, and the shuffle follows to bring the ped across.
        EXPECT_EQ(PlayedUntil(*ped, [&] { return ped->state == ePedState::InVehicle; }), each.played) << each.side;
        Step(10);
        EXPECT_TRUE(car->IsDriver(ped));
        EXPECT_EQ(ped->objective.current, ePedObjective::None);
        // An ordinary ped at the wheel gives the car the status Physics, where the player gives it
        // Player.
        EXPECT_EQ(car->status, EntityStatus::Physics);
        // The door to look at is the one used to get in, on the side the ped came from. It must
        // have been shut and not left swinging.
        const int door = each.side < 0.0f ? CarDoor::FrontLeft : CarDoor::FrontRight;
        EXPECT_NE(car->damageState.GetDoorStatus(door), eDoorStatus::Swinging);
        EXPECT_THAT(car->matrix.InverseTransformPoint(ped->GetPosition()), test::IsNear({-0.4f, 0.2f, 0.1f}, 0.01f));
        ExpectNothingReserved();
        // Takes the driver out without an animation, so that the car has no driver when the second
        // case begins.
        CPed::LeaveVehicleAnimDone(nullptr, ped);
        ped->Teleport({20.0f, 20.0f, kPedFeetOffset});
    }
}

TEST_F(VehicleEntry, AnEntryAbortedInAnyPhaseFreesTheDoorForTheNextPed) {
    for (const AnimId phase : {AnimId::CarAlignRight, AnimId::CarOpenRight, AnimId::CarGetInRight,
                               AnimId::CarCloseDoorRight, AnimId::CarShuffle}) {
        CPed* ped = SendDriver(4.0f);
        // Steps up to the first frame of the wanted phase, so each round breaks off one step later
        // in the entry. The right side is used because only that way includes the shuffle.
        ASSERT_TRUE(StepUntil([&] { return ped->specialAnim != nullptr && ped->specialAnim->animId == phase; }))
            << static_cast<int>(phase);
        ped->AbortEnterVehicle();
        // One more frame shows that nothing left over from the entry seats the ped after all.
        Step();
        EXPECT_FALSE(ped->inVehicle);
        EXPECT_TRUE(ped->IsCollidable());
        EXPECT_FALSE(car->driver);
        ExpectNothingReserved();
        ped->SetObjective(ePedObjective::None);
        ped->Teleport({20.0f, 20.0f, kPedFeetOffset});
    }
    // Uses the same door that the five peds before it gave up; a bit or a count left by one of
    // them would get in its way.
    CPed* next = SendDriver(4.0f);
    ASSERT_TRUE(StepUntil([&] { return next->state == ePedState::InVehicle; }));
    EXPECT_TRUE(car->IsDriver(next));
}

TEST_F(VehicleEntry, AStillPedIsSentRunningForTheCarUnlessItIsOnTheLastStepToItsDoor) {
    struct Case {
        bool onLastStep;
        bool doorTaken;
        ePedGait after;
    };
    // The four rows cover both flags in full. Only the last step keeps the ped still; whether the
    // door is taken makes no difference.
    for (const Case& row : {Case{false, false, ePedGait::Run}, Case{false, true, ePedGait::Run},
                            Case{true, false, ePedGait::Still}, Case{true, true, ePedGait::Still}}) {
        CPed* ped = SendDriver(-4.0f);
        ped->RunObjective();
        ASSERT_EQ(ped->state, ePedState::GoToVehicle);
        // The first run started the walk and chose a gait. That gait is overwritten here so that
        // the second run has to decide again.
        ped->SetGait(ePedGait::Still);
        ped->pedFlags.Set(PedFlag::CloseToDoor, row.onLastStep);
        ped->pedFlags.Set(PedFlag::DoorBlocked, row.doorTaken);
        ped->RunObjective();
        EXPECT_EQ(ped->gait, row.after) << row.onLastStep << row.doorTaken;
        delete ped;
    }
}

TEST_F(VehicleEntry, FullSteeringPoseAtSixTenthsOfARadian) {
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    player->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    player->WarpIntoVehicle(car);
    Step(10);
    struct Case {
        float steer;
        float left;
        float right;
    };
    // The pose is the angle divided by 0.61 and held at 1: 0.305 gives 0.5, and 2.0 gives 1 and
    // not 3.3. Positive angles steer left and negative ones right.
    for (const Case& each :
         {Case{0.61f, 1.0f, 0.0f}, Case{0.305f, 0.5f, 0.0f}, Case{-0.61f, 0.0f, 1.0f}, Case{2.0f, 1.0f, 0.0f}}) {
        car->steerAngle = each.steer;
        player->UpdateInVehicleAnims();
        const CAnimAssoc* left = player->FindAnim(AnimId::DriveLeft);
        const CAnimAssoc* right = player->FindAnim(AnimId::DriveRight);
        // An animation that the ped does not have counts as blended by 0, so the pose for the
        // other side may be either absent or faded out.
        EXPECT_NEAR(left != nullptr ? left->blendAmount : 0.0f, each.left, 0.01f) << each.steer;
        EXPECT_NEAR(right != nullptr ? right->blendAmount : 0.0f, each.right, 0.01f) << each.steer;
    }
}

TEST_F(VehicleEntry, ALookBackThatIsFadingOutIsNotTakenUpAgainWhenTheDriverReversesOnceMore) {
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    player->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    player->WarpIntoVehicle(car);
    Step(10);
    car->gasPedal = -1.0f;
    player->UpdateInVehicleAnims();
    ASSERT_NE(player->FindAnim(AnimId::CarLookBack), nullptr);
    EXPECT_GT(player->FindAnim(AnimId::CarLookBack)->blendDelta, 0.0f);
    car->gasPedal = 1.0f;
    // No frame passes between these calls, so the animation is still attached and fading when the
    // driver reverses again. The negative delta must survive that third call, because a fresh
    // start would make it positive.
    player->UpdateInVehicleAnims();
    ASSERT_NE(player->FindAnim(AnimId::CarLookBack), nullptr);
    EXPECT_FLOAT_EQ(player->FindAnim(AnimId::CarLookBack)->blendDelta, -4.0f);
    car->gasPedal = -1.0f;
    player->UpdateInVehicleAnims();
    ASSERT_NE(player->FindAnim(AnimId::CarLookBack), nullptr);
    EXPECT_FLOAT_EQ(player->FindAnim(AnimId::CarLookBack)->blendDelta, -4.0f);
}

TEST_F(VehicleEntry, EachSeatPlacesItsOccupantAndTheVansBenchesFaceEachOther) {
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(car->modelIndex);
    ASSERT_NE(info, nullptr);
    const CVector front = info->positions[CarPosition::FrontSeat];
    const CVector rear = info->positions[CarPosition::BackSeat];
    ASSERT_TRUE(front.x != 0.0f && rear.x != 0.0f) << "the mirroring must show";
    car->SetHeading(kHalfPi);
    car->vehicleFlags.Set(VehicleFlag::TwinRearDoors);
    // Read after the car has been turned, since both directions come from its matrix. The table
    // below states where the occupants look in world terms and where they sit in the car's frame.
    const CVector right = car->matrix.right;
    const CVector ahead = car->matrix.forward;
    struct Case {
        int seat; ///< -1 for the driver.
        CVector place;
        float heading;
        CVector facing;
    };
    // The driver sits mirrored to the front passenger; the bench on the right is 0.6 further forward.
    const Case cases[] = {
        {-1, {-front.x, front.y, front.z}, kHalfPi, ahead},
        {0, front, kHalfPi, ahead},
        {1, {-rear.x, rear.y + 0.6f, rear.z}, 0.0f, right},
        {2, rear, kPi, -right},
    };
    // With the car at a quarter turn, seat 1 looks a quarter turn to the right, which gives
    // heading 0, and seat 2 a quarter turn to the left, which gives pi. The driver and seat 0 keep
    // the car's heading.
    for (const Case& each : cases) {
        CPed* ped = AddPed({10.0f, 10.0f, 0.0f});
        ped->vehicle = car;
        ped->state = ePedState::InVehicle;
        (each.seat < 0 ? car->driver : car->passengers[static_cast<size_t>(each.seat)]) = ped;
        // The call is given no seat number, so the ped must already be entered as driver or
        // passenger for its place to be found.
        ped->PlaceOnSeat();
        EXPECT_THAT(car->matrix.InverseTransformPoint(ped->GetPosition()), test::IsNear(each.place, 1e-4f))
            << each.seat;
        EXPECT_NEAR(ped->heading, each.heading, 1e-4f) << each.seat;
        EXPECT_THAT(ped->matrix.forward, test::IsNear(each.facing, 1e-4f)) << each.seat;
        // Links are cut on both sides, so the next case starts with an empty car and this ped no
        // longer refers to it.
        car->driver = nullptr;
        car->passengers = {};
        ped->vehicle = nullptr;
    }
}

TEST_F(VehicleEntry, ACopDriverWaitsASecondAtATimeForHisPartnerToReachTheCar) {
    CPed* driver = AddPed({10.0f, 0.0f, 0.0f});
    CPed* partner = AddPed({-3.0f, 0.0f, 0.0f});
    for (CPed* cop : {driver, partner}) {
        cop->pedType = ePedType::Cop;
        cop->objective.vehicle = car;
    }
    driver->state = ePedState::InVehicle;
    partner->objective.current = ePedObjective::EnterAsPassenger;
    // The list of nearby peds is filled by hand, because no update runs here and the partner is
    // looked for in it.
    driver->nearbyPeds[0] = partner;
    driver->numNearbyPeds = 1;
    const uint32_t now = CFrameTimer::gameTime;
    // The hold has just run out, so this call looks for the partner. It finds him still on his way
    // and holds for another 1000 ms.
    driver->look.holdEnd = now - 1;
    EXPECT_FALSE(driver->CanDriveOff());
    EXPECT_EQ(driver->look.holdEnd, now + 1000);
    partner->objective.current = ePedObjective::None;
    EXPECT_FALSE(driver->CanDriveOff()) << "not before the second is up";
    // One millisecond past the hold, the partner is looked at again; he is no longer on his way
    // in, so the driver may go.
    CFrameTimer::gameTime = now + 1001;
    EXPECT_TRUE(driver->CanDriveOff());
    partner->pedType = ePedType::CivMale;
    partner->objective.current = ePedObjective::EnterAsPassenger;
    EXPECT_TRUE(driver->CanDriveOff()) << "only a partner of his own type is waited for";
    driver->state = ePedState::Idle;
    // Without the InVehicle state the answer is no, even though nobody is left to wait for.
    EXPECT_FALSE(driver->CanDriveOff());
}

} // namespace
