// The tyre model that cars and bikes share.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>

namespace {

// At or below this forward speed a braked tyre is not marked as locked, so a nearly standing wheel
// does not count as having slid in the next step.
constexpr float kLockSpeed = 0.005f;
constexpr float kIdlePedal = 0.01f;
constexpr float kLightVehicleMass = 500.0f;

/// Where the tyres of cars and bikes differ only in a number.
struct TyreKind {
    float wobbleSpeedLimit;       ///< A burst tyre wobbles more with speed, up to this.
    float wobble;                 ///< Largest share of that speed that becomes side force.
    float lightRollingResistance; ///< For vehicles below `kLightVehicleMass`.
};
constexpr TyreKind kCarTyre = {0.2f, 0.13f, 0.1f};
constexpr TyreKind kBikeTyre = {0.08f, 0.05f, 0.2f};

bool IsBraking(const WheelLoad& load) {
    return load.brake != 0.0f;
}

// Braking wins: when a wheel has both a brake and a drive value, the drive is ignored.
bool IsDriving(const WheelLoad& load) {
    return !IsBraking(load) && load.drive != 0.0f;
}

// Limits how fast a coasting tyre slows the vehicle. Dividing by the mass lets heavy vehicles roll
// further: with a friction of 4, a car of mass 1600 gets 0.0025. The 200 added for bikes softens
// the effect of a small mass.
float RollingResistance(const CVehicle& vehicle, const TyreKind& kind) {
    const float friction = gHandlingTable->wheelFriction;
    const float mass = vehicle.handling->mass;
    if (vehicle.vehicleType == eVehicleType::Plane) {
        return 0.0f;
    }
    if (vehicle.IsBike()) {
        return friction * 0.6f / (mass + 200.0f);
    }
    if (mass < kLightVehicleMass) {
        return friction * kind.lightRollingResistance / mass;
    }
    return friction * (vehicle.modelIndex == FixedModel::ToyCar ? 0.2f : 1.0f) / mass;
}

/// The accelerations that a tyre would like to give: x sideways and y forwards.
CVector2D WantedForce(const CVehicle& vehicle, const WheelLoad& load, const TyreKind& kind, float grip,
                      bool noSideForce, eWheelState& state) {
    const float forwardSpeed = DotProduct(load.forward, load.contactSpeed);
    // Each wheel on the ground cancels an equal share of the speed. The floor of 1 keeps a count
    // of zero from becoming a divisor.
    const auto wheels = static_cast<float>(std::max(load.wheelsOnGround, 1));
    float side = 0.0f;
    if (!noSideForce) {
        side = -DotProduct(load.right, load.contactSpeed) / wheels;
        if (load.burst) {
            // At a forward speed of 0.5 a car's burst tyre uses the cap of 0.2, so the random push
            // is at most 0.2 * 0.13 = 0.026 to either side.
            side += std::min(forwardSpeed, kind.wobbleSpeedLimit) * Random_Between(-kind.wobble, kind.wobble);
        }
    }
    // Only the side force is held to the grip here. The drive passes whole, and the caller scales
    // the pair down if together they exceed the grip.
    if (IsDriving(load)) {
        return {std::max(std::min(side, grip), -grip), load.drive};
    }
    if (forwardSpeed == 0.0f) {
        return {side, 0.0f};
    }
    const bool coasting = !IsBraking(load) && std::abs(vehicle.gasPedal) < kIdlePedal;
    // With the pedal down but no drive, `load.brake` is zero, so the tyre neither pushes nor
    // slows.
    const float resistance = coasting ? RollingResistance(vehicle, kind) : load.brake;
    const float stop = -forwardSpeed / wheels;
    // A brake within the grip takes at most its own strength and cannot reverse the motion. At
    // speed 0.4 on four wheels `stop` is -0.1, and a resistance of 0.02 cuts that to -0.02.
    if (resistance <= grip) {
        return {side, std::max(std::min(stop, resistance), -resistance)};
    }
    if (std::abs(forwardSpeed) > kLockSpeed) {
        state = eWheelState::Locked;
    }
    return {side, stop};
}

/// The impulse that gives the contact point this acceleration; zero for none.
CVector TurnImpulse(const CVehicle& vehicle, const CVector& acceleration, const CVector& contactPoint) {
    // The divisor is the inverse of the mass felt at the contact point. A force in line with the
    // centre of mass has no lever, so the result is plain acceleration times mass; a longer lever
    // makes it smaller.
    const CVector direction = acceleration.NormalisedOr({});
    const CVector lever = contactPoint - vehicle.matrix.RotateVector(vehicle.centreOfMass);
    return acceleration / (CrossProduct(lever, direction).LengthSquared() / vehicle.turnMass + 1.0f / vehicle.mass);
}

/// The share of its grip that a sliding car tyre keeps. The player loses more of it with his foot down.
float SlidingGrip(const CVehicle& car, eWheelState state) {
    const bool byPlayer = car.status == EntityStatus::Player || car.status == EntityStatus::RemoteControlled;
    // With the pedal fully down, a spinning tyre of the player's keeps 0.8 of the handling's
    // `tractionLoss`; a skidding or locked one keeps all of it.
    const float spinLoss = byPlayer && state == eWheelState::Spinning ? 0.2f * std::abs(car.gasPedal) : 0.0f;
    return car.handling->tractionLoss * (1.0f - spinLoss);
}

eWheelState CarSlideState(const WheelLoad& load, float forwardForce, float grip) {
    const bool isFront = load.wheel == CarWheel::FrontLeft || load.wheel == CarWheel::FrontRight;
    // Front wheels moving forwards faster than 0.15 need twice the share of drive force before the
    // slide counts as wheelspin.
    const float spinShare = isFront && DotProduct(load.forward, load.contactSpeed) > 0.15f ? 0.6f : 0.3f;
    return IsDriving(load) && std::abs(forwardForce) > spinShare * grip ? eWheelState::Spinning : eWheelState::Skidding;
}

/// Keeps the tyre's force from rolling the bike over: only the rider leans it.
void TurnBike(CVehicle& bike, const WheelLoad& load, const CVector& impulse) {
    const CVector& right = bike.GetRight();
    const CVector sideways = right * DotProduct(impulse, right);
    // Braking or reversing with the rear wheel skips this part, so it does not pitch the bike.
    if (load.wheel == BikeWheel::Front || (!IsBraking(load) && load.drive >= 0.0f)) {
        bike.AddTurnForceAtPoint((impulse - sideways) * 2.0f,
                                 load.contactPoint - right * DotProduct(load.contactPoint, right));
    }
    // The point keeps only its forward part. Without height the side force has no lever to roll
    // the bike, and only steers it.
    bike.AddTurnForceAtPoint(sideways, bike.GetForward() * DotProduct(load.contactPoint, bike.GetForward()));
}

} // namespace

// `state` must hold this wheel's result from the previous step: it sets the grip before being
// reset to Rolling and worked out afresh. Forces are speed changes for this step, which is why the
// grip is multiplied by the time step.
void CVehicle::ProcessWheel(const WheelLoad& load, eWheelState& state) {
    float grip = load.grip * CFrameTimer::timeStep;
    if (state != eWheelState::Rolling) {
        carWheelSlid = true;
        grip *= SlidingGrip(*this, state);
    }
    state = eWheelState::Rolling;

    CVector2D wanted = WantedForce(*this, load, kCarTyre, grip, false, state);
    if (wanted.LengthSquared() > Square(grip)) {
        if (state != eWheelState::Locked) {
            state = CarSlideState(load, wanted.y, grip);
        }
        // Shortens the force to the grip without turning it. With a grip of 0.03 and a wanted
        // (0.03, 0.04), the length is 0.05; a remaining share of 0.8 gives a factor of 0.48 and a
        // force of (0.0144, 0.0192). Once `carWheelSlid` is set, by this wheel or an earlier one,
        // no further loss is applied here.
        wanted *= (carWheelSlid ? 1.0f : SlidingGrip(*this, state)) * grip / wanted.Length();
    }
    if (wanted == CVector2D()) {
        return;
    }

    const CVector force = load.forward * wanted.y + load.right * wanted.x;
    CVector turning = force;
    if (handling->tyreTorqueShare > 0.0f && (IsBraking(load) || IsDriving(load))) {
        // Only the turning effect is reduced, so the car pitches less but brakes and accelerates
        // as hard. A share of 0.4 leaves 0.6 of the braking force and 0.8 of the drive.
        turning -= load.forward * (handling->tyreTorqueShare * (IsBraking(load) ? 1.0f : 0.5f) * wanted.y);
    }
    AddMoveForceClamped(force * mass);
    AddTurnForceAtPoint(TurnImpulse(*this, turning, load.contactPoint), load.contactPoint);
}

void CVehicle::ProcessBikeWheel(const WheelLoad& load, float sideGripFactor, bool noSideForce, eWheelState& state) {
    // The flag is only ever set here, so one sliding wheel lowers the grip for later calls on
    // either wheel as well.
    bikeWheelSlid |= state != eWheelState::Rolling;
    const float grip = load.grip * CFrameTimer::timeStep * (bikeWheelSlid ? handling->tractionLoss : 1.0f);
    const float firstSlideLoss = bikeWheelSlid ? 1.0f : handling->tractionLoss;
    state = eWheelState::Rolling;

    CVector2D wanted = WantedForce(*this, load, kBikeTyre, grip, noSideForce, state);
    if (wanted.LengthSquared() > Square(grip)) {
        if (state != eWheelState::Locked) {
            const bool spins = IsDriving(load) && DotProduct(load.forward, load.contactSpeed) < 0.2f;
            state = spins ? eWheelState::Spinning : eWheelState::Skidding;
        }
        wanted *= firstSlideLoss * grip / wanted.Length();
        wanted.x *= std::min(sideGripFactor, 1.0f);
    } else if (sideGripFactor < 1.0f) {
        // Only the side force gives way, as far as it must for the whole force to stay within the leaned grip.
        const float leanedGrip = sideGripFactor * firstSlideLoss * grip;
        if (wanted.LengthSquared() > Square(leanedGrip)) {
            // With a leaned grip of 0.04 and a forward force of 0.024, the side force is cut to
            // sqrt(0.0016 - 0.000576) = 0.032. If the forward force alone exceeds the leaned grip,
            // the floor of zero avoids the root of a negative number and no side force is left.
            const float sideRoom = std::sqrt(std::max(Square(leanedGrip) - Square(wanted.y), 0.0f));
            wanted.x = std::copysign(sideRoom, wanted.x);
        }
    }
    if (wanted == CVector2D()) {
        return;
    }

    const CVector force = load.right * wanted.x + load.forward * wanted.y;
    AddMoveForceClamped(force * mass);
    TurnBike(*this, load, TurnImpulse(*this, force, load.contactPoint));
}

// The angle to add to the wheel in this step, negative when rolling forwards. A spinning wheel
// turns at a fixed rate whatever the speed. `radius` must not be zero for a rolling wheel.
float CVehicle::WheelRotationStep(eWheelState state, const CVector& direction, const CVector& speed, float radius) {
    constexpr float kSpinRate = -1.1f;
    if (state == eWheelState::Locked) {
        return 0.0f;
    }
    return (state == eWheelState::Spinning ? kSpinRate : -DotProduct(direction, speed) / radius) *
           CFrameTimer::timeStep;
}
