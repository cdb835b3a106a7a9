/*
 * Checks that pickup commands take a z of -100 as the height of the ground. The tests lay ground
 * at z 4, create pickups with a crate model from a script, and read back either the stored
 * position or the answer of an area check through script globals.
 */
#include "gameplay/pickups/PickupSystem.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"
#include "support/VectorMatchers.h"

#include <gmock/gmock.h>

namespace {

TEST(PickupCollectCommandsTest, APickupOnTheGroundFloatsHalfAUnitAboveIt) {
    test::TempBundle bundle;
    test::TestWorld world;
    world.AddGround(50.0f, {0.0f, 0.0f, 4.0f});
    const int crate = world.AddModel(sample::CollisionShape().AddBox({-1, -1, -1}, {1, 1, 1}), "crate");
    test::ScriptRunner script{bundle};
    // With the ground at 4, the first pickup ends at 4 + 0.5 = 4.5, while the second keeps its z
    // of 7 as given.
    script.Start("global onGround given \n CreatePickupNoAmount " + std::to_string(crate) +
                 " 3 10 20 -100 onGround \n CreatePickupNoAmount " + std::to_string(crate) + " 3 12 20 7 given");
    script.Step();
    for (const auto& [name, z] : {std::pair("onGround", 4.5f), std::pair("given", 7.0f)}) {
        const int index = CPickupSystem::IndexFromHandle(script.Int(name));
        // A negative index would turn into a huge one in the cast below, so the test stops here.
        ASSERT_GE(index, 0) << name;
        EXPECT_NEAR(CPickupSystem::pickups[static_cast<size_t>(index)].position.z, z, 1e-4f) << name;
    }
}

TEST(PickupCollectCommandsTest, AnAreaAskedForAtZMinus100IsSearchedAtTheGround) {
    test::TempBundle bundle;
    test::TestWorld world;
    world.AddGround(50.0f, {0.0f, 0.0f, 4.0f});
    const int crate = world.AddModel(sample::CollisionShape().AddBox({-1, -1, -1}, {1, 1, 1}), "crate");
    test::ScriptRunner script{bundle};
    // The pickup floats at 4.5: half a unit from the ground's 4, and far from a plain -99.
    script.Start("global pickup onGround below \n CreatePickupNoAmount " + std::to_string(crate) +
                 " 3 10 20 -100 pickup \n IsPickupInArea 10 20 -100 1.0 \n GotoIfFalse next \n SetVar onGround 1 \n"
                 "next: \n IsPickupInArea 10 20 -99 1.0 \n GotoIfFalse end \n SetVar below 1 \n end:");
    // A failed area check jumps over its SetVar, so that global stays 0.
    script.Step();
    EXPECT_EQ(script.Int("onGround"), 1);
    EXPECT_EQ(script.Int("below"), 0);
}

} // namespace
