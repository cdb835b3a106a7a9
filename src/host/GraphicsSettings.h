#pragma once

#include <cstdint>

enum class RenderQuality : int32_t { Low = 0, Medium = 1, High = 2 };

/// What follows from the render quality. The defaults are those of a quality that does not exist.
struct RenderQualityValues {
    static constexpr int32_t kNoLimit = -1;

    float renderScale = 1.0f;
    int32_t maxVisiblePeds = kNoLimit;
    int32_t maxVisibleVehicles = kNoLimit;
    int32_t maxVisibleOthers = kNoLimit; ///< Entities that are neither peds nor vehicles.
    int32_t rainStreakCount = kNoLimit;
    int32_t weatherParticleCount = kNoLimit; ///< Particles in one burst.
    bool lightGlows = false;                 ///< Whether point lights draw their glow.
    float cameraDistanceFactor = 3.0f;
};

/// The graphics options of the settings file, whose defaults depend on the device.
struct GraphicsSettings {
    bool effectsOn = true;
    bool shadowsOn = true;
    int32_t detailLevel = 2;                           ///< 0 to 2; see `CDetailSettings::SetTiers`.
    RenderQuality renderQuality = RenderQuality::High; ///< Set through `Settings_SetRenderQuality`.
    RenderQualityValues quality;                       ///< Neutral until a quality is set.
};

extern GraphicsSettings gGraphicsSettings;

/// Devices with no more physical memory than this count as short of it.
constexpr uint64_t kLowMemoryBytes = 1'099'999'999;
/// Set once, when the game view is loaded.
inline bool gLowMemoryDevice = false;

/// Also sets the GL job pump's budgets, unless the quality is none of the three.
void Settings_SetRenderQuality(RenderQuality quality);

/// The graphics options of a fresh settings file.
void Settings_ApplyDeviceDefaults();

/// The fraction of a screen of this many pixels at which the 3D view is drawn.
float DeviceCaps_ComputeRenderScale(int32_t longSide, int32_t shortSide);

/// Whether the 3D view is drawn smaller than the back buffer.
bool DeviceCaps_NeedsScaledTarget();
