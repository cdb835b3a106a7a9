/*
 * Converts between world positions and the cells of a hexagonal grid, and from cells to radar
 * tiles. At adds the half-column shift of odd rows and CentreColumn takes it off again, so the two
 * have to change together. The height shift enters only through GetOrigin.
 */
#include "render/world/CellGrid.h"

#include "base/Convert.h"
#include "control/camera/Camera.h"
#include "frontend/hud/Radar.h"
#include "host/LevelState.h"
#include "streaming/cutscene/Cutscene.h"
#include "world/ZoneTable.h"

#include <algorithm>
#include <cmath>

namespace {

// The inverse of kRowHeight, as the next one is of kColumnWidth.
constexpr float kRowsPerUnit = 0.011547345f;
constexpr float kColumnsPerUnit = 0.01f;
constexpr float kTilesPerColumn = 0.2f;
constexpr float kTilesPerRow = 0.1732f;
constexpr int32_t kHeightStep = 32;

float RowShift(int32_t row) {
    return (row & 1) != 0 ? 0.5f : 0.0f;
}

/// In columns from the west edge.
float CentreColumn(const WorldCell& cell) {
    return static_cast<float>(cell.column) + 0.5f - RowShift(cell.row);
}

/// In rows from the south edge.
float CentreRow(const WorldCell& cell) {
    return static_cast<float>(cell.row) + 0.5f;
}

} // namespace

WorldCell WorldCell::At(const CVector& point) {
    const auto row = SaturatingCast<int32_t>((point.y + kHalfCity) * kRowsPerUnit);
    return {SaturatingCast<int32_t>((point.x + kHalfCity) * kColumnsPerUnit + RowShift(row)), row};
}

// Cell {20, 23} lies in an odd row: x is 20 * 100 - 2000 = 0 and y is 23.5 * 86.6 - 2000 = 35.1.
CVector2D WorldCell::GetCentre() const {
    return {CentreColumn(*this) * kColumnWidth - kHalfCity, CentreRow(*this) * kRowHeight - kHalfCity};
}

CVector WorldCell::GetOrigin() const {
    const CVector2D centre = GetCentre();
    return {centre.x, centre.y, GetWorldHeightShift(), 1.0f};
}

int32_t WorldCell::GetRadarTile() const {
    constexpr int32_t kLast = CRadar::kTilesPerSide - 1;
    const auto tileColumn = SaturatingCast<int32_t>(std::floor(CentreColumn(*this) * kTilesPerColumn));
    // Tile rows count from the north, so cell row 0 gives ceil(7 - 0.09) = 7, the last one.
    const auto tileRow = SaturatingCast<int32_t>(std::ceil(kLast - CentreRow(*this) * kTilesPerRow));
    return std::clamp(tileRow, 0, kLast) * CRadar::kTilesPerSide + std::clamp(tileColumn, 0, kLast);
}

float GetWorldHeightShift() {
    if (CutsceneState != CutsceneLoadState::Ready || gCurrentLevel == kLevelIndustrial) {
        return 0.0f;
    }
    // Rounds to the nearest multiple of 32: a camera at 100 gives 116, which the mask cuts to 96.
    const int32_t height = SaturatingCast<int32_t>(gCamera.GetPosition().z + kHeightStep / 2.0f) & ~(kHeightStep - 1);
    return static_cast<float>(std::max(height, 0));
}
