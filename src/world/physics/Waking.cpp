/*
 * Settles what happens when a moving body runs into an entity at rest: it breaks, holds or starts
 * to move. HitRestingEntity bundles its arguments into a Hit and hands it to the point-mass path,
 * which uses just the body's linear speed, or to the rigid-body path, which works at the contact
 * point. A path that returns a WakeResult has finished the collision. One that returns nullopt
 * leaves the shared tail to look at whether the entity is still static. Impulses go back through
 * the caller's references, and paths that don't write them leave the caller's values as they were.
 */
#include "world/physics/Waking.h"

#include "base/Random.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/scenery/GlassShards.h"
#include "frontend/Stats.h"
#include "gameplay/pickups/PickupSystem.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/ModelIndices.h"
#include "world/ModelTraits.h"
#include "world/objects/Object.h"
#include "world/physics/BodyMath.h"

#include <optional>

namespace {

/// The share of its impulse that a body feels when it smashes through an object.
constexpr float kSmashThroughShare = 0.2f;

constexpr int kViolencePerHit = 2;
/// Each hit adds from one to two times this much to the damage statistic.
constexpr int kDamagePerHit = 30;

constexpr CVector kSpillOffset = {0.0f, 0.0f, -0.5f};
constexpr int kMeterCashLimit = 100;

/// One body's hit on a resting entity. Each step gives the result when the hit ends there.
struct Hit {
    CPhysical& body;
    CPhysical& resting;
    const CCollisionContact& contact;
    float& impulseOnBody;
    float& impulseOnResting;
};

void BlamePlayer() {
    GetCurrentPlayerInfo().violenceCount += kViolencePerHit;
    gStats.propertyDamage += static_cast<float>(kDamagePerHit + Random_Below(kDamagePerHit));
}

void CrackIfGlass(CObject& object, float impulse) {
    if (IsWindowGlassModel(object.modelIndex)) {
        CGlassShards::CrackWindow(object, impulse);
    }
}

// Must run after impulseOnResting is written, since the break uses it. True tells the caller to
// leave the AtRest flag alone.
bool ShatterIfGlass(const Hit& hit, CObject& object) {
    if (!IsWindowGlassModel(object.modelIndex)) {
        return false;
    }
    CGlassShards::BreakWindowAt(object, hit.body.moveSpeed, hit.contact.point, false, hit.impulseOnResting);
    return true;
}

/// The first time that it is knocked loose, a hydrant bursts and a parking meter spills its coins.
void MarkKnockedLoose(CObject& object) {
    // For an explosive object the flag means that it has gone off.
    if (object.objectFlags.Test(ObjectFlag::Hit) || IsExplosiveObjectModel(object.modelIndex)) {
        return;
    }
    const CVector foot = object.GetPosition() + kSpillOffset;
    if (CModelIndices::Is(object.modelIndex, ModelEntry::FireHydrant)) {
        CEffectEmitters::CreateSimple(EmitterType::HydrantSpout, foot, true);
        CEffectEmitters::CreateSimple(EmitterType::HydrantSpray, foot, true);
    } else if (CModelIndices::IsAnyOf(object.modelIndex, {ModelEntry::ParkingMeter, ModelEntry::ParkingMeterG})) {
        CPickupSystem::DropMoney(foot, Random_Below(kMeterCashLimit));
    }
    object.objectFlags.Set(ObjectFlag::Hit);
}

// The contact normal points towards the body, so approach is below zero here and the impulse comes
// out positive. With an effective mass of 100, an approach of -0.2 and an elasticity of 0.05 the
// impulse is 100 * 0.2 * 1.05 = 21; if the body touches something static the bounce is left out
// and it is 20.
std::optional<WakeResult> RamObject(const Hit& hit, CObject& object, const CVector& point, float approach) {
    CPhysical& body = hit.body;
    const float bounce = body.flags.Test(EntityFlag::TouchingStatic) ? 1.0f : 1.0f + body.elasticity;
    const float impulse = -EffectiveMass(body, point, hit.contact.normal) * approach * bounce;
    hit.impulseOnBody = hit.impulseOnResting = impulse;

    if (object.IsHarmedBy(impulse)) {
        object.ApplyCollisionDamage(&hit.contact, impulse);
        // An object that lost its collision to the damage has given way. The body is slowed by a
        // fifth of the impulse, 10 out of 50, while impulseOnBody still reports all 50.
        if (!object.IsCollidable()) {
            if (!IsImmovable(body)) {
                ApplyImpulse(body, hit.contact.normal * (kSmashThroughShare * impulse), point);
            }
            return WakeResult::NoEffect;
        }
    }
    // A body that is stuck uproots whatever holds it.
    if ((impulse <= object.uprootLimit && !body.flags.Test(EntityFlag::Stuck)) || IsImmovable(object)) {
        CrackIfGlass(object, impulse);
        Rebound(body, hit.contact, impulse);
        return WakeResult::StoodFast;
    }
    if (!ShatterIfGlass(hit, object)) {
        object.flags.Clear(EntityFlag::AtRest);
    }
    MarkKnockedLoose(object);
    return std::nullopt;
}

std::optional<WakeResult> HitWithRigidBody(const Hit& hit) {
    const CVector point = LeverArm(hit.body, hit.contact);
    const float approach = DotProduct(hit.contact.normal, hit.body.GetPointSpeed(point));
    // Written as a negation so that a NaN approach also ends here, along with a body that is
    // moving away. Both impulses stay unwritten.
    if (!(approach < 0.0f)) {
        return std::nullopt;
    }
    if (CObject* object = hit.resting.AsObject()) {
        return RamObject(hit, *object, point, approach);
    }
    if (!IsImmovable(hit.resting)) {
        hit.resting.flags.Clear(EntityFlag::AtRest);
        BlamePlayer();
    }
    return std::nullopt;
}

// impulseOnBody must already hold the approach speed times the mass, so dividing by the mass gives
// the speed back. An approach of -0.3 with an elasticity of 0.1 adds 0.33 along the normal, and
// the body leaves at 0.03.
WakeResult BouncePointMass(const Hit& hit) {
    CPhysical& body = hit.body;
    if (!IsImmovable(body)) {
        body.moveSpeed += hit.contact.normal * ((1.0f + body.elasticity) * hit.impulseOnBody / body.mass);
    }
    return WakeResult::StoodFast;
}

std::optional<WakeResult> HitWithPointMass(const Hit& hit) {
    const float approach = DotProduct(hit.contact.normal, hit.body.moveSpeed);
    if (!(approach < 0.0f)) {
        return std::nullopt;
    }
    const float impulse = -approach * hit.body.mass;
    const bool immovable = IsImmovable(hit.resting);
    if (CObject* object = hit.resting.AsObject()) {
        hit.impulseOnBody = hit.impulseOnResting = impulse;
        if (impulse <= object->uprootLimit) {
            CrackIfGlass(*object, impulse);
            return BouncePointMass(hit);
        }
        if (!ShatterIfGlass(hit, *object) && !immovable) {
            object->flags.Clear(EntityFlag::AtRest);
            BlamePlayer();
        }
    } else if (!immovable) {
        hit.resting.flags.Clear(EntityFlag::AtRest);
    }
    if (!immovable) {
        return std::nullopt;
    }
    // Reached by an immovable entity, objects above their uprootLimit included. The body takes the
    // whole impulse, and the value stored earlier for the resting side is cleared.
    hit.impulseOnBody = impulse;
    hit.impulseOnResting = 0.0f;
    return BouncePointMass(hit);
}

} // namespace

WakeResult HitRestingEntity(CPhysical& body, CPhysical& resting, const CCollisionContact& contact, float& impulseOnBody,
                            float& impulseOnResting) {
    const Hit hit = {body, resting, contact, impulseOnBody, impulseOnResting};
    if (const std::optional<WakeResult> result = IsPointMass(body) ? HitWithPointMass(hit) : HitWithRigidBody(hit)) {
        return *result;
    }
    if (resting.IsStatic()) {
        return WakeResult::NoEffect;
    }
    if (!IsImmovable(resting)) {
        resting.LinkToMovingList();
    }
    return WakeResult::Woken;
}
