/*
 * Scan-converts a convex polygon over the sector grid. The y range of the corners gives the rows;
 * for each row, ReachWithin measures how far the polygon extends in x inside that strip, which
 * gives the columns. Both ranges are clamped to the grid.
 */
#include "render/renderer/SectorScan.h"

#include "base/Convert.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Starts out inverted, so with nothing included First exceeds Last and a loop between them does
// not run.
struct Span {
    void Include(float value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    int First() const { return std::max(SaturatingCast<int>(std::floor(low)), 0); }
    int Last() const { return std::min(SaturatingCast<int>(std::floor(high)), CWorldGrid::kSectorsPerSide - 1); }

    float low = std::numeric_limits<float>::max();
    float high = std::numeric_limits<float>::lowest();
};

/// How far the polygon reaches along x between two heights.
Span ReachWithin(std::span<const CVector2D> corners, float bottom, float top) {
    Span reach;
    CVector2D previous = corners.back();
    for (const CVector2D& corner : corners) {
        if (corner.y >= bottom && corner.y <= top) {
            reach.Include(corner.x);
        }
        for (const float y : {bottom, top}) {
            // True only when the edge crosses y, so the division never meets equal heights. An
            // edge from (1, 0) to (3, 4) crosses row 1 between x 1.5 and 2, which gives columns 1
            // and 2.
            if ((previous.y < y) != (corner.y < y)) {
                reach.Include(previous.x + (corner.x - previous.x) * (y - previous.y) / (corner.y - previous.y));
            }
        }
        previous = corner;
    }
    return reach;
}

} // namespace

void ScanSectorPolygon(std::span<const CVector2D> corners, const std::function<void(int row, int column)>& visit) {
    Span rows;
    for (const CVector2D& corner : corners) {
        rows.Include(corner.y);
    }
    for (int row = rows.First(); row <= rows.Last(); ++row) {
        const Span columns = ReachWithin(corners, static_cast<float>(row), static_cast<float>(row + 1));
        for (int column = columns.First(); column <= columns.Last(); ++column) {
            visit(row, column);
        }
    }
}
