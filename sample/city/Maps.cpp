/*
 * Paints flat-coloured maps of the land patches over a background of sea and packs them into the
 * bundle as PNG files. One painter serves both the radar tiles and the pause map, which come out
 * at the same scale, 0.512 pixels to a world unit (256 / 500 and 2048 / 4000). Each radar tile
 * also gives the level a texture dictionary of the same name, while the pause map goes to the
 * bundle alone.
 */
#include "base/Convert.h"
#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/city/Topics.h"
#include "sample/writers/PngWriter.h"
#include "sample/writers/TexDictionaryWriter.h"

#include <algorithm>
#include <cmath>

namespace sample::city {
namespace {

constexpr RgbaColour kMapSea{84, 134, 166};

constexpr int kTilesAcross = 8;
constexpr float kTileSize = 500.0f;
constexpr int kTilePixels = 256;
constexpr int kSeaTilePixels = 4;

/// The part of the world over which the pause map stretches its picture.
constexpr CRect2D kPauseMapArea{-2005.0f, -2500.0f, 1995.0f, 1500.0f};
constexpr int kPauseMapPixels = 2048;

// The comparisons are strict, so a tile that merely shares an edge with land counts as sea.
bool Overlap(const CRect2D& a, const CRect2D& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

/// North is up.
Image PaintMap(const std::vector<MapPatch>& patches, const CRect2D& area, int pixels) {
    Image picture(pixels, pixels, kMapSea);
    // One scale serves both axes, so the area has to be square.
    const float scale = static_cast<float>(pixels) / area.Width();
    const auto toPixel = [&](float distance) {
        return std::clamp(SaturatingCast<int>(std::round(distance * scale)), 0, pixels);
    };
    for (const MapPatch& patch : patches) {
        // Edges are rounded singly, not the width, so that patches sharing an edge leave no gap.
        // In the tile whose west edge is 500, a patch from x 760 to 1382 has its edges at 133 and
        // 452, clamped to 256, and is 123 pixels wide.
        const int left = toPixel(patch.area.left - area.left);
        // A rectangle's bottom is its larger y, the north edge, so counting from there puts north
        // at the top.
        const int top = toPixel(area.bottom - patch.area.bottom);
        picture.FillRect(left, top, toPixel(patch.area.right - area.left) - left,
                         toPixel(area.bottom - patch.area.top) - top, patch.colour);
    }
    return picture;
}

void AddRadarTile(Bundle& bundle, Level& level, const std::vector<MapPatch>& patches, int column, int row) {
    const float west = kTileSize * static_cast<float>(column - kTilesAcross / 2);
    const float north = kTileSize * static_cast<float>(kTilesAcross / 2 - row);
    const CRect2D area(west, north - kTileSize, west + kTileSize, north);
    const bool hasLand = std::ranges::any_of(patches, [&](const MapPatch& patch) { return Overlap(patch.area, area); });
    const Image picture =
        hasLand ? PaintMap(patches, area, kTilePixels) : Image(kSeaTilePixels, kSeaTilePixels, kMapSea);

    const std::string name = FormatString("RADAR%02d", row * kTilesAcross + column);
    level.AddStreamedDictionary(name, WriteTexDictionary({{name}}));
    bundle.AddFile("Textures_Shared/" + name + "/" + name + ".png", WritePng(picture));
}

} // namespace

void AddMaps(Bundle& bundle, Level& level, const std::vector<MapPatch>& patches) {
    for (int row = 0; row < kTilesAcross; ++row) {
        for (int column = 0; column < kTilesAcross; ++column) {
            AddRadarTile(bundle, level, patches, column, row);
        }
    }
    bundle.AddFile("Textures_Shared/touch_fe/hud_RadarMapHN.png",
                   WritePng(PaintMap(patches, kPauseMapArea, kPauseMapPixels)));
}

} // namespace sample::city
