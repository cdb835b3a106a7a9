#pragma once

#include <cstdint>

#include "base/Vector.h"

class CVehicle;

enum class eDoorAxis : uint8_t { X = 0, Y = 1, Z = 2 };

enum class eDoorSwing : uint8_t {
    Swinging = 0,
    AtMax = 1, ///< Also: opened fully by hand.
    AtMin = 2,
};

/// A hinged part: a door, a bonnet, a boot or a ferry's ramp. Of the two limits, the one farther from zero is the
/// open angle. Angles are in radians.
struct CVehicleDoor {
    /// Sets the angle to a share of the open angle.
    void Open(float ratio);
    /// Lets the part swing for one frame under the vehicle's motion.
    void Process(const CVehicle& vehicle);

    float GetRatio() const;
    float GetClosedAngle() const;
    float GetOpenAngle() const;
    bool IsClosed() const;
    bool IsFullyOpen() const;

    float angleMax = 0.0f;         ///< Radians; one of the two limits is the closed angle, the other the open one.
    float angleMin = 0.0f;         ///< Radians; the other limit.
    uint8_t direction = 0;         ///< 0 or 1: which way the vehicle's motion pushes the part.
    eDoorAxis axis = eDoorAxis::X; ///< The hinge's axis, in the vehicle's space.
    eDoorSwing state = eDoorSwing::Swinging; ///< Where the last swing ended.
    float angle = 0.0f;                      ///< Radians about the hinge; the part is drawn at it.
    float prevAngle = 0.0f;                  ///< Before the last `Open`.
    float angularSpeed = 0.0f;               ///< Radians per frame.
    CVector lastHingeVelocity;               ///< Units per time step, in the previous frame.
};

/// A sliding door of a train carriage. Of the two limits, the one farther from zero is the open position.
/// Positions are in units along the carriage.
struct CTrainDoor {
    /// Sets the position to a share of the open position.
    void Open(float ratio);

    float GetClosedPosition() const;
    bool IsClosed() const;
    bool IsFullyOpen() const;

    float posMax = 0.0f;                     ///< One limit of the slide.
    float posMin = 0.0f;                     ///< The other limit.
    eDoorSwing state = eDoorSwing::Swinging; ///< `AtMax` once the door has been fully open.
    float position = 0.0f;                   ///< Where the door stands now.
    float prevPosition = 0.0f;               ///< Before the last `Open`.
};
