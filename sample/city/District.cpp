// Gullhaven, the smaller district across the water to the west, and the bridge that carries the road there.
#include "sample/city/Props.h"
#include "sample/city/Topics.h"

#include <cmath>

namespace sample::city {
namespace {

constexpr float kSeaBed = -6.0f;
constexpr float kRoad = kQuayHeight;
constexpr float kPavementTop = kQuayHeight + kKerbHeight;
/// The deck's underside, which is a girder painted like the harbour's ironwork.
constexpr float kDeckBottom = 1.7f;
/// Just under the road, so that the two never fight over a pixel.
constexpr float kDeckTop = kRoad - 0.05f;
constexpr float kParapetHeight = 1.0f;
constexpr float kParapetThickness = 0.45f;
constexpr float kPierLength = 3.0f; ///< Along the bridge.
constexpr float kPierOverhang = 1.5f;
constexpr int kBridgeSpans = 6;

constexpr Finish kGirder{texture::kPlain, kVerdigris};
constexpr Finish kPierStone{texture::kMasonry, {160, 156, 146}, 4.0f};
constexpr Finish kParapetStone{texture::kMasonry, {214, 208, 194}, 2.0f};

/// The lines at which a shore along that axis is cut, so that each piece lies beside one block.
std::vector<float> ShoreBreaks(std::span<const float> lines, float first, float last) {
    std::vector<float> breaks = {first};
    for (const float line : lines) {
        breaks.insert(breaks.end(), {line - kBuildingLine, line + kBuildingLine});
    }
    breaks.push_back(last);
    return breaks;
}

void BuildNorthAndSouthShores(Town& town) {
    const CRect2D& land = kDistrictIsland;
    const float north = kDistrictRows.back() + kBuildingLine;
    const float south = kDistrictRows.front() - kBuildingLine;
    const std::vector<float> breaks = ShoreBreaks(kDistrictColumns, land.left, land.right);
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        const float west = breaks[i];
        const float east = breaks[i + 1];
        town.Lay({west, north, east, land.bottom}, kLawn);
        BuildSeaWall(town, {east, land.bottom}, {west, land.bottom}, true);
        town.Lay({west, land.top, east, south}, kSetts);
        BuildSeaWall(town, {west, land.top}, {east, land.top}, true);
        if (east - west > 2.0f * kBuildingLine) {
            const float x = (west + east) / 2.0f;
            town.Put(prop::kPineTree, {x, north + 5.0f}, west);
            town.Put(prop::kLantern, {x, land.top + 5.0f});
            town.Put(prop::kBench, {x + 3.0f, land.top + 5.0f}, HeadingOf(Compass::South));
        }
    }
}

void BuildEastAndWestShores(Town& town) {
    const CRect2D& land = kDistrictIsland;
    const float west = kDistrictColumns.front() - kBuildingLine;
    const float east = kDistrictColumns.back() + kBuildingLine;
    const std::vector<float> breaks = ShoreBreaks(kDistrictRows, land.top, land.bottom);
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        const float south = breaks[i];
        const float north = breaks[i + 1];
        const bool bridgeHead = south < kBridgeRow && north > kBridgeRow;
        BuildSeaWall(town, {land.left, north}, {land.left, south}, true);
        if (!bridgeHead) {
            BuildSeaWall(town, {land.right, south}, {land.right, north}, true);
        }
        // The other shores have the corners.
        if (i == 0 || i + 2 == breaks.size()) {
            continue;
        }
        town.Lay({land.left, south, west, north}, kLawn);
        town.Put(i % 2 == 0 ? prop::kLimeTree : prop::kPineTree, {land.left + 5.0f, (south + north) / 2.0f}, south);
        if (!bridgeHead) {
            town.Lay({east, south, land.right, north}, kLawn);
            town.Put(i % 2 == 0 ? prop::kPineTree : prop::kLimeTree, {land.right - 5.0f, (south + north) / 2.0f},
                     north);
        }
    }
}

/// The deck's girder and the parapets of one span, in a space whose x runs along the bridge from the span's middle.
void BuildSpan(Town& town, float west, float east) {
    const float half = (east - west) / 2.0f;
    Mason mason(town, {(west + east) / 2.0f, kBridgeRow, 0.0f});
    mason.Shell(kGirder).AddBox({-half, -kBuildingLine, kDeckBottom}, {half, kBuildingLine, kDeckTop});
    for (const float side : {-1.0f, 1.0f}) {
        const float outer = side * kBuildingLine;
        const float inner = outer - side * kParapetThickness;
        mason.Block({-half, std::min(outer, inner), kPavementTop},
                    {half, std::max(outer, inner), kPavementTop + kParapetHeight}, kParapetStone);
    }
}

/// Stands where two spans meet, and stops boats.
void BuildPier(Town& town, float x) {
    Mason mason(town, {x, kBridgeRow, 0.0f});
    const float reach = kBuildingLine + kPierOverhang;
    mason.Block({-kPierLength / 2.0f, -reach, kSeaBed}, {kPierLength / 2.0f, reach, kDeckBottom}, kPierStone);
}

/// The masonry that carries each end of the deck down to the sea bed, in the line of the sea wall.
void BuildAbutment(Town& town, float face, float landward) {
    const float centre = face + landward * kPierLength / 2.0f;
    Mason mason(town, {centre, kBridgeRow, 0.0f});
    mason.Block({-kPierLength / 2.0f, -kBuildingLine, kSeaBed}, {kPierLength / 2.0f, kBuildingLine, kDeckTop},
                kPierStone);
}

void BuildBridge(Town& town) {
    BuildBridgeRoad(town, kBridgeSpans);
    const float west = kBridgeDeck.left;
    const float east = kBridgeDeck.right;
    // The piers stand at the joints of the road's spans, which start a building line from the district's junction.
    const float firstJoint = kDistrictColumns.back() + kBuildingLine;
    const float spanLength = (BridgeStreet().length - 2.0f * kBuildingLine) / kBridgeSpans;
    float from = west;
    for (int joint = 1; joint <= kBridgeSpans; ++joint) {
        const float to = std::min(firstJoint + spanLength * static_cast<float>(joint), east);
        BuildSpan(town, from, to);
        if (to < east) {
            BuildPier(town, to);
        }
        from = to;
    }
    BuildAbutment(town, west, -1.0f);
    BuildAbutment(town, east, 1.0f);
}

} // namespace

void BuildDistrict(Town& town) {
    BuildStreets(town, kDistrictPlan);
    BuildBlocks(town, kDistrictPlan);
    BuildNorthAndSouthShores(town);
    BuildEastAndWestShores(town);
    BuildBridge(town);
}

} // namespace sample::city
