#pragma once

#include <cstdint>

#include "base/Vector.h"
#include "vehicles/GearBox.h"

/// Masks of the hexadecimal flags column of the handling file.
enum class HandlingFlag : uint32_t {
    BonnetOpensForwards = 0x4,
    BootHangsDown = 0x8,
    NoSideDoors = 0x10,
    TwinRearDoors = 0x20,
    Bus = 0x40,
    LowCar = 0x80,
    TwinExhaust = 0x100,
    BootOpensUpwards = 0x200,
    BootComesOff = 0x400, ///< A loose boot falls off instead of swinging.
    AiLowersCentreOfMass = 0x800,
    AiIgnoresBias = 0x1000, ///< Computer drivers brake and grip evenly on both axles.
    OptionalRoof = 0x2000,  ///< The chosen extras decide whether there is a roof.
    HighCab = 0x4000,       ///< People climb up to the seat.
    BluishHeadlights = 0x8000,
    Bike = 0x10000,
    Heli = 0x20000,
    Plane = 0x40000,
    Boat = 0x80000,
    NoExhaustSmoke = 0x100000,
    RearAxleFirst = 0x200000, ///< The rear tyres' forces are worked out before the front ones'.
    SeatedBoat = 0x800000,    ///< The boat's driver uses the poses of a car's driver.
    WideRearWheels = 0x1000000,
    NarrowFrontWheels = 0x2000000,
    GoodOnSand = 0x4000000,
    HiddenInCloseView = 0x8000000,     ///< Not drawn while the camera looks back from the seat.
    LiftCollisionSpheres = 0x10000000, ///< Keeps the body's spheres clear of the road.
};

/// The physical constants that all vehicles of one handling id share.
struct CHandlingData {
    bool Has(HandlingFlag flag) const { return (flags & static_cast<uint32_t>(flag)) != 0; }
    float GetMass() const { return mass; }
    float GetTurnMass() const { return turnMass; }

    int32_t id = 0; ///< The record's handling id.

    // Body.
    float mass = 0.0f;                      ///< Kilograms.
    float inverseMass = 0.0f;               ///< 1 / mass.
    float turnMass = 0.0f;                  ///< Moment of inertia; boats use half of it.
    float dragMultiplier = 0.0f;            ///< Air resistance; values above 0.01 are scaled by 0.0005 in use.
    CVector centreOfMass;                   ///< In the vehicle's axes.
    uint8_t percentSubmerged = 0;           ///< How deep the hull floats.
    float buoyancyConstant = 0.0f;          ///< mass x 0.8 / percentSubmerged.
    float collisionDamageMultiplier = 0.0f; ///< Health lost per unit of impulse, already scaled by 2000 / mass.

    // Engine, brakes and steering.
    CGearBox gearBox;               ///< Gears, top speed and acceleration.
    float brakeDeceleration = 0.0f; ///< Units per time step squared.
    float brakeBias = 0.0f;         ///< The front axle's share of the brake, 0 to 1.
    bool brakeFlag = false;         ///< A column of the file that has no effect.
    float steeringLock = 0.0f;      ///< Largest steering angle, in degrees.

    // Tyres.
    float tractionMultiplier = 0.0f; ///< Grip. Boats: roll from the thrust.
    float tractionLoss = 0.0f;       ///< Grip kept by a sliding wheel, 0 to 1. Boats: rudder drag.
    float tractionBias = 0.0f;       ///< The front axle's share of the grip. Boats: rudder loss at speed.
    float tyreTorqueShare = 0.0f;    ///< Share of brake and drive that does not pitch the body.

    // Suspension.
    float suspensionForce = 0.0f;      ///< Spring strength. Boats: water resistance.
    float suspensionDamping = 0.0f;    ///< Spring damping. Boats: buoyancy damping.
    float suspensionUpperLimit = 0.0f; ///< Top of the travel, in units above the wheel's place.
    float suspensionLowerLimit = 0.0f; ///< Bottom of the travel, likewise. Boats: handbrake strength.
    float suspensionBias = 0.0f;       ///< The front axle's share of the springs. Boats: keel strength.

    // Everything else.
    uint32_t flags = 0;      ///< `HandlingFlag` masks.
    float doorOffset = 0.0f; ///< Units sideways from the seat to the outside of the door.
    int32_t value = 0;       ///< What the vehicle is worth, in money.
    uint8_t frontLights = 0; ///< Kind of headlight panel, 0 to 3.
    uint8_t rearLights = 0;  ///< Kind of tail-light panel, 0 to 3.
};

/// What a motorbike needs besides its `CHandlingData`, in the order of the file's columns.
struct CBikeHandlingData {
    int32_t id = 0;                     ///< The record's handling id.
    float leanForwardShift = 0.0f;      ///< Units that the centre of mass moves at full forward lean.
    float leanForwardTorque = 0.0f;     ///< Pitch torque of a forward lean, in the air.
    float leanBackShift = 0.0f;         ///< Units that the centre of mass moves at full backward lean.
    float leanBackTorque = 0.0f;        ///< Pitch torque of a backward lean, on the ground too.
    float maxLeanSine = 0.0f;           ///< Sine of the largest sideways lean.
    float spareLeanAngle = 0.0f;        ///< Radians; a column of the file that has no effect.
    float leanDamping = 0.0f;           ///< Share of the old lean kept per time step.
    float steerGripFactor = 0.0f;       ///< Sideways grip that limits the front wheel's angle.
    float looseGroundGripFactor = 0.0f; ///< Multiplies that grip on loose ground and sand.
    float riderlessComHeight = 0.0f;    ///< Height of the centre of mass while the bike does not balance.
    float wheelieAngleSine = 0.0f;      ///< Sine of the pitch that a wheelie settles at.
    float stoppieAngleSine = 0.0f;      ///< Sine of the pitch that a stoppie settles at.
    float wheelieSteer = 0.0f;          ///< Yaw from steering while on one wheel.
    float wheelieStability = 0.0f;      ///< Strength of the pull towards the wheelie's pitch.
    float stoppieStability = 0.0f;      ///< Strength of the pull towards the stoppie's pitch.
};

/// The constants of the flight models, in the order of the file's columns.
struct CFlyingHandlingData {
    int32_t id = 0;             ///< The record's handling id.
    float thrust = 0.0f;        ///< Thrust per unit of throttle; rotors: lift per unit of collective.
    float thrustFallOff = 0.0f; ///< Thrust lost per unit of forward speed; rotors: of climb speed.
    float yaw = 0.0f;           ///< Yaw torque per unit of input.
    float yawStab = 0.0f;       ///< Yaw damping from sideways speed.
    float sideSlip = 0.0f;      ///< Sideways drag.
    float roll = 0.0f;          ///< Roll torque per unit of input.
    float rollStab = 0.0f;      ///< Self-levelling of the wings; rotors: hover roll per unit of drift.
    float pitch = 0.0f;         ///< Pitch torque per unit of input.
    float pitchStab = 0.0f;     ///< Pitch damping from the tail; rotors: hover pitch per unit of drift.
    float formLift = 0.0f;      ///< Lift at no angle of attack; rotors: the levelling limit.
    float attackLift = 0.0f;    ///< Lift per unit of angle of attack; rotors: the levelling strength.
    float moveRes = 0.0f;       ///< Rotors: share of the speed kept per time step.
    float turnResX = 0.0f;      ///< Share of the pitch rate kept per time step.
    float turnResY = 0.0f;      ///< Share of the roll rate kept per time step.
    float turnResZ = 0.0f;      ///< Share of the yaw rate kept per time step.
    float turnResSpeedX = 0.0f; ///< A column of the file that has no effect.
    float turnResSpeedY = 0.0f; ///< Planes: roll damping that grows with the roll rate squared.
    float turnResSpeedZ = 0.0f; ///< Rotors: yaw damping that grows with the yaw rate squared.
};

/// What a boat needs besides its `CHandlingData`, in the order of the file's columns.
struct CBoatHandlingData {
    int32_t id = 0;                 ///< The record's handling id.
    float propellerScaleY = 0.0f;   ///< The propeller's place, as a share of the collision box's lowest y.
    float propellerScaleZ = 0.0f;   ///< Likewise of its lowest z.
    float thrustPointDepth = 0.0f;  ///< Units below the propeller at which the thrust acts.
    float bowLiftFactor = 0.0f;     ///< How strongly speed lifts the bow.
    float bowLiftLimit = 0.0f;      ///< Most lift, as a share of the boat's weight.
    float bowLiftOffset = 0.0f;     ///< Units behind the buoyancy point at which the lift acts.
    float splashSoundFactor = 0.0f; ///< Scales the change of submerged volume into the splash's strength.
    CVector waterResistance;        ///< Share of the speed kept along each of the boat's axes.
    CVector turnDamping;            ///< Share of the turn speed kept per time step about each axis.
    float cameraHeight = 0.0f;      ///< Units that the camera is raised when it looks round.
};
