// Being pulled out of a vehicle, and what the one who was pulled out does about it.

#include "audio/SoundFrontEnd.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/PedStats.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/bike/Bike.h"

namespace {

/// Past this time the jacked animation has got the ped clear of the sill.
constexpr float kClearOfVehicle = 1.4f;
// Flee times are in milliseconds. The first two are for peds told to flee or to get even, by the
// kind of jacking; the third is for those who run of their own accord.
constexpr uint32_t kFleeAfterQuickJackMs = 14'000;
constexpr uint32_t kFleeAfterJackMs = 4'000;
constexpr uint32_t kFleeInFearMs = 10'000;
constexpr float kGangRevengeRange = 3.5f;
constexpr uint8_t kPanicFear = 70;
/// A door that follows no animation opens by this much for each second of the ped's.
constexpr float kDoorRatioPerSecond = 5.0f;

/// One bit says both: a ped that has lost its head or a limb is thrown out sideways.
bool IsThrownOutSideways(const CPed& ped) {
    return ped.pedFlags.Test(PedFlag::HeadRemoved);
}

bool IsLow(const CVehicle& vehicle) {
    return vehicle.vehicleFlags.Test(VehicleFlag::LowCar);
}

// A bike has no sill or door to be lined up with, so the ped just follows its height.
PedDoorPlacement PlacementFor(const CVehicle& vehicle) {
    return vehicle.IsBike() ? PedDoorPlacement::HeightOnly : PedDoorPlacement::Entering;
}

void DropInVehicleAnims(CPed& ped) {
    constexpr AssocFlags kInVehicle{AssocFlag::InVehicle};
    for (CAnimAssoc* assoc = FindAssocByFlags(ped.GetElementGroup(), kInVehicle); assoc != nullptr;
         assoc = FindNextAssocByFlags(assoc, kInVehicle)) {
        // Unlike BlendOutDriveAnims, this leaves specialAnim alone, so SetBeingPulledOut has to
        // clear it itself.
        assoc->FadeOut(-kInstantBlend);
    }
}

// A vehicle other than a bike keeps the door it was given. On a bike the answer depends on who is
// pulled: the pillion goes by RearLeft, the rider by FrontLeft, except that a rider without a
// pillion who is hit from the front also goes by RearLeft. The bike is flagged as being mounted on
// the way.
eVehicleDoorId ChooseExitDoor(CVehicle& vehicle, const CPed& ped, eVehicleDoorId door) {
    CBike* bike = vehicle.AsBike();
    if (bike == nullptr) {
        return door;
    }
    bike->bikeFlags.Set(BikeFlag::BeingMounted);
    const bool pillion = !vehicle.IsDriver(&ped);
    const bool kickedAlone = door == eVehicleDoorId::BikeFront && vehicle.passengers[0] == nullptr;
    return pillion || kickedAlone ? eVehicleDoorId::RearLeft : eVehicleDoorId::FrontLeft;
}

// Picks the animation by vehicle, side and height. Each one reports to GetOutVehicleAnimDone when
// it ends.
void StartJackedAnim(CPed& ped, CVehicle& vehicle) {
    ped.entry.jackedSoundPlayed = false;
    ped.BlendAnim(AnimId::Idle, kInstantBlend, ped.animGroup);
    const bool thrown = IsThrownOutSideways(ped);
    if (const CBike* bike = vehicle.AsBike()) {
        PlayVehicleAnim(ped, bike->riderAnimGroup, AnimId::BikeHit, CPed::GetOutVehicleAnimDone);
    } else if (!IsLeftDoor(ped.doorId)) {
        PlayVehicleAnim(ped, AnimGroupId::Man, IsLow(vehicle) ? AnimId::CarJackedLowRight : AnimId::CarJackedRight,
                        CPed::GetOutVehicleAnimDone);
        // A ped thrown out on the right is moved by the animation's own root motion. On the left,
        // FollowJackedAnim cuts the animation short instead.
        if (thrown && ped.specialAnim != nullptr) {
            ped.specialAnim->flags.Set(AssocFlag::RootMotion);
        }
    } else if (ped.doorId == eVehicleDoorId::FrontLeft && ped.pedFlags.Test(PedFlag::QuickJacked)) {
        PlayVehicleAnim(ped, AnimGroupId::Man, AnimId::CarQuickJacked, CPed::GetOutVehicleAnimDone);
    } else {
        PlayVehicleAnim(ped, AnimGroupId::Man, IsLow(vehicle) ? AnimId::CarJackedLowLeft : AnimId::CarJackedLeft,
                        CPed::GetOutVehicleAnimDone);
    }
    if (ped.vehicle) {
        ped.PositionInVehicleDoor(PlacementFor(vehicle));
    }
}

/// False when the animation has ended the pull-out in this frame.
bool FollowJackedAnim(CPed& ped, const CAnimAssoc& anim) {
    if (anim.animId == AnimId::BikeHit) {
        ped.PositionInVehicleDoor(PedDoorPlacement::HeightOnly);
    } else if (anim.animId == AnimId::CarJackedLeft && IsThrownOutSideways(ped) && anim.currentTime > kClearOfVehicle) {
        CPed::GetOutVehicleAnimDone(ped.specialAnim, &ped);
        return false;
    } else if (anim.currentTime > kClearOfVehicle) {
        ped.PositionInVehicleDoor(PedDoorPlacement::ThrownClear);
    } else {
        ped.PositionInVehicleDoor(PedDoorPlacement::Entering);
        // Speed is held at zero until the ped is clear; after that he may move with the throw.
        ped.moveSpeed = {};
    }
    return true;
}

// ---- Back on the road ----

void ComeBackToLife(CPed& ped) {
    // Undoes the loss of collision from SetBeingPulledOut. Both callbacks do this before asking
    // whether the vehicle still exists, so a ped whose vehicle has vanished gets his collision
    // back too.
    ped.collisionResponse = true;
    ped.flags.Set(EntityFlag::Collidable);
    ped.ResumeAnims();
}

/// Stands where the animation has left the body, dropped to the ground.
void StandAtOffset(CPed& ped, const CVector& offset) {
    // The offset is in the ped's own axes, so it has to be applied before he is turned to a new
    // heading.
    CVector point = ped.GetPosition() + ped.matrix.RotateVector(offset);
    CPed::SnapToGround(point);
    ped.SetPosition(point);
}

void MakeRoomIfWedged(CPed& ped, CVehicle& vehicle, const CVector& offset) {
    // The same offset is tried at the door, so the test is about the spot where the body was left
    // and not about the door in general.
    if (!vehicle.CanExitThroughDoor(ped.doorId, &offset)) {
        ped.PlaceBesideVehicle();
    }
}

CVector JackedOffset(const CPed& ped, const CVehicle& vehicle, AnimId anim) {
    if (const CBike* bike = vehicle.AsBike()) {
        switch (bike->riderAnimGroup) {
        case AnimGroupId::BikeScooter:
            return GetVehicleAnimOffset(VehicleAnimOffset::ScooterMount);
        case AnimGroupId::BikeCruiser:
            return GetVehicleAnimOffset(VehicleAnimOffset::CruiserMount);
        case AnimGroupId::BikeDirt:
            return GetVehicleAnimOffset(VehicleAnimOffset::DirtBikeMount);
        default:
            return GetVehicleAnimOffset(VehicleAnimOffset::BikeMount);
        }
    }
    // Only the low left animation has an offset of its own; the low right one, or no animation at
    // all, uses the common offset.
    CVector offset = GetVehicleAnimOffset(anim == AnimId::CarJackedLowLeft ? VehicleAnimOffset::LowCarJacked
                                                                           : VehicleAnimOffset::Jacked);
    if (anim == AnimId::CarJackedRight && ped.doorId == eVehicleDoorId::FrontRight) {
        // Written as for the left side, since OnJackedAnimDone mirrors x for right doors: a base x
        // of b ends as 1.1 - b.
        offset += {-1.1f, 0.2f, 0.0f};
    } else if (anim == AnimId::CarJackedLeft && ped.doorId == eVehicleDoorId::FrontLeft) {
        offset += {-2.0f, 0.2f, 0.0f};
    }
    return offset;
}

bool IsBrave(const CPed& ped) {
    // Equal values count as not brave: fear 50 against aggression 50 makes the ped run.
    return ped.pedStats->fear < ped.pedStats->aggression;
}

bool HasOtherDriver(const CPed& ped, const CVehicle& vehicle) {
    return vehicle.driver != nullptr && !vehicle.IsDriver(&ped);
}

bool IsStolenOnMission(const CVehicle& vehicle) {
    return vehicle.IsDriver(GetCurrentPlayerPed()) && CScriptEngine::IsOnMission();
}

void FleeFrom(CPed& ped, const CVehicle& vehicle, uint32_t durationMs) {
    ped.SetFleeFromPoint(vehicle.GetPosition().XY(), static_cast<int32_t>(durationMs));
}

void TakeToPaths(CPed& ped) {
    ped.pedFlags.Set(PedFlag::UsesPathNodes);
    ped.wander.nextNode = nullptr;
}

void WantVehicleBack(CPed& ped, CVehicle& vehicle) {
    ped.SetObjectiveWithTarget(ePedObjective::EnterAsDriver, &vehicle);
}

// Without a target, the ped flees if nobody else has taken the wheel or if the player has it
// during a mission, and otherwise goes after the vehicle.
void GetEven(CPed& ped, CVehicle& vehicle, bool quick, uint32_t fleeMs) {
    ped.pedFlags.Clear({PedFlag::AttackAfterLeaving, PedFlag::FleeAfterLeaving});
    CPed* player = GetCurrentPlayerPed();
    // A gang member outside any mission turns on the player within 3.5 of him, whoever it was that
    // pulled him out.
    if (ped.IsGangType() && ped.IsNotMissionPed() && player != nullptr &&
        Distance(player->GetPosition(), ped.GetPosition()) <= kGangRevengeRange) {
        ped.objective.ped = player;
    }
    if (quick) {
        // After a quick jacking the stored target himself is attacked. In the slower case below, a
        // target merely decides that there is an attack, and the driver is the one attacked.
        if (ped.objective.ped) {
            ped.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, ped.objective.ped);
        } else if (!HasOtherDriver(ped, vehicle) || IsStolenOnMission(vehicle)) {
            FleeFrom(ped, vehicle, fleeMs);
        } else {
            ped.DropObjective();
            WantVehicleBack(ped, vehicle);
        }
        TakeToPaths(ped);
        ped.RequestSpeech(SpeechPhrase::FleeAttacker);
    } else if (ped.objective.ped) {
        // Without a driver to go for, the attack is over at its first step.
        ped.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, vehicle.driver);
    } else if (!HasOtherDriver(ped, vehicle) || IsStolenOnMission(vehicle)) {
        FleeFrom(ped, vehicle, fleeMs);
    } else {
        WantVehicleBack(ped, vehicle);
    }
}

// One reason is enough to run. To come back, the ped must be brave and outside any mission, nobody
// else may be driving, and the player must be in this very vehicle. After a quick jacking its
// passenger seats must be empty as well.
bool ShouldRun(const CPed& ped, const CVehicle& vehicle, bool quick) {
    const CPed* player = GetCurrentPlayerPed();
    const bool playerWantsIt = player != nullptr && player->vehicle.Get() == &vehicle;
    const bool passengersStay = std::ranges::any_of(vehicle.Seats(), [](const auto& seat) { return seat != nullptr; });
    return !IsBrave(ped) || !ped.IsNotMissionPed() || vehicle.creationType == eVehicleCreationType::Mission ||
           HasOtherDriver(ped, vehicle) || !playerWantsIt || CScriptEngine::IsOnMission() || (quick && passengersStay);
}

void RunOrComeBack(CPed& ped, CVehicle& vehicle, bool quick) {
    // Tested ahead of ShouldRun because a player at the wheel is another driver, which there
    // counts as a reason to run. Without this exception a brave ped would not come back for a
    // vehicle the player has just taken.
    const bool playerTookIt = vehicle.IsDriver(GetCurrentPlayerPed()) && !CScriptEngine::IsOnMission() &&
                              IsBrave(ped) && ped.IsNotMissionPed() &&
                              vehicle.creationType != eVehicleCreationType::Mission;
    if (!playerTookIt && ShouldRun(ped, vehicle, quick)) {
        FleeFrom(ped, vehicle, kFleeInFearMs);
        TakeToPaths(ped);
        // Fear above 70 makes the ped sprint and scream every time; at 70 or below it is a coin
        // toss, and the loser calls out instead.
        if (quick && (Random_Below(2) == 0 || ped.pedStats->fear > kPanicFear)) {
            ped.SetGait(ePedGait::Sprint);
            ped.RequestSpeech(SpeechPhrase::Scream);
        } else if (quick) {
            ped.RequestSpeech(SpeechPhrase::FleeAttacker);
        }
        return;
    }
    WantVehicleBack(ped, vehicle);
    if (quick) {
        ped.pedFlags.Set(PedFlag::Hurrying);
    }
}

void ChooseWhatNext(CPed& ped, CVehicle& vehicle, bool quick) {
    // Idle comes first, as a clean base for whatever is chosen below.
    ped.GoIdle();
    const uint32_t fleeMs = quick ? kFleeAfterQuickJackMs : kFleeAfterJackMs;
    // The flags are tried in the order flee, wander, attack, and the first one set wins. Fleeing
    // and wandering clear just their own flag, so another one that was set stays set.
    if (ped.pedFlags.Test(PedFlag::FleeAfterLeaving)) {
        ped.pedFlags.Clear(PedFlag::FleeAfterLeaving);
        FleeFrom(ped, vehicle, fleeMs);
    } else if (ped.pedFlags.Test(PedFlag::WanderAfterLeaving)) {
        ped.pedFlags.Clear(PedFlag::WanderAfterLeaving);
        ped.StartWandering(Random_Scaled(kNumWanderDirections));
    } else if (ped.pedFlags.Test(PedFlag::AttackAfterLeaving)) {
        GetEven(ped, vehicle, quick, fleeMs);
    } else {
        RunOrComeBack(ped, vehicle, quick);
    }
}

void DecideWhatNext(CPed& ped, CVehicle& vehicle, bool quick) {
    // A dead or held ped makes no choice, but the stored state below is still adjusted.
    if (ped.IsNotDeadOrHeld()) {
        ChooseWhatNext(ped, vehicle, quick);
    }
    if (quick && ped.storedState == ePedState::Idle) {
        ped.storedState = ePedState::Wander;
    }
}

/// The vehicle went while the ped was being pulled from it.
bool StandsAlone(CPed& ped) {
    // Both callbacks dereference the vehicle right after this, so they must stop when the answer
    // is true.
    if (ped.vehicle) {
        return false;
    }
    ped.moveSpeed = {};
    // A dying or dead ped has his speed cleared but must not be put back to idle.
    if (!ped.IsDyingOrDead()) {
        ped.GoIdle();
    }
    return true;
}

} // namespace

// Prepares the pull-out without starting its animation. UpdateBeingPulledOut starts that on its
// first call, follows it on later ones, and the animation's callback then puts the ped on the
// road. A repeated call during a pull-out is ignored.
void CPed::SetBeingPulledOut(CVehicle* from, eVehicleDoorId door, bool quick) {
    if (state == ePedState::PulledOut || from == nullptr) {
        return;
    }
    MarkVehicleTransition();
    flags.Clear(EntityFlag::Collidable);
    moveSpeed = {};
    storedState = ePedState::Idle;
    SetGait(ePedGait::Still);
    seek.entity = from;

    doorId = ChooseExitDoor(*from, *this, door);
    // Going by the front left door means the vehicle loses its driver, so its status changes here;
    // a bike's pillion goes by RearLeft and leaves it as it was.
    if (doorId == eVehicleDoorId::FrontLeft) {
        from->status = from->IsDriver(GetCurrentPlayerPed()) ? EntityStatus::PlayerDisabled : EntityStatus::Abandoned;
    }

    DropInVehicleAnims(*this);
    SetGait(ePedGait::None);
    PositionInVehicleDoor(PlacementFor(*from));
    // Null is the signal for UpdateBeingPulledOut to start the jacked animation.
    specialAnim = nullptr;
    LeaveRoute();
    state = ePedState::PulledOut;
    // Set either way, so that a quick jacking from an earlier occasion does not linger.
    pedFlags.Set(PedFlag::QuickJacked, quick);
    pedFlags.Clear(PedFlag::LinedUpWithVehicle);
    SetHeading(heading);

    if (from->IsCar()) {
        RequestSpeech(SpeechPhrase::Jacked);
        SetRadioStationForDriver();
    }
    // Uses the door chosen above, not the one passed in. While the bit is set, other peds find
    // this door in use.
    from->doorsGettingOut |= ExitMaskOf(*from, doorId);
}

void CPed::UpdateBeingPulledOut() {
    if (!vehicle) {
        return;
    }
    // The starting call does nothing else; following, sounds and door begin with the next one.
    if (specialAnim == nullptr) {
        StartJackedAnim(*this, *vehicle);
        return;
    }
    if (!FollowJackedAnim(*this, *specialAnim)) {
        return;
    }
    PlayJackedSounds();
    if (objective.current == ePedObjective::FallOutOfVehicle && vehicle && specialAnim != nullptr) {
        // No animation moves the door when the ped simply falls out, so it opens with time: 0.5 at
        // 0.1 seconds, 1.0 at 0.2, and the value passed goes on growing after that.
        vehicle->OpenDoorFromAnimation(PartOfDoor(doorId), AnimId::None,
                                       kDoorRatioPerSecond * specialAnim->currentTime);
    }
}

void CPed::PlayJackedSounds() {
    // The flag takes the result of the time test itself, so it turns true on the first update past
    // the mark and each sound plays once. StartJackedAnim resets it.
    if (entry.jackedSoundPlayed || specialAnim == nullptr) {
        return;
    }
    const float time = specialAnim->currentTime;
    switch (specialAnim->animId) {
    case AnimId::CarJackedRight:
        entry.jackedSoundPlayed = time > 0.6f;
        if (entry.jackedSoundPlayed) {
            CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::JackElbow, 3.0f);
        }
        break;
    case AnimId::CarJackedLowRight:
    case AnimId::CarJackedLowLeft:
    case AnimId::CarJackedLeft:
        // The kick falls at 1.8 in the ordinary left animation and at 1.2 in the low ones. A ped
        // thrown out on the left is finished at 1.4, so he does not reach it.
        entry.jackedSoundPlayed = time > (specialAnim->animId == AnimId::CarJackedLeft ? 1.8f : 1.2f);
        if (entry.jackedSoundPlayed) {
            CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::JackKick);
        }
        break;
    case AnimId::CarQuickJacked:
        entry.jackedSoundPlayed = time > 1.6f;
        if (entry.jackedSoundPlayed) {
            CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::LoudSwish, 3.0f);
            CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::FootstepLeft, 1.0f);
            CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::FootstepRight, 1.0f);
            RequestSpeech(SpeechPhrase::Hit);
        }
        break;
    default:
        break;
    }
}

void CPed::OnQuickJackedAnimDone(CAnimAssoc* /*assoc*/, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    ComeBackToLife(ped);
    if (StandsAlone(ped)) {
        return;
    }
    CVehicle& vehicle = *ped.vehicle;
    CVector offset = GetVehicleAnimOffset(VehicleAnimOffset::QuickJacked);
    if (!IsLeftDoor(ped.doorId)) {
        // The offset is made for the left side and mirrored for the right.
        offset.x = -offset.x;
    }
    StandAtOffset(ped, offset);
    ped.moveSpeed = {};
    // The ped ends a quarter turn from the vehicle's forward direction: a vehicle heading of 0
    // leaves him at minus half pi.
    ped.heading = ped.targetHeading = WrapRadiansClamped(vehicle.GetForward().Heading() - kHalfPi);
    ped.SetHeading(ped.heading);
    MakeRoomIfWedged(ped, vehicle, offset);
    DecideWhatNext(ped, vehicle, true);
}

void CPed::OnJackedAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    ComeBackToLife(ped);
    ped.MarkVehicleTransition();
    if (StandsAlone(ped)) {
        return;
    }
    CVehicle& vehicle = *ped.vehicle;
    // The callback may come without an animation; the offset is then the common one, and the turn
    // below depends on whether he was thrown out.
    const AnimId anim = assoc != nullptr ? assoc->animId : CAnimAssoc::kNoAnimId;
    CVector offset = JackedOffset(ped, vehicle, anim);
    // Height is left to the snap to the ground.
    offset.z = 0.0f;
    if (!IsLeftDoor(ped.doorId)) {
        offset.x = -offset.x;
    }
    if (IsThrownOutSideways(ped)) {
        // Added after the mirroring, so it pushes the same way in the ped's own axes at either
        // door.
        offset += {1.0f, 0.2f, 0.0f};
    }
    StandAtOffset(ped, offset);
    // A ped off a bike stays where the animation left him, with no test for room.
    if (!vehicle.IsBike()) {
        MakeRoomIfWedged(ped, vehicle, offset);
    }
    // Both reasons together still make a single half turn. It comes after StandAtOffset, which
    // needs the old orientation.
    if (anim == AnimId::CarJackedRight || IsThrownOutSideways(ped)) {
        ped.heading = ped.targetHeading = WrapRadiansClamped(ped.heading + kPi);
        ped.SetHeading(ped.heading);
    }
    DecideWhatNext(ped, vehicle, false);
}
