/*
 * Resolves gunshots that land at once, by testing a straight line against the world instead of
 * flying a projectile. FireInstantHit picks one of three ways to aim, and each fills in the line's
 * end and the contact and returns the entity struck; FireFromCamera instead shoots straight along
 * a sighted view. Aiming edits the end point in place, so help towards a target comes before the
 * line test, and random scatter, where there is some, comes between the two. Both paths then hand
 * the result to ProcessShotHit and test helicopters with a separate call. The aim sway that grows
 * with the player's shots is kept in the player's own targeting data, not here.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "effects/particles/ParticleType.h"
#include "frontend/Stats.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponShots.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "peds/PedBones.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneMatrix.h"
#include "vehicles/Heli.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

using namespace WeaponShots;

namespace {

constexpr float kPlayerAccuracyBase = 2.5f;
constexpr float kPlayerAccuracyDistance = 5.0f;
constexpr float kCrouchAccuracyFactor = 0.4f;
constexpr float kAimSwayPerDamage = 0.04f;
constexpr float kMaxAimSway = 255.0f;
constexpr float kPlayerSpeedLimit = 0.33f;
constexpr int kArmedHeliModel = 213;
constexpr float kHeliAiSpread = 0.6f;
constexpr float kHeliPlayerSpread = 0.3f;
constexpr int32_t kHeliShotDamage = 4;
constexpr int32_t kHeliCameraHeavyDamage = 20;
constexpr int kHeliSparks = 16;
constexpr int kMaxCandidates = 15;
constexpr float kAutoAimCone = 0.3926991f; ///< An eighth of a turn either side.
// Starting score for both searches for a target. It lies above the limits they check afterwards,
// so a search that found nobody also fails the limit.
constexpr float kNoCandidate = 10'000.0f;
constexpr float kBestLimit = 9'000.0f;
constexpr float kAimAboveOrigin = 0.3f;
constexpr float kAimBelowOriginCrouched = 0.5f;
constexpr float kLineAimThresholdHeli = 0.57735026f; ///< tan 30°.
// In world units, unlike the helicopter's threshold, which is a ratio: AutoAimLine compares it
// with the distance off the line plus a share of the distance from the player.
constexpr float kLineAimThreshold = 2.5f;
constexpr float kScatterMargin = 2.0f;
constexpr uint32_t kScatterMask = 31;
// Cosine of about 1.5 degrees, so a bird 100 units away must be within about 2.6 units of the line
// of fire.
constexpr float kBirdCone = 0.99965733f;
constexpr float kBirdRange = 200.0f;
constexpr int kFeathers = 8;
constexpr float kRecoilCrouchFactor = 0.3f;

/// Added to the view's angles per shot through a sight, times a random -64 to 63.
float RecoilOf(WeaponType weapon) {
    switch (weapon) {
    case WeaponType::M4:
    case WeaponType::M60:
    case WeaponType::HeliCannon:
        return 0.0003f;
    case WeaponType::Ruger:
        return 0.00015f;
    default:
        return 0.0002f;
    }
}

/// The views that look through a sight, still or on the move; a camera shot waits until the view is one of them.
bool IsSightedView(eCamMode mode) {
    using enum eCamMode;
    switch (mode) {
    case Sniper:
    case RocketLauncher:
    case RifleFirstPerson:
    case MovingSniper:
    case MovingRocketLauncher:
    case MovingRifle:
    case MountedGun:
    case PhotoCamera:
        return true;
    default:
        return false;
    }
}

// Returns null on a miss, when the callers use the line's end in place of the contact point.
CEntity* TestShotLine(const CVector& start, const CVector& end, CCollisionContact& contact,
                      const CLineOptions& options) {
    // The options apply while this object lives, so it has to be a named local that outlasts the
    // query below.
    const CLineOptionsScope scope(options);
    CEntity* hit = nullptr;
    const CWorldFilter filter{.buildings = true, .vehicles = true, .peds = true, .objects = true};
    if (!CWorldGrid::FindFirstHitOnLine(start, end, contact, hit, filter)) {
        return nullptr;
    }
    return hit;
}

/// The player's aim scatters with his sway; the sway then grows with the damage of the shot.
void ScatterPlayerAim(CPlayerPed& player, const CWeaponDataEntry& data, float shortfall, float distance, bool boosted,
                      CVector& end) {
    if (!player.IsTargetLocked()) {
        // The factor for distance is 1 up to 5 units and then falls off: at 20 units it is 0.25.
        // With a shortfall of 10 and a sway of 1 the error there is 6.25, which moves the end by
        // up to about 0.94 in x and y and 1.25 in z.
        float error = kPlayerAccuracyBase * shortfall * std::min(kPlayerAccuracyDistance / distance, 1.0f) *
                      player.targeting.aimSway;
        if (player.pedFlags.Test(PedFlag::Ducking)) {
            error *= kCrouchAccuracyFactor;
        }
        end.x += (Random_Float() * 0.3f - 0.15f) * error;
        end.y += (Random_Float() * 0.3f - 0.15f) * error;
        end.z += (Random_Float() * 0.4f - 0.2f) * error;
    }
    // An ordinary shot of 25 damage adds 1 to the sway. This runs for a locked target too,
    // although the lock spares that shot the scatter above.
    const float gain = boosted ? std::min(static_cast<float>(data.damage) * 4.0f, kMaxAimSway)
                               : static_cast<float>(data.damage) * kAimSwayPerDamage;
    player.targeting.aimSway += gain;
}

// The offsets apply at the far end of the line, at the weapon's full range, so the miss at the
// target itself is smaller in proportion. A shortfall of 50 moves the end by up to 10 units in x
// and y and 5 in z.
void ScatterComputerAim(const CEntity* target, float shortfall, CVector& end) {
    if (target != nullptr && target == GetCurrentPlayerPed()) {
        const float speed = GetCurrentPlayerPed()->moveSpeed.Length();
        // A player standing still is easier to hit: the factor runs from 0.8 at rest to 1.1 at a
        // speed of 0.33 or more.
        shortfall *= std::min(speed, kPlayerSpeedLimit) * 0.90909094f + 0.8f;
    }
    end.x += (Random_Float() * 0.4f - 0.2f) * shortfall;
    end.y += (Random_Float() * 0.4f - 0.2f) * shortfall;
    end.z += (Random_Float() * 0.2f - 0.1f) * shortfall;
}

/// A pedestrian with a weapon target. Returns what the line hit.
CEntity* AimAtTarget(CPed& shooter, const CWeaponDataEntry& data, const CVector& start, bool boosted, CVector& end,
                     CCollisionContact& contact) {
    // The caller has checked that the target is set, so it is used below without a null test.
    CEntity* target = shooter.attack.target.Get();
    if (!shooter.pedFlags.Test(PedFlag::AimOnTarget)) {
        // Until the arm is on the target the shot goes where the hand points, along the bone's own
        // x axis, and falls back to the body's heading when there is no bone matrix. This path
        // neither scatters nor warns the target.
        if (SceneMatrix* hand = shooter.GetBoneMatrix(PedBodyPart::RightHand)) {
            end = hand->ToMatrix().TransformPoint({data.range, 0.0f, 0.0f});
        } else {
            end = start + HeadingDirection(ShooterHeading(shooter)) * data.range;
        }
        return TestShotLine(start, end, contact, {.hitExposedRiders = true});
    }
    CVector aimPoint = target->GetPosition();
    if (CPed* targetPed = AsPed(target)) {
        aimPoint = targetPed->GetBonePosition(PedBodyPart::Torso);
        targetPed->ReactToShooter(&shooter);
    }
    const float distance = Distance(aimPoint, start);
    // Stretches the line through the aim point to the full range: with the target 10 units away
    // and a range of 50 the offset is multiplied by 5. The lower bound avoids dividing by zero
    // when the target is at the muzzle.
    end = start + (aimPoint - start) * (data.range / std::max(distance, 0.01f));
    const float shortfall = 100.0f - static_cast<float>(shooter.attack.accuracy);
    if (CPlayerPed* player = shooter.AsPlayer(); player != nullptr && player == GetCurrentPlayerPed()) {
        // With an accuracy of exactly 100 this is skipped whole, so the sway does not grow either.
        if (shortfall != 0.0f) {
            ScatterPlayerAim(*player, data, shortfall, std::max(distance, 0.01f), boosted, end);
        }
    } else if (shortfall > 0.0f) {
        ScatterComputerAim(target, shortfall, end);
    }
    // Only the current player's shots can strike dead bodies; those of other pedestrians pass
    // through them.
    CEntity* hit =
        TestShotLine(start, end, contact, {.hitDeadPeds = IsCurrentPlayer(&shooter), .hitExposedRiders = true});
    if (hit != nullptr) {
        CWeaponSlot::CheckVehicleOccupantHit(hit, contact, start, end);
    }
    return hit;
}

/// The armed helicopter's cannon: scattered around its nose, and helped towards pedestrians for the player.
CEntity* AimHeliCannon(CVehicle& heli, const CWeaponDataEntry& data, const CVector& start, CVector& end,
                       CCollisionContact& contact) {
    float spread = kHeliAiSpread;
    CVector direction = heli.GetForward();
    if (heli.status == EntityStatus::Player) {
        end = start + heli.GetForward() * data.range;
        // The help must come before the scatter, since it replaces the end point and the direction
        // is then taken from it.
        CWeaponSlot::AutoAimLine(GetCurrentPlayerPed(), &heli, start, end);
        direction = (end - start).Normalised();
        spread = kHeliPlayerSpread;
    }
    // The direction has unit length here, so these offsets act as angles: up to 0.12 sideways for
    // the computer and 0.06 for the player. Normalising again below keeps the line as long as the
    // range.
    direction.x += (Random_Float() * 0.4f - 0.2f) * spread;
    direction.y += (Random_Float() * 0.4f - 0.2f) * spread;
    direction.z += (Random_Float() * 0.2f - 0.1f) * spread;
    end = start + direction.Normalised() * data.range;
    // The helicopter is left out of the test so that a line starting at its nose cannot strike its
    // own hull.
    return TestShotLine(start, end, contact, {.ignoreEntity = &heli, .hitExposedRiders = true});
}

CEntity* AimAlongHeading(CEntity& shooter, const CVector& start, float range, CVector& end,
                         CCollisionContact& contact) {
    end = start + HeadingDirection(ShooterHeading(shooter)) * range;
    // Birds are particles, not world entities, so the line test below cannot find them and they
    // need this pass of their own.
    CWeaponSlot::ShootBirds(&shooter, start);
    if (CPed* ped = AsPed(&shooter); ped != nullptr && ped->pedFlags.Test(PedFlag::AutoAims)) {
        // A player whose weapon keeps its target gets no correction of height here.
        const bool touchAimed = ped->IsPlayer() && ped->CurrentWeapon().Data().flags.Test(WeaponFlag::KeepsTarget);
        if (!touchAimed) {
            CWeaponSlot::AutoAimHeight(&shooter, start, end);
        }
    }
    return TestShotLine(start, end, contact, {.hitExposedRiders = true});
}

/// A gang member does not shoot through its leader or through someone its gang leaves alone.
bool IsFriendInTheWay(CEntity* shooter, CEntity* hit) {
    // Shooters that are not pedestrians, such as the armed helicopter, have no friends in this
    // sense and are never held back.
    CPed* ped = AsPed(shooter);
    if (ped == nullptr || hit == nullptr) {
        return false;
    }
    if (hit == ped->leader.Get()) {
        return true;
    }
    CPed* hitPed = AsPed(hit);
    return hitPed != nullptr && ped->IsGangType() && !hitPed->IsGangTypeThreat(ped);
}

// Takes the whole line and applies the damage itself; the sparks appear only where a helicopter
// was struck.
void TestHelis(const CVector& start, const CVector& end, int32_t damage) {
    CVector hitPoint;
    if (!CHeli::TestLineHitsHelis(start, end, hitPoint, damage)) {
        return;
    }
    for (int spark = 0; spark < kHeliSparks; ++spark) {
        CParticlePool::AddParticle(eParticleType::ImpactSpark, hitPoint, {});
    }
}

void RecordObjectHit(CEntity* hit, WeaponType weapon) {
    if (hit != nullptr && hit->IsObject()) {
        hit->AsObject()->lastDamageWeapon = weapon;
    }
}

// Entities without physics have no speed to read and count as standing still.
CVector VelocityOf(CEntity* entity) {
    return entity->IsPhysical() ? entity->AsPhysical()->moveSpeed : CVector{};
}

} // namespace

// Returns false when a friend stands in the line, and true otherwise, even if nothing was hit.
bool CWeaponSlot::FireInstantHit(CEntity* shooter, const CVector& muzzle) {
    const CWeaponDataEntry& data = Data();
    const CVector start = muzzle;
    const float heading = ShooterHeading(*shooter);
    const CVector direction = HeadingDirection(heading);
    const bool boosted = ShooterBoosted(shooter);
    CVector end = start;
    CCollisionContact contact;
    CEntity* hit = nullptr;
    CPed* ped = AsPed(shooter);
    CVehicle* vehicle = AsVehicle(shooter);
    // The order matters: a pedestrian with a target uses it, the armed helicopter has its own
    // scatter, and everybody else shoots along the heading.
    if (ped != nullptr && ped->attack.target) {
        hit = AimAtTarget(*ped, data, start, boosted, end, contact);
    } else if (vehicle != nullptr && vehicle->modelIndex == kArmedHeliModel) {
        hit = AimHeliCannon(*vehicle, data, start, end, contact);
    } else {
        hit = AimAlongHeading(*shooter, start, data.range, end, contact);
    }
    // Comes before the gunshot event, the muzzle effects and the damage, so a held shot causes
    // none of them. What the aiming has already done, such as birds shot on the way, stands.
    if (IsFriendInTheWay(shooter, hit)) {
        return false;
    }
    AddGunshotEvent(shooter);
    // Walking the whole pedestrian pool is limited to one frame in four, and to the current
    // player's shots.
    if (IsCurrentPlayer(shooter) && CFrameTimer::frameCounter % 4 == 0) {
        ScatterNearbyPeds(shooter, start, end);
    }
    RecordObjectHit(hit, type);
    const CVector velocity = VelocityOf(shooter);
    AddMuzzleEffects(type, start, end, data.firingInterval, shooter, velocity,
                     velocity.x != 0.0f && velocity.y != 0.0f);
    TestHelis(start, end, kHeliShotDamage);
    // On a miss the contact holds no hit, so the end of the line stands in as the point reached.
    // The direction passed on is the shooter's heading, not the scattered line.
    ProcessShotHit(shooter, hit, start, hit != nullptr ? contact.point : end, contact, {direction.x, direction.y});
    return true;
}

// Returns false without firing while the view is not a sighted one.
bool CWeaponSlot::FireFromCamera(CEntity* shooter) {
    const CCameraView& view = gCamera.ActiveView();
    if (!IsSightedView(view.mode)) {
        return false;
    }
    const CWeaponDataEntry& data = Data();
    // The line starts at the camera, not the muzzle, so that the shot lands where the sight
    // points. The camera can be inside the shooter's body, which is why the shooter is ignored
    // below.
    const CVector start = view.source;
    const CVector end = start + view.front * data.range;
    CCollisionContact contact;
    CEntity* hit = TestShotLine(
        start, end, contact,
        {.ignoreEntity = shooter, .hitDeadPeds = true, .hitVehicleWheels = true, .hitExposedRiders = true});
    if (hit != nullptr) {
        CheckVehicleOccupantHit(hit, contact, start, end);
    }
    const CVector2D ground = CVector2D{view.front.x, view.front.y};
    // The lower bound avoids dividing by zero when the view points straight up or down.
    const float groundLength = std::max(std::sqrt(ground.x * ground.x + ground.y * ground.y), 1e-6f);
    ProcessShotHit(shooter, hit, start, hit != nullptr ? contact.point : end, contact, ground * (1.0f / groundLength));
    RecordObjectHit(hit, type);
    const bool heavy = type == WeaponType::M60 || type == WeaponType::HeliCannon;
    TestHelis(start, end, heavy ? kHeliCameraHeavyDamage : kHeliShotDamage);
    if (IsCurrentPlayer(shooter)) {
        CPlayerPed* player = GetCurrentPlayerPed();
        // Applied once the shot is resolved, so it disturbs the next shot and not this one. An M4
        // turns the view by at most 0.0003 * 64 = 0.0192 on each axis, and by 0.00576 when
        // crouched or in a vehicle.
        float recoil = RecoilOf(type);
        if (player->pedFlags.Test(PedFlag::Ducking) || player->inVehicle) {
            recoil *= kRecoilCrouchFactor;
        }
        CCameraView& aimView = gCamera.ActiveView();
        aimView.heading += recoil * static_cast<float>(Random_Below(128) - 64);
        aimView.pitch += recoil * static_cast<float>(Random_Below(128) - 64);
        VibratePad();
    }
    return true;
}

// Tilts a level shot up or down to the nearest suitable pedestrian or vehicle. Only the height of
// `end` changes; without a suitable one it is left as it was.
void CWeaponSlot::AutoAimHeight(CEntity* shooter, const CVector& start, CVector& end) {
    const float lineLength = Distance(end, start);
    std::array<CEntity*, kMaxCandidates> found{};
    const int count = CWorldGrid::CollectEntitiesNearPoint(start, lineLength, {.vehicles = true, .peds = true}, found);
    CPed* ped = AsPed(shooter);
    CEntity* best = nullptr;
    float bestDistance = kNoCandidate;
    for (int index = 0; index < count; ++index) {
        CEntity* candidate = found[static_cast<size_t>(index)];
        if (candidate == shooter || (ped != nullptr && !ped->IsHeadingAlignedWith(candidate, kAutoAimCone))) {
            continue;
        }
        using enum EntityStatus;
        const EntityStatus status = candidate->status;
        if (status == Wrecked || status == TrainMoving || status == TrainStopped || status == Heli || status == Plane) {
            continue;
        }
        const CVector offset = candidate->GetPosition() - start;
        // Skips what is too steeply above or below: something 10 units higher must be more than 15
        // units away along the ground, a slope of about 34 degrees.
        if (offset.Length2D() <= 1.5f * std::abs(offset.z)) {
            continue;
        }
        const float distance = offset.Length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    if (best == nullptr || bestDistance >= kBestLimit) {
        return;
    }
    // Checked for the nearest candidate alone; if a building hides it, no second one is tried.
    // Vehicles and people in between do not block the help.
    if (!CWorldGrid::TestLineOfSight(start, best->GetPosition(), {.buildings = true})) {
        return;
    }
    const CPed* bestPed = AsPed(best);
    const bool crouched = bestPed != nullptr && bestPed->pedFlags.Test(PedFlag::Ducking);
    const float aimHeight = best->GetPosition().z + (crouched ? -kAimBelowOriginCrouched : kAimAboveOrigin);
    const float horizontal = std::max(Distance2D(best->GetPosition(), start), 1e-6f);
    // Extends the slope to the far end by similar triangles. If the aim height is 1 unit above the
    // muzzle at 10 units along the ground and the end is 50 units away, the end rises by 5.
    end.z = start.z + (aimHeight - start.z) * (Distance2D(end, start) / horizontal);
}

// Bends the line towards the head of the pedestrian with the lowest score, or leaves it alone when
// nobody scores under the threshold. A line of no length is left too, as it has no direction.
void CWeaponSlot::AutoAimLine(CPed* player, CVehicle* vehicle, const CVector& start, CVector& end) {
    const CVector line = end - start;
    const float lineLength = line.Length();
    if (lineLength <= 0.0f) {
        return;
    }
    const CVector unit = line / lineLength;
    const bool heli = vehicle != nullptr && vehicle->modelIndex == kArmedHeliModel;
    std::array<CEntity*, kMaxCandidates> found{};
    const int count = CWorldGrid::CollectEntitiesNearPoint(start, lineLength, {.peds = true}, found);
    CPed* best = nullptr;
    float bestScore = kNoCandidate;
    for (int index = 0; index < count; ++index) {
        CPed* candidate = AsPed(found[static_cast<size_t>(index)]);
        // Leaves out the dead, the player himself and those riding in the shooting vehicle, who
        // would otherwise score well for being so close to the start.
        if (candidate == nullptr || candidate->IsDyingOrDead() || candidate == player ||
            (vehicle != nullptr && candidate->OccupiedVehicle() == vehicle)) {
            continue;
        }
        const CVector offset = candidate->GetPosition() - start;
        const float along = DotProduct(offset, unit);
        // Behind the muzzle, or level with it.
        if (along <= 0.0f) {
            continue;
        }
        // Beyond the end of the line the distance is measured from the end point itself, so people
        // out of range score worse.
        const float clamped = std::min(along, lineLength);
        float score = Distance(candidate->GetPosition(), start + unit * clamped);
        // Turns the miss distance into a ratio, much like an angle: 20 units off the line at 100
        // units from the helicopter scores 0.2 and passes the limit of about 0.58. The floor of 5
        // keeps very near people from dividing by almost nothing.
        if (heli) {
            score /= std::max(Distance(vehicle->GetPosition(), candidate->GetPosition()), 5.0f);
        } else if (player != nullptr) {
            // On foot, distance counts against a candidate: 1 unit off the line at 8 units away
            // scores 2.2 and passes the limit of 2.5, while at 12 units it scores 2.8 and fails.
            score += 0.15f * Distance(player->GetPosition(), candidate->GetPosition());
        }
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best == nullptr || bestScore >= (heli ? kLineAimThresholdHeli : kLineAimThreshold)) {
        return;
    }
    const float toPed = std::max(Distance(best->GetPosition(), start), 1e-6f);
    // The direction goes to the head but the scale uses the distance to the ped's position, so the
    // new line is only roughly as long as the old one. AimHeliCannon normalises the result before
    // using it.
    end = start + (best->GetBonePosition(PedBodyPart::Head) - start) * (lineLength / toPed);
}

// Lets some of the people near the line of fire run from the shooter. The area is a box along the
// world's axes, so for a diagonal shot it takes in people well away from the line itself.
void CWeaponSlot::ScatterNearbyPeds(CEntity* shooter, const CVector& start, const CVector& end) {
    const CVector low{std::min(start.x, end.x) - kScatterMargin, std::min(start.y, end.y) - kScatterMargin,
                      std::min(start.z, end.z) - kScatterMargin};
    const CVector high{std::max(start.x, end.x) + kScatterMargin, std::max(start.y, end.y) + kScatterMargin,
                       std::max(start.z, end.z) + kScatterMargin};
    for (CPed* ped : *CPools::PedPool) {
        if (ped == GetCurrentPlayerPed() || !ped->IsAliveAndActive()) {
            continue;
        }
        const CVector& point = ped->GetPosition();
        if (point.x < low.x || point.x > high.x || point.y < low.y || point.y > high.y || point.z < low.z ||
            point.z > high.z) {
            continue;
        }
        // Compares five bits of the ped's seed with five random bits, so about one in 32 of the
        // people in the box reacts on each call.
        if ((ped->randomSeed & kScatterMask) == (static_cast<uint32_t>(Random_Next()) & kScatterMask)) {
            ped->EvadeVehicle(shooter, false);
        }
    }
}

// Drops each sea bird close to the line of the shooter's heading, so one shot can bring down
// several.
void CWeaponSlot::ShootBirds(CEntity* shooter, const CVector& start) {
    if (gParticleTypeTable == nullptr) {
        return;
    }
    const CVector heading = HeadingDirection(ShooterHeading(*shooter));
    CParticleInstance* previous = nullptr;
    CParticleInstance* bird = ParticleSystem(eParticleType::SeaBird).liveList;
    while (bird != nullptr) {
        // Read before the bird may be removed, because its own link cannot be relied on
        // afterwards.
        CParticleInstance* next = bird->next;
        const CVector offset = bird->position - start;
        const float distance = offset.Length();
        // The test for zero distance comes before the division by it.
        if (distance >= kBirdRange || distance <= 0.0f || DotProduct(offset / distance, heading) <= kBirdCone) {
            previous = bird;
            bird = next;
            continue;
        }
        CStats::AddTo(gStats.seagullsShot, 1);
        // The feathers copy the bird's position and colour, so they must be made before it is
        // removed.
        for (int feather = 0; feather < kFeathers; ++feather) {
            const CVector velocity{Random_Between(-3.0f, 3.0f), Random_Between(-3.0f, 3.0f),
                                   Random_Between(-3.0f, 3.0f)};
            CParticlePool::AddParticleFull(eParticleType::Feathers, bird->position, velocity, bird->colour,
                                           {.size = 0.3f, .lifetimeMs = 20 + Random_Below(20)});
        }
        CParticlePool::RemoveParticle(bird, previous, eParticleType::SeaBird);
        // `previous` stays as it is after a removal, since the bird before the gap is now the one
        // before `next`.
        bird = next;
    }
}
