/*
 * Writes a fixed start with zeroed level records, then one byte per cell: the whole coarse grid,
 * followed by the whole fine grid.
 */
#include "sample/writers/WaterMapWriter.h"

#include "base/ByteWriter.h"
#include "effects/water/WaterSurface.h"

namespace sample {

Bytes WriteWaterMap(const std::function<bool(const CRect2D& cell)>& hasWater) {
    constexpr uint8_t kSeaLevel = 0;
    constexpr size_t kFloatsPerLevel = 5; // Its height and its rectangle.

    ByteWriter file;
    file.WriteU32(1);
    file.WriteZeros(WaterMap::kNumLevels * kFloatsPerLevel * sizeof(float));
    for (const float size : {WaterMap::kCoarseCellSize, WaterMap::kFineCellSize}) {
        // Each cell is named by its lower corner, so the upper bound is excluded. With y
        // innermost, cells that share an x are stored together.
        for (float x = -WaterMap::kHalfExtent; x < WaterMap::kHalfExtent; x += size) {
            for (float y = -WaterMap::kHalfExtent; y < WaterMap::kHalfExtent; y += size) {
                file.WriteU8(hasWater({x, y, x + size, y + size}) ? kSeaLevel : WaterMap::kDry);
            }
        }
    }
    return file.Take();
}

} // namespace sample
