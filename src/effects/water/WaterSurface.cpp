// The water map and the questions that the simulation asks of it.
#include "effects/water/WaterSurface.h"

#include "base/ByteReader.h"
#include "base/Convert.h"
#include "base/Log.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/Waves.h"
#include "platform/FileAccess.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr const char* kFileName = "Data/waterpro.dat";

std::unique_ptr<WaterMap> gLoadedMap;
// The map in use: either the caller's or the one that gLoadedMap owns. Null means no water, and
// the queries below test for it.
const WaterMap* gMap = nullptr;

/// One inlet is water at sea level whatever the file says.
void FloodInlet(WaterMap& map) {
    constexpr uint8_t kInletLevel = 21;
    map.waterLevels[kInletLevel] = 0.0f;
    // Coarse cell 54, 22 covers fine cells 108 to 109 by 44 to 45, and only its half with the
    // higher x is flooded in the fine grid: x 1440 to 1472, y -640 to -576. Any other cell that
    // names level 21 also ends up at sea level.
    map.coarseWaterMap[54][22] = map.fineWaterMap[109][44] = map.fineWaterMap[109][45] = kInletLevel;
}

std::unique_ptr<WaterMap> ReadMap() {
    constexpr size_t kRectSize = 4 * sizeof(float);
    const auto bytes = CFileAccess::ReadWholeFile(kFileName);
    if (!bytes) {
        return nullptr;
    }

    auto map = std::make_unique<WaterMap>();
    ByteReader file(*bytes);
    file.Skip(sizeof(uint32_t)); // The count and the rectangles are the editor's.
    for (float& level : map->waterLevels) {
        level = file.ReadF32();
    }
    // The file order is fixed: levels, one rectangle of four floats per level, then the coarse
    // grid and the fine grid.
    file.Skip(WaterMap::kNumLevels * kRectSize);
    file.ReadBytes(map->coarseWaterMap, sizeof(map->coarseWaterMap));
    file.ReadBytes(map->fineWaterMap, sizeof(map->fineWaterMap));
    if (!file.Ok()) {
        LogError("%s: is cut short", kFileName);
        return nullptr;
    }
    // Only a map read from the file is changed; one handed to Init is used as it is.
    FloodInlet(*map);
    return map;
}

int FineCell(float coordinate) {
    // Coordinate 0 falls in cell 64. Positions off the map are clamped to cell 0 or 127, so the
    // result can index the grid unchecked.
    return std::clamp(SaturatingCast<int>((coordinate + WaterMap::kHalfExtent) / WaterMap::kFineCellSize), 0,
                      WaterMap::kFineCells - 1);
}

float CornerOfFineCell(int cell) {
    return static_cast<float>(cell) * WaterMap::kFineCellSize - WaterMap::kHalfExtent;
}

} // namespace

float WavePhaseAt(float x, float y) {
    // The phase starts again in each cell. That leaves no seam, because 32 units times
    // kWaveRadiansPerUnit is one full turn, and it keeps the sine's argument small across the map.
    const float withinCell = (x - CornerOfFineCell(FineCell(x))) + (y - CornerOfFineCell(FineCell(y)));
    return withinCell * kWaveRadiansPerUnit + WaveTimePhase();
}

void CWaterSurface::Init(const WaterMap* existing) {
    if (!existing) {
        gLoadedMap = ReadMap();
    }
    gMap = existing ? existing : gLoadedMap.get();
    if (gMap) {
        LoadTextures();
    }
}

void CWaterSurface::Shutdown() {
    ReleaseDrawing();
    // The pointer is cleared before the map it may point to is freed.
    gMap = nullptr;
    gLoadedMap.reset();
}

const WaterMap* CWaterSurface::GetMap() {
    return gMap;
}

bool CWaterSurface::GetWaterLevel(float& level, bool ignoreDepth, const CVector& point) {
    constexpr float kDeepestInWater = 3.0f; // Below that lie the tunnels.
    const float* still = gMap ? gMap->FineLevel(FineCell(point.x), FineCell(point.y)) : nullptr;
    if (!still) {
        // Here the level is left untouched, while the return for a point too deep sets it to 0.
        // Callers should use it only after true.
        return false;
    }
    level = *still + WaveHeight() * std::sin(WavePhaseAt(point.x, point.y));
    // With the surface at 0, a point at z -4 is 4 units down and counts as out of the water, one
    // at -2 as in it.
    if (!ignoreDepth && level - point.z > kDeepestInWater) {
        level = 0.0f;
        return false;
    }
    return true;
}

bool CWaterSurface::GetWaterLevelNoWaves(float& level, float x, float y) {
    if (!gMap) {
        level = 0.0f;
        return false;
    }
    const float* still = gMap->FineLevel(FineCell(x), FineCell(y));
    if (still) {
        level = *still;
    }
    return still != nullptr;
}

CVector CWaterSurface::GetWaterNormal(float x, float y) {
    // The derivative of the wave height along x. It is the same along y because the phase adds
    // both coordinates, hence the two equal parts of the normal.
    const float slope = WaveHeight() * kWaveRadiansPerUnit * std::cos(WavePhaseAt(x, y));
    return CVector(-slope, -slope, 1.0f).Normalised();
}

float CWaterSurface::DistanceToWater(float x, float y) {
    constexpr float kRange = 75.0f;
    constexpr float kCellReach = 23.0f;
    // Starts at 98, so that finding nothing, or having no map, gives 98 - 23 = 75, the top of the
    // range.
    float nearest = kRange + kCellReach;
    for (int column = FineCell(x - kRange); gMap && column <= FineCell(x + kRange); ++column) {
        for (int row = FineCell(y - kRange); row <= FineCell(y + kRange); ++row) {
            if (gMap->FineLevel(column, row)) {
                nearest = std::min(
                    nearest, Distance(CVector2D(CornerOfFineCell(column + 1), CornerOfFineCell(row + 1)), {x, y}));
            }
        }
    }
    return std::clamp(nearest - kCellReach, 0.0f, kRange);
}
