#pragma once

#include <string_view>

namespace sample {
class Level;
}

namespace sample::city {

/// Model names. The game knows most of these by name. A prop faces +y.
namespace prop {
constexpr const char* kStreetLamp = "lamppost1";
constexpr const char* kLantern = "lamppost2";
constexpr const char* kTrafficLight = "trafficlight1"; ///< For traffic that drives towards +y.
constexpr const char* kLimeTree = "veg_tree1";
constexpr const char* kPineTree = "veg_tree3";
constexpr const char* kMapleTree = "veg_treea1";
constexpr const char* kHydrant = "fire_hydrant";
constexpr const char* kBin = "bin1";
constexpr const char* kPhoneBox = "phonebooth1";
constexpr const char* kPostBox = "postbox1";
constexpr const char* kBench = "parkbench1";
constexpr const char* kCone = "trafficcone";
constexpr const char* kBarrier = "roadworkbarrier1";
constexpr const char* kCrate = "fish_crate";
/// The bundle of notes that a cash pickup shows.
constexpr const char* kMoney = "Money";
/// What a hidden package and a rampage's pickup show.
constexpr const char* kPackage = "package1";
constexpr const char* kRampageToken = "rampage";
constexpr const char* kBeacon = "harbour_beacon";
constexpr const char* kShopPane = "shop_pane";
constexpr const char* kMarketFan = "mall_fans"; ///< The game turns it.
// Garage doors, which the garages find by these names and lift.
constexpr const char* kResprayDoor = "Sub_sprayshopdoor";
constexpr const char* kHideoutDoor = "door_sfehousegrge";
} // namespace prop

/// How far to the right of a traffic light's origin its post stands.
constexpr float kTrafficLightPostOffset = 2.957f;

/// Defines the props, with their lights, collision and object data.
void AddProps(Level& level);
/// Of a prop's origin, which is its centre of mass, above its foot.
float GetPropOriginHeight(std::string_view name);

} // namespace sample::city
