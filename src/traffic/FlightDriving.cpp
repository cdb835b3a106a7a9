/*
 * Moves computer-flown helicopters and planes towards drivingAI.target by writing their speed and
 * matrix. A heli spins up its rotor, then is steered over the ground, held at height, turned and
 * tilted, in that order, as the tilt is built from the speed and missionHeading left by the
 * earlier steps. A plane turns first, and its speed is then drawn towards its new forward vector.
 * Drag is raised to the power of the time step, so that flight depends little on frame length.
 */
#include "traffic/DrivingAI.h"

#include "base/FrameTimer.h"
#include "traffic/DrivingSupport.h"
#include "vehicles/automobile/Automobile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace driving;

// Computer pilots: helicopters and planes are placed directly, without the flight model.

namespace {

constexpr float kRotorSpinUp = 0.001f; ///< Per frame.
constexpr float kHeliAirDrag = 0.997f; ///< Per time step.
constexpr float kHeliSteerRate = 0.002f;
constexpr float kHeliFineSteerRate = 0.0004f;
constexpr float kHeliFineDistance = 5.0f;
constexpr float kHeliClimbFactor = 0.01f;
constexpr float kHeliClimbRate = 0.0015f;
constexpr float kHeliSinkRate = 0.001f;
constexpr uint32_t kHoverWindowMs = 2048;
constexpr float kHoverRise = 2.0f;
constexpr float kHeliTurnDrag = 0.99f;
constexpr float kHeliTurnDistance = 8.0f;
constexpr float kHeliTurnSlack = 0.4f;
constexpr float kHeliTurnRate = 0.03f;
constexpr float kHeliTurnChange = 0.0002f;
constexpr float kHeliTilt = 3.0f;
constexpr float kLevelFlightTilt = 0.5f;
constexpr float kPlaneMaxClimb = 0.3f;
constexpr float kPlaneFullTurn = 0.2f;
constexpr float kPlaneTurnRate = 0.04f;
constexpr float kPlaneTurnDrag = 0.96f;
constexpr float kPlaneTurnChange = 0.003f;
constexpr float kPlaneBank = 5.0f;
constexpr float kPlaneSpeedDrag = 0.95f;
constexpr float kPlaneThrust = 0.01f;

/// Heli speed factor by the distance to go.
float HeliPace(float distance) {
    // With a cruise speed of 20, a target 150 units away asks for 0.2 units per time step and one
    // 5 units away for 0.04, so the heli slows as it nears.
    if (distance > 100.0f) {
        return 0.01f;
    }
    if (distance > 75.0f) {
        return 0.007f;
    }
    return distance > 10.0f ? 0.004f : 0.002f;
}

float MoveTowards(float value, float target, float maxUp, float maxDown) {
    // The range is built round the old value, so neither limit may be negative, or it could be
    // inverted.
    return std::clamp(target, value - maxDown, value + maxUp);
}

void SteerHeliOverGround(CAutomobile& heli, float distance, const CVector2D& towards, float step) {
    const float drag = std::pow(kHeliAirDrag, step);
    CVector2D velocity = heli.moveSpeed.XY() * drag;
    const CVector2D wanted = towards * (static_cast<float>(heli.drivingAI.cruiseSpeed) * HeliPace(distance));
    const float maxChange = (distance < kHeliFineDistance ? kHeliFineSteerRate : kHeliSteerRate) * step;
    const CVector2D change = wanted - velocity;
    const float length = change.Length();
    // The change is shortened as a vector, which keeps its direction. The division happens only
    // when length exceeds maxChange, so a zero length is not divided by.
    velocity += length > maxChange ? change * (maxChange / length) : change;
    heli.moveSpeed.x = velocity.x;
    heli.moveSpeed.y = velocity.y;
    heli.matrix.position.x += step * velocity.x;
    heli.matrix.position.y += step * velocity.y;
}

void HoldHeliHeight(CAutomobile& heli, float step) {
    if (heli.pilotHoldsHeight) {
        return;
    }
    // The target height alternates every 2048 ms: plain from 0 to 2047, 2 units higher from 2048
    // to 4095. This makes a hovering heli bob.
    const bool raised = (CFrameTimer::gameTime / kHoverWindowMs) % 2 == 1;
    const float targetZ = heli.drivingAI.target.z + (raised ? kHoverRise : 0.0f);
    const float wanted = kHeliClimbFactor * (targetZ - heli.GetPosition().z);
    heli.moveSpeed.z = MoveTowards(heli.moveSpeed.z, wanted, kHeliClimbRate * step, kHeliSinkRate * step);
    heli.matrix.position.z += step * heli.moveSpeed.z;
}

void TurnHeli(CAutomobile& heli, float distance, const CVector2D& towards, float step) {
    float& rate = heli.turnSpeed.z;
    rate *= std::pow(kHeliTurnDrag, step);
    // Near the target and with no heading set (a negative targetHeading), only the drag acts and
    // missionHeading stays, as the direction to so near a point can swing round quickly.
    if (distance < kHeliTurnDistance && heli.targetHeading < 0.0f) {
        return;
    }
    // TiltHeli builds a forward vector opposite to missionHeading, so half a turn is added to
    // point the nose at the target.
    const float wanted =
        heli.targetHeading >= 0.0f ? heli.targetHeading : HeadingOf(towards) + std::numbers::pi_v<float>;
    const float difference = Wrap(wanted - heli.missionHeading);
    const float wantedRate = std::abs(difference) > kHeliTurnSlack ? std::copysign(kHeliTurnRate, difference) : 0.0f;
    rate = MoveTowards(rate, wantedRate, kHeliTurnChange * step, kHeliTurnChange * step);
    heli.missionHeading += rate * step;
}

void TiltHeli(CAutomobile& heli) {
    const float tilt = heli.stateFlags.Test(VehicleStateFlag::LevelFlight) ? kLevelFlightTilt : kHeliTilt;
    // The up vector leans the way the heli travels: 0.1 units per step with a tilt of 3 leans it
    // by 0.3 to 1, about 17 degrees.
    const CVector up = CVector(tilt * heli.moveSpeed.x, tilt * heli.moveSpeed.y, 1.0f).Normalised();
    const CVector heading(std::cos(heli.missionHeading), std::sin(heli.missionHeading), 0.0f);
    const CVector right = CrossProduct(up, heading).Normalised();
    heli.matrix.up = up;
    heli.matrix.right = right;
    heli.matrix.forward = CrossProduct(up, right).Normalised();
}

} // namespace

void CDrivingAI::FlyHeliToPoint(CVehicle& vehicle) {
    CAutomobile* heli = vehicle.AsCar();
    if (heli == nullptr) {
        return;
    }
    heli->RotorSpeed() = std::min(heli->RotorSpeed() + kRotorSpinUp, CAutomobile::kFullRotorSpeed);
    if (heli->RotorSpeed() < CAutomobile::kFlyingRotorSpeed) {
        return;
    }
    const float step = CFrameTimer::timeStep;
    const CVector2D offset = (heli->drivingAI.target - heli->GetPosition()).XY();
    const float distance = offset.Length();
    const CVector2D towards = offset.NormalisedOr({});
    SteerHeliOverGround(*heli, distance, towards, step);
    HoldHeliHeight(*heli, step);
    TurnHeli(*heli, distance, offset, step);
    TiltHeli(*heli);
}

void CDrivingAI::FlyPlaneToPoint(CVehicle& vehicle) {
    CAutomobile* plane = vehicle.AsCar();
    if (plane == nullptr) {
        return;
    }
    const float step = CFrameTimer::timeStep;
    const CVector offset = plane->drivingAI.target - plane->GetPosition();
    const float distance = offset.Length2D();
    // Over its target a plane holds its height rather than dividing by the distance.
    const float climb = distance > 0.0f ? std::clamp(offset.z / distance, -kPlaneMaxClimb, kPlaneMaxClimb) : 0.0f;

    const float turn = Wrap(HeadingOf(offset.XY()) - plane->missionHeading);
    // From 0.2 radians up the full rate is wanted; below that it falls in proportion, 0.1 giving
    // 0.02, so the plane eases onto its heading.
    const float wantedRate =
        std::copysign(kPlaneTurnRate, turn) * (std::abs(turn) >= kPlaneFullTurn ? 1.0f : 5.0f * std::abs(turn));
    // Kept apart from turnSpeed, which is cleared at the end of each call.
    float& rate = plane->planeTurnRate;
    rate *= std::pow(kPlaneTurnDrag, step);
    rate = MoveTowards(rate, wantedRate, kPlaneTurnChange * step, kPlaneTurnChange * step);
    plane->missionHeading += rate * step;

    const CVector forward =
        CVector(std::cos(plane->missionHeading), std::sin(plane->missionHeading), climb).Normalised();
    CVector banked = CrossProduct(CVector(0.0f, 0.0f, 1.0f), forward);
    // Until now banked points level to the plane's left. A positive rate, a left turn, lowers that
    // side, by 0.2 at the full 0.04, so the plane leans into the turn.
    banked.z -= kPlaneBank * rate;
    banked = banked.Normalised();
    const CVector up = CrossProduct(forward, banked).Normalised();
    plane->matrix.right = CrossProduct(forward, up);
    plane->matrix.forward = forward;
    plane->matrix.up = up;

    const float keep = std::pow(kPlaneSpeedDrag, step);
    // Scaling by 1 - keep makes the speed settle at 0.01 times cruiseSpeed whatever the step: 1
    // unit per step for a cruise speed of 100.
    const float thrust = kPlaneThrust * (1.0f - keep) * static_cast<float>(plane->drivingAI.cruiseSpeed);
    plane->moveSpeed = plane->moveSpeed * keep + forward * thrust;
    plane->turnSpeed = {};
}
