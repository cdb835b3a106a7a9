// The way out through a door.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <optional>

using enum eVehicleDoorId;

namespace {

// Car pairs hold the left-door animation first and the right-door one second. The coach uses one
// animation for both sides.
constexpr DoorAnims kGetOut = {.car = {AnimId::CarGetOutLeft, AnimId::CarGetOutRight},
                               .lowCar = {AnimId::CarGetOutLowLeft, AnimId::CarGetOutLowRight},
                               .van = {AnimId::VanGetOutLeft, AnimId::VanGetOutRight},
                               .coach = {AnimId::CoachOut, AnimId::CoachOut},
                               .bike = {AnimId::BikeGetOffRight, AnimId::BikeGetOffLeft}};
// UpdateLeavingVehicle recognises these three ids by name to find the moment the ped comes loose,
// so a new bail-out animation needs a branch there too.
constexpr DoorAnims kBailOut = {.car = {AnimId::CarRollOutLeft, AnimId::CarRollOutRight},
                                .bike = {AnimId::BikeGetOffBack, AnimId::BikeGetOffBack}};
constexpr DoorAnims kCrawlOut = {{AnimId::CarCrawlOutLeft, AnimId::CarCrawlOutRight}};
constexpr DoorAnims kShutBehind = {{AnimId::CarCloseOutsideLeft, AnimId::CarCloseOutsideRight}};

bool IsBus(const CVehicle& vehicle) {
    return vehicle.vehicleFlags.Test(VehicleFlag::Bus);
}

bool IsUpsideDown(const CVehicle& vehicle) {
    // The z of the up vector is the cosine of the tilt, so -0.8 means about 143 degrees or more
    // from upright. A vehicle on its side, with z near 0, does not count here; BeginLeaveVehicle
    // handles that case through IsLyingOnSide.
    return vehicle.GetUp().z <= -0.8f;
}

// Players and mission peds must not get stuck inside: FindRoom lets them out even when there is no
// room at either door.
bool IsImportant(const CPed& ped) {
    return ped.IsPlayer() || !ped.IsNotMissionPed();
}

// Runs when a ped wants out of a moving vehicle and may not jump. An AI driver, who may be the ped
// himself, loses his mission and cruise speed. A player cannot be told to stop, so his passenger
// puts his own objective off by 5000 on the game clock instead.
void AskDriverToStop(CPed& ped, CVehicle& vehicle) {
    if (!vehicle.driver) {
        return;
    }
    if (!vehicle.driver->IsPlayer()) {
        vehicle.drivingAI.cruiseSpeed = 0;
        vehicle.drivingAI.mission = eDrivingMission::None;
    } else if (!vehicle.IsDriver(&ped)) {
        ped.objective.delayEnd = CFrameTimer::gameTime + 5000;
        if (ped.pedFlags.Test(PedFlag::PleadsWhenTrapped)) {
            ped.pedFlags.Set(PedFlag::TrappedInVehicle);
        }
    }
}

// A negative seat means the ped holds no passenger seat and is treated as the driver.
eVehicleDoorId OwnDoor(const CPed& ped, const CVehicle& vehicle, bool bailsOut) {
    const int seat = vehicle.SeatOf(&ped);
    if (vehicle.IsBike()) {
        // A bike has no real doors, so the ids stand for rider and pillion, with a separate pair
        // for jumping off while it moves.
        if (seat < 0) {
            return bailsOut ? BikeBailOutRider : FrontLeft;
        }
        return bailsOut ? BikeBailOutPillion : RearLeft;
    }
    if (seat < 0 || IsBus(vehicle)) {
        return FrontLeft;
    }
    if (seat < 3) {
        return DoorOfSeat(seat);
    }
    // A seat past the third is only a back seat of its own in a vehicle built with more than three.
    if (vehicle.maxPassengers <= 3) {
        return FrontLeft;
    }
    // Further seats alternate between the back doors by parity: seat 3 gives the rear right door,
    // seat 4 the rear left.
    return seat % 2 == 0 ? RearLeft : RearRight;
}

// Changes the side but keeps the row, so a back-seat passenger is offered the other back door and
// not a front one.
eVehicleDoorId Opposite(eVehicleDoorId door) {
    return IsRearDoor(door) ? (IsLeftDoor(door) ? RearRight : RearLeft) : (IsLeftDoor(door) ? FrontRight : FrontLeft);
}

// This test has a side effect. If someone is getting in by the same door, a ped whose objective is
// LeaveVehicle also gives that objective up.
bool IsDoorFree(CPed& ped, const CVehicle& vehicle, eVehicleDoorId door) {
    const uint8_t mask = ExitMaskOf(vehicle, door);
    if ((vehicle.doorsGettingIn & mask) != 0 && ped.objective.current == ePedObjective::LeaveVehicle) {
        ped.RevertObjective();
        return false;
    }
    // Another ped on his way out blocks the door, except on a bike, or on a bus when the one
    // leaving is a cop.
    return vehicle.IsBike() || (vehicle.doorsGettingOut & mask) == 0 || (ped.IsCop() && IsBus(vehicle));
}

struct Exit {
    eVehicleDoorId door = FrontLeft;
    bool blocked = false; ///< There is no room at any door, so the ped is simply put outside.
};

/// Nothing when it has to wait.
std::optional<Exit> FindRoom(const CPed& ped, CVehicle& vehicle, eVehicleDoorId door) {
    // The ped's own door wins whenever there is room. The door's use bits were already checked by
    // IsDoorFree, so only space matters here.
    if (vehicle.CanExitThroughDoor(door, nullptr)) {
        return Exit{door};
    }
    const eVehicleDoorId other = Opposite(door);
    if (!vehicle.IsBike()) {
        const bool busy = ((vehicle.doorsGettingIn | vehicle.doorsGettingOut) & DoorUseBitOf(other)) != 0;
        // Someone sitting behind the other door stops ordinary peds but not important ones, who
        // then pass even if that door is in use. With nobody sitting there, a door in use makes
        // everyone wait.
        if (OccupantBehind(vehicle, other) != nullptr ? !IsImportant(ped) : busy) {
            return std::nullopt;
        }
    }
    if (vehicle.CanExitThroughDoor(other, nullptr)) {
        return Exit{other};
    }
    // With both sides walled in, an important ped keeps his first door and is marked blocked,
    // which makes BeginLeaveVehicle skip the animation. Others wait.
    return IsImportant(ped) ? std::optional(Exit{door, true}) : std::nullopt;
}

// Keeps ordinary peds from opening a front door onto the player. A player who is himself getting
// out holds them back at any distance; an idle one does so within 0.6 of the door, measured in
// plan.
bool IsPlayerInTheWay(const CPed& ped, CVehicle& vehicle, eVehicleDoorId door) {
    const CPed* player = GetCurrentPlayerPed();
    if (ped.IsPlayer() || ped.IsCop() || IsRearDoor(door) || player == nullptr) {
        return false;
    }
    return player->state == ePedState::GetOut ||
           (player->state == ePedState::Idle &&
            Distance2D(player->GetPosition(), CPed::GetVehicleDoorPosition(&vehicle, door, &ped)) <= 0.6f);
}

void StandUp(CPed& ped) {
    ped.BlendOutDriveAnims();
    CAnimStore::BlendAssoc(ped.GetElementGroup(), ped.animGroup, AnimId::Idle, 100.0f);
}

void EnterGetOutState(CPed& ped, CVehicle& vehicle, eVehicleDoorId door) {
    // The old state has to be read before it is overwritten below, so that a ped who was fleeing
    // has fleeing and a run stored for afterwards.
    const bool flees = ped.state == ePedState::FleeFromPoint;
    ped.storedState = flees ? ePedState::FleeFromPoint : ePedState::Idle;
    ped.storedGait = flees ? ePedGait::Run : ePedGait::Still;
    ped.flags.Clear(EntityFlag::Collidable);
    ped.seek.entity = &vehicle;
    ped.doorId = door;
    ped.LeaveRoute();
    ped.state = ePedState::GetOut;
    // The pointer is emptied before the animation is cut, so specialAnim no longer refers to it.
    // UpdateLeavingVehicle does nothing while the pointer is null.
    if (CAnimAssoc* sitting = std::exchange(ped.specialAnim, nullptr); sitting != nullptr && sitting->IsPartial()) {
        CutAnim(sitting);
    }
    ped.SetGait(ePedGait::None);
    StandUp(ped);
    vehicle.drivingAI.cruiseSpeed = 0;
}

void PlayExit(CPed& ped, CVehicle& vehicle, bool bailsOut) {
    ped.MarkVehicleTransition();
    // Bailing out takes no door bit and its callback just resets the turn rate. The actual parting
    // from the vehicle happens in UpdateLeavingVehicle, at a set time in the animation.
    if (bailsOut) {
        ped.headingRate = vehicle.IsBike() ? 0.0f : ped.headingRate;
        PlayDoorAnim(ped, kBailOut, CPed::ResetTurnRateAnimCB);
        return;
    }
    if (!ped.pedFlags.Test(PedFlag::KnockDownOnExit)) {
        vehicle.doorsGettingOut |= ExitMaskOf(vehicle, ped.doorId);
    }
    // Crawling out ends in LeaveVehicleAnimDone directly. It skips OnGetOutAnimDone, and with it
    // the nudge to the springs and the shutting of the door.
    if (IsUpsideDown(vehicle) && !vehicle.IsBike()) {
        PlayDoorAnim(ped, kCrawlOut, CPed::LeaveVehicleAnimDone);
    } else {
        PlayDoorAnim(ped, kGetOut, CPed::OnGetOutAnimDone);
    }
}

// The first ped found within 0.2 ends the search, even if he is spared. A player is spared unless
// the one getting out is a cop or is attacking on foot or by any means.
void BowlOverBystander(const CPed& ped) {
    const bool rough =
        ped.IsCop() || IsAnyOf(ped.objective.current, ePedObjective::AttackPedOnFoot, ePedObjective::AttackPedAnyMeans);
    // numNearbyPeds must not exceed the size of nearbyPeds, as first() requires.
    for (CPed* other : std::span(ped.nearbyPeds).first(ped.numNearbyPeds)) {
        if (other != nullptr && Distance2D(other->GetPosition(), ped.GetPosition()) <= 0.2f) {
            if (other->IsAliveAndActive() && (rough || !other->IsPlayer())) {
                other->SetKnockedDown(1000, AnimId::KoSkidFront);
            }
            return;
        }
    }
}

// Decides whether OnGetOutAnimDone skips the shutting animation. A player skips it on a bus,
// beside a burning vehicle, or when he is already steering away, so that the controls respond at
// once; an AlwaysShut lock overrules only the steering.
bool LeavesDoorOpen(const CPed& ped, const CVehicle& vehicle) {
    if (ped.IsPlayer()) {
        const CPad& pad = CPad::Player();
        const bool moves =
            pad.ControlsEnabled() && (pad.WalkX() != 0 || pad.WalkY() != 0 || pad.DPadUpHeld() || pad.DPadDownHeld() ||
                                      pad.DPadLeftHeld() || pad.DPadRightHeld() || pad.TargetHeld());
        const bool burns = vehicle.fire != nullptr ||
                           (vehicle.IsCar() && vehicle.AsCar()->damageState.GetEngineStatus() >= EngineStatus::Burning);
        if (IsBus(vehicle) || burns || (moves && vehicle.doorLock != eDoorLock::AlwaysShut)) {
            return true;
        }
    }
    return ped.objective.current == ePedObjective::FallOutOfVehicle ||
           ped.pedFlags.TestAny({PedFlag::FleeAfterLeaving, PedFlag::AttackAfterLeaving}) ||
           vehicle.IsDoorMissing(DoorIndexOf(ped.doorId));
}

} // namespace

// Starts an exit or does nothing. A return before EnterGetOutState means no exit was begun, so a
// ped who has to wait gets out only if asked again. Once begun, either LeaveVehicleAnimDone
// finishes it at once or an animation carries it on through UpdateLeavingVehicle.
void CPed::BeginLeaveVehicle(CVehicle* from, eVehicleDoorId door) {
    const bool bailsOut = !from->IsAtRest();
    // Jumping from a moving vehicle is left to the player, and then only while the vehicle passes
    // the test for its kind. Anyone else stays seated and has the driver asked to stop.
    if (bailsOut &&
        !(IsPlayer() && (from->IsBike() ? from->IsMovingWithFrontSeatFree() : from->IsUprightAndMovingModerately()))) {
        AskDriverToStop(*this, *from);
        return;
    }
    if (IsAnyOf(state, ePedState::PulledOut, ePedState::GetOut)) {
        return;
    }
    moveSpeed = {};
    turnSpeed = {};
    // The door is settled after bailsOut is known, because on a bike the two ways off use
    // different door ids.
    door = door == None ? OwnDoor(*this, *from, bailsOut) : door;
    if (!IsDoorFree(*this, *from, door)) {
        return;
    }
    // A jump does not look for room or for another door; the ped goes by the one he has.
    const std::optional<Exit> exit = bailsOut ? Exit{door} : FindRoom(*this, *from, door);
    if (!exit || IsPlayerInTheWay(*this, *from, exit->door)) {
        return;
    }

    // Noted now, because a way out at once can take the ped off the driver's seat before the
    // status is set below.
    const bool wasDriver = from->IsDriver(this);
    EnterGetOutState(*this, *from, exit->door);
    // No animation fits a walled-in door or a vehicle on its side, so the ped is moved first and
    // the exit is then finished on the spot.
    if (exit->blocked || from->IsLyingOnSide()) {
        PlaceBesideVehicle();
        LeaveVehicleAnimDone(nullptr, this);
    } else {
        PlayExit(*this, *from, bailsOut);
    }
    if (IsBus(*from)) {
        pedFlags.Set(PedFlag::DrawnInVehicle);
    } else {
        pedFlags.Clear(PedFlag::LinedUpWithVehicle);
    }
    SetRadioStationForDriver();
    if (wasDriver) {
        // Also after a way out at once, where the vehicle has just been given up as abandoned.
        from->status = IsPlayer() ? EntityStatus::PlayerDisabled : EntityStatus::Abandoned;
    }
}

void CPed::UpdateLeavingVehicle() {
    if (specialAnim == nullptr || !vehicle) {
        return;
    }
    const AnimId anim = specialAnim->animId;
    const float time = specialAnim->currentTime;
    const bool rollsOut = IsAnyOf(anim, AnimId::CarRollOutLeft, AnimId::CarRollOutRight);
    // Until this moment the rider still follows the bike in height, through the last bail-out
    // branch below.
    if (anim == AnimId::BikeGetOffBack && vehicle->IsBike() && time > BikeBailOutTime(*vehicle)) {
        // Past the time, the throw itself separates rider and bike, with no weapon behind it.
        vehicle->AsBike()->ThrowOffRider(WeaponType::Unarmed, HitQuadrant::Front, this, false);
    } else if (rollsOut && vehicle->IsCar() && time > 0.07f) {
        vehicle->AsCar()->EjectPed(WeaponType::None, anim == AnimId::CarRollOutLeft ? FrontLeft : FrontRight, this);
    } else if (rollsOut || anim == AnimId::BikeGetOffBack) {
        PositionInVehicleDoor(PedDoorPlacement::HeightOnly);
    } else {
        vehicle->OpenDoorFromAnimation(PartOfDoor(doorId), anim, time);
        // Up to 0.3 the ped is still placed as if by his seat, after that as one who is leaving.
        // The shutting animations start with him already outside, so they count from their first
        // moment.
        const bool onItsFeet = IsUpsideDown(*vehicle) || time > 0.3f ||
                               IsAnyOf(anim, AnimId::CarCloseOutsideLeft, AnimId::CarCloseOutsideRight) ||
                               vehicle->modelIndex == FixedModel::WingedCar;
        PositionInVehicleDoor(onItsFeet ? PedDoorPlacement::Leaving : PedDoorPlacement::Entering);
        if (state == ePedState::GetOut && time > 0.4f) {
            BowlOverBystander(*this);
        }
    }
}

// Ends the get-out animation. Either the ped is finished with at once and the door left as it is,
// or the shutting animation plays and LeaveVehicleAnimDone follows as its callback.
void CPed::OnGetOutAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    CutAnim(assoc);
    ped.specialAnim = nullptr;
    // The vehicle can be gone by the time the animation ends, and everything below needs it.
    if (!ped.vehicle) {
        LeaveVehicleAnimDone(nullptr, &ped);
        return;
    }
    CVehicle& vehicle = *ped.vehicle;
    // If no ground is found, this stays the ped's own position and still serves the height test
    // below.
    CVector ground = ped.GetPosition();
    if (SnapToGround(ground)) {
        ped.SetPosition(ground);
    }
    // Passes when the ped stands no more than 0.5 below the vehicle's origin: with the origin at
    // 10, a ped at 9.6 passes and one at 9.4 does not.
    if (ground.z >= vehicle.GetPosition().z - 0.5f) {
        // The springs take up the lighter load.
        constexpr CVector kNudge(0.001f, 0.001f, 0.001f);
        vehicle.moveSpeed += kNudge;
        vehicle.turnSpeed += kNudge;
        vehicle.restCounter = 0;
        if (!IsBus(vehicle)) {
            // Time 1.0 of the left get-out animation sets the open pose for either side; the door
            // itself comes from PartOfDoor.
            vehicle.OpenDoorFromAnimation(PartOfDoor(ped.doorId), AnimId::CarGetOutLeft, 1.0f);
        }
    }
    const bool leftOpen = LeavesDoorOpen(ped, vehicle);
    if (leftOpen && !IsBus(vehicle)) {
        SetDoorSwinging(vehicle, ped.doorId, true);
    }
    if (leftOpen) {
        LeaveVehicleAnimDone(nullptr, &ped);
    } else {
        PlayDoorAnim(ped, kShutBehind, LeaveVehicleAnimDone);
    }
}

// Leaves at once, without animation or door, and sets the ped on top of whatever lies beneath him.
void CPed::StepOutOfVehicle(CVehicle* from) {
    LeaveRoute();
    state = ePedState::Idle;
    StandUp(*this);
    CVector point = GetPosition() + CVector(0.0f, 0.0f, 1.0f);
    CCollisionContact contact;
    CEntity* hit = nullptr;
    if (from->IsOverturned()) {
        // Overturned, the underside faces up, so the lowest point of the box in model space
        // becomes the place to stand.
        point = from->matrix.TransformPoint({0.0f, 0.0f, from->GetColModel().boundingBox.min.z}) +
                CVector(0.0f, 0.0f, 1.0f);
    } else if (CWorldGrid::ProbeVertical(point, GetPosition().z - 1.4f, contact, hit,
                                         {.buildings = true, .vehicles = true})) {
        point.z = contact.point.z + kPedFeetOffset;
    }
    SetPosition(point);
    doorId = FrontRight;
    // Off a boat the ped first moves on with it for a step; a seated ped's own speed is stale (it gathered gravity
    // all through the ride), and that step would take him through the deck.
    moveSpeed = from->moveSpeed;
    LeaveVehicleAnimDone(nullptr, this);
    pedFlags.Set(PedFlag::OnGround);
    // With the vehicle recorded as what he stands on, the ped starts out on its deck.
    lastCollider = from;
    ground.entity = from;
    SetGait(ePedGait::Still);
    // Given again so that he ends with the vehicle's speed whatever the calls in between did to
    // it.
    moveSpeed = from->moveSpeed;
}

void CPed::BlendOutDriveAnims() {
    for (CAnimAssoc* anim = FindAssocByFlags(GetElementGroup(), {AssocFlag::InVehicle}); anim != nullptr;
         anim = FindNextAssocByFlags(anim, {AssocFlag::InVehicle})) {
        anim->FadeOut(-1000.0f);
        // specialAnim must not go on pointing to an animation that is fading out.
        specialAnim = specialAnim == anim ? nullptr : specialAnim;
    }
}
