/*
 * Checks script commands that show and hide map models, look for occupants in an area and put a
 * blip on a pickup, each through a script that runs for one step. Results are read from the
 * entity's flags and the engine's hidden list, or from the script's global result.
 */
#include "script/ScriptEngine.h"
#include "support/PedFixture.h"
#include "support/ScriptRunner.h"
#include "world/Building.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace {

class WorldSwitchCommandsTest : public test::PedFixture {
protected:
    void Run(const std::string& source) {
        script.Start("const SHED " + std::to_string(shedModel) + "\n global result \n" + source);
        script.Step();
    }

    // Counts instead of searching, so that an entity listed twice would show.
    static long CountHidden(const CEntity* entity) {
        return std::count(CScriptEngine::HiddenEntities.begin(), CScriptEngine::HiddenEntities.end(), entity);
    }

    const int shedModel = world.AddModel(sample::CollisionShape().AddBox({-2, -2, 0}, {2, 2, 3}), "shed");
    test::ScriptRunner script{bundle};
};

TEST_F(WorldSwitchCommandsTest, TheNearestShedIsHiddenOnceAndShownAgain) {
    CBuilding* near = test::TestWorld::Place(new CBuilding, shedModel, {10.0f, 0.0f, 0.0f});
    CBuilding* far = test::TestWorld::Place(new CBuilding, shedModel, {16.0f, 0.0f, 0.0f});

    // Seen from x = 12 the sheds are 2 and 4 away, both inside the radius of 10, so the distance
    // decides. The repeated command must neither list the near shed again nor move on to the far
    // one.
    Run("SetNearestModelVisible 12 0 0 10 SHED 0 \n SetNearestModelVisible 12 0 0 10 SHED 0");
    EXPECT_FALSE(near->flags.Test(EntityFlag::Visible));
    EXPECT_TRUE(far->flags.Test(EntityFlag::Visible));
    EXPECT_EQ(CountHidden(near), 1);

    Run("SetNearestModelVisible 12 0 0 10 SHED 1");
    EXPECT_TRUE(near->flags.Test(EntityFlag::Visible));
    EXPECT_EQ(CountHidden(near), 0);
}

TEST_F(WorldSwitchCommandsTest, AnAreaIsOccupiedOnlyByTheKindsAskedFor) {
    AddPed({0.0f, 0.0f, 0.0f});
    // The ped stands inside the box, and of these three rows the one with the third switch set
    // counts it.
    const std::pair<const char*, int> cases[] = {{"0 0 0 0 0", 0}, {"0 0 1 0 0", 1}, {"0 1 0 1 1", 0}};
    for (const auto& [switches, occupied] : cases) {
        Run(std::string("SetVar result 0 \n IsAreaOccupied -5 -5 -5 5 5 5 ") + switches +
            "\n GotoIfFalse done \n SetVar result 1 \n done:");
        EXPECT_EQ(script.Int("result"), occupied) << switches;
    }
}

TEST_F(WorldSwitchCommandsTest, APickupThatIsNotThereGetsNoBlip) {
    // Starting from 5 proves that the -1 is written by the command.
    Run("SetVar result 5 \n AddBlipForPickup 12345 result");
    EXPECT_EQ(script.Int("result"), -1);
}

} // namespace
