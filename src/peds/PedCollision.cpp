// The pedestrian's side of the collision passes: finding the ground under its feet, and the contacts of its body.

#include <algorithm>
#include <cmath>
#include <span>

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "peds/Ped.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionTests.h"
#include "world/collision/SurfaceGripTable.h"

namespace {

/// How far, in each time step, a walking pedestrian follows ground that drops away.
constexpr float kGroundFollow = 0.15f;
/// Its probe starts this far below its origin, which limits the step that it can take upwards.
constexpr float kWalkingProbeDrop = 0.25f;

// Units walked after which the cached ground triangle is no longer trusted.
constexpr float kCacheRange = 1.0f;
// A wandering ped may cover twice the distance before its ground is looked up afresh.
constexpr float kWanderCacheRange = 2.0f;

// Landings up to these speeds do no harm.
constexpr float kSafeSinkSpeed = 0.25f;
// This limit on horizontal speed is waived for a ped struck by a vehicle; the limit on sinking
// still holds for him.
constexpr float kSafeSkidSpeed = 0.66f;
constexpr float kHeavyFallDamage = 15.0f;

bool IsBoat(const CEntity& entity) {
    return entity.IsVehicle() && entity.AsVehicle()->IsBoat();
}

/// From the body down to the feet; further for a pedestrian that was walking.
CCollisionLine GetFootProbe(const CPed& ped) {
    // Starts as a line from the origin down to the feet. For a walking ped both ends move down:
    // the start to limit steps upwards, the end to keep hold of ground that falls away.
    CCollisionLine probe = {ped.GetPosition(), ped.GetPosition()};
    probe.end.z -= kPedFeetOffset;
    if (ped.pedFlags.Test(PedFlag::WasOnGround)) {
        probe.start.z -= kWalkingProbeDrop;
        probe.end.z -= kGroundFollow * CFrameTimer::timeStep;
    }
    return probe;
}

bool StandOnCachedGround(CPed& ped) {
    const CCollisionLine probe = GetFootProbe(ped);
    CVector hit;
    if (!CCollisionTests::VerticalSegmentHitsTriangle(probe.start, probe.end.z, ped.ground.triangle, hit)) {
        return false;
    }
    // Success does all that a full test would for height, vertical speed and the ground flag. The
    // cached flag then makes the footing search skip the remaining entities.
    ped.StandAtHeight(hit.z);
    ped.moveSpeed.z = 0.0f;
    ped.pedFlags.Set({PedFlag::OnCachedGround, PedFlag::OnGround});
    return true;
}

void BeginGroundTest(CPed& ped) {
    ped.ground.entity = nullptr;
    // Last step's contact moves into the walking flag before the cache is tried, because the
    // length of the foot probe depends on it.
    if (ped.pedFlags.Test(PedFlag::OnGround)) {
        ped.pedFlags.Clear(PedFlag::OnGround);
        ped.pedFlags.Set(PedFlag::WasOnGround);
    }
    ped.flags.Set(EntityFlag::GroundTested);
    // Adds up the horizontal way walked. At a speed of 0.05 and a time step of 1, the cache range
    // of 1 is used up after 20 steps.
    ped.ground.distanceSinceTest += CFrameTimer::timeStep * ped.moveSpeed.Length2D();
    ped.pedFlags.Clear(PedFlag::OnCachedGround);

    const float range = ped.state == ePedState::Wander ? kWanderCacheRange : kCacheRange;
    // The cached test must stay last, as it moves the ped when it succeeds. The player never uses
    // the cache. If it is not used, the triangle is dropped and the distance starts again from 0.
    if (ped.IsPlayer() || ped.ground.distanceSinceTest >= range || !StandOnCachedGround(ped)) {
        ped.ground.triangle.valid = false;
        ped.ground.distanceSinceTest = 0.0f;
        ped.pedFlags.Clear(PedFlag::OnSteepSlope);
    }
}

bool CanFeetReach(const CPed& ped, const CEntity& other) {
    const float follow = kGroundFollow * CFrameTimer::timeStep;
    // A cheap test ahead of the exact probe: a sphere spans the space from the origin to the feet,
    // plus the follow distance.
    CSphere3D legs = {ped.GetPosition(), kPedFeetOffset / 2.0f + follow};
    legs.centre.z -= kPedFeetOffset / 2.0f;
    if (ped.pedFlags.Test(PedFlag::WasOnGround)) {
        // A deck is followed twice as far down, and the sphere grows by as much.
        const float drop = IsBoat(other) ? 2.0f * follow : follow;
        legs.centre.z -= drop;
        if (IsBoat(other)) {
            legs.radius += drop;
        }
    }
    return other.BoundingSphereNearPoint(legs.centre, legs.radius);
}

bool ProbeFeet(const CPed& ped, const CEntity& other, CCollisionContact& hit, CStoredTriangle& triangle) {
    CCollisionLine probe = GetFootProbe(ped);
    // The lambda sees `probe` by reference, so its second call tests the line as lengthened below.
    const auto hits = [&] {
        float fraction = 1.0f;
        return CCollisionTests::VerticalLineModelNearestHit(probe, other.matrix, other.GetColModel(), hit, fraction,
                                                            false, &triangle);
    };
    if (hits()) {
        return true;
    }
    // A deck sinks away under the feet faster than any ground.
    probe.end.z -= kGroundFollow * CFrameTimer::timeStep;
    return IsBoat(other) && ped.pedFlags.Test(PedFlag::WasOnGround) && hits();
}

bool HasBetterGround(const CPed& ped, const CEntity& other, const CCollisionContact& hit) {
    const float clearance = IsBoat(other) ? 3.0f * kPedFeetOffset : kPedFeetOffset;
    // Ground already found in this pass is kept if it lies at least as high as the new hit. A deck
    // is preferred more strongly: the other ground must lie two feet offsets above it to win,
    // since the ped's origin is already one offset above that ground.
    return ped.pedFlags.Test(PedFlag::OnGround) && ped.GetPosition().z >= hit.point.z + clearance;
}

void StandOn(CPed& ped, CEntity& other, const CCollisionContact& hit, const CStoredTriangle& triangle) {
    ped.pedFlags.Set(PedFlag::OnBoat, IsBoat(other));
    if (other.IsVehicle() || other.IsObject()) {
        ped.ground.entity = other.AsPhysical();
        // Remembers where on the entity the ped stands, as a distance from the entity's position
        // in world axes.
        ped.ground.offset = hit.point - other.GetPosition();
        // A triangle that can move is not worth keeping.
        ped.ground.triangle = {};
    } else {
        ped.pedFlags.Clear(PedFlag::MayClimbAshore);
        ped.ground.triangle = triangle;
    }
    ped.StandAtHeight(hit.point.z);
    ped.groundSurface = hit.surfaceB;
    if (hit.surfaceB == SurfaceKind::SteepSlope) {
        ped.pedFlags.Set(PedFlag::OnSteepSlope);
        ped.damageNormal = hit.normal;
    }
}

void LandHard(CPed& ped, CEntity& ground, SurfaceKind surface) {
    const CVector speed = ped.moveSpeed;
    // Horizontal and downward speed each hurt only beyond 0.25. Landing at 0.75 across and 0.35
    // down gives 50 + 30 = 80, and half of that, 40, on soft ground.
    const float skidDamage = std::max(speed.Length2D() - kSafeSinkSpeed, 0.0f) * 100.0f;
    float damage = skidDamage + std::max(-kSafeSinkSpeed - speed.z, 0.0f) * 300.0f;
    if (CSurfaceGripTable::IsSoftGroundKind(surface)) {
        damage /= 2.0f;
    }
    // With next to no horizontal speed there is no direction to derive a side from, so a fixed one
    // is used.
    const bool straightDown = std::max(std::abs(speed.x), std::abs(speed.y)) <= 0.01f;
    ped.ApplyWeaponDamage(&ground, WeaponType::Fall, HitPart::Torso,
                          straightDown ? HitQuadrant::Back : ped.GetHitQuadrant(speed.XY()), damage);
    if (ped.IsPlayer() && skidDamage > 5.0f) {
        ped.RequestSpeech(SpeechPhrase::HardLanding);
        CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::HardLanding);
    }
}

void TakeLandingDamage(CPed& ped, CEntity& ground, SurfaceKind surface) {
    const bool slowEnough =
        (ped.pedFlags.Test(PedFlag::StruckByVehicle) || ped.moveSpeed.Length2D() <= kSafeSkidSpeed) &&
        ped.moveSpeed.z >= -kSafeSinkSpeed;
    // Ground that was already the last collider does not hurt by speed again. The flat damage
    // below can still apply if the falling animation is present and the ped sinks fast enough.
    if (!slowEnough && ped.lastCollider != &ground) {
        LandHard(ped, ground, surface);
    } else if (ped.FindAnim(AnimId::FallFall) != nullptr &&
               ped.moveSpeed.z < -2.0f * kGravity * CFrameTimer::timeStep) {
        ped.ApplyWeaponDamage(&ground, WeaponType::Fall, HitPart::Torso, HitQuadrant::Back, kHeavyFallDamage);
    }
}

/// True when the feet meet `other`.
bool FindFooting(CPed& ped, CEntity& other) {
    if (other.IsPed() || ped.physicsFlags.TestAny({PhysicsFlag::PairExcluded, PhysicsFlag::BeingShifted})) {
        return false;
    }
    // The flag keeps the preparation from running again for each entity tested; a second run would
    // clear the ground just found.
    if (!ped.flags.Test(EntityFlag::GroundTested)) {
        BeginGroundTest(ped);
    }
    CCollisionContact hit;
    CStoredTriangle triangle;
    if (ped.pedFlags.Test(PedFlag::OnCachedGround) || !CanFeetReach(ped, other) ||
        !ProbeFeet(ped, other, hit, triangle)) {
        return false;
    }
    if (!HasBetterGround(ped, other, hit)) {
        StandOn(ped, other, hit, triangle);
    }
    // Must come before the vertical speed is zeroed, since the damage is worked out from it. A ped
    // that was walking takes none.
    if (!ped.pedFlags.Test(PedFlag::WasOnGround)) {
        TakeLandingDamage(ped, other, hit.surfaceB);
    }
    ped.moveSpeed.z = 0.0f;
    ped.pedFlags.Set(PedFlag::OnGround);
    return true;
}

/// Makes a wall push a walking pedestrian aside rather than up, and a low ceiling push the player back.
void LevelContact(CPed& ped, CCollisionContact& contact) {
    if (ped.IsPlayer() && contact.normal.z < -0.99f) {
        // The new normal points against the player's own motion, so the ceiling stops him instead
        // of pressing him into the ground. The lower bound of 0.001 avoids a division by zero when
        // he stands still.
        contact.normal = {-ped.moveSpeed.XY() / std::max(ped.moveSpeed.Length2D(), 0.001f), 0.0f};
        ped.matrix.position.z -= 0.05f;
        ped.pedFlags.Set(PedFlag::HeadAgainstCeiling);
    } else {
        // Stretches the horizontal part to length 1 before normalising again. A normal of (0.6, 0,
        // 0.8) becomes about (0.78, 0, 0.62), which pushes more sideways and less up. A purely
        // vertical normal stays vertical.
        contact.normal = CVector(contact.normal.XY().NormalisedOr({}), contact.normal.z).Normalised();
    }
    if (contact.surfaceB == SurfaceKind::SteepSlope) {
        ped.pedFlags.Set(PedFlag::OnSteepSlope);
    }
}

} // namespace

int CPed::CollideWithEntity(CEntity& other, CContactBuffer& contacts) {
    if (!IsCollidable() && !physicsFlags.Test(PhysicsFlag::TestOnly)) {
        return 0;
    }
    // Footing comes first because it may change the ped's height, and the body test below uses the
    // matrix with that height.
    const bool standsOnIt = FindFooting(*this, other);
    const int count = CCollisionTests::ModelVsModel(matrix, GetColModel(), other.matrix, other.GetColModel(), contacts);
    if (standsOnIt || count > 0) {
        RecordCollisionWith(other);
        if (CPhysical* body = other.AsPhysical()) {
            body->RecordCollisionWith(*this);
        }
    }
    if (count > 0 && (other.IsBuilding() || other.IsStatic())) {
        flags.Set(EntityFlag::TouchingStatic);
        // Contacts of a ped in the air keep their normals; only one that was walking has them
        // levelled.
        if (pedFlags.Test(PedFlag::WasOnGround)) {
            for (CCollisionContact& contact : std::span(contacts).first(count)) {
                LevelContact(*this, contact);
            }
        }
    }
    return count;
}

void CPed::StandAtHeight(float groundZ) {
    const float height = groundZ + kPedFeetOffset;
    // After a bump against a ceiling the ped may only be moved down. The first lower height clears
    // the flag, and from then on it can rise again.
    if (!pedFlags.Test(PedFlag::HeadAgainstCeiling) || height < GetPosition().z) {
        matrix.position.z = height;
        pedFlags.Clear(PedFlag::HeadAgainstCeiling);
    }
}

HitQuadrant CPed::GetHitQuadrant(const CVector2D& direction) const {
    return GetHitQuadrantForHeading(direction, heading);
}

HitQuadrant GetHitQuadrantForHeading(const CVector2D& direction, float heading) {
    // The added 45 degrees centres each quadrant on an axis. A direction equal to the heading
    // gives 45 / 90 = 0.5, hence quadrant 0, and so does anything less than 45 degrees to either
    // side.
    float angle = WrapRadiansClamped(direction.Heading() + kQuarterPi - heading);
    if (angle < 0.0f) {
        angle += kTwoPi;
    }
    // The remainder covers an angle that rounding has brought up to a full turn: 4 becomes 0
    // again.
    return static_cast<HitQuadrant>(SaturatingCast<int>(angle / kHalfPi) % 4);
}
