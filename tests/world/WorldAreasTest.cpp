/*
 * Checks operations that sweep the world grid, namely explosions, burning and settling on the
 * ground, and how big buildings are assigned to a level. Most tests place small posts at or just
 * past a limit, run one sweep and look at which of them changed. The post reaches 1.5 below its
 * origin, which decides the settled heights.
 */
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/TestWorld.h"
#include "world/ZoneTable.h"
#include "world/objects/Object.h"

#include <gtest/gtest.h>

namespace {

using sample::CollisionShape;

class WorldAreas : public testing::Test {
protected:
    CObject* AddResting(int model, const CVector& position, float uprootLimit) {
        auto* object = new CObject;
        object->flags.Set(EntityFlag::AtRest);
        object->uprootLimit = uprootLimit;
        return world.Place(object, model, position);
    }

    test::TestWorld world;
    const CollisionShape post = CollisionShape().AddBox({-0.1f, -0.1f, -1.5f}, {0.1f, 0.1f, 3});
};

} // namespace

TEST_F(WorldAreas, AnExplosionUprootsWhatIsWeakerThanItself) {
    const int plain = world.AddModel(post);
    CObject* weak = AddResting(plain, {-5, 0, 0}, 299);
    CObject* strong = AddResting(plain, {5, 0, 0}, 300);
    CObject* barrier = AddResting(world.AddModel(post, "bar_barrier10"), {0, 5, 0}, 9999);
    CObject* distant = AddResting(plain, {0, -10, 0}, 0);
    CObject* proof = AddResting(plain, {0, -5, 0}, 0);
    proof->flags.Set(EntityFlag::ExplosionProof);

    // Radius 10 and strength 300. A limit of 299 gives way but 300 holds, so the object must be
    // strictly weaker. The barrier flies despite its 9999 because of its model, while the object
    // exactly 10 away stays put even with a limit of 0.
    CWorldGrid::ApplyExplosionPush({}, 10, 300, nullptr, false, false);
    for (const CObject* object : {weak, strong, barrier, distant, proof}) {
        const bool loose = object == weak || object == barrier;
        EXPECT_EQ(object->movingListNode != nullptr, loose);
        EXPECT_EQ(object->IsStatic(), !loose);
        EXPECT_EQ(object->objectFlags.Test(ObjectFlag::Hit), loose);
    }
}

TEST_F(WorldAreas, BurningMarksTheObjectsOfAFlatBox) {
    const int model = world.AddModel(post);
    // At (19, -19) the object is about 26.9 from the centre, so a circle of radius 20 would miss
    // it; the area is a square. Upwards it ends below 5: 4.9 is marked and 5 is not.
    CObject* inside = AddResting(model, {19, -19, 4.9f}, 0);
    CObject* above = AddResting(model, {0, 0, 5}, 0);
    CWorldGrid::MarkObjectsBurntInBox({}, 20);
    EXPECT_EQ(inside->lastDamageWeapon, WeaponType::FlameThrower);
    EXPECT_NE(above->lastDamageWeapon, WeaponType::FlameThrower);
}

TEST_F(WorldAreas, StreetFurnitureSettlesOnTheGround) {
    world.AddGround(50, {0, 0, 7});
    const int lamp = world.AddModel(post, "lamppost1");
    const CDummy* hovering = world.Place(new CDummy, lamp, {3, 4, 12});
    const CDummy* sunk = world.Place(new CDummy, lamp, {6, 4, 5.5f});
    const CDummy* other = world.Place(new CDummy, world.AddModel(post), {9, 4, 12});
    CWorldGrid::SettleDummiesOnGround();
    // The ground lies at 7 and the post's foot is 1.5 below its origin, so both lamps end at 8.5.
    // One drops from 12; the other starts with its foot at 4, under the ground, and is lifted. The
    // unnamed model is no street furniture and keeps its height.
    EXPECT_NEAR(hovering->GetPosition().z, 8.5f, 1e-3f);
    EXPECT_NEAR(sunk->GetPosition().z, 8.5f, 1e-3f);
    EXPECT_EQ(other->GetPosition().z, 12);
}

TEST_F(WorldAreas, ABigBuildingBelongsToItsLevelUnlessItIsSeenFromAll) {
    CZoneTable::CreateZone("middle", ZoneType::Level, 2, {-9, -9, -9}, {9, 9, 9});
    // 5000 is the last draw distance that still belongs to the zone's level 2; 5001 goes to level
    // 0, which stands for all levels. Streaming ends earlier, somewhere from 2000 up to 5000.
    const std::tuple<float, bool, int> cases[] = {{2000, true, 2}, {5000, false, 2}, {5001, false, 0}};
    for (const auto& [drawDistance, streamed, level] : cases) {
        CBuilding building;
        // Each row gets a model of its own, because the draw distance is set on the model and not
        // on the building.
        building.SetModelIndexNoInstance(world.AddModel(post));
        CModelInfoStore::GetSimple(building.modelIndex)->SetLodDistances(drawDistance, 0, 0);
        building.SetupLevelListBuilding();
        EXPECT_FALSE(building.IsCollidable());
        EXPECT_EQ(building.flags.Test(EntityFlag::StreamedOnLevel), streamed);
        EXPECT_EQ(building.level, level);
    }
}
