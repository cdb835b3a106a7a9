/*
 * Tests the radar's table of blips and their handles, its coordinate transforms and clipping, the
 * references it holds on map tile pictures, and the pixels and legend entries it produces. The
 * radar's state is static, so both fixtures initialise the pools and then the radar before each
 * test and shut the pools down after it. The first fixture checks calls and records without
 * drawing. The second draws blips over an empty screen and reads the picture back, so shape and
 * place are judged from coloured pixels. The tile test stands outside both fixtures, with a
 * texture store of its own.
 */
#include "frontend/hud/Radar.h"

#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/FrontEnd.h"
#include "streaming/TexDictionaryPool.h"
#include "support/SceneFixture.h"
#include "support/TextFixture.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRed = 0;

/// A removed blip's handle still names its record until the record is used again.
bool Shown(int32_t handle) {
    // A refused handle gives -1, so the index is tested before it reaches the table.
    const int32_t index = CRadar::GetBlipIndex(handle);
    return index >= 0 && CRadar::blips[index].inUse;
}

// The store is a member, so it exists before the constructor's body runs and goes only after the
// destructor's body has shut the pools down.
class Radar : public testing::Test {
protected:
    Radar() {
        CPools::Initialise();
        CRadar::Initialise();
    }
    ~Radar() override { CPools::Shutdown(); }

    test::TextureStoreScope store;
};

TEST_F(Radar, RefusesThe76thBlipAndIgnoresStaleAndForeignHandles) {
    int32_t first = CRadar::kNoBlip;
    for (int i = 0; i < CRadar::kNumBlips; ++i) {
        const int32_t handle = CRadar::AddCoordBlip(BlipKind::Coordinate, {1.0f * i, 0, 0}, kRed, BlipDisplay::Both);
        ASSERT_NE(handle, CRadar::kNoBlip);
        first = i == 0 ? handle : first;
    }
    EXPECT_EQ(CRadar::AddCoordBlip(BlipKind::Coordinate, {}, kRed, BlipDisplay::Both), CRadar::kNoBlip);

    // Record 0 becomes the only free one, so the next blip must land there. The old handle then
    // has the right index in its low half but an outdated counter in its high half, and must give
    // -1.
    CRadar::RemoveBlip(first);
    const int32_t reused = CRadar::AddCoordBlip(BlipKind::Coordinate, {}, 3, BlipDisplay::Both);
    EXPECT_EQ(CRadar::GetBlipIndex(reused), 0);
    EXPECT_EQ(CRadar::GetBlipIndex(first), -1);
    // Calls through the stale handle must leave the new owner of the record alone: its colour
    // stays 3 and it stays in use.
    CRadar::SetBlipColour(first, 5);
    CRadar::RemoveBlip(first);
    EXPECT_EQ(CRadar::blips[0].colour, 3u);
    EXPECT_TRUE(CRadar::blips[0].inUse);

    // A handle whose low half points past the table names no blip.
    const int32_t beyond = static_cast<int32_t>((uint32_t{CRadar::blips[0].counter} << 16) | 75u);
    // The counter is that of a live record, so only the index can rule the handle out: 75 is one
    // past the last record, 74.
    EXPECT_EQ(CRadar::GetBlipIndex(beyond), -1);
    CRadar::SetBlipSprite(beyond, 3);
    // This handle is valid, but 63 is not accepted as a sprite, so the record keeps 0.
    CRadar::SetBlipSprite(reused, 63);
    EXPECT_EQ(CRadar::blips[0].sprite, 0);
}

TEST_F(Radar, ASpriteRemovesLookalikePlacesButNotOtherEntities) {
    const int32_t a = CRadar::AddCoordBlip(BlipKind::Coordinate, {10, 20, 0}, kRed, BlipDisplay::Both);
    const int32_t b = CRadar::AddCoordBlip(BlipKind::Coordinate, {10, 20, 0}, kRed, BlipDisplay::Both);
    const int32_t elsewhere = CRadar::AddCoordBlip(BlipKind::Coordinate, {11, 20, 0}, kRed, BlipDisplay::Both);
    CRadar::SetBlipSprite(a, 19);
    CRadar::SetBlipSprite(elsewhere, 19);
    // Giving b the sprite that a already shows at the same point removes a, the earlier one. The
    // blip one unit away has the same sprite and survives.
    CRadar::SetBlipSprite(b, 19);
    EXPECT_FALSE(Shown(a));
    EXPECT_TRUE(Shown(b));
    EXPECT_TRUE(Shown(elsewhere));

    const int32_t car = CRadar::AddEntityBlip(BlipKind::Vehicle, 0x1234, kRed, BlipDisplay::Both);
    const int32_t otherCar = CRadar::AddEntityBlip(BlipKind::Vehicle, 0x5678, kRed, BlipDisplay::Both);
    const int32_t sameCar = CRadar::AddEntityBlip(BlipKind::Vehicle, 0x1234, kRed, BlipDisplay::Both);
    CRadar::SetBlipSprite(car, 25);
    CRadar::SetBlipSprite(otherCar, 25);
    EXPECT_TRUE(Shown(car));
    // Entity blips are compared by the entity they follow: 0x1234 already has sprite 25 through
    // the first blip, which goes, while 0x5678 with the same sprite stays.
    CRadar::SetBlipSprite(sameCar, 25);
    EXPECT_FALSE(Shown(car));
    EXPECT_TRUE(Shown(otherCar));
    EXPECT_TRUE(Shown(sameCar));

    CRadar::RemoveEntityBlips(BlipKind::Vehicle, 0x5678);
    EXPECT_FALSE(Shown(otherCar));
}

TEST_F(Radar, TurnsPointsIntoRadarSpaceAndBack) {
    CRadar::radarCentreX = 100.0f;
    CRadar::radarCentreY = -50.0f;
    CRadar::radarRange = 200.0f;
    CRadar::radarAngle = 0.5f;
    // Sine and cosine are stored beside the angle, so a test that turns the radar sets all three
    // to the same heading.
    CRadar::radarSin = std::sin(0.5f);
    CRadar::radarCos = std::cos(0.5f);
    // Straight ahead of a radar turned by a half radian lies along that heading in the world.
    const CVector2D ahead = CRadar::WorldToRadar({100.0f - 200.0f * std::sin(0.5f), -50.0f + 200.0f * std::cos(0.5f)});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 1.0f, 1e-5f);
    // This point is about 230 units from the centre, beyond the range of 200, so the round trip
    // also shows that neither transform clamps to the edge.
    const CVector2D back = CRadar::RadarToWorld(CRadar::WorldToRadar({321.0f, 12.0f}));
    EXPECT_NEAR(back.x, 321.0f, 1e-3f);
    EXPECT_NEAR(back.y, 12.0f, 1e-3f);
}

TEST_F(Radar, ClipsTilesToTheSquareInsideTheEdge) {
    // Each of the square's four sides can add at most one corner to a convex quad, so eight places
    // are enough.
    std::array<CVector2D, 8> out;
    EXPECT_EQ(CRadar::ClipToRadarSquare({{{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}}, out), 4);
    EXPECT_EQ(CRadar::ClipToRadarSquare({{{2, 2}, {3, 2}, {3, 3}, {2, 3}}}, out), 0);
    // A tile turned by 45 degrees over the whole radar keeps an octagon.
    EXPECT_EQ(CRadar::ClipToRadarSquare({{{0, 1.5f}, {1.5f, 0}, {0, -1.5f}, {-1.5f, 0}}}, out), 8);
    // The last call filled all eight places, so none is stale here. The diamond's edges meet the
    // square at points such as (0.99, 0.51) and (0.51, 0.99).
    for (const CVector2D& p : out) {
        EXPECT_LE(std::abs(p.x), 0.99f + 1e-5f);
        EXPECT_LE(std::abs(p.y), 0.99f + 1e-5f);
    }
}

TEST(RadarTiles, HoldNineReferencesAtMostAndNoneForMissingPictures) {
    test::TextureStoreScope store;
    for (int tile = 0; tile < CRadar::kNumTiles; ++tile) {
        if (tile != 27) {
            // Adding 100 and dropping the first digit pads the number to two digits: tile 5 gives
            // "105" and then "RADAR05".
            CTexDictionaryPool::AddSlot("RADAR" + std::to_string(100 + tile).substr(1));
        }
    }
    CRadar::FindTileDictionaries();
    ASSERT_EQ(CRadar::tiles[27].dictionarySlot, -1);

    // Only requested tiles are looked up, since a tile without a picture has -1 for its slot.
    const auto held = [] {
        int count = 0;
        for (const CRadarTile& tile : CRadar::tiles) {
            count += tile.requested ? CTexDictionaryPool::GetRefCount(tile.dictionarySlot) : 0;
        }
        return count;
    };
    CRadar::StreamTilesAround(5, 5);
    EXPECT_EQ(held(), 9);
    CRadar::StreamTilesAround(3, 3); // Tile 27 is in the window but has no picture.
    // The windows around (5, 5) and (3, 3) share tile (4, 4). Were it referenced a second time,
    // the sum would be 9 again.
    EXPECT_EQ(held(), 8);
    EXPECT_EQ(CTexDictionaryPool::GetRefCount(CRadar::tiles[5 * 8 + 5].dictionarySlot), 0);
    CRadar::StreamTilesAround(0, 8); // The window hangs off the grid.
    // One coordinate runs from -1 to 1 and the other from 7 to 9; on a grid of 8 a side only 0 and
    // 1 with 7 remain.
    EXPECT_EQ(held(), 2);
    CRadar::StreamTilesAtPosition({-1999.0f, 1999.0f, 0.0f});
    // The position lies in a corner tile, whose window keeps 2 x 2 tiles on the grid.
    EXPECT_EQ(held(), 4);
    CRadar::ReleaseAllTiles();
    EXPECT_EQ(held(), 0);
}

} // namespace

namespace {

constexpr RgbaColour kYellow{255, 255, 0, 255};
// Blips take a colour by number, while the picture is searched for the RGB value it is drawn in.
constexpr uint32_t kBrightYellow = 4;
constexpr uint32_t kBrightCyan = 6;

/// For each row of the picture, how many of its pixels have the colour.
std::vector<int> RowCounts(const Desktop::Picture& picture, RgbaColour colour) {
    std::vector<int> rows(static_cast<size_t>(picture.height), 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Desktop::Pixel p = picture.At(x, y);
            // The match is exact and ignores alpha, so a pixel blended with the background is not
            // counted.
            rows[static_cast<size_t>(y)] += p[0] == colour.red && p[1] == colour.green && p[2] == colour.blue;
        }
    }
    return rows;
}

/// The widths of the shape's first and last rows.
std::pair<int, int> EndWidths(const std::vector<int>& rows) {
    const auto first = std::find_if(rows.begin(), rows.end(), [](int n) { return n > 0; });
    const auto last = std::find_if(rows.rbegin(), rows.rend(), [](int n) { return n > 0; });
    // Without a coloured row both searches fail, and neither iterator may be dereferenced. The
    // pair of zeros lets the caller detect an empty picture.
    return first == rows.end() ? std::pair{0, 0} : std::pair{*first, *last};
}

/// The radar drawn over an empty screen, a pixel for each unit of the virtual screen, with no player: his focus is
/// the world's origin.
class RadarDrawing : public testing::Test {
protected:
    RadarDrawing() {
        CPools::Initialise();
        CRadar::Initialise();
        // Set after Initialise so that these values stand. With no turn, +y in the world is up on
        // the radar, and a blip 50 units away lies halfway to the edge.
        CRadar::radarCentreX = CRadar::radarCentreY = 0.0f;
        CRadar::radarRange = 100.0f;
        CRadar::radarAngle = CRadar::radarSin = 0.0f;
        CRadar::radarCos = 1.0f;
        CRadar::radarAlpha = 255;
        CHudRenderer::hudShown = true;
    }
    ~RadarDrawing() override { CPools::Shutdown(); }

    Desktop::Picture Draw() {
        screen.Begin2D();
        CRadar::DrawAllBlips();
        return screen.Capture();
    }

    test::TextFixture screen;
};

TEST_F(RadarDrawing, ABlipAboveIsAnUpTriangleOneBelowADownTriangleAndOneLevelASquare) {
    struct Case {
        float z;
        bool wideAtTop;
        bool wideAtBottom;
    };
    // Heights are relative to the focus at 0. The level band is not symmetrical: 3 above already
    // gives a triangle, while 3.5 below is still a square.
    for (const Case& c : {Case{3.0f, false, true}, Case{-5.0f, true, false}, Case{-3.5f, true, true}}) {
        const int32_t blip = CRadar::AddCoordBlip(BlipKind::Coordinate, {0, 50, c.z}, kBrightYellow, BlipDisplay::Both);
        const auto [top, bottom] = EndWidths(RowCounts(Draw(), kYellow));
        // Removed before the checks, so that the next case's picture holds a single blip.
        CRadar::RemoveBlip(blip);
        ASSERT_GT(top + bottom, 0) << c.z;
        // The coloured triangle is 8 units wide at its base, a point at its apex; the square is 4 wide throughout.
        EXPECT_EQ(top >= 4, c.wideAtTop) << c.z << " " << top;
        EXPECT_EQ(bottom >= 4, c.wideAtBottom) << c.z << " " << bottom;
    }
}

TEST_F(RadarDrawing, AFarBlipSticksToTheEdgeUnlessItIsShortRange) {
    CRadar::AddCoordBlip(BlipKind::Coordinate, {0, 1000, 0}, kBrightYellow, BlipDisplay::RadarOnly);
    CRadar::AddShortRangeCoordBlip(BlipKind::Coordinate, {1000, 0, 0}, kBrightCyan, BlipDisplay::RadarOnly);
    const Desktop::Picture picture = Draw();

    // North of the player, ten times the range away: on the radar's top edge, above its centre.
    const float centreX = CHudRenderer::GetRadarLeft() + CHudRenderer::GetRadarWidth() / 2.0f;
    const float edgeY = CHudRenderer::GetRadarTop();
    int count = 0;
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Desktop::Pixel p = picture.At(x, y);
            if (p[0] == 255 && p[1] == 255 && p[2] == 0) {
                ++count;
                // Half a unit is added to measure from pixel centres; the mean is then the middle
                // of the blip.
                sumX += static_cast<float>(x) + 0.5f;
                sumY += static_cast<float>(y) + 0.5f;
            }
        }
    }
    ASSERT_GT(count, 0);
    EXPECT_NEAR(sumX / static_cast<float>(count), centreX, 1.0f);
    EXPECT_NEAR(sumY / static_cast<float>(count), edgeY, 1.0f);
    const std::vector<int> cyan = RowCounts(picture, {0, 255, 255, 255});
    // No row may contain cyan: the short-range blip, also ten ranges away, is left out instead of
    // being held at the edge.
    EXPECT_EQ(std::count(cyan.begin(), cyan.end(), 0), picture.height);
}

TEST_F(RadarDrawing, TheMapsLegendTakesNoMoreThanItsEntries) {
    gFrontEnd.drawingMap = true;
    screen.Begin2D();
    CRadar::BeginMapScreen();
    EXPECT_EQ(CRadar::legendCount, 1);
    // The player's arrow is recorded every time it is drawn.
    for (int i = 0; i < 2 * CRadar::kLegendSize; ++i) {
        CRadar::DrawMapPlayerArrow(100.0f, 100.0f, 0.0f);
    }
    // Starting from one entry, twice the legend's size in recordings would overrun it if the count
    // were not capped.
    EXPECT_EQ(CRadar::legendCount, CRadar::kLegendSize);
    CRadar::BeginMapScreen();
    EXPECT_EQ(CRadar::legendCount, 1);
    // The flag is global and outlives the fixture, so it is put back for later tests.
    gFrontEnd.drawingMap = false;
}

} // namespace
