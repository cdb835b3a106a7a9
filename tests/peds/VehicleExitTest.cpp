/*
 * Puts peds behind the wheel, in passenger seats and on bikes, gets them out in different ways and
 * checks what is left behind: the door bits, seats and counts of the vehicle, its status, and
 * where the ped stands. Some tests order the exit through the LeaveVehicle objective or the enter
 * button and step the world until it is over. Others call BeginLeaveVehicle or the animation-end
 * callbacks directly to look at one stage alone. The car tests share the one car that the fixture
 * has let settle, so a test that seats several peds in turn must clear each away before the next.
 */
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "gameplay/GameEventList.h"
#include "peds/PedStats.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/CarFixture.h"
#include "vehicles/bike/Bike.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

class VehicleExit : public test::CarFixture {
protected:
    // The event list and the player info are global and would carry over from an earlier test, so
    // both are emptied before the car exists. The 50 steps let the car settle.
    VehicleExit() {
        InitVehicleAnimOffsets();
        CGameEventList::Clear();
        GetCurrentPlayerInfo().Reset();
        car = AddCar(EntityStatus::Abandoned);
        car->maxPassengers = 3;
        Step(50);
    }

    // The chained assignment registers the placed ped as the current player's ped and returns the
    // same pointer.
    CPlayerPed* AddPlayer(const CVector& feet) { return GetCurrentPlayerInfo().ped = Place(new CPlayerPed, feet); }

    // Wiping the pad's old state makes the held button count as newly pressed in the next step.
    // Letting go afterwards keeps one call to one press, so the method can be called again to get
    // back out.
    void PressEnter() {
        pad.ButtonY = CPadState::kButtonDown;
        CPad::Player().OldState = {};
        Step();
        pad.ButtonY = 0;
    }

    // The objective comes before the warp, which is told the car but no seat, and is cleared
    // afterwards so that no standing order competes with the one a test gives next. The driver's
    // seat has to be free.
    CPed* SeatDriver(CPed* ped) {
        ped->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
        ped->WarpIntoVehicle(car);
        ped->SetObjective(ePedObjective::None);
        EXPECT_TRUE(car->IsDriver(ped));
        Step(5);
        return ped;
    }

    /// The door and seat animations that the ped plays until the condition holds, each once, in order.
    template <class Condition>
    static std::vector<AnimId> PlayedUntil(const CPed& ped, Condition done, int maxFrames = 1000) {
        // Only a repeat of the last entry is dropped: A, A, B, A is recorded as A, B, A. The
        // condition is tested before each sample, so an animation first seen in the frame that
        // fulfils it is not in the list.
        std::vector<AnimId> played;
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            if (ped.specialAnim != nullptr && (played.empty() || played.back() != ped.specialAnim->animId)) {
                played.push_back(ped.specialAnim->animId);
            }
            Step();
        }
        // Running out of frames fails the test here, but the animations gathered so far are still
        // returned.
        EXPECT_TRUE(done());
        return played;
    }

    // The two door masks and the count are claims made while somebody climbs in or out. One left
    // over after the exit would keep a door or seat looking taken.
    void ExpectNothingReserved() const {
        EXPECT_EQ(car->doorsGettingIn, 0);
        EXPECT_EQ(car->doorsGettingOut, 0);
        EXPECT_EQ(car->numGettingIn, 0);
        EXPECT_FALSE(car->vehicleFlags.Test(VehicleFlag::BeingTakenOver));
    }

    // The distances are taken from the world's origin, not from the car, so this holds only while
    // the car stands near x = 0. Either side passes; a caller that cares which one checks the sign
    // itself.
    static void ExpectStandingBeside(const CPed& ped) {
        EXPECT_FALSE(ped.inVehicle);
        EXPECT_TRUE(ped.IsCollidable());
        EXPECT_NEAR(ped.GetPosition().z, kPedFeetOffset, 0.05f);
        EXPECT_GT(std::abs(ped.GetPosition().x), 0.9f) << "clear of the body";
        EXPECT_LT(std::abs(ped.GetPosition().x), 3.0f) << "beside it";
    }

    CAutomobile* car = nullptr;
};

TEST_F(VehicleExit, ADriverAtRestGetsOutShutsTheDoorAndLeavesTheCarAbandoned) {
    CPed* driver = SeatDriver(AddPed({-4.0f, 0.0f, 0.0f}));
    // The fixture creates the car as abandoned. Giving it another status first means that the
    // Abandoned expected at the end has to come from the exit.
    car->status = EntityStatus::Physics;
    driver->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, car);
    // Being out of the vehicle is not enough to stop on, since the closing of the door could then
    // be missed; the ped must also have no special animation left.
    std::vector<AnimId> played = PlayedUntil(*driver, [&] { return !driver->inVehicle && !driver->specialAnim; });
    // How long he sits before he moves is of no interest here, so the seat animation is taken out
    // before the order is compared.
    std::erase(played, AnimId::CarSit);
    EXPECT_EQ(played, (std::vector{AnimId::CarGetOutLeft, AnimId::CarCloseOutsideLeft}));
    Step(5);
    ExpectStandingBeside(*driver);
    EXPECT_LT(driver->GetPosition().x, 0.0f) << "on the driver's side";
    EXPECT_EQ(car->status, EntityStatus::Abandoned);
    EXPECT_FALSE(car->driver);
    EXPECT_NE(car->damageState.GetDoorStatus(CarDoor::FrontLeft), eDoorStatus::Swinging) << "shut behind him";
    ExpectNothingReserved();
}

TEST_F(VehicleExit, ARandomDriverToldToFleeRunsFromTheCarForTwelveSecondsAndAFearfulOneAlwaysSprints) {
    // This is a copy, so raising the fear to 80 leaves the record that other peds use as it was.
    CPedStatRecord fearful = *AddPed({30.0f, 0.0f, 0.0f})->pedStats;
    fearful.fear = 80;
    // The pace is chosen by chance for most; never for the fearful.
    for (int attempt = 0; attempt < 4; ++attempt) {
        CPed* driver = SeatDriver(AddPed({-4.0f, 0.0f, 0.0f}));
        driver->createdBy = ePedCreationType::Random;
        driver->pedStats = &fearful;
        driver->pedFlags.Set(PedFlag::FleeAfterLeaving);
        driver->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, car);
        ASSERT_TRUE(StepUntil([&] { return driver->state == ePedState::GetOut; }));
        // As its get-out animation ends.
        CutAnim(std::exchange(driver->specialAnim, nullptr));
        // The callback is called by hand in place of the animation's end. The exchange above has
        // already emptied specialAnim, so the ped no longer holds the animation that was cut.
        CPed::LeaveVehicleAnimDone(nullptr, driver);
        EXPECT_TRUE(driver->IsFleeing());
        // A pace drawn by chance could be a sprint once; four attempts in a row make that an
        // unlikely way to pass.
        EXPECT_EQ(driver->gait, ePedGait::Sprint);
        // No step lies between the callback and this check, so the clock has not moved and the
        // difference can be compared exactly.
        EXPECT_EQ(driver->flee.endTime - CFrameTimer::gameTime, 12'000u);
        EXPECT_FALSE(driver->pedFlags.Test(PedFlag::FleeAfterLeaving));
        // Besides showing that he runs, these steps take him away from the door before the next
        // attempt seats a new driver.
        Step(50);
        EXPECT_GT(Distance2D(driver->GetPosition(), car->GetPosition()), 3.0f) << "it runs away";
        ExpectNothingReserved();
    }
}

TEST_F(VehicleExit, APassengerWhoHeldTwoSeatsLeavesBothAsHeClimbsOut) {
    CPed* rider = AddPed({4.0f, 0.0f, 0.0f});
    rider->WarpIntoPassengerSeat(car, 0);
    ASSERT_TRUE(car->SeatPassenger(rider, 2)) << "moved by the script without leaving the first seat";
    ASSERT_EQ(car->numPassengers, 2);
    // One ped now fills seats 0 and 2 and is counted twice. Clearing only the first match would
    // leave seat 2 pointing at a ped who is out, and the count at 1.
    CPed::GetOutVehicleAnimDone(nullptr, rider);
    EXPECT_EQ(car->passengers[0], nullptr);
    EXPECT_EQ(car->passengers[2], nullptr);
    EXPECT_EQ(car->numPassengers, 0);
}

TEST_F(VehicleExit, AwayFromABikeOnlyItsSideDoorsAreGivenBack) {
    struct Case {
        eVehicleDoorId door;
        // The bits still set after the callback, not the left-hand side.
        uint8_t left;
    };
    constexpr uint8_t kAll = DoorUse::FrontLeft | DoorUse::RearLeft | DoorUse::FrontRight | DoorUse::RearRight;
    // All four bits are set beforehand. A front door gives back both front bits, so the two rear
    // ones remain; a rear door does the reverse; BikeFront gives back none.
    constexpr Case kCases[] = {
        {eVehicleDoorId::FrontRight, DoorUse::RearLeft | DoorUse::RearRight},
        {eVehicleDoorId::RearLeft, DoorUse::FrontLeft | DoorUse::FrontRight},
        {eVehicleDoorId::BikeFront, kAll},
    };
    for (const Case& c : kCases) {
        auto* bike = new CBike(FixedModel::FirstBike, eVehicleCreationType::Mission);
        bike->handling = &handling;
        CPed* rider = AddPed({20.0f, 0.0f, 0.0f});
        // Only the vehicle pointer and the door id tie the rider to the bike; he is never seated,
        // since these are what the test varies.
        rider->vehicle = bike;
        rider->doorId = c.door;
        bike->doorsGettingOut = kAll;
        CPed::LeaveVehicleAnimDone(nullptr, rider);
        EXPECT_EQ(bike->doorsGettingOut, c.left) << "door " << ToUnderlying(c.door);
        // The rider outlives the bike, so his pointer is cleared before the bike is deleted.
        rider->vehicle = nullptr;
        delete bike;
    }
}

TEST_F(VehicleExit, ThePlayerBailsOffTheBackOfAMovingBikeByItsOwnWayOutAndHoldsNoDoor) {
    auto* bike = new CBike(FixedModel::FirstBike, eVehicleCreationType::Mission);
    bike->handling = &handling;
    bike->matrix.position = {20.0f, 0.0f, 1.0f};
    CPlayerPed* player = AddPlayer({20.0f, 0.0f, 0.0f});
    // Bike and rider are linked by hand in both directions, which puts him in the saddle without
    // any way of getting on.
    player->vehicle = bike;
    bike->driver = player;
    player->inVehicle = true;
    player->state = ePedState::InVehicle;
    // The root makes the squared speed come to 0.1.
    bike->moveSpeed = {0.0f, std::sqrt(0.1f), 0.0f};
    ASSERT_FALSE(bike->IsAtRest());

    player->BeginLeaveVehicle(bike);
    EXPECT_EQ(player->state, ePedState::GetOut);
    EXPECT_EQ(player->doorId, eVehicleDoorId::BikeBailOutRider);
    // The bail-out ids do have door bits of their own, front pair for the rider and rear pair for
    // the pillion, which makes the empty mask below a matter of choice and not of a missing
    // mapping.
    EXPECT_EQ(ExitMaskOf(*bike, eVehicleDoorId::BikeBailOutRider), DoorUse::FrontLeft | DoorUse::FrontRight);
    EXPECT_EQ(ExitMaskOf(*bike, eVehicleDoorId::BikeBailOutPillion), DoorUse::RearLeft | DoorUse::RearRight);
    EXPECT_EQ(bike->doorsGettingOut, 0) << "a bail-out reserves no door";
    // The links are undone on both sides before the delete, or the player would go on pointing at
    // a bike that is gone.
    bike->driver = nullptr;
    player->vehicle = nullptr;
    player->inVehicle = false;
    delete bike;
}

TEST_F(VehicleExit, ThePlayerRollsOutOfACarThatIsStillMovingAndIsThrownClear) {
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    SeatDriver(player);
    car->moveSpeed = {0.0f, std::sqrt(0.3f), 0.0f};
    player->BeginLeaveVehicle(car);
    ASSERT_NE(player->specialAnim, nullptr);
    EXPECT_EQ(player->specialAnim->animId, AnimId::CarRollOutLeft);
    Step(2);
    EXPECT_TRUE(player->inVehicle) << "not before 0.07 s";
    // With the two steps above, he has to come out between the third and the fifth frame.
    ASSERT_TRUE(StepUntil([&] { return !player->inVehicle; }, 3));
    EXPECT_FALSE(car->driver);
    EXPECT_TRUE(player->IsCollidable());
}

TEST_F(VehicleExit, ThePlayerPutOutOfACarOnItsSideAtOnceLeavesItHeldAsHis) {
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    SeatDriver(player);
    // The right side now points at the sky and the roof along -x. With forward still along +y the
    // axes stay at right angles, so this is a plain quarter turn about the car's length.
    car->matrix.right = {0.0f, 0.0f, 1.0f};
    car->matrix.up = {-1.0f, 0.0f, 0.0f};
    // Both speeds are zeroed so that it is the car's attitude, not its motion, that decides the
    // way out.
    car->moveSpeed = {};
    car->turnSpeed = {};
    player->BeginLeaveVehicle(car);
    // There is no step after the call, so he must have been put out within BeginLeaveVehicle
    // itself.
    EXPECT_FALSE(player->inVehicle) << "no animation";
    EXPECT_FALSE(car->driver);
    // Given up as abandoned on the way out, and then marked as the one he was put out of.
    EXPECT_EQ(car->status, EntityStatus::PlayerDisabled);
}

TEST_F(VehicleExit, ThePlayerIsReportedForTakingACarOnlyTheFirstTime) {
    car->creationType = eVehicleCreationType::Parked;
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    for (int time = 0; time < 2; ++time) {
        Step(5);
        PressEnter();
        ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::InVehicle; }));
        EXPECT_EQ(car->status, EntityStatus::Player);
        int event = -1;
        if (time == 0) {
            ASSERT_TRUE(CGameEventList::FirstOfKind(GameEventKind::VehicleStolen, event));
            // The event was raised a little before this check, so slightly less than its 1500 ms
            // may remain; the tolerance allows for that.
            EXPECT_NEAR(static_cast<float>(CGameEventList::Get(event).expiryTime - CFrameTimer::gameTime), 1500.0f,
                        50.0f);
        }
        Step(100); // Longer than the report lasts.
        CGameEventList::ExpireEvents();
        EXPECT_FALSE(CGameEventList::FirstOfKind(GameEventKind::VehicleStolen, event));
        PressEnter();
        ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::Idle && !player->inVehicle; }));
        // The second round starts from an abandoned car again, just as the first did.
        EXPECT_EQ(car->status, EntityStatus::Abandoned);
        ExpectNothingReserved();
        EXPECT_EQ(car->numPassengers, 0);
    }
}

TEST_F(VehicleExit, APassengerPastTheThirdSeatTakesABackDoorByItsPlaceOnlyInAVehicleWithThatManySeats) {
    struct Case {
        int seat;
        int seats; ///< The vehicle's passenger seats when he asks to leave.
        eVehicleDoorId door;
    };
    // Seats count from 0. Seat 3 exists among 4 seats and seat 4 among 5, and they go to the right
    // and left rear doors. Seat 3 is out of range among 3 seats, so the last rider gets the front
    // left door.
    constexpr Case kCases[] = {
        {3, 4, eVehicleDoorId::RearRight},
        {4, 5, eVehicleDoorId::RearLeft},
        {3, 3, eVehicleDoorId::FrontLeft},
    };
    for (const Case& c : kCases) {
        // Room for eight lets the rider be put in the seat at all; the count of the case is set
        // only once he sits there.
        car->maxPassengers = 8;
        CPed* rider = AddPed({10.0f, 0.0f, 0.0f});
        rider->WarpIntoPassengerSeat(car, c.seat);
        ASSERT_EQ(car->SeatOf(rider), c.seat);
        // A vehicle in motion can lead to another way out, so the door is asked for only when it
        // stands still.
        ASSERT_TRUE(StepUntil([&] { return car->IsAtRest(); }));
        car->maxPassengers = static_cast<uint8_t>(c.seats);
        rider->BeginLeaveVehicle(car);
        EXPECT_EQ(rider->state, ePedState::GetOut) << c.seat << " of " << c.seats;
        EXPECT_EQ(rider->doorId, c.door) << c.seat << " of " << c.seats;
        // The exit is finished by hand, and the rider is then moved far off, so that he is not in
        // the way of the next case.
        CutAnim(std::exchange(rider->specialAnim, nullptr));
        CPed::LeaveVehicleAnimDone(nullptr, rider);
        rider->SetPosition({40.0f, 0.0f, kPedFeetOffset});
        Step(5);
    }
}

TEST_F(VehicleExit, ThePlayerGetsOffABusWithoutShuttingTheDoor) {
    car->vehicleFlags.Set(VehicleFlag::Bus);
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    SeatDriver(player);
    ASSERT_TRUE(StepUntil([&] { return car->IsAtRest(); }));
    player->BeginLeaveVehicle(car);
    const std::vector<AnimId> played = PlayedUntil(*player, [&] { return !player->inVehicle; });
    EXPECT_EQ(std::ranges::count(played, AnimId::CarCloseOutsideLeft), 0);
    // He is already idle in the frame in which he is first out, so no closing of the door follows.
    EXPECT_EQ(player->state, ePedState::Idle);
}

TEST_F(VehicleExit, BusPassengersToldToLeaveTogetherGoOneAfterAnotherBySeatAndEachShutsTheDoor) {
    car->vehicleFlags.Set(VehicleFlag::Bus);
    std::vector<CPed*> riders;
    for (int seat = 0; seat < 3; ++seat) {
        CPed* rider = AddPed({10.0f + static_cast<float>(seat), 0.0f, 0.0f});
        rider->WarpIntoPassengerSeat(car, seat);
        ASSERT_EQ(car->SeatOf(rider), seat);
        rider->state = ePedState::InVehicle; // As if it had got in by the door.
        riders.push_back(rider);
    }
    // Put in from where they stood, 10 to 12 units away, their weight does not tip the bus over.
    ASSERT_TRUE(StepUntil([&] { return car->IsAtRest(); }));
    EXPECT_GT(car->GetUp().z, 0.99f);
    // All riders get their orders at this one time, so any difference between their delays comes
    // from the seat.
    const uint32_t told = CFrameTimer::gameTime;
    for (CPed* rider : riders) {
        rider->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, car);
    }
    std::vector<uint32_t> started(riders.size(), 0);
    std::vector<bool> shut(riders.size(), false);
    std::vector<bool> out(riders.size(), false);
    ASSERT_TRUE(StepUntil(
        [&] {
            for (size_t seat = 0; seat < riders.size(); ++seat) {
                const CPed& rider = *riders[seat];
                // Zero stands for not started yet. Being out of the vehicle counts as well, in
                // case the GetOut state came and went between two looks.
                if (started[seat] == 0 && (rider.state == ePedState::GetOut || !rider.inVehicle)) {
                    started[seat] = CFrameTimer::gameTime;
                }
                // Once seen, the closing stays noted, although the animation itself passes.
                // Looking ends when the last rider is out, so his must have been seen by then.
                shut[seat] = shut[seat] ||
                             (rider.specialAnim != nullptr && rider.specialAnim->animId == AnimId::CarCloseOutsideLeft);
                if (!out[seat] && !rider.inVehicle) {
                    out[seat] = true;
                    // Down on the road at the door, he walks on, so that the next finds room there.
                    riders[seat]->SetPosition(riders[seat]->GetPosition() + CVector(-6.0f, 0.0f, 0.0f));
                }
            }
            // The condition does the recording as a side effect in each frame and ends the wait
            // only when nobody is left inside.
            return std::ranges::none_of(riders, [](const CPed* rider) { return rider->inVehicle; });
        },
        400));
    for (size_t seat = 0; seat < riders.size(); ++seat) {
        // Seats 0, 1 and 2 wait 0, 1200 and 2400 ms. The upper limit of 200 ms more shows that
        // each goes when his own delay ends.
        EXPECT_EQ(riders[seat]->objective.delayEnd, told + 1200 * seat) << seat;
        EXPECT_GE(started[seat], told + 1200 * seat) << seat;
        EXPECT_LT(started[seat], told + 1200 * seat + 200) << seat;
        EXPECT_TRUE(shut[seat]) << seat << ": only the player walks off a bus at once";
    }
    ExpectNothingReserved();
    EXPECT_EQ(car->numPassengers, 0);
}

} // namespace
