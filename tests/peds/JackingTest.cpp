/*
 * Plays car jackings through in a simulated world: occupants pulled out at either front door, a
 * wanted player arrested at his door, and occupants who stay seated or lose their vehicle on the
 * way. A test puts peds round one parked car, starts the action by a button press, an objective or
 * a direct call, and steps the world until the awaited state appears. The driver's side lies at
 * negative x and the passenger's at positive x, so the sign of a ped's x tells which side it came
 * out on. Some tests skip the lead-up and set state, vehicle and door by hand before calling an
 * animation callback.
 */
#include "base/MathUtil.h"
#include "peds/CopPed.h"
#include "peds/PedStats.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "support/CarFixture.h"
#include "support/VectorMatchers.h"
#include "world/WorldGrid.h"

namespace {

class Jacking : public test::CarFixture {
protected:
    // The car gets its 50 steps before any ped is placed, so it has had time to come to rest when
    // a test reads door positions. The player info is reset first because it is shared beyond one
    // test and would keep an earlier player.
    Jacking() {
        InitVehicleAnimOffsets();
        GetCurrentPlayerInfo().Reset();
        car = AddCar(EntityStatus::Abandoned);
        car->creationType = eVehicleCreationType::Parked;
        car->maxPassengers = 3;
        Step(50);
    }

    // Also enters the ped as the current player's, which ties him to the player info that the
    // constructor reset. The point given is where his feet go, not his centre.
    CPlayerPed* AddPlayer(const CVector& feet) { return GetCurrentPlayerInfo().ped = Place(new CPlayerPed, feet); }

    /// A civilian who sits in the car, as the objective says.
    CPed* Seat(ePedObjective objective, float side) {
        // The ped is first put down at x = side and then warped in; callers that seat two use
        // different values, 6 and 8, so that they do not start on the same spot.
        CPed* ped = AddPed({side, 0.0f, 0.0f});
        ped->SetObjectiveWithTarget(objective, car);
        if (objective == ePedObjective::EnterAsDriver) {
            ped->WarpIntoVehicle(car);
        } else {
            ped->WarpIntoPassengerSeat(car, 0);
            ped->state = ePedState::InVehicle; // As if it had got in by the door.
        }
        // The objective was needed for getting in. Cleared here, it leaves the ped simply sitting,
        // and whatever objective it has later comes from the jacking.
        ped->SetObjective(ePedObjective::None);
        EXPECT_TRUE(ped->inVehicle);
        return ped;
    }

    // Emptying the old state makes the button count as newly pressed in the single step that
    // follows. It is let go at once, so later steps do not see it held.
    void PressEnter() {
        pad.ButtonY = CPadState::kButtonDown;
        CPad::Player().OldState = {};
        Step();
        pad.ButtonY = 0;
    }

    /// On its feet beside the car, and solid again.
    static void ExpectStandingOutside(const CPed& ped) {
        EXPECT_FALSE(ped.inVehicle);
        EXPECT_TRUE(ped.IsCollidable());
        EXPECT_NEAR(ped.GetPosition().z, kPedFeetOffset, 0.05f);
        EXPECT_GT(std::abs(ped.GetPosition().x), 0.9f) << "clear of the body";
    }

    // Holds once a jacking is over or has been refused: no door bit, no count of peds getting in
    // and no takeover mark may stay behind on the car.
    void ExpectNothingReserved() const {
        EXPECT_EQ(car->doorsGettingIn, 0);
        EXPECT_EQ(car->doorsGettingOut, 0);
        EXPECT_EQ(car->numGettingIn, 0);
        EXPECT_FALSE(car->vehicleFlags.Test(VehicleFlag::BeingTakenOver));
    }

    // Points at an entity of the world, so a test that destroys the car has to set this to null as
    // well.
    CAutomobile* car = nullptr;
};

TEST_F(Jacking, ThePlayerThrowsTheDriverOutAtTheDriversDoorAndDrivesOff) {
    CPed* driver = Seat(ePedObjective::EnterAsDriver, 6.0f);
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    Step(5);
    PressEnter();
    // Both things are true only for some frames in the middle of the jacking, while the wait ends
    // much later, with the player seated. They are therefore gathered with |= on every poll and
    // checked afterwards.
    bool jacked = false;
    bool quickly = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            jacked |= player->state == ePedState::OpenDoor && driver->state == ePedState::PulledOut;
            // The two animations are a pair: the driver's and the player's half have to run in the
            // same frame, with the player at the front left door.
            quickly |= driver->FindAnim(AnimId::CarQuickJacked) != nullptr &&
                       player->FindAnim(AnimId::CarQuickJack) != nullptr && player->doorId == eVehicleDoorId::FrontLeft;
            return player->state == ePedState::InVehicle;
        },
        1000))
        << static_cast<int>(player->state);
    EXPECT_TRUE(jacked);
    EXPECT_TRUE(quickly);
    Step(5);
    EXPECT_EQ(car->driver.Get(), player);
    EXPECT_EQ(car->status, EntityStatus::Player);
    ExpectStandingOutside(*driver);
    EXPECT_LT(driver->GetPosition().x, 0.0f) << "on the driver's side";
    // Either answer is right for a thrown-out driver: he runs, or he comes back for his car, as
    // the brave driver further down does.
    EXPECT_TRUE(driver->IsFleeing() || driver->objective.current == ePedObjective::EnterAsDriver);
    ExpectNothingReserved();
}

TEST_F(Jacking, AnOfficerAtTheWantedPlayersDoorArrestsHimInsteadOfPullingHimOut) {
    CPlayerPed* player = AddPlayer({6.0f, 0.0f, 0.0f});
    player->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    player->WarpIntoVehicle(car);
    player->SetObjective(ePedObjective::None);
    ASSERT_EQ(car->driver.Get(), player);
    player->ForceWantedLevel(1);
    // The door position is at the height of a ped's centre, while Place wants the feet, so the
    // feet offset is taken off again.
    CCopPed* cop = Place(new CCopPed(CopKind::Street), CPed::GetVehicleDoorPosition(car, eVehicleDoorId::FrontLeft) -
                                                           CVector(0.0f, 0.0f, kPedFeetOffset));
    // The officer's walk to the car is skipped. DragOutOccupant is called directly below, so his
    // state, his target and his door have to be in place beforehand.
    cop->state = ePedState::Idle;
    cop->objective.ped = player;
    cop->doorId = eVehicleDoorId::FrontLeft;
    // Somebody else than the player tries the player's door in one frame of eight.
    ASSERT_TRUE(StepUntil(
        [&] {
            // Asked again on every poll, because a single call may fall in one of the seven frames
            // out of eight that do nothing. Sixteen polls leave room for two chances.
            cop->DragOutOccupant(car);
            return cop->state == ePedState::OpenDoor;
        },
        16));
    ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::Arrested; }, 400));
    EXPECT_EQ(cop->state, ePedState::Arresting);
    EXPECT_EQ(car->driver.Get(), player) << "not thrown out";
    EXPECT_NE(player->state, ePedState::PulledOut);
    EXPECT_EQ(car->status, EntityStatus::PlayerDisabled);
    // The reservations are read one step after the arrest, not in the frame in which it is seen.
    Step();
    EXPECT_EQ(car->doorsGettingIn, 0);
    EXPECT_EQ(car->numGettingIn, 0);
}

TEST_F(Jacking, AnOfficerWithAPistolWalksUpToTheWantedPlayersParkedCarBetweenShotsAndArrestsHimAtHisDoor) {
    CPlayerPed* player = AddPlayer({6.0f, 0.0f, 0.0f});
    player->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    player->WarpIntoVehicle(car);
    player->SetObjective(ePedObjective::None);
    player->ForceWantedLevel(2);
    // Well outside the arrival radius that his attack keeps, and inside his pistol's range.
    CCopPed* cop = Place(new CCopPed(CopKind::Street), {-7.0f, 0.0f, 0.0f});
    cop->SelectWeaponSlot(cop->AddWeapon(WeaponType::Colt45, 100));
    // Nothing is prepared at the door this time: the attack objective alone has to bring him from
    // x = -7 to within one unit of the driver's door.
    cop->SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, player);
    ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::Arrested; }, 1500));
    EXPECT_EQ(cop->state, ePedState::Arresting);
    EXPECT_LT(Distance2D(cop->GetPosition(), CPed::GetVehicleDoorPosition(car, eVehicleDoorId::FrontLeft)), 1.0f);
}

TEST_F(Jacking, AQuickJackedDriverLandsBesideHisDoorFacingAcrossTheCar) {
    CPed* driver = AddPed({-0.4f, 0.2f, 0.0f});
    driver->vehicle = car;
    driver->doorId = eVehicleDoorId::FrontLeft;
    driver->state = ePedState::PulledOut;
    // A heading other than zero matters: the offset belongs to the ped's own axes, and at heading
    // 0 an offset wrongly added in world axes would give the same place.
    driver->SetHeading(0.3f);
    // Worked out before the callback runs, since the callback moves the ped and the sum starts
    // from where he is now. SnapToGround then changes the point in place.
    CVector expected =
        driver->GetPosition() + driver->matrix.RotateVector(GetVehicleAnimOffset(VehicleAnimOffset::QuickJacked));
    ASSERT_TRUE(CPed::SnapToGround(expected));
    CPed::OnQuickJackedAnimDone(nullptr, driver);
    EXPECT_NEAR(driver->GetPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(driver->GetPosition().y, expected.y, 1e-3f);
    EXPECT_NE(driver->state, ePedState::PulledOut);
    EXPECT_TRUE(driver->IsCollidable());
}

TEST_F(Jacking, ABraveDriverGoesBackForHisCarAndAfterwardsToWhatHeWasDoing) {
    CPlayerPed* player = AddPlayer({6.0f, 0.0f, 0.0f});
    player->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    player->WarpIntoVehicle(car);
    player->SetObjective(ePedObjective::None);
    CPed* driver = AddPed({-1.5f, 0.0f, 0.0f});
    // The ped is pointed at an altered copy, so the record it had before keeps its values. Low
    // fear with high aggression makes him want his car back.
    CPedStatRecord brave = *driver->pedStats;
    brave.fear = 10;
    brave.aggression = 60;
    driver->pedStats = &brave;
    const CVector spot = driver->GetPosition() + CVector(0.0f, 10.0f, 0.0f);
    // Given before the callback, so that there is an objective to push aside: EnterAsDriver
    // becomes the current one and GuardSpot moves to previous.
    driver->SetObjectiveWithPoint(ePedObjective::GuardSpot, spot);
    driver->vehicle = car;
    driver->doorId = eVehicleDoorId::FrontLeft;
    driver->state = ePedState::PulledOut;
    CPed::OnJackedAnimDone(nullptr, driver);
    EXPECT_EQ(driver->objective.current, ePedObjective::EnterAsDriver);
    EXPECT_EQ(driver->objective.vehicle.Get(), car);
    EXPECT_EQ(driver->objective.previous, ePedObjective::GuardSpot) << "his guard is remembered, not dropped";
}

TEST_F(Jacking, AtThePassengerDoorTheOccupantIsDraggedOutAndGetsUp) {
    CPed* driver = Seat(ePedObjective::EnterAsDriver, 6.0f);
    CPed* passenger = Seat(ePedObjective::EnterAsPassenger, 8.0f);
    ASSERT_EQ(car->SeatOf(passenger), 0);
    // Starting at x = 4 brings him to the passenger's door, so the passenger is in his way before
    // the driver is.
    CPlayerPed* player = AddPlayer({4.0f, 0.0f, 0.0f});
    Step(5);
    PressEnter();
    ASSERT_TRUE(StepUntil([&] { return passenger->state == ePedState::PulledOut; }));
    EXPECT_EQ(player->doorId, eVehicleDoorId::FrontRight);
    EXPECT_EQ(player->state, ePedState::OpenDoor);
    EXPECT_NE(car->doorsGettingOut & DoorUse::FrontRight, 0) << "the door is held while he is pulled";

    // The passenger comes out in stages, awaited one by one: first he is no longer in the vehicle
    // but still getting up, and only later is he solid again.
    ASSERT_TRUE(StepUntil([&] { return !passenger->inVehicle; }));
    EXPECT_NE(passenger->FindAnim(AnimId::GetUp), nullptr);
    ASSERT_TRUE(StepUntil([&] { return passenger->IsCollidable(); }));
    ExpectStandingOutside(*passenger);
    EXPECT_GT(passenger->GetPosition().x, 0.0f) << "on the passenger's side";
    EXPECT_EQ(car->SeatOf(passenger), -1);

    // Past the empty seat the player tells the driver to go, and takes the wheel.
    ASSERT_TRUE(StepUntil([&] { return car->driver.Get() == player && player->state == ePedState::InVehicle; }, 1500))
        << static_cast<int>(player->state);
    EXPECT_FALSE(driver->inVehicle);
    // The player is seated already, but the end of the driver's exit may still be running, so the
    // reservations are checked 100 steps later.
    Step(100);
    ExpectNothingReserved();
}

TEST_F(Jacking, AnOccupantWhoseVehicleVanishesAsHeLandsStandsUpWhereHeIs) {
    CPed* driver = Seat(ePedObjective::EnterAsDriver, 6.0f);
    driver->SetBeingPulledOut(car, eVehicleDoorId::FrontLeft, false);
    ASSERT_EQ(driver->state, ePedState::PulledOut);
    // Out of his seat, before the animation that put him out has gone.
    ASSERT_TRUE(StepUntil([&] { return !driver->inVehicle; }));
    ASSERT_EQ(driver->state, ePedState::PulledOut);
    // This is the narrow gap under test: he has left the seat, yet his state is still PulledOut
    // and the car he would be placed beside is gone.
    CWorldGrid::DestroyEntity(car);
    car = nullptr;
    Step(3);
    EXPECT_TRUE(driver->IsCollidable());
    EXPECT_EQ(driver->state, ePedState::Idle);
    // Long enough for a late end of the animation to do harm; he must still be idle and at
    // standing height.
    Step(200);
    EXPECT_EQ(driver->state, ePedState::Idle);
    EXPECT_NEAR(driver->GetPosition().z, kPedFeetOffset, 0.05f);
}

TEST_F(Jacking, TheJackedCallbacksWithoutAVehicleOnlyPutThePedBackOnItsFeet) {
    using Callback = void (*)(CAnimAssoc*, void*);
    for (const Callback done : {Callback{CPed::OnQuickJackedAnimDone}, Callback{CPed::OnJackedAnimDone}}) {
        CPed* ped = AddPed({10.0f, 0.0f, 0.0f});
        // Matches a ped in the middle of being pulled out, which is not solid. With no vehicle set
        // there is nothing to place it beside, so its position must not change.
        ped->flags.Clear(EntityFlag::Collidable);
        ped->state = ePedState::PulledOut;
        const CVector before = ped->GetPosition();
        done(nullptr, ped);
        EXPECT_TRUE(ped->IsCollidable());
        EXPECT_EQ(ped->state, ePedState::Idle);
        EXPECT_THAT(ped->GetPosition(), test::IsNear(before, 0.001f));
    }
}

TEST_F(Jacking, AnOccupantWhoStaysInHisSeatIsLeftThere) {
    CPed* driver = Seat(ePedObjective::EnterAsDriver, 6.0f);
    driver->pedFlags.Set(PedFlag::StaysInSeat);
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    Step(5);
    PressEnter();
    // A fixed number of steps instead of a wait, because the expected result is that nothing
    // happens and there is no state to wait for.
    Step(400);
    EXPECT_EQ(car->driver.Get(), driver);
    EXPECT_EQ(driver->state, ePedState::InVehicle);
    EXPECT_FALSE(player->inVehicle);
    EXPECT_TRUE(player->IsCollidable());
    ExpectNothingReserved();
}

} // namespace
