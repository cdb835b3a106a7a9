#pragma once

#include <cstdint>
#include <string>

namespace test {

/// How many slots of the world's pools and tables are taken.
struct PoolUsage {
    int32_t peds = 0;
    int32_t vehicles = 0;
    int32_t objects = 0;
    int32_t looseObjects = 0; ///< Those that stand for no dummy, and so do not depend on the place.
    int32_t dummies = 0;
    int32_t listNodes = 0;     ///< Of all entity lists: the sectors', the levels' and the moving list.
    int32_t sectorLinks = 0;   ///< The memberships that entities remember.
    int32_t audioEntities = 0; ///< Of the audio manager's table.
    int32_t pointerWatches = 0;
    int32_t fires = 0; ///< Burning.
};

PoolUsage ReadPoolUsage();

/// Each check adds one failure for each broken rule, marked with `where`, and returns false when it found any.
namespace audit {

/// Peds, vehicles, objects, dummies and the camera are at finite places, and the bodies move at finite speeds.
bool FinitePositions(const std::string& where);
/// The population's counters by kind and its count of traffic passengers agree with the ped pool.
bool PopulationCounters(const std::string& where);
/// The traffic's counters by creation type and of police pursuers agree with the vehicle pool.
bool TrafficCounters(const std::string& where);
/// The count of burning fires is that of the fire table's burning records.
bool Fires(const std::string& where);
/// The player's list of pursuing officers holds as many as its counter says, each of them a live cop.
bool Pursuit(const std::string& where);
/// Every ped, vehicle and object of the pools is in the world, bar the peds seated in vehicles; every
/// entity that a list holds is alive; and the list nodes and sector links in use are those that lists and entities
/// hold, none lost.
bool ListsMatchPools(const std::string& where);
/// Every ped and vehicle has its own live sound entity, and no sound entity speaks for one that is gone.
bool AudioEntities(const std::string& where);

/// All of the above.
bool World(const std::string& where);

} // namespace audit
} // namespace test
