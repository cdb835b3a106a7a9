// The orders that take a pedestrian into a vehicle or out of it.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "script/ScriptEngine.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"

using enum ePedObjective;

namespace {

// Runs the orders to board, leave, fall out of, solicit at, talk at or steal a vehicle, one frame
// at a time. RunVehicleObjective picks the handler by objective.current, and the handlers start
// movements on the ped and look at its state again on the next frame. Orders feed one another:
// stealing and boarding a train look for a vehicle and hand over to an entry order, and a would-be
// driver may become a passenger. Failure goes back through RevertObjective. The range computed
// here limits both the search for a vehicle to steal and how far away a boarding ped's vehicle may
// be.
float SearchRange() {
    return 30.0f * CPed::vehicleSearchFactor;
}

bool IsDelayed(const CPed& ped) {
    // The frame on which gameTime equals delayEnd still counts as delayed.
    return ped.objective.delayEnd >= CFrameTimer::gameTime;
}

// An exit takes several frames, and while one is under way the handlers must not start another.
bool IsOnItsWayOut(const CPed& ped) {
    return IsAnyOf(ped.state, ePedState::LeaveTrain, ePedState::PulledOut, ePedState::GetOut);
}

void ForgetVehicle(CPed& ped) {
    // A ped that is not active keeps its link to the vehicle.
    if (ped.IsAliveAndActive()) {
        ped.vehicle = nullptr;
    }
}

void Abandon(CPed& ped) {
    // The order is reverted before the state, so RevertState already finds the restored order in
    // place.
    ped.RevertObjective();
    ped.RevertState();
}

void GiveUp(CPed& ped) {
    Abandon(ped);
    ForgetVehicle(ped);
}

void GetOut(CPed& ped, CVehicle& vehicle) {
    if (vehicle.IsBoat()) {
        ped.StepOutOfVehicle(&vehicle);
    } else if (vehicle.IsTrain()) {
        ped.BeginLeaveTrain(&vehicle);
    } else {
        ped.BeginLeaveVehicle(&vehicle);
    }
}

void RunLeave(CPed& ped) {
    CVehicle* vehicle = ped.OccupiedVehicle();
    if (!IsDelayed(ped)) {
        // Being out of the vehicle completes the order. A player at the wheel calls the exit off
        // by pressing the accelerator.
        if (vehicle == nullptr ||
            (ped.IsPlayer() && vehicle->IsDriver(&ped) && CPad::Player().AccelerateValue() != 0)) {
            ped.RevertObjective();
        } else if (!IsOnItsWayOut(ped) &&
                   !(ped.IsCop() && !vehicle->IsBoat() && vehicle->moveSpeed.LengthSquared2D() >= Square(0.005f))) {
            GetOut(ped, *vehicle);
        }
    }
    const CVehicle* playersVehicle = GetCurrentPlayerVehicle();
    if (playersVehicle != nullptr && playersVehicle->IsPassenger(&ped) && CScriptEngine::IsOnMission()) {
        // On a mission, a passenger of the player's vehicle does not wait its turn. The delay is
        // cleared after the check above, so the exit starts on the next frame.
        ped.objective.delayEnd = 0;
    }
}

void RunFallOut(CPed& ped) {
    CVehicle* vehicle = ped.OccupiedVehicle();
    if (IsDelayed(ped) || vehicle == nullptr || IsOnItsWayOut(ped)) {
        return;
    }
    // These vehicles are left in the ordinary way. From others the ped is pulled out through the
    // door of its seat.
    if (vehicle->IsBoat() || vehicle->IsTrain() || vehicle->vehicleFlags.Test(VehicleFlag::Bus)) {
        GetOut(ped, *vehicle);
    } else {
        ped.SetBeingPulledOut(vehicle, DoorOfSeat(vehicle->SeatOf(&ped)), false);
    }
}

void RunLeaveAndFlee(CPed& ped) {
    // Works in two stages: RunLeave handles the exit while the ped is seated, and the flight
    // starts on a later frame.
    if (ped.OccupiedVehicle() != nullptr) {
        RunLeave(ped);
    } else if (ped.vehicle && ped.state != ePedState::FleeFromEntity) {
        // The order ends before the flight starts, which then runs as a plain state for 6000 ms.
        ped.RevertObjective();
        ped.SetFleeFromEntity(ped.vehicle, 6000);
    }
}

/// A passenger who has taken too long is put at a door.
void HurryToDoor(CPed& ped, CVehicle& vehicle) {
    const auto isFree = [&vehicle](int seat, int doorSeat) {
        // A seat is free when nobody sits in it and nobody is getting in through the door that
        // serves it.
        return !vehicle.passengers[seat] && (vehicle.doorsGettingIn & DoorUseBitOf(DoorOfSeat(doorSeat))) == 0;
    };
    int seat = -1;
    if (!ped.pedFlags.Test(PedFlag::NoFrontDoor) && isFree(0, 0)) {
        seat = 0;
    } else if (!ped.pedFlags.Test(PedFlag::NoRearDoor)) {
        // The rear seats are tried when the front one is barred or taken, seat 1 before seat 2.
        seat = isFree(1, 1) ? 1 : (isFree(2, 2) ? 2 : -1);
    }
    for (int further = 2; further < vehicle.maxPassengers; ++further) {
        seat = isFree(further, 0) ? 0 : seat;
    }
    if (seat >= 0) {
        ped.doorId = DoorOfSeat(seat);
        ped.SetPosition(CPed::GetVehicleDoorPosition(&vehicle, ped.doorId, &ped));
        ped.ArriveAtVehicleDoor(&vehicle);
    }
    // Without this, the time check in RunObjective would end the boarding in this very frame.
    ped.objective.endTime = 0;
}

/// False when it will not be getting in.
bool CheckPassengerSeat(CPed& ped, CVehicle& vehicle) {
    // A ped that is already seated is not turned away by a full vehicle.
    if (!ped.inVehicle && vehicle.numPassengers >= vehicle.maxPassengers) {
        GiveUp(ped);
        return false;
    }
    const bool forHire = vehicle.IsCar() && vehicle.AsCar()->autoFlags.Test(AutoFlag::RoofSignLit);
    // WaitOnFoot is remembered when boarding starts, so finding it here means that the ped was
    // waiting for a ride. It gets into nothing but a car whose roof sign is lit.
    if (ped.objective.previous == WaitOnFoot && !forHire) {
        // Reverting first makes WaitOnFoot current, and dropping then removes it, so the ped walks
        // off instead of waiting again.
        ped.RevertObjective();
        ped.DropObjective();
        ped.StartWandering(Random_Scaled(8));
        ped.pedFlags.Clear(PedFlag::Hurrying);
        return false;
    }
    // A ped that is already climbing in is left alone.
    if (ped.objective.endTime != 0 && ped.objective.endTime < CFrameTimer::gameTime && !ped.IsEnteringVehicle()) {
        HurryToDoor(ped, vehicle);
    }
    return true;
}

/// It does not take the wheel from one of its own side.
bool ShouldRideAlong(const CPed& ped, const CPed* driver) {
    if (driver == nullptr || ped.objective.current != EnterAsDriver) {
        return false;
    }
    if (ped.objective.previous == AttackPedAnyMeans) {
        // In a joint chase the ped rides with a driver on the same kind of attack, unless that
        // driver is the very ped it is after.
        return driver->objective.current == AttackPedAnyMeans && driver != ped.objective.ped.Get() && !ped.IsPlayer();
    }
    // Sharing a ped type is enough, except that a mission ped does not become the passenger of a
    // driver who is not one.
    return driver->pedType == ped.pedType && (ped.IsNotMissionPed() || !driver->IsNotMissionPed());
}

void CheckVehicleIsWithinReach(CPed& ped, CVehicle& vehicle, float distance) {
    if (vehicle.health <= 0.0f) {
        GiveUp(ped);
    } else if (distance > SearchRange()) {
        // The jump is made when neither the ped nor the vehicle is on screen, so it goes unseen.
        if (!vehicle.driver && !vehicle.IsOnScreen() && !ped.IsOnScreen()) {
            ped.WarpTowardsTarget(&vehicle);
        }
        // A mission character waits for the vehicle to come, and so does the player while a scene holds him.
        const bool waits = ped.IsPlayer() ? !CPad::Player().ControlsEnabled()
                                          : !ped.IsNotMissionPed() && ped.objective.previous != AttackPedAnyMeans;
        if (waits) {
            ped.GoIdle();
            ped.SetGait(ePedGait::Still);
        } else {
            GiveUp(ped);
        }
    }
}

bool ApproachVehicle(CPed& ped, CVehicle& vehicle, const CVector& toTarget) {
    // The offset leads to objective.ped when there is one, and entry orders leave that field
    // alone, so this measures the distance to the enemy and not to the vehicle. An enemy 15 away
    // gives 225 against 400, and the ped goes back to its attack instead of boarding.
    const bool enemyIsNear = ped.objective.previous == AttackPedAnyMeans && toTarget.LengthSquared() <= Square(20.0f);
    if (!enemyIsNear && ShouldRideAlong(ped, vehicle.driver)) {
        // One entry order may replace another. EnterAsDriver is forgotten, while the order
        // remembered behind it, such as an attack, stays.
        ped.SetObjectiveWithTarget(EnterAsPassenger, &vehicle);
        vehicle.vehicleFlags.Clear(VehicleFlag::BeingTakenOver);
    }
    if (enemyIsNear || (vehicle.IsOverturned() && !vehicle.IsBike())) {
        Abandon(ped);
        // The order has just been reverted, and false keeps the completion check away from the
        // restored one in this frame.
        return false;
    }
    if (vehicle.IsBoat() && ped.state != ePedState::GoToEmptyVehicle) {
        ped.SetSeekEmptyVehicle(&vehicle);
    } else {
        ped.SetEnteringVehicle(&vehicle, eVehicleDoorId::None);
    }
    if (ped.gait == ePedGait::Still && !ped.pedFlags.Test(PedFlag::CloseToDoor)) {
        ped.SetGait(ePedGait::Run);
    }
    // Comes last because it may give up the order and forget the vehicle.
    CheckVehicleIsWithinReach(ped, vehicle, Distance(vehicle.GetPosition(), ped.GetPosition()));
    return true;
}

bool RunEnter(CPed& ped, const CVector& toTarget) {
    CVehicle* target = ped.objective.vehicle;
    if (target != nullptr && ped.objective.current == EnterAsPassenger && !CheckPassengerSeat(ped, *target)) {
        return true;
    }
    CVehicle* seatedIn = ped.OccupiedVehicle();
    // Also true when the ped is on foot and its target vehicle is gone, which ends the order as
    // well. Past this test a null target means that the ped sits in some other vehicle, so the
    // branches below can read target->type.
    if (seatedIn == target) {
        ped.pedFlags.Set({PedFlag::ObjectiveDone, PedFlag::ObjectivePassed});
        ped.RevertState();
    } else if (seatedIn != nullptr) {
        // The ped has to get out of the wrong vehicle first. The order stays, and the approach
        // starts once it is on foot.
        ped.BeginLeaveVehicle(seatedIn);
    } else if (target->type == EntityType::Extra) {
        // Not a vehicle one can get into.
    } else if (IsDelayed(ped)) {
        ped.SetGait(ePedGait::Still);
    } else if (ped.IsAliveAndActive()) {
        return ApproachVehicle(ped, *target, toTarget);
    }
    return true;
}

void RunSolicit(CPed& ped) {
    if (!ped.objective.vehicle) {
        GiveUp(ped);
    } else if (ped.objective.endTime >= CFrameTimer::gameTime) {
        if (!IsAnyOf(ped.state, ePedState::FleeFromEntity, ePedState::Solicit)) {
            // Asked for again each frame until the ped reaches the solicit state, which also sets
            // it going again after an interruption.
            ped.SetEnteringVehicle(ped.objective.vehicle, eVehicleDoorId::None);
        }
    } else if (!ped.inVehicle) {
        ped.SetObjective(None);
        ped.StartWandering(Random_Scaled(8));
        ped.objective.endTime = CFrameTimer::gameTime + 10'000;
        ForgetVehicle(ped);
    }
}

template <class Suits>
CVehicle* FindNearestVehicle(const CPed& ped, float range, Suits suits) {
    std::array<CEntity*, 6> found{};
    // At most six vehicles are looked at, so the result is the nearest suitable one among those
    // collected, or null.
    const int count = CWorldGrid::CollectEntitiesNearPoint(ped.GetPosition(), range, {.vehicles = true}, found);
    const auto distanceTo = [&ped](const CEntity* entity) {
        return DistanceSquared(entity->GetPosition(), ped.GetPosition());
    };
    CVehicle* nearest = nullptr;
    for (CEntity* entity : std::span(found).first(count)) {
        if (suits(*entity->AsVehicle()) && (nearest == nullptr || distanceTo(entity) < distanceTo(nearest))) {
            nearest = entity->AsVehicle();
        }
    }
    return nearest;
}

void RunBoardTrain(CPed& ped) {
    if (ped.objective.vehicle) {
        // The train found on one frame is boarded from the next. While none is found, the search
        // runs again each frame.
        ped.SetObjectiveWithTarget(EnterAsPassenger, ped.objective.vehicle);
        return;
    }
    // The train that the target ped is linked to is left out.
    const CVehicle* taken = ped.objective.ped ? ped.objective.ped->vehicle.Get() : nullptr;
    ped.objective.vehicle = FindNearestVehicle(
        ped, 10.0f, [taken](const CVehicle& vehicle) { return vehicle.IsTrain() && &vehicle != taken; });
}

void RunSteal(CPed& ped) {
    if (ped.inVehicle) {
        // RevertObjective clears ObjectiveDone but not this flag, so the success can still be read
        // afterwards.
        ped.pedFlags.Set(PedFlag::ObjectivePassed);
        ped.RevertObjective();
        return;
    }
    if (ped.objective.nextVehicleSearch >= CFrameTimer::gameTime) {
        return;
    }
    const bool anyWillDo = ped.objective.current == StealAnyVehicle;
    // The vehicle has to be nearly at rest with doors that can be opened. One made for a mission
    // is taken for StealAnyVehicle alone.
    CVehicle* prize = FindNearestVehicle(ped, SearchRange(), [anyWillDo](const CVehicle& vehicle) {
        return vehicle.moveSpeed.Length() <= 0.1f && vehicle.CanPedsOpenDoors() &&
               (anyWillDo || vehicle.creationType != eVehicleCreationType::Mission);
    });
    if (prize == nullptr) {
        Abandon(ped);
        return;
    }
    ped.SetObjectiveWithTarget(EnterAsDriver, prize);
    // The theft order waits behind the entry. If boarding fails it comes back, and this gap holds
    // off the next search: after a find at 20000, it starts once gameTime is past 25000.
    ped.objective.nextVehicleSearch = CFrameTimer::gameTime + 5000;
}

} // namespace

bool CPed::RunVehicleObjective(const CVector& toTarget) {
    switch (objective.current) {
    case EnterAsPassenger:
    case EnterAsDriver:
        return RunEnter(*this, toTarget);
    case LeaveVehicle:
        RunLeave(*this);
        break;
    case FallOutOfVehicle:
        RunFallOut(*this);
        break;
    case LeaveVehicleAndFlee:
        RunLeaveAndFlee(*this);
        break;
    case SolicitAtVehicle:
        RunSolicit(*this);
        break;
    case BoardTrain:
        RunBoardTrain(*this);
        break;
    case TalkToDriver:
        // While the ped chats, waits at the door or flees, the approach must not be started again.
        if (objective.vehicle &&
            !IsAnyOf(state, ePedState::FleeFromEntity, ePedState::Chat, ePedState::WaitAtVehicleDoor)) {
            SetEnteringVehicle(objective.vehicle, eVehicleDoorId::None);
        }
        break;
    // StealVehicle and StealAnyVehicle arrive here, the remaining kinds that Dispatch sends to
    // this function.
    default:
        RunSteal(*this);
    }
    return true;
}
