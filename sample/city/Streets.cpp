/*
 * Lays the surfaces, kerbs and street furniture of a street plan into a `Town`. `BuildStreets`
 * goes through the streets first and then the junctions: a street stops at the kerb line of its
 * junctions, and `BuildJunction` fills the square and the corners between them. Positions are a
 * distance along the street and an offset to its right, so the same code serves streets of
 * different headings. Random choices come from the shared `town.dice`, so a changed order of
 * streets or an added draw alters the later ones.
 */
#include "sample/city/Props.h"
#include "sample/city/Topics.h"

namespace sample::city {
namespace {

constexpr Ground kJunction{{texture::kAsphalt, kWhite, 7.5f}, SurfaceKind::Road, kMapRoad, 0.0f};
constexpr Ground kTwoWayRoad{{texture::kTwoWayRoad, kWhite, 9.0f}, SurfaceKind::Road, kMapRoad, 0.0f};
constexpr Ground kOneWayRoad{{texture::kOneWayRoad, kWhite, 14.0f}, SurfaceKind::Road, kMapRoad, 0.0f};
constexpr Ground kCrossing{{texture::kCrossing, kWhite, 4.5f}, SurfaceKind::Road, kMapRoad, 0.0f};
constexpr Finish kKerbStone{texture::kPaving, {226, 226, 230}};

/// Street furniture stands in a row just behind the kerb, clear of the footpath.
constexpr float kFurnitureLine = kKerbLine + 0.6f;
constexpr float kSignalSetBack = kBuildingLine + 1.0f;
constexpr int kTreeLinedColumn = 3;
constexpr int kTreeLinedRow = 3;

/// The step up from the road, which lies to the right of the line.
void BuildKerb(Town& town, CVector2D from, CVector2D to) {
    std::vector<CVector2D> points = {from, to};
    // A line that changes y is cut at the slope breaks, so that the kerb follows the ground. The
    // range goes in ascending, and inserting at the front turns it round for a descending line:
    // breaks of 0, 4 and 10 become 10, 4, 0. Every point takes `from.x`, so the line must run
    // along an axis.
    if (from.y != to.y) {
        points.clear();
        for (const float y : SlopeBreaks(std::min(from.y, to.y), std::max(from.y, to.y))) {
            points.insert(from.y < to.y ? points.end() : points.begin(), {from.x, y});
        }
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const CVector centre((points[i] + points[i + 1]) / 2.0f, 0.0f);
        const CVector a = OnPavement(points[i]) - centre;
        const CVector b = OnPavement(points[i + 1]) - centre;
        // It reaches below the road, so that no crack shows.
        const CVector drop(0.0f, 0.0f, -2.0f * kKerbHeight);
        // The corners go along the bottom from a to b and back along the top, so swapping `from`
        // and `to` reverses the winding. Callers therefore run the two kerbs of a road in opposite
        // directions.
        Mason(town, centre).Shell(kKerbStone).AddQuad(a + drop, b + drop, b, a);
    }
}

CRect2D Stretch(const Street& street, float from, float to, float left = -kKerbLine, float right = kKerbLine) {
    return Between(street.At(from, left), street.At(to, right));
}

void BuildCarriageway(Town& town, const Street& street) {
    const bool runsThrough = street.RoadEnd() == street.length;
    const float end = runsThrough ? street.length - kKerbLine : street.RoadEnd();
    const float markedEnd = runsThrough ? street.length - kBuildingLine : end;
    town.LayRoad(Stretch(street, kKerbLine, kBuildingLine), kCrossing, street.direction);
    town.LayRoad(Stretch(street, kBuildingLine, markedEnd),
                 street.kind == StreetKind::OneWay ? kOneWayRoad : kTwoWayRoad, street.direction);
    if (runsThrough) {
        town.LayRoad(Stretch(street, markedEnd, end), kCrossing, street.direction);
    } else {
        // Running from left to right across the end keeps the road on the right of the line, as
        // `BuildKerb` expects.
        BuildKerb(town, street.At(end, -kKerbLine), street.At(end, kKerbLine));
        for (const float right : {-4.0f, 0.0f, 4.0f}) {
            town.Put(prop::kBarrier, street.At(end + 1.0f, right), HeadingOf(street.direction));
            town.Put(prop::kCone, street.At(end + 2.5f, right + 2.0f));
        }
    }
    BuildKerb(town, street.At(kKerbLine, -kKerbLine), street.At(end, -kKerbLine));
    BuildKerb(town, street.At(end, kKerbLine), street.At(kKerbLine, kKerbLine));
}

void BuildFootway(Town& town, const Street& street) {
    // Without any road the footway still begins at the kerb line, where the junction's square
    // ends.
    const float start = std::max(street.RoadEnd(), kKerbLine);
    town.Lay(Stretch(street, start, street.length - kKerbLine), kSetts);
    for (float along = start + 10.0f; along < street.length - kBuildingLine; along += 18.0f) {
        town.Put(prop::kMapleTree, street.At(along));
        town.Put(prop::kBench, street.At(along, 2.0f), HeadingOf(TurnLeft(street.direction, -1)));
    }
}

/// `side` is 1 for the right and -1 for the left.
void FurnishPavement(Town& town, const Street& street, float side) {
    constexpr const char* kFurniture[] = {prop::kBin, prop::kHydrant, prop::kBin, prop::kPostBox, prop::kPhoneBox};
    // The shares are mirrored for the left side: 0.2 and 0.6 on the right become 0.8 and 0.4 on
    // the left, so the lamps come at every fifth of the length on alternating sides.
    const auto at = [&](float share) {
        return street.At(street.length * (0.5f + side * (share - 0.5f)), side * kFurnitureLine);
    };
    const Compass toRoad = TurnLeft(street.direction, side > 0.0f ? 1 : -1);

    // The lamps of the two sides alternate.
    for (const float share : {0.2f, 0.6f}) {
        town.Put(street.kind == StreetKind::Footway ? prop::kLantern : prop::kStreetLamp, at(share), HeadingOf(toRoad));
    }
    town.Put(town.dice.Pick(kFurniture), at(0.26f), HeadingOf(Opposite(toRoad)));
    // A northward street is known by its x and any other by its y. The comparison is exact, so the
    // start must hold the very value in the table.
    if (street.direction == Compass::North ? street.start.x == kColumns[kTreeLinedColumn]
                                           : street.start.y == kRows[kTreeLinedRow]) {
        for (const float share : {0.36f, 0.72f}) {
            town.Put(prop::kLimeTree, at(share), town.dice.Between(0.0f, 6.0f));
        }
    }
}

void BuildStreet(Town& town, const Street& street) {
    // Both tests hold for a street whose road ends partway, which gets a carriageway and then a
    // footway.
    if (street.RoadEnd() > 0.0f) {
        BuildCarriageway(town, street);
    }
    if (street.RoadEnd() < street.length) {
        BuildFootway(town, street);
    }
    for (const float side : {-1.0f, 1.0f}) {
        town.Lay(Stretch(street, kBuildingLine, street.length - kBuildingLine, side * kKerbLine, side * kBuildingLine),
                 kPavement);
        FurnishPavement(town, street, side);
    }
}

void BuildJunction(Town& town, const Junction& junction) {
    const CVector2D centre = junction.Centre();
    town.Lay(Between(centre, centre).Grown(kKerbLine), kJunction);
    for (const Compass arm : kCompass) {
        const auto at = [&](float ahead, float right) { return Offset(centre, arm, ahead, right); };
        // Each arm lays only the corner on its right, so going round the compass does not lay a
        // corner twice.
        town.Lay(Between(at(kKerbLine, kKerbLine), at(kBuildingLine, kBuildingLine)), kPavement);
        if (!FindStreet(junction, arm)) {
            town.Lay(Between(at(kKerbLine, -kKerbLine), at(kBuildingLine, kKerbLine)), kPavement);
        }
        // This differs from the test above: an arm may have a street but no road here.
        // `BuildFootway` then paves it, and only the kerb is still needed.
        if (!junction.HasRoad(arm)) {
            BuildKerb(town, at(kKerbLine, -kKerbLine), at(kKerbLine, kKerbLine));
        } else if (junction.HasLights()) {
            // The negative offset is the left seen from the centre, which is the right-hand side
            // for traffic coming in. The set-back puts the signal just outside the crossing, which
            // ends at the building line.
            town.Put(prop::kTrafficLight, at(kSignalSetBack, kTrafficLightPostOffset - kFurnitureLine),
                     HeadingOf(Opposite(arm)));
        }
    }
}

} // namespace

void BuildStreets(Town& town, const StreetPlan& plan) {
    for (const Street& street : ListStreets(plan)) {
        BuildStreet(town, street);
    }
    for (const Junction& junction : ListJunctions(plan)) {
        BuildJunction(town, junction);
    }
}

void BuildBridgeRoad(Town& town, int spans) {
    const Street bridge = BridgeStreet();
    town.LayRoad(Stretch(bridge, kKerbLine, kBuildingLine), kCrossing, bridge.direction);
    town.LayRoad(Stretch(bridge, bridge.length - kBuildingLine, bridge.length - kKerbLine), kCrossing,
                 bridge.direction);
    // `spans` must be at least 1. Road, kerbs and pavements are all cut at the same span ends, so
    // their joints line up.
    const float spanLength = (bridge.length - 2.0f * kBuildingLine) / static_cast<float>(spans);
    for (int span = 0; span < spans; ++span) {
        const float from = kBuildingLine + spanLength * static_cast<float>(span);
        const float to = from + spanLength;
        town.LayRoad(Stretch(bridge, from, to), kTwoWayRoad, bridge.direction);
        BuildKerb(town, bridge.At(from, -kKerbLine), bridge.At(to, -kKerbLine));
        BuildKerb(town, bridge.At(to, kKerbLine), bridge.At(from, kKerbLine));
        for (const float side : {-1.0f, 1.0f}) {
            town.Lay(Stretch(bridge, from, to, side * kKerbLine, side * kBuildingLine), kPavement);
        }
        // The lamps of the two sides alternate from span to span.
        const float side = span % 2 == 0 ? 1.0f : -1.0f;
        town.Put(prop::kStreetLamp, bridge.At((from + to) / 2.0f, side * kFurnitureLine),
                 HeadingOf(TurnLeft(bridge.direction, side > 0.0f ? 1 : -1)));
    }
}

} // namespace sample::city
