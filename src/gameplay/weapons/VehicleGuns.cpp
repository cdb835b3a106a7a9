/*
 * Runs a boat's pair of forward guns and holds the aiming and hit handling for a vehicle's gun
 * line. Control passes from the trigger check to the firing of a pair; each barrel then gets its
 * own scattered line, which may be pulled onto a nearby vehicle before it is traced for a hit. The
 * rhythm rests on two values in the boat: the shots left and a start time, which is moved into the
 * future to make a pause between bursts.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "audio/PositionalSound.h"
#include "audio/SoundEvent.h"
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "effects/water/WaterSurface.h"
#include "gameplay/weapons/WeaponShots.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "vehicles/Boat.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

using namespace WeaponShots;

namespace {

constexpr uint32_t kBurstRefillMs = 1400;
// The least time between two pairs while the trigger is held.
constexpr uint32_t kPairIntervalMs = 150;
// Counts pairs, not single bullets: the guns fire twenty times from both barrels before the pause.
constexpr uint8_t kShotsPerBurst = 20;
constexpr float kGunReach = 60.0f;
constexpr int32_t kBoatGunDamage = 15;
// Offsets in the boat's own space, 9.3 ahead and 0.95 to either side.
const std::array<CVector, 2> kGunMounts = {CVector{0.95f, 9.3f, 0.85f}, CVector{-0.95f, 9.3f, 0.85f}};
constexpr int kMaxCandidates = 15;
constexpr float kNoScore = 9'000.0f;
constexpr float kHeightTolerance = 5.0f;
constexpr float kTracerSpeedFactor = 0.15f;
constexpr float kWaterProbeHeight = 10.0f;
constexpr int kBlood = 4;
constexpr float kBloodHeight = 0.8f;

int32_t SinceBurstStart(const CBoat& boat) {
    // The burst start may lie ahead of now during a pause.
    return static_cast<int32_t>(CFrameTimer::gameTime - boat.gunBurstStart);
}

bool IsSkippedStatus(EntityStatus status) {
    using enum EntityStatus;
    return status == TrainMoving || status == TrainStopped || status == Heli || status == Plane;
}

} // namespace

// Fires while the button is held, and otherwise refills the burst once more than 1400 ms have
// passed since the last pair. Looking to another side stops both, so the count stays as it was
// until the view is forward again.
void CWeaponSlot::BoatGunsControl(CBoat& boat) {
    // The guns point ahead: they answer only while the view looks forward.
    if (gCamera.GetLookDirection() != eLookDirection::Forward) {
        return;
    }
    if (CPad::Player().VehicleGunHeld() && !boat.gunsDisabled) {
        FireVehicleGuns(boat);
    } else if (SinceBurstStart(boat) > static_cast<int32_t>(kBurstRefillMs)) {
        boat.gunShotsLeft = kShotsPerBurst;
    }
}

void CWeaponSlot::FireVehicleGuns(CBoat& boat) {
    // Covers both the gap between pairs and the pause between bursts, since a start time in the
    // future gives a negative result. After a full burst the next pair therefore comes 1400 + 150
    // = 1550 ms later.
    if (SinceBurstStart(boat) < static_cast<int32_t>(kPairIntervalMs)) {
        return;
    }
    boat.gunBurstStart = CFrameTimer::gameTime;
    // The guns fire level however the boat pitches. A boat standing on end has no flat direction,
    // so a fixed one takes its place.
    const CVector forward = CVector{boat.GetForward().x, boat.GetForward().y, 0.0f}.NormalisedOr({0.0f, 1.0f, 0.0f});
    for (const CVector& mount : kGunMounts) {
        const CVector muzzle = boat.matrix.TransformPoint(mount);
        CVector end = muzzle + forward * kGunReach;
        // Scatter over the 60 units of reach: about 1.9 to either side in x and y, and about 2.6
        // in z. It is added before the aiming, which drops it again if a target is found.
        end.x += static_cast<float>(Random_Below(256) - 128) * 0.015f;
        end.y += static_cast<float>(Random_Below(256) - 128) * 0.015f;
        end.z += static_cast<float>(Random_Below(256) - 128) * 0.02f;
        AutoAimVehicleGun(&boat, boat.driver.Get(), muzzle, end);
        FireVehicleGunLine(muzzle, end, kBoatGunDamage);
    }
    CSoundFrontEnd::AddEntityEvent(boat.audioHandle, eSoundEvent::WeaponFired, 0.0f);
    // An empty count ends the burst too, rather than wrapping round to a long one.
    if (boat.gunShotsLeft <= 1) {
        boat.gunShotsLeft = kShotsPerBurst;
        boat.gunBurstStart = CFrameTimer::gameTime + kBurstRefillMs;
    } else {
        --boat.gunShotsLeft;
    }
}

// Moves the end of the line onto the best vehicle near it, or leaves it alone when none qualifies.
// The candidates are those within the line's flat length of its start, and at most fifteen of them
// are looked at.
void CWeaponSlot::AutoAimVehicleGun(CVehicle* vehicle, CEntity* ignored, const CVector& start, CVector& end) {
    const CVector line = end - start;
    const float flatLength = line.Length2D();
    // A vertical or empty line has no flat direction, and the divisions below need a length above
    // 0.
    if (flatLength <= 0.0f) {
        return;
    }
    const float slope = line.z / flatLength;
    const float lineLength = line.Length();
    std::array<CEntity*, kMaxCandidates> found{};
    const int count =
        CWorldGrid::CollectEntitiesNearPoint(start, flatLength, {.vehicles = true, .horizontalOnly = true}, found);
    const CVector flatUnit = CVector{line.x, line.y, 0.0f} / flatLength;
    // Distances, heights and bearings are taken from the shooter; the sideways miss from the line itself.
    const CVector origin = vehicle != nullptr ? vehicle->GetPosition() : start;
    CEntity* best = nullptr;
    float bestScore = kNoScore;
    for (int index = 0; index < count; ++index) {
        CVehicle* candidate = AsVehicle(found[static_cast<size_t>(index)]);
        if (candidate == nullptr || candidate == vehicle || candidate == ignored ||
            IsSkippedStatus(candidate->status) || candidate->vehicleFlags.Test(VehicleFlag::RoadBlockCrewPending)) {
            continue;
        }
        const CVector offset = candidate->GetPosition() - origin;
        const float t = offset.Length2D();
        // The height may differ from the line's by less than a third of the flat distance: at 30
        // units, by less than 10. This also drops a candidate directly above or below the shooter,
        // where t is 0.
        if (t <= 3.0f * std::abs(offset.z - t * slope)) {
            continue;
        }
        const CVector fromLine = candidate->GetPosition() - start;
        // The flat cross product with a unit vector gives the distance from the line, to either
        // side. A vehicle with a bound radius of 2.5 qualifies up to 7.5 away.
        const float sideways = std::abs(fromLine.x * flatUnit.y - fromLine.y * flatUnit.x);
        if (sideways >= 3.0f * candidate->GetBoundRadius() ||
            std::abs(candidate->GetPosition().z - end.z) >= kHeightTolerance) {
            continue;
        }
        // The bearing is taken in space: a vehicle above or below the line is further off it.
        const float distance = offset.Length();
        const float cosine = distance > 0.0f ? DotProduct(offset, line) / (distance * lineLength) : 0.0f;
        // Drops what lies behind the shooter, and also a candidate at the very same place, whose
        // cosine was set to 0.
        if (cosine <= 0.0f) {
            continue;
        }
        // Lower is better, and direction can outweigh distance: 40 units away with a cosine of
        // 0.99 scores 0.4 and beats 10 units away with 0.95, which scores 0.5. On a tie the one
        // found first stays.
        const float score = t * (1.0f - cosine);
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (best != nullptr) {
        end = best->GetPosition();
    }
}

// Traces one barrel's line and applies what it hits. The flash, the light and the tracer appear
// whether or not anything is struck.
void CWeaponSlot::FireVehicleGunLine(const CVector& start, const CVector& end, int32_t damage) {
    CParticlePool::AddParticle(eParticleType::MuzzleFlash, start, {});
    AddMuzzleLight(start);
    CCollisionContact contact;
    CEntity* hit = nullptr;
    const CWorldFilter filter{.buildings = true, .vehicles = true, .peds = true, .objects = true};
    const bool struck = CWorldGrid::FindFirstHitOnLine(start, end, contact, hit, filter) && hit != nullptr;
    CParticlePool::AddParticle(eParticleType::Tracer, start, (end - start) * kTracerSpeedFactor);
    if (!struck) {
        float level = 0.0f;
        if (CWaterSurface::GetWaterLevel(level, false, end + CVector{0.0f, 0.0f, kWaterProbeHeight}) && level < end.z) {
            const CVector splash{end.x, end.y, level};
            CParticlePool::AddParticle(eParticleType::WaterFoam, splash, {});
            CPositionalSound::Create(ePositionalSoundId::BulletHitWater, splash);
        }
        // A miss ends here, so the code below can rely on a hit entity.
        return;
    }
    if (CVehicle* vehicle = AsVehicle(hit)) {
        // Damage is dealt as that of an Uzi, per barrel: two hits from one pair add up to 30 with
        // the boat's value of 15.
        vehicle->TakeWeaponDamage(nullptr, WeaponType::Uzi, contact.point, static_cast<float>(damage));
    } else if (CPed* victim = AsPed(hit); victim != nullptr && !victim->IsDyingOrDead()) {
        const HitQuadrant quadrant = HitQuadrantFrom(*victim, start);
        Flinch(*victim, quadrant);
        victim->ApplyWeaponDamage(nullptr, WeaponType::Uzi, static_cast<HitPart>(contact.pieceB), quadrant,
                                  static_cast<float>(damage));
        if (victim->IsOnScreen()) {
            for (int drop = 0; drop < kBlood; ++drop) {
                CParticlePool::AddParticle(eParticleType::Blood,
                                           victim->GetPosition() + CVector{0.0f, 0.0f, kBloodHeight}, {});
            }
        }
    } else if (hit->IsBuilding()) {
        CParticlePool::AddParticle(eParticleType::WallDust, contact.point, {});
    }
    PlayHitSound(nullptr, hit, contact.point, false);
}
