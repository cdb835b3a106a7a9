// The orders to attack: on foot, by any means, the weapon target, a vehicle, a close fight, a picked fight,
// aiming, and getting away from a ped on one's own vehicle.

#include <cmath>

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/Ped.h"
#include "peds/objectives/ObjectiveSteps.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "traffic/DrivingAI.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficManager.h"
#include "vehicles/HandlingData.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"

using enum ePedObjective;

namespace {

// Runs one frame of whichever attack order a ped holds. `RunAttackObjective` picks the handler
// from `objective.current`, and the handlers act by starting attacks, walks or vehicle missions,
// or by replacing the order with another, such as leaving or entering a vehicle. The orders to
// attack on foot and by any means share `AttackOnFootBody`, which hands over to the melee or gun
// code; the others do their own work here. Orders end through the `ObjectiveDone` and
// `ObjectivePassed` flags or by dropping or reverting the objective, and the timers in `attack`
// pace the blows and shots from frame to frame.
constexpr float kOnFootRange = 30.0f;
constexpr float kStealRange = 30.0f;
constexpr int kMaxVehiclesNear = 6;
constexpr float kMinStealHealth = 250.0f;
constexpr float kGetOutRange = 20.0f;
constexpr float kSlowSquared = 0.0004f;
constexpr float kCloseFightRange = 20.0f;
constexpr float kCloseHit = 2.0f;
constexpr float kPunchRangeSquared = 1.96f;
constexpr float kSeekFightRangeSquared = 100.0f;
constexpr float kPickFightGiveUp = 10.0f;
constexpr uint32_t kRunAwayMs = 15000;
constexpr float kWalkCiviSpeed = 1.3f;
constexpr float kGestureDone = 0.8f;
constexpr float kShotRangeIdle = 5.0f;
constexpr float kCloseVehicleAttack = 10.0f;
constexpr float kBehindBoat = 10.0f;
constexpr int32_t kNumWanderDirections = 8;
constexpr int kBoarderStats = 18;
constexpr float kPursuitFactor = 60.0f;
constexpr float kNodeSearchRange = 20.0f;
constexpr float kNodeClearRadius = 10.0f;
constexpr float kNewCarLift = 4.0f;
constexpr float kRamFactor = 48.0f;

/// `base` plus a random number of ms below `spread`.
uint32_t PlusRandom(uint32_t base, uint32_t spread) {
    return base + static_cast<uint32_t>(Random_Scaled(static_cast<int32_t>(spread)));
}

bool IsDown(const CPed* ped) {
    return ped == nullptr || ped->IsDyingOrDead();
}

void EndAttack(CPed& ped) {
    ped.pedFlags.Set(PedFlag::ObjectiveDone);
    ped.ClearLookAt();
    ped.SelectMoveAnim();
}

/// False when the completion check is to be left out.
bool AttackOnFootBody(CPed& ped, const CVector& toTarget) {
    // The weapon is looked up again each frame, so a ped handed a pistol by the melee code goes to
    // the gun code on his next call. `Stop` turns into false, `GoOn` refreshes the walking
    // animation, and `Wait` leaves the animation as it is.
    const PedAttackResult result =
        ped.CurrentWeapon().IsMelee() ? ped.AttackTargetMelee(toTarget) : ped.AttackTargetWithGun(toTarget);
    if (result == PedAttackResult::Stop) {
        return false;
    }
    if (result == PedAttackResult::GoOn) {
        ped.SelectMoveAnim();
    }
    return true;
}

bool RunAttackOnFoot(CPed& ped, const CVector& toTarget) {
    // Getting out comes before the check on the target, so a ped in a vehicle leaves it even when
    // the target is already down.
    if (ped.inVehicle && ped.vehicle) {
        ped.SetObjectiveWithTarget(LeaveVehicle, ped.vehicle);
        return true;
    }
    if (IsDown(ped.objective.ped)) {
        EndAttack(ped);
        return true;
    }
    return AttackOnFootBody(ped, toTarget);
}

void TakeVehicle(CPed& ped, CVehicle& vehicle) {
    // `ped.vehicle` is set before he is inside. `RunAttackAnyMeans` relies on this: a ped with a
    // vehicle but without `inVehicle` heads for that vehicle instead of choosing another. The
    // cruise speed of 0 keeps the vehicle's AI from being told to drive off before he gets there.
    ped.vehicle = &vehicle;
    vehicle.drivingAI.cruiseSpeed = 0;
    ped.SetObjectiveWithTarget(EnterAsDriver, &vehicle);
}

// Picks the nearest vehicle that peds can open, with health above 250, among at most six found
// within 30 units. The target's own vehicle is left out. `objective.ped` must not be null here;
// `RunAttackAnyMeans` has checked it.
bool FindVehicleToTake(CPed& ped) {
    CEntity* found[kMaxVehiclesNear] = {};
    const int count = CWorldGrid::CollectEntitiesNearPoint(ped.GetPosition(), kStealRange, {.vehicles = true}, found);
    const CVehicle* targets = ped.objective.ped->vehicle;
    CVehicle* nearest = nullptr;
    float nearestDistance = kStealRange;
    for (int i = 0; i < count; ++i) {
        CVehicle* vehicle = found[i]->AsVehicle();
        const float distance = Distance(vehicle->GetPosition(), ped.GetPosition());
        if (vehicle != targets && vehicle->CanPedsOpenDoors() && vehicle->health > kMinStealHealth &&
            distance < nearestDistance) {
            nearest = vehicle;
            nearestDistance = distance;
        }
    }
    if (nearest != nullptr) {
        TakeVehicle(ped, *nearest);
    }
    return nearest != nullptr;
}

/// Out of view, a random car on the nearest free car node; false when none could be made.
bool CreateVehicleToTake(CPed& ped) {
    const int node = CRoadGraph::FindNearestNode(ped.GetPosition(), RoadNetwork::Cars, kNodeSearchRange);
    if (node < 0) {
        return false;
    }
    const CVector at = CRoadGraph::NodePosition(node);
    CEntity* found[1] = {};
    // One slot is enough, because a single vehicle or ped within 10 units of the node is reason to
    // give up.
    if (CWorldGrid::CollectEntitiesTouchingSphere(at, kNodeClearRadius, {.vehicles = true, .peds = true}, found) > 0) {
        return false;
    }
    eSpawnClass spawnClass{};
    // The choice of model follows the zone where the ped stands, not the zone of the node.
    const int model = CTrafficManager::PickSpawnModel(CZoneTable::GetPopulationInfoAt(ped.GetPosition()), spawnClass);
    if (model < 0) {
        return false;
    }
    CVehicle* vehicle = nullptr;
    if (CModelInfoStore::IsBikeModel(model)) {
        vehicle = new CBike(model, eVehicleCreationType::Random);
    } else {
        vehicle = new CAutomobile(model, eVehicleCreationType::Random);
    }
    if (vehicle == nullptr) {
        return false;
    }
    // The axes are level and of unit length (0.9397² + 0.3420² = 1), so each vehicle made here
    // faces the same way whatever the direction of the road. It starts 4 units above the node.
    vehicle->matrix = CMatrix({-0.9397f, -0.3420f, 0.0f}, {0.3420f, -0.9397f, 0.0f}, {0.0f, 0.0f, 1.0f},
                              {at.x, at.y, at.z + kNewCarLift});
    vehicle->status = EntityStatus::Abandoned;
    vehicle->doorLock = eDoorLock::Unlocked;
    // The vehicle is placed and unlocked before it enters the world and before the ped is ordered
    // into it.
    CWorldGrid::AddEntity(vehicle);
    TakeVehicle(ped, *vehicle);
    return true;
}

void DriveAtTarget(CPed& ped, CVehicle& vehicle) {
    const bool free = vehicle.doorsGettingIn == 0 && vehicle.doorsGettingOut == 0;
    const eDrivingMission mission = vehicle.drivingAI.mission;
    // This is called frame after frame, so it acts just once per chase: the mission set below is
    // neither `None` nor `Cruise`, and the test then returns early. It also waits until nobody is
    // using a door.
    if (!free ||
        !((vehicle.IsDriver(&ped) && mission == eDrivingMission::None) || mission == eDrivingMission::Cruise)) {
        return;
    }
    vehicle.status = EntityStatus::Physics;
    vehicle.drivingAI.previousNode = 0;
    vehicle.drivingAI.style = eDrivingStyle::Avoiding;
    const float top = vehicle.handling->gearBox.topSpeed;
    if (ped.IsCop()) {
        const CPlayerPed* player = GetCurrentPlayerPed();
        const float level = player != nullptr ? static_cast<float>(player->wanted.level) : 0.0f;
        // The share of the speed grows with the player's wanted level, from 0.6 at level 0 to 1.0
        // at level 4. With a top speed of 1.0 and level 3 this gives 60 * 0.9 = 54. The cast
        // clamps the result to the `int8_t` range instead of letting it wrap.
        vehicle.drivingAI.cruiseSpeed = SaturatingCast<int8_t>(top * kPursuitFactor * (level * 0.1f + 0.6f));
        vehicle.drivingAI.mission = CDrivingAI::PursuitMission();
    } else {
        vehicle.drivingAI.cruiseSpeed = SaturatingCast<int8_t>(top * kRamFactor);
        vehicle.drivingAI.mission = eDrivingMission::RamPlayerByRoad;
    }
}

bool RunAttackAnyMeans(CPed& ped, const CVector& toTarget) {
    CPed* target = ped.objective.ped;
    if (target == nullptr) {
        ped.ClearLookAt();
        EndAttack(ped);
        return true;
    }
    const CPlayerPed* player = target->IsPlayer() ? static_cast<const CPlayerPed*>(target) : nullptr;
    // Someone who is neither a cop nor a mission ped leaves a player to the police once cops are
    // in pursuit, unless he has been told to stay put.
    if (player != nullptr && ped.IsNotMissionPed() && !ped.IsCop() && player->wanted.copsInPursuit > 0 &&
        !ped.pedFlags.Test(PedFlag::StaysPut)) {
        // When the flight is already the previous objective, it is not ordered a second time.
        if (ped.objective.previous != FleeFromSpot) {
            ped.SetObjective(FleeFromSpot);
        }
        ped.pedFlags.Clear(PedFlag::ObjectiveDone);
        return true;
    }
    const float distance = toTarget.Length();
    if (!ped.inVehicle) {
        // He gets out of a vehicle at 20 units or less but goes back to one only beyond 30. The
        // gap keeps him from climbing in and out while the distance hovers around one value.
        if (distance <= kOnFootRange || ped.pedFlags.Test(PedFlag::StaysPut)) {
            return AttackOnFootBody(ped, toTarget);
        }
        if (CVehicle* own = ped.vehicle) {
            own->drivingAI.cruiseSpeed = 0;
            // A vehicle he already has or has claimed comes first, then one parked or driving
            // nearby. One is created only while he is off screen, so that it does not appear in
            // view.
            ped.SetObjectiveWithTarget(EnterAsDriver, own);
        } else if (!FindVehicleToTake(ped) && !ped.IsOnScreen()) {
            CreateVehicleToTake(ped);
        }
        return true;
    }
    CVehicle* vehicle = ped.vehicle;
    if (vehicle == nullptr) {
        return true;
    }
    // The squared limit of 0.0004 stands for a speed of 0.02, so he gets out of a vehicle that has
    // all but stopped. Until then the call to `DriveAtTarget` below still applies.
    if (distance <= kGetOutRange && vehicle->moveSpeed.LengthSquared() < kSlowSquared) {
        const CVehicle* targets = target->OccupiedVehicle();
        // While the target's own vehicle is moving he stays in his seat, since on foot he would be
        // left behind.
        if (targets != nullptr && !targets->IsAtRest()) {
            return true;
        }
        // Clearing the mission matters for later: `DriveAtTarget` starts a new chase for a driver
        // only from `None` or `Cruise`.
        vehicle->drivingAI.cruiseSpeed = 0;
        vehicle->drivingAI.mission = eDrivingMission::None;
        ped.SetObjectiveWithTarget(LeaveVehicle, vehicle);
        return true;
    }
    DriveAtTarget(ped, *vehicle);
    return true;
}

void RunAttackWeaponTarget(CPed& ped) {
    // With the target gone the order has passed, and the previous one moves up into `current`.
    // `ObjectiveDone` is cleared afterwards so that the restored order does not begin as finished.
    // `objective.ped` is kept while he is opening a door.
    if (!ped.attack.target) {
        ped.pedFlags.Set(PedFlag::ObjectivePassed);
        if (ped.state != ePedState::OpenDoor) {
            ped.objective.ped = nullptr;
        }
        ped.objective.current = std::exchange(ped.objective.previous, None);
        ped.pedFlags.Clear(PedFlag::ObjectiveDone);
    } else if (ped.state != ePedState::Attack) {
        ped.StartAttack(ped.attack.target);
    }
}

// Sends a line of the weapon's full range from a point beside and above the ped's origin towards
// the vehicle's centre. The shot is clear only if the first thing hit is that vehicle; a line that
// hits nothing counts as not clear. The ped himself is ignored, as the line starts right next to
// him.
bool HasClearShotAt(CPed& ped, CVehicle& vehicle, float range) {
    const CVector from = ped.matrix.TransformPoint({0.5f, 0.0f, 0.6f});
    const CVector direction = (vehicle.GetPosition() - from).Normalised();
    CCollisionContact contact;
    CEntity* hit = nullptr;
    const CLineOptionsScope gunfire({.ignoreEntity = &ped});
    return CWorldGrid::FindFirstHitOnLine(
               from, from + direction * range, contact, hit,
               {.buildings = true, .vehicles = true, .peds = true, .objects = true, .ignoreShootThrough = true}) &&
           hit == &vehicle;
}

void RunDestroyVehicle(CPed& ped) {
    CVehicle* vehicle = ped.objective.vehicle;
    if (vehicle == nullptr) {
        ped.ClearLookAt();
        ped.pedFlags.Set(PedFlag::ObjectiveDone);
        return;
    }
    const float range = CWeaponData::Get(ped.CurrentWeapon().type).range;
    ped.look.entity = vehicle;
    ped.seek.entity = vehicle;
    ped.TurnTowardsLookTarget();
    if (vehicle->health <= 0.0f) {
        ped.ClearLookAt();
        ped.pedFlags.Set(PedFlag::ObjectivePassed);
        return;
    }
    // Measured from where the ped is based: its own vehicle when it sits in one.
    const CVehicle* seat = ped.OccupiedVehicle();
    const CVector offset = vehicle->GetPosition() - (seat != nullptr ? seat->GetPosition() : ped.GetPosition());
    const float distance = offset.Length();
    if (distance < range && ped.attack.nextAttackTime < CFrameTimer::gameTime) {
        // In range and due: he fires when his line is clear, and otherwise stands and tries again.
        if (HasClearShotAt(ped, *vehicle, range)) {
            ped.StartAttack(vehicle);
            ped.SetTargetEntity(vehicle);
            ped.DelayNextShot(PlusRandom(500, 1500));
            // Up close, or when he has to stay put, he stands and may attack again after 50 to 299
            // ms. From farther away the pause is 2000 to 4999 ms, and the branch below uses it to
            // bring him nearer.
            if (distance <= kCloseVehicleAttack || ped.pedFlags.Test(PedFlag::StaysPut)) {
                ped.DelayNextAttack(PlusRandom(50, 250));
                ped.SetGait(ePedGait::Still);
            } else {
                ped.DelayNextAttack(PlusRandom(2000, 3000));
            }
        }
    } else if (ped.state != ePedState::Attack && !ped.pedFlags.Test(PedFlag::StaysPut)) {
        // True when a short-range weapon falls short because of height, with the vehicle well
        // above or below him. With range 2 and an offset of (1, 1, 1.5), the distance is 2.06 and
        // running would gain little, so he stands idle instead.
        const bool underneath = range <= kShotRangeIdle && std::fabs(offset.x) <= range &&
                                std::fabs(offset.y) <= range && (offset.z <= -1.0f || offset.z >= 0.3f);
        if (underneath) {
            ped.GoIdle();
        } else {
            ped.SetSeekEntity(vehicle, 3.0f);
            ped.SetGait(ePedGait::Run);
        }
    }
    ped.SetLookAtEntity(vehicle, true);
    ped.TurnTowardsLookTarget();
}

void RunFightPed(CPed& ped, const CVector& toTarget) {
    CPed* target = ped.objective.ped;
    // Ends like `RunAttackWeaponTarget`: the previous order moves up and its done flag is cleared,
    // but the fight is not marked as passed.
    if (target == nullptr) {
        if (ped.state != ePedState::OpenDoor) {
            ped.objective.ped = nullptr;
        }
        ped.objective.current = std::exchange(ped.objective.previous, None);
        ped.pedFlags.Clear(PedFlag::ObjectiveDone);
        return;
    }
    ped.SetLookAtEntity(target, true);
    ped.look.entity = target;
    ped.look.holdEnd = ped.attack.nextAttackTime;
    ped.TurnTowardsLookTarget();
    const float distance = toTarget.Length();
    // At 20 units or more he gives up and returns to the order before this one.
    if (distance >= kCloseFightRange) {
        ped.RevertObjective();
        return;
    }
    if (ped.attack.nextAttackTime < CFrameTimer::gameTime) {
        // The first due turn at a distance starts the walk, and the next one, a second later,
        // attacks if he is still in `SeekEntity`, even beyond 2 units. At 6 units he therefore
        // seeks first and attacks on the following turn.
        if (distance < kCloseHit || ped.state == ePedState::SeekEntity) {
            ped.StartAttack(target);
            ped.DelayNextShot(PlusRandom(500, 1000));
        } else {
            ped.SetSeekEntity(target, 1.0f);
        }
        ped.DelayNextAttack(1000);
    }
}

void RunFrom(CPed& ped, CPed& target) {
    ped.SetFleeFromEntity(&target, kRunAwayMs);
    ped.pedFlags.Set(PedFlag::UsesPathNodes);
    // Clearing the node drops whatever route he was on before the flight.
    ped.wander.nextNode = nullptr;
    ped.SetGait(ePedGait::Walk);
}

// Works over several frames: the first call starts the gesture, later calls return while it plays,
// and a call near its end throws the punch and ends the order. The gesture found on the ped is the
// only record of how far he has got.
void Punch(CPed& ped, CPed& target, const CVector& toTarget) {
    CAnimAssoc* gesture = ped.FindAnim(AnimId::RudeSign);
    if (gesture == nullptr) {
        // No gesture at a target that is at a train or a vehicle, down or arrested.
        if (target.state >= ePedState::BoardTrain) {
            return;
        }
        // A bat may stay in his hand; with another weapon he switches to bare fists.
        if (!IsAnyOf(ped.CurrentWeapon().type, WeaponType::Unarmed, WeaponType::BaseballBat)) {
            ped.SelectWeapon(WeaponType::Unarmed);
        }
        if (CAnimAssoc* started = ped.BlendAnim(AnimId::RudeSign, 4.0f)) {
            started->flags.Set({AssocFlag::FreeWhenFaded, AssocFlag::FadeOutAtEnd});
        }
        return;
    }
    // A gesture of 2 seconds holds the punch back through second 1.6. One that has stopped playing
    // no longer holds it back.
    if (gesture->IsPlaying() && gesture->currentTime <= kGestureDone * gesture->GetDuration()) {
        return;
    }
    if (CAnimAssoc* punch = ped.BlendAnim(AnimId::WeaponFire, 4.0f, AnimGroupId::Unarmed)) {
        punch->flags.Set({AssocFlag::FreeWhenFaded, AssocFlag::FadeOutAtEnd});
    }
    // The target's reaction is applied in the frame in which the punch animation starts, without
    // waiting for it to land.
    target.ReactToHit(&ped, target.GetHitQuadrant(toTarget.XY()), FightHitLevel::High);
    target.RespondToAttacker(&ped);
    target.RequestSpeech(SpeechPhrase::Harassed);
    ped.RequestSpeech(SpeechPhrase::Harass);
    ped.pedFlags.Set(PedFlag::DropsCashWhenThreatened);
    // The order is dropped before the flight is set, as dropping it afterwards would take away the
    // new one. The target has already been told to respond, so the check below can see whether he
    // now attacks back and choose a sprint over a walk.
    ped.DropObjective();
    if (target.objective.current == AttackPedOnFoot && target.objective.ped.Get() == &ped) {
        ped.SetObjectiveWithTarget(FleePedBriefly, &target);
        ped.SetGait(ePedGait::Sprint);
    } else {
        RunFrom(ped, target);
    }
    ped.storedState = ePedState::Wander;
}

/// Gives up the fight and wanders off in any direction.
void WanderAway(CPed& ped) {
    ped.DropObjective();
    ped.StartWandering(Random_Scaled(kNumWanderDirections));
}

void RunPickFight(CPed& ped, const CVector& toTarget) {
    CPed* target = ped.objective.ped;
    if (target == nullptr) {
        ped.objective.current = None;
        ped.DropObjective();
        WanderAway(ped);
        WanderOffOnceDue(ped);
        return;
    }
    // He gives up on a player, on someone in a vehicle or dead, and on anyone moving at a jog or
    // faster. The last test relies on the order of the gaits in the enum.
    if (target->IsPlayer() || target->inVehicle || target->health <= 0.0f || target->gait >= ePedGait::Jog) {
        ped.DropObjective();
        return;
    }
    // The target is already coming for him, so he becomes the one who flees.
    if (target->objective.current == AttackPedOnFoot && target->objective.ped.Get() == &ped) {
        ped.SetObjectiveWithTarget(FleePedBriefly, target);
        ped.SetGait(ePedGait::Sprint);
        return;
    }
    // The target can be fleeing either in his state or by his order, so both are checked, each
    // with this ped as the one he flees from.
    const bool fleesMe = (target->state == ePedState::FleeFromEntity && target->flee.entity.Get() == &ped) ||
                         (target->objective.current == FleePedBriefly && target->objective.ped.Get() == &ped);
    if (fleesMe) {
        ped.DropObjective();
        RunFrom(ped, *target);
        return;
    }
    const float squared = toTarget.LengthSquared();
    // The limits are squared: he punches within 1.4 units, follows up to 10 and gives up beyond
    // that.
    if (squared <= kPunchRangeSquared) {
        // The heading is 0 along +y and grows counterclockwise. A target straight along +x gives
        // atan2(-1, 0), which is -90 degrees.
        ped.SetTargetHeading(std::atan2(-toTarget.x, toTarget.y));
        Punch(ped, *target, toTarget);
    } else if (squared <= kSeekFightRangeSquared) {
        ped.SetSeekEntity(target, 1.0f);
        if (CAnimAssoc* walk = ped.FindAnim(AnimId::Walk)) {
            walk->speed = kWalkCiviSpeed;
        }
    }
    if (squared > kPickFightGiveUp * kPickFightGiveUp) {
        WanderAway(ped);
    }
    WanderOffOnceDue(ped);
}

void RunAimAtPed(CPed& ped) {
    CPed* target = ped.objective.ped;
    if (target == nullptr) {
        ped.DropObjective();
        return;
    }
    // While something blocks his line of fire he does not raise the weapon anew, but he still
    // turns to the target when standing.
    if (!ped.pedFlags.Test(PedFlag::LineOfFireBlocked)) {
        ped.SetAimWeapon(target);
    }
    if (ped.gait == ePedGait::Still && ped.IsAliveAndActive()) {
        ped.SetLookAtEntity(target, true);
        ped.TurnTowardsLookTarget();
    }
}

// Switches between driving and running by where the target stands. A driver with the target on his
// vehicle gets out. On foot he runs while the target shares his ground, and goes back to the wheel
// once the target is down or stands elsewhere. Back in the driver's seat, with the target off the
// vehicle, he drives away.
void RunEscapeBoarder(CPed& ped) {
    ped.AssignStats(kBoarderStats);
    CPed* target = ped.objective.ped;
    if (CVehicle* vehicle = ped.OccupiedVehicle()) {
        // A null target falls to the other branch, where he leaves the vehicle.
        if (target != nullptr && target->ground.entity.Get() != vehicle) {
            ped.pedFlags.Set(PedFlag::ObjectiveDone);
            ped.DropObjective();
            CDrivingAI::ResetTimers(*vehicle);
            vehicle->drivingAI.style = eDrivingStyle::Avoiding;
            vehicle->drivingAI.cruiseSpeed =
                SaturatingCast<int8_t>(vehicle->handling->gearBox.topSpeed * kPursuitFactor);
            vehicle->status = EntityStatus::Physics;
        } else {
            ped.SetObjectiveWithTarget(LeaveVehicle, vehicle);
        }
        return;
    }
    CPhysical* under = ped.ground.entity;
    // `IsDown` is tested first and is true for null, so `target` can be used in the second half.
    if (IsDown(target) || (under != nullptr && target->ground.entity.Get() != under)) {
        ped.ClearLookAt();
        ped.SelectMoveAnim();
        if (CVehicle* standingOn = under != nullptr ? under->AsVehicle() : nullptr) {
            ped.SetObjectiveWithTarget(EnterAsDriver, standingOn);
        }
        return;
    }
    const CVehicle* boat = under != nullptr ? under->AsVehicle() : nullptr;
    if (boat != nullptr && boat->IsBoat()) {
        // Heading for a point 10 units behind the boat's centre takes him off over the stern, away
        // from the target aboard.
        ped.SetObjectiveWithPoint(RunToPoint, boat->GetPosition() - boat->matrix.forward * kBehindBoat);
    } else {
        ped.SetObjectiveWithTarget(FleePed, target);
    }
    ped.SelectMoveAnim();
}

} // namespace

// False comes back only from the two orders that use `AttackOnFootBody`, when the attack has
// stopped for this frame; it tells the caller to leave out the completion check. All other orders
// return true, as does an objective not listed here.
bool CPed::RunAttackObjective(const CVector& toTarget) {
    switch (objective.current) {
    case AttackPedOnFoot:
        return RunAttackOnFoot(*this, toTarget);
    case AttackPedAnyMeans:
        return RunAttackAnyMeans(*this, toTarget);
    case AttackWeaponTarget:
        RunAttackWeaponTarget(*this);
        return true;
    case DestroyVehicle:
        RunDestroyVehicle(*this);
        return true;
    case FightPed:
        RunFightPed(*this, toTarget);
        return true;
    case PickFight:
        RunPickFight(*this, toTarget);
        return true;
    case AimAtPed:
        RunAimAtPed(*this);
        return true;
    case EscapeBoarder:
        RunEscapeBoarder(*this);
        return true;
    default:
        return true;
    }
}
