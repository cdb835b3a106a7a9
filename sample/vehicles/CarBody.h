#pragma once

#include "sample/writers/CollisionWriter.h"
#include "sample/writers/ModelWriter.h"

#include <string>

namespace sample::vehicles {

/// What is behind the seats.
enum class Tail { Boot, Hatch, LoadBed, Box, Lockers };
enum class Livery { Plain, Police, Taxi, Rescue };

/// A car's measures. Lengths are along the car from its middle, and heights are above the road.
struct CarBody {
    float halfLength = 2.25f;
    float halfWidth = 0.9f;
    float frontAxle = 1.42f;
    float rearAxle = -1.38f;
    float wheelSize = 0.68f; ///< Diameter.
    float belt = 0.94f;      ///< The height at which the windows begin.
    float roof = 1.46f;
    float rake = 0.55f;      ///< How far the windscreen leans back.
    float cabinEnd = -1.45f; ///< Where the rear window meets the belt.
    int sideDoors = 4;
    Tail tail = Tail::Boot;
    Livery livery = Livery::Plain;
    /// Where the game shines the right-hand siren lamp, or the roof sign, of this model: in model space, whose origin
    /// is one wheel's height above the road. All zero for a car with nothing on its roof.
    CVector roofLamp{};
};

Model BuildCar(const std::string& name, const CarBody& body);
CollisionShape BuildCarCollision(const CarBody& body);
/// One unit across, on the x axis. Each car scales it.
Mesh BuildWheel();

} // namespace sample::vehicles
