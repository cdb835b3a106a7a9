#include "frontend/hud/Radar.h"

#include "streaming/TexDictionaryPool.h"
#include "support/SceneFixture.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr uint32_t kRed = 0;

/// A removed blip's handle still names its record until the record is used again.
bool Shown(int32_t handle) {
    const int32_t index = CRadar::GetBlipIndex(handle);
    return index >= 0 && CRadar::blips[index].inUse;
}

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

    CRadar::RemoveBlip(first);
    const int32_t reused = CRadar::AddCoordBlip(BlipKind::Coordinate, {}, 3, BlipDisplay::Both);
    EXPECT_EQ(CRadar::GetBlipIndex(reused), 0);
    EXPECT_EQ(CRadar::GetBlipIndex(first), -1);
    CRadar::SetBlipColour(first, 5);
    CRadar::RemoveBlip(first);
    EXPECT_EQ(CRadar::blips[0].colour, 3u);
    EXPECT_TRUE(CRadar::blips[0].inUse);

    // A handle whose low half points past the table names no blip.
    const int32_t beyond = static_cast<int32_t>((uint32_t{CRadar::blips[0].counter} << 16) | 75u);
    EXPECT_EQ(CRadar::GetBlipIndex(beyond), -1);
    CRadar::SetBlipSprite(beyond, 3);
    CRadar::SetBlipSprite(reused, 63);
    EXPECT_EQ(CRadar::blips[0].sprite, 0);
}

TEST_F(Radar, ASpriteRemovesLookalikePlacesButNotOtherEntities) {
    const int32_t a = CRadar::AddCoordBlip(BlipKind::Coordinate, {10, 20, 0}, kRed, BlipDisplay::Both);
    const int32_t b = CRadar::AddCoordBlip(BlipKind::Coordinate, {10, 20, 0}, kRed, BlipDisplay::Both);
    const int32_t elsewhere = CRadar::AddCoordBlip(BlipKind::Coordinate, {11, 20, 0}, kRed, BlipDisplay::Both);
    CRadar::SetBlipSprite(a, 19);
    CRadar::SetBlipSprite(elsewhere, 19);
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
    CRadar::radarSin = std::sin(0.5f);
    CRadar::radarCos = std::cos(0.5f);
    // Straight ahead of a radar turned by a half radian lies along that heading in the world.
    const CVector2D ahead = CRadar::WorldToRadar({100.0f - 200.0f * std::sin(0.5f), -50.0f + 200.0f * std::cos(0.5f)});
    EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
    EXPECT_NEAR(ahead.y, 1.0f, 1e-5f);
    const CVector2D back = CRadar::RadarToWorld(CRadar::WorldToRadar({321.0f, 12.0f}));
    EXPECT_NEAR(back.x, 321.0f, 1e-3f);
    EXPECT_NEAR(back.y, 12.0f, 1e-3f);
}

TEST_F(Radar, ClipsTilesToTheSquareInsideTheEdge) {
    std::array<CVector2D, 8> out;
    EXPECT_EQ(CRadar::ClipToRadarSquare({{{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}}}, out), 4);
    EXPECT_EQ(CRadar::ClipToRadarSquare({{{2, 2}, {3, 2}, {3, 3}, {2, 3}}}, out), 0);
    // A tile turned by 45 degrees over the whole radar keeps an octagon.
    EXPECT_EQ(CRadar::ClipToRadarSquare({{{0, 1.5f}, {1.5f, 0}, {0, -1.5f}, {-1.5f, 0}}}, out), 8);
    for (const CVector2D& p : out) {
        EXPECT_LE(std::abs(p.x), 0.99f + 1e-5f);
        EXPECT_LE(std::abs(p.y), 0.99f + 1e-5f);
    }
}

TEST(RadarTiles, HoldNineReferencesAtMostAndNoneForMissingPictures) {
    test::TextureStoreScope store;
    for (int tile = 0; tile < CRadar::kNumTiles; ++tile) {
        if (tile != 27) {
            CTexDictionaryPool::AddSlot("RADAR" + std::to_string(100 + tile).substr(1));
        }
    }
    CRadar::FindTileDictionaries();
    ASSERT_EQ(CRadar::tiles[27].dictionarySlot, -1);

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
    EXPECT_EQ(held(), 8);
    EXPECT_EQ(CTexDictionaryPool::GetRefCount(CRadar::tiles[5 * 8 + 5].dictionarySlot), 0);
    CRadar::StreamTilesAround(0, 8); // The window hangs off the grid.
    EXPECT_EQ(held(), 2);
    CRadar::StreamTilesAtPosition({-1999.0f, 1999.0f, 0.0f});
    EXPECT_EQ(held(), 4);
    CRadar::ReleaseAllTiles();
    EXPECT_EQ(held(), 0);
}

} // namespace
