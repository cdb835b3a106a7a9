#include "gameplay/garages/GarageSystem.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>

namespace {

class GarageCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CGarageSystem::numGarages = 0;
        CGarageSystem::garages.fill({});
        CGarageSystem::garageSound = 0; // No sound entity is made here.
        ASSERT_EQ(CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::ScriptDoor),
                  0);
    }
    void TearDown() override {
        CGarageSystem::numGarages = 0;
        CGarageSystem::garages.fill({});
        CGarageSystem::garageSound = CGarageSystem::kNoSound;
    }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

// 65536 is garage 0 with a high half that only the low 16 bits of the operand drop.
TEST_F(GarageCommandsTest, TheDoorAndPlayerSwitchesTakeTheGarageFromTheLowSixteenBits) {
    script.Start("LowerGarageDoorLimit 65536 \n SetGarageIgnorePlayer 65536");
    script.Step();
    const CGarage& garage = CGarageSystem::garages[0];
    EXPECT_TRUE(garage.swingDoor);
    EXPECT_TRUE(garage.ignorePlayer);
}

} // namespace
