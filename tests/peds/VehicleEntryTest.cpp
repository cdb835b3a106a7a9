#include "gameplay/GameEventList.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/CarFixture.h"
#include "support/VectorMatchers.h"

namespace {

class VehicleEntry : public test::CarFixture {
protected:
    VehicleEntry() {
        InitVehicleAnimOffsets();
        CGameEventList::Clear();
        GetCurrentPlayerInfo().Reset();
        car = AddCar(EntityStatus::Abandoned);
        Step(50);
    }

    CPlayerPed* AddPlayer(const CVector& feet) { return GetCurrentPlayerInfo().ped = Place(new CPlayerPed, feet); }

    void PressEnter() {
        pad.ButtonY = CPadState::kButtonDown;
        CPad::Player().OldState = {};
        Step();
        pad.ButtonY = 0;
    }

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
        EXPECT_EQ(player->objective.current, ePedObjective::EnterAsDriver);
        ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::InVehicle; }))
            << static_cast<int>(player->state);
        Step(10);
        EXPECT_EQ(GetCurrentPlayerVehicle(), car);
        EXPECT_EQ(car->status, EntityStatus::Player);
        EXPECT_TRUE(car->vehicleFlags.Test(VehicleFlag::TheftReported));
        EXPECT_THAT(car->matrix.InverseTransformPoint(player->GetPosition()), test::IsNear({-0.4f, 0.2f, 0.1f}, 0.01f));
        ExpectNothingReserved();

        PressEnter();
        ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::Idle; })) << static_cast<int>(player->state);
        EXPECT_EQ(car->status, EntityStatus::Abandoned);
        EXPECT_FALSE(car->driver);
        EXPECT_TRUE(player->IsCollidable());
        EXPECT_LT(player->GetPosition().x, -0.9f);
        ExpectNothingReserved();
    }
}

TEST_F(VehicleEntry, EachPassengerDoorLeadsToItsSeat) {
    car->maxPassengers = 3;
    const std::pair<eVehicleDoorId, CVector> cases[] = {{eVehicleDoorId::FrontRight, {0.4f, 0.2f, 0.1f}},
                                                        {eVehicleDoorId::RearLeft, {-0.4f, -0.8f, 0.1f}},
                                                        {eVehicleDoorId::RearRight, {0.4f, -0.8f, 0.1f}}};
    for (int seat = 0; seat < 3; ++seat) {
        CPed* ped = AddPed({CPed::GetVehicleDoorPosition(car, cases[seat].first).XY(), 0.0f});
        ped->SetObjectiveWithTarget(ePedObjective::EnterAsPassenger, car);
        ped->doorId = cases[seat].first;
        ped->ArriveAtVehicleDoor(car);
        ASSERT_TRUE(StepUntil([&] { return ped->state == ePedState::InVehicle; }));
        Step(3);
        EXPECT_EQ(car->SeatOf(ped), seat);
        EXPECT_THAT(car->matrix.InverseTransformPoint(ped->GetPosition()), test::IsNear(cases[seat].second, 0.01f));
    }
    EXPECT_EQ(car->numPassengers, 3);
    ExpectNothingReserved();

    CPed* late = AddPed({5.0f, 0.0f, 0.0f});
    late->WarpIntoPassengerSeat(car, -1);
    EXPECT_FALSE(late->inVehicle) << "the car is full";
    EXPECT_TRUE(late->IsCollidable());
}

TEST_F(VehicleEntry, ALockedDoorEndsTheAttempt) {
    car->doorLock = eDoorLock::Locked;
    CPlayerPed* player = AddPlayer({-4.0f, 0.0f, 0.0f});
    Step(5);
    PressEnter();
    ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::GetIn; }));
    ASSERT_TRUE(StepUntil([&] { return player->state == ePedState::Idle; }));
    EXPECT_EQ(player->objective.current, ePedObjective::None);
    EXPECT_FALSE(car->driver);
    ExpectNothingReserved();
}

TEST_F(VehicleEntry, ANewOrderWaitsBehindAnEntryAndATransientOneIsForgotten) {
    CPed* ped = AddPed({9.0f, 0.0f, 0.0f});
    ped->SetObjectiveWithPoint(ePedObjective::WalkToPoint, {20.0f, 0.0f, 0.0f});
    ped->SetObjectiveWithTarget(ePedObjective::EnterAsDriver, car);
    EXPECT_EQ(ped->objective.previous, ePedObjective::None);
    ped->SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, AddPed({12.0f, 0.0f, 0.0f}));
    EXPECT_EQ(ped->objective.current, ePedObjective::EnterAsDriver);
    ped->RevertObjective();
    EXPECT_EQ(ped->objective.current, ePedObjective::AttackPedOnFoot);
    ped->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, car);
    EXPECT_EQ(ped->objective.current, ePedObjective::AttackPedOnFoot) << "it is on foot";
}

} // namespace
