// The walk to a vehicle's door.

#include <cmath>
#include <optional>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "peds/PedBehaviour.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"

namespace {

// Half a minute, set for random peds that gave up on a vehicle and tested when a ped looks for a
// passenger's door.
constexpr uint32_t kBarredFromVehiclesMs = 30000;
// Nearer than this a ped walks unless it hurries; farther off it runs after a vehicle that is
// driving away.
constexpr float kRunDistance = 2.0f;
// Compared with the speed along x and y separately. Vertical bobbing does not count as driving
// off.
constexpr float kRollingSpeed = 0.01f;
// A door can be reached from this far above or below it.
constexpr float kMaxStepDown = 0.7f;
// With a ped at height 10, a door has to lie between 9.3 and 11.6 to be entered.
constexpr float kMaxStepUp = 1.6f;
constexpr uint32_t kSolicitMs = 1000;
constexpr uint32_t kDriverChatMs = 8000;

bool IsFull(const CVehicle& vehicle) {
    return vehicle.numPassengers >= vehicle.maxPassengers;
}

// Gives up the aim as well as the walk. With the objective left in place, the ped could set out
// for the same vehicle again.
void GiveUpObjective(CPed& ped) {
    ped.RevertObjective();
    ped.RevertState();
}

/// This and the next are false when the ped is to go no farther in this frame. A goal left at zero is none.
bool FindPassengerGoal(CPed& ped, CVehicle& vehicle, CVector& goal) {
    // Still barred after an earlier failure: it stands and keeps its objective, so it goes on by
    // itself when the time is over.
    if (CFrameTimer::gameTime < ped.entry.barredUntil) {
        ped.SetGait(ePedGait::Still);
        return false;
    }
    // Passengers board a coach by the driver's door, so no seat door is looked for.
    if (vehicle.modelIndex == FixedModel::Coach) {
        ped.ChooseDriverDoor(&vehicle, goal);
        return true;
    }
    if (vehicle.IsTrain()) {
        // The entry point is searched for only once the train has stopped. A moving train makes
        // the ped give up rather than wait.
        const bool found = vehicle.status == EntityStatus::TrainStopped && ped.FindTrainEntryPoint(&vehicle, goal);
        if (!found) {
            GiveUpObjective(ped);
        }
        return found;
    }
    const bool found = ped.ChoosePassengerDoor(&vehicle, goal);
    // Stores the answer either way, so a door found now also lifts an earlier block.
    ped.pedFlags.Set(PedFlag::DoorBlocked, !found);
    if (!found && IsFull(vehicle)) {
        GiveUpObjective(ped);
    } else if (!found) {
        // A seat is free but its door cannot be reached now. The state is kept, and the search is
        // made again in the next frame.
        ped.SetGait(ePedGait::Still);
    }
    return found;
}

bool FindGoal(CPed& ped, CVehicle& vehicle, CVector& goal) {
    if (ped.objective.current == ePedObjective::EnterAsPassenger) {
        return FindPassengerGoal(ped, vehicle, goal);
    }
    // A bike, the wish to drive, or no door chosen yet all lead to the driver's door. Otherwise
    // the ped keeps to the door side it has.
    if (vehicle.IsBike() || ped.objective.current == ePedObjective::EnterAsDriver ||
        ped.doorId == eVehicleDoorId::None) {
        ped.ChooseDriverDoor(&vehicle, goal);
    } else if (ped.ChooseFreeDoor(&vehicle)) {
        goal = CPed::GetVehicleDoorPosition(&vehicle, ped.doorId, &ped);
    } else if (ped.IsCop()) {
        // An officer does not stand back when no door is free; he goes for the front passenger's.
        goal = CPed::GetVehicleDoorPosition(&vehicle, eVehicleDoorId::FrontRight, &ped);
    } else {
        ped.SetGait(ePedGait::Still);
        return false;
    }
    return true;
}

/// A mission must not fail because its vehicle is wedged in.
bool MayClimbIn(const CPed& ped, const CVehicle& vehicle) {
    // Reserved for the player and mission peds, and for a mission vehicle that nobody drives and
    // whose doors open.
    return (ped.IsPlayer() || !ped.IsNotMissionPed()) && vehicle.creationType == eVehicleCreationType::Mission &&
           vehicle.driver == nullptr && vehicle.CanPedsOpenDoors();
}

// Ends the attempt on a vehicle without a reachable door. The player also loses the objective and
// the camera mode that went with it; random peds are barred for a while.
void GiveUpVehicle(CPed& ped, CVehicle& vehicle) {
    ped.RevertState();
    if (ped.IsPlayer()) {
        ped.DropObjective();
        ped.SetGait(ePedGait::Still);
        gCamera.ClearPlayerModeRequest();
    }
    if (ped.createdBy == ePedCreationType::Random) {
        ped.entry.barredUntil = TimeFromNow(kBarredFromVehiclesMs);
    }
    CTrafficManager::ForgetPlayerVehicle(&vehicle);
}

// Needs seek.point to be set already, as the distance is measured from there.
void SetPace(CPed& ped, const CVehicle& vehicle) {
    const float distanceSquared = DistanceSquared(ped.seek.point, ped.GetPosition());
    const bool drivingOff = vehicle.driver != nullptr && (std::abs(vehicle.moveSpeed.x) > kRollingSpeed ||
                                                          std::abs(vehicle.moveSpeed.y) > kRollingSpeed);
    // Distances are compared squared: 3 away gives 9, over the 4 of kRunDistance, so the ped runs
    // if the vehicle rolls off. At 1.5 it is 2.25, and it walks. Farther off from a standing
    // vehicle the gait stays as it is.
    if (ped.pedFlags.Test(PedFlag::Hurrying) || (distanceSquared > Square(kRunDistance) && drivingOff)) {
        ped.SetGait(ePedGait::Run);
    } else if (distanceSquared < Square(kRunDistance)) {
        ped.SetGait(ePedGait::Walk);
    }
    if (distanceSquared >= 1.0f) {
        ped.pedFlags.Clear(PedFlag::CloseToDoor);
    } else if (distanceSquared < 2.0f * vehicle.GetBoundRadius()) {
        ped.pedFlags.Set(PedFlag::CloseToDoor);
    }
    // A bike's front seat has no door bit of its own and shares that of the front left door.
    const uint8_t door =
        ped.doorId == eVehicleDoorId::BikeFront ? uint8_t{DoorUse::FrontLeft} : DoorUseBitOf(ped.doorId);
    // Blocked while somebody else is using this door. It replaces what FindPassengerGoal stored,
    // and Arrive reads it, so the pace has to be set before the arrival.
    ped.pedFlags.Set(PedFlag::DoorBlocked, (vehicle.doorsGettingIn & door) != 0);
}

// Passenger seats run front right, rear left, rear right; other doors lead to the driver. Null
// means that the seat is empty.
const CPed* GetOccupantBehindDoor(const CVehicle& vehicle, eVehicleDoorId door) {
    if (vehicle.IsBike()) {
        return vehicle.driver;
    }
    switch (door) {
    case eVehicleDoorId::FrontRight:
        return vehicle.passengers[0];
    case eVehicleDoorId::RearLeft:
        return vehicle.passengers[1];
    case eVehicleDoorId::RearRight:
        return vehicle.passengers[2];
    default:
        return vehicle.driver;
    }
}

void BeginEntry(CPed& ped, CVehicle& vehicle) {
    if (vehicle.IsWrecked()) {
        ped.RevertState();
        return;
    }
    const CPed* occupant = GetOccupantBehindDoor(vehicle, ped.doorId);
    const bool joinsDriver = ped.objective.current == ePedObjective::EnterAsPassenger;
    // Somebody in the seat is pulled out only by a ped that wants the vehicle for itself. One who
    // comes as a passenger, or to a bus, enters the normal way.
    if (occupant != nullptr && !joinsDriver && !vehicle.vehicleFlags.Test(VehicleFlag::Bus)) {
        ped.DragOutOccupant(&vehicle);
    } else {
        ped.ArriveAtVehicleDoor(&vehicle);
    }
}

// Run when the ped is at the door and at the right height. It picks what to do by the objective,
// and may leave the ped waiting there.
void Arrive(CPed& ped, CVehicle& vehicle) {
    if (vehicle.IsTrain()) {
        ped.BeginBoardTrain(&vehicle);
        return;
    }
    // Snapped into place, so that whatever begins at the door starts from the exact heading.
    ped.heading = ped.targetHeading;
    // The state stays, so the ped stands at the door and asks again in the next frame.
    if (ped.pedFlags.Test(PedFlag::DoorBlocked)) {
        ped.SetGait(ePedGait::Still);
        return;
    }
    // A vehicle at rest is woken before somebody handles it.
    vehicle.flags.Clear(EntityFlag::AtRest);
    if (ped.objective.current == ePedObjective::TalkToDriver) {
        if (ped.IsAliveAndActive()) {
            ped.SetState(ePedState::WaitAtVehicleDoor);
        }
    } else if (ped.objective.current == ePedObjective::SolicitAtVehicle) {
        ped.StartSolicit(kSolicitMs);
    } else if (vehicle.numGettingIn > vehicle.maxPassengers || !vehicle.IsUprightAndNearlyStill()) {
        ped.RevertState();
    } else {
        BeginEntry(ped, vehicle);
    }
}

// The seek's entity comes first. When it is gone, or is no vehicle, the objective's vehicle stands
// in.
CVehicle* GetSoughtVehicle(const CPed& ped) {
    CVehicle* sought = ped.seek.entity != nullptr ? ped.seek.entity->AsVehicle() : nullptr;
    return sought != nullptr ? sought : ped.objective.vehicle.Get();
}

} // namespace

// Run once per frame while the ped is on its way: find the door, set the pace, steer, and act on
// arrival. The door is worked out afresh in each frame, so the ped follows a vehicle that moves.
void CPed::ProcessGoToVehicle() {
    CVehicle* target = GetSoughtVehicle(*this);
    if (target == nullptr) {
        RevertState();
        return;
    }
    CVector goal;
    if (!FindGoal(*this, *target, goal)) {
        return;
    }
    // A goal still at zero means that no door can be reached.
    if (goal.IsZero()) {
        if (!MayClimbIn(*this, *target)) {
            GiveUpVehicle(*this, *target);
            return;
        }
        // With no door to go to, the ped heads for the middle of the vehicle until it bumps into
        // it, and is then put inside.
        goal = target->GetPosition();
        if (pedFlags.Test(PedFlag::TouchedOwnVehicle)) {
            JumpIntoVehicle(target);
            return;
        }
    }
    seek.point = goal;
    SetPace(*this, *target);

    // On a detour the ped is still rounding the vehicle, so reaching the seek's point is not
    // reaching the door.
    const bool detour = FindPathAroundVehicle(seek.point, target);
    const float rise = goal.z - GetPosition().z;
    // ProcessSeek stands first because it does the walking. Behind the other tests it would be
    // skipped whenever one of them failed.
    if (ProcessSeek() && !detour && rise > -kMaxStepDown && rise < kMaxStepUp) {
        Arrive(*this, *target);
    }
}

// Puts the ped in its seat without a door or an animation. A seat at the wheel that somebody else
// holds is refused, and nothing is changed.
void CPed::JumpIntoVehicle(CVehicle* target) {
    const bool asPassenger = objective.current == ePedObjective::EnterAsPassenger;
    if (!asPassenger && target->driver && !target->IsDriver(this)) {
        return;
    }
    // Has to come before the state is overwritten, or RevertState below would have nothing to go
    // back to.
    StorePreviousState();
    seek.entity = target;
    vehicle = target;
    doorId = asPassenger ? eVehicleDoorId::FrontRight : eVehicleDoorId::FrontLeft;
    LeaveRoute();
    state = ePedState::GetIn;
    flags.Clear(EntityFlag::Collidable);
    // Called directly, as though the animation of getting in had just ended, so that the seating
    // itself is done in one place.
    GetInVehicleAnimDone(nullptr, this);
    if (!inVehicle) {
        flags.Set(EntityFlag::Collidable);
        // The callback may have moved the ped to another state; only one still getting in is sent
        // back.
        if (state == ePedState::GetIn) {
            RevertState();
        }
    }
}

void CPed::ProcessWaitAtVehicleDoor() {
    const CVehicle* target = GetSoughtVehicle(*this);
    CPed* driver = target != nullptr ? target->driver.Get() : nullptr;
    // The driver has left or the vehicle is gone, so there is nobody to talk to.
    if (driver == nullptr) {
        SetObjective(ePedObjective::None);
        // A direction from twice the compass, which the wander folds back onto it.
        StartWandering(Random_Scaled(2 * kNumWanderDirections));
    } else if (HasPassed(glanceTime)) {
        // Both sides get the same length, so that neither is left talking alone.
        StartChat(driver, kDriverChatMs);
        driver->StartChat(this, kDriverChatMs);
    }
}
