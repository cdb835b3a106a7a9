// The way in through a door: a chain of animations, each of which chooses the next when it ends.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "gameplay/CarCranes.h"
#include "peds/CopPed.h"
#include "peds/PedStats.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"

#include <cmath>

namespace {

// Takes a pedestrian from walking up to a vehicle to sitting in it. SetEnteringVehicle or
// SetSeekEmptyVehicle starts the walk, ArriveAtVehicleDoor checks the door, and BeginEnterVehicle
// claims it and starts the animations, whose callbacks run align, open, get in and close in turn
// and finish in GetInVehicleAnimDone. A phase without an animation is skipped by calling its
// callback directly with null. UpdateEntryPhase keeps body and door in step meanwhile, and
// AbortEnterVehicle undoes the claim, which is shared through the vehicle's doorsGettingIn,
// numGettingIn and BeingTakenOver.
constexpr DoorAnims kAlign = {{AnimId::CarAlignLeft, AnimId::CarAlignRight}};
constexpr DoorAnims kAlignHigh = {{AnimId::CarAlignHighLeft, AnimId::CarAlignHighRight}};
constexpr DoorAnims kTryLocked = {{AnimId::CarDoorLockedLeft, AnimId::CarDoorLockedRight}};
constexpr DoorAnims kOpen = {.car = {AnimId::CarOpenLeft, AnimId::CarOpenRight},
                             .van = {AnimId::VanOpenLeft, AnimId::VanOpenRight},
                             .coach = {AnimId::CoachOpenLeft, AnimId::CoachOpenRight}};
constexpr DoorAnims kGetIn = {.car = {AnimId::CarGetInLeft, AnimId::CarGetInRight},
                              .lowCar = {AnimId::CarGetInLowLeft, AnimId::CarGetInLowRight},
                              .van = {AnimId::VanGetInLeft, AnimId::VanGetInRight},
                              .coach = {AnimId::CoachInLeft, AnimId::CoachInRight},
                              .bike = {AnimId::BikeJumpOnRight, AnimId::BikeJumpOnLeft}};
constexpr DoorAnims kClose = {.car = {AnimId::CarCloseDoorLeft, AnimId::CarCloseDoorRight},
                              .lowCar = {AnimId::CarCloseDoorLowLeft, AnimId::CarCloseDoorLowRight},
                              .van = {AnimId::VanCloseLeft, AnimId::VanCloseRight}};
constexpr DoorAnims kShuffle = {.car = {AnimId::CarShuffle, AnimId::CarShuffle},
                                .lowCar = {AnimId::CarShuffleLow, AnimId::CarShuffleLow}};

// Changing it means changing kSlideInMs in DoorPlacement.cpp too: with 900 here the slide would
// begin at a share of 1.5.
constexpr uint32_t kTurnInMs = 600;
constexpr float kHighDoor = 4.4f;
constexpr float kKnockDownSpeed = 0.2f;
// Entry sets the cruise speed to 0, and this is what a random vehicle gets back when the entry is
// given up.
constexpr int8_t kResumedCruiseSpeed = 17;
constexpr float kDyingFadeRate = 4.0f;

bool IsBus(const CVehicle& vehicle) {
    return vehicle.vehicleFlags.Test(VehicleFlag::Bus);
}

// BeginEnterVehicle puts an ordinary entry into GetIn, so OpenDoor marks somebody who is throwing
// an occupant out.
bool IsJacking(const CPed& ped) {
    return ped.state == ePedState::OpenDoor;
}

bool WantsToDrive(const CPed& ped) {
    return ped.objective.current == ePedObjective::EnterAsDriver;
}

bool IsLeaving(const CPed& ped) {
    return IsAnyOf(ped.objective.current, ePedObjective::LeaveVehicle, ePedObjective::FallOutOfVehicle);
}

/// The phases of the way in through a door, each ended by the callback of its animation.
enum class EntryPhase : uint8_t { Align = 0, Open = 1, GetIn = 2, Close = 3 };

/// The ped whose phase has ended, if its entry is to go on. Its state is looked at before its vehicle: somebody who is
/// no longer at a door gives the entry up even when the vehicle is gone or wrecked. The first two phases also give up
/// on a ped without health, and the align on one without a door; the last two leave a dying ped be.
CPed* EndPhase(CAnimAssoc* finished, void* data, EntryPhase phase) {
    CPed& ped = *static_cast<CPed*>(data);
    CutAnim(finished);
    // The callback may also be called directly with null, and a newer animation may already be in
    // place; only the one that has ended is forgotten.
    if (ped.specialAnim == finished) {
        ped.specialAnim = nullptr;
    }
    const bool atDoor = phase == EntryPhase::Align || phase == EntryPhase::Open;
    if (ped.state == ePedState::InVehicle || (!atDoor && ped.IsDyingOrDead())) {
        return nullptr;
    }
    if (!ped.IsEnteringVehicle() || (atDoor && ped.health == 0.0f) ||
        (phase == EntryPhase::Align && ped.doorId == eVehicleDoorId::None)) {
        ped.AbortEnterVehicle();
        return nullptr;
    }
    // A missing or wrecked vehicle ends the chain without an abort here; UpdateEntryPhase tests
    // for the same condition and cleans up.
    return ped.vehicle && !ped.vehicle->IsWrecked() ? &ped : nullptr;
}

/// The objective goes back to the one before; its done mark is cleared even when there was no objective to revert.
void GiveUpObjective(CPed& ped) {
    ped.RevertObjective();
    ped.pedFlags.Clear(PedFlag::ObjectiveDone);
}

void AnnoyCop(const CPed& ped, const CPed* driver) {
    if (ped.IsPlayer() && driver != nullptr && driver->IsCop()) {
        GetCurrentPlayerPed()->RaiseWantedLevel(1);
    }
}

void HoldVehicleStill(CVehicle& vehicle) {
    vehicle.vehicleFlags.Set(VehicleFlag::Handbrake);
    vehicle.status = EntityStatus::PlayerDisabled;
}

void MountBike(CPed& ped, CBike& bike) {
    if (bike.status != EntityStatus::Abandoned) {
        ped.JackAfterAligning();
    } else if (ped.doorId == eVehicleDoorId::BikeFront) {
        bike.bikeFlags.Set(BikeFlag::BeingMounted);
        PlayVehicleAnim(ped, bike.riderAnimGroup, AnimId::BikeKick, CPed::OnGetInAnimDone, 6.0f);
    } else if (std::abs(bike.GetRight().z) < 0.5f && bike.GetUp().z > 0.0f) {
        // A right vector with a z between -0.5 and 0.5 is a lean of less than 30 degrees, and an
        // up.z above zero rules out a bike on its head.
        bike.bikeFlags.Set(BikeFlag::BeingMounted);
        PlayDoorAnim(ped, kGetIn, CPed::OnGetInAnimDone);
    } else {
        // Which way the bike lies decides whether it is picked up or pulled up from this side.
        const float tilt = bike.GetRight().z;
        // A positive tilt has the right side up. At 0.8 somebody at the left door picks the bike
        // up, while at the right door he pulls it up.
        const AnimId lift = IsLeftDoor(ped.doorId) ? (tilt > 0.0f ? AnimId::BikePickUpRight : AnimId::BikePullUpRight)
                                                   : (tilt >= 0.0f ? AnimId::BikePullUpLeft : AnimId::BikePickUpLeft);
        // The lift takes the place of opening a door: its callback is the one that then plays the
        // mounting. BeingMounted is set later, by FollowBikeAnim, part way through the lift.
        PlayVehicleAnim(ped, AnimGroupId::Man, lift, CPed::OnDoorOpenAnimDone);
    }
}

void OpenClosedDoor(CPed& ped, CVehicle& vehicle) {
    const bool atDriversDoor =
        WantsToDrive(ped) && IsLeftDoor(ped.doorId) && !IsVanDoor(vehicle, ped.doorId) && !IsBus(vehicle);
    const CPed* driver = vehicle.driver;
    // A quick jack needs a driver who is fully seated and not part of a mission, in a car that is
    // not low. With any other driver the door is opened in the ordinary way and he is dealt with
    // afterwards.
    if (atDriversDoor && driver != nullptr && driver->state == ePedState::InVehicle && driver->IsNotMissionPed() &&
        !vehicle.vehicleFlags.Test(VehicleFlag::LowCar)) {
        ped.QuickJack();
    } else if (atDriversDoor && driver == nullptr && vehicle.HasOpenRoof() && !vehicle.HasClosedRoof()) {
        // The jump ends in the callback for getting in, so the door stays shut and the opening
        // phase is left out. CameInOverClosedDoor recognises this later.
        PlayVehicleAnim(ped, AnimGroupId::Man, AnimId::CarJumpInLeft, CPed::OnGetInAnimDone);
    } else {
        PlayDoorAnim(ped, kOpen, CPed::OnDoorOpenAnimDone);
    }
}

void ArrestInSeat(CPed& ped, CVehicle& vehicle) {
    // He is seated first, so that the state stored below is the one he has afterwards. Then the
    // counters are cleared for everybody, not merely for his own door.
    CPed::GetInVehicleAnimDone(nullptr, &ped);
    ped.storedState = std::exchange(ped.state, ePedState::Arrested);
    ped.pedFlags.Clear(PedFlag::AttackAfterLeaving);
    vehicle.numGettingIn = 0;
    vehicle.doorsGettingIn = 0;
    HoldVehicleStill(vehicle);
}

void TakeOverBus(CPed& ped, CVehicle& bus) {
    CPed& driver = *bus.driver;
    driver.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &bus);
    if (driver.IsPlayer()) {
        HoldVehicleStill(bus);
    }
    driver.pedFlags.Set(PedFlag::KnockDownOnExit);
    bus.vehicleFlags.Clear(VehicleFlag::BeingTakenOver);
    CPed::GetInVehicleAnimDone(nullptr, &ped);
    if (ped.IsCop() ||
        IsAnyOf(ped.objective.current, ePedObjective::AttackPedOnFoot, ePedObjective::AttackPedAnyMeans)) {
        ped.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &bus);
    }
    // It comes after the objective is settled, so it applies to whichever one he ends up with. At
    // a game time of 9600 it becomes 10000.
    ped.objective.delayEnd = CFrameTimer::gameTime + 400;
}

/// The ped has climbed in beside the driver.
void OustDriver(CPed& ped, CVehicle& vehicle) {
    CPed& driver = *vehicle.driver;
    if (!driver.IsPlayer()) {
        // A tie goes to fleeing. With fear 40 and aggression 60 an ordinary driver fights, but a
        // mission pedestrian or a mission vehicle turns the same numbers into flight.
        const bool flees = driver.pedStats->fear >= driver.pedStats->aggression || !driver.IsNotMissionPed() ||
                           vehicle.creationType == eVehicleCreationType::Mission;
        driver.pedFlags.Set(PedFlag::UsesPathNodes);
        driver.wander.nextNode = nullptr;
        driver.pedFlags.Set(PedFlag::FleeAfterLeaving, flees);
        if (!flees) {
            driver.pedFlags.Set(PedFlag::AttackAfterLeaving);
            driver.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, &ped);
            AnnoyCop(ped, &driver);
        }
    }
    // Colleagues do not throw each other out: the newcomer becomes a passenger, and the return
    // comes before the driver is told to leave.
    if (ped.pedType == driver.pedType && IsAnyOf(ped.pedType, ePedType::Cop, ePedType::Emergency)) {
        ped.objective.current = ePedObjective::EnterAsPassenger;
        return;
    }
    driver.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &vehicle);
    if (vehicle.IsCar()) {
        driver.RequestSpeech(SpeechPhrase::Jacked);
    }
    driver.SetRadioStationForDriver();
    if (vehicle.IsCar() && vehicle.doorLock == eDoorLock::Unlocked) {
        ped.RequestSpeech(SpeechPhrase::Jacking);
    }
}

bool IsInAHurry(const CPed& ped, const CVehicle& vehicle) {
    const CPad& pad = CPad::Player();
    return ped.IsPlayer() && ped.doorId == eVehicleDoorId::FrontLeft && vehicle.IsCar() && !vehicle.driver &&
           std::max(pad.AccelerateValue(), pad.BrakeValue()) >= CPadState::kButtonDown;
}

/// Through the driver's door of an open car that was never opened: the ped went in over it.
bool CameInOverClosedDoor(const CPed& ped, const CVehicle& vehicle) {
    return ped.doorId == eVehicleDoorId::FrontLeft && vehicle.HasOpenRoof() && vehicle.IsDoorClosed(CarDoor::FrontLeft);
}

// A driver who is already leaving blocks the wheel only if there is no room at his door for him to
// get out.
bool IsWheelOutOfReach(CVehicle& vehicle) {
    return (vehicle.doorsGettingIn & DoorUse::FrontLeft) != 0 ||
           (vehicle.driver &&
            (!IsLeaving(*vehicle.driver) || !vehicle.CanExitThroughDoor(eVehicleDoorId::FrontLeft, nullptr)));
}

void GetOutAgain(CPed& ped, CVehicle& vehicle) {
    // This has to precede the change of objective: WantsToDrive reads it, and after the change the
    // mark of the take-over could stay on the vehicle.
    if (WantsToDrive(ped) || IsJacking(ped)) {
        vehicle.vehicleFlags.Clear(VehicleFlag::BeingTakenOver);
    }
    ped.objective.current = ePedObjective::EnterAsPassenger;
    CPed::GetInVehicleAnimDone(nullptr, &ped);
    ped.SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &vehicle);
    if (!ped.IsPlayer()) {
        ped.pedFlags.Set(PedFlag::FleeAfterLeaving);
    }
    ped.pedFlags.Set(PedFlag::UsesPathNodes);
    ped.wander.nextNode = nullptr;
}

void FollowBikeAnim(CPed& ped, CBike& bike, const CAnimAssoc& anim) {
    const bool lifts = anim.animId >= AnimId::BikePickUpRight && anim.animId <= AnimId::BikePullUpLeft;
    if (lifts && !bike.driver && anim.currentTime > 0.4667f) {
        bike.bikeFlags.Set(BikeFlag::BeingMounted);
    }
    // True for the one frame in which the time passes 0.4: at 0.41 with a step of 0.03 the
    // previous time was 0.38, and on the next frame it is already beyond.
    if (IsJacking(ped) && anim.currentTime > 0.4f && anim.currentTime - anim.timeStep <= 0.4f) {
        if (IsAnyOf(anim.animId, AnimId::BikeElbowRight, AnimId::BikeElbowLeft)) {
            CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::JackElbow, 3.0f);
        } else if (anim.animId == AnimId::BikeKick) {
            CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::JackKick, 3.0f);
        }
    }
}

} // namespace

void CPed::SetEnteringVehicle(CVehicle* target, eVehicleDoorId door) {
    if (IsAnyOf(state, ePedState::GoToVehicle, ePedState::InVehicle) || !IsNotDeadOrHeld()) {
        return;
    }
    StorePreviousState();
    seek.entity = target;
    seek.radius = 0.5f;
    objective.vehicle = target;
    vehicle = target;
    doorId = door;
    LeaveRoute();
    state = ePedState::GoToVehicle;
}

void CPed::ArriveAtVehicleDoor(CVehicle* target) {
    if (CCarCranes::IsVehicleHeld(*target)) {
        RevertState();
        GiveUpObjective(*this);
        return;
    }
    const uint8_t mask = EntryMaskOf(*target, doorId);
    const int door = DoorIndexOf(doorId);
    // None of these is final: he stands still with his state unchanged, so a later call can try
    // again. A mask of 0 means that no door is involved, and the test of its condition is skipped.
    if (!IsAliveAndActive() || ((target->doorsGettingIn | target->doorsGettingOut) & mask) != 0 ||
        target->vehicleFlags.Test(VehicleFlag::BeingTakenOver) || specialAnim != nullptr ||
        (mask != 0 && !target->CanUseDoor(door) && !target->IsDoorFullyOpen(door))) {
        SetGait(ePedGait::Still);
        return;
    }
    using enum eVehicleDoorId;
    const bool seatBehind = !target->IsBike() && IsAnyOf(doorId, FrontLeft, RearLeft, RearRight);
    const CPed* occupant = seatBehind ? OccupantBehind(*target, doorId) : nullptr;
    if (occupant != nullptr && occupant->pedFlags.Test(PedFlag::StaysInSeat)) {
        AbortEnterVehicle();
    } else {
        BeginEnterVehicle(target, doorId, mask);
    }
}

void CPed::BeginEnterVehicle(CVehicle* target, eVehicleDoorId door, uint8_t doorMask) {
    target->doorsGettingIn |= doorMask;
    ++target->numGettingIn;
    // From here on ReleaseEntryDoor has something to give back; it clears this mark, so the
    // counters are taken down only once.
    entry.holdsDoor = true;
    pedFlags.Clear(PedFlag::CloseToDoor);
    // Those who walked up had their state stored when they set out. Storing it again would make
    // the walk itself the state to return to.
    if (!IsAnyOf(state, ePedState::GoToVehicle, ePedState::GoToEmptyVehicle)) {
        StorePreviousState();
    }
    seek.entity = target;
    vehicle = target;
    doorId = door;
    LeaveRoute();
    state = ePedState::GetIn;
    // Taking the wheel from the passenger's side means crossing the car, so ArriveAtVehicleDoor
    // makes others wait while this mark is set.
    if (WantsToDrive(*this) && door == eVehicleDoorId::FrontRight && !target->IsBike()) {
        target->vehicleFlags.Set(VehicleFlag::BeingTakenOver);
    }
    flags.Clear(EntityFlag::Collidable);
    // The offset runs from him to the door and is measured once. EaseIn subtracts a shrinking part
    // of it, so he begins exactly where he stood.
    entry.offset = GetVehicleDoorPosition(target, door, this) - GetPosition();
    entry.turnEndTime = CFrameTimer::gameTime + kTurnInMs;

    if (target->IsBoat()) {
        PlaySitInVehicleAnim(target, true);
        GetInVehicleAnimDone(nullptr, this);
        pedFlags.Set(PedFlag::Seated);
    } else if (target->IsBike() || IsBus(*target)) {
        target->drivingAI.cruiseSpeed = target->IsBike() ? int8_t{0} : target->drivingAI.cruiseSpeed;
        OnDoorAlignDone(nullptr, this);
    } else {
        PlayDoorAnim(*this, entry.offset.z > kHighDoor ? kAlignHigh : kAlign, OnDoorAlignDone, 4.0f);
    }
}

void CPed::OnDoorAlignDone(CAnimAssoc* assoc, void* data) {
    CPed* ped = EndPhase(assoc, data, EntryPhase::Align);
    if (ped == nullptr) {
        return;
    }
    CVehicle& vehicle = *ped->vehicle;
    const int door = DoorIndexOf(ped->doorId);
    if (CBike* bike = vehicle.AsBike()) {
        MountBike(*ped, *bike);
    } else if (vehicle.IsDoorMissing(door) || vehicle.IsDoorFullyOpen(door)) {
        vehicle.drivingAI.cruiseSpeed = 0;
        // Even with the door open, somebody may have to come out first. The callback of the open
        // phase deals with him, as in a single-seater entered from the right.
        if (IsJacking(*ped) ||
            (ped->doorId == eVehicleDoorId::FrontRight && vehicle.maxPassengers == 0 && vehicle.driver)) {
            OnDoorOpenAnimDone(nullptr, ped);
        } else {
            PlayDoorAnim(*ped, kGetIn, OnGetInAnimDone);
        }
    } else if (!vehicle.CanPedsOpenDoors()) {
        // The flag travels with the pedestrian to OnDoorOpenAnimDone, which also serves the failed
        // attempt and gives the entry up when it finds it set.
        ped->pedFlags.Set(PedFlag::DoorWasLocked);
        CSoundFrontEnd::PlayLockedDoorSound();
        PlayDoorAnim(*ped, kTryLocked, OnDoorOpenAnimDone);
    } else {
        vehicle.drivingAI.cruiseSpeed = 0;
        OpenClosedDoor(*ped, vehicle);
    }
}

void CPed::OnDoorOpenAnimDone(CAnimAssoc* assoc, void* data) {
    CPed* ped = EndPhase(assoc, data, EntryPhase::Open);
    if (ped == nullptr) {
        return;
    }
    CVehicle& vehicle = *ped->vehicle;
    const bool atPassengerDoor = ped->doorId == eVehicleDoorId::FrontRight;
    CPed* occupant = OccupantBehind(vehicle, ped->doorId);
    if (occupant == nullptr && atPassengerDoor && WantsToDrive(*ped)) {
        occupant = vehicle.driver;
    }
    if (occupant != nullptr && occupant->IsPlayer() && !CPad::Player().ControlsEnabled()) {
        ped->AbortEnterVehicle();
        return;
    }
    // Reached after trying a locked door. The flag is cleared first, or the next door he opens
    // would count as locked as well.
    if (ped->pedFlags.Test(PedFlag::DoorWasLocked)) {
        ped->pedFlags.Clear(PedFlag::DoorWasLocked);
        AnnoyCop(*ped, vehicle.driver);
        ped->AbortEnterVehicle();
        GiveUpObjective(*ped);
        return;
    }
    SetDoorSwinging(vehicle, ped->doorId, true);
    if (vehicle.moveSpeed.Length() > kKnockDownSpeed) {
        // The abort comes first because it ends by making him idle, and the fall has to be what
        // remains.
        ped->AbortEnterVehicle();
        const bool leftSide = IsAnyOf(ped->doorId, eVehicleDoorId::FrontLeft, eVehicleDoorId::RearLeft);
        ped->SetKnockedDown(1000, leftSide ? AnimId::KoSpinLeft : AnimId::KoSpinRight);
        return;
    }
    vehicle.OpenDoorFromAnimation(PartOfDoor(ped->doorId), AnimId::CarOpenLeft, 1.0f);
    if (IsJacking(*ped) && !IsBus(vehicle)) {
        ped->JackAfterOpening(occupant);
        return;
    }
    PlayDoorAnim(*ped, kGetIn, OnGetInAnimDone);
    if (occupant != nullptr && atPassengerDoor && vehicle.IsCar() && !IsBus(vehicle)) {
        occupant->SetObjectiveWithTarget(ePedObjective::LeaveVehicle, &vehicle);
    }
}

void CPed::OnGetInAnimDone(CAnimAssoc* assoc, void* data) {
    CPed* ped = EndPhase(assoc, data, EntryPhase::GetIn);
    if (ped == nullptr) {
        return;
    }
    CVehicle& vehicle = *ped->vehicle;
    ped->StoreWeaponForVehicle();
    if (ped->IsPlayer() && ped->pedFlags.Test(PedFlag::AttackAfterLeaving) && GetCurrentPlayerPed()->arrestingCop) {
        ArrestInSeat(*ped, vehicle);
        return;
    }
    if (IsInAHurry(*ped, vehicle)) {
        // Whoever jumped in never opened the door, so it is not set swinging. A null animation
        // counts as having come through it.
        if (assoc == nullptr || assoc->animId != AnimId::CarJumpInLeft) {
            SetDoorSwinging(vehicle, ped->doorId, true);
        }
        GetInVehicleAnimDone(nullptr, ped);
        return;
    }
    if (vehicle.IsBike()) {
        GetInVehicleAnimDone(nullptr, ped);
        return;
    }
    const bool overClosedDoor = CameInOverClosedDoor(*ped, vehicle);
    if (!overClosedDoor) {
        SetDoorSwinging(vehicle, ped->doorId, true);
    }
    if (vehicle.driver && (WantsToDrive(*ped) || IsJacking(*ped))) {
        if (IsBus(vehicle)) {
            TakeOverBus(*ped, vehicle);
            return;
        }
        if (ped->doorId != eVehicleDoorId::FrontLeft) {
            OustDriver(*ped, vehicle);
        }
    }
    if (IsBus(vehicle) || overClosedDoor || vehicle.IsDoorMissing(DoorIndexOf(ped->doorId))) {
        // A bus, a shut door or a missing one leaves nothing to close, yet the callback still has
        // to run, because it decides whether he must move across.
        OnCloseDoorAnimDone(nullptr, ped);
    } else {
        PlayDoorAnim(*ped, kClose, OnCloseDoorAnimDone);
    }
}

void CPed::OnCloseDoorAnimDone(CAnimAssoc* assoc, void* data) {
    CPed* ped = EndPhase(assoc, data, EntryPhase::Close);
    if (ped == nullptr) {
        return;
    }
    CVehicle& vehicle = *ped->vehicle;
    if (!IsBus(vehicle)) {
        vehicle.OpenDoorFromAnimation(PartOfDoor(ped->doorId), AnimId::CarCloseDoorLeft, 1.0f);
    }
    SetDoorSwinging(vehicle, ped->doorId, false);
    // In these cases he is already in his place or the vehicle has no other. Anybody else still
    // has to move across to the wheel, if it can be reached.
    if (ped->doorId == eVehicleDoorId::FrontLeft || ped->objective.current == ePedObjective::EnterAsPassenger ||
        IsBus(vehicle) || vehicle.maxPassengers == 0) {
        GetInVehicleAnimDone(nullptr, ped);
    } else if (ped->doorId == eVehicleDoorId::FrontRight && IsWheelOutOfReach(vehicle)) {
        GetOutAgain(*ped, vehicle);
    } else {
        PlayDoorAnim(*ped, kShuffle, GetInVehicleAnimDone);
    }
}

void CPed::UpdateEntryPhase() {
    if (IsPlayer()) {
        pedFlags.Clear({PedFlag::KnockedIntoAir, PedFlag::KnockedOffBike});
    }
    // A health of 1 or less counts as dying here. The abort comes first, so that the claim on the
    // door is given back before he dies.
    if (!vehicle || vehicle->IsWrecked() || health <= 1.0f) {
        AbortEnterVehicle();
        StartDying();
        return;
    }
    if (vehicle->CanPedsOpenDoors() && doorId != eVehicleDoorId::None && specialAnim != nullptr) {
        vehicle->OpenDoorFromAnimation(PartOfDoor(doorId), specialAnim->animId, specialAnim->currentTime);
    }
    pedFlags.Clear(PedFlag::CloseToDoor);
    PositionInVehicleDoor(PedDoorPlacement::Entering);
    if (vehicle->IsBike() && specialAnim != nullptr) {
        FollowBikeAnim(*this, *vehicle->AsBike(), *specialAnim);
    }
}

void CPed::ReleaseEntryDoor() {
    // The exchange makes a second call do nothing.
    if (!std::exchange(entry.holdsDoor, false) || !vehicle) {
        return;
    }
    if (WantsToDrive(*this) || IsJacking(*this)) {
        vehicle->vehicleFlags.Clear(VehicleFlag::BeingTakenOver);
    }
    // It takes off 1 only while the counter is above zero; ArrestInSeat may already have set it to
    // 0, and it must not go below that.
    vehicle->numGettingIn -= vehicle->numGettingIn > 0;
    vehicle->doorsGettingIn &= ~EntryMaskOf(*vehicle, doorId);
    if (CBike* bike = vehicle->AsBike()) {
        bike->bikeFlags.Clear(BikeFlag::BeingMounted);
    }
}

void CPed::AbortEnterVehicle() {
    // Somebody who dies at the door slumps out of the animation rather than snap out of it.
    if (CAnimAssoc* anim = std::exchange(specialAnim, nullptr); anim != nullptr && IsDyingOrDead()) {
        // Without this the fading animation could still end in its callback and carry the entry on
        // for a dying pedestrian.
        anim->ClearCallback();
        anim->FadeOut(-kDyingFadeRate);
    } else {
        CutAnim(anim);
    }
    ResumeAnims();
    if (!IsDyingOrDead() && !ElementGroupHasAnim(GetElementGroup(), AnimId::Idle)) {
        CAnimStore::BlendAssoc(GetElementGroup(), animGroup, AnimId::Idle, 100.0f);
    }
    // It has to run before the objective is reverted, since it reads the objective to tell whether
    // the take-over mark is his.
    ReleaseEntryDoor();
    if (vehicle) {
        if (IsAnyOf(objective.current, ePedObjective::EnterAsPassenger, ePedObjective::EnterAsDriver) &&
            vehicle->modelIndex != FixedModel::Ambulance) {
            RevertObjective();
        }
        // A cruise speed of 0 is taken as the entry's doing, so a random vehicle drives on, while
        // one of another creation type keeps the speed it has.
        if (vehicle->creationType == eVehicleCreationType::Random && vehicle->drivingAI.cruiseSpeed == 0) {
            vehicle->drivingAI.cruiseSpeed = kResumedCruiseSpeed;
        }
    }
    flags.Set(EntityFlag::Collidable);
    if (!IsDyingOrDead()) {
        GoIdle();
    }
}

void CPed::SetSeekEmptyVehicle(CVehicle* target) {
    // Both this and UpdateSeekVehicleObjective insist on there being no driver, so the walk is
    // broken off if somebody else takes the helm first.
    if (IsAliveAndActive() && state != ePedState::GoToEmptyVehicle && !target->driver) {
        StorePreviousState();
        seek.entity = target;
        seek.radius = 0.5f;
        vehicle = target;
        LeaveRoute();
        state = ePedState::GoToEmptyVehicle;
    }
}

void CPed::UpdateSeekVehicleObjective() {
    if (!vehicle || vehicle->driver) {
        RevertState();
        return;
    }
    const CVector helm = SeatPositionOf(*vehicle, false);
    // An x of 0 aims at the middle line of the vehicle level with the helm, rather than at a door.
    seek.point = vehicle->matrix.TransformPoint({0.0f, helm.y, helm.z});
    SetGait(ePedGait::Walk);
    if (ProcessSeek()) {
        doorId = eVehicleDoorId::None;
        ArriveAtVehicleDoor(vehicle);
    }
}

void CPed::ShuffleToDriverSeat() {
    // Only from the front passenger's seat, number 0, and only if the wheel is free or its driver
    // is on the way out.
    if (!vehicle || vehicle->SeatOf(this) != 0 ||
        (vehicle->driver && vehicle->driver->objective.current != ePedObjective::LeaveVehicle)) {
        return;
    }
    objective.current = ePedObjective::EnterAsDriver;
    vehicle->UnseatPassenger(this);
    inVehicle = false;
    PlayDoorAnim(*this, kShuffle, GetInVehicleAnimDone);
}

void CPed::OnRollDoorAnimDone(CAnimAssoc* /*assoc*/, void* data) {
    if (CVehicle* vehicle = static_cast<CPed*>(data)->vehicle) {
        const bool isLow = vehicle->vehicleFlags.Test(VehicleFlag::LowCar);
        vehicle->OpenDoorFromAnimation(CarPart::DoorFrontLeft, isLow ? AnimId::CarRollDoorLow : AnimId::CarRollDoor,
                                       1.0f);
        // ArriveAtVehicleDoor and ChooseFreeDoor read these bits, so while this one is set they
        // treat the driver's door as taken.
        vehicle->doorsGettingOut &= ~DoorUse::FrontLeft;
        SetDoorSwinging(*vehicle, eVehicleDoorId::FrontLeft, false);
    }
}
