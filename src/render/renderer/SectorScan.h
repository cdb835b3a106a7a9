#pragma once

#include "base/Vector.h"

#include <functional>
#include <span>

/// Visits every sector that a convex polygon touches, once each and row by row. The corners are in sector units, with
/// the grid running from 0 to its size.
void ScanSectorPolygon(std::span<const CVector2D> corners, const std::function<void(int row, int column)>& visit);
