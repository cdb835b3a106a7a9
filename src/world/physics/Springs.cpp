#include "base/FrameTimer.h"
#include "world/physics/BodyMath.h"

#include <algorithm>
#include <cmath>

namespace {

/// Springs would overshoot in a longer step.
constexpr float kMaxSpringStep = 3.0f;
/// A spring of strength 1 carries the body's weight when it is half compressed.
constexpr float kSpringScale = 0.016f;
constexpr float kHeavySpringFactor = 0.75f;
constexpr float kHeavyDampingFactor = 2.0f;
constexpr float kMaxDamping = 0.25f;
/// The damper stays just weaker than its spring, so that it never pulls the wheel into the ground.
constexpr float kMaxDampingOfSpring = 0.999f;

float SpringStep() {
    return std::min(CFrameTimer::timeStep, kMaxSpringStep);
}

float SpringForce(const CPhysical& body, float strength, float compression, float bias) {
    return strength * kSpringScale * (1.0f - compression) * bias * body.mass * SpringStep();
}

/// Takes `damped` off the speed, but never reverses or increases it.
float DampingSpeedChange(float speed, float damped) {
    if (damped > 0.0f) {
        return -std::clamp(speed, 0.0f, damped);
    }
    return damped < 0.0f ? -std::clamp(speed, damped, 0.0f) : 0.0f;
}

} // namespace

bool CPhysical::ApplySpringForce(const CVector& direction, const CVector& point, float& force, float strength,
                                 float compression, float bias) {
    if (compression < 1.0f) {
        force = SpringForce(*this, strength, compression, bias);
        ApplyImpulse(*this, direction * -force, point);
    }
    return true;
}

bool CPhysical::ApplySpringCollision(const CVector& direction, const CVector& point, const CVector& normal,
                                     float& force, float strength, float compression, float bias) {
    if (compression < 1.0f) {
        const CVector push = DotProduct(normal, direction) > 0.0f ? -normal : normal;
        force = SpringForce(*this, strength, compression, bias);
        if (physicsFlags.Test(PhysicsFlag::Heavy)) {
            force *= kHeavySpringFactor;
        }
        ApplyImpulse(*this, push * force, point);
    }
    return true;
}

bool CPhysical::ApplySpringDampening(const CVector& direction, const CVector& point, const CVector& contactSpeed,
                                     float damping, float springForce) {
    const float weighting = physicsFlags.Test(PhysicsFlag::Heavy) ? kHeavyDampingFactor : 1.0f;
    const float share = std::clamp(SpringStep() * damping * weighting, -kMaxDamping, kMaxDamping);
    const float change =
        DampingSpeedChange(DotProduct(direction, GetPointSpeed(point)), share * DotProduct(direction, contactSpeed));
    const float impulse =
        std::min(EffectiveMass(*this, point, direction) * change, std::abs(springForce) * kMaxDampingOfSpring);
    ApplyImpulse(*this, direction * impulse, point);
    return true;
}
