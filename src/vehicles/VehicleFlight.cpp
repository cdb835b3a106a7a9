// The flight models: how the pad and a flying record become forces.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStickRange = 128.0f;
constexpr float kPedalRange = 255.0f;

float Stick(int value) {
    return static_cast<float>(value) / kStickRange;
}

float Pedals(const CPad& pad) {
    return static_cast<float>(pad.AccelerateValue() - pad.BrakeValue()) / kPedalRange;
}

// Keeps the sign, so a resistance built on it opposes motion either way: -3 gives -9.
float SignedSquare(float value) {
    return value * std::abs(value);
}

// Converts the share kept in one time step to the length of the current one: 0.9 with a `timeStep`
// of 2 gives 0.81, the same as two steps of 1.
float PerStep(float share) {
    return std::pow(share, CFrameTimer::timeStep);
}

void LimitLength(CVector& vector, float limit) {
    if (vector.LengthSquared() > Square(limit)) {
        vector *= limit / vector.Length();
    }
}

/// A craft in flight. Pushes and turns are given as accelerations, and last for one time step.
class Craft {
public:
    // `flyingHandling` must not be null. The axes are references into the vehicle's matrix, so a
    // craft must not outlive its vehicle.
    explicit Craft(CVehicle& vehicle)
        : body(vehicle), data(*vehicle.flyingHandling), right(vehicle.matrix.right), forward(vehicle.matrix.forward),
          up(vehicle.matrix.up) {}

    float SpeedAlong(const CVector& axis) const { return DotProduct(axis, body.moveSpeed); }
    CVector LocalTurnSpeed() const { return RotateVectorByTranspose(body.turnSpeed, body.matrix); }
    CVector CentreOfMass() const { return body.matrix.RotateVector(body.centreOfMass); }

    void Push(const CVector& direction, float amount) const {
        body.AddMoveForceClamped(direction * (amount * body.mass * CFrameTimer::timeStep));
    }
    void Turn(const CVector& direction, float amount, const CVector& point) const {
        Kick(direction, amount * CFrameTimer::timeStep, point);
    }
    /// A turn that does not depend on the time step.
    void Kick(const CVector& direction, float amount, const CVector& point) const {
        body.AddTurnForceAtPoint(direction * (amount * body.turnMass), point);
    }
    void ResistSideSlip() const { Push(right, -data.sideSlip * SignedSquare(SpeedAlong(right))); }

    CVehicle& body;
    const CFlyingHandlingData& data;
    const CVector& right;
    const CVector& forward;
    const CVector& up;
};

void FlyWingedCar(const Craft& craft) {
    constexpr float kCeiling = 100.0f;
    CVehicle& body = craft.body;
    const float speed = body.moveSpeed.Length();
    // The drift and sink below are shares of the speed, so a standstill would divide by zero.
    if (speed == 0.0f) {
        return;
    }
    const float sideDrift = -craft.SpeedAlong(craft.right) / speed;
    const float sink = -craft.SpeedAlong(craft.up) / speed;
    // Grows with the fourth power of the speed in straight flight: a speed of 0.5 gives 0.0625, a
    // speed of 1 gives 1.
    const float airflow = Square(craft.SpeedAlong(craft.forward) * speed);
    const CVector tail = craft.forward * -4.0f;

    // Sliding to the left makes `sideDrift` positive and pushes the tail to the right, so the nose
    // swings towards the direction of travel.
    craft.Turn(craft.right, airflow * (0.003f * sideDrift + 0.001f * body.steerAngle), tail);
    const float side = 0.2f * sideDrift * airflow;
    craft.Push(craft.right, side);
    // `Turn` multiplies by the turn mass, so this ratio cancels it and applies the same force as
    // the push above, but two units up, which rolls the car.
    craft.Turn(craft.right, side * body.mass / body.turnMass, craft.up * 2.0f);
    craft.Turn(craft.up, (0.002f * sink - 0.001f * Stick(CPad::Player().SteerY())) * airflow, tail);

    const float lift = (0.175f * sink + 0.025f) * airflow;
    // Above the ceiling, lift that would beat gravity is cut to 0.9 of it, so the car cannot keep
    // climbing. Weaker lift is left alone.
    craft.Push(craft.up, lift > kGravity && body.GetPosition().z > kCeiling ? 0.9f * kGravity : lift);
    body.turnSpeed.y *= PerStep(0.9f);
    LimitLength(body.moveSpeed, 1.5f);
    LimitLength(body.turnSpeed, 0.2f);
}

/// Stretches the round stick to a square, so that a diagonal gives both controls in full.
CVector2D SquareStick(CPad& pad) {
    const CVector2D stick(Stick(pad.SteerX()), Stick(pad.SteerY()));
    const float larger = std::max(std::abs(stick.x), std::abs(stick.y));
    // A diagonal of (0.7, 0.7) is scaled by 0.99 / 0.7, about 1.41, and becomes about (0.99,
    // 0.99). A push along one axis is unchanged.
    return larger > 0.0f ? stick * (stick.Length() / larger) : stick;
}

void LevelWings(const Craft& craft) {
    // Where the right wing would point without any bank. Upside down the vertical flips, so the
    // bank is then measured from inverted flight.
    const CVector level = CrossProduct(craft.forward, {0.0f, 0.0f, craft.up.z > 0.0f ? 1.0f : -1.0f});
    // In horizontal flight a bank of 60 degrees gives 1 - 0.5 = 0.5. The kick below fades as the
    // nose nears the vertical, where `level` shrinks to nothing.
    const float bank = (1.0f - DotProduct(level, craft.right)) * (craft.right.z > 0.0f ? -1.0f : 1.0f);
    craft.Kick(craft.right, bank * (1.0f - std::abs(craft.forward.z)) * craft.data.rollStab, craft.up);
}

void DampPlaneTurn(const Craft& craft) {
    const CFlyingHandlingData& data = craft.data;
    const CVector turn = craft.LocalTurnSpeed();
    craft.body.turnSpeed =
        craft.body.matrix.RotateVector({turn.x * PerStep(data.turnResX), turn.y, turn.z * PerStep(data.turnResZ)});
    // Roll passes through the rotation above unchanged and is slowed by a kick instead. With a
    // roll of 0.1, a kept share of 0.9 and a `turnResSpeedY` of 10, the target is 0.09 / 1.1,
    // about 0.082, so the change is about -0.018.
    const float rollChange = turn.y * PerStep(data.turnResY) / (1.0f + data.turnResSpeedY * Square(turn.y)) - turn.y;
    craft.Kick(craft.up, -rollChange, craft.CentreOfMass() + craft.right);
}

void FlyPlane(const Craft& craft) {
    const CFlyingHandlingData& data = craft.data;
    CPad& pad = CPad::Player();
    const CVector2D stick = SquareStick(pad);
    const CVector tail = craft.forward * craft.body.GetColModel().boundingBox.min.y;
    const float speed = craft.SpeedAlong(craft.forward);
    const auto tailSpeed = [&](const CVector& axis) { return DotProduct(axis, craft.body.GetPointSpeed(tail)); };

    const float pedals = Pedals(pad);
    // Forward thrust runs out where the speed times `thrustFallOff` equals `pedals`. In reverse
    // the fall-off is eight times as strong, and the cap at zero keeps it from driving a plane
    // that rolls backwards forward again.
    const float throttle = speed > 0.0f || pedals > 0.0f ? pedals - speed * data.thrustFallOff
                                                         : std::min(pedals - 8.0f * speed * data.thrustFallOff, 0.0f);
    craft.Push(craft.forward, throttle * data.thrust * 0.1f);
    craft.ResistSideSlip();
    // The stick's effect scales with the speed, so the controls do nothing at a standstill. The
    // second term works on the tail's own sideways speed.
    craft.Turn(craft.right, speed * stick.x * data.yaw - data.yawStab * SignedSquare(tailSpeed(craft.right)), tail);
    craft.Turn(craft.right, speed * stick.x * data.roll, craft.up);
    LevelWings(craft);
    craft.Turn(craft.up, -data.pitchStab * SignedSquare(tailSpeed(craft.up)) - stick.y * speed * data.pitch, tail);

    // Positive while the plane moves towards its underside, which adds lift. The floor of 0.01
    // keeps the ratio finite near a standstill.
    const float attack = -craft.SpeedAlong(craft.up) / std::max(craft.body.moveSpeed.Length(), 0.01f);
    craft.Push(craft.up, Square(speed) * (data.formLift + data.attackLift * attack));
    DampPlaneTurn(craft);
}

void ApplyRotorLift(const Craft& craft, const CPad& pad, bool isToy) {
    constexpr float kCeiling = 80.0f;
    constexpr float kThinAirDepth = 10.0f; ///< The lift has halved this far above the ceiling.
    float collective = std::abs(pad.VehicleGunY()) > 1 ? Stick(pad.VehicleGunY()) : Pedals(pad);
    if (collective < 0.0f) {
        collective *= 2.0f;
    }
    // With no input a level craft gets 0.95 of gravity: a full-size one from here, a toy as 0.45
    // plus the upright 0.5 below. Both therefore sink gently until the fall-off term makes up the
    // rest.
    float lift = collective * craft.data.thrust + (isToy ? 0.45f : 0.95f) -
                 craft.SpeedAlong(craft.up) * craft.data.thrustFallOff;
    if (isToy) {
        craft.Push({0.0f, 0.0f, 1.0f}, 0.5f * kGravity);
    }
    const float excess = craft.body.GetPosition().z - (isToy ? CVehicle::toyRotorHeightLimit : kCeiling);
    if (excess > 0.0f) {
        lift *= kThinAirDepth / (excess + kThinAirDepth);
    }
    craft.Push(craft.up, lift * kGravity);
}

void LevelRotorCraft(const Craft& craft) {
    const float limit = craft.data.formLift;
    // For rotor craft `formLift` is the tilt limit and `attackLift` the strength, unlike in
    // `FlyPlane`. Each turn moves `up` towards the higher end of the axis, which rights the craft
    // even from its back; `>=` gives one lying exactly upside down a turn too.
    for (const CVector& axis : {craft.right, craft.forward}) {
        const float tilt = craft.up.z > 0.0f ? std::min(limit, axis.z) : (axis.z >= 0.0f ? limit : -limit);
        craft.Turn(craft.up, -craft.data.attackLift * tilt, axis);
    }
}

struct RotorInput {
    float pitch = 0.0f;
    float roll = 0.0f;
    float yaw = 0.0f;
};

RotorInput ReadRotorInput(const Craft& craft, CPad& pad) {
    RotorInput input{.pitch = Stick(pad.SteerY()), .roll = -Stick(pad.SteerX())};
    // Yaw stays 0 in this branch, so the gun stick and the look buttons do not turn the craft
    // while the horn is held. Positive pitch raises the nose, positive roll the right side.
    if (pad.HornHeld()) {
        // Hovering: it leans against its drift.
        return {.pitch = std::clamp(craft.SpeedAlong(craft.forward) * craft.data.pitchStab, -200.0f, 1.3f),
                .roll = std::clamp(craft.SpeedAlong(craft.right) * craft.data.rollStab, -200.0f, 1.3f)};
    }
    if (std::abs(pad.VehicleGunX()) > 1) {
        input.yaw = Stick(pad.VehicleGunX());
    } else if (pad.LookLeftHeld()) {
        input.yaw = -1.0f;
    } else if (pad.LookRightHeld()) {
        input.yaw = 1.0f;
    }
    return input;
}

void DampRotorTurn(const Craft& craft) {
    const CFlyingHandlingData& data = craft.data;
    const CVector turn = craft.LocalTurnSpeed();
    const float yawKept = PerStep(PerStep(data.turnResZ) / (1.0f + data.turnResSpeedZ * Square(turn.z)));
    craft.body.turnSpeed = craft.body.matrix.RotateVector(
        {turn.x * PerStep(data.turnResX), turn.y * PerStep(data.turnResY), turn.z * yawKept});
    craft.Kick(craft.right, (1.0f - yawKept) * turn.z, craft.CentreOfMass() + craft.forward);
}

void FlyRotorCraft(const Craft& craft, bool isToy) {
    const CFlyingHandlingData& data = craft.data;
    craft.body.moveSpeed *= PerStep(data.moveRes);
    // With any other status the craft gets the drag above and nothing more from here: no lift and
    // no levelling.
    if (!IsAnyOf(craft.body.status, EntityStatus::Player, EntityStatus::RemoteControlled)) {
        return;
    }
    CPad& pad = CPad::Player();
    ApplyRotorLift(craft, pad, isToy);
    LevelRotorCraft(craft);

    const RotorInput input = ReadRotorInput(craft, pad);
    craft.Turn(craft.up, input.pitch * data.pitch, craft.forward);
    craft.Turn(craft.up, input.roll * data.roll, craft.right);
    const float sideSpeed = craft.SpeedAlong(craft.right);
    craft.ResistSideSlip();
    craft.Turn(craft.right, data.yaw * input.yaw - data.yawStab * SignedSquare(sideSpeed), -craft.forward);
    // Turns the same way as the yaw on the tail above, so the input acts at two points, while
    // `yawStab` acts on the tail alone.
    craft.Turn(craft.forward, data.yaw * input.yaw, craft.right);
    DampRotorTurn(craft);
}

} // namespace

void CVehicle::FlyingControl(eFlightModel model) {
    // `Craft` dereferences this pointer, so a vehicle without flying data has to leave first.
    if (flyingHandling == nullptr) {
        return;
    }
    const Craft craft(*this);
    switch (model) {
    case eFlightModel::WingedCar:
        FlyWingedCar(craft);
        break;
    case eFlightModel::Plane:
        FlyPlane(craft);
        break;
    case eFlightModel::ToyRotor:
    case eFlightModel::Rotor:
        FlyRotorCraft(craft, model == eFlightModel::ToyRotor);
        break;
    }
}
