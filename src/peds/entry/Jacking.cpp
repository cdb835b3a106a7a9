// Pulling somebody out of a vehicle to take the seat: the thief, the officer, the attacker.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/CopPed.h"
#include "peds/entry/VehicleDoors.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/bike/Bike.h"

namespace {

// Runs the theft of an occupied vehicle as a chain of animations, each handing over to a callback
// when it ends. DragOutOccupant checks whether a jack may start and changes nothing until
// BeginJack reserves the door and marks the vehicle as being taken over. JackAfterAligning handles
// bikes, JackAfterOpening handles doors, and QuickJack does it all in one animation. Where an
// occupant is pulled out first, OnPullOutAnimDone decides whether the jacker still gets in. The
// marks on the vehicle are shared by all peds and keep a second jacker away.
constexpr uint32_t kTurnInMs = 600;
constexpr float kHighDoor = 4.4f;
constexpr float kKnockDownSpeed = 0.2f;
constexpr uint32_t kJackingPhraseDelayMs = 1000;
/// Somebody else than the player tries the player's door only in one frame of this many.
constexpr uint32_t kPlayerJackFrameMask = 7;

constexpr DoorAnims kAlign = {{AnimId::CarAlignLeft, AnimId::CarAlignRight}};
constexpr DoorAnims kAlignHigh = {{AnimId::CarAlignHighLeft, AnimId::CarAlignHighRight}};
// The bike pair is crossed: the left side uses the jump named Right and the other way round, as
// OnPullOutAnimDone also does.
constexpr DoorAnims kGetIn = {.car = {AnimId::CarGetInLeft, AnimId::CarGetInRight},
                              .lowCar = {AnimId::CarGetInLowLeft, AnimId::CarGetInLowRight},
                              .bike = {AnimId::BikeJumpOnRight, AnimId::BikeJumpOnLeft}};
// There is no bike pair, since KickRiderOff and ElbowRiderOff play their own animations.
constexpr DoorAnims kPullOut = {.car = {AnimId::CarPullOutLeft, AnimId::CarPullOutRight},
                                .lowCar = {AnimId::CarPullOutLowLeft, AnimId::CarPullOutLowRight}};

/// Whom the door leads to, and what it reserves.
struct JackedSeat {
    CPed* occupant = nullptr;
    int doorIndex = CarDoor::FrontRight;
    uint8_t mask = 0;
};

JackedSeat SeatBehindBikeDoor(const CVehicle& bike, eVehicleDoorId door) {
    const bool pillion = IsRearDoor(door);
    // BikeFront gets its door index by hand, and it leads to the driver like every door that is
    // not a rear one.
    return {pillion ? bike.passengers[0].Get() : bike.driver.Get(),
            door == eVehicleDoorId::BikeFront ? int{CarDoor::FrontLeft} : int{DoorIndexOf(door)},
            ExitMaskOf(bike, door)};
}

JackedSeat SeatBehindDoor(const CPed& jacker, const CVehicle& vehicle, eVehicleDoorId door) {
    if (vehicle.IsBike()) {
        return SeatBehindBikeDoor(vehicle, door);
    }
    JackedSeat seat{OccupantBehind(vehicle, door), DoorIndexOf(door), DoorUseBitOf(door)};
    // A cop at an empty front passenger seat reaches across for the driver. Door index and mask
    // still belong to the door he stands at, so that is the one reserved.
    if (door == eVehicleDoorId::FrontRight && seat.occupant == nullptr && jacker.IsCop()) {
        seat.occupant = vehicle.driver;
    }
    // On a bus each door leads to the driver, whoever sits behind it.
    if (vehicle.vehicleFlags.Test(VehicleFlag::Bus)) {
        seat.occupant = vehicle.driver;
    }
    return seat;
}

bool MayJack(const CPed& ped, const CVehicle& vehicle) {
    // The player, attackers and mission peds may take any vehicle. Others are kept from mission
    // vehicles and from the WingedCar model.
    return ped.IsPlayer() ||
           IsAnyOf(ped.objective.current, ePedObjective::AttackPedOnFoot, ePedObjective::AttackPedAnyMeans) ||
           !ped.IsNotMissionPed() ||
           (vehicle.creationType != eVehicleCreationType::Mission && vehicle.modelIndex != FixedModel::WingedCar);
}

/// The refusals are quiet: the ped stays at the door and is asked again next frame.
bool IsJackRefused(const CPed& ped, CVehicle& vehicle, const JackedSeat& seat) {
    // The occupant must not be null here; DragOutOccupant tests that before it asks.
    const CPed& occupant = *seat.occupant;
    if (occupant.IsPlayer() && CWeaponSlot::IsPlayerAimingUziFromVehicle(&occupant)) {
        return true;
    }
    // The seed spreads the peds over different frames. The low three bits must match, so a seed
    // ending in 5 passes in frames 5, 13 and 21, one in eight.
    if (occupant.IsPlayer() && !ped.IsPlayer() &&
        ((CFrameTimer::frameCounter ^ ped.randomSeed) & kPlayerJackFrameMask) != 0) {
        return true;
    }
    // The jacker's own OpenDoor state counts as a refusal, so a jack that has begun is not started
    // twice. The mask catches peds using the same door in either direction, and a door that cannot
    // be used still passes if it is fully open.
    return ped.state == ePedState::OpenDoor || ((vehicle.doorsGettingIn | vehicle.doorsGettingOut) & seat.mask) != 0 ||
           vehicle.vehicleFlags.Test(VehicleFlag::BeingTakenOver) || occupant.state != ePedState::InVehicle ||
           (!vehicle.CanUseDoor(seat.doorIndex) && !vehicle.IsDoorFullyOpen(seat.doorIndex)) ||
           ped.specialAnim != nullptr;
}

void SayJackingPhrase(CPed& ped, const CVehicle& vehicle) {
    if (ped.IsCop()) {
        ped.RequestSpeech(SpeechPhrase::Arresting);
    } else if (vehicle.IsCar() && vehicle.doorLock == eDoorLock::Unlocked) {
        ped.RequestDelayedSpeech(SpeechPhrase::Jacking, kJackingPhraseDelayMs);
    }
}

// Without a kick the ped gets on with the ordinary animation for his side. Both ways end in
// OnGetInAnimDone, with no pull-out stage between.
void Mount(CPed& ped, CBike& bike, AnimId kick = CAnimAssoc::kNoAnimId) {
    bike.bikeFlags.Set(BikeFlag::BeingMounted);
    if (kick != CAnimAssoc::kNoAnimId) {
        PlayVehicleAnim(ped, bike.riderAnimGroup, kick, CPed::OnGetInAnimDone, 6.0f);
    } else {
        PlayDoorAnim(ped, kGetIn, CPed::OnGetInAnimDone);
    }
}

/// Gives the jack up; the bike stays marked as being mounted all the same.
void GiveUpMounting(CPed& ped, CBike& bike) {
    ped.AbortEnterVehicle();
    bike.bikeFlags.Set(BikeFlag::BeingMounted);
}

/// The pulled ped is to remember who did it.
void PullOut(CPed& jacker, CPed& occupant, CVehicle& vehicle, eVehicleDoorId door, bool quick) {
    occupant.SetBeingPulledOut(&vehicle, door, quick);
    if (occupant.IsGangType()) {
        occupant.LearnThreatFrom(&jacker);
    }
}

void PullOffBike(CPed& jacker, CBike& bike, CPed& occupant) {
    // Asked before the occupant is set to leave, so the answer describes the seats as they were.
    const bool riderPulled = bike.IsDriver(&occupant);
    PullOut(jacker, occupant, bike, jacker.doorId, false);
    if (jacker.IsCop() && occupant.IsPlayer()) {
        static_cast<CCopPed&>(jacker).chasesFallenRider = true;
    }
    // A pulled rider takes the pillion down with him, while pulling the pillion leaves the rider
    // seated.
    if (CPed* pillion = bike.passengers[0]; riderPulled && pillion != nullptr) {
        pillion->SetBeingPulledOut(&bike, eVehicleDoorId::RearLeft, false);
    }
}

void KickRiderOff(CPed& ped, CBike& bike) {
    CPed* rider = bike.driver;
    // An empty bike is still kicked; only the pulling is left out.
    if (rider == nullptr) {
        Mount(ped, bike, AnimId::BikeKick);
    } else if (rider->state == ePedState::InVehicle && !rider->pedFlags.Test(PedFlag::StaysInSeat)) {
        Mount(ped, bike, AnimId::BikeKick);
        PullOffBike(ped, bike, *rider);
    } else {
        GiveUpMounting(ped, bike);
    }
}

void ElbowRiderOff(CPed& ped, CBike& bike) {
    CPed* occupant = IsRearDoor(ped.doorId) ? bike.passengers[0].Get() : bike.driver.Get();
    if (occupant == nullptr) {
        Mount(ped, bike);
        return;
    }
    // A bike moving faster than this throws the jacker down instead. The entry is aborted first,
    // so he is no longer entering when he falls.
    if (bike.moveSpeed.Length() > kKnockDownSpeed) {
        ped.AbortEnterVehicle();
        ped.SetKnockedDown(1000, IsLeftDoor(ped.doorId) ? AnimId::KoSpinLeft : AnimId::KoSpinRight);
        return;
    }
    if (occupant->state != ePedState::InVehicle || occupant->pedFlags.Test(PedFlag::StaysInSeat)) {
        GiveUpMounting(ped, bike);
        return;
    }
    // From the left door the right elbow is used. Unlike the kick, this ends in OnPullOutAnimDone,
    // which then plays a separate jump onto the bike.
    PlayVehicleAnim(ped, AnimGroupId::Man, IsLeftDoor(ped.doorId) ? AnimId::BikeElbowRight : AnimId::BikeElbowLeft,
                    CPed::OnPullOutAnimDone);
    bike.leaveMarker = -1;
    bike.bikeFlags.Set(BikeFlag::BeingMounted);
    PullOffBike(ped, bike, *occupant);
}

/// A cop who finds nobody to pull out makes do with his target.
void CopFindsSeatEmpty(CCopPed& cop, CVehicle& vehicle) {
    cop.AbortEnterVehicle();
    CPed* target = cop.objective.ped;
    if (target == nullptr) {
        return;
    }
    // The target's vehicle is disabled whether or not he is the player, but only the player is
    // arrested; for others the cop drops his objective and wanders off.
    if (CVehicle* targetVehicle = target->OccupiedVehicle()) {
        targetVehicle->status = EntityStatus::PlayerDisabled;
        if (target->IsPlayer()) {
            cop.ArrestPed(target);
        } else {
            cop.DropObjective();
            cop.StartWandering(Random_Scaled(kNumWanderDirections));
        }
    }
    if (target->state != ePedState::InVehicle) {
        SetDoorSwinging(vehicle, cop.doorId, true);
    }
}

/// The other occupants react; an officer who catches the wanted player arrests him instead. True when the arrest
/// took the jacker's place.
bool LetOccupantsReact(CPed& jacker, CVehicle& vehicle, CPed& occupant) {
    const JackOutcome outcome = vehicle.OnDriverJacked(&occupant, &jacker);
    // An arrest needs both an officer and somebody to arrest; with either missing the jack goes on
    // as usual.
    if (outcome.arrested == nullptr || outcome.cop == nullptr) {
        return false;
    }
    outcome.cop->AbortEnterVehicle();
    static_cast<CCopPed*>(outcome.cop)->ArrestPed(outcome.arrested);
    // If the officer arrests somebody other than the occupant, this is false and the occupant is
    // still pulled out.
    return outcome.arrested == &occupant;
}

void StartPullOut(CPed& ped, CVehicle& vehicle, CPed& occupant) {
    // The animation plays even if an arrest then replaces the pulling, so OnPullOutAnimDone
    // follows in both cases.
    PlayDoorAnim(ped, kPullOut, CPed::OnPullOutAnimDone);
    if (!LetOccupantsReact(ped, vehicle, occupant)) {
        PullOut(ped, occupant, vehicle, ped.doorId, false);
    }
}

bool WillNotLeave(const CPed& occupant) {
    return occupant.state != ePedState::InVehicle || occupant.pedFlags.Test(PedFlag::StaysInSeat);
}

void JackAtLeftDoor(CPed& ped, CVehicle& vehicle, CPed* occupant) {
    if (occupant == nullptr) {
        PlayDoorAnim(ped, kGetIn, CPed::OnGetInAnimDone);
    } else if (WillNotLeave(*occupant)) {
        ped.AbortEnterVehicle();
    } else {
        StartPullOut(ped, vehicle, *occupant);
    }
}

void JackAtRightDoor(CPed& ped, CVehicle& vehicle, CPed* occupant) {
    // StaysInSeat is tested before the state, so such an occupant counts as absent even while he
    // is not settled in the vehicle.
    if (occupant == nullptr || occupant->pedFlags.Test(PedFlag::StaysInSeat)) {
        if (ped.IsCop()) {
            CopFindsSeatEmpty(static_cast<CCopPed&>(ped), vehicle);
        } else {
            PlayDoorAnim(ped, kGetIn, CPed::OnGetInAnimDone);
        }
    } else if (occupant->state != ePedState::InVehicle) {
        ped.AbortEnterVehicle();
    } else {
        StartPullOut(ped, vehicle, *occupant);
    }
}

} // namespace

void CPed::DragOutOccupant(CVehicle* target) {
    if (target == nullptr || target->IsBoat()) {
        return;
    }
    const JackedSeat seat = SeatBehindDoor(*this, *target, doorId);
    // The order matters: the null test must come before IsJackRefused, which reads the occupant. A
    // refusal leaves ped and vehicle unchanged, so the call can be repeated.
    if (seat.occupant == nullptr || health <= 0.0f || !MayJack(*this, *target) || IsJackRefused(*this, *target, seat)) {
        return;
    }
    BeginJack(target, seat.mask);
}

void CPed::BeginJack(CVehicle* target, uint8_t doorMask) {
    // A ped already walking to the vehicle keeps the state he stored earlier, so GoToVehicle is
    // not saved as the one to return to.
    if (state != ePedState::GoToVehicle) {
        StorePreviousState();
    }
    seek.entity = target;
    LeaveRoute();
    state = ePedState::OpenDoor;
    // This mark and the door mask below are what IsJackRefused reads for the next ped who tries.
    target->vehicleFlags.Set(VehicleFlag::BeingTakenOver);
    vehicle = target;
    ++target->numGettingIn;
    SayJackingPhrase(*this, *target);
    target->doorsGettingIn |= doorMask;
    entry.holdsDoor = true;
    entry.offset = GetVehicleDoorPosition(target, doorId, this) - GetPosition();
    // A jack begun at game time 10000 has its turn end at 10600.
    entry.turnEndTime = CFrameTimer::gameTime + kTurnInMs;
    flags.Clear(EntityFlag::Collidable);
    // Bikes and buses have no align animation here, so its callback is called at once with a null
    // association.
    if (target->IsBike() || target->vehicleFlags.Test(VehicleFlag::Bus)) {
        OnDoorAlignDone(nullptr, this);
    } else {
        PlayDoorAnim(*this, entry.offset.z > kHighDoor ? kAlignHigh : kAlign, OnDoorAlignDone, 4.0f);
    }
}

void CPed::JackAfterAligning() {
    // The vehicle must be set and be a bike, as the result of AsBike is used without a test.
    CBike& bike = *vehicle->AsBike();
    if (doorId == eVehicleDoorId::BikeFront) {
        KickRiderOff(*this, bike);
    } else {
        ElbowRiderOff(*this, bike);
    }
}

void CPed::QuickJack() {
    CPed* driver = vehicle->driver;
    // Tested before the animation starts, since that animation ends in OnGetInAnimDone and has no
    // later point at which to give up.
    if (driver != nullptr && driver->pedFlags.Test(PedFlag::StaysInSeat)) {
        AbortEnterVehicle();
        return;
    }
    PlayVehicleAnim(*this, AnimGroupId::Man, AnimId::CarQuickJack, OnGetInAnimDone);
    // With no driver the animation still plays and nobody is pulled. An arrest of the driver
    // replaces the pulling.
    if (driver != nullptr && !LetOccupantsReact(*this, *vehicle, *driver)) {
        PullOut(*this, *driver, *vehicle, doorId, true);
    }
}

void CPed::JackAfterOpening(CPed* occupant) {
    CVehicle& car = *vehicle;
    // Nobody is pulled from an overturned car. The entry ends, and a cop arrests the ped of his
    // objective if he has one.
    if (car.IsOverturned()) {
        AbortEnterVehicle();
        if (IsCop() && objective.ped) {
            static_cast<CCopPed*>(this)->ArrestPed(objective.ped);
        }
        return;
    }
    if (IsLeftDoor(doorId)) {
        JackAtLeftDoor(*this, car, occupant);
    } else {
        JackAtRightDoor(*this, car, occupant);
    }
}

void CPed::OnPullOutAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    CutAnim(assoc);
    // Cleared only if it still points at this animation, so a newer one is kept. While it is set,
    // IsJackRefused turns the ped away.
    if (ped.specialAnim == assoc) {
        ped.specialAnim = nullptr;
    }
    if (!ped.IsEnteringVehicle() || !ped.vehicle || ped.vehicle->IsWrecked()) {
        return;
    }
    const CPad& pad = CPad::Player();
    const bool steersAway = pad.TargetHeld() || pad.LeftStickX() != 0 || pad.LeftStickY() != 0 || pad.DPadUpHeld() ||
                            pad.DPadDownHeld() || pad.DPadLeftHeld() || pad.DPadRightHeld();
    // The player can pull somebody out without taking the seat: any stick, direction pad or target
    // input at this moment cancels the entry. The pad is read for every ped but counts only for
    // the player.
    if (ped.IsPlayer() && pad.ControlsEnabled() && steersAway) {
        ped.AbortEnterVehicle();
        ped.RevertObjective();
        ped.pedFlags.Clear(PedFlag::ObjectiveDone); // also when there was no objective left to revert
        return;
    }
    // Only a ped who means to drive goes on to the seat; with another objective the jack ends once
    // the occupant has been pulled.
    if (ped.objective.current != ePedObjective::EnterAsDriver) {
        ped.AbortEnterVehicle();
        return;
    }
    CVehicle& vehicle = *ped.vehicle;
    if (CBike* bike = vehicle.AsBike()) {
        PlayVehicleAnim(ped, bike->riderAnimGroup,
                        IsLeftDoor(ped.doorId) ? AnimId::BikeJumpOnRight : AnimId::BikeJumpOnLeft, OnGetInAnimDone);
        bike->leaveMarker = -1;
        bike->vehicleFlags.Set(VehicleFlag::BeingTakenOver);
    } else {
        PlayDoorAnim(ped, kGetIn, OnGetInAnimDone);
    }
}
