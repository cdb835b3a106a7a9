/*
 * Runs the control step of a moving body, advances its placement and keeps the record of what it
 * hit. The control step drops the last frame's flags and collisions, tests for rest, and then
 * changes the speeds by gravity, queued friction and air resistance. The advance methods turn
 * those speeds into position and rotation. Collision tests fill the record anew, on both sides
 * when the other entity is physical too, and it lasts until the next control step that clears it.
 */
#include "world/physics/Physical.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionTests.h"
#include "world/physics/BodyMath.h"

#include <algorithm>
#include <cmath>

namespace {

/// A body is still while its average speeds stay below this, times the time step.
constexpr float kRestSpeed = 0.003f;
/// It comes to rest once it has been still for more control steps than this.
constexpr uint8_t kRestSteps = 10;

/// Air resistance up to this value is a drag factor; above it, the share of speed that is kept.
constexpr float kMaxDragFactor = 0.1f;
constexpr float kDragTurnDamping = 0.99f;

/// How much of a step's travel a carried entity is placed ahead by.
constexpr float kCarryLead = 0.9f;
constexpr uint16_t kAlarmDurationMs = 15000;

// Each component is limited by itself, so the length can still reach about 6.9 when all three
// stand at 4.
CVector ClampedSpeed(const CVector& speed) {
    return {std::clamp(speed.x, -kMaxSpeed, kMaxSpeed), std::clamp(speed.y, -kMaxSpeed, kMaxSpeed),
            std::clamp(speed.z, -kMaxSpeed, kMaxSpeed)};
}

constexpr EntityFlags kFlagsOfOneFrame = {EntityFlag::FrictionApplied, EntityFlag::Moved, EntityFlag::ControlPostponed,
                                          EntityFlag::TouchingStatic};

// The contact normal keeps its old value; an impulse of 0 is what marks that there was no
// collision.
void ForgetCollisions(CPhysical& body) {
    std::fill_n(body.touched.begin(), body.numTouched, nullptr);
    body.numTouched = 0;
    body.flags.Clear(EntityFlag::Collided);
    body.damagePiece = 0;
    body.damageImpulse = 0.0f;
    body.damageEntity = nullptr;
}

bool CanComeToRest(const CPhysical& body) {
    return !body.flags.Test(EntityFlag::Stuck) && (body.IsObject() || (body.IsPed() && !IsPointMass(body)));
}

/// True when the body has been still for long enough, and now rests.
bool DetectRest(CPhysical& body) {
    // The newest speed weighs half. A body that jitters between +v and -v therefore averages only
    // v/3 and can still pass as still.
    body.averageMoveSpeed = (body.moveSpeed + body.averageMoveSpeed) * 0.5f;
    body.averageTurnSpeed = (body.turnSpeed + body.averageTurnSpeed) * 0.5f;
    const float limit = Square(CFrameTimer::timeStep * kRestSpeed);
    const bool still = body.averageMoveSpeed.LengthSquared() < limit && body.averageTurnSpeed.LengthSquared() < limit;
    body.restCounter = still ? body.restCounter + 1 : 0;
    if (body.restCounter <= kRestSteps) {
        return false;
    }
    // Ten still steps return false and the eleventh rests. Holding the counter at 10 lets the next
    // still step rest again at once, and keeps the 8-bit counter from wrapping.
    body.restCounter = kRestSteps;
    body.flags.Set(EntityFlag::AtRest);
    body.moveSpeed = body.turnSpeed = body.moveFriction = body.turnFriction = {};
    return true;
}

void ApplyQueuedFriction(CPhysical& body) {
    body.moveSpeed += body.moveFriction;
    body.turnSpeed += body.turnFriction;
    body.moveFriction = body.turnFriction = {};
}

void ApplyAirResistance(CPhysical& body) {
    if (body.airResistance > kMaxDragFactor) {
        // The share is per time step: 0.99 over a step of 2 keeps 0.9801.
        const float kept = std::pow(body.airResistance, CFrameTimer::timeStep);
        body.moveSpeed *= kept;
        body.turnSpeed *= kept;
    } else {
        // Drag grows with speed: a factor of 0.05 at speed 2 keeps 0.9 per time step. The floor of
        // 0 stops a fast body from being thrown backwards and keeps the base of the power from
        // going negative.
        const float keptPerStep = std::max(1.0f - body.moveSpeed.Length() * body.airResistance, 0.0f);
        body.moveSpeed *= std::pow(keptPerStep, CFrameTimer::timeStep);
        body.turnSpeed *= kDragTurnDamping;
    }
}

void SetOffAlarm(CVehicle& vehicle) {
    // Only an armed alarm starts, so further hits do not restart one that is already running.
    if (vehicle.alarmTimer == CVehicle::kAlarmArmed) {
        vehicle.alarmTimer = kAlarmDurationMs;
    }
}

} // namespace

void CPhysical::UpdateControl() {
    if (!IsPed()) {
        physicsFlags.Clear(PhysicsFlag::InWater);
    }
    flags.Clear(kFlagsOfOneFrame);
    // Such a body keeps its speeds and its collision record; only the flags above are cleared.
    if (status == EntityStatus::Simple) {
        return;
    }
    ForgetCollisions(*this);
    // Must come before gravity, or a body that has just been put to rest would leave this step
    // with a falling speed.
    if (CanComeToRest(*this) && DetectRest(*this)) {
        return;
    }
    ApplyGravity();
    // Friction queued by the last contacts goes in before the drag, so the drag acts on the
    // corrected speed.
    ApplyQueuedFriction(*this);
    ApplyAirResistance(*this);
}

void CPhysical::SkipControl() {
    flags.Clear(kFlagsOfOneFrame);
    ForgetCollisions(*this);
    // Friction still queued is thrown away, not applied; the speeds themselves stay as they are.
    moveFriction = {};
    turnFriction = {};
}

void CPhysical::AdvancePosition() {
    if (physicsFlags.Test(PhysicsFlag::Frozen)) {
        // Cleared in each advance, so gravity cannot build up speed that would be released when
        // the body is unfrozen.
        moveSpeed = {};
    } else {
        matrix.position += moveSpeed * CFrameTimer::timeStep;
    }
}

void CPhysical::AdvanceRotation() {
    if (physicsFlags.Test(PhysicsFlag::Frozen)) {
        turnSpeed = {};
    } else if (!turnSpeed.IsZero()) {
        // First-order rotation, meant for small angles: a turn of 0.1 about the up axis moves the
        // right axis 0.1 towards forward. The axes are not normalised here.
        const CVector turn = turnSpeed * CFrameTimer::timeStep;
        matrix.right += CrossProduct(turn, matrix.right);
        matrix.forward += CrossProduct(turn, matrix.forward);
        matrix.up += CrossProduct(turn, matrix.up);
    }
}

void CPhysical::AddMoveForceClamped(const CVector& force) {
    moveSpeed = ClampedSpeed(moveSpeed + force / mass);
}

void CPhysical::AddTurnForceAtPoint(const CVector& force, const CVector& point) {
    turnSpeed = ClampedSpeed(turnSpeed + TurnFromImpulse(*this, force, point));
}

void CPhysical::ApplyGravity() {
    if (physicsFlags.Test(PhysicsFlag::Gravity)) {
        moveSpeed.z -= CFrameTimer::timeStep * kGravity;
    }
}

void CPhysical::PlaceAtOffsetOf(const CPhysical& source, CPhysical& target, const CVector& offset) {
    // With a source speed of 0.5 and a time step of 2, the target is placed 0.9 ahead of the
    // offset point.
    const CVector position =
        source.matrix.TransformPoint(offset) + source.moveSpeed * (CFrameTimer::timeStep * kCarryLead);
    // The target leaves the grid before it moves and joins again afterwards, so that its links are
    // made for the new position.
    CWorldGrid::RemoveEntity(&target);
    target.matrix.CopyRotation(source.matrix);
    target.SetPosition(position);
    target.moveSpeed = source.moveSpeed;
    target.UpdateRenderFrame();
    CWorldGrid::AddEntity(&target);
}

int CPhysical::CollideWithEntity(CEntity& other, CContactBuffer& contacts) {
    // The cheap sphere test spares most pairs the model test; nothing is recorded on this path.
    if (!BoundingSpheresOverlap(other)) {
        return 0;
    }
    const int count = CCollisionTests::ModelVsModel(matrix, GetColModel(), other.matrix, other.GetColModel(), contacts);
    if (count < 1) {
        return count;
    }
    RecordCollisionWith(other);
    // Lets the other body list this one as well. A building has no list and only gets its collided
    // flag, from the call above.
    if (CPhysical* body = other.AsPhysical()) {
        body->RecordCollisionWith(*this);
    }
    if (other.IsBuilding() || other.IsStatic()) {
        // Lasts until the next control step. The shift pass damps such bodies and lets only solid
        // entities push them.
        flags.Set(EntityFlag::TouchingStatic);
    }
    return count;
}

void CPhysical::RecordCollisionWith(CEntity& other) {
    flags.Set(EntityFlag::Collided);
    other.flags.Set(EntityFlag::Collided);
    lastCollisionTime = CFrameTimer::gameTime;
    if (IsVehicle() && other.IsVehicle()) {
        SetOffAlarm(*AsVehicle());
        SetOffAlarm(*other.AsVehicle());
    }
    // When the list is full, further entities are dropped without notice, though the collision
    // itself still counts.
    if (flags.Test(EntityFlag::RecordsTouches) && numTouched < kMaxTouched && !IsInTouchedList(&other)) {
        touched[numTouched++] = &other;
    }
}

bool CPhysical::IsInTouchedList(const CEntity* entity) const {
    return flags.Test(EntityFlag::RecordsTouches) &&
           std::ranges::any_of(Touched(), [entity](const CEntity* candidate) { return candidate == entity; });
}

void CPhysical::ForgetTouchedEntity(const CEntity* entity) {
    const auto end = touched.begin() + numTouched;
    const auto kept =
        std::remove_if(touched.begin(), end, [entity](const CEntity* candidate) { return candidate == entity; });
    // Clears the slots freed at the end. Removing B from A, B, C leaves A, C, null and a count of
    // 2.
    std::fill(kept, end, nullptr);
    numTouched = static_cast<uint8_t>(kept - touched.begin());
}
