#include "sample/city/City.h"

#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/city/Props.h"
#include "sample/city/Topics.h"
#include "sample/writers/WaterMapWriter.h"

namespace sample {
namespace city {
namespace {

constexpr float kZoneFloor = -100.0f;
constexpr float kZoneCeiling = 500.0f;
/// The town is drawn only from within its level, so the level takes in the sea round it.
constexpr float kLevelMargin = 250.0f;
/// The district's level reaches out over the bridge beyond where the town's begins, so that a player who turns back
/// on the bridge does not change level twice.
constexpr float kDistrictLevelMargin = 100.0f;
constexpr CRect2D kCoast = kIsland.Grown(100.0f);
constexpr CRect2D kDistrictCoast = kDistrictIsland.Grown(100.0f);
static_assert(kDistrictIsland.right < kIsland.Grown(kLevelMargin).left &&
                  kIsland.Grown(kLevelMargin).left < kDistrictCoast.right,
              "the levels change over on the bridge");

struct District {
    const char* name = nullptr; ///< Its text key.
    CRect2D area;
};

constexpr District kDistricts[] = {
    {"QUAYS", {kCoast.left, kCoast.top, kColumns[4], kRows[1]}},
    {"DOCKS", {kColumns[4], kCoast.top, kCoast.right, kRows[2]}},
    {"MARKET", {kCoast.left, kRows[1], kColumns[4], kRows[2]}},
    {"GARDENS", {kCoast.left, kRows[2], kColumns[3], kRows[3]}},
    {"EXCHNGE", {kColumns[3], kRows[2], kCoast.right, kRows[4]}},
    {"ROPEWLK", {kCoast.left, kRows[3], kColumns[3], kRows[4]}},
    {"HILL", {kCoast.left, kRows[4], kCoast.right, kCoast.bottom}},
};

constexpr District kDistrict{"GULLHVN",
                             {kDistrictCoast.left, kDistrictCoast.top, kDistrictIsland.right, kDistrictCoast.bottom}};
constexpr District kBridge{"LONGBRG",
                           {kDistrictIsland.right, kBridgeDeck.top - 8.0f, kCoast.left, kBridgeDeck.bottom + 8.0f}};

void AddZone(Level& level, const char* name, ZoneType type, const CRect2D& area, int cityLevel = kLevelIndustrial) {
    level.placements.Add(ZonePlacement{
        name, type, {area.left, area.top, kZoneFloor}, {area.right, area.bottom, kZoneCeiling}, cityLevel});
}

void AddDistrictZones(Level& level, const District& district) {
    AddZone(level, district.name, ZoneType::Map, district.area);
    AddZone(level, district.name, ZoneType::Population, district.area);
}

void AddZones(Level& level) {
    AddZone(level, "HALDEN", ZoneType::Level, kIsland.Grown(kLevelMargin));
    AddZone(level, "GULLHVN", ZoneType::Level, kDistrictIsland.Grown(kDistrictLevelMargin), kLevelCommercial);
    for (const District& district : kDistricts) {
        AddDistrictZones(level, district);
    }
    AddDistrictZones(level, kDistrict);
    AddDistrictZones(level, kBridge);
}

bool IsOnLand(const CRect2D& land, const CRect2D& cell) {
    return land.Contains(cell.left, cell.top) && land.Contains(cell.right, cell.bottom);
}

void AddSea(Bundle& bundle) {
    bundle.AddFile("Data/waterpro.dat", WriteWaterMap([](const CRect2D& cell) {
                       return !IsOnLand(kIsland, cell) && !IsOnLand(kDistrictIsland, cell);
                   }));
}

} // namespace
} // namespace city

void AddCity(Bundle& bundle, Level& level) {
    city::AddTextures(bundle, level);
    city::AddProps(level);

    city::Town town(level);
    city::BuildStreets(town);
    city::BuildBlocks(town);
    city::BuildWaterfront(town);
    city::BuildRailway(town);
    city::BuildDistrict(town);
    // A pane of glass and a turning fan by the clock market, where the game starts.
    town.Put(city::prop::kShopPane, {1049.0f, -955.0f});
    town.Put(city::prop::kMarketFan, {1051.5f, -957.0f});
    town.Complete();

    city::AddPaths(level);
    city::AddTransportRoutes(bundle);
    city::AddZones(level);
    city::AddSea(bundle);
    city::AddMaps(bundle, level, town.map);
}

} // namespace sample
