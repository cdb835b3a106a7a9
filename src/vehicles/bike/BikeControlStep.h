#pragma once

// The stages of a bike's control step that have files of their own.

#include "base/Vector.h"

class CBike;

/// Per-frame sums that the wheel stages hand on to each other.
struct BikeEffort {
    float drive = 0.0f;      ///< Engine force, units per time step.
    float brake = 0.0f;      ///< Units per time step.
    float traction = 0.0f;   ///< The tyre grip factor, before surfaces.
    float frontBrake = 1.0f; ///< Shares of brake and grip for each wheel.
    float rearBrake = 1.0f;
    float frontGrip = 1.0f;
    float rearGrip = 1.0f;
};

/// Springs, drive, steering, tyres, lean and the wobble under hard braking. `slowInMud` from the player's controls.
void RunBikeWheels(CBike& bike, bool balancing, bool slowInMud, const CVector& speedBefore);
/// Keeps a balancing bike square to the ground, and holds wheelies and stoppies at their angles.
void HoldBikeUpright(CBike& bike, bool balancing);
/// Bumps, vibration and the resetting of this frame's line contacts.
void FinishBikeWheelContacts(CBike& bike);

/// Head and tail lamps, as the lights and the alarm have them.
void ShowBikeLamps(CBike& bike);
