// The map under the radar: its tiles, streamed three by three around the centre, and the round mask over them.
#include "frontend/hud/Radar.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "base/Vector.h"
#include "display/RenderState.h"
#include "display/Texture.h"
#include "frontend/text/QuadBatch.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "render/scene/SceneTexture.h"
#include "script/ScriptEngine.h"
#include "streaming/TexDictionaryPool.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kHalfMap = 2000.0f;
constexpr float kTileSize = 500.0f;
// One over kTileSize; the two must change together.
constexpr float kTilesPerUnit = 0.002f;
/// Tiles and mask lie at the nearest depth; the depth test's "less" keeps tiles off what the mask has covered.
constexpr uint16_t kRadarDepth = 65530;
// Slightly inside the radar's edge at 1, so cut tiles end just short of the square's border.
constexpr float kClipEdge = 0.99f;
constexpr RgbaColour kOffMapGrey{204, 204, 204, 255};
constexpr int kMaskSteps = 7; ///< Points on each quarter circle, 15 degrees apart.

// The one is added to the tile's index, which is small, and not to the centre, which can lie far
// outside the map.
bool IsWithinOne(int32_t index, int32_t centre) {
    return centre >= index - 1 && centre <= index + 1;
}

// Columns count from the west: x = 100 gives 2100 * 0.002 = 4.2, so column 4, which covers 0 to
// 500. Positions off the map give columns outside the grid; they aren't clamped here.
int32_t ColumnAt(float x) {
    return SaturatingCast<int32_t>(std::floor((x + kHalfMap) * kTilesPerUnit));
}

// Rows count from the north, so y is turned round and rounded up instead of down. With eight tiles
// a side, y = 100 gives 7 - 4.2 = 2.8, so row 3, which covers 0 to 500.
int32_t RowAt(float y) {
    return SaturatingCast<int32_t>(std::ceil(CRadar::kTilesPerSide - 1 - (y + kHalfMap) * kTilesPerUnit));
}

SceneVertex2D ScreenVertex(CVector2D radar, CVector2D uv, RgbaColour colour) {
    return MakeScreenVertex(CRadar::RadarToScreen(radar), uv, colour, kRadarDepth);
}

/// Keeps the side of the line `coordinate * sign <= kClipEdge` that faces the centre.
int ClipEdge(const std::array<CVector2D, 8>& in, int count, std::array<CVector2D, 8>& out, int axis, float sign) {
    const auto value = [axis, sign](const CVector2D& p) { return (axis == 0 ? p.x : p.y) * sign; };
    int written = 0;
    for (int i = 0; i < count && written < 8; ++i) {
        const CVector2D& a = in[static_cast<size_t>(i)];
        const CVector2D& b = in[static_cast<size_t>((i + 1) % count)];
        const bool aInside = value(a) <= kClipEdge;
        const bool bInside = value(b) <= kClipEdge;
        if (aInside) {
            out[static_cast<size_t>(written++)] = a;
        }
        if (aInside != bInside && written < 8) {
            // One end is inside and the other outside, so the two values differ and the division
            // is sound. From 0.5 to 1.48, t is 0.49 / 0.98 = 0.5, halfway along the edge.
            const float t = (kClipEdge - value(a)) / (value(b) - value(a));
            out[static_cast<size_t>(written++)] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        }
    }
    return written;
}

/// The dictionary's first picture, made with the radar's own sampling.
SceneTexture* TileTexture(int32_t slot) {
    if (slot == CTexDictionaryPool::kNoSlot) {
        return nullptr;
    }
    // The picture is found in the folder of the current dictionary.
    CTexDictionaryPool::PushCurrent();
    CTexDictionaryPool::SetCurrent(slot);
    // Sampler defaults and current dictionary are both global, so each is put back before
    // returning; otherwise textures made later would pick up the radar's settings.
    Display::SetTextureSamplerDefaults(false, false, true);
    SceneTexture* texture = FindDictionaryTextureWithPng(CTexDictionaryPool::GetDictionary(slot));
    Display::ResetTextureSamplerDefaults();
    CTexDictionaryPool::PopCurrent();
    return texture;
}

/// The pool counts a release only of a loaded dictionary; a tile that leaves before its picture came still gives its
/// reference back.
void GiveBack(int32_t slot) {
    if (CTexDictionaryPool::GetDictionary(slot) != nullptr) {
        CTexDictionaryPool::Release(slot);
    } else {
        CTexDictionaryPool::ReleaseNoRemove(slot);
    }
}

} // namespace

// Stored row by row from the north-west, index = row * kTilesPerSide + column.
std::array<CRadarTile, CRadar::kNumTiles> CRadar::tiles;

// Tile 9 looks for "RADAR09". The whole entry is overwritten, its `requested` mark included, so
// references still held must be given back through ReleaseAllTiles beforehand.
void CRadar::FindTileDictionaries() {
    for (int32_t index = 0; index < kNumTiles; ++index) {
        tiles[index] = {.dictionarySlot = CTexDictionaryPool::FindSlot(FormatString("RADAR%02d", index))};
    }
}

// Requests the tiles around any place without drawing. The next DrawTileMap streams around the
// radar's own centre and lets go of those that are too far from it.
void CRadar::StreamTilesAtPosition(const CVector& position) {
    StreamTilesAround(ColumnAt(position.x), RowAt(position.y));
}

// Each tile's `requested` mark stands for exactly one reference. AddRef and GiveBack run only when
// the wish changes, so calling this every frame with the same centre leaves the counts as they
// are. At a corner of the map only four tiles qualify.
void CRadar::StreamTilesAround(int32_t column, int32_t row) {
    for (int32_t index = 0; index < kNumTiles; ++index) {
        CRadarTile& tile = tiles[index];
        // A tile without a picture holds nothing.
        const bool wanted = tile.dictionarySlot != CTexDictionaryPool::kNoSlot &&
                            IsWithinOne(index % kTilesPerSide, column) && IsWithinOne(index / kTilesPerSide, row);
        if (wanted && !tile.requested) {
            CTexDictionaryPool::AddRef(tile.dictionarySlot);
        } else if (!wanted && tile.requested) {
            GiveBack(tile.dictionarySlot);
        }
        tile.requested = wanted;
    }
}

// Clearing the mark along with the reference lets a later StreamTilesAround take the tiles afresh,
// and makes a second call here do nothing.
void CRadar::ReleaseAllTiles() {
    for (CRadarTile& tile : tiles) {
        if (tile.requested) {
            GiveBack(tile.dictionarySlot);
            tile.requested = false;
        }
    }
}

// The mask has to be drawn first, because its depth values are what keep the tiles inside the
// circle. Streaming comes before drawing so that newly needed tiles are already requested; a tile
// without a picture yet is simply skipped this time.
void CRadar::DrawTileMap() {
    // Clamping keeps linear filtering from mixing the opposite edge of a tile's picture into its
    // border, which would show as seams.
    Display::SetSamplerMode(0, Display::ESamplerMode::ClampLinear);
    DrawCircularMask();
    const int32_t column = ColumnAt(radarCentreX);
    const int32_t row = RowAt(radarCentreY);
    StreamTilesAround(column, row);
    SceneRenderState::Set(SceneState::DepthTest, true);
    SceneRenderState::Set(SceneState::DepthWrite, true);
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = column - 1; c <= column + 1; ++c) {
            DrawTile(c, r);
        }
    }
    SceneRenderState::Set(SceneState::DepthTest, false);
    SceneRenderState::Set(SceneState::DepthWrite, false);
    Display::SetSamplerMode(0, Display::ESamplerMode::RepeatLinear);
}

// Covers the four corners between the circle and its surrounding square. Alpha 0 with this
// blending leaves the colours on screen unchanged, so depth is the only thing written.
void CRadar::DrawCircularMask() {
    constexpr float kDegreesToRadians = 3.14159265f / 180.0f;
    constexpr RgbaColour kInvisible{0, 0, 0, 0};
    SceneRenderState::SetTexture(nullptr);
    SceneRenderState::Set(SceneState::DepthTest, true);
    SceneRenderState::Set(SceneState::DepthWrite, true);
    SceneRenderState::Set(SceneState::BlendEnable, true);
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    CScreenSprite::UseShader();
    for (const CVector2D quadrant : {CVector2D{1, 1}, CVector2D{-1, 1}, CVector2D{1, -1}, CVector2D{-1, -1}}) {
        std::array<SceneVertex2D, kMaskSteps + 1> fan;
        // The fan starts from the square's corner, not the circle's centre, so its six triangles
        // fill the area outside the arc. Signs of the quadrant mirror the same arc into each
        // corner.
        fan[0] = ScreenVertex(quadrant, {}, kInvisible);
        for (int step = 0; step < kMaskSteps; ++step) {
            const float angle = static_cast<float>(step * 15) * kDegreesToRadians;
            fan[static_cast<size_t>(step) + 1] =
                ScreenVertex({quadrant.x * std::cos(angle), quadrant.y * std::sin(angle)}, {}, kInvisible);
        }
        SceneImmediate2D::DrawPrimitive(ScenePrimitive::TriangleFan, fan);
    }
}

void CRadar::DrawTile(int32_t column, int32_t row) {
    // Beyond the map the nearest edge tile's picture is used, while the position below keeps the
    // real column and row, so the picture repeats outwards.
    const int32_t textureColumn = std::clamp(column, 0, kTilesPerSide - 1);
    const int32_t textureRow = std::clamp(row, 0, kTilesPerSide - 1);
    RgbaColour colour{255, 255, 255, radarAlpha};
    SceneTexture* texture = nullptr;
    if (CScriptEngine::offMapFlag) {
        colour = kOffMapGrey;
        colour.alpha = radarAlpha;
    } else {
        // The clamped values keep this index inside the array.
        const int32_t slot = tiles[static_cast<size_t>(textureRow * kTilesPerSide + textureColumn)].dictionarySlot;
        texture = TileTexture(slot);
        if (texture == nullptr || texture->displayTexture == nullptr) {
            return;
        }
    }
    // North-west corner of the tile in the world: column 4, row 3 starts at x = 0, y = 500 and
    // extends 500 units east and south.
    const float west = kTileSize * static_cast<float>(column) - kHalfMap;
    const float north = kHalfMap - kTileSize * static_cast<float>(row);
    const std::array<CVector2D, 4> corners = {WorldToRadar({west, north}), WorldToRadar({west + kTileSize, north}),
                                              WorldToRadar({west + kTileSize, north - kTileSize}),
                                              WorldToRadar({west, north - kTileSize})};
    std::array<CVector2D, 8> clipped;
    const int count = ClipToRadarSquare(corners, clipped);
    if (count == 0) {
        return;
    }
    std::array<SceneVertex2D, 8> fan;
    for (int i = 0; i < count; ++i) {
        // Clipping can create corners the tile didn't have, so texture coordinates are worked out
        // from each point's world position. In column 4 a point at x = 250 gets u = 0.5. For v to
        // be 0 at the north edge, the tiles of one side must span exactly twice kHalfMap.
        const CVector2D world = RadarToWorld(clipped[static_cast<size_t>(i)]);
        const CVector2D uv{(world.x + kHalfMap - kTileSize * static_cast<float>(column)) * kTilesPerUnit,
                           (kTileSize * static_cast<float>(kTilesPerSide - row) - kHalfMap - world.y) * kTilesPerUnit};
        fan[static_cast<size_t>(i)] = ScreenVertex(clipped[static_cast<size_t>(i)], uv, colour);
    }
    SceneRenderState::SetTexture(texture != nullptr ? texture->displayTexture : nullptr);
    CScreenSprite::UseShader();
    // Only the first `count` vertices have been filled in.
    SceneImmediate2D::DrawPrimitive(ScenePrimitive::TriangleFan, std::span(fan).first(static_cast<size_t>(count)));
}

// Returns the number of corners in `out`, or 0 when nothing visible is left. A tile wholly inside
// the square keeps its four corners untouched. Otherwise four cuts follow, one for each side; each
// adds at most one corner to a convex shape, so four corners grow to eight at the most, the size
// of the arrays.
int CRadar::ClipToRadarSquare(const std::array<CVector2D, 4>& in, std::array<CVector2D, 8>& out) {
    const bool inside = std::all_of(in.begin(), in.end(), [](const CVector2D& p) {
        return p.x >= -1.0f && p.x <= 1.0f && p.y >= -1.0f && p.y <= 1.0f;
    });
    std::copy(in.begin(), in.end(), out.begin());
    if (inside) {
        return 4;
    }
    int count = 4;
    for (const auto& [axis, sign] :
         {std::pair{0, -1.0f}, std::pair{0, 1.0f}, std::pair{1, -1.0f}, std::pair{1, 1.0f}}) {
        std::array<CVector2D, 8> next;
        count = ClipEdge(out, count, next, axis, sign);
        out = next;
        // Fewer than three corners have no area, and later cuts can't bring any back.
        if (count < 3) {
            return 0;
        }
    }
    return count;
}
