/*
 * Runs stat commands in a script and reads the outcome from the global gStats. That object
 * outlives a single test, so the fixture resets it both on the way in and on the way out.
 */
#include "frontend/Stats.h"
#include "script/ScriptEngine.h"
#include "support/PedFixture.h"
#include "support/ScriptRunner.h"

#include <gmock/gmock.h>

#include <string>

namespace {

class MissionStatsCommandsTest : public test::PedFixture {
protected:
    MissionStatsCommandsTest() { gStats.ResetAll(); }
    ~MissionStatsCommandsTest() override { gStats.ResetAll(); }

    void Run(const std::string& source) {
        script.Start(source);
        script.Step();
    }

    test::ScriptRunner script{bundle};
};

TEST_F(MissionStatsCommandsTest, APassedMissionNamesTheNextSaveAndAsksForIt) {
    Run("RegisterMissionPassed \"HARB2\"");
    EXPECT_STREQ(gStats.lastMissionPassed, "HARB2") << "the next save is named after it";
    EXPECT_EQ(gStats.missionsPassed, 1);
    EXPECT_TRUE(CScriptEngine::AutoSavePending);
}

TEST_F(MissionStatsCommandsTest, RecordsOnlyEverRiseAndCountsAddUp) {
    // Two rules are mixed here: flips stay at 4 because -7 is lower, and the jump stays at 12.5
    // over 3.0, whereas taxi money is a sum, 35 - 5 = 30.
    Run(R"(
        RaiseStatFlips 4
        RaiseStatFlips -7
        RaiseStatVehicleDm 12.5
        RaiseStatVehicleDm 3.0
        RaiseStatBestStunt 6
        RaiseStatBestStunt 2
        AddUniqueFound
        AddUniqueFound
        SetUniqueTotal 20
        AddTaxiMoney 35
        AddTaxiMoney -5
        SetProgressFlag2 9
        SetProgressFlag3 0)");

    EXPECT_EQ(gStats.mostFlips, 4);
    EXPECT_EQ(gStats.longestJump, 12.5f);
    EXPECT_EQ(gStats.bestStunt, 6);
    EXPECT_EQ(gStats.uniqueJumps.count, 2);
    EXPECT_EQ(gStats.uniqueJumps.total, 20);
    EXPECT_EQ(gStats.taxiMoney, 30);
    // Flag 2 sits at index 1, and the 9 given to it is stored as 1.
    EXPECT_THAT(gStats.storyFlags, testing::ElementsAre(0, 1, 0));
}

} // namespace
