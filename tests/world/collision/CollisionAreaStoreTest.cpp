/*
 * Checks how collision areas are handed out, which of them an island needs before it counts as
 * loaded, and how a position maps to an island. Areas and the current level are static state, so
 * each test starts with its own TestWorld. Within a test the order matters, since later answers
 * depend on earlier calls.
 */
#include "world/collision/CollisionAreaStore.h"

#include "host/LevelState.h"
#include "support/LogCapture.h"
#include "support/TestWorld.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionModel.h"

#include <gtest/gtest.h>

using Store = CCollisionAreaStore;

TEST(CollisionAreaStore, HandsOutThirteenSlotsBesideTheGenericOne) {
    const test::TestWorld world;
    EXPECT_EQ(Store::FindArea("GENERIC"), 2);
    const std::string longName(40, 'x');
    EXPECT_EQ(Store::AddArea(longName), 3);
    EXPECT_EQ(Store::FindArea(longName), 3);
    for (int slot = 4; slot <= 14; ++slot) {
        EXPECT_EQ(Store::AddArea("area" + std::to_string(slot)), slot);
    }
    // Slots 3 to 14 go first and slot 1 is the last one left; after it the store answers -1.
    EXPECT_EQ(Store::AddArea("last"), 1);
    const LogCapture log;
    EXPECT_EQ(Store::AddArea("excess"), -1);
    EXPECT_EQ(Store::FindArea("excess"), -1);
}

TEST(CollisionAreaStore, AnIslandNeedsTheAreasOverItsReferencePoint) {
    const test::TestWorld world;
    const int centre = Store::AddArea("centre");
    // These bounds enclose (350, -624), the reference point of island 2, so that island waits for
    // this area.
    Store::GetAreaBounds(centre) = {300, -700, 400, -600};
    const int harbour = Store::AddArea(kIslandOneAreaName);

    EXPECT_FALSE(Store::AreAreasLoadedFor(1));
    EXPECT_FALSE(Store::AreAreasLoadedFor(2));
    EXPECT_TRUE(Store::AreAreasLoadedFor(3));
    Store::LoadAreaFile(harbour, {});
    EXPECT_TRUE(Store::AreAreasLoadedFor(1));
    Store::LoadAreaFile(centre, {});
    EXPECT_TRUE(Store::AreAreasLoadedFor(2));
}

TEST(CollisionAreaStore, TheUndergroundAndUnzonedPlacesKeepTheLastIsland) {
    const test::TestWorld world;
    CZoneTable::CreateZone("west", ZoneType::Level, 3, {-900, -900, -50}, {100, 100, 50});
    gCurrentLevel = kLevelCommercial;
    EXPECT_EQ(Store::IslandOfPosition({4, 4, 4}), 2) << "beside the player, whatever the zones say";
    EXPECT_EQ(Store::IslandOfPosition({5, 0, 0}), 3);
    // No zone covers x = 1500, so the answer is the 3 found just before.
    EXPECT_EQ(Store::IslandOfPosition({1500, 0, 0}), 3);

    gCurrentLevel = kLevelUnderground;
    EXPECT_EQ(Store::IslandOfPosition({}), 2);
    EXPECT_EQ(Store::IslandReferencePoint(kLevelUnderground), CVector(350, -624, 0));

    CCollisionModel::InitPlaneCache();
    EXPECT_EQ(Store::IslandOfPosition({}), 2) << "a level start forgets the areas, not the islands";
    EXPECT_EQ(Store::IslandOfPosition({1500, 0, 0}), 3);
}
