#include "gameplay/garages/GarageSystem.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/TestWorld.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <gtest/gtest.h>

namespace {

class GarageDoors : public ::testing::Test {
protected:
    void SetUp() override {
        CGarageSystem::numGarages = 0;
        CGarageSystem::garages.fill({});
        CGarageSystem::garageSound = 0; // No sound entity is made by these tests.
    }
    void TearDown() override {
        CGarageSystem::garages.fill({});
        CGarageSystem::numGarages = 0;
        CGarageSystem::garageSound = CGarageSystem::kNoSound;
    }

    test::TestWorld world;
};

/// A door object that was made from its dummy while the door stood open turns back into a dummy at its rest height;
/// putting the doors back for a restart must make that the closed height too, or the door would reappear lifted.
TEST_F(GarageDoors, ARestartPutsADoorObjectBackAndItsRestHeightWithIt) {
    sample::CollisionShape slab;
    slab.AddBox({-2.0f, -0.1f, 0.0f}, {2.0f, 0.1f, 4.0f});
    const int model = world.AddModel(slab, "door63");
    auto* door = new CObject(model, false);
    const CVector closed(10.0f, 20.0f, 1.0f);
    door->SetPosition(closed);
    CWorldGrid::AddEntity(door);

    const int32_t index =
        CGarageSystem::AddGarage({8.0f, 14.0f, 1.0f}, 12.0f, 14.0f, 8.0f, 20.0f, 5.0f, eGarageType::ScriptDoor);
    ASSERT_GE(index, 0);
    CGarage& garage = *CGarageSystem::Get(index);
    ASSERT_EQ(garage.door1.Get(), door);
    EXPECT_FLOAT_EQ(garage.doorTravel, 3.9f); // The slab's height less 0.1.

    garage.doorPosition = 2.5f;
    garage.PlaceDoors();
    door->homeMatrix.position = door->GetPosition();
    ASSERT_FLOAT_EQ(door->GetPosition().z, 3.5f);

    CGarageSystem::ResetDoorsForRestart();
    EXPECT_FLOAT_EQ(door->GetPosition().z, closed.z);
    EXPECT_FLOAT_EQ(door->homeMatrix.position.z, closed.z);
}

/// A door whose collision has not arrived yet has no height to travel; once more collision has loaded, that garage's
/// doors are set up again, and only that garage's.
TEST_F(GarageDoors, DoorsWithoutTravelAreSetUpAgainOnceTheirCollisionHasLoaded) {
    const auto addDoor = [this](float height, const CVector& position, const char* name) {
        sample::CollisionShape slab;
        slab.AddBox({-2.0f, -0.1f, 0.0f}, {2.0f, 0.1f, height});
        auto* door = new CObject(world.AddModel(slab, name), false);
        door->SetPosition(position);
        CWorldGrid::AddEntity(door);
        return door;
    };
    CObject* pending = addDoor(0.05f, {10.0f, 20.0f, 1.0f}, "door63");
    addDoor(4.0f, {110.0f, 20.0f, 1.0f}, "door66");
    CGarage& waiting = *CGarageSystem::Get(
        CGarageSystem::AddGarage({8.0f, 14.0f, 1.0f}, 12.0f, 14.0f, 8.0f, 20.0f, 5.0f, eGarageType::ScriptDoor));
    CGarage& ready = *CGarageSystem::Get(
        CGarageSystem::AddGarage({108.0f, 14.0f, 1.0f}, 112.0f, 14.0f, 108.0f, 20.0f, 5.0f, eGarageType::ScriptDoor));
    ASSERT_EQ(waiting.door1.Get(), pending);
    EXPECT_FALSE(waiting.doorsFound);
    EXPECT_TRUE(ready.doorsFound);

    CBox3D& box = CModelInfoStore::Get(pending->modelIndex)->GetColModel()->boundingBox;
    box.min.z = 0.0f;
    box.max.z = 4.0f;
    ready.doorPosition = 2.5f;
    CGarageSystem::SetupPendingDoors();
    EXPECT_TRUE(waiting.doorsFound);
    EXPECT_FLOAT_EQ(waiting.doorTravel, 3.9f);
    EXPECT_FLOAT_EQ(ready.doorPosition, 2.5f) << "a garage whose doors were found keeps them as they stand";
}

} // namespace
