// The end of every way out.

#include "audio/SoundFrontEnd.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/garages/GarageSystem.h"
#include "peds/CopPed.h"
#include "peds/PedStats.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"

#include <cmath>

namespace {

constexpr int32_t kServiceFee = 100;
/// The wander direction drawn on leaving a vehicle: twice the compass, folded back onto it by the wander.
constexpr int32_t kNumWanderValues = 2 * kNumWanderDirections;

void GiveUpWheel(const CPed& ped, CVehicle& vehicle) {
    vehicle.ClearDriver();
    // This lock lasts only while someone is at the wheel, so the driver's leaving lifts it.
    if (vehicle.doorLock == eDoorLock::LockedUntilLeft) {
        vehicle.doorLock = eDoorLock::Unlocked;
    }
    // The pursuit ends only when a cop leaves a police model; anyone else leaving it changes
    // nothing.
    if (ped.IsCop() && vehicle.IsPoliceModel()) {
        vehicle.SetIsPursuer(false);
    }
}

/// Climbing out gives up every seat that holds the ped, so that one put into two seats leaves neither behind.
void ClimbOut(CPed& ped, CVehicle& vehicle) {
    // The mask is worked out from doorId, so only the bits of the door this ped used are given
    // back.
    vehicle.doorsGettingOut &= ~ExitMaskOf(vehicle, ped.doorId);
    if (vehicle.IsDriver(&ped)) {
        GiveUpWheel(ped, vehicle);
        return;
    }
    for (const CPed* seated : vehicle.Seats()) {
        if (seated == &ped) {
            vehicle.UnseatPassenger(&ped);
        }
    }
}

/// Only the side doors are given back here: a rider gone over the handlebars had his front pair freed as he was
/// pulled off, and the pair may since be held by whoever is getting on.
void Unseat(CPed& ped, CVehicle& vehicle) {
    if (ped.doorId != eVehicleDoorId::BikeFront) {
        vehicle.doorsGettingOut &= ~ExitMaskOf(vehicle, ped.doorId);
    }
    if (vehicle.IsDriver(&ped)) {
        GiveUpWheel(ped, vehicle);
    } else {
        vehicle.UnseatPassenger(&ped);
    }
}

/// Off by a front door the rider falls aside; any other way he is pushed down.
void FallFromSaddle(CPed& ped, CBike& bike) {
    // Off a front door the front pair is freed, any other way the rear pair; the throw then gives back the left
    // front door's bits as well.
    const bool aside = IsAnyOf(ped.doorId, eVehicleDoorId::FrontRight, eVehicleDoorId::FrontLeft);
    // Clears one pair and leaves the other pair's bits as they are. The complement is cast back to
    // the eight bits of the mask.
    bike.doorsGettingOut &= static_cast<uint8_t>(
        ~(aside ? DoorUse::FrontLeft | DoorUse::FrontRight : DoorUse::RearLeft | DoorUse::RearRight));
    if (aside) {
        CAnimStore::BlendAssoc(ped.GetElementGroup(), AnimGroupId::Man, AnimId::BikeFallOff, 100.0f);
        bike.ThrowOffRider(WeaponType::None, HitQuadrant::Front, &ped, false);
    } else {
        bike.ThrowOffRider(WeaponType::BaseballBat, HitQuadrant::Front, &ped, false);
        ped.AddMoveForceClamped({0.0f, 0.0f, -2.0f});
    }
}

// Two spheres of radius 0.4, set 0.2 below and above the ped's centre, cover him from 0.6 below to
// 0.6 above. The line from the vehicle catches what they miss: a ped standing free, but on the far
// side of a wall.
bool IsWedgedIn(const CPed& ped, const CVehicle& vehicle) {
    const auto touches = [&](float height) {
        return CWorldGrid::FindEntityTouchingSphere(ped.GetPosition() + CVector(0.0f, 0.0f, height), 0.4f, &vehicle,
                                                    {.buildings = true, .vehicles = true}) != nullptr;
    };
    return touches(-0.2f) || touches(0.2f) ||
           !CWorldGrid::TestLineOfSight(vehicle.GetPosition(), ped.GetPosition(), {.buildings = true, .objects = true});
}

void FleeFromVehicle(CPed& ped, int32_t durationMs) {
    // With no vehicle left the ped flees from the spot where he stands.
    ped.SetFleeFromPoint((ped.vehicle ? ped.vehicle->GetPosition() : ped.GetPosition()).XY(), durationMs);
}

void TakeToPaths(CPed& ped) {
    ped.pedFlags.Set(PedFlag::UsesPathNodes);
    // A node kept from before the ride may be far away by now, so the path starts afresh.
    ped.wander.nextNode = nullptr;
}

void RunAway(CPed& ped) {
    ped.pedFlags.Clear(PedFlag::FleeAfterLeaving);
    FleeFromVehicle(ped, 12'000);
    TakeToPaths(ped);
    // With fear above 70 the ped always sprints and screams; at 70 or below there is an even
    // chance that he runs and calls out instead. The random number is drawn first, so it is used
    // up whatever the fear.
    const bool keepsHead = Random_Below(2) == 0 && ped.pedStats->fear <= 70;
    ped.SetGait(keepsHead ? ePedGait::Run : ePedGait::Sprint);
    ped.RequestSpeech(keepsHead ? SpeechPhrase::FleeAttacker : SpeechPhrase::Scream);
    ped.storedState = ePedState::Wander;
}

void StrollOff(CPed& ped) {
    ped.StartWandering(Random_Scaled(kNumWanderValues));
    ped.pedFlags.Clear(PedFlag::WanderAfterLeaving);
    if (ped.pedType == ePedType::Prostitute) {
        ped.StartObjectiveTimer(30'000);
    }
    // Cleared after the wandering has begun, so nothing stored earlier can take its place.
    ped.storedState = ePedState::None;
}

// Settles on a target in order: an objective ped already set, the player if he is near a gang
// member, then whoever now drives the ped's vehicle. Without a target of the first two kinds the
// ped either goes to take the vehicle back or flees for 14 seconds.
void FightBack(CPed& ped) {
    ped.pedFlags.Clear({PedFlag::AttackAfterLeaving, PedFlag::FleeAfterLeaving});
    CPed* player = GetCurrentPlayerPed();
    if (ped.IsGangType() && ped.IsNotMissionPed() && player != nullptr &&
        Distance(player->GetPosition(), ped.GetPosition()) < 3.5f) {
        ped.objective.ped = player;
    }
    // Read from the wheel, so it is null while this ped is still listed as the driver.
    const CPed* thief = ped.vehicle && !ped.vehicle->IsDriver(&ped) ? ped.vehicle->driver.Get() : nullptr;
    if (!ped.objective.ped) {
        // A player on a mission is not chased for the vehicle; the ped flees from it instead.
        if (thief != nullptr && !(thief->IsPlayer() && CScriptEngine::IsOnMission())) {
            ped.DropObjective();
            ped.SetObjectiveWithTarget(ePedObjective::EnterAsDriver, ped.vehicle);
        } else {
            FleeFromVehicle(ped, 14'000);
        }
        TakeToPaths(ped);
        ped.RequestSpeech(SpeechPhrase::FleeAttacker);
    } else if (ped.objective.current != ePedObjective::AttackPedOnFoot) {
        ped.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, ped.objective.ped);
    }
    // The ped cowers for a second and a half; one in a riot wait keeps that wait.
    if (ped.IsAliveAndActive() && ped.waitKind != ePedTimedWait::Riot) {
        ped.StartTimedWait(ePedTimedWait::Cower, 1500);
    }
    ped.SetGait(ePedGait::Run);
}

/// Going idle stands him still, forgets the stored state and starts the idle timer.
void StandGuard(CCopPed& cop) {
    cop.GoIdle();
    // Needs the cop still listed as the driver, so it must run before LeaveBehind gives up the
    // seat.
    if (cop.copKind == CopKind::Undercover && cop.vehicle && cop.vehicle->IsDriver(&cop)) {
        CSoundFrontEnd::AddEntityEvent(cop.audioHandle, static_cast<eSoundEvent>(SpeechPhrase::UndercoverChallenge));
    }
}

/// True when it has chosen a pace of its own.
bool ChooseNextActivity(CPed& ped) {
    // A ped still marked as riding is simply set idle. He then fails the GetOut test below and
    // gets no new activity.
    if (ped.state == ePedState::InVehicle) {
        ped.state = ePedState::Idle;
    }
    if (ped.state != ePedState::GetOut) {
        return false;
    }
    if (ped.IsCop()) {
        StandGuard(static_cast<CCopPed&>(ped));
    } else {
        ped.RevertState();
    }
    // Gang members who belong to no mission do not run. They fall through with the flag still set,
    // and FightBack clears it if they are also due to attack.
    if (ped.pedFlags.Test(PedFlag::FleeAfterLeaving) && (!ped.IsGangType() || !ped.IsNotMissionPed())) {
        RunAway(ped);
        return true;
    }
    if (ped.pedFlags.Test(PedFlag::WanderAfterLeaving)) {
        StrollOff(ped);
    } else if (ped.pedFlags.Test(PedFlag::AttackAfterLeaving)) {
        FightBack(ped);
        // Nobody gave this ped anything to do, so he wanders. The result is still false, which
        // lets the caller set him walking.
        return true;
    } else if (ped.objective.current == ePedObjective::None && ped.IsNotMissionPed() && ped.state == ePedState::Idle &&
               !ped.IsPlayer()) {
        ped.StartWandering(Random_Scaled(kNumWanderValues));
    }
    return false;
}

// The ped gets the full fee even when the player cannot cover it: with 60 in hand the player drops
// to 0 and the ped still gains 100. The service record is reset only after the payment, because it
// holds the ped.
void EndPaidService() {
    CPlayerInfo& player = GetCurrentPlayerInfo();
    if (player.service.ped) {
        player.service.ped->cash += kServiceFee;
    }
    player.service = {};
    player.money = std::max(player.money - kServiceFee, 0);
}

// The checks on who drives come before Unseat, which empties the seats they look at.
void LeaveBehind(CPed& ped, CVehicle& vehicle) {
    if (ped.pedType == ePedType::Prostitute && ped.IsNotMissionPed() && vehicle.IsDriver(GetCurrentPlayerPed())) {
        EndPaidService();
    }
    // The stand goes down only if the bike is all but still along both ground axes; a bike left
    // while rolling gets none.
    if (vehicle.IsBike() && vehicle.IsDriver(&ped) && std::abs(vehicle.moveSpeed.x) < 0.1f &&
        std::abs(vehicle.moveSpeed.y) < 0.1f) {
        vehicle.AsBike()->bikeFlags.Set(BikeFlag::OnStand);
    }
    Unseat(ped, vehicle);
    // Getting off an upright bus, the ped turns round once idle, and walks unless he is about to
    // be knocked down.
    if (vehicle.vehicleFlags.Test(VehicleFlag::Bus) && !vehicle.IsOverturned() && !vehicle.IsLyingOnSide()) {
        ped.pedFlags.Set(PedFlag::TurnAroundWhenIdle);
        if (!ped.pedFlags.Test(PedFlag::KnockDownOnExit)) {
            ped.SetGait(ePedGait::Walk);
        }
    }
    if (CGarageSystem::IsPointInAnyGarage(ped.GetPosition())) {
        vehicle.vehicleFlags.Clear(VehicleFlag::LightsOn);
    }
}

} // namespace

void CPed::GetOutVehicleAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    ped.MarkVehicleTransition();
    // A rider hit off a bike takes his own way out; the throw deals with his seat, so none of the
    // steps below run.
    if (assoc != nullptr && assoc->animId == AnimId::BikeHit && ped.vehicle && ped.vehicle->IsBike()) {
        FallFromSaddle(ped, *ped.vehicle->AsBike());
        return;
    }
    // An arrested ped keeps both his stored state and the running animation.
    if (ped.state != ePedState::Arrested) {
        ped.storedState = ePedState::None;
        CutAnim(assoc);
    }
    ped.ResumeAnims();
    ped.specialAnim = nullptr;
    ped.seek.entity = nullptr;
    if (ped.vehicle) {
        ClimbOut(ped, *ped.vehicle);
    }
    ped.inVehicle = false;
    if (ped.IsPlayer()) {
        CSoundFrontEnd::NotePlayerLeftVehicle();
    }

    const bool dies = ped.objective.current == ePedObjective::FallOutOfVehicle;
    // Whether the quick pull-out is playing decides twice: which callback follows the animation,
    // and whether the ped still has to get up. A dying ped never counts as quick.
    const bool quick = !dies && ElementGroupHasAnim(ped.GetElementGroup(), AnimId::CarQuickJacked);
    if (assoc != nullptr) {
        assoc->SetDeleteCallback(quick ? OnQuickJackedAnimDone : OnJackedAnimDone, &ped);
    }
    if (dies) {
        ped.health = 0.0f;
        // The front of a bike counts as the left side. Only a ped without a head who left on that
        // side falls face down.
        const bool leftSide = IsAnyOf(ped.doorId, eVehicleDoorId::FrontLeft, eVehicleDoorId::RearLeft) ||
                              (ped.doorId == eVehicleDoorId::BikeFront && ped.vehicle && ped.vehicle->IsBike());
        const bool faceDown = ped.pedFlags.Test(PedFlag::HeadRemoved) && leftSide;
        ped.StartDying(faceDown ? AnimId::FloorHitFaceDown : AnimId::FloorHit, 1000.0f, 0.5f);
        return;
    }
    if (!quick && ped.IsNotDeadOrHeld()) {
        CAnimStore::BlendAssoc(ped.GetElementGroup(), AnimGroupId::Man, AnimId::GetUp, 1000.0f);
    }
    ped.RestoreWeaponAfterVehicle();
    ped.animGait = ePedGait::None;
    ped.pedFlags.Clear(PedFlag::Seated);
}

// The order matters: the next activity is chosen while the ped still has his seat, then the seat
// is given up, and the exit flags are cleared last because several steps read them.
void CPed::LeaveVehicleAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    CVehicle* vehicle = ped.vehicle;
    ped.collisionResponse = true;
    ped.flags.Set(EntityFlag::Collidable);
    ped.avoid.point = {};
    ped.pedFlags.Clear(PedFlag::Seated);
    if (vehicle != nullptr && vehicle->IsBoat()) {
        ped.AdvancePosition();
    }
    // Falling out is fatal at once; a plain order to leave is now fulfilled and gives way to the
    // earlier objective.
    if (ped.objective.current == ePedObjective::FallOutOfVehicle) {
        ped.health = 0.0f;
        ped.StartDying(AnimId::FloorHit, 4.0f, 0.5f);
    } else if (ped.objective.current == ePedObjective::LeaveVehicle) {
        ped.RevertObjective();
    }
    ped.inVehicle = false;
    // Only wheeled vehicles are tested. A ped stuck in a wall or another vehicle is put beside his
    // own before he is given anything to do.
    if (vehicle != nullptr && vehicle->AsWheeled() != nullptr && IsWedgedIn(ped, *vehicle)) {
        ped.PlaceBesideVehicle();
    }
    // Must come before LeaveBehind: the undercover call and the search for a thief both ask who
    // sits at the wheel.
    const bool setOwnPace = ChooseNextActivity(ped);

    CutAnim(assoc);
    ped.ResumeAnims();
    ped.specialAnim = nullptr;
    ped.moveSpeed = {};
    if (vehicle != nullptr) {
        LeaveBehind(ped, *vehicle);
    }
    if (ped.IsPlayer()) {
        CSoundFrontEnd::NotePlayerLeftVehicle();
        ped.restMark = CPed::kRestMarkIdle;
    }
    ped.RestoreWeaponAfterVehicle();
    if (ped.pedFlags.Test(PedFlag::KnockDownOnExit)) {
        ped.SetKnockedDown(1500, AnimId::KoSkidBack);
    }
    ped.animGait = ePedGait::None;
    // The default walk is only for peds outside missions whose new activity set no pace, or it
    // would slow down those who flee or fight.
    if (!ped.IsPlayer() && ped.IsNotMissionPed() && !setOwnPace) {
        ped.SetGait(ePedGait::Walk);
    }
    // KnockDownOnExit is read by LeaveBehind and again just above, so it can only be cleared here.
    ped.pedFlags.Clear({PedFlag::OnBoat, PedFlag::KnockDownOnExit, PedFlag::TrappedInVehicle});
}
