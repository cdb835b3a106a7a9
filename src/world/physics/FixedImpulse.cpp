/*
 * Answers a body's contact with something that does not yield, where the normal points towards the
 * body and a negative approach speed means that it is moving in. ImpulseAgainstFixed adds a rigid
 * body's changes to the caller's sums and leaves its speeds alone, so several contacts can be
 * judged from the same speeds. SimpleImpulseAgainstFixed applies its impulse at once through
 * Rebound, so a later contact sees the new speeds. A point mass loses its inward speed at once in
 * both. Each returns false, with the impulse unwritten, when the body is not approaching.
 */
#include "base/FrameTimer.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ModelIndices.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"
#include "world/physics/BodyMath.h"

#include <cmath>

namespace {

/// A body slower than these speeds, times the time step, lies on the contact and gets no bounce from it.
struct RestingContact {
    float levelSpeed = 0.0f;
    float verticalSpeed = 0.0f;
    float cancelled = 0.0f; ///< The share of the approach speed that the contact takes away.
};

// With 0.98, an approach of -0.01 is left at about -0.0002 along the normal, so the body settles
// instead of hopping.
constexpr RestingContact kRestingObject = {0.008f, 0.016f, 0.98f};
constexpr RestingContact kRestingBoat = {0.0096f, 0.0192f, 0.8f};
constexpr RestingContact kRestingBike = {0.0104f, 0.0208f, 0.8f};
constexpr RestingContact kRestingOnRoof = {0.0088f, 0.0176f, 0.92f};

constexpr float kUpsideDownZ = -0.3f;
/// A boat bounces harder off anything steeper than this.
constexpr float kQuayNormalZ = 0.5f;

// A vehicle is pushed away more, and spun less, than its impulse says.
constexpr float kVehiclePush = 1.2f;
constexpr float kVehicleSpin = 0.8f;
constexpr float kSlowVehicleSpeedSquared = 0.1f;

/// Null for a body that always bounces.
const RestingContact* RestingContactOf(const CPhysical& body) {
    if (body.IsObject()) {
        return body.flags.Test(EntityFlag::FrictionApplied) ? nullptr : &kRestingObject;
    }
    const CVehicle* vehicle = body.AsVehicle();
    if (vehicle == nullptr || vehicle->physicsFlags.Test(PhysicsFlag::InWater)) {
        return nullptr;
    }
    if (vehicle->IsBoat()) {
        return &kRestingBoat;
    }
    // A bike in any other state falls through to the roof test, as a car does.
    if (vehicle->IsBike() && (vehicle->status == EntityStatus::Abandoned || vehicle->IsWrecked())) {
        return &kRestingBike;
    }
    // A vehicle on its side has an up.z near 0 and still bounces; it must tip past about 107
    // degrees to count as lying on its roof.
    return vehicle->GetUp().z < kUpsideDownZ ? &kRestingOnRoof : nullptr;
}

bool IsSlowerThan(const CVector& speed, const RestingContact& limits) {
    const float level = limits.levelSpeed * CFrameTimer::timeStep;
    // Each axis is tested alone, and the limits grow with the time step: at a step of 2, an object
    // rests below 0.016 on x and y and below 0.032 on z.
    return std::abs(speed.x) < level && std::abs(speed.y) < level &&
           std::abs(speed.z) < limits.verticalSpeed * CFrameTimer::timeStep;
}

/// The change of speed at the contact, as a multiple of the approach speed.
float BounceFactor(const CPhysical& body, const CCollisionContact& contact) {
    // The test reads the speed of the body, not of the contact point, so a body that spins in
    // place can count as resting.
    if (const RestingContact* resting = RestingContactOf(body);
        resting != nullptr && IsSlowerThan(body.moveSpeed, *resting)) {
        return resting->cancelled;
    }
    const bool fendedOff = body.IsVehicle() && body.AsVehicle()->IsBoat() &&
                           (contact.surfaceB == SurfaceKind::Timber || contact.normal.z < kQuayNormalZ);
    // The 1 cancels the approach and the rest sends the body back: an elasticity of 0.2 gives 1.2,
    // or 1.4 for a boat that is fended off.
    return 1.0f + (fendedOff ? 2.0f * body.elasticity : body.elasticity);
}

bool GetsExtraPush(const CPhysical& vehicle, const CEntity& other) {
    if (!vehicle.flags.Test(EntityFlag::TouchingStatic)) {
        return true;
    }
    // Once something static touches the vehicle, it must be no faster than about 0.32 (0.1 is the
    // square) to get the extra push.
    return vehicle.moveSpeed.LengthSquared() <= kSlowVehicleSpeedSquared &&
           (other.IsBuilding() || (other.IsPhysical() && IsImmovable(*other.AsPhysical())));
}

/// A point mass loses its speed into the contact, and does not bounce.
bool StopPointMass(CPhysical& body, const CVector& normal, float& impulse) {
    const float approach = DotProduct(normal, body.moveSpeed);
    if (!(approach < 0.0f)) {
        return false;
    }
    impulse = -approach * body.mass;
    body.moveSpeed -= normal * approach;
    return true;
}

} // namespace

void Rebound(CPhysical& body, const CCollisionContact& contact, float impulse) {
    if (IsImmovable(body)) {
        return;
    }
    CVector push = contact.normal * impulse;
    // The scaling comes before both forces, so the push and the spin agree.
    if (body.IsVehicle() && contact.normal.z < kGroundNormalZ) {
        push.z *= kVehicleWallLift;
    }
    body.AddMoveForceClamped(push);
    // In a repeat pass a vehicle is still pushed but no longer spun.
    if (!body.IsVehicle() || !CWorldGrid::repeatCollisionPass) {
        body.AddTurnForceAtPoint(push, LeverArm(body, contact));
    }
}

bool CPhysical::ImpulseAgainstFixed(CEntity& other, const CCollisionContact& contact, float& impulse,
                                    CVector& moveChange, CVector& turnChange) {
    // This comes before the approach test, so even a contact that the ball is leaving resets the
    // counter.
    if (CModelIndices::Is(modelIndex, ModelEntry::BeachBall) && IsObject() && &other != GetCurrentPlayerPed()) {
        AsObject()->kickCounter = 0;
    }
    if (IsPointMass(*this)) {
        return StopPointMass(*this, contact.normal, impulse);
    }
    const CVector point = LeverArm(*this, contact);
    const float approach = DotProduct(contact.normal, GetPointSpeed(point));
    if (!(approach < 0.0f)) {
        return false;
    }
    // The approach is negative, so the impulse comes out positive: a factor of 1.2, an approach of
    // -0.5 and an effective mass of 1000 give 600.
    impulse = -BounceFactor(*this, contact) * approach * EffectiveMass(*this, point, contact.normal);
    const CVector push = contact.normal * impulse;
    // The sums are added to, so the caller must start them at zero. The vehicle factors alter only
    // these sums, not the reported impulse.
    moveChange += (IsVehicle() && GetsExtraPush(*this, other) ? push * kVehiclePush : push) / mass;
    turnChange += TurnFromImpulse(*this, IsVehicle() ? push * kVehicleSpin : push, point);
    return true;
}

bool CPhysical::SimpleImpulseAgainstFixed(const CCollisionContact& contact, float& impulse) {
    if (IsPointMass(*this)) {
        return StopPointMass(*this, contact.normal, impulse);
    }
    const CVector point = LeverArm(*this, contact);
    const float approach = DotProduct(contact.normal, GetPointSpeed(point));
    if (!(approach < 0.0f)) {
        return false;
    }
    // Resting bodies and boats get no special case here.
    impulse = -(1.0f + elasticity) * approach * EffectiveMass(*this, point, contact.normal);
    Rebound(*this, contact, impulse);
    return true;
}
