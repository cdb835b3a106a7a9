#pragma once

#include "sample/writers/CollisionWriter.h"
#include "sample/writers/ModelWriter.h"

#include <string>

namespace sample::vehicles {

/// A two-seat runabout with a high wing, a propeller on its nose and a tail on a boom. It rolls on three wheels: the
/// game hides the left nose wheel and moves the right one to the middle. The car's frames carry the aircraft's parts:
/// the propeller turns on the windscreen's, the rudder on the boot's, and the wings' outer panels hang on the front
/// wings' frames, so that a crash can crumple them or tear them off.
Model BuildWingedCar(const std::string& name);
CollisionShape BuildWingedCarCollision();

/// Of its wheels.
constexpr float kWingedCarWheelSize = 0.6f;

} // namespace sample::vehicles
