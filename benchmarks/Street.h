#pragma once

// A street of the sample city filled the way the script fills one, for the benchmarks of the whole game.

#include <cstdint>
#include <vector>

namespace bench {

struct StreetPopulation {
    int cars = 0;    ///< Computer-driven, cruising the roads.
    int peds = 0;    ///< Wandering the pavements.
    int objects = 0; ///< Loose crates, free to be knocked about.
};

/// The pool handles of what was made. Fewer than asked for when the pools or the roads ran out.
struct Street {
    std::vector<int32_t> cars;
    std::vector<int32_t> peds;
    std::vector<int32_t> objects;
};

/// In a running game, after the first frames of play: stops the random traffic and passers-by from adding more, clears
/// what they left around the player, and makes the street there with the calls of the script's commands. The cars have
/// no drivers: the pools hold 70 peds, too few for 50 drivers and 60 walkers. Throws when the sample city has no
/// loaded model to make a car or a ped from.
Street FillStreetAroundPlayer(const StreetPopulation& wanted);

/// What of the street is really in the world at the moment, and moving, and what else shares the pools with it.
struct StreetCensus {
    int cars = 0;
    int carsMoving = 0;
    int otherVehicles = 0; ///< Parked and generated cars, the player's among them.
    int peds = 0;
    int pedsMoving = 0;
    int otherPeds = 0; ///< Not the player.
    int objects = 0;
    int objectsMoving = 0;
};

StreetCensus TakeCensus(const Street& street);

} // namespace bench
