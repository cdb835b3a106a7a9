/*
 * Looks up the geometry file name of a level and tells from the current area alone whether sky or
 * water shows.
 */
#include "host/LevelState.h"

#include <iterator>

namespace {

constexpr const char* kLevelNames[] = {"generic", "indust", "commer", "suburb", "underg"};

constexpr int32_t kLastAreaWithWater = 2;
constexpr int32_t kInlandAreaWithSky = 4;

} // namespace

const char* GetLevelName(int32_t level) {
    return level >= 0 && level < std::ssize(kLevelNames) ? kLevelNames[level] : "UNKNOWN";
}

bool Game_AreaHasClouds() {
    return Game_AreaHasWater() || gCurrentArea == kInlandAreaWithSky;
}

// Areas 0 to 2 pass, so clouds show in 0, 1, 2 and 4, not in 3.
bool Game_AreaHasWater() {
    return gCurrentArea >= kOutdoorArea && gCurrentArea <= kLastAreaWithWater;
}
