#pragma once

// The rigid-body arithmetic that impulses, friction and springs share. Points are relative to the body's position.

#include "world/physics/Physical.h"

/// A contact normal with a smaller z belongs to a wall rather than to the ground.
constexpr float kGroundNormalZ = 0.7f;
/// The share of a wall's vertical impulse that a vehicle gets, so that it does not climb what it hits.
constexpr float kVehicleWallLift = 0.3f;

inline bool IsPointMass(const CPhysical& body) {
    return body.flags.Test(EntityFlag::PointMass);
}

inline bool IsImmovable(const CPhysical& body) {
    return body.physicsFlags.Test(PhysicsFlag::Immovable);
}

/// Moves on its own course and pushes everything aside, like a train.
inline bool IsUnstoppable(const CPhysical& body) {
    return IsImmovable(body) && !body.physicsFlags.Test(PhysicsFlag::FixedObstacle);
}

inline CVector LeverArm(const CPhysical& body, const CCollisionContact& contact) {
    return contact.point - body.GetPosition();
}

inline CVector FromCentreOfMass(const CPhysical& body, const CVector& point) {
    return point - body.matrix.RotateVector(body.centreOfMass);
}

/// The mass that a push along `direction` meets at the point, were the body `factor` times as heavy.
inline float EffectiveMass(const CPhysical& body, const CVector& point, const CVector& direction, float factor = 1.0f) {
    const float leverage = CrossProduct(FromCentreOfMass(body, point), direction).LengthSquared();
    return 1.0f / (leverage / (body.turnMass * factor) + 1.0f / (body.mass * factor));
}

/// The change of turn speed that an impulse at the point makes.
inline CVector TurnFromImpulse(const CPhysical& body, const CVector& impulse, const CVector& point) {
    return CrossProduct(FromCentreOfMass(body, point), impulse) / body.turnMass;
}

inline void ApplyImpulse(CPhysical& body, const CVector& impulse, const CVector& point) {
    body.AddMoveForceClamped(impulse);
    body.AddTurnForceAtPoint(impulse, point);
}

/// Leaves the impulse for the next control step.
inline void QueueImpulse(CPhysical& body, const CVector& impulse, const CVector& point) {
    body.moveFriction += impulse / body.mass;
    body.turnFriction += TurnFromImpulse(body, impulse, point);
}

/// Throws a rigid body back off something that does not give way.
void Rebound(CPhysical& body, const CCollisionContact& contact, float impulse);
