#pragma once

#include "sample/writers/CollisionWriter.h"
#include "sample/writers/ModelWriter.h"

#include <string>

namespace sample::vehicles {

/// A light helicopter that the player flies, built as a car: its rotors hang on the frames that a car gives its bonnet
/// and boot (solid blades) and its windscreen and rear bumper (the blurred discs), and its skids stand on hidden
/// wheels. Lengths are in units from the cabin's middle; the skids rest on the ground at `kHeliGround`.
Model BuildLightHeli(const std::string& name);
CollisionShape BuildLightHeliCollision();

/// Of the hidden wheels under the skids.
constexpr float kHeliWheelSize = 0.5f;

} // namespace sample::vehicles
