// The end of every way in.

#include <algorithm>

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/GameEventList.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "traffic/TrafficManager.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"

using enum ePedObjective;

namespace {

// Replaces the armed mark in a vehicle's alarm timer once somebody gets in.
constexpr uint16_t kAlarmMs = 15'000;
constexpr uint32_t kTheftEventMs = 1500;

// The OpenDoor state counts even without an order to drive, so SeatAsDriver can run for a ped
// whose objective is something else.
bool TakesWheel(const CPed& ped) {
    return ped.objective.current == EnterAsDriver || ped.state == ePedState::OpenDoor;
}

/// False when the ped has to give way to the driver who is still there.
bool ClearDriversSeat(CPed& ped, CVehicle& vehicle) {
    CPed* driver = vehicle.driver;
    // There is a conflict only when somebody else sits at the wheel, is under orders to leave, and
    // the ped wants that very seat. In all other cases, and in a bus, the entry simply goes on.
    if (driver == nullptr || driver == &ped || driver->state != ePedState::InVehicle ||
        driver->objective.current != LeaveVehicle || vehicle.vehicleFlags.Test(VehicleFlag::Bus) || !TakesWheel(ped)) {
        return true;
    }
    // An ordinary ped gives way to any such driver, and a mission ped gives way to a player. A
    // player does not give way.
    if (!ped.IsPlayer() && (ped.IsNotMissionPed() || driver->IsPlayer())) {
        return false;
    }
    if (!driver->IsNotMissionPed()) {
        // Ends the driver's exit by hand, with no animation, before he is put down beside the
        // vehicle.
        CPed::LeaveVehicleAnimDone(nullptr, driver);
        // The spot is looked for around the vehicle that he sat in.
        const bool lent = !driver->vehicle;
        // The pointer is lent only if he has lost it by now, and is taken back afterwards so that
        // he does not stay tied to the vehicle.
        if (lent) {
            driver->vehicle = &vehicle;
        }
        driver->PlaceBesideVehicle();
        if (lent) {
            driver->vehicle = nullptr;
        }
    } else {
        // A driver who belongs to no mission is not put out but killed and scheduled for removal.
        driver->SetStateDead();
        driver->ScheduleRemoval();
    }
    vehicle.driver = nullptr;
    return true;
}

// Both flags count for one boarding, so they are cleared together at the end. GetInVehicleAnimDone
// calls this before its test for a wreck or a dying ped, so the score is added even if the entry
// stops there.
void SettleBoardingFlags(CPed& ped) {
    if (ped.pedFlags.Test(PedFlag::RemoveOnceSeated)) {
        ped.flags.Set(EntityFlag::RemoveFromWorld);
    }
    if (ped.pedFlags.Test(PedFlag::ScoresOnBoarding) && GetCurrentPlayerPed() != nullptr) {
        GetCurrentPlayerPed()->boardingScore += 5;
    }
    ped.pedFlags.Clear({PedFlag::RemoveOnceSeated, PedFlag::ScoresOnBoarding});
}

void StartPaidService(CPed& ped, const CVehicle& vehicle) {
    // The service starts only in a vehicle that the current player is driving at this moment, so
    // the order of this call and any change of driver matters.
    if (ped.pedType == ePedType::Prostitute && ped.IsNotMissionPed() && vehicle.IsDriver(GetCurrentPlayerPed())) {
        PlayerPaidService& service = GetCurrentPlayerInfo().service;
        service.interval = 1000;
        service.nextChargeTime = CFrameTimer::gameTime + 1000;
        service.nextStepTime = CFrameTimer::gameTime + 3000;
        service.ped = &ped;
    }
}

/// A vehicle that moved without physics has speeds that mean nothing.
void TakeControl(const CPed& ped, CVehicle& vehicle) {
    if (vehicle.status == EntityStatus::Simple) {
        vehicle.moveSpeed = {0.0f, 0.0f, vehicle.IsBoat() ? -0.00001f : 0.0f};
        vehicle.turnSpeed = {};
    }
    // Only the player's own vehicle gets the Player status; a vehicle taken by anybody else runs
    // on ordinary physics.
    vehicle.status = ped.IsPlayer() ? EntityStatus::Player : EntityStatus::Physics;
}

void StartEngine(CVehicle& vehicle) {
    vehicle.EndEmergencyDuty();
    // The sound belongs to the change from off to on, so getting into a vehicle whose engine is
    // running does not play it again.
    if (!vehicle.vehicleFlags.Test(VehicleFlag::EngineOn)) {
        vehicle.vehicleFlags.Set(VehicleFlag::EngineOn);
        CSoundFrontEnd::AddEntityEvent(vehicle.audioHandle, eSoundEvent::EngineStart, 1.0f);
    }
}

// Shared by the ways of sitting down in this file, so that a walking route is dropped before the
// seated state is set.
void Sit(CPed& ped, ePedState state) {
    ped.LeaveRoute();
    ped.state = state;
}

/// An errand on foot is not taken up again from a seat.
void FinishEntryObjective(CPed& ped) {
    // Has to come before the revert, which would otherwise bring the errand back as the current
    // objective.
    if (IsAnyOf(ped.objective.previous, AttackPedOnFoot, GoToPed, RunToPoint, SprintToPoint)) {
        ped.objective.previous = None;
    }
    ped.RevertObjective();
}

// Whoever boards a boat becomes its driver, whatever the objective was. The engine flag is set
// directly instead of through StartEngine, so no start event is raised here. Only a player changes
// the boat's status.
void TakeHelm(CPed& ped, CVehicle& boat) {
    if (ped.IsPlayer()) {
        CTrafficManager::RememberPlayerVehicle(&boat);
        TakeControl(ped, boat);
        CSoundFrontEnd::NotePlayerEnteredVehicle();
    }
    boat.SetDriver(&ped);
    boat.vehicleFlags.Set(VehicleFlag::EngineOn);
    Sit(ped, ePedState::InVehicle);
    ped.PauseAnims();
    ped.StoreWeaponForVehicle();
}

void SendStrangersOut(const CPed& driver, CVehicle& vehicle) {
    for (CPed* passenger : vehicle.Seats()) {
        // Passengers keep their places if they are trapped, if they stay when the vehicle is
        // jacked, or if they follow this driver and he is still marked as a leader.
        if (passenger != nullptr &&
            !passenger->pedFlags.TestAny({PedFlag::TrappedInVehicle, PedFlag::StaysWhenJacked}) &&
            !(passenger->leader.Get() == &driver && driver.pedFlags.Test(PedFlag::IsLeader))) {
            passenger->SetObjectiveWithTarget(LeaveVehicle, &vehicle);
        }
    }
}

void SeatAsDriver(CPed& ped, CVehicle& vehicle) {
    // False when the ped takes the wheel through its OpenDoor state alone. Then the passengers are
    // not sent out, no cruise is set up and the objective is left as it stands.
    const bool ordered = ped.objective.current == EnterAsDriver;
    if (ordered) {
        SendStrangersOut(ped, vehicle);
    }
    vehicle.SetDriver(&ped);
    if (vehicle.creationType == eVehicleCreationType::Parked) {
        // The first call sees the vehicle as Parked and the second sees it as Random. The change
        // of type must stay between them, or both calls would see the same type.
        CTrafficManager::OnCarRemoved(vehicle, true);
        vehicle.creationType = eVehicleCreationType::Random;
        CTrafficManager::OnCarRemoved(vehicle, false);
    }
    if (ped.IsCop() && vehicle.IsPoliceModel()) {
        vehicle.SetIsPursuer(true);
    }
    StartEngine(vehicle);
    // An ordinary ped that got in to drive sets off at once, from the nearest node at cruise speed
    // 25. Players, mission peds and emergency crews are left to their own control.
    if (ordered && ped.IsNotMissionPed() && !ped.IsPlayer() && ped.pedType != ePedType::Emergency) {
        CDrivingAI::StartRouteFromNearestNode(vehicle);
        vehicle.drivingAI.cruiseSpeed = 25;
        vehicle.drivingAI.style = eDrivingStyle::Avoiding;
        vehicle.drivingAI.mission = eDrivingMission::Cruise;
        vehicle.drivingAI.tempAction = eTempAction::None;
    }
    Sit(ped, ePedState::InVehicle);
    if (ordered) {
        FinishEntryObjective(ped);
    }
}

/// The seat behind the door it came through; one that has filled meanwhile is not traded for another.
bool SeatAsPassenger(CPed& ped, CVehicle& vehicle) {
    // A bike has its passenger in seat 0. A negative result means that the door leads to no
    // passenger seat, and then any seat will do.
    const int seat = vehicle.IsBike() ? 0 : SeatOfDoor(ped.doorId);
    // Leaves before the ped's state and objective are touched, so the caller can still abort the
    // entry.
    if (!(seat >= 0 ? vehicle.SeatPassenger(&ped, seat) : vehicle.SeatPassengerAnywhere(&ped))) {
        return false;
    }
    // The objective has to be read here, before FinishEntryObjective replaces it. The driver then
    // cruises at 17, slower than the 25 set in SeatAsDriver.
    if (ped.IsNotMissionPed() && ped.objective.current == EnterAsPassenger && vehicle.driver) {
        vehicle.drivingAI.cruiseSpeed = 17;
    }
    Sit(ped, ePedState::InVehicle);
    FinishEntryObjective(ped);
    return true;
}

// Asked after the entry objective has been reverted, so it judges what came back. RunToPoint, for
// example, is kept, while a kind that is not listed is reset to None.
bool SurvivesEntry(ePedObjective kind) {
    return IsAnyOf(kind, AttackPedOnFoot, AttackPedAnyMeans, LeaveVehicle, KeptOnEntry, GoToPointAnyMeans, WalkToPoint,
                   RunToPoint, UseSeat, UseCashMachine, GoToBusStop, BuyPizza, GoToShelter, SprintToPoint,
                   GoToIceCreamVan);
}

void ReportTheft(CPed& player, CVehicle& vehicle) {
    if (vehicle.creationType == eVehicleCreationType::Mission || CTrafficManager::IsRecentPlayerVehicle(&vehicle)) {
        return;
    }
    // The vehicle is remembered even when no event follows. The flag on the vehicle keeps a later
    // entry from reporting the same theft again.
    CTrafficManager::RememberPlayerVehicle(&vehicle);
    if (!vehicle.vehicleFlags.Test(VehicleFlag::TheftReported)) {
        CGameEventList::AddEntityEvent(GameEventKind::VehicleStolen, EventEntityKind::Vehicle, &vehicle, &player,
                                       kTheftEventMs);
        vehicle.vehicleFlags.Set(VehicleFlag::TheftReported);
    }
}

void ShowSeated(CPed& ped, CVehicle& vehicle) {
    ped.PlaySitInVehicleAnim(&vehicle, vehicle.IsDriver(&ped));
    // Everybody in a bus goes undrawn, the driver included.
    if (vehicle.vehicleFlags.Test(VehicleFlag::Bus)) {
        ped.pedFlags.Clear(PedFlag::DrawnInVehicle);
    }
}

/// Gives up an entry under way, but not the order behind it.
void CancelDoorPhase(CPed& ped) {
    if (ped.IsEnteringVehicle()) {
        // The ped's pointer is emptied before the animation is cut, so it does not keep hold of an
        // animation that is on its way out. With the callback cleared, the entry cannot finish a
        // second time through GetInVehicleAnimDone.
        CutAnim(std::exchange(ped.specialAnim, nullptr));
        ped.ReleaseEntryDoor();
    }
}

/// For a ped that has just been given a seat without using a door.
void Warp(CPed& ped, CVehicle& vehicle, ePedState state) {
    // Must come first, because it asks whether the ped is still entering and Sit overwrites that
    // state.
    CancelDoorPhase(ped);
    ped.inVehicle = true;
    ped.vehicle = &vehicle;
    ped.objective.vehicle = &vehicle;
    Sit(ped, state);
    ped.flags.Clear(EntityFlag::Collidable);
    ped.pedFlags.Clear(PedFlag::Falling);
    ped.pedFlags.Set(PedFlag::Seated);
    // A passenger joining a vehicle that somebody else drives must not change its status.
    if (!vehicle.driver || vehicle.IsDriver(&ped)) {
        vehicle.status = ped.IsPlayer() ? EntityStatus::Player : EntityStatus::Physics;
    }
    if (ped.IsPlayer()) {
        CSoundFrontEnd::NotePlayerEnteredVehicle();
        CTrafficManager::RememberPlayerVehicle(&vehicle);
    }
    StartEngine(vehicle);
    SetAssocsBlendDelta(ped.GetElementGroup(), {AssocFlag::Partial}, -1000.0f);
    ShowSeated(ped, vehicle);
    ped.StoreWeaponForVehicle();
}

/// A warp offers only the first four passenger seats.
bool TakeFirstWarpSeat(CPed& ped, CVehicle& vehicle) {
    constexpr int kWarpSeats = 4;
    // The lower of the two limits holds: with two passenger seats only 0 and 1 are tried, with
    // eight only 0 to 3.
    for (int seat = 0; seat < std::min<int>(kWarpSeats, vehicle.maxPassengers); ++seat) {
        if (!vehicle.passengers[seat]) {
            return vehicle.SeatPassenger(&ped, seat);
        }
    }
    return false;
}

/// Takes a seat with the ped already moved to the vehicle, so that its weight settles into the seat rather than
/// tipping the vehicle from where the ped stood. A ped that finds no seat goes back where it was.
template <class TakesSeat>
bool MoveInAndSit(CPed& ped, const CVehicle& vehicle, TakesSeat takesSeat) {
    const CVector from = ped.GetPosition();
    // The ped leaves the grid before it moves and is added again after its final position is
    // known, on success and on failure, so the grid does not hold it under an old position.
    CWorldGrid::RemoveEntity(&ped);
    ped.SetPosition(vehicle.GetPosition());
    const bool seated = takesSeat();
    if (!seated) {
        ped.SetPosition(from);
    }
    CWorldGrid::AddEntity(&ped);
    return seated;
}

} // namespace

// Ends an entry in a fixed order: clear the seat, settle the flags, take control, take a seat,
// then show the ped seated. It ignores the animation and works from the ped in data, so it can
// also be called without one.
void CPed::GetInVehicleAnimDone(CAnimAssoc* /*assoc*/, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    if (!ped.vehicle) {
        return;
    }
    CVehicle& vehicle = *ped.vehicle;
    ped.MarkVehicleTransition();
    if (!ClearDriversSeat(ped, vehicle)) {
        ped.AbortEnterVehicle();
        return;
    }
    SettleBoardingFlags(ped);
    if (vehicle.IsWrecked() || ped.IsDyingOrDead()) {
        return;
    }
    ped.inVehicle = true;
    ped.ReleaseEntryDoor();
    if (ped.IsPlayer()) {
        GetCurrentPlayerPed()->EndSlowMotion();
    }
    if (vehicle.IsBoat()) {
        // Must come before TakeHelm, which makes this ped the driver and so would defeat the test
        // that the player is driving.
        StartPaidService(ped, vehicle);
        TakeHelm(ped, vehicle);
        return;
    }

    CutAnim(std::exchange(ped.specialAnim, nullptr));
    ped.pedFlags.Clear(PedFlag::BloodyFootprints);
    // An armed alarm goes off for whoever gets in, passengers included, and then has 15 seconds on
    // its timer.
    if (vehicle.alarmTimer == CVehicle::kAlarmArmed) {
        vehicle.alarmTimer = kAlarmMs;
    }
    // Asked before the ped is seated, since FinishEntryObjective replaces the order to drive that
    // is tested here. A player getting on a bike takes control whatever the order was.
    if (ped.objective.current == EnterAsDriver || (ped.IsPlayer() && vehicle.IsBike())) {
        TakeControl(ped, vehicle);
    }
    if (TakesWheel(ped)) {
        SeatAsDriver(ped, vehicle);
    } else if (!SeatAsPassenger(ped, vehicle)) {
        // Takes back the mark set above, before the ped had a seat.
        ped.inVehicle = false;
        ped.AbortEnterVehicle();
        return;
    }
    // Only once there is a seat: nobody is charged for a companion who found the car full.
    StartPaidService(ped, vehicle);
    // The doors are timed only when nobody else is still getting in; this ped's own door was
    // released earlier.
    if (vehicle.doorsGettingIn == 0 && vehicle.vehicleFlags.Test(VehicleFlag::Bus) && vehicle.IsCar()) {
        vehicle.AsCar()->StartTimedDoors(1000, true);
    }
    if (!SurvivesEntry(ped.objective.current)) {
        ped.SetObjective(None);
    }
    ShowSeated(ped, vehicle);
    if (ped.IsPlayer()) {
        CSoundFrontEnd::NotePlayerEnteredVehicle();
        ReportTheft(ped, vehicle);
    }
    // Makes PlaceOnSeat start from the door position before it changes over to the seat.
    ped.pedFlags.Set(PedFlag::LinedUpWithVehicle);
}

void CPed::WarpIntoVehicle(CVehicle* target) {
    // The objective decides which seat is tried. With neither entry objective the attempt fails
    // and the ped goes back to where it stood. The wheel is refused if somebody else holds it.
    const bool seated = MoveInAndSit(*this, *target, [&] {
        if (objective.current == EnterAsDriver) {
            if (target->driver && !target->IsDriver(this)) {
                return false;
            }
            target->SetDriver(this);
            return true;
        }
        return objective.current == EnterAsPassenger && TakeFirstWarpSeat(*this, *target);
    });
    if (seated) {
        Warp(*this, *target, ePedState::InVehicle);
    }
}

void CPed::WarpIntoPassengerSeat(CVehicle* target, int seat) {
    const bool seated = MoveInAndSit(*this, *target, [&] {
        // A negative seat asks for the first free one. On a bike any other number means seat 0.
        return seat < 0 ? TakeFirstWarpSeat(*this, *target) : target->SeatPassenger(this, target->IsBike() ? 0 : seat);
    });
    if (seated) {
        Warp(*this, *target, ePedState::Passenger);
        pedFlags.Set(PedFlag::LinedUpWithVehicle);
    }
}
