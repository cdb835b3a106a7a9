/*
 * Turns a plot of ground into the mesh, collision and map patch of a building, a warehouse, a row
 * of garages, a clock tower or a pile of containers. Each builder gets a Mason that carries its
 * own space, so the shapes are written once in local units and can face any way. Walls are plain
 * rectangles that the helpers then cover with texture, light or carry up into a roof. Texture
 * repeats and window lights share one grid, and roof, chimney and barge boards share one pitch, so
 * those numbers must change together.
 */
#include "sample/city/Buildings.h"

#include "sample/city/Props.h"

#include "base/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace sample::city {
namespace {

constexpr float kGroundFloorHeight = 4.0f;
constexpr float kStoreyHeight = 3.2f;
// A width to aim for, not an exact one: Wall::Repeats rounds to whole bays and the texture
// stretches to fit. A wall 14 wide gives 14 / 3.3 = 4.24, so 4 bays of 3.5.
constexpr float kBayWidth = 3.3f;
constexpr float kFrontWidth = 14.0f;
/// Walls reach this far below the floor, for ground that slopes away.
constexpr float kFootingDepth = 2.5f;
/// How far a glow or a board stands off its wall, so that the two never flicker.
constexpr float kStandOff = 0.06f;
constexpr float kLitShare = 0.3f;
// Rise for each unit of run from the wall to the ridge. The chimney in BuildRoof also relies on
// this value through its own factor of 0.35.
constexpr float kRoofPitch = 0.7f;
constexpr float kRoofOverhang = 0.5f;

constexpr Finish kFooting{texture::kMasonry, kStone, 2.0f};
constexpr RgbaColour kWindowLights[] = {{255, 206, 80}, {255, 184, 56}, {255, 226, 120}, {230, 160, 48}};

/// An upright rectangle, seen with `left` on the left.
struct Wall {
    // Both arguments are fractions of the wall, and `down` counts from the top as texture
    // coordinates do, so a UvRect can be used here directly.
    CVector At(float across, float down) const { return {Lerp(left, right, across), Lerp(top, bottom, down)}; }
    // At least one repeat, so that a narrow wall still shows a whole bay and the grid never has
    // zero columns.
    float Repeats(float width) const { return std::max(std::round(Distance(left, right) / width), 1.0f); }
    // Depends on the order of the ends. For the front, from -half to half along x, it gives (0,
    // -1, 0), which is away from the building; swapping the ends would turn it inwards.
    CVector Outwards() const { return CVector(right.y - left.y, left.x - right.x, 0.0f).Normalised(); }

    CVector2D left;
    CVector2D right;
    float bottom = 0.0f;
    float top = 0.0f;
};

/// The front first.
std::array<Wall, 4> WallsOf(const Lot& lot, float bottom, float top) {
    const float half = lot.width / 2.0f;
    // Each wall starts where the one before it ends, which keeps Outwards pointing out of the
    // building on all four. BuildRoof picks walls by index: 0 is the front and 1 the end at +half.
    return {{{{-half, 0.0f}, {half, 0.0f}, bottom, top},
             {{half, 0.0f}, {half, lot.depth}, bottom, top},
             {{half, lot.depth}, {-half, lot.depth}, bottom, top},
             {{-half, lot.depth}, {-half, 0.0f}, bottom, top}}};
}

void Cover(Mesh& mesh, const Wall& wall) {
    mesh.AddQuad(wall.At(0.0f, 1.0f), wall.At(1.0f, 1.0f), wall.At(1.0f, 0.0f), wall.At(0.0f, 0.0f));
}

/// Lights the glass of one cell of a wall that is divided into a grid.
void LightWindow(Mason& mason, const Wall& wall, CVector2D grid, CVector2D cell, const UvRect& glass, RgbaColour colour,
                 const UvRect& area = {}) {
    // Maps a point within the cell to the wall. In a grid of 4 by 2, the middle of cell (1, 0) is
    // at 1.5 / 4 = 0.375 across and 0.5 / 2 = 0.25 down.
    const auto at = [&](CVector2D inCell) {
        return wall.At((cell.x + inCell.x) / grid.x, (cell.y + inCell.y) / grid.y) + wall.Outwards() * kStandOff;
    };
    mason.Glow(at(glass.At(0.0f, 1.0f)), at(glass.At(1.0f, 0.0f)), colour, area);
}

void BuildBays(Mason& mason, const Wall& wall, const Building& building, int storeys, bool lit) {
    // The same grid sets the texture repeats and the cells to light, which is what puts the glows
    // on the painted glass. With zero storeys the loop below does not run, so nothing is divided
    // by zero.
    const CVector2D grid(wall.Repeats(kBayWidth), static_cast<float>(storeys));
    Cover(mason.Shell({building.bay, building.paint}).MapTo({{}, grid}), wall);

    // Compared as text, because `bay` is a plain pointer and == on it would compare addresses.
    const UvRect& glass = std::string_view(building.bay) == texture::kOfficeBay ? kOfficeWindow : kHouseWindow;
    for (float down = 0.0f; lit && down < grid.y; ++down) {
        for (float across = 0.0f; across < grid.x; ++across) {
            if (mason.town.dice.Chance(kLitShare)) {
                LightWindow(mason, wall, grid, {across, down}, glass, mason.town.dice.Pick(kWindowLights));
            }
        }
    }
}

void BuildAwnings(Mason& mason, const Wall& wall) {
    constexpr RgbaColour kCanvases[] = {kOxblood, kNavy, kVerdigris, kOchre};
    Mesh& mesh = mason.Trim({texture::kSheeting, mason.town.dice.Pick(kCanvases), 3.0f});
    // The glass is measured within one repeat of the front but used here as a fraction of the
    // whole wall. That holds only for a front of a single repeat, which BuildFront checks first.
    for (const UvRect& glass : kShopWindows) {
        const CVector left = wall.At(glass.topLeft.x, glass.topLeft.y - 0.06f);
        const CVector right = wall.At(glass.bottomRight.x, glass.topLeft.y - 0.06f);
        // The lip is 1.2 out and 0.5 down, level with the third corner of the prism on the wall,
        // so the canvas slopes while its underside is flat.
        const CVector edge = wall.Outwards() * 1.2f - CVector(0.0f, 0.0f, 0.5f);
        mesh.AddPrism({left, left + edge, left - CVector(0.0f, 0.0f, 0.5f)}, right - left);
    }
}

void BuildFront(Mason& mason, const Wall& wall, const Building& building) {
    const bool house = building.front == Front::House;
    const float repeats = wall.Repeats(kFrontWidth);
    UvRect area = AreaOf(building.front);
    // Widens the area to whole repeats across. A front 30 wide gives 30 / 14 = 2.14, so 2 repeats.
    area.bottomRight.x = repeats;
    // For a brick house `paint` would tint the ground floor too, so it gets chalk instead. Shops
    // and lobbies ignore this and stay white.
    const RgbaColour paint = std::string_view(building.bay) == texture::kBrickBay ? kChalk : building.paint;
    Cover(mason.Shell({texture::kFronts, house ? paint : kWhite}).MapTo(area), wall);
    if (house) {
        return;
    }
    for (float across = 0.0f; across < repeats; ++across) {
        for (const UvRect& glass : kShopWindows) {
            LightWindow(mason, wall, {repeats, 1.0f}, {across, 0.0f}, glass, {240, 180, 64},
                        {{0.0f, 0.45f}, {1.0f, 0.95f}});
        }
    }
    if (building.front != Front::Lobby && repeats == 1.0f && mason.town.dice.Chance(0.5f)) {
        BuildAwnings(mason, wall);
    }
}

/// The two slopes over `gable`, which is the top of an end wall, and the triangles under their ends.
void BuildPitchedRoof(Mason& mason, const Wall& gable, float length, float pitch, const Finish& tiles,
                      const Finish& wall) {
    const CVector left = gable.At(0.0f, 0.0f);
    const CVector right = gable.At(1.0f, 0.0f);
    // The ridge rises by half the gable's width times the pitch: a gable 14 wide at 0.7 gives 7 *
    // 0.7 = 4.9.
    const CVector ridge = gable.At(0.5f, 0.0f) + CVector(0.0f, 0.0f, Distance(left, right) / 2.0f * pitch);
    const CVector back = gable.Outwards() * -length;
    // The far triangle lists its corners the other way round, so that it faces away from the
    // building as the near one does.
    mason.Shell(wall).AddFace({left, right, ridge}).AddFace({right + back, left + back, ridge + back});
    const std::array<CVector, 4> slopes[] = {{left + back, left, ridge, ridge + back},
                                             {right, right + back, ridge + back, ridge}};
    for (const std::array<CVector, 4>& slope : slopes) {
        mason.Shell(tiles).AddQuad(slope[0], slope[1], slope[2], slope[3]);
        // The box from Found stops at the top of the walls, so the slopes need collision of their
        // own.
        mason.CollideQuad(slope);
    }
}

void BuildBargeBoards(Mason& mason, const Wall& gable) {
    // Must give the same ridge as BuildPitchedRoof does with kRoofPitch, or the boards would leave
    // the edge of the tiles.
    const CVector ridge =
        gable.At(0.5f, 0.0f) + CVector(0.0f, 0.0f, Distance(gable.left, gable.right) / 2.0f * kRoofPitch);
    const CVector up(0.0f, 0.0f, 0.35f);
    for (const CVector& foot : {gable.At(0.0f, 0.0f), gable.At(1.0f, 0.0f)}) {
        mason.Trim({texture::kPlain, kChalk})
            .AddPrism({foot - up, ridge - up, ridge + up * 0.3f, foot + up * 0.3f}, gable.Outwards() * kRoofOverhang);
    }
    // A small loft window, cut from the middle of one plaster bay. The slope at 0.44 across is
    // 0.44 * 0.7 = 0.308 of the width above the walls, so the window's top at 2.2 stays under it
    // only on gables wider than about 7.2.
    Wall loft{Lerp(gable.left, gable.right, 0.44f), Lerp(gable.left, gable.right, 0.56f), gable.top + 0.6f,
              gable.top + 2.2f};
    loft.left += gable.Outwards().XY() * kStandOff;
    loft.right += gable.Outwards().XY() * kStandOff;
    Cover(mason.Shell({texture::kPlasterBay}).MapTo({{0.28f, 0.19f}, {0.72f, 0.78f}}), loft);
}

void BuildRoof(Mason& mason, const Lot& lot, const Building& building, float height) {
    const float half = lot.width / 2.0f;
    const std::array<Wall, 4> walls = WallsOf(lot, 0.0f, height);
    const bool brick = std::string_view(building.bay) == texture::kBrickBay;
    const Finish gableWall = brick ? Finish{texture::kMasonry, {194, 116, 92}, 1.0f}
                                   : Finish{texture::kPlain, Scaled(building.paint, 0.92f)};
    const Finish tiles{texture::kRoofTiles, building.roofColour, 3.5f};
    const Finish cornice{texture::kPlain, kChalk};

    switch (building.roof) {
    case Roof::Flat: {
        mason.Block({-half, 0.0f, height}, {half, lot.depth, height + 0.7f}, {texture::kPlain, Scaled(kStone, 0.8f)});
        mason.Trim(cornice).AddBox({-half, -0.35f, height - 0.1f}, {half, 0.0f, height + 0.4f});
        // The plant is half of `half` wide, so its right edge ends at 0.7 of `half` at most and it
        // stays on the roof.
        const CVector plant(mason.town.dice.Between(-0.6f, 0.2f) * half, lot.depth * 0.4f, height + 0.7f);
        mason.Block(plant, plant + CVector(half * 0.5f, lot.depth * 0.3f, 2.2f), {texture::kPlain, kStone});
        break;
    }
    case Roof::Eaves: {
        // Taking the side wall as the gable makes the ridge run along the street, so the lot's
        // width is the roof's length and its depth sets the rise.
        BuildPitchedRoof(mason, walls[1], lot.width, kRoofPitch, tiles, gableWall);
        mason.Trim(cornice).AddBox({-half, -kRoofOverhang, height - 0.3f}, {half, 0.0f, height + 0.05f});
        // Starts at the top of the walls, inside the roof. The ridge is depth / 2 * 0.7 = 0.35 of
        // the depth above that, so the chimney ends 0.9 above the ridge: 5.1 against 4.2 for a
        // depth of 12.
        const CVector chimney(mason.town.dice.Between(-0.8f, 0.6f) * half, lot.depth * 0.38f, height);
        mason.Trim({texture::kPlain, {150, 84, 66}})
            .AddBox(chimney, chimney + CVector(1.3f, 0.8f, lot.depth * 0.35f + 0.9f));
        break;
    }
    case Roof::Gable:
        BuildPitchedRoof(mason, walls[0], lot.depth, kRoofPitch, tiles, gableWall);
        BuildBargeBoards(mason, walls[0]);
        break;
    }
}

/// The footing, the collision and the patch on the map.
void Found(Mason& mason, const Lot& lot, float height) {
    const float half = lot.width / 2.0f;
    mason.Collide({-half, 0.0f, -kFootingDepth}, {half, lot.depth, height});
    mason.MarkOnMap({-half, 0.0f}, {half, lot.depth});
    // GroundHeight depends on the world's y alone. Opposite corners of the lot span its whole
    // range of y whichever way it faces, so two samples tell whether a footing is needed.
    if (GroundHeight(mason.ToWorld({-half, 0.0f}).y) != GroundHeight(mason.ToWorld({half, lot.depth}).y)) {
        for (const Wall& wall : WallsOf(lot, -kFootingDepth, 0.0f)) {
            Cover(mason.Shell(kFooting), wall);
        }
    }
}

} // namespace

Mason MasonFor(Town& town, const Lot& lot) {
    // The floor is level with the highest ground along the front.
    const CVector2D left = Offset(lot.frontCentre, lot.facing, 0.0f, -lot.width / 2.0f);
    const CVector2D right = Offset(lot.frontCentre, lot.facing, 0.0f, lot.width / 2.0f);
    // The mason faces away from the street, because the building lies towards +y and the lot's
    // `facing` looks out of the front.
    return {town, {lot.frontCentre, std::max(OnPavement(left).z, OnPavement(right).z)}, Opposite(lot.facing)};
}

void Erect(Town& town, const Lot& lot, const Building& building) {
    Mason mason = MasonFor(town, lot);
    const float height = kGroundFloorHeight + kStoreyHeight * static_cast<float>(building.upperStoreys);
    Found(mason, lot, height);

    const std::array<Wall, 4> walls = WallsOf(lot, 0.0f, height);
    // The front is split at the ground floor, for the shop or house front below and the bays
    // above. With two upper storeys the height is 4 + 2 * 3.2 = 10.4.
    BuildFront(mason, {walls[0].left, walls[0].right, 0.0f, kGroundFloorHeight}, building);
    BuildBays(mason, {walls[0].left, walls[0].right, kGroundFloorHeight, height}, building, building.upperStoreys,
              true);
    for (size_t side = 1; side < walls.size(); ++side) {
        // The sides are covered in bays from the floor up, so they count one storey more and share
        // the height evenly: 10.4 / 3 = 3.47 each. Their windows do not line up exactly with those
        // on the front.
        BuildBays(mason, walls[side], building, building.upperStoreys + 1, building.detached);
    }
    BuildRoof(mason, lot, building, height);
    if (building.sign) {
        HangSign(mason, *building.sign, kGroundFloorHeight - 0.8f, 12.0f);
    }
}

void HangSign(Mason& mason, Sign sign, float height, float width) {
    const float half = width / 2.0f;
    // The board is an eighth as high as it is wide, and lies kStandOff in front of the backing
    // box, whose face is at -0.3.
    const Wall board{{-half, -0.3f - kStandOff}, {half, -0.3f - kStandOff}, height, height + width / 8.0f};
    mason.Trim({texture::kPlain, kChalk})
        .AddBox({-half - 0.1f, -0.3f, board.bottom - 0.1f}, {half + 0.1f, 0.0f, board.top + 0.1f});
    Cover(mason.Trim({texture::kSigns}).MapTo(AreaOf(sign)), board);
}

void ErectWarehouse(Town& town, const Lot& lot, RgbaColour paint) {
    constexpr float kHeight = 8.0f;
    Mason mason = MasonFor(town, lot);
    Found(mason, lot, kHeight);
    const Finish sheeting{texture::kSheeting, paint};
    // These walls start at 1.5; the loop fills the strip beneath them with masonry.
    const std::array<Wall, 4> walls = WallsOf(lot, 1.5f, kHeight);
    for (const Wall& wall : walls) {
        Cover(mason.Shell(sheeting), wall);
        Cover(mason.Shell(kFooting), {wall.left, wall.right, 0.0f, wall.bottom});
    }
    BuildPitchedRoof(mason, walls[0], lot.depth, 0.35f, {texture::kSheeting, kStone}, sheeting);
    mason.Trim({texture::kPlain, kChalk}).AddBox({-3.8f, -0.1f, 0.0f}, {3.8f, 0.0f, 5.3f});
    // Sticks out 0.1 further than the chalk box behind it and is 0.3 smaller at the top and sides,
    // which leaves a pale frame round the doors.
    mason.Trim({texture::kPlanks, kSlate}).AddBox({-3.5f, -0.2f, 0.0f}, {3.5f, 0.0f, 5.0f});
    HangSign(mason, Sign::Harbour, 6.2f, 8.0f);
}

// Found is not used here, since its collision box would fill the bays that cars drive into. Walls,
// back and roof are separate blocks instead, and the map patch is marked by hand. `bays` must be
// at least 1, as it is a divisor, and with just 1 both doors would hang in the same place.
void ErectGarages(Town& town, const Lot& lot, int bays) {
    constexpr float kHeadroom = 4.5f;
    constexpr float kWall = 0.5f;
    constexpr Finish kBlockwork{texture::kMasonry, kStone, 2.0f};
    Mason mason = MasonFor(town, lot);
    const float half = lot.width / 2.0f;
    for (int wall = 0; wall <= bays; ++wall) {
        // Spacing by the width less one wall keeps the last wall flush with the lot. For a width
        // of 30.5 and 3 bays the walls start at -15.25, -5.25, 4.75 and 14.75.
        const float x = -half + (lot.width - kWall) * static_cast<float>(wall) / static_cast<float>(bays);
        mason.Block({x, 0.0f, 0.0f}, {x + kWall, lot.depth - kWall, kHeadroom}, kBlockwork);
    }
    mason.Block({-half, lot.depth - kWall, 0.0f}, {half, lot.depth, kHeadroom}, {texture::kMasonry, kSlate, 2.0f});
    mason.Block({-half, 0.0f, kHeadroom}, {half, lot.depth, kHeadroom + 1.8f}, {texture::kSheeting, kSlate});
    mason.MarkOnMap({-half, 0.0f}, {half, lot.depth});
    HangSign(mason, Sign::Garage, kHeadroom + 0.25f, 10.0f);
    // The first bay is the respray and the last the hideout. A garage takes every door within 20 units of its
    // centre for its own, so the bays between stay open.
    const float bayWidth = (lot.width - kWall) / static_cast<float>(bays);
    auto hangDoor = [&](const char* door, int bay) {
        // Bays are measured between the centre lines of their walls, hence the half wall. In the
        // same example bay 0 has its middle at -15.25 + 0.25 + 5 = -10.
        const float x = -half + kWall / 2.0f + bayWidth * (static_cast<float>(bay) + 0.5f);
        town.Put(door, mason.ToWorld({x, 0.1f}), HeadingOf(lot.facing));
    };
    hangDoor(prop::kResprayDoor, 0);
    hangDoor(prop::kHideoutDoor, bays - 1);
}

void ErectClockTower(Town& town, CVector2D centre) {
    constexpr float kHalf = 3.0f;
    constexpr float kHeight = 27.0f;
    constexpr float kDialHeight = 23.0f;
    Mason tower(town, OnPavement(centre));
    tower.Block({-4.0f, -4.0f, 0.0f}, {4.0f, 4.0f, 1.2f}, kFooting);
    tower.Block({-kHalf, -kHalf, 1.2f}, {kHalf, kHalf, kHeight}, {texture::kMasonry, {236, 204, 160}, 2.5f});
    for (const float band : {9.0f, 19.5f, kHeight}) {
        tower.Shell({texture::kPlain, kChalk}).AddBox({-3.4f, -3.4f, band}, {3.4f, 3.4f, band + 0.6f});
    }
    const CVector tip(0.0f, 0.0f, kHeight + 13.0f);
    const float eaves = kHeight + 0.6f;
    tower.Shell({texture::kRoofTiles, kVerdigris})
        .AddSolid({{-kHalf, -kHalf, eaves}, {kHalf, -kHalf, eaves}, {kHalf, kHalf, eaves}, {-kHalf, kHalf, eaves}},
                  {tip, tip, tip, tip});
    tower.MarkOnMap({-4.0f, -4.0f}, {4.0f, 4.0f});

    for (const Compass side : kCompass) {
        // A mason for each side, with its origin on that side of the shaft, lets one set of
        // numbers serve all four. Its height comes from the pavement at that side, so dials and
        // doors match the tower only on level ground.
        Mason face(town, OnPavement(Offset(centre, side, kHalf, 0.0f)), Opposite(side));
        face.Trim({}).AddCylinder({0.0f, 0.0f, kDialHeight}, {0.0f, -0.15f, kDialHeight}, 2.0f, 12);
        // The hands start at -0.15, where the dial ends, so they lie on its face. The long one
        // points up and the short one to the right: three o'clock.
        face.Trim({texture::kPlain, kIron})
            .AddBox({-0.1f, -0.3f, kDialHeight + 0.1f}, {0.1f, -0.15f, kDialHeight + 1.7f})
            .AddBox({-0.1f, -0.3f, kDialHeight - 0.1f}, {1.2f, -0.15f, kDialHeight + 0.1f})
            .AddBox({-0.5f, -0.1f, 12.0f}, {0.5f, 0.0f, 16.5f});
        face.Trim({texture::kPlanks, kTimber}).AddBox({-0.9f, -0.1f, 1.2f}, {0.9f, 0.0f, 4.2f});
    }
}

void StackContainers(Town& town, CVector2D centre, Compass direction, int count) {
    constexpr RgbaColour kLiveries[] = {kOxblood, kNavy, kOchre, kVerdigris, kTerracotta, kChalk};
    constexpr float kHeight = 2.6f;
    Mason mason(town, OnPavement(centre), direction);
    // Each tier rests on the one below and draws its own colour, so neighbours may match. A count
    // of zero builds nothing.
    for (int tier = 0; tier < count; ++tier) {
        const float floor = kHeight * static_cast<float>(tier);
        mason.Block({-1.25f, -5.0f, floor}, {1.25f, 5.0f, floor + kHeight},
                    {texture::kSheeting, town.dice.Pick(kLiveries), 2.6f}, SurfaceKind::SheetMetal);
    }
}

} // namespace sample::city
