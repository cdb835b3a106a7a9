// One frame of an attack on a ped, on foot: closing in, pulling the target out of its vehicle, arrests, and handing
// over to the fighting and firing code.

#include <cmath>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/CopPed.h"
#include "peds/Ped.h"
#include "peds/objectives/OnFootSteps.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/AttributeZones.h"
#include "streaming/anim/AnimAssoc.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

using enum ePedObjective;
using Result = PedAttackResult;
using onfoot::Between;
using onfoot::Duck;

namespace {

// Decides what a ped attacking on foot does in one frame, with one path for melee weapons and one
// for guns. Both first settle reasons to wait, to give way to the police or to finish, then deal
// with a target in a vehicle and with an arrest, and only then approach or attack. The result
// tells the caller how to go on: `GoOn`, `Wait` or `Stop`. Flags carry decisions between frames,
// above all `FiresFromSpot` and `StaysPut`, while `attack.nextAttackTime` and `objective.delayEnd`
// hold him back until they have passed.
constexpr float kArrestRadius = 1.5f;
constexpr float kArrestRadiusFallen = 3.5f;
constexpr float kOutOfReachRange = 5.0f;
constexpr int32_t kPistolRounds = 1000;
constexpr float kPullOutSeekRadius = 0.5f;
constexpr float kShortRangeStates = 3.0f;
constexpr float kMinVehicleShotRange = 3.0f;
constexpr float kFastVehicleSpeed = 0.2f;
constexpr float kTowardsAttacker = 0.8f;
constexpr float kDuckBlend = 4.0f;

const CPlayerPed* AsPlayerTarget(const CPed& target) {
    return target.IsPlayer() ? static_cast<const CPlayerPed*>(&target) : nullptr;
}

bool TargetInVehicle(const CPed& target) {
    // Someone being pulled out still has `inVehicle` set, but counts as outside so that the arrest
    // and the blows can reach him.
    return target.inVehicle && target.state != ePedState::PulledOut;
}

bool InNoPoliceZone(const CPed& target) {
    return target.IsPlayer() && CAttributeZones::IsPlayerInNoPoliceZone();
}

// Cops, and anyone attacking a bus, walk to the driver's door. Other attackers go through the
// routine for entering, at the door of the seat where the target sits.
void PullOut(CPed& attacker, CPed& target) {
    CVehicle* vehicle = target.vehicle;
    if (vehicle == nullptr) {
        return;
    }
    if (attacker.IsCop() || vehicle->vehicleFlags.Test(VehicleFlag::Bus)) {
        CVector door = vehicle->GetPosition();
        attacker.ChooseDriverDoor(vehicle, door);
        attacker.SetSeekPosition(door, kPullOutSeekRadius);
    } else {
        eVehicleDoorId door = eVehicleDoorId::FrontLeft;
        if (!vehicle->IsDriver(&target)) {
            constexpr eVehicleDoorId kSeatDoors[] = {eVehicleDoorId::FrontRight, eVehicleDoorId::RearLeft,
                                                     eVehicleDoorId::RearRight};
            // Passenger seats count from 0 without the driver: seat 0 maps to the front right
            // door, 1 to the rear left and 2 to the rear right. Any other seat number gives no
            // door.
            const int seat = vehicle->SeatOf(&target);
            door = seat >= 0 && seat < 3 ? kSeatDoors[seat] : eVehicleDoorId::None;
        }
        attacker.SetEnteringVehicle(vehicle, door);
    }
    attacker.SetGait(ePedGait::Run);
}

// Covers a vehicle that is gone, in water or disabled for the player, and also a player whose
// controls are switched off. Both attack paths then go idle and return `Stop`.
bool IsVehicleUnreachable(const CPed& target) {
    const CVehicle* vehicle = target.vehicle;
    const CPlayerPed* player = AsPlayerTarget(target);
    return vehicle == nullptr || vehicle->physicsFlags.Test(PhysicsFlag::InWater) ||
           vehicle->status == EntityStatus::PlayerDisabled || (player != nullptr && !CPad::Player().ControlsEnabled());
}

// Applies to more than cops: an order that everyone ignores the player, a player in water or one
// already arrested stops any attacker. As a side effect he goes idle, unless he is in the middle
// of an arrest, which must not be cut short.
bool PoliceIgnore(CPed& attacker, const CPed& target) {
    const CPlayerPed* player = AsPlayerTarget(target);
    if (player == nullptr) {
        return false;
    }
    const FlagSet<WantedOverride, 8>& overrides = player->wanted.overrides;
    const bool ignored = (attacker.IsCop() && overrides.Test(WantedOverride::IgnoredByPolice)) ||
                         overrides.Test(WantedOverride::IgnoredByEveryone) ||
                         target.physicsFlags.Test(PhysicsFlag::InWater) || target.state == ePedState::Arrested;
    if (ignored && attacker.state != ePedState::Arresting) {
        attacker.GoIdle();
    }
    return ignored;
}

// Lets an ordinary ped abandon a player whom cops are pursuing. True means that the flight has
// been ordered and the attack must not go on this frame.
bool GiveWayToPolice(CPed& attacker, const CPed& target) {
    const CPlayerPed* player = AsPlayerTarget(target);
    if (player == nullptr || player->wanted.copsInPursuit == 0 || attacker.IsCop() || !attacker.IsNotMissionPed()) {
        return false;
    }
    if (attacker.objective.vehicle) {
        attacker.objective.vehicle->vehicleFlags.Clear(VehicleFlag::PlayerAboutToDrive);
    }
    // These orders are left to run, since cutting one off could strand him halfway through a door.
    // The flight goes into `previous`, to follow when the current order ends.
    if (IsAnyOf(attacker.objective.current, LeaveVehicle, EnterAsPassenger, EnterAsDriver, JoinGroup,
                FallOutOfVehicle)) {
        attacker.objective.previous = FleeFromSpot;
    } else {
        attacker.SetObjective(FleeFromSpot);
    }
    return true;
}

// Besides answering, it marks the objective as both done and passed, so callers must return right
// after a true result.
bool IsTargetDead(CPed& attacker, const CPed& target) {
    if (target.health > 0.0f) {
        return false;
    }
    attacker.pedFlags.Set({PedFlag::ObjectiveDone, PedFlag::ObjectivePassed});
    return true;
}

/// True when the cop has arrested the player.
bool TryArrest(CPed& attacker, CPed& target, float distance) {
    if (!attacker.IsCop() || !target.IsPlayer()) {
        return false;
    }
    auto& cop = static_cast<CCopPed&>(attacker);
    float radius = kArrestRadius;
    // A cop chasing a fallen rider may arrest him from 3.5 units instead of 1.5 while he is
    // knocked down. At 3 units the arrest therefore depends on this flag.
    if (cop.chasesFallenRider && target.state == ePedState::KnockedDown) {
        radius = kArrestRadiusFallen;
    }
    // The wider reach is lost once the target is neither down nor being pulled out. This comes
    // after the radius is chosen, so a rider still on the ground keeps it.
    if (!IsAnyOf(target.state, ePedState::KnockedDown, ePedState::PulledOut)) {
        cop.chasesFallenRider = false;
    }
    const bool down = target.knockedDownEnd > CFrameTimer::gameTime || target.state == ePedState::PulledOut;
    if (distance < radius && down) {
        cop.ArrestPed(&target);
        return true;
    }
    return false;
}

void FaceTarget(CPed& attacker, CPed& target) {
    if (attacker.gait == ePedGait::Still && attacker.health > 0.0f) {
        attacker.SetLookAtEntity(&target, true);
        // The body turns only in these states; in the others just the look follows the target.
        if (IsAnyOf(attacker.state, ePedState::Idle, ePedState::Attack, ePedState::Fight)) {
            attacker.TurnTowardsLookTarget();
        }
    }
}

/// Walks to the detour node's spread position, or to the seek point while there is no node.
void WalkDetour(CPed& attacker) {
    const CRoadGraphNode* node = attacker.wander.nextNode;
    const CVector point = node != nullptr ? attacker.SpreadPositionOf(*node) : attacker.seek.point;
    attacker.SetSeekPosition(point, attacker.objective.radius);
}

// Standing on a different entity, such as the roof of a car, puts the target out of reach when he
// is within 5 units. Farther away he can still be approached, and two peds on the same entity can
// fight.
bool TargetStandsOutOfReach(const CPed& attacker, const CPed& target) {
    const CEntity* under = target.ground.entity;
    return under != nullptr && under != attacker.ground.entity.Get() &&
           Distance(target.GetPosition(), attacker.GetPosition()) < kOutOfReachRange;
}

/// Whether the player stands where a blow cannot reach him this frame.
bool IsTargetOutOfReach(const CPed& attacker, const CPed& target) {
    return target.IsPlayer() && (InNoPoliceZone(target) || TargetStandsOutOfReach(attacker, target));
}

/// True when the attacker is to wait for a target out of reach: a street fighter draws a pistol instead.
bool WaitForReachableTarget(CPed& attacker, const CPed& target, bool outOfReach) {
    if (!outOfReach) {
        return false;
    }
    // The cast holds because `outOfReach` is true only for players; `IsTargetOutOfReach` checks
    // that first.
    const auto* player = static_cast<const CPlayerPed*>(&target);
    if ((attacker.IsGangType() || attacker.IsCop()) && attacker.IsNotMissionPed() && player->standingStill) {
        // With the pistol selected, the next frame takes the gun path, where `FiresFromSpot` keeps
        // him standing. The caller returns before its own clearing of these flags, which would
        // otherwise undo this at once.
        attacker.SelectWeaponSlot(attacker.AddWeapon(WeaponType::Colt45, kPistolRounds));
        attacker.SetGait(ePedGait::Still);
        attacker.pedFlags.Set({PedFlag::FiresFromSpot, PedFlag::HoldsFireOnSpot});
        return true;
    }
    return false;
}

/// A player hemmed in on every side but his back is not walked right up to.
bool AllowsCloseApproach(const CPed& target) {
    return !static_cast<const CPlayerPed&>(target).surroundings.surrounded;
}

struct MeleeReach {
    float approach = 0.0f; ///< Units: the seek stops within this.
    float strike = 0.0f;   ///< Units: a blow is thrown within this.
    bool closeIn = false;  ///< Walk right up to the player: his distance counts as 0.
};

// Chooses the two distances from the target's state, the weapon and how near he is. The cases are
// ordered, so a target at a car door comes before the weapon when half the range exceeds 2.
MeleeReach ReachFor(const CPed& target, WeaponType weapon, float range, float distance) {
    MeleeReach reach{.strike = 0.5f * range};
    if (IsAnyOf(target.state, ePedState::GetIn, ePedState::OpenDoor) && 0.5f * range > 2.0f) {
        reach.approach = 0.5f;
        // These weapons are a contiguous run in the enum, so a type placed between the two ends
        // would fall in here as well.
        reach.strike = 1.0f;
    } else if (weapon >= WeaponType::ScrewDriver && weapon <= WeaponType::Chainsaw) {
        if (weapon == WeaponType::Cleaver) {
            // With a range of 2 a cleaver gives an approach of max(0.25, 0.6) = 0.6 and a strike
            // of 1.7, while the other blades and tools give 0.8 and 1.0.
            reach.approach = std::max(0.125f * range, 0.6f);
            reach.strike = 0.85f * range;
        } else {
            reach.approach = std::max(0.2f * range, 0.8f);
        }
    } else if (!target.IsPlayer() || distance > kOutOfReachRange || !AllowsCloseApproach(target)) {
        // With a range of 2 he stops within 0.9 and strikes within 1.1, so the walk ends inside
        // striking distance.
        reach.approach = std::max(0.45f * range, 0.8f);
        reach.strike = 0.55f * range;
    } else {
        reach.approach = 0.3f;
        reach.closeIn = true;
    }
    return reach;
}

} // namespace

PedAttackResult CPed::AttackTargetMelee(const CVector& toTarget) {
    CPed* target = objective.ped;
    if (target == nullptr) {
        return Result::GoOn;
    }
    const bool outOfReach = IsTargetOutOfReach(*this, *target);
    // Asked before the flags are cleared below, since a true answer has just set two of them.
    if (WaitForReachableTarget(*this, *target, outOfReach)) {
        return Result::Wait;
    }
    // These flags belong to the gun path; left over from it, they would affect a later switch back
    // to a gun.
    pedFlags.Clear({PedFlag::FiresFromSpot, PedFlag::SeeksCover, PedFlag::HoldsFireOnSpot});
    if (!pedFlags.Test(PedFlag::StaysPut) && objective.delayEnd >= CFrameTimer::gameTime) {
        SetGait(ePedGait::Still);
        return Result::Wait;
    }
    // The order counts: an attacker who is to ignore the player goes idle and is not also sent
    // fleeing.
    if (PoliceIgnore(*this, *target) || GiveWayToPolice(*this, *target)) {
        return Result::Wait;
    }
    if (IsTargetDead(*this, *target)) {
        return Result::GoOn;
    }
    const WeaponType weapon = CurrentWeapon().type;
    const MeleeReach reach = ReachFor(*target, weapon, CWeaponData::Get(weapon).range, toTarget.Length());
    // With the distance taken as 0 the approach test below fails and the strike test passes for
    // any weapon with a range, leaving just the timer and the target's state to hold back the
    // blow.
    const float distance = reach.closeIn ? 0.0f : toTarget.Length();
    const float approach = reach.approach;
    const float attackDistance = reach.strike;
    if (TargetInVehicle(*target)) {
        if (IsVehicleUnreachable(*target)) {
            GoIdle();
            return Result::Stop;
        }
        SetLookAtEntity(target->vehicle, true);
        // He does not start for the door again while opening one or striking. A target out of
        // reach or under arrest is left in his seat.
        if (!IsAnyOf(state, ePedState::OpenDoor, ePedState::Attack) && target->state != ePedState::Arrested &&
            !outOfReach && !pedFlags.Test(PedFlag::StaysPut)) {
            PullOut(*this, *target);
        }
        return Result::GoOn;
    }
    FaceTarget(*this, *target);
    // Takes the real distance, not the one that may have been set to 0, as otherwise a cop could
    // arrest from up to 5 units.
    if (TryArrest(*this, *target, toTarget.Length())) {
        return Result::Stop;
    }
    // Someone in a fight moves on towards the target only when `fight.request` is 1.
    const bool fightReady = state != ePedState::Fight || fight.request == 1;
    if (distance > approach && !pedFlags.Test(PedFlag::StaysPut) && state != ePedState::Attack && fightReady &&
        !outOfReach) {
        if (pedFlags.Test(PedFlag::UsesPathNodes)) {
            WalkDetour(*this);
        } else {
            SetSeekEntity(target, approach);
        }
        return Result::GoOn;
    }
    if (distance < attackDistance && attack.nextAttackTime < CFrameTimer::gameTime &&
        !IsAnyOf(target->state, ePedState::GettingUp, ePedState::PulledOut)) {
        // Getting up uses this frame, and the blow follows on a later one because the attack timer
        // is left alone.
        if (pedFlags.Test(PedFlag::Ducking)) {
            StopDucking(false);
            return Result::Wait;
        }
        SetGait(ePedGait::Still);
        StartAttack(target);
        targetHeading = std::atan2(-toTarget.x, toTarget.y);
        DelayNextShot(Between(0, 499));
        DelayNextAttack(Between(100, 1499));
        pedFlags.Clear(PedFlag::LineOfFireBlocked);
        return Result::GoOn;
    }
    if (target->ground.entity == nullptr && ground.entity != nullptr) {
        pedFlags.Clear({PedFlag::FiresFromSpot, PedFlag::HoldsFireOnSpot});
    }
    // Reached when he is near enough but the blow is not yet due, or when he may not walk.
    // Bare-handed, he takes up the fight meanwhile.
    if (!IsAnyOf(state, ePedState::Attack, ePedState::Fight)) {
        SetGait(ePedGait::Still);
        if (weapon == WeaponType::Unarmed) {
            StartFight(0);
        }
    }
    return Result::GoOn;
}

namespace {

/// Times the gunman's next shot at a vehicle he has just fired on. False when he is to do nothing more this frame.
bool PaceShotsAtVehicle(CPed& attacker, const CVehicle& vehicle, float distance) {
    const CVector toAttacker = (attacker.GetPosition() - vehicle.GetPosition()).Normalised();
    if (vehicle.moveSpeed.Length() > kFastVehicleSpeed) {
        // The dot product of two unit vectors above 0.8 means that the vehicle is heading within
        // about 37 degrees of him. He then stands and fires again after 200 to 499 ms.
        if (DotProduct(vehicle.moveSpeed.Normalised(), toAttacker) <= kTowardsAttacker) {
            return false;
        }
        attacker.DelayNextAttack(Between(200, 499));
        attacker.SetGait(ePedGait::Still);
        return true;
    }
    // At a slow or standing vehicle the objective's radius decides: beyond it he waits 2 to 5
    // seconds before the next shot, within it less than half a second.
    if (distance > attacker.objective.radius) {
        attacker.DelayNextAttack(Between(2000, 4999));
        return false;
    }
    attacker.DelayNextAttack(Between(200, 499));
    attacker.SetGait(ePedGait::Still);
    return true;
}

/// The gunman's answer to a target seated in a vehicle.
Result ShootAtVehicle(CPed& attacker, CPed& target, float distance, float range) {
    CVehicle* vehicle = target.vehicle;
    if (IsVehicleUnreachable(target)) {
        attacker.GoIdle();
        return Result::Stop;
    }
    attacker.SetLookAtEntity(vehicle, true);
    if (attacker.gait == ePedGait::Still) {
        attacker.TurnTowardsLookTarget();
    }
    bool shooting = false;
    // Shots are taken between 3 units and the weapon's range. Any nearer, he goes for the door
    // instead.
    if (attacker.state != ePedState::OpenDoor && target.state != ePedState::Arrested &&
        attacker.attack.nextAttackTime < CFrameTimer::gameTime && distance > kMinVehicleShotRange && distance < range) {
        attacker.StartAttack(vehicle);
        attacker.SetTargetEntity(vehicle);
        attacker.DelayNextShot(Between(500, 1999));
        shooting = true;
        // The next shot waits on how the vehicle moves; between shots he goes for the door.
        if (!PaceShotsAtVehicle(attacker, *vehicle, distance)) {
            return Result::GoOn;
        }
    }
    if (!shooting && attacker.state != ePedState::Attack && !InNoPoliceZone(target) &&
        !attacker.pedFlags.Test(PedFlag::StaysPut)) {
        PullOut(attacker, target);
    }
    return Result::GoOn;
}

// How near he comes before he stops to shoot. For cops it depends on the weapon and on what they
// are fleeing from: 6 units with a type past the pistol in the enum or when it is an object, 4 for
// a vehicle, otherwise 2. Others stop at a third of the range, or at 2 when their line is blocked.
float CloseInDistance(const CPed& attacker, float third) {
    if (attacker.IsCop()) {
        if (attacker.CurrentWeapon().type > WeaponType::Colt45) {
            return 6.0f;
        }
        const CEntity* fleeFrom = attacker.flee.entity;
        if (fleeFrom != nullptr && fleeFrom->AsObject() != nullptr) {
            return 6.0f;
        }
        return fleeFrom != nullptr && fleeFrom->AsVehicle() != nullptr ? 4.0f : 2.0f;
    }
    return attacker.pedFlags.Test(PedFlag::LineOfFireBlocked) ? 2.0f : third;
}

/// False when the attacker has ducked, which ends its frame.
bool HoldOrCloseIn(CPed& attacker, CPed& target, float distance, float third) {
    // Only the stand-and-shoot order goes; its companion bit is left for the approach to settle.
    if (target.ground.entity == nullptr) {
        attacker.pedFlags.Clear(PedFlag::FiresFromSpot);
    }
    if (IsAnyOf(attacker.state, ePedState::Attack, ePedState::Fight)) {
        return true;
    }
    const bool inCover = attacker.pedFlags.Test(PedFlag::StaysPut);
    // Between shots a ped in cover goes back down, which ends his frame.
    if (inCover && attacker.pedFlags.Test(PedFlag::SeeksCover) && attacker.pedFlags.Test(PedFlag::CrouchesToShoot) &&
        !attacker.pedFlags.Test(PedFlag::Ducking)) {
        Duck(attacker);
        return false;
    }
    const float closeIn = CloseInDistance(attacker, third);
    if (distance > closeIn) {
        // The test for `SeekEntity` makes this run once per walk, so the threat is not repeated
        // each frame.
        if (attacker.state != ePedState::SeekEntity && !inCover && !InNoPoliceZone(target) &&
            !attacker.pedFlags.Test(PedFlag::FiresFromSpot)) {
            attacker.RequestSpeech(SpeechPhrase::Threaten);
            attacker.SetSeekEntity(&target, closeIn);
            attacker.pedFlags.Set(PedFlag::Hurrying);
            const CPlayerPed* player = AsPlayerTarget(target);
            if (attacker.IsCop() && player != nullptr && player->wanted.copsInPursuit > 1) {
                attacker.RequestSpeech((Random_Next() >> 30) != 0 ? SpeechPhrase::CopCallsOthers
                                                                  : SpeechPhrase::CopClosesIn);
            }
        }
        return true;
    }
    attacker.SetGait(ePedGait::Still);
    attacker.pedFlags.Set(PedFlag::GunRaised);
    if (!attacker.pedFlags.Test(PedFlag::MovingToCover) && attacker.state != ePedState::AimGun) {
        // Makes the attack due as soon as the clock moves on, since the tests ask for a time
        // strictly before now.
        attacker.attack.nextAttackTime = CFrameTimer::gameTime;
        attacker.GoIdle();
    }
    return true;
}

/// False when the attacker has only come up out of its duck, which ends its frame.
bool Fire(CPed& attacker, CPed& target, float distance, float third) {
    if (attacker.pedFlags.Test(PedFlag::CrouchesToShoot) && !attacker.pedFlags.Test(PedFlag::Ducking)) {
        attacker.StopDucking(false);
        return false;
    }
    attacker.pedFlags.Clear(PedFlag::LineOfFireBlocked);
    attacker.StartAttack(&target);
    attacker.SetTargetEntity(&target);
    attacker.DelayNextShot(Between(600, 1499));
    // With a range of 30, a shot from 12 units is followed by a pause of 1500 to 2999 ms, and one
    // from 8 units by 100 to 499 ms.
    attacker.DelayNextAttack(distance > third ? Between(1500, 2999) : Between(100, 499));
    return true;
}

} // namespace

PedAttackResult CPed::AttackTargetWithGun(const CVector& toTarget) {
    CPed* target = objective.ped;
    if (target == nullptr) {
        return Result::GoOn;
    }
    // Cover is given up against a target in a vehicle or with a melee weapon. Otherwise, while
    // `SeekCover` returns true, it decides the whole frame.
    if (!InNoPoliceZone(*target) && pedFlags.Test(PedFlag::SeeksCover)) {
        if (TargetInVehicle(*target) || target->CurrentWeapon().IsMelee()) {
            pedFlags.Clear({PedFlag::SeeksCover, PedFlag::CrouchesToShoot});
        } else if (SeekCover()) {
            return Result::Wait;
        }
    }
    // Comes after the check above, so a cop starts to look for cover on the frame after this flag
    // is first set.
    if (IsCop() && !target->CurrentWeapon().IsMelee()) {
        pedFlags.Set(PedFlag::SeeksCover);
    }
    if (!pedFlags.Test(PedFlag::StaysPut) && objective.delayEnd >= CFrameTimer::gameTime) {
        SetGait(ePedGait::Still);
        return Result::Wait;
    }
    // A ped who ducks under threat does not give way to the police, but still obeys the orders to
    // ignore the player.
    if (PoliceIgnore(*this, *target) ||
        (!pedFlags.Test(PedFlag::DucksUnderThreat) && GiveWayToPolice(*this, *target))) {
        return Result::Wait;
    }
    if (IsTargetDead(*this, *target)) {
        return Result::Wait;
    }
    const float distance = toTarget.Length();
    const float range = CWeaponData::Get(CurrentWeapon().type).range;
    const float third = range / 3.0f;
    if (TargetInVehicle(*target)) {
        return ShootAtVehicle(*this, *target, distance, range);
    }
    FaceTarget(*this, *target);
    if (TryArrest(*this, *target, distance)) {
        return Result::Stop;
    }
    // Both values must be set for the patience to count. Blocked since 10000 with a patience of
    // 5000, he gives up once the clock passes 15000; both are then zeroed so that a later attack
    // starts afresh.
    if (attack.blockedSince != 0 && attack.blockedPatience != 0 &&
        attack.blockedSince + attack.blockedPatience < CFrameTimer::gameTime) {
        ClearLookAt();
        pedFlags.Set(PedFlag::ObjectiveDone);
        attack.blockedSince = 0;
        attack.blockedPatience = 0;
        return Result::Wait;
    }
    const bool shortRange =
        (IsAnyOf(target->state, ePedState::GetIn, ePedState::OpenDoor) && distance < kShortRangeStates) ||
        target->state == ePedState::Arrested;
    // The dice are thrown only when nothing else has kept him where he is.
    const bool stays =
        pedFlags.TestAny({PedFlag::FiresFromSpot, PedFlag::StaysPut, PedFlag::MovingToCover}) ||
        InNoPoliceZone(*target) || state == ePedState::Attack ||
        (distance <= range && target->knockedDownEnd <= CFrameTimer::gameTime && !shortRange && Random_Scaled(32) != 0);
    // For a target in range and on his feet the dice come up 0 about once in 32 frames, and he
    // then falls through to the approach below. Out of range he approaches too, unless a flag, the
    // zone or a running attack holds him.
    if (stays) {
        const bool notReady = distance >= range || attack.nextAttackTime >= CFrameTimer::gameTime ||
                              IsAnyOf(target->state, ePedState::GettingUp, ePedState::PulledOut);
        const bool goesOn =
            notReady ? HoldOrCloseIn(*this, *target, distance, third) : Fire(*this, *target, distance, third);
        if (!goesOn) {
            return Result::Wait;
        }
        // The heading is left alone while a turn with a set end is still running.
        if (entry.turnEndTime < CFrameTimer::gameTime) {
            targetHeading = std::atan2(-toTarget.x, toTarget.y);
        }
        // `Wait` keeps the caller from choosing a walking animation over the attack or the hold.
        return state == ePedState::Attack || notReady ? Result::Wait : Result::GoOn;
    }
    if (pedFlags.Test(PedFlag::UsesPathNodes)) {
        // A gunman looks for a way round what blocks his line; a melee attacker only follows one he has.
        if (wander.nextNode == nullptr) {
            CVector detourPoint;
            FindDetourNode(detourPoint);
        }
        WalkDetour(*this);
    } else {
        SetSeekEntity(target, IsAnyOf(target->state, ePedState::OpenDoor, ePedState::GetIn) ? 2.0f : third);
    }
    // A target standing on something close by is shot at from where he is. `FiresFromSpot` brings
    // the next frame into the branch above, and `HoldOrCloseIn` clears it once the target is back
    // on plain ground.
    if (target->ground.entity != nullptr && distance < kOutOfReachRange) {
        pedFlags.Set({PedFlag::FiresFromSpot, PedFlag::HoldsFireOnSpot});
        SetGait(ePedGait::Still);
    } else {
        pedFlags.Clear({PedFlag::FiresFromSpot, PedFlag::HoldsFireOnSpot});
    }
    return Result::GoOn;
}

namespace onfoot {

// Both ends are included: Between(200, 499) adds 0 to 299 to 200. `low` must not exceed `high`, or
// the unsigned difference wraps.
uint32_t Between(uint32_t low, uint32_t high) {
    return low + static_cast<uint32_t>(Random_Scaled(static_cast<int32_t>(high - low + 1)));
}

void Duck(CPed& ped) {
    // The crouch is blended in only when no `DuckDown` animation is found on him, so a ped already
    // going down is not restarted.
    const CAnimAssoc* down = ped.FindAnim(AnimId::DuckDown);
    if (down == nullptr) {
        ped.BlendAnim(AnimId::WeaponCrouch, kDuckBlend);
    }
    ped.pedFlags.Set(PedFlag::Ducking);
    // No time is set for getting up; the attack and cover code ends the duck with `StopDucking`.
    ped.duckEnd = kPedNoEndTime;
}

} // namespace onfoot
