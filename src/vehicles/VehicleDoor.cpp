/*
 * Places hinged and sliding vehicle parts between their two limits and reports how far open they
 * are. `Open` sets a part directly, while `Process` swings a hinged one from the change in the
 * vehicle's velocity since the previous call, so steady motion gives no push.
 */
#include "vehicles/VehicleDoor.h"

#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFullyOpenSlack = 0.5f;
constexpr float kMaxPush = 0.2f;
constexpr float kMinPush = 0.002f;
constexpr float kSwingDamping = 0.945f;
constexpr float kMaxSwingSpeed = 0.3f;
constexpr float kBounce = -0.8f;

// With limits of 0 and -1.2 the open one is -1.2. On a tie this returns the maximum and
// `ClosedLimit` the minimum, so the two never pick the same side.
float OpenLimit(float max, float min) {
    return std::abs(min) > std::abs(max) ? min : max;
}

float ClosedLimit(float max, float min) {
    return std::abs(min) > std::abs(max) ? max : min;
}

bool IsNearOpenLimit(float value, float limit) {
    // Signs are ignored: with a limit of -1.2, a value of -0.7 or beyond counts as fully open.
    return std::abs(value) >= std::abs(limit) - kFullyOpenSlack;
}

/// `jolt` is the change of the hinge's velocity, in the vehicle's axes.
float PushOn(const CVehicleDoor& door, const CVector& jolt) {
    switch (door.axis) {
    case eDoorAxis::X:
        return std::clamp(door.direction == 0 ? -(jolt.y + jolt.z) : jolt.y + jolt.z, -kMaxPush, kMaxPush);
    case eDoorAxis::Z:
        return std::clamp(door.direction == 1 ? -(jolt.y + jolt.x) : jolt.y - jolt.x, -kMaxPush, kMaxPush);
    default:
        return jolt.y;
    }
}

} // namespace

void CVehicleDoor::Open(float ratio) {
    prevAngle = angle;
    if (ratio >= 1.0f) {
        angle = GetOpenAngle();
        state = eDoorSwing::AtMax;
        return;
    }
    angle = GetOpenAngle() * ratio;
    // A part put at zero also loses its swing; other ratios leave the speed as it was.
    if (angle == 0.0f) {
        angularSpeed = 0.0f;
    }
}

void CVehicleDoor::Process(const CVehicle& vehicle) {
    const CVector hingeVelocity = vehicle.GetPointSpeed({1.0f, 0.0f, 0.0f});
    const float push = PushOn(*this, RotateVectorByTranspose(hingeVelocity - lastHingeVelocity, vehicle.matrix));
    lastHingeVelocity = hingeVelocity;

    if (std::abs(push) > kMinPush) {
        angularSpeed += push;
    }
    // Damping runs even without a push, so a swing dies away. From rest, a push of 0.1 gives a
    // speed of 0.0945.
    angularSpeed = std::clamp(angularSpeed * kSwingDamping, -kMaxSwingSpeed, kMaxSwingSpeed);
    angle += angularSpeed;
    state = eDoorSwing::Swinging;
    if (angle > angleMax) {
        // Set to the limit exactly, because `IsClosed` compares with `==`. A speed of 0.1 comes
        // back as -0.08.
        angle = angleMax;
        angularSpeed *= kBounce;
        state = eDoorSwing::AtMax;
    }
    if (angle < angleMin) {
        angle = angleMin;
        angularSpeed *= kBounce;
        state = eDoorSwing::AtMin;
    }
}

float CVehicleDoor::GetRatio() const {
    const float open = GetOpenAngle();
    // The open angle is zero only when both limits are. Signs cancel: -0.6 out of -1.2 gives 0.5.
    return open == 0.0f ? 0.0f : angle / open;
}

float CVehicleDoor::GetClosedAngle() const {
    return ClosedLimit(angleMax, angleMin);
}

float CVehicleDoor::GetOpenAngle() const {
    return OpenLimit(angleMax, angleMin);
}

bool CVehicleDoor::IsClosed() const {
    return angle == GetClosedAngle();
}

bool CVehicleDoor::IsFullyOpen() const {
    return IsNearOpenLimit(angle, GetOpenAngle());
}

void CTrainDoor::Open(float ratio) {
    prevPosition = position;
    position = OpenLimit(posMax, posMin) * std::min(ratio, 1.0f);
    if (ratio >= 1.0f) {
        state = eDoorSwing::AtMax;
    }
}

float CTrainDoor::GetClosedPosition() const {
    return ClosedLimit(posMax, posMin);
}

bool CTrainDoor::IsClosed() const {
    return position == GetClosedPosition();
}

bool CTrainDoor::IsFullyOpen() const {
    return IsNearOpenLimit(position, OpenLimit(posMax, posMin));
}
