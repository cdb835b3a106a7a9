#pragma once

#include "base/Rect2D.h"
#include "sample/Bytes.h"

#include <functional>

namespace sample {

/// "Data/waterpro.dat" for one sea at height 0. `hasWater` is asked about the square of every cell.
Bytes WriteWaterMap(const std::function<bool(const CRect2D& cell)>& hasWater);

} // namespace sample
