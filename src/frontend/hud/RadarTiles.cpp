#include "frontend/hud/Radar.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "base/Vector.h"
#include "streaming/TexDictionaryPool.h"

#include <cmath>

namespace {

constexpr float kHalfMap = 2000.0f;
constexpr float kTilesPerUnit = 0.002f;

bool IsWithinOne(int32_t index, int32_t centre) {
    return centre >= index - 1 && centre <= index + 1;
}

} // namespace

std::array<CRadarTile, CRadar::kNumTiles> CRadar::tiles;

void CRadar::FindTileDictionaries() {
    for (int32_t index = 0; index < kNumTiles; ++index) {
        tiles[index] = {.dictionarySlot = CTexDictionaryPool::FindSlot(FormatString("RADAR%02d", index))};
    }
}

void CRadar::StreamTilesAtPosition(const CVector& position) {
    StreamTilesAround(SaturatingCast<int32_t>(std::floor((position.x + kHalfMap) * kTilesPerUnit)),
                      SaturatingCast<int32_t>(std::ceil(kTilesPerSide - 1 - (position.y + kHalfMap) * kTilesPerUnit)));
}

void CRadar::StreamTilesAround(int32_t column, int32_t row) {
    for (int32_t index = 0; index < kNumTiles; ++index) {
        CRadarTile& tile = tiles[index];
        const bool wanted = IsWithinOne(index % kTilesPerSide, column) && IsWithinOne(index / kTilesPerSide, row);
        if (wanted && !tile.requested) {
            CTexDictionaryPool::AddRef(tile.dictionarySlot);
        } else if (!wanted && tile.requested) {
            CTexDictionaryPool::Release(tile.dictionarySlot);
        }
        tile.requested = wanted;
    }
}
