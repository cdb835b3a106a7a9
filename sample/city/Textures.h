#pragma once

#include "sample/writers/Mesh.h"

#include <array>
#include <string_view>

namespace sample {
class Bundle;
class Level;
} // namespace sample

namespace sample::city {

constexpr const char* kDictionary = "town";

/// The pale ones take their colour from the vertices.
namespace texture {
constexpr const char* kAsphalt = "town_asphalt";
constexpr const char* kTwoWayRoad = "town_road"; ///< Roads are as wide as the picture and run up it.
constexpr const char* kOneWayRoad = "town_oneway";
constexpr const char* kCrossing = "town_crossing";
constexpr const char* kPaving = "town_paving";
constexpr const char* kGrass = "town_grass";
constexpr const char* kMasonry = "town_masonry";
constexpr const char* kPlain = "town_plain";
constexpr const char* kPlanks = "town_planks";
constexpr const char* kLeaves = "town_leaves";
constexpr const char* kSheeting = "town_sheeting";
constexpr const char* kRoofTiles = "town_tiles";
constexpr const char* kPlasterBay = "town_plaster"; ///< A bay is one storey of wall with one window.
constexpr const char* kBoardedBay = "town_boards";
constexpr const char* kBrickBay = "town_brick";
constexpr const char* kOfficeBay = "town_office";
constexpr const char* kFronts = "town_fronts"; ///< One strip for each `Front`.
constexpr const char* kSigns = "town_signs";   ///< One strip for each `Sign`.
constexpr const char* kWindowGlow = "town_glow";
} // namespace texture

/// Where the glass is in a bay and in a shop front.
constexpr UvRect kHouseWindow{{20.0f / 64, 14.0f / 64}, {44.0f / 64, 48.0f / 64}};
constexpr UvRect kOfficeWindow{{4.0f / 64, 12.0f / 64}, {60.0f / 64, 46.0f / 64}};
constexpr std::array<UvRect, 2> kShopWindows = {{{{12.0f / 256, 22.0f / 64}, {104.0f / 256, 54.0f / 64}},
                                                 {{152.0f / 256, 22.0f / 64}, {244.0f / 256, 54.0f / 64}}}};

/// The ground floor of a building, towards the street.
enum class Front { Bakery, Chandler, Cafe, Books, Fishmonger, Grocer, Lobby, House };
constexpr int kNumShops = 6;
UvRect AreaOf(Front front);

enum class Sign { Hospital, Police, Garage, Harbour };
UvRect AreaOf(Sign sign);

/// What takes the place of a texture far away, where every draw counts for more than the detail.
struct StandIn {
    const char* texture = texture::kPlain; ///< Or a plaster or office bay.
    RgbaColour tint = kWhite;
};
StandIn GetStandIn(std::string_view name);

void AddTextures(Bundle& bundle, Level& level);

} // namespace sample::city
