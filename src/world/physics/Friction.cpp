/*
 * Turns sliding at a contact into drag, which is queued in the body's friction and leaves
 * moveSpeed untouched. FrictionAgainstFixed slows one body against fixed ground, while
 * ContactFriction draws two bodies towards a common sliding speed. Both look only at the speed
 * across the normal, limit this body's drag by adhesion and time step, and return false when they
 * queue nothing.
 */
#include "base/FrameTimer.h"
#include "effects/particles/ParticlePool.h"
#include "world/collision/SurfaceGripTable.h"
#include "world/physics/BodyMath.h"

#include <algorithm>

namespace {

/// A rigid body holds on to fixed ground by this much more than the adhesion says.
constexpr float kRigidGripFactor = 1.5f;

constexpr float kSparkSpeed = 0.1f;
constexpr int kNumSparks = 4;
constexpr float kSparkSpeedShare = 0.25f;

/// The body's speed at the contact, across the normal.
CVector SlideOf(const CPhysical& body, const CCollisionContact& contact) {
    const CVector speed = IsPointMass(body) ? body.moveSpeed : body.GetPointSpeed(LeverArm(body, contact));
    // With a normal of (0, 0, 1), a speed of (0.3, 0, -0.1) leaves a slide of (0.3, 0, 0).
    return speed - contact.normal * DotProduct(contact.normal, speed);
}

float MassAlong(const CPhysical& body, const CCollisionContact& contact, const CVector& direction) {
    return IsPointMass(body) ? body.mass : EffectiveMass(body, LeverArm(body, contact), direction);
}

void QueueFriction(CPhysical& body, const CCollisionContact& contact, const CVector& impulse) {
    if (IsPointMass(body)) {
        // moveFriction holds a change of speed, so the impulse is divided by the mass.
        body.moveFriction += impulse / body.mass;
    } else {
        QueueImpulse(body, impulse, LeverArm(body, contact));
    }
}

bool StrikesSparks(const CCollisionContact& contact) {
    return contact.surfaceB != SurfaceKind::Grass && contact.surfaceB != SurfaceKind::Mud &&
           CSurfaceGripTable::GripGroup(contact.surfaceA) == AdhesionGroup::Hard;
}

} // namespace

bool CPhysical::FrictionAgainstFixed(const CCollisionContact& contact, float adhesion) {
    const CVector slide = SlideOf(*this, contact);
    const float speed = slide.Length();
    if (!(speed > 0.0f)) {
        return false;
    }
    const CVector direction = slide / speed;
    if (IsPointMass(*this)) {
        // Capping at the present speed lets friction stop the slide but not reverse it. With a
        // mass of 70, an adhesion of 7 and a time step of 1, the loss is at most 0.1.
        const float slowing = std::min(speed, CFrameTimer::timeStep / mass * adhesion);
        // The z part is left out, so friction on a slope does not change a point mass's vertical
        // speed.
        moveFriction.x -= direction.x * slowing;
        moveFriction.y -= direction.y * slowing;
        return true;
    }
    const float impulse = std::min(mass * speed, adhesion * kRigidGripFactor * CFrameTimer::timeStep);
    QueueFriction(*this, contact, direction * -impulse);
    if (speed > kSparkSpeed && StrikesSparks(contact)) {
        for (int i = 0; i < kNumSparks; ++i) {
            CParticlePool::AddParticle(eParticleType::ScrapeSpark, contact.point, slide * kSparkSpeedShare);
        }
    }
    return true;
}

bool CPhysical::ContactFriction(CPhysical& other, const CCollisionContact& contact, float adhesion) {
    if ((IsVehicle() && IsPointMass(other)) || (other.IsVehicle() && IsPointMass(*this))) {
        return false;
    }
    const CVector slide = SlideOf(*this, contact);
    const float speed = slide.Length();
    const float otherSpeed = SlideOf(other, contact).Length();
    // Without a slide the zero vector is kept, which avoids dividing by zero.
    const CVector direction = speed > 0.0f ? slide / speed : slide;
    const float ownMass = MassAlong(*this, contact, direction);
    const float otherMass = MassAlong(other, contact, direction);
    // Two masses of 100 sliding at 0.4 and 0.2 share 0.3, so this body is given -10 and the other
    // +10; a limit of 4 would cut rigid bodies to -4 and +4.
    const float commonSpeed = (ownMass * speed + otherMass * otherSpeed) / (ownMass + otherMass);
    // Only a body that slides faster than the common speed sets off the exchange, so it can only
    // be slowed here.
    if (!(speed > commonSpeed)) {
        return false;
    }
    const float limit = CFrameTimer::timeStep * adhesion;
    const float drag = (commonSpeed - otherSpeed) * otherMass;
    const bool betweenPointMasses = IsPointMass(*this) && IsPointMass(other);
    QueueFriction(*this, contact, direction * std::max((commonSpeed - speed) * ownMass, -limit));
    QueueFriction(other, contact, direction * (betweenPointMasses ? drag : std::min(drag, limit)));
    return true;
}
