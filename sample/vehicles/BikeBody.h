#pragma once

#include "sample/writers/CollisionWriter.h"
#include "sample/writers/ModelWriter.h"

#include <string>

namespace sample::vehicles {

/// A motorbike's measures, in units along the bike from its middle; heights are above the road.
struct BikeBody {
    float wheelSize = 0.62f; ///< Diameter.
    float frontAxle = 0.72f;
    float rearAxle = -0.74f;
    float forkRake = 26.0f; ///< Degrees that the front forks lean back from upright.
    float seat = 0.78f;     ///< Height of the saddle.
    float tank = 0.86f;     ///< Height of the top of the tank.
};

/// Frame, front and rear forks, wheels, mudguard and handlebars, each on the frame that the game poses.
Model BuildBike(const std::string& name, const BikeBody& body);
/// Spheres only: the game adds the four lines under the wheels itself.
CollisionShape BuildBikeCollision(const BikeBody& body);

} // namespace sample::vehicles
