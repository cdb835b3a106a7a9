/*
 * Turns a device tier into the cull records and population limits that the rest of the game reads.
 * `SetTiers` clamps the tier and stores it three times, and each getter uses its own copy as an
 * index into a constant table. Each table therefore needs one row per tier, lowest first.
 */
#include "platform/DetailSettings.h"

#include <algorithm>

#include "platform/DeviceCaps.h"

namespace {

constexpr float kSmallestCullDistance = 0.001f;

// Lower tiers cull harder: where its fade starts, the first row demands a ratio of 0.09 and the
// last only 0.05.
constexpr CCullRecord kModelCullRecords[] = {
    {50.0f, 2000.0f, 0.5f, 0.09f},
    {100.0f, 2000.0f, 0.35f, 0.08f},
    {150.0f, 2000.0f, 0.25f, 0.05f},
};

constexpr CCullRecord kTextureCullRecords[] = {
    {50.0f, 200.0f, 0.05f, 0.04f},
    {50.0f, 200.0f, 0.045f, 0.035f},
    {50.0f, 200.0f, 0.03f, 0.015f},
};

// Within each row the ped ranges are nested: off-screen range, inner and outer spawn radius,
// removal range, absolute removal range, as in 20, 30, 40, 41, 55. Keep that order when tuning, so
// that a ped placed at the outer radius starts inside the removal range.
constexpr CPopulationTier kPopulationTiers[] = {
    {
        .vehicleHiDetailDistance = 60.0f,
        .vehicleDrawDistance = 70.0f,
        .vehicleFadeDistance = 74.0f,
        .facingCullDistance = 10.0f,
        .planeHiDetailDistance = 60.0f,
        .bigVehicleHiDetailDistance = 70.0f,
        .pedDrawDistance = 45.0f,
        .pedFadeDistance = 45.0f,
        .maxPeds = 20,
        .maxPedsInLevel = 20,
        .maxRandomCars = 10,
        .maxParkedCars = 5,
        .pedRemovalRange = 41.0f,
        .pedOffScreenRange = 20.0f,
        .pedAbsoluteRemovalRange = 55.0f,
        .pedInnerSpawnRadius = 30.0f,
        .pedOuterSpawnRadius = 40.0f,
        .pedInVehicleDrawDistance = 20.0f,
        .pedInBoatDrawDistance = 30.0f,
    },
    {
        .vehicleHiDetailDistance = 100.0f,
        .vehicleDrawDistance = 110.0f,
        .vehicleFadeDistance = 120.0f,
        .facingCullDistance = 10.0f,
        .planeHiDetailDistance = 100.0f,
        .bigVehicleHiDetailDistance = 120.0f,
        .pedDrawDistance = 57.0f,
        .pedFadeDistance = 57.0f,
        .maxPeds = 25,
        .maxPedsInLevel = 33,
        .maxRandomCars = 25,
        .maxParkedCars = 8,
        .pedRemovalRange = 46.0f,
        .pedOffScreenRange = 22.0f,
        .pedAbsoluteRemovalRange = 60.0f,
        .pedInnerSpawnRadius = 35.0f,
        .pedOuterSpawnRadius = 45.0f,
        .pedInVehicleDrawDistance = 22.0f,
        .pedInBoatDrawDistance = 35.0f,
    },
    {
        .vehicleHiDetailDistance = 120.0f,
        .vehicleDrawDistance = 140.0f,
        .vehicleFadeDistance = 160.0f,
        .facingCullDistance = 20.0f,
        .planeHiDetailDistance = 120.0f,
        .bigVehicleHiDetailDistance = 140.0f,
        .pedDrawDistance = 70.0f,
        .pedFadeDistance = 70.0f,
        .maxPeds = 30,
        .maxPedsInLevel = 40,
        .maxRandomCars = 30,
        .maxParkedCars = 10,
        .pedRemovalRange = 51.0f,
        .pedOffScreenRange = 25.0f,
        .pedAbsoluteRemovalRange = 65.0f,
        .pedInnerSpawnRadius = 40.0f,
        .pedOuterSpawnRadius = 50.0f,
        .pedInVehicleDrawDistance = 25.0f,
        .pedInBoatDrawDistance = 40.0f,
    },
};

} // namespace

bool CCullRecord::Passes(float extent, float distance) const {
    // A record whose near distance is 0 would otherwise divide by zero below.
    if (distance == 0.0f) {
        distance = kSmallestCullDistance;
    }
    // The required ratio rises in a straight line with distance and is not capped beyond the fade
    // range. With the first texture record at distance 150 it is 0.04 + 0.01 * 100 / 200 = 0.045,
    // so an extent of 9 passes (0.06) and one of 6 does not (0.04).
    return distance < nearDistance ||
           extent / distance > farRatio + (nearRatio - farRatio) * (distance - nearDistance) / fadeRange;
}

void CDetailSettings::Init() {
    SetTiers(DeviceCaps_DetailTier());
}

void CDetailSettings::SetTiers(int32_t tier) {
    // The getters index without a check, so this clamp is what keeps them inside their tables: -1
    // becomes 0 and 5 becomes 2.
    modelTier = textureTier = populationTier = std::clamp(tier, 0, kHighestTier);
}

const CCullRecord& CDetailSettings::GetModelCullRecord() {
    return kModelCullRecords[modelTier];
}

const CCullRecord& CDetailSettings::GetTextureCullRecord() {
    return kTextureCullRecords[textureTier];
}

const CPopulationTier& CDetailSettings::GetPopulationTier() {
    return kPopulationTiers[populationTier];
}
