#pragma once

#include "sample/writers/CollisionWriter.h"
#include "sample/writers/ModelWriter.h"

#include <string>

namespace sample::vehicles {

/// A small motor launch's measures, in units from its middle. Heights are above its keel's plane, which lies at the
/// model's z of `keel`.
struct BoatBody {
    float halfLength = 3.4f;
    float halfBeam = 1.15f;
    float keel = -0.55f;   ///< The bottom of the hull, in model space.
    float gunwale = 0.55f; ///< The top of its sides.
    float bowRise = 0.25f; ///< How much higher the sides stand at the bow.
    float console = -0.4f; ///< Where the wheel and the screen stand, along the boat.
};

/// The hull with its deck, the console and screen, a bench, a rail at the bow and the outboard motor.
Model BuildBoat(const std::string& name, const BoatBody& body);
/// Spheres along the hull, in a box that the floating takes its measure from.
CollisionShape BuildBoatCollision(const BoatBody& body);

} // namespace sample::vehicles
