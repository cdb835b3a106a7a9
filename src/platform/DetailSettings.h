#pragma once

#include <cstdint>

/// Hides things that would be too small on the screen to matter.
struct CCullRecord {
    float nearDistance = 0.0f; ///< World units; anything nearer always passes.
    float fadeRange = 1.0f;    ///< World units beyond that, over which the required ratio changes.
    float nearRatio = 0.0f;    ///< The required ratio at the end of the fade range...
    float farRatio = 0.0f;     ///< ...and at its start.

    /// Whether a box with this largest extent is drawn at this distance from the camera.
    bool Passes(float extent, float distance) const;
};

/// Draw distances and crowd sizes of one tier. Distances are world units, before the camera's factors.
struct CPopulationTier {
    float vehicleHiDetailDistance = 0.0f;    ///< Beyond it a vehicle is drawn in very low detail.
    float vehicleDrawDistance = 0.0f;        ///< Cars, boats and bikes vanish beyond it.
    float vehicleFadeDistance = 0.0f;        ///< The outermost of the three vehicle distances.
    float facingCullDistance = 0.0f;         ///< Beyond it parts that face away are not drawn.
    float planeHiDetailDistance = 0.0f;      ///< Beyond it a plane's parts are drawn in low detail.
    float bigVehicleHiDetailDistance = 0.0f; ///< Trains, ferries and aircraft.
    float pedDrawDistance = 0.0f;
    float pedFadeDistance = 0.0f;
    int32_t maxPeds = 0;
    int32_t maxPedsInLevel = 0; ///< While the script has set a current level.
    int32_t maxRandomCars = 0;
    int32_t maxParkedCars = 0;
    float pedRemovalRange = 0.0f;
    float pedOffScreenRange = 0.0f; ///< Also the outer radius of the ring in which peds appear unseen.
    float pedAbsoluteRemovalRange = 0.0f;
    float pedInnerSpawnRadius = 0.0f; ///< Of the ring in which peds may appear in view.
    float pedOuterSpawnRadius = 0.0f;
    float pedInVehicleDrawDistance = 0.0f;
    float pedInBoatDrawDistance = 0.0f;
};

/// The three detail tiers in force, each 0 (low) to 2 (high), and the records they select.
class CDetailSettings {
public:
    static constexpr int32_t kHighestTier = 2;

    /// Takes all three tiers from the device.
    static void Init();
    /// Sets all three tiers; a value out of range is clamped.
    static void SetTiers(int32_t tier);

    static const CCullRecord& GetModelCullRecord();
    static const CCullRecord& GetTextureCullRecord();
    static const CPopulationTier& GetPopulationTier();

private:
    static inline int32_t modelTier = kHighestTier;
    static inline int32_t textureTier = kHighestTier;
    static inline int32_t populationTier = kHighestTier;
};
