#include "peds/Ped.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"
#include "world/physics/BodyMath.h"
#include "world/physics/Waking.h"

#include <algorithm>
#include <cmath>

namespace {

/// Whatever meets a point mass counts as this much heavier, so that people do not shove cars about.
constexpr float kAgainstPointMassFactor = 10.0f;
constexpr float kHeavyFactor = 2.0f;
// The player can push what holds them in. Above this mass, each further kilogram counts for less.
constexpr float kPushableMass = 2000.0f;
constexpr float kExcessMassRelief = 0.0002f;

/// A body slower than this only leans on the ped under it.
constexpr float kLeaningSpeed = 0.01f;
/// Shortens the lever arm of the player's vehicle, which spins less for it.
constexpr float kPlayerLeverScale = 0.8f;
constexpr float kRepeatPassTakenBack = -0.3f;

/// One body's part in an exchange. Speeds are along the contact normal.
struct Side {
    CPhysical& body;
    CVector point;            ///< The contact, relative to the body's position.
    float massFactor = 1.0f;  ///< How much heavier than it is the body counts.
    float mass = 0.0f;        ///< What the contact has to move, with that factor.
    float speed = 0.0f;       ///< Before the contact.
    float speedChange = 0.0f; ///< Made by the contact.

    float Impulse() const { return speedChange * mass; }
    /// What the real body is given.
    CVector Push(const CVector& normal) const { return normal * (Impulse() / massFactor); }
};

Side MakeSide(CPhysical& body, const CCollisionContact& contact, float massFactor) {
    const CVector point = LeverArm(body, contact);
    if (IsPointMass(body)) {
        return {body, point, massFactor, body.mass * massFactor, DotProduct(contact.normal, body.moveSpeed)};
    }
    return {body, point, massFactor, EffectiveMass(body, point, contact.normal, massFactor),
            DotProduct(contact.normal, body.GetPointSpeed(point))};
}

float MassFactor(const CPhysical& body, const CPhysical& partner) {
    if (IsPointMass(partner)) {
        return kAgainstPointMassFactor;
    }
    return body.physicsFlags.Test(PhysicsFlag::Heavy) ? kHeavyFactor : 1.0f;
}

/// The factor of the entity that `mover` runs into.
float StruckMassFactor(const CPhysical& struck, const CPhysical& mover) {
    if (IsPointMass(mover) && mover.IsPed() && mover.AsPed()->IsPlayer()) {
        const bool driverless =
            struck.IsVehicle() && (struck.status == EntityStatus::Abandoned || struck.status == EntityStatus::Wrecked);
        if (driverless || mover.flags.Test(EntityFlag::TouchingStatic)) {
            return 1.0f / (std::max(struck.mass - kPushableMass, 0.0f) * kExcessMassRelief + 1.0f);
        }
    }
    return MassFactor(struck, mover);
}

bool StandsOn(const CPhysical& body, const CPhysical& ground) {
    return body.IsPed() && body.AsPed()->ground.entity == &ground;
}

bool IsVehicleAgainstFurniture(const CPhysical& vehicle, const CPhysical& object) {
    return vehicle.IsVehicle() && object.IsObject() &&
           object.AsObject()->objectFlags.Test(ObjectFlag::SpecialFurniture);
}

float WeightedSpeed(float massA, float speedA, float massB, float speedB) {
    return (massA * speedA + massB * speedB) / (massA + massB);
}

/// Each side ends at the common speed, plus its bounce unless it has something static at its back.
void ShareSpeed(Side& a, Side& b, float commonSpeed) {
    const float bounce = (a.body.elasticity + b.body.elasticity) * 0.5f;
    for (Side* side : {&a, &b}) {
        const bool braced = side->body.flags.Test(EntityFlag::TouchingStatic);
        const float finalSpeed = braced ? commonSpeed : commonSpeed + (commonSpeed - side->speed) * bounce;
        side->speedChange = finalSpeed - side->speed;
    }
}

void ShareSpeedByMass(Side& a, Side& b) {
    ShareSpeed(a, b, WeightedSpeed(a.mass, a.speed, b.mass, b.speed));
}

void Give(const Side& side, const CVector& push) {
    if (IsImmovable(side.body)) {
        return;
    }
    side.body.AddMoveForceClamped(push);
    if (!IsPointMass(side.body)) {
        side.body.AddTurnForceAtPoint(push, side.point);
    }
}

void ScaleLevelPart(CVector& push, float factor) {
    push.x *= factor;
    push.y *= factor;
}

void ExchangeRigidWithPoint(Side& a, Side& b, const CVector& normal) {
    ShareSpeedByMass(a, b);
    const bool riding = StandsOn(b.body, a.body);
    if (!riding) {
        CVector push = a.Push(normal);
        push.z = std::max(push.z, 0.0f);
        Give(a, push);
    }
    CVector push = b.Push(normal);
    if (push.z < 0.0f) {
        push.z = 0.0f;
        if (std::abs(a.speed) < kLeaningSpeed) {
            ScaleLevelPart(push, 0.5f);
        }
    }
    if (riding) {
        ScaleLevelPart(push, 2.0f);
    }
    Give(b, push);
}

/// Keeps vehicles from climbing and spinning off each other. `normalZ` is that of the normal towards this side.
void TameVehiclePush(Side& side, CVector& push, float normalZ) {
    CPhysical& body = side.body;
    if (!body.IsVehicle() || body.flags.Test(EntityFlag::TouchingStatic)) {
        return;
    }
    if (normalZ < kGroundNormalZ) {
        push.z *= kVehicleWallLift;
    }
    if (body.status == EntityStatus::Player) {
        side.point *= kPlayerLeverScale;
    }
    if (CWorldGrid::repeatCollisionPass) {
        QueueImpulse(body, push * kRepeatPassTakenBack, side.point);
    }
}

/// Steps a body back, so that it moves again in a later pass with the speeds that it is about to get.
void UndoMove(CPhysical& body) {
    const auto reverse = [&body] {
        body.moveSpeed = -body.moveSpeed;
        body.turnSpeed = -body.turnSpeed;
    };
    reverse();
    body.AdvanceRotation();
    body.AdvancePosition();
    reverse();
    body.flags.Clear(EntityFlag::Moved);
}

void ExchangeRigidWithRigid(Side& a, Side& b, const CVector& normal) {
    ShareSpeedByMass(a, b);
    CVector pushA = a.Push(normal);
    CVector pushB = b.Push(normal);
    TameVehiclePush(a, pushA, normal.z);
    TameVehiclePush(b, pushB, -normal.z);
    Give(a, pushA);
    if (b.body.flags.Test(EntityFlag::Moved)) {
        UndoMove(b.body);
    }
    Give(b, pushB);
}

/// Only a ped that follows a route shoves another aside. Any other meets the second as a wall that never comes towards
/// it, and so stops even when it is caught up from behind.
void ExchangePointWithPoint(Side& a, Side& b, const CVector& normal) {
    const bool shoves = a.body.IsPed() && a.body.AsPed()->state == ePedState::FollowRoute;
    ShareSpeed(a, b, shoves ? WeightedSpeed(2.0f * a.mass, a.speed, b.mass, b.speed) : std::min(b.speed, 0.0f));
    Give(a, a.Push(normal));
    if (shoves) {
        Give(b, b.Push(normal));
    }
}

void ExchangePointWithRigid(Side& a, Side& b, const CVector& normal) {
    const bool unstoppable = IsUnstoppable(b.body);
    if (unstoppable) {
        ShareSpeed(a, b, b.speed);
    } else {
        ShareSpeedByMass(a, b);
    }
    const bool riding = StandsOn(a.body, b.body);
    CVector push = a.Push(normal);
    push.z = std::max(push.z, 0.0f);
    if (riding && !unstoppable) {
        ScaleLevelPart(push, 2.0f);
    }
    Give(a, push);
    if (!riding) {
        Give(b, b.Push(normal));
    }
}

bool Exchange(Side& a, Side& b, const CVector& normal) {
    if (!(a.speed < b.speed)) {
        return false;
    }
    if (IsPointMass(a.body) && IsPointMass(b.body)) {
        ExchangePointWithPoint(a, b, normal);
    } else if (IsPointMass(a.body)) {
        ExchangePointWithRigid(a, b, normal);
    } else if (IsPointMass(b.body)) {
        ExchangeRigidWithPoint(a, b, normal);
    } else {
        ExchangeRigidWithRigid(a, b, normal);
    }
    return true;
}

} // namespace

bool CPhysical::ExchangeImpulse(CPhysical& other, CCollisionContact& contact, float& impulseOnThis,
                                float& impulseOnOther) {
    // A pole must topple, not lift the vehicle.
    if (IsVehicleAgainstFurniture(*this, other) || IsVehicleAgainstFurniture(other, *this)) {
        contact.normal.z = 0.0f;
    }
    if (other.IsStatic() && !IsUnstoppable(other)) {
        const WakeResult result = HitRestingEntity(*this, other, contact, impulseOnThis, impulseOnOther);
        if (result != WakeResult::Woken) {
            return result == WakeResult::StoodFast;
        }
    }
    const bool plainMasses = IsPointMass(*this) && IsPointMass(other);
    Side a = MakeSide(*this, contact, plainMasses ? 1.0f : MassFactor(*this, other));
    Side b = MakeSide(other, contact, plainMasses ? 1.0f : StruckMassFactor(other, *this));
    if (!Exchange(a, b, contact.normal)) {
        return false;
    }
    impulseOnThis = a.Impulse();
    impulseOnOther = -b.Impulse();
    return true;
}
