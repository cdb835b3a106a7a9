/*
 * Builds the town's edge by the sea: walls and ground along the four shores, then piers with
 * trawlers, cranes, a mole with its lighthouse, and a landing stage. BuildWaterfront runs the
 * parts in turn; they share the Town, whose meshes, collision, map patches and props they fill,
 * mostly through a Mason with its own axes. World heights count from the sea at 0, with the quay's
 * surface at kDeck. Trawlers and container stacks draw from the town's one dice, so the order of
 * the calls decides what each gets.
 */
#include "sample/city/Buildings.h"
#include "sample/city/Props.h"
#include "sample/city/Topics.h"

namespace sample::city {
namespace {

constexpr float kSeaBed = -6.0f;
constexpr float kDeck = kQuayHeight + kKerbHeight;
constexpr Finish kSeaWall{texture::kMasonry, {160, 156, 146}, 4.0f};
constexpr Finish kCoping{texture::kMasonry, {214, 208, 194}, 2.0f};
constexpr Finish kPaintwork{texture::kPlain, kChalk};

constexpr float kPiers[] = {905.0f, 1010.0f, 1110.0f};
constexpr float kCranes[] = {1190.0f, 1245.0f};
constexpr float kMole = 790.0f;

/// A pontoon just above the sea east of the launch's berth, clear of her way out to the west, and a gangway along the
/// sea wall from it up to the quay, so that someone who comes in by boat can walk ashore.
constexpr float kPontoonWest = 1070.0f;
constexpr float kPontoonEast = 1082.0f;
constexpr float kPontoonWidth = 4.0f;
constexpr float kPontoonTop = 0.45f;   ///< Above the sea, about a launch's deck.
constexpr float kGangwayTop = 1096.0f; ///< Where it meets the quay, to the east of the pontoon.
constexpr float kGangwayWidth = 3.0f;
constexpr float kRailHeight = 1.0f;
constexpr float kLandingLength = 3.0f;

} // namespace

// The sea must lie to the right of the way from the first point to the second, since the face's
// corners are listed anticlockwise as seen from there. Along the south shore that means west to
// east; swapped ends would turn the face inland. Heights are taken at the two ends only, so the
// top is straight between them.
void BuildSeaWall(Town& town, CVector2D from, CVector2D to, bool parapet) {
    const CVector centre((from + to) / 2.0f, 0.0f);
    Mason mason(town, centre);
    const CVector a = OnPavement(from) - centre;
    const CVector b = OnPavement(to) - centre;
    const std::array<CVector, 4> face = {CVector(a.XY(), kSeaBed), CVector(b.XY(), kSeaBed), b, a};
    mason.Shell(kSeaWall).AddQuad(face[0], face[1], face[2], face[3]);
    mason.CollideQuad(face);
    if (parapet) {
        // A quarter turn to the left of the way along the wall, 0.6 long: from west to east it
        // gives (0, 0.6), which is north. The two ends must differ, or there would be no
        // direction.
        const CVector inland = CVector(from.y - to.y, to.x - from.x, 0.0f).Normalised() * 0.6f;
        const CVector up(0.0f, 0.0f, 1.0f);
        const std::array<CVector, 4> sides[] = {{a, b, b + up, a + up},
                                                {a + up, b + up, b + up + inland, a + up + inland},
                                                {b + inland, a + inland, a + up + inland, b + up + inland}};
        for (const std::array<CVector, 4>& side : sides) {
            mason.Shell(kCoping).AddQuad(side[0], side[1], side[2], side[3]);
            mason.CollideQuad(side);
        }
    }
}

namespace {

// Works column by column, so that each piece falls to the site of its own column. The first and
// last pieces reach out to the island's sides and take the corners with them. The north wall is
// built from east to west and the south wall the other way, to keep the sea on the right.
void BuildNorthAndSouthShores(Town& town) {
    const float north = kRows.back() + kBuildingLine;
    const float south = kRows.front() - kBuildingLine;
    for (int column = 0; column < kBlocksAcross; ++column) {
        const float west = column == 0 ? kIsland.left : kColumns[column];
        const float east = column + 1 == kBlocksAcross ? kIsland.right : kColumns[column + 1];
        town.Lay({west, north, east, kIsland.bottom}, kLawn);
        BuildSeaWall(town, {east, kIsland.bottom}, {west, kIsland.bottom}, true);
        town.Lay({west, kIsland.top, east, south}, kSetts);
        BuildSeaWall(town, {west, kIsland.top}, {east, kIsland.top}, false);

        for (const float along : {25.0f, 75.0f}) {
            const float x = kColumns[column] + along;
            town.Put(prop::kPineTree, {x, north + 4.0f}, along);
            town.Put(prop::kLantern, {x, kIsland.top + 5.0f});
            town.Put(prop::kBench, {x + 3.0f, kIsland.top + 5.0f}, HeadingOf(Compass::South));
        }
        for (float x = west + 6.0f; x < east; x += 16.0f) {
            Mason(town, {x, kIsland.top + 0.8f, kDeck})
                .Trim({texture::kPlain, kIron})
                .AddCylinder({}, {0.0f, 0.0f, 0.55f}, 0.25f, 5);
        }
    }
}

// The shore is cut at both edges of each street, so the strips alternate: an odd index lies at the
// end of a street, an even one beside a block. The first and last are the corners, which get walls
// here but no ground or tree.
void BuildEastAndWestShores(Town& town) {
    std::vector<float> lines = {kIsland.top};
    for (const float row : kRows) {
        lines.insert(lines.end(), {row - kBuildingLine, row + kBuildingLine});
    }
    lines.push_back(kIsland.bottom);
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const float south = lines[i];
        const float north = lines[i + 1];
        // The bridge leaves the west shore at the end of a street, and has its own abutment.
        const bool bridgeHead = south < kBridgeRow && north > kBridgeRow;
        if (!bridgeHead) {
            BuildSeaWall(town, {kIsland.left, north}, {kIsland.left, south}, true);
        }
        BuildSeaWall(town, {kIsland.right, south}, {kIsland.right, north}, true);
        // The other shores have the corners.
        if (i > 0 && i + 2 < lines.size()) {
            if (!bridgeHead) {
                town.Lay({kIsland.left, south, kColumns.front() - kBuildingLine, north}, kLawn);
                town.Put(i % 2 == 0 ? prop::kLimeTree : prop::kPineTree, {kIsland.left + 5.0f, (south + north) / 2.0f},
                         south);
            }
            town.Lay({kColumns.back() + kBuildingLine, south, kIsland.right, north}, kLawn);
            town.Put(i % 2 == 0 ? prop::kLimeTree : prop::kPineTree, {kIsland.right - 5.0f, (south + north) / 2.0f},
                     south);
        }
    }
}

/// A fishing boat that never leaves its berth.
void MoorTrawler(Town& town, CVector2D centre, Compass heading) {
    constexpr RgbaColour kHulls[] = {kOxblood, kNavy, kVerdigris, kOchre};
    Mason mason(town, {centre, 0.0f}, heading);
    // Five corners, anticlockwise seen from above, from the stern round the pointed bow. With a
    // length of 6.5 the stern is at -6.5, the widest point at 2.275 and the tip at 7.475.
    const auto outline = [](float beam, float length, float z) {
        return std::vector<CVector>{{-beam * 0.8f, -length, z},
                                    {beam * 0.8f, -length, z},
                                    {beam, length * 0.35f, z},
                                    {0.0f, length * 1.15f, z},
                                    {-beam, length * 0.35f, z}};
    };
    mason.Shell({texture::kPlanks, town.dice.Pick(kHulls)})
        .AddSolid(outline(1.5f, 5.5f, -1.0f), outline(2.4f, 6.5f, 1.5f));
    mason.Shell(kPaintwork).AddSolid(outline(2.5f, 6.6f, 1.5f), outline(2.5f, 6.6f, 1.75f));
    // The deck is 0.07 above the top of the rim beneath it, so that the two faces do not fight for
    // the same plane, and up to 0.3 narrower on each side, so that the rim still shows.
    mason.Shell({texture::kPlanks, kTimber}).AddFace(outline(2.2f, 6.3f, 1.82f));
    mason.Collide({-2.2f, -6.5f, -1.0f}, {2.2f, 5.0f, 1.8f}, SurfaceKind::Timber);
    mason.Block({-1.3f, -4.5f, 1.8f}, {1.3f, -1.5f, 4.2f}, kPaintwork, SurfaceKind::Timber);
    mason.Trim({texture::kPlain, kIron}).AddBox({-1.35f, -3.6f, 3.2f}, {1.35f, -1.45f, 3.8f});
    mason.Trim({texture::kPlain, kTimber})
        .AddCylinder({0.0f, 2.0f, 1.8f}, {0.0f, 2.0f, 9.0f}, 0.12f, 4)
        .AddCylinder({0.0f, 2.0f, 3.5f}, {0.0f, -3.0f, 6.5f}, 0.08f, 4);
}

// The mason faces south, so +y runs out to sea and +x points west: the trawler at x -7 lies on the
// pier's east side and the one at 7 on its west side.
void BuildPier(Town& town, float x) {
    constexpr float kLength = 44.0f;
    constexpr float kHalf = 3.5f;
    Mason mason(town, {x, kIsland.top, 0.0f}, Compass::South);
    mason.Block({-kHalf, 0.0f, kDeck - 0.4f}, {kHalf, kLength, kDeck}, {texture::kPlanks, Scaled(kTimber, 1.15f), 3.0f},
                SurfaceKind::Timber);
    mason.MarkOnMap({-kHalf, 0.0f}, {kHalf, kLength}, kSetts.onMap);
    // Posts stand at 3.5, 11.5 and so on to 43.5, six to a side. They have no collision of their
    // own.
    for (float y = 3.5f; y < kLength; y += 8.0f) {
        for (const float side : {-kHalf, kHalf}) {
            mason.Trim({texture::kPlain, Scaled(kTimber, 0.6f)})
                .AddCylinder({side, y, -2.0f}, {side, y, kDeck + 0.7f}, 0.25f, 5);
        }
    }
    town.Put(prop::kLantern, mason.ToWorld({0.0f, kLength - 1.0f}));
    town.Put(prop::kCrate, mason.ToWorld({2.2f, 14.0f}));
    town.Put(prop::kCrate, mason.ToWorld({2.0f, 15.6f}), 0.3f);
    MoorTrawler(town, mason.ToWorld({-7.0f, 16.0f}), Compass::South);
    MoorTrawler(town, mason.ToWorld({7.0f, 30.0f}), Compass::North);
}

// Local heights start at the quay, and +y points out to sea. The crane's middle is 7 units in from
// the edge, so the tip at 22 hangs 15 units out over the water. Legs, beam and cabin are blocks;
// the jib, mast and ropes have no collision.
void BuildCrane(Town& town, float x) {
    constexpr Finish kSteel{texture::kPlain, {232, 160, 52}};
    constexpr float kPortal = 9.0f;
    Mason mason(town, {x, kIsland.top + 7.0f, kDeck}, Compass::South);
    for (const Compass corner : kCompass) {
        // Each direction gives one corner, 3.5 away on both axes, so the four legs leave 6.2 units
        // clear between them.
        const CVector2D leg = Offset({}, corner, 3.5f, 3.5f);
        mason.Block({leg - CVector2D(0.4f, 0.4f), 0.0f}, {leg + CVector2D(0.4f, 0.4f), kPortal}, kSteel,
                    SurfaceKind::IronBeam);
    }
    mason.Block({-4.2f, -4.2f, kPortal}, {4.2f, 4.2f, kPortal + 1.0f}, kSteel, SurfaceKind::IronBeam);
    mason.Block({-2.2f, -4.5f, kPortal + 1.0f}, {2.2f, 2.5f, kPortal + 5.0f}, {texture::kSheeting, kChalk},
                SurfaceKind::SheetMetal);
    const CVector tip(0.0f, 22.0f, 30.0f);
    const CVector mast(0.0f, -2.5f, 23.0f);
    mason.Shell(kSteel)
        .AddTube({{{0.0f, 2.0f, kPortal + 2.0f}, 0.9f}, {tip, 0.35f}}, 4)
        .AddCylinder({0.0f, -2.5f, kPortal + 5.0f}, mast, 0.4f, 4);
    mason.Shell({texture::kPlain, kIron}).AddCylinder(mast, tip, 0.1f, 3).AddCylinder(tip, {tip.XY(), 14.0f}, 0.08f, 3);
    for (const float along : {14.0f, 27.0f}) {
        StackContainers(town, {x + along, kIsland.top + 16.0f}, Compass::East, 1 + town.dice.Below(2));
    }
}

void BuildMoleAndLighthouse(Town& town) {
    constexpr float kLength = 80.0f;
    constexpr float kBandHeight = 3.6f;
    constexpr int kBands = 5;
    Mason mason(town, {kMole, kIsland.top, 0.0f}, Compass::South);
    mason.Block({-4.5f, 0.0f, kSeaBed}, {4.5f, kLength - 9.0f, kDeck}, kSeaWall, SurfaceKind::Pavement);
    mason.Block({-9.0f, kLength - 9.0f, kSeaBed}, {9.0f, kLength + 9.0f, kDeck}, kSeaWall, SurfaceKind::Pavement);
    mason.MarkOnMap({-4.5f, 0.0f}, {4.5f, kLength}, kMapLand);
    mason.MarkOnMap({-9.0f, kLength - 9.0f}, {9.0f, kLength + 9.0f}, kMapLand);

    // A ring is the top of one band and the foot of the next, so neighbours meet without a gap.
    // Radii shrink from 3.2 at the foot to 1.8 at the last ring, 18 units up.
    const auto ring = [](int band) {
        return TubeRing{{0.0f, kLength, kDeck + kBandHeight * static_cast<float>(band)},
                        3.2f - 0.28f * static_cast<float>(band)};
    };
    for (int band = 0; band < kBands; ++band) {
        mason.Shell({texture::kPlain, band % 2 == 0 ? kChalk : kOxblood}).AddTube({ring(band), ring(band + 1)}, 10);
    }
    const CVector top = ring(kBands).centre;
    mason.Shell({texture::kPlain, kIron}).AddCylinder(top, top + CVector(0.0f, 0.0f, 0.4f), 2.6f, 10);
    // One box stands in for the round, tapering tower; its half width of 2.4 lies between the
    // foot's radius and the top's.
    mason.Collide({-2.4f, kLength - 2.4f, kDeck}, {2.4f, kLength + 2.4f, top.z});
    // Put measures its lift from the pavement, taken here to be at kDeck, so that height is
    // subtracted from the absolute one. What is left is 18 + 0.4 = 18.4, the tower and its cap.
    town.Put(prop::kBeacon, mason.ToWorld(top.XY()), 0.0f, top.z + 0.4f - kDeck);
}

// The pontoon is centred at x 1076 with its north side against the sea wall. The gangway has its
// own mason at the pontoon's east end, from which its deck rises over 14 units to kDeck. The
// landing then ends at 1099, short of the pier whose side is at 1106.5.
void BuildLandingStage(Town& town) {
    const Finish decking{texture::kPlanks, Scaled(kTimber, 1.15f), 3.0f};
    const float wall = kIsland.top;
    Mason pontoon(town, {(kPontoonEast + kPontoonWest) / 2.0f, wall - kPontoonWidth / 2.0f, 0.0f});
    const CVector2D half((kPontoonEast - kPontoonWest) / 2.0f, kPontoonWidth / 2.0f);
    pontoon.Block({-half, -0.6f}, {half, kPontoonTop}, decking, SurfaceKind::Timber);
    pontoon.MarkOnMap(-half, half, kSetts.onMap);

    // The gangway's deck climbs eastwards from the pontoon to the quay's edge; its seaward side closes it to the eye.
    Mason gangway(town, {kPontoonEast, wall, 0.0f});
    const float length = kGangwayTop - kPontoonEast;
    const CVector low{0.0f, -kGangwayWidth, kPontoonTop};
    const CVector high{length, -kGangwayWidth, kDeck};
    const std::array<CVector, 4> deck = {low, high, CVector(length, 0.0f, kDeck), CVector(0.0f, 0.0f, kPontoonTop)};
    gangway.Shell(decking).AddQuad(deck[0], deck[1], deck[2], deck[3]);
    gangway.CollideQuad(deck, SurfaceKind::Timber);
    gangway.Shell(decking).AddQuad({0.0f, low.y, -0.6f}, {length, low.y, -0.6f}, high, low);
    gangway.MarkOnMap({0.0f, -kGangwayWidth}, {length, 0.0f}, kSetts.onMap);
    // A level landing at its head, where it turns onto the quay.
    gangway.Block({length, -kGangwayWidth, kDeck - 0.4f}, {length + kLandingLength, 0.0f, kDeck}, decking,
                  SurfaceKind::Timber);
    // A handrail along the seaward side keeps walkers on it.
    const CVector rail(0.0f, 0.0f, kRailHeight);
    const CVector lowRail = low + rail;
    const CVector highRail = high + rail;
    gangway.Trim({texture::kPlain, kIron}).AddCylinder(lowRail, highRail, 0.05f, 4);
    // The same upright quad is given twice with opposite windings, so that it has a front towards
    // the gangway and one towards the sea.
    gangway.CollideQuad({low, high, highRail, lowRail}, SurfaceKind::Timber);
    gangway.CollideQuad({high, low, lowRail, highRail}, SurfaceKind::Timber);
    // Posts along its seaward side carry the rail.
    for (float x = 1.0f; x < length; x += 4.0f) {
        // The deck's height is interpolated: at x 5 it has climbed 5/14 of the way. The tops of
        // the posts thus follow the slope of the rail.
        const float deckHere = kPontoonTop + (kDeck - kPontoonTop) * x / length;
        gangway.Trim({texture::kPlain, Scaled(kTimber, 0.6f)})
            .AddCylinder({x, low.y - 0.2f, -2.0f}, {x, low.y - 0.2f, deckHere + kRailHeight}, 0.15f, 5);
    }
}

} // namespace

// Has to run before Town::Complete, which writes out what the sites hold by then.
void BuildWaterfront(Town& town) {
    BuildNorthAndSouthShores(town);
    BuildEastAndWestShores(town);
    for (const float x : kPiers) {
        BuildPier(town, x);
    }
    for (const float x : kCranes) {
        BuildCrane(town, x);
    }
    BuildMoleAndLighthouse(town);
    BuildLandingStage(town);
    BuildFerryDocks(town);
}

} // namespace sample::city
