#pragma once

#include "base/Vector.h"

#include <array>
#include <cstdint>

/// Two grids over the world whose cells name a water level. Plain data, so a snapshot can hold it.
struct WaterMap {
    static constexpr float kHalfExtent = 2048.0f;
    static constexpr int kNumLevels = 48;
    static constexpr int kCoarseCells = 64; ///< Along each side.
    static constexpr int kFineCells = 128;
    static constexpr float kCoarseCellSize = 64.0f;
    static constexpr float kFineCellSize = 32.0f;
    static constexpr uint8_t kDry = 128; ///< As is every other value that names no level.

    /// Null where there is no water.
    const float* CoarseLevel(int x, int y) const { return Level(coarseWaterMap[x][y]); }
    const float* FineLevel(int x, int y) const { return Level(fineWaterMap[x][y]); }
    const float* Level(uint8_t cell) const { return cell < kNumLevels ? &waterLevels[cell] : nullptr; }

    std::array<float, kNumLevels> waterLevels{};
    uint8_t coarseWaterMap[kCoarseCells][kCoarseCells] = {}; ///< By x, then y.
    uint8_t fineWaterMap[kFineCells][kFineCells] = {};
};

/// Where the map has water, how high it stands, and its drawing. Beyond the map the edge cells go on.
class CWaterSurface {
public:
    /// Adopts a map, which stays the caller's; with none, reads "Data/waterpro.dat". Without that there is no water.
    static void Init(const WaterMap* existing = nullptr);
    /// Also makes the meshes. Does nothing without a display.
    static void LoadTextures();
    /// While the display library is still running.
    static void Shutdown();
    /// Null while there is no water.
    static const WaterMap* GetMap();

    /// With waves. False where there is no water and, unless depth is ignored, more than 3 units below it.
    static bool GetWaterLevel(float& level, bool ignoreDepth, const CVector& point);
    static bool GetWaterLevelNoWaves(float& level, float x, float y);
    static CVector GetWaterNormal(float x, float y);
    /// 0 to 75 units.
    static float DistanceToWater(float x, float y);
    /// Climbs to 75 while waves are drawn and falls to 0 while none are.
    static int32_t GetWaterSeenAmount();
    /// Whether the last frame drew waves near the camera.
    static bool AreWavesNear();

    /// The far pass, before the entities.
    static void Render();
    /// The near pass and the wakes, after them.
    static void RenderNear();

private:
    static void CreateMeshes();
    static void ReleaseDrawing();
};
