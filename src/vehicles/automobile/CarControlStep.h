#pragma once

// The stages of a car's control step that have files of their own.

#include "base/Vector.h"

class CAutomobile;

/// Help for a car that is falling behind the player.
enum class CatchUp { None, Boost, StrongBoost };

/// Lets whoever has control set the steering and the pedals. True when the player's car is ploughing through sand.
bool TakeDriverInput(CAutomobile& car);
void SoundHornAndSiren(CAutomobile& car, bool jumpsOnHorn);

/// How fast the vehicle or object that the wheels stand on moves under the car; zero on still ground.
struct CarGroundMotion {
    CVector speed{};   ///< Units per time step, averaged over the wheels on it.
    float spin = 0.0f; ///< Its turn speed about z, radians per time step.
};

/// Springs, drive, brakes and tyres.
CarGroundMotion ApplyWheelForces(CAutomobile& car, CatchUp catchUp);
/// Turns this frame's wheel contacts into sound, camera shake and vibration, and then forgets them.
void FinishWheelContacts(CAutomobile& car, bool sliding);
void RollWheels(CAutomobile& car);
