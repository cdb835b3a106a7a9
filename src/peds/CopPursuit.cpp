// Which officers chase the wanted player, and what the others do meanwhile.

#include <algorithm>
#include <span>

#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/CopPed.h"
#include "peds/PedBehaviour.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/AttributeZones.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

namespace {

/// A pursuer this near is never sent away, and a newcomer this near may always take a place.
constexpr float kCloseRange = 10.0f;
constexpr float kZoneGiveUpRange = 15.0f;
constexpr float kRoadBlockRange = 30.0f;
constexpr float kReachRange = 5.0f;
constexpr float kHaltedSpeed = 0.005f;
constexpr float kChargingSpeed = 0.1f;
constexpr float kChargingCosine = 0.8f;
/// Speed times distance, above which a vehicle cannot be caught on foot.
constexpr float kOutrun = 4.0f;
constexpr uint32_t kQuestionPauseMs = 100000;
// Between the shots and the bursts of a cop who fires from where he stands.
constexpr uint32_t kMinShotDelayMs = 500;
constexpr int32_t kShotDelaySpreadMs = 500;
constexpr uint32_t kMinAttackDelayMs = 200;
constexpr int32_t kAttackDelaySpreadMs = 100;
/// A cop on foot who leaves the pursuit walks away from the player for this long.
constexpr int32_t kStrollOffMs = 10000;

// Leaves nothing for RevertObjective or RevertState to bring back.
void ForgetPlans(CCopPed& cop) {
    cop.objective.previous = ePedObjective::None;
    cop.storedState = ePedState::None;
}

// The flag guards against subtracting the same officer twice, and the test for zero keeps the
// count from going below it.
void Uncount(CCopPed& cop, CWantedState& wanted) {
    if (cop.countedArmed && wanted.armedPursuers > 0) {
        --wanted.armedPursuers;
    }
    cop.countedArmed = false;
}

void HeedZone(CCopPed& cop) {
    // Once the player is out of the zone, the officers that it held are released and lose the
    // flags that kept them standing.
    if (!CAttributeZones::IsPlayerInNoPoliceZone()) {
        if (cop.zoneHeld) {
            cop.zoneHeld = cop.stopAndShoot = cop.giveUp = false;
            cop.pedFlags.Clear({PedFlag::StaysPut, PedFlag::CrouchesToShoot, PedFlag::MovingToCover});
            cop.LeavePursuit();
        }
        return;
    }
    // An officer is held only if he was chasing and has run up against a wall; the others carry on
    // until that happens to them.
    if (!cop.inPursuit || cop.zoneHeld || !cop.pedFlags.Test(PedFlag::WallContact)) {
        return;
    }
    // Off the list only: leaving the pursuit in full would lift the hold and send it away.
    cop.LeavePursuerList();
    // Setting stopAndShoot makes ProcessPursuit send him to StandAndShoot in the same call if the
    // player is wanted, because the zone is checked before the branch.
    cop.zoneHeld = cop.stopAndShoot = true;
    cop.pedFlags.Clear({PedFlag::Hurrying, PedFlag::SeeksCover, PedFlag::CrouchesToShoot});
    cop.pedFlags.Set(PedFlag::StaysPut);
    cop.GoIdle();
    cop.DropObjective();
    ForgetPlans(cop);
    cop.DelayNextAttack(0);
    // At 12 units he stays and shoots; at 20 he does so only until he can be removed unseen.
    cop.giveUp = cop.playerDistance > kZoneGiveUpRange;
}

void StopShooting(CCopPed& cop) {
    cop.stopAndShoot = false;
    cop.pedFlags.Clear({PedFlag::StaysPut, PedFlag::SeeksCover, PedFlag::CrouchesToShoot, PedFlag::MovingToCover});
    cop.StopDucking(false);
}

// ---- While the player is not wanted ----

bool ChaseSuspect(CCopPed& cop, CPed& other) {
    const CPed* fledFrom = AsPedOrNull(other.flee.entity);
    // Turned down are ordinary civilians, mission peds, the inactive, and suspects who are already
    // running from a cop, so a second officer does not start the same chase over.
    if ((other.pedType != ePedType::Criminal && !other.IsGangType()) || !other.IsNotMissionPed() ||
        !other.IsAliveAndActive() || (other.IsFleeing() && fledFrom != nullptr && fledFrom->IsCop())) {
        return false;
    }
    cop.SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, &other);
    // Both sides get their part at once: the officer attacks and the suspect flees from him.
    other.SetObjectiveWithTarget(ePedObjective::FleePedBriefly, &cop);
    other.pedFlags.Set(PedFlag::ChasedByCop);
    return true;
}

bool Question(CCopPed& cop, CPed& other) {
    // The other must be strolling with nothing to do and nothing to look at, within 5 units. The
    // line of sight comes last, so it is traced only for a ped that passes all the rest.
    if (!HasPassed(cop.nextQuestionTime) || !IsAnyOf(other.pedType, ePedType::CivMale, ePedType::CivFemale) ||
        other.state != ePedState::Wander || other.objective.current != ePedObjective::None ||
        other.look.entity != nullptr || !HasPassed(other.look.holdEnd) || DistanceBetween(cop, other) >= kReachRange ||
        !CWorldGrid::TestLineOfSight(cop.GetPosition(), other.GetPosition(), {.buildings = true})) {
        return false;
    }
    cop.RequestSpeech(SpeechPhrase::CopQuestions);
    cop.SetObjectiveWithTarget(ePedObjective::GoToPedAndTalk, &other);
    other.SetObjectiveWithTarget(ePedObjective::LookAtPed, &cop);
    // The pause of 100 s belongs to the officer, so a colleague may still question someone in the
    // meantime.
    cop.nextQuestionTime = TimeFromNow(kQuestionPauseMs);
    return true;
}

// The wheel decides. An empty seat makes him the driver, a cop there makes him a passenger, and
// the player there becomes wanted. With any other driver he does nothing, and a car that is no
// police model is forgotten.
void ReturnToCar(CCopPed& cop, CVehicle& car) {
    if (!car.IsPoliceModel()) {
        cop.vehicle = nullptr;
        cop.DropObjective();
        WanderAnywhere(cop);
    } else if (car.driver == nullptr) {
        cop.SetObjectiveWithTarget(ePedObjective::EnterAsDriver, &car);
    } else if (car.driver->IsCop()) {
        cop.SetObjectiveWithTarget(ePedObjective::EnterAsPassenger, &car);
    } else if (CPlayerPed* player = car.driver->AsPlayer()) {
        player->RaiseWantedLevel(1);
    }
}

// The routine of an officer while the player is not wanted: end a stand, finish aiming, then look
// for work among the peds nearby, and last go back to the car.
void WalkBeat(CCopPed& cop) {
    const bool aiming = cop.state == ePedState::AimGun;
    // Clearing the stand takes up this call; StopShooting resets stopAndShoot, so the next one
    // goes on to the beat. An officer held by the zone skips this and remains flagged.
    if (cop.stopAndShoot && !cop.zoneHeld) {
        if (!aiming) {
            cop.LeavePursuit();
        }
        StopShooting(cop);
        if (cop.vehicle != nullptr) {
            cop.SetObjectiveWithTarget(ePedObjective::EnterAsDriver, cop.vehicle);
        }
        return;
    }
    if (aiming) {
        return;
    }
    cop.LeavePursuit();
    // Mission peds and officers with a chase or a talk under way get no new task.
    if (!cop.IsNotMissionPed() ||
        IsAnyOf(cop.objective.current, ePedObjective::AttackPedOnFoot, ePedObjective::GoToPedAndTalk)) {
        return;
    }
    for (CPed* other : NearbyPedsOf(cop)) {
        // A ped is tried as a suspect first and for questioning second. The first one that suits
        // ends the search, so he takes on one task at a time.
        if (other != nullptr && (ChaseSuspect(cop, *other) || Question(cop, *other))) {
            return;
        }
    }
    if (cop.vehicle != nullptr) {
        ReturnToCar(cop, *cop.vehicle);
    }
}

// ---- Shooting from a stand ----

const CWeaponDataEntry& WeaponOf(const CPed& ped) {
    return CWeaponData::Get(ped.CurrentWeapon().type);
}

void OpenFire(CCopPed& cop, CEntity& target) {
    cop.SetTargetEntity(&target);
    cop.StartAttack(&target);
    cop.DelayNextShot(kMinShotDelayMs + Random_Scaled(kShotDelaySpreadMs));
}

// Traces from the weapon hand, moved forward by the weapon's offset, or from the officer's own
// position if the hand has no matrix. A first hit on the target itself counts as clear, since the
// line ends inside it.
bool HasClearShot(const CCopPed& cop, const CEntity& target) {
    const SceneMatrix* hand = cop.GetBoneMatrix(PedBodyPart::RightHand);
    const CVector muzzle =
        hand != nullptr ? cop.GetBonePosition(PedBodyPart::RightHand) + cop.GetForward() * WeaponOf(cop).fireOffset.x
                        : cop.GetPosition();
    CCollisionContact contact;
    CEntity* hit = nullptr;
    return !CWorldGrid::FindFirstHitOnLine(muzzle, target.GetPosition(), contact, hit,
                                           {.vehicles = true, .objects = true}) ||
           hit == &target;
}

void ReconsiderStand(CCopPed& cop, const CPhysical& target) {
    const CVector toTarget = target.GetPosition() - cop.GetPosition();
    // Beyond 30 units he stays as long as the target is not moving away. A positive product of its
    // speed and the direction to it means that it is, and then he gives up the stand to chase it.
    if (cop.playerDistance > kRoadBlockRange) {
        cop.StopDucking(false);
        if (DotProduct(target.moveSpeed, toTarget) > 0.0f) {
            StopShooting(cop);
            cop.JoinPursuit(false);
            // Must follow JoinPursuit, which sets the objective to an attack on foot. It also
            // applies if he was not given a place.
            cop.SetObjectiveWithTarget(ePedObjective::AttackPedAnyMeans, GetCurrentPlayerPed());
        }
    } else if (cop.playerDistance < kReachRange && (target.IsPed() || target.moveSpeed.Length() < kHaltedSpeed)) {
        StopShooting(cop);
    } else if (const CVehicle* cover = cop.roadBlockCar) {
        // Seen from the cover car, a product of zero or more puts target and officer on the same
        // side: he stays, gun raised. Below zero the car lies between them, and he leaves it to
        // join the chase.
        if (DotProduct2D(target.GetPosition() - cover->GetPosition(), cop.GetPosition() - cover->GetPosition()) >=
            0.0f) {
            cop.pedFlags.Set(PedFlag::GunRaised);
        } else {
            StopShooting(cop);
            cop.JoinPursuit(false);
        }
    }
}

void StandAndShoot(CCopPed& cop, CPhysical& target) {
    cop.SelectWeapon(WeaponType::Colt45);
    cop.SetLookAtEntity(&target, true);
    cop.TurnTowardsLookTarget();
    // While ducking he may fire only if he is marked to shoot crouched and his weapon allows it.
    const bool canFire = !cop.pedFlags.Test(PedFlag::Ducking) || (cop.pedFlags.Test(PedFlag::CrouchesToShoot) &&
                                                                  WeaponOf(cop).flags.Test(WeaponFlag::FiresCrouched));
    if (canFire && HasPassed(cop.attack.nextAttackTime)) {
        if (cop.playerDistance < WeaponOf(cop).range && HasClearShot(cop, target)) {
            OpenFire(cop, target);
        }
        // The delay starts again even if the shot was blocked, so the line is not traced on every
        // update.
        cop.DelayNextAttack(kMinAttackDelayMs + Random_Scaled(kAttackDelaySpreadMs));
        cop.SetGait(ePedGait::Still);
    } else if (!IsAnyOf(cop.state, ePedState::Attack, ePedState::Fight) && !cop.zoneHeld) {
        ReconsiderStand(cop, target);
    }
}

// ---- Chasing ----

void FireAtChargingVehicle(CCopPed& cop, CPhysical& target) {
    const CVector2D toCop = (cop.GetPosition() - target.GetPosition()).XY();
    // The speed test comes first, so that a vehicle at rest is not normalised. The last test wants
    // the officer within about 37 degrees of its course.
    const bool charging = target.IsVehicle() && target.moveSpeed.Length2D() > kChargingSpeed &&
                          toCop.Length() < WeaponOf(cop).range &&
                          DotProduct(toCop.Normalised(), target.moveSpeed.XY().Normalised()) > kChargingCosine;
    if (!charging) {
        // The danger is over: he ends an attack on this target, while one on somebody else goes
        // on.
        if (cop.state == ePedState::Attack && cop.attack.target == &target) {
            cop.RevertState();
        }
        return;
    }
    cop.SetLookAtEntity(&target, true);
    cop.SetGait(ePedGait::Still);
    // He turns over several updates if need be, and fires only once he faces the vehicle.
    if (cop.TurnTowardsLookTarget()) {
        OpenFire(cop, target);
        cop.DelayNextAttack(kMinAttackDelayMs + Random_Scaled(kAttackDelaySpreadMs));
    }
}

// Empty places are skipped, and the result is null if nobody is listed. On equal distances the
// earlier entry wins.
CCopPed* FindFarthestPursuer(const CWantedState& wanted) {
    CCopPed* farthest = nullptr;
    for (CCopPed* cop : wanted.pursuingCops) {
        if (cop != nullptr && (farthest == nullptr || cop->playerDistance > farthest->playerDistance)) {
            farthest = cop;
        }
    }
    return farthest;
}

/// The list keeps the nearest.
void ContestPlace(CCopPed& cop, const CWantedState& wanted) {
    CCopPed* farthest = FindFarthestPursuer(wanted);
    // With a newcomer at 14 units and the farthest pursuer at 25 the place changes hands. A
    // pursuer at 9 keeps his even against a newcomer at 4. The comparison is strict, so a pursuer
    // cannot pick himself.
    const bool canDisplace =
        farthest != nullptr && farthest->playerDistance > std::max(cop.playerDistance, kCloseRange);
    if (cop.inPursuit) {
        // The list can be too long once the limit has dropped; each call then sends one officer
        // away.
        if (wanted.copsInPursuit > wanted.maxCopsInPursuit && canDisplace) {
            farthest->LeavePursuit();
        }
    } else if (wanted.copsInPursuit < wanted.maxCopsInPursuit) {
        cop.JoinPursuit(false);
    } else if (canDisplace && HasPassed(cop.pursuitBlockTime)) {
        // The place must be freed first, since JoinPursuit needs an empty one even when forced.
        farthest->LeavePursuit();
        cop.JoinPursuit(true);
    }
}

void Pursue(CCopPed& cop, CPlayerPed& player, const CPhysical& target) {
    // Only an officer with empty hands is armed here. Above level 1 he takes the pistol; at level
    // 1 he takes the baton if he has one, unless the player is standing on a vehicle, where it
    // could not reach him.
    if (cop.CurrentWeapon().type == WeaponType::Unarmed) {
        if (player.wanted.level > 1) {
            cop.SelectWeapon(WeaponType::Colt45);
        } else if (player.ground.entity == nullptr || !player.ground.entity->IsVehicle()) {
            const bool hasBaton = cop.weapons.slots[kMeleeSlot].type == WeaponType::NightStick;
            cop.SelectWeapon(hasBaton ? WeaponType::NightStick : WeaponType::Unarmed);
        }
    }
    if (cop.CurrentWeapon().type == WeaponType::NightStick && cop.weapons.pending == WeaponType::Colt45) {
        cop.RequestSpeech(SpeechPhrase::CopDrawsBaton);
    }
    if (target.IsVehicle()) {
        Uncount(cop, player.wanted);
        // At speed 0.2 an officer 15 units away gets 3 and runs on; at 25 units he gets 5 and
        // drops out.
        if (target.moveSpeed.Length() * cop.playerDistance > kOutrun) {
            cop.LeavePursuit();
        }
    }
}

} // namespace

// Uses the player and his entity unchecked, so it may be called only while there is a player. The
// order counts: the zone check can change stopAndShoot, on which the branches below depend.
void CCopPed::ProcessPursuit() {
    CPlayerPed& player = *GetCurrentPlayerPed();
    CPhysical& target = *GetCurrentPlayerEntity();
    if (player.wanted.PoliceIgnorePlayer()) {
        // An arrest under way is carried through even if the police are told to ignore the player.
        if (state != ePedState::Arresting) {
            LeavePursuit();
        }
        return;
    }
    HeedZone(*this);
    if (player.wanted.level < 1) {
        WalkBeat(*this);
    } else if (stopAndShoot) {
        StandAndShoot(*this, target);
    } else {
        if (!inPursuit && !CurrentWeapon().IsMelee()) {
            FireAtChargingVehicle(*this, target);
        }
        ContestPlace(*this, player.wanted);
        // Tested again, because ContestPlace may just have given him a place.
        if (inPursuit) {
            Pursue(*this, player, target);
        }
    }
}

// Force waives the limit on the count and nothing else: the block time, his own condition and the
// need for an empty place still apply.
void CCopPed::JoinPursuit(bool force) {
    CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr || !HasPassed(pursuitBlockTime) || inPursuit || !IsAliveAndActive()) {
        return;
    }
    CWantedState& wanted = player->wanted;
    // Searches only as many places as the wanted level allows, and no more than the list holds.
    const auto places =
        std::span(wanted.pursuingCops).first(std::min<size_t>(wanted.maxCopsInPursuit, CWantedState::kMaxPursuingCops));
    const auto place = std::find(places.begin(), places.end(), nullptr);
    if ((!force && wanted.copsInPursuit >= wanted.maxCopsInPursuit) || place == places.end()) {
        return;
    }
    *place = this;
    ++wanted.copsInPursuit;
    inPursuit = true;

    // The old objective and the one before it go first, so that he does not return to them when
    // the attack ends.
    DropObjective();
    objective.previous = ePedObjective::None;
    SetObjectiveWithTarget(ePedObjective::AttackPedOnFoot, player);
    StartObjectiveTimer(0);
    pedFlags.Set({PedFlag::Hurrying, PedFlag::SeeksCover});
    giveUp = false;
}

void CCopPed::LeavePursuerList() {
    CPlayerPed* player = GetCurrentPlayerPed();
    // The exchange clears inPursuit even when there is no player, so the flag cannot outlast the
    // list.
    if (!std::exchange(inPursuit, false) || player == nullptr) {
        return;
    }
    CWantedState& wanted = player->wanted;
    auto& cops = wanted.pursuingCops;
    // Keeps the list without gaps by moving the last entry into the free place. With four
    // officers, when the one in place 1 leaves, the count drops to 3, place 3 moves to place 1 and
    // is then emptied. If the last one leaves, he is written over himself and then cleared.
    if (const auto place = std::find(cops.begin(), cops.end(), this); place != cops.end() && wanted.copsInPursuit > 0) {
        --wanted.copsInPursuit;
        *place = cops[wanted.copsInPursuit].Get();
        cops[wanted.copsInPursuit] = nullptr;
    }
}

void CCopPed::LeavePursuit() {
    // For an officer who is not listed the call does nothing, so callers may repeat it on every
    // update.
    if (!inPursuit) {
        return;
    }
    LeavePursuerList();
    objective.current = ePedObjective::None;
    ForgetPlans(*this);
    pedFlags.Clear({PedFlag::Hurrying, PedFlag::StaysPut, PedFlag::SeeksCover});
    giveUp = false;
    zoneHeld = false;
    DropObjective();

    const CPlayerPed* player = GetCurrentPlayerPed();
    // A dead or seated officer gives up his place but is sent nowhere.
    if (!IsAliveAndActive() || player == nullptr) {
        return;
    }
    // On foot he strolls away from the player and wanders afterwards. With a car of his own he
    // returns to it at once if the player is not wanted; otherwise he goes to it only if it is
    // less than 5 units away.
    if (vehicle == nullptr) {
        storedState = ePedState::Wander;
        FleeAlongPaths(*this, GetCurrentPlayerPosition().XY(), kStrollOffMs);
        SetGait(ePedGait::Walk);
    } else if (player->wanted.level == 0) {
        SetObjectiveWithTarget(ePedObjective::EnterAsDriver, vehicle);
    } else if (DistanceBetween(*this, *vehicle) < kReachRange) {
        storedState = ePedState::Idle;
        SetSeekEntity(vehicle, 2.5f);
    }
}
