// What stands within the pavements: one builder for each kind of block.
#include "base/MathUtil.h"
#include "sample/city/Buildings.h"
#include "sample/city/Props.h"
#include "sample/city/Topics.h"

#include <cmath>

namespace sample::city {
namespace {

// Repeated entries in these palettes raise the share of that colour or tree in the picks.
constexpr RgbaColour kHousePaints[] = {kChalk, kOchre, kSalmon, kSage, kDuckEgg, kOchre, {214, 110, 88}};
constexpr RgbaColour kRoofColours[] = {kTerracotta, kTerracotta, kSlate, {164, 84, 66}};
constexpr const char* kTrees[] = {prop::kLimeTree, prop::kLimeTree, prop::kPineTree, prop::kMapleTree};
constexpr Finish kHedge{texture::kLeaves, kPine, 3.0f};

/// One side of a plot as a single lot of that depth.
Lot SideOf(const CRect2D& plot, Compass side, float depth) {
    // The side's front lies on the edge of the plot and faces outwards. For a plot 60 wide and 40
    // high, the east side has its front 30 from the centre and is 40 wide. A depth of 0 is fine
    // where only the edge is wanted.
    const bool eastOrWest = DirectionOf(side).x != 0.0f;
    const float reach = (eastOrWest ? plot.Width() : plot.Height()) / 2.0f;
    return {Offset(plot.Centre(), side, reach, 0.0f), side, eastOrWest ? plot.Height() : plot.Width(), depth};
}

/// Divides a lot along its front into lots of about that width.
std::vector<Lot> Divide(const Lot& whole, float width, Dice& dice) {
    // Rounds to the nearest number of lots, so 76 at a width of 13 gives 6 lots of about 12.7. A
    // front shorter than half the width, or a negative one, gives no lots at all.
    const float count = std::round(whole.width / width);
    std::vector<Lot> lots;
    float from = 0.0f;
    for (float lot = 1.0f; lot <= count; ++lot) {
        // Each inner cut moves by up to 0.12 of a lot, so cuts cannot cross and a lot keeps at
        // least 0.76 of the mean width. The last cut is exact, so the lots fill the whole front
        // without gaps.
        const float to = whole.width * (lot < count ? lot + dice.Between(-0.12f, 0.12f) : count) / count;
        // Shifts the centre along the front, measured from the middle of the whole. In a front of
        // 50, the lot from 0 to 25 sits at -12.5.
        lots.push_back({Offset(whole.frontCentre, whole.facing, 0.0f, (from + to - whole.width) / 2.0f), whole.facing,
                        to - from, whole.depth});
        from = to;
    }
    return lots;
}

void PlantTree(Town& town, CVector2D point) {
    // Picking the tree in its own statement fixes the order of the two draws from the dice. As
    // arguments of one call their order would be up to the compiler.
    const char* tree = town.dice.Pick(kTrees);
    town.Put(tree, point, town.dice.Between(0.0f, kTwoPi));
}

Building DrawTownHouse(Dice& dice, float shopShare) {
    constexpr const char* kBays[] = {texture::kPlasterBay, texture::kPlasterBay, texture::kBoardedBay,
                                     texture::kBrickBay};
    constexpr Roof kRoofs[] = {Roof::Eaves, Roof::Eaves, Roof::Gable, Roof::Gable, Roof::Flat};
    // Braced initialisers run in the order written, so that is also the order of the draws.
    // Moving, adding or removing one changes what the same dice give to everything built later.
    Building house{.bay = dice.Pick(kBays),
                   .paint = dice.Pick(kHousePaints),
                   .upperStoreys = 1 + dice.Below(3),
                   .roof = dice.Pick(kRoofs),
                   .roofColour = dice.Pick(kRoofColours)};
    // Compares the text, not the pointers. The paint was drawn all the same, so a brick house uses
    // up as many draws as another.
    if (std::string_view(house.bay) == texture::kBrickBay) {
        house.paint = kWhite;
    }
    if (house.roof == Roof::Flat) {
        // A flat roof makes up for its missing height with one more storey, so such houses have 2
        // to 4 above the ground floor instead of 1 to 3.
        ++house.upperStoreys;
    }
    if (dice.Chance(shopShare)) {
        // Relies on the shops being the first kNumShops values of Front. Without a shop the front
        // keeps the default of Building.
        house.front = static_cast<Front>(dice.Below(kNumShops));
    }
    return house;
}

void BuildTerraces(Town& town, const CRect2D& plot) {
    constexpr float kDepth = 12.0f;
    town.Lay(plot, {kLawn.finish, kLawn.surface, kMapLand});
    // Shops are common down by the quay and rare on higher ground, judged by the height at the
    // plot's northern edge.
    const float shopShare = GroundHeight(plot.bottom) > kQuayHeight ? 0.15f : 0.55f;
    for (const Compass side : kCompass) {
        // The rows on the north and south take the corners.
        Lot row = SideOf(plot, side, kDepth);
        const bool hasCorners = DirectionOf(side).x == 0.0f;
        // Takes one row's depth off each end, so that the east and west rows do not run into the
        // houses at the corners. A side of 60 keeps 36; one of 24 or less gets no houses.
        row.width -= hasCorners ? 0.0f : 2.0f * kDepth;
        const std::vector<Lot> lots = Divide(row, 13.0f, town.dice);
        for (const Lot& lot : lots) {
            Building house = DrawTownHouse(town.dice, shopShare);
            // Marks the first and last house of the corner rows. The test compares addresses, so
            // the loop must go by reference over this same vector; a copied lot would never match.
            house.detached = hasCorners && (&lot == &lots.front() || &lot == &lots.back());
            Erect(town, lot, house);
        }
    }
}

void BuildOffices(Town& town, const CRect2D& plot) {
    constexpr RgbaColour kCladdings[] = {kChalk, {226, 206, 176}, {176, 198, 212}, {214, 170, 146}};
    town.Lay(plot, kSetts);
    for (const Compass side : {Compass::South, Compass::North}) {
        // The lots are copies, so their width can be changed. Taking 3 off while the centre stays
        // leaves 1.5 free on either side, which opens a gap between neighbours.
        for (Lot lot : Divide(SideOf(plot.Grown(-1.0f), side, 25.0f), 25.0f, town.dice)) {
            lot.width -= 3.0f;
            // Drawn once and kept, because bay, storeys and front all have to agree on it. Towers
            // get 6 to 12 upper storeys, the others 4 or 5.
            const bool tower = town.dice.Chance(0.55f);
            Erect(town, lot,
                  {.bay = tower ? texture::kOfficeBay : texture::kPlasterBay,
                   .paint = town.dice.Pick(kCladdings),
                   .upperStoreys = tower ? 6 + town.dice.Below(7) : 4 + town.dice.Below(2),
                   .front = tower ? Front::Lobby : static_cast<Front>(town.dice.Below(kNumShops))});
        }
    }
    for (const float x : {-26.0f, 0.0f, 26.0f}) {
        town.Put(prop::kMapleTree, plot.Centre() + CVector2D(x, 0.0f));
        town.Put(prop::kBench, plot.Centre() + CVector2D(x, 2.0f));
    }
}

void BuildVillas(Town& town, const CRect2D& plot) {
    town.Lay(plot, kLawn);
    for (const Compass side : {Compass::South, Compass::North}) {
        // The lots have no depth, since only their front line is used: the house is placed by its
        // own measures, and the hedge and tree are set from the same line.
        for (const Lot& garden : Divide(SideOf(plot, side, 0.0f), 25.0f, town.dice)) {
            Building villa = DrawTownHouse(town.dice, 0.0f);
            // These lines overrule parts of the random house, including the extra storey of a flat
            // roof. Paint and roof colour stay as drawn, so a house that drew brick keeps its
            // white.
            villa.bay = texture::kBoardedBay;
            villa.upperStoreys = 1;
            villa.roof = villa.roof == Roof::Flat ? Roof::Gable : villa.roof;
            // Stands 7 back from the street and is 10 deep, so its rear wall is 17 in.
            Erect(town, {Offset(garden.frontCentre, side, -7.0f, 0.0f), side, 12.0f, 10.0f}, villa);

            Mason mason = MasonFor(town, garden);
            const float half = garden.width / 2.0f;
            // The two hedges leave an opening 3 wide in front of the house. They start 0.3 below
            // ground level so that no gap shows beneath them.
            mason.Block({-half, 0.2f, -0.3f}, {-1.5f, 1.1f, 1.1f}, kHedge, SurfaceKind::Foliage);
            mason.Block({1.5f, 0.2f, -0.3f}, {half, 1.1f, 1.1f}, kHedge, SurfaceKind::Foliage);
            // At 22 to 32 in from the street, the tree stands behind the house.
            PlantTree(town, mason.ToWorld({8.0f, town.dice.Between(22.0f, 32.0f)}));
        }
    }
}

// The offsets follow the world's axes whichever way the calling lot faces. Each crate is turned by
// less than half a radian, so that the group looks uneven without the crates meeting.
void ScatterCrates(Town& town, CVector2D corner) {
    for (const CVector2D offset : {CVector2D(0.0f, 0.0f), CVector2D(1.5f, 0.2f), CVector2D(0.6f, 1.6f)}) {
        town.Put(prop::kCrate, corner + offset, town.dice.Between(0.0f, 0.4f));
    }
}

void BuildWarehouses(Town& town, const CRect2D& plot) {
    constexpr RgbaColour kPaints[] = {kOxblood, kDuckEgg, kOchre, kOxblood, kSage};
    town.Lay(plot, kHardstanding);
    for (const Compass side : {Compass::South, Compass::North}) {
        // The plot is drawn in by 4 to leave an apron in front of the doors, where the crates go.
        // The narrower width leaves 4 between neighbours.
        for (Lot lot : Divide(SideOf(plot.Grown(-4.0f), side, 25.0f), 23.0f, town.dice)) {
            lot.width -= 4.0f;
            ErectWarehouse(town, lot, town.dice.Pick(kPaints));
            ScatterCrates(town, Offset(lot.frontCentre, side, 2.5f, 6.0f));
        }
    }
}

/// A jump that rises in that direction.
void BuildRamp(Town& town, CVector2D foot, Compass direction) {
    constexpr float kHalf = 3.0f;
    constexpr float kLength = 12.0f;
    constexpr float kRise = 2.8f;
    // In the local frame x runs across the ramp, y along its direction and z up. A rise of 2.8
    // over 12 makes a slope of about 13 degrees.
    Mason mason(town, OnPavement(foot), direction);
    const CVector across(2.0f * kHalf, 0.0f, 0.0f);
    const CVector start(-kHalf, 0.0f, 0.0f);
    const CVector base(-kHalf, kLength, 0.0f);
    const CVector lip(-kHalf, kLength, kRise);
    mason.Shell({texture::kPlanks, Scaled(kTimber, 1.3f)}).AddPrism({start, base, lip}, across);
    // The visible prism does not collide by itself, so the slope, back and sides are added by
    // hand. The corners of each face run anticlockwise when seen from outside; keep that order
    // when changing one.
    mason.CollideQuad({start, start + across, lip + across, lip}, SurfaceKind::Timber);
    mason.CollideQuad({base + across, base, lip, lip + across}, SurfaceKind::Timber);
    // The side is a triangle but the call takes four corners. The extra one is the midpoint of the
    // sloping edge, which keeps the face flat and its outline unchanged.
    mason.CollideQuad({base, start, Lerp(start, lip, 0.5f), lip}, SurfaceKind::Timber);
    mason.CollideQuad({start + across, base + across, lip + across, Lerp(start, lip, 0.5f) + across},
                      SurfaceKind::Timber);
}

void BuildContainerYard(Town& town, const CRect2D& plot) {
    town.Lay(plot, kHardstanding);
    for (const float y : {plot.top + 10.0f, plot.bottom - 10.0f}) {
        // One row along the south edge and one along the north, with a stack every 4.6. The draw
        // gives 0 to 3 containers, and a 0 leaves a gap in the row.
        for (float x = plot.left + 6.0f; x < plot.right - 4.0f; x += 4.6f) {
            StackContainers(town, {x, y}, Compass::North, town.dice.Below(4));
        }
    }
    // The ramp starts 14 west of the centre and is 12 long, so its lip is 2 west of the centre.
    // The single container stands 4 east of the centre, in the line of the jump, and the cones
    // mark the approach on either side.
    BuildRamp(town, plot.Centre() - CVector2D(14.0f, 0.0f), Compass::East);
    StackContainers(town, plot.Centre() + CVector2D(4.0f, 0.0f), Compass::North, 1);
    ScatterCrates(town, plot.Centre() + CVector2D(24.0f, -1.0f));
    for (const float y : {-4.0f, 4.0f}) {
        town.Put(prop::kCone, plot.Centre() + CVector2D(-16.0f, y));
    }
}

void BuildFountain(Town& town, CVector2D centre) {
    Mason mason(town, OnPavement(centre));
    const auto up = [](float z) { return CVector(0.0f, 0.0f, z); };
    mason.Shell({texture::kPlain, kStone}).AddCylinder(up(0.0f), up(0.6f), 4.2f, 12);
    // The water is a thin disc, narrower than the basin and slightly above its rim height, so the
    // two top faces do not coincide and flicker.
    mason.Shell({texture::kPlain, {86, 156, 186}}).AddCylinder(up(0.6f), up(0.65f), 3.7f, 12);
    mason.Trim({texture::kPlain, kChalk})
        .AddTube({{up(0.6f), 0.7f}, {up(1.8f), 0.3f}, {up(2.3f), 1.6f}, {up(2.35f), 0.25f}, {up(3.6f), 0.1f}});
    // Boxes stand in for the round shapes. The lower one is level with the water, and its half
    // side of 3.3 is a compromise between the basin's radius of 4.2 and the 2.97 of a square that
    // fits inside it.
    mason.Collide({-3.3f, -3.3f, 0.0f}, {3.3f, 3.3f, 0.65f});
    mason.Collide({-0.5f, -0.5f, 0.65f}, {0.5f, 0.5f, 3.0f});
}

void BuildPark(Town& town, const CRect2D& plot) {
    constexpr float kPathHalf = 2.5f;
    constexpr float kCourtHalf = 11.0f;
    const CVector2D centre = plot.Centre();
    town.Lay(Between(centre, centre).Grown(kCourtHalf), kGravel);
    BuildFountain(town, centre);
    for (const Compass side : kCompass) {
        // Positions are given as distance from the centre towards this side and to the right of
        // it, so one description serves all four sides.
        const auto at = [&](float ahead, float right) { return Offset(centre, side, ahead, right); };
        const Lot edge = SideOf(plot, side, 0.0f);
        const float reach = Distance(centre, edge.frontCentre);
        const float half = edge.width / 2.0f;
        town.Lay(Between(at(kCourtHalf, -kPathHalf), at(reach, kPathHalf)), kGravel);
        // The left lawn stops at the court's width while the right one below runs to the corner.
        // Turned through four sides, this covers each corner exactly once; two equal lawns would
        // overlap there or leave it bare.
        town.Lay(Between(at(kCourtHalf, -kCourtHalf), at(reach, -kPathHalf)), kLawn);
        town.Lay(Between(at(kCourtHalf, kPathHalf), at(reach, half)), kLawn);

        Mason mason = MasonFor(town, edge);
        // The hedge stops 4 short of the corners and leaves an opening 10 wide at the path. The
        // edge must therefore be more than 18 long.
        mason.Block({-half + 4.0f, 0.3f, 0.0f}, {-5.0f, 1.2f, 0.9f}, kHedge, SurfaceKind::Foliage);
        mason.Block({5.0f, 0.3f, 0.0f}, {half - 4.0f, 1.2f, 0.9f}, kHedge, SurfaceKind::Foliage);
        town.Put(prop::kLantern, at(kCourtHalf + 1.0f, kPathHalf + 0.5f));
        town.Put(prop::kBench, at(kCourtHalf - 1.0f, -6.5f), HeadingOf(Opposite(side)));
        // The spots all lie on the right-hand lawn. Even with a stray of 2.5 a tree stays at least
        // 6.5 from the path's middle and 14.5 ahead of the centre, so path and court stay free.
        // The farthest reaches 29.5, which the plot has to allow for.
        for (const CVector2D spot :
             {CVector2D(17.0f, 14.0f), CVector2D(27.0f, 9.0f), CVector2D(26.0f, 25.0f), CVector2D(12.0f, 26.0f)}) {
            const CVector2D stray{town.dice.Between(-2.5f, 2.5f), town.dice.Between(-2.5f, 2.5f)};
            PlantTree(town, at(spot.x, spot.y) + stray);
        }
    }
}

void BuildStall(Town& town, CVector2D centre, Compass facing) {
    constexpr RgbaColour kCanvases[] = {kOxblood, kOchre, kVerdigris, kDuckEgg};
    Mason mason(town, OnPavement(centre), facing);
    mason.Trim({texture::kPlanks, kTimber, 2.0f}).AddBox({-2.0f, -0.8f, 0.0f}, {2.0f, 0.8f, 1.0f});
    // Only the counter collides; the posts and the canvas do not.
    mason.Collide({-2.0f, -0.8f, 0.0f}, {2.0f, 0.8f, 1.0f}, SurfaceKind::Timber);
    // These are the left edges of posts 0.1 wide, so -1.95 and 1.85 lie evenly about the middle.
    for (const float x : {-1.95f, 1.85f}) {
        mason.Trim({texture::kPlain, kChalk}).AddBox({x, -0.05f, 1.0f}, {x + 0.1f, 0.05f, 2.4f});
    }
    // A triangle at one end, drawn out by 4.6, makes a ridged roof that overhangs the counter by
    // 0.3 at the ends and 0.7 in front and behind.
    mason.Trim({texture::kSheeting, town.dice.Pick(kCanvases)})
        .AddPrism({{-2.3f, -1.5f, 2.4f}, {-2.3f, 1.5f, 2.4f}, {-2.3f, 0.0f, 3.2f}}, {4.6f, 0.0f, 0.0f});
}

void BuildSquare(Town& town, const CRect2D& plot) {
    town.Lay(plot, kSetts);
    ErectClockTower(town, plot.Centre());
    for (const Compass side : kCompass) {
        const auto at = [&](float ahead, float right) { return Offset(plot.Centre(), side, ahead, right); };
        for (const float right : {-9.0f, 9.0f}) {
            BuildStall(town, at(20.0f, right), side);
            // The last argument is the heading. Reusing the offset there turns the two trees
            // differently without drawing from the dice.
            town.Put(prop::kLimeTree, at(31.0f, 2.0f * right), right);
        }
        town.Put(prop::kCrate, at(20.0f, 12.5f));
        // Equal distances ahead and to the right put one lantern at each corner of a square around
        // the tower.
        town.Put(prop::kLantern, at(14.0f, 14.0f));
        town.Put(prop::kBench, at(31.0f, 12.0f), HeadingOf(Opposite(side)));
    }
}

/// A forecourt on the south side, and a row of houses on the north. Gives the lot between them.
Lot BuildForecourt(Town& town, const CRect2D& plot, float width, float depth) {
    constexpr float kForecourtDepth = 18.0f;
    // The top of a plot is its southern edge, with the lowest y, so adding moves north.
    const float line = plot.top + kForecourtDepth;
    town.Lay({plot.left, plot.top, plot.right, line}, kHardstanding);
    town.Lay({plot.left, line, plot.right, plot.bottom}, kPavement);
    // The houses take 12 along the northern edge. With the forecourt's 18 and the hospital's depth
    // of 26, a plot has to be at least 56 deep to hold all three.
    for (const Lot& lot : Divide(SideOf(plot, Compass::North, 12.0f), 13.0f, town.dice)) {
        Erect(town, lot, DrawTownHouse(town.dice, 0.4f));
    }
    for (const float x : {plot.left + 4.0f, plot.right - 4.0f}) {
        town.Put(prop::kLantern, {x, line + 1.0f});
        PlantTree(town, {x, line + 14.0f});
    }
    // The caller's width and depth are passed through unchecked against the plot. The lot faces
    // south, onto the forecourt.
    return {{plot.Centre().x, line}, Compass::South, width, depth};
}

void BuildHospital(Town& town, const CRect2D& plot) {
    // The forecourt call is an argument, so ground, houses and trees are in place before the main
    // building goes up.
    Erect(town, BuildForecourt(town, plot, 44.0f, 26.0f),
          {.bay = texture::kOfficeBay, .upperStoreys = 5, .front = Front::Lobby, .sign = Sign::Hospital});
}

void BuildPoliceStation(Town& town, const CRect2D& plot) {
    Erect(town, BuildForecourt(town, plot, 42.0f, 18.0f),
          {.bay = texture::kBrickBay,
           .upperStoreys = 3,
           .front = Front::Lobby,
           .roof = Roof::Eaves,
           .sign = Sign::Police});
}

void BuildGarages(Town& town, const CRect2D& plot) {
    ErectGarages(town, BuildForecourt(town, plot, 36.5f, 12.5f), 4);
}

struct BlockBuilder {
    BlockKind kind = BlockKind::Terraces;
    void (*build)(Town&, const CRect2D&) = nullptr;
};

// Ties each kind of block to its builder. A kind without a row here is passed over and its plot
// stays empty, so a new kind needs both a function and a row.
constexpr BlockBuilder kBuilders[] = {
    {BlockKind::Terraces, BuildTerraces},
    {BlockKind::Offices, BuildOffices},
    {BlockKind::Villas, BuildVillas},
    {BlockKind::Warehouses, BuildWarehouses},
    {BlockKind::ContainerYard, BuildContainerYard},
    {BlockKind::Park, BuildPark},
    {BlockKind::Square, BuildSquare},
    {BlockKind::Hospital, BuildHospital},
    {BlockKind::PoliceStation, BuildPoliceStation},
    {BlockKind::Garages, BuildGarages},
};

} // namespace

void BuildBlocks(Town& town, const StreetPlan& plan) {
    // The builders share the dice of the town, so the order of the blocks and the number of draws
    // in one builder influence the look of those that follow.
    for (const Block& block : ListBlocks(plan)) {
        for (const BlockBuilder& builder : kBuilders) {
            // The search goes on after a match, so a kind listed twice would be built twice on the
            // same plot.
            if (builder.kind == block.kind) {
                builder.build(town, block.plot);
            }
        }
    }
}

} // namespace sample::city
