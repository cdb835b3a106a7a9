// What hitting things does to a bike and its riders: wheel contacts, crash damage, trains, water and the end.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "gameplay/Rampage.h"
#include "gameplay/weapons/ExplosionList.h"
#include "peds/Ped.h"
#include "peds/PedState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "traffic/DrivingAI.h"
#include "vehicles/BuoyancyProbe.h"
#include "vehicles/bike/Bike.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"

#include <algorithm>
#include <cmath>

namespace {

// Subtracted from the impulse as well as compared with it, so health loss starts from zero here
// instead of jumping.
constexpr float kHarmlessImpulse = 25.0f;
constexpr float kStandKnock = 20.0f;  ///< An impulse above this knocks the bike off its stand.
constexpr float kThrowDamage = 10.0f; ///< Below this damage value nobody is thrown.
constexpr float kThrowForce = 75.0f;  ///< Weighted damage at which a rider comes off.
// Compared with a squared speed, so it stands for about 0.0032 units per time step.
constexpr float kTouchedMoving = 1e-5f;

// Picks out the wheel lines that this entity shortened. A ratio of 1 means that the line touches
// nothing, and a ratio no lower than before means that something tested earlier is as near or
// nearer. A line going from 0.7 to 0.6 counts; one staying at 0.7 does not.
int RecordWheelHits(CBike& bike, CEntity& ground, const CWheeledVehicle::PerLine<float>& before) {
    int count = 0;
    for (int line = 0; line < CWheeledVehicle::kNumLines; ++line) {
        if (bike.springRatio[line] >= 1.0f || bike.springRatio[line] >= before[line]) {
            continue;
        }
        if (ground.IsVehicle() || ground.IsObject()) {
            bike.wheelGroundEntity[line] = &ground;
            // The offset is in world axes, from the ground entity's position to the contact point.
            bike.wheelGroundOffset[line] = bike.wheelContacts[line].point - ground.GetPosition();
        }
        bike.groundSurface = bike.wheelContacts[line].surfaceB;
        ++count;
        if (ground.IsBuilding()) {
            bike.groundEntity = &ground;
        }
    }
    return count;
}

bool IsCruiserOrDirtBike(int model) {
    return IsAnyOf(model, FixedModel::CruiserBikeA, FixedModel::CruiserBikeB, FixedModel::CruiserBikeC,
                   FixedModel::DirtBikeA, FixedModel::DirtBikeB);
}

/// The crash's damage weighted by its direction: head-on and from below count most.
float ThrowForce(const CBike& bike, float damage) {
    // With a unit normal, a head-on crash into an upright wall has h = 1 and n.z = 0, so the force
    // is 0.6 of the damage and a rider comes off above 125. Nose down on flat ground, h and n.z
    // are both 1, g is 7.6, and damage just above 10 is enough.
    const CVector& n = bike.damageNormal;
    const float h = std::abs(DotProduct(bike.GetForward(), n));
    float g = h > 0.85f && n.z >= 0.85f ? 0.6f + 7.0f * n.z * n.z : 0.6f;
    float l = 0.05f;
    if (IsCruiserOrDirtBike(bike.modelIndex)) {
        g *= 0.65f;
        l = 0.0375f;
    }
    // A normal along the bike's up, as in a landing on its wheels, adds only a twentieth of the
    // damage. One against it, as when the bike lands upside down, adds up to one and a half times
    // the damage.
    const float up = DotProduct(bike.GetUp(), n);
    return damage * (h * g + 0.45f * std::abs(DotProduct(bike.GetRight(), n)) + l * std::max(up, 0.0f) -
                     1.5f * std::min(up, 0.0f));
}

/// The passenger goes the way the driver does: the side is the driver's.
void HurtAndThrow(CBike& bike, CPed* ped, float force, HitQuadrant quadrant) {
    if (ped == nullptr) {
        return;
    }
    if (ped->health > 0.0f) {
        ped->ApplyWeaponDamage(bike.damageEntity, WeaponType::HitByVehicle, HitPart::Torso, quadrant, force * 0.05f);
    }
    // The state is read after the damage has been dealt, so a ped whom the damage took out of the
    // InVehicle state is not thrown as well.
    if (ped->state == ePedState::InVehicle) {
        bike.ThrowOffRider(WeaponType::HitByVehicle, quadrant, ped, false);
    }
}

/// Returns the driver when the crash threw him off.
CPed* ThrowRidersInCrash(CBike& bike, float damage) {
    // The pointer is kept because the seat may be empty by the end. The driver also decides for
    // the passenger: without a driver in the InVehicle state, or with too weak a crash, nobody is
    // thrown.
    CPed* driver = bike.driver.Get();
    if (driver == nullptr || damage <= kThrowDamage || driver->state != ePedState::InVehicle) {
        return nullptr;
    }
    const float force = ThrowForce(bike, damage);
    if (force <= kThrowForce) {
        return nullptr;
    }
    const HitQuadrant quadrant = driver->GetHitQuadrant(-bike.damageNormal.XY());
    HurtAndThrow(bike, driver, force, quadrant);
    HurtAndThrow(bike, bike.passengers[0], force, quadrant);
    // An empty seat is the proof that the throw worked; a driver who stayed on gives null.
    return bike.driver ? nullptr : driver;
}

// Returns the first touched vehicle of that model, or null. The list may hold null entries. Speed
// is the sum of moveSpeed and moveFriction, so with mustMove a vehicle counts as standing when the
// two cancel out.
CVehicle* FindTouchedVehicle(const CBike& bike, int model, bool mustMove) {
    for (CEntity* entity : bike.Touched()) {
        CVehicle* vehicle = entity != nullptr ? entity->AsVehicle() : nullptr;
        if (vehicle != nullptr && vehicle->modelIndex == model &&
            (!mustMove || (vehicle->moveSpeed + vehicle->moveFriction).LengthSquared() > kTouchedMoving)) {
            return vehicle;
        }
    }
    return nullptr;
}

/// A train or a taxiing airliner is the end of a bike. `thrown` is a driver whom the crash has already thrown off.
void CheckTrainsAndAirliners(CBike& bike, CPed* thrown) {
    if (bike.physicsFlags.Test(PhysicsFlag::NearTrain)) {
        if (CVehicle* train = FindTouchedVehicle(bike, FixedModel::Train, true)) {
            // A driver thrown by the crash has already left the seat, so he is passed in.
            // Otherwise the driver comes off here, before BlowUp calls KillOccupants.
            if (thrown == nullptr) {
                thrown = bike.ThrowOffRider(WeaponType::HitByVehicle, HitQuadrant::Front, bike.driver, false);
            }
            // Only a rider who was on it is moved clear of the rails.
            if (thrown != nullptr) {
                thrown->RescueFromBelowMap();
            }
            bike.BlowUp(train);
            return;
        }
    }
    // Reads the seat again: once the crash has thrown the player off, touching an airliner no
    // longer blows up the bike.
    if (bike.driver && bike.driver->IsPlayer()) {
        if (CVehicle* airliner = FindTouchedVehicle(bike, FixedModel::Airliner, false)) {
            bike.ThrowOffRider(WeaponType::HitByVehicle, HitQuadrant::Front, bike.driver, false);
            bike.BlowUp(airliner);
        }
    }
}

// Needs a driver in both vehicles. The player's own rider stays silent when the other vehicle
// belongs to a mission.
void CurseOtherDriver(const CBike& bike) {
    const CVehicle* other = bike.damageEntity ? bike.damageEntity->AsVehicle() : nullptr;
    if (!bike.driver || other == nullptr || !other->driver ||
        (GetCurrentPlayerVehicle() == &bike && other->creationType == eVehicleCreationType::Mission)) {
        return;
    }
    bike.driver->RequestSpeech(SpeechPhrase::CrashOtherVehicle);
}

// The share is negative because LoseHealth adds it. Armour cuts the loss to a third, from 1/2 to
// 1/6 for the player and from 1/4 to 1/12 for others. It is tested before the ramming case, so an
// armoured bike hit by the player's vehicle still loses only 1/12.
float HealthShareOf(const CBike& bike) {
    const bool armoured = bike.vehicleFlags.Test(VehicleFlag::Armoured);
    if (bike.status == EntityStatus::Player) {
        return armoured ? -1.0f / 6.0f : -0.5f;
    }
    if (armoured) {
        return -1.0f / 12.0f;
    }
    const bool byPlayer = bike.damageEntity && bike.damageEntity == GetCurrentPlayerVehicle();
    return byPlayer ? -2.0f / 3.0f : -0.25f;
}

/// False when the bike is proof against collisions and a crash hard enough to hurt it was shrugged off.
bool LoseHealth(CBike& bike, float impulse) {
    // True here does not mean that health was lost: a light knock or a wreck also lets the caller
    // go on to CatchFire.
    if (impulse <= kHarmlessImpulse || bike.IsWrecked()) {
        return true;
    }
    // With a multiplier of 1, an impulse of 45 gives 20, which costs an unarmoured player's bike
    // 10 health and another's 5, unless the player's vehicle hit it.
    const float damage = bike.handling->collisionDamageMultiplier * (impulse - kHarmlessImpulse);
    if (damage <= 0.0f) {
        return true;
    }
    // Comes before the proof test, so the driver of a collision-proof bike curses too.
    if (damage > 5.0f) {
        CurseOtherDriver(bike);
    }
    if (bike.flags.Test(EntityFlag::CollisionProof)) {
        return false;
    }
    // A collision never finishes a bike off; the fire does that.
    const bool wasAbove = bike.health > 1.0f;
    bike.health += damage * HealthShareOf(bike);
    // Without this test, the floor would lift a health already below 1 back up to 1.
    if (wasAbove) {
        bike.health = std::max(bike.health, 1.0f);
    }
    return true;
}

/// However the health fell below the mark, the fire's clock starts once, and blames what the bike last hit.
void CatchFire(CBike& bike) {
    if (bike.health < CVehicle::kBurningHealth && !bike.bikeFlags.Test(BikeFlag::OnFire)) {
        bike.bikeFlags.Set(BikeFlag::OnFire);
        bike.engineFireTimer = 0.0f;
        bike.fireCulprit = bike.damageEntity;
    }
}

// Leaves the Floating flag alone, because a bike in shallow water still floats a little without
// counting as in the water.
void ClearInWater(CBike& bike) {
    bike.physicsFlags.Clear(PhysicsFlag::InWater);
    bike.stateFlags.Clear(VehicleStateFlag::Drowning);
}

void SinkRider(CBike& bike, CPed& ped, bool allLinesFree) {
    ped.flags.Set(EntityFlag::Floating);
    // The exemption covers other riders only; the player drowns regardless. An exempt rider is
    // still marked as floating.
    if (!ped.IsPlayer() && bike.bikeFlags.Test(BikeFlag::RidersCannotDrown)) {
        return;
    }
    if (allLinesFree) {
        bike.ThrowOffRider(WeaponType::Drowning, HitQuadrant::Front, &ped, false);
    } else {
        // While a wheel line still touches something, the rider stays on and takes damage equal to
        // the time step, so the total follows elapsed time and not the number of frames.
        ped.ApplyWeaponDamage(nullptr, WeaponType::Drowning, HitPart::Torso, HitQuadrant::Front, CFrameTimer::timeStep);
    }
}

} // namespace

// Tests the bodies and the wheel lines in one pass. The result counts body contacts only: when
// just the wheels touch, the collision is recorded but 0 is returned.
int CBike::CollideWithEntity(CEntity& other, CContactBuffer& contacts) {
    if (status != EntityStatus::Simple) {
        stateFlags.Set(VehicleStateFlag::CollisionTested);
    }
    if (!BoundingSpheresOverlap(other)) {
        return 0;
    }
    // The test writes into springRatio, so the old ratios must be copied first for RecordWheelHits
    // to compare with.
    const PerLine<float> before = springRatio;
    // The line count given to the test is only for this call: the model keeps its four lines on every path.
    const bool skipsWheels = physicsFlags.TestAny({PhysicsFlag::PairExcluded, PhysicsFlag::BeingShifted}) ||
                             other.IsPed() || (other.IsVehicle() && modelIndex == FixedModel::WingedCar);
    const size_t numLines = skipsWheels ? 0 : std::min<size_t>(kNumLines, GetColModel().lines.size());
    const int numContacts =
        CCollisionTests::ModelVsModel(matrix, GetColModel(), other.matrix, other.GetColModel(), contacts,
                                      {wheelContacts.data(), numLines}, {springRatio.data(), numLines});
    // Looks at all four lines even if fewer were tested; an untested line keeps its ratio and so
    // fails the comparison.
    const int wheelHits = numLines > 0 ? RecordWheelHits(*this, other, before) : 0;
    if (numContacts == 0 && wheelHits == 0) {
        return 0;
    }
    RecordCollisionWith(other);
    CPhysical* body = other.AsPhysical();
    if (!other.IsBuilding() && body != nullptr) {
        body->RecordCollisionWith(*this);
    }
    // Relies on each object being a CPhysical, as body is not checked for null here.
    const bool fixed = other.IsBuilding() || (other.IsObject() && body->physicsFlags.Test(PhysicsFlag::Immovable));
    // Wheels resting on the ground do not count as touching something static; only body contacts
    // do.
    if (numContacts > 0 && fixed) {
        flags.Set(EntityFlag::TouchingStatic);
    }
    return numContacts;
}

// Two measures run side by side. `damage` is scaled by mass and decides whether riders are thrown,
// while `x`, the plain impulse, decides the stand and the health. At a mass of 500, an impulse of
// 50 gives a damage of 80, or 41.6 on the player's bike.
void CBike::ApplyCollisionDamage(float impulse) {
    float x = impulse == 0.0f ? damageImpulse : impulse;
    float damage = x * 800.0f / mass;
    if (status == EntityStatus::Player) {
        damage *= 0.52f;
    } else if (creationType == eVehicleCreationType::Mission) {
        damage *= 0.4f;
    }
    if (!vehicleFlags.Test(VehicleFlag::CanBeDamaged)) {
        return;
    }
    // Comes after `damage` is worked out, so full progress spares the bike but not its rider. An
    // impulse of 60 becomes 30, which leaves 5 above the harmless mark instead of 35.
    if (status == EntityStatus::Player && gStats.GetPercentageProgress() >= 100.0f) {
        x *= 0.5f;
    }
    if (x > kStandKnock) {
        bikeFlags.Clear(BikeFlag::OnStand);
    }
    // Throwing must come before the train check, which needs to know whether the driver is already
    // off.
    CPed* thrown = ThrowRidersInCrash(*this, damage);
    CheckTrainsAndAirliners(*this, thrown);
    // A hard crash on a collision-proof bike returns false, which skips the fire check even if the
    // health is already low.
    if (LoseHealth(*this, x)) {
        CatchFire(*this);
    }
}

// Applies lift and drag, then decides whether the bike is deep enough to count as in the water and
// its riders to drown. No contact with water clears all of that state, including the memory of the
// splash.
void CBike::ProcessBuoyancy() {
    CVector point;
    CVector force;
    if (!CBuoyancyProbe::Process(*this, point, force, buoyancy)) {
        ClearInWater(*this);
        flags.Clear(EntityFlag::Floating);
        splashSoundPlayed = false;
        return;
    }
    flags.Set(EntityFlag::Floating);
    AddMoveForceClamped(force);
    AddTurnForceAtPoint(force, point);
    const float step = CFrameTimer::timeStep;
    // Lift as a share of 0.008 times mass and step. The step is held at 0.5 or more so that a very
    // short frame does not inflate the result.
    const float b = force.z / (mass * 0.008f * std::max(step, 0.5f));
    // Drag compounds with time: at b = 1, a step of 1 keeps 0.95 of the speed and a step of 2
    // keeps 0.9025. The floor of 0 matters above b = 20, where a negative base with a fractional
    // power would give NaN.
    const float keep = std::pow(std::max(1.0f - 0.05f * b, 0.0f), step);
    moveSpeed *= keep;
    turnSpeed *= keep;
    const bool lineFree = std::ranges::any_of(springRatio, [](float ratio) { return ratio == 1.0f; });
    // Strong lift is enough by itself; medium lift needs at least one wheel off the ground. At b =
    // 0.5, a bike with all four lines touching is only wading.
    if (!(b > 0.8f || (b > 0.4f && lineFree))) {
        ClearInWater(*this);
        return;
    }
    physicsFlags.Set(PhysicsFlag::InWater);
    stateFlags.Set(VehicleStateFlag::Drowning);
    // Limits the sinking speed to 0.1.
    moveSpeed.z = std::max(moveSpeed.z, -0.1f);
    const bool allFree = std::ranges::all_of(springRatio, [](float ratio) { return ratio == 1.0f; });
    if (driver) {
        SinkRider(*this, *driver, allFree);
    }
    for (const WatchedPtr<CPed>& passenger : Seats()) {
        if (passenger) {
            SinkRider(*this, *passenger, allFree);
        }
    }
    // Comes after the riders are handled, so a driver thrown off just now counts as gone and the
    // splash sounds in the same step. The flag is not reset by shallow water, so bobbing up and
    // down does not repeat the sound.
    if (!driver && !splashSoundPlayed) {
        CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::VehicleSplash);
        splashSoundPlayed = true;
    }
}

// Accepts either a vehicle piece or a bike wheel index. Only an intact tyre bursts, sounds and
// pushes, but the check for throwing riders below also runs for one that had already burst.
void CBike::BurstTyre(int wheelOrPiece, bool push) {
    if (stateFlags.Test(VehicleStateFlag::TyresProof)) {
        return;
    }
    // Spike strips also send the right-hand pieces of a car, which name no tyre of a bike.
    int wheel = -1;
    if (wheelOrPiece == VehiclePiece::WheelFrontLeft || wheelOrPiece == BikeWheel::Front) {
        wheel = BikeWheel::Front;
    } else if (wheelOrPiece == VehiclePiece::WheelRearLeft || wheelOrPiece == BikeWheel::Rear) {
        wheel = BikeWheel::Rear;
    }
    if (wheel >= 0 && tyreStatus[wheel] == eWheelStatus::Intact) {
        tyreStatus[wheel] = eWheelStatus::Burst;
        CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::TyreBurst);
        // A bike on the simple status is handed over to physics.
        if (status == EntityStatus::Simple) {
            status = EntityStatus::Physics;
            CDrivingAI::ResetTimers(*this);
        }
        if (push) {
            // The factor runs from -0.02 to 0.02: a draw of 0.5 gives no push, and either side is
            // equally likely. The second draw is separate, so the bike may be shoved one way and
            // turned the other.
            AddMoveForceClamped(GetRight() * ((2.0f * 0.02f * Random_Float() - 0.02f) * mass));
            AddTurnForceAtPoint(GetRight() * ((2.0f * 0.02f * Random_Float() - 0.02f) * turnMass), GetForward());
        }
    }
    const float speed = moveSpeed.Length();
    // The player's bike needs more than 0.55 to go on, others more than 0.4.
    if (!driver || speed <= 0.4f || (status == EntityStatus::Player && speed <= 0.55f)) {
        return;
    }
    // One of the first two lines must have been touching in the previous ratios, so a burst in
    // mid-air throws nobody.
    if (wheelOrPiece == VehiclePiece::WheelFrontLeft && (prevSpringRatio[0] < 1.0f || prevSpringRatio[1] < 1.0f)) {
        ThrowOffRider(WeaponType::HitByVehicle, HitQuadrant::Front, driver, false);
        if (passengers[0]) {
            ThrowOffRider(WeaponType::HitByVehicle, HitQuadrant::Front, passengers[0], false);
        }
    } else if (wheelOrPiece == VehiclePiece::WheelFrontRight &&
               (prevSpringRatio[2] < 1.0f || prevSpringRatio[3] < 1.0f)) {
        AddTurnForceAtPoint(GetRight() * (0.02f * 2.0f * turnMass), GetForward());
    }
}

// Wrecks the bike at most once. The status changes before the explosion is added, so a further
// call, even one that the blast brings about, stops at the guard.
void CBike::BlowUp(CEntity* culprit) {
    if (!vehicleFlags.Test(VehicleFlag::CanBeDamaged) || IsWrecked()) {
        return;
    }
    moveSpeed.z += 0.13f;
    status = EntityStatus::Wrecked;
    flags.Set(EntityFlag::Scorched);
    timeBlownUp = CFrameTimer::gameTime;
    health = 0.0f;
    bombTimer = 0;
    bikeFlags.Clear(BikeFlag::OnStand);
    gCamera.ShakeAt(0.7f, GetPosition());
    KillOccupants();
    vehicleFlags.Clear({VehicleFlag::EngineOn, VehicleFlag::LightsOn});
    SetIsPursuer(false);
    // Each axis draws its distance, then its sign, x before y.
    const auto scatter = [] {
        // The distance is between 0.1 and 0.2 either way, so the blast is always a little off
        // centre on both axes.
        const float distance = 0.1f + 0.1f * Random_Float();
        return Random_Float() < 0.5f ? -distance : distance;
    };
    // Two statements keep the draws in order; as arguments of one call, C++ would leave their
    // order open.
    const float dx = scatter();
    const float dy = scatter();
    CExplosionList::Add(this, culprit, eExplosionType::CarBlast, GetPosition() + CVector(dx, dy, 0.0f));
    CRampage::RegisterVehicleKill(*this);
}
