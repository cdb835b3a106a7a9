#pragma once

#include "base/Vector.h"

#include <cstdint>

/// A cell of the grid that the level files are cut into. Odd rows are shifted half a cell to the west, which makes
/// the cells hexagons. A cell may lie outside the grid.
struct WorldCell {
    static constexpr int32_t kNumColumns = 40;
    static constexpr int32_t kNumRows = 46;
    static constexpr float kColumnWidth = 100.0f;
    static constexpr float kRowHeight = 86.6f;
    static constexpr float kHalfCity = 2000.0f; ///< The grid starts this far west and south of the origin.

    static WorldCell At(const CVector& point);

    bool operator==(const WorldCell&) const = default;

    bool IsInGrid() const { return column >= 0 && column < kNumColumns && row >= 0 && row < kNumRows; }
    CVector2D GetCentre() const;
    /// What positions in the cell's chunk are relative to: the centre, at the present height shift.
    CVector GetOrigin() const;
    /// The radar tile that holds the centre, 0 to 63.
    int32_t GetRadarTile() const;

    int32_t column = 0;
    int32_t row = 0;
};

/// How far the world is drawn shifted down, to keep the numbers small in cutscenes high above the ground.
float GetWorldHeightShift();
