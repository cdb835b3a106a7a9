#pragma once

#include "sample/writers/Mesh.h"

namespace sample {
class Bundle;
class Level;
} // namespace sample

namespace sample::vehicles {

constexpr const char* kPaintTexture = "car_paint";
constexpr const char* kDentedTexture = "car_dented";
/// The haze of a fast rotor: pale, mostly clear, with the track of the blade tips near its rim.
constexpr const char* kRotorSweepTexture = "rotor_sweep";
/// Everything that is not painted shares this one, so that it takes one draw.
constexpr const char* kTrimTexture = "car_trim";

/// The squares of the trim texture.
enum class Trim { Rubber, Steel, Seat, Headlamp, RedLamp, BlueLamp, AmberLamp, Grille, Shutter, Plate, Cross, Hub };

UvRect GetTrimArea(Trim trim);
void AddCarTextures(Bundle& bundle, Level& level);

/// The damaged look of a part: buckled more the further it is from its hinge, its paint scuffed and its glass crazed.
Mesh Dented(Mesh mesh);

} // namespace sample::vehicles
