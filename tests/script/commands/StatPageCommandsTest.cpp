/*
 * Checks the statistics commands against the fields of the global gStats. A row of the table holds
 * a small script, a function that reads the field concerned and the value it should hold. The
 * stats are reset before each row, so rows do not affect one another, and again when the fixture
 * ends.
 */
#include "frontend/Stats.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class StatPageCommandsTest : public testing::Test {
protected:
    StatPageCommandsTest() { gStats.ResetAll(); }
    ~StatPageCommandsTest() override { gStats.ResetAll(); }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(StatPageCommandsTest, RecordsKeepTheBestValueInTheirOwnSense) {
    struct Case {
        const char* source;
        // A function, so that the field is read after the script has run and not while the table
        // is being built.
        std::function<double()> stored;
        double expected;
    };
    // Zero is treated differently from field to field. RaiseUnlistedStat5 keeps 0 over -3, but
    // RaiseStatFsttrt takes -4 because its 0 means no time yet, and then refuses the lower -9.
    // Some rows pack two fields into one number: 2 + 3 = 5 exported cars and a total of 9 give 5 *
    // 100 + 9 = 509. Outfits 3 and 15 set bits 0x8 and 0x8000, together 0x8008.
    const Case cases[] = {
        // A time of 0 is no time, so the first one lands whatever it is.
        {"LowerStatToyRacLap 1 50 \n LowerStatToyRacLap 1 70 \n LowerStatToyRacLap 1 30",
         [] { return gStats.races[1].bestTime; }, 30},
        {"LowerStatToyRacPosition 2 5 \n LowerStatToyRacPosition 2 6", [] { return gStats.races[2].bestPosition; }, 5},
        {"LowerUnlistedStat3 0 \n LowerUnlistedStat3 12 \n LowerUnlistedStat3 40",
         [] { return gStats.unlisted.bestValue; }, 12},
        {"LowerUnlistedStat6 9 \n LowerUnlistedStat6 4", [] { return gStats.unlisted.minimum; }, 4},
        {"RaiseUnlistedStat5 -3", [] { return gStats.unlisted.maximum; }, 0},
        {"RaiseStatFsttrt -4 \n RaiseStatFsttrt -9", [] { return gStats.longestTrialTime; }, -4},
        {"LowerStatBhlpos 8 \n LowerStatBhlpos 9", [] { return gStats.bestHillClimbPosition; }, 8},
        {"LowerStatDbikeft 0 90 \n LowerStatDbikefl 0 80", [] { return gStats.events[0].bestSecondTime; }, 90},
        {"LowerStatDbikeft 0 90 \n LowerStatDbikefl 0 80", [] { return gStats.events[0].bestFirstTime; }, 80},
        // An index outside the table is ignored.
        {"LowerStatDbikebp 5 3 \n LowerStatDbikebp 6 1 \n LowerStatDbikebp -1 1",
         [] { return gStats.events[5].bestPosition; }, 3},
        {"LowerStatDbikehe 9 15 \n LowerStatDbikehe 10 1 \n LowerStatDbikeheTime 9 20",
         [] { return gStats.heats[9].result; }, 15},
        {"LowerStatFestGo 700 \n LowerStatFestGo 650", [] { return gStats.bestCircuitTime; }, 650},
        {"RaiseStatDbikeai 7 \n RaiseStatDbikeai 3", [] { return gStats.heatAirTime; }, 7},
        {"RaiseStatScAct4 8 \n RaiseStatScAct4 5", [] { return gStats.activityScores[3]; }, 8},
        {"AddToStatStNood 3 \n AddToStatStNood 4", [] { return gStats.noodlesDelivered; }, 7},
        {"AddToStatCarsexp 2 \n AddToStatCarsexp 3 \n SetStatCarsexpTotal 9",
         [] { return gStats.carsExported.count * 100 + gStats.carsExported.total; }, 509},
        {"IncrementUnlistedStat1 \n IncrementUnlistedStat1 \n AddToUnlistedStat4 6",
         [] { return gStats.unlisted.firstCount * 100 + gStats.unlisted.sum; }, 206},
        // Outfits above 15 have no bit.
        {"AddOutfitOwned 3 \n AddOutfitOwned 15 \n AddOutfitOwned 16", [] { return gStats.outfitsOwned; }, 0x8008},
    };
    for (const Case& c : cases) {
        gStats.ResetAll();
        script.Start(c.source);
        script.Step();
        // The script text is printed on failure, as it is what tells the rows apart.
        EXPECT_EQ(c.stored(), c.expected) << c.source;
    }
}

TEST_F(StatPageCommandsTest, EachPatrolZoneKeepsItsOwnBest) {
    // The zones are compared one by one: 3 beats 1, 2 beats 0 and 7 beats 5, so the result mixes
    // both calls.
    script.Start("RaiseStatsPatHl 3 0 7 \n RaiseStatsPatHl 1 2 5");
    script.Step();
    EXPECT_EQ(gStats.patrolLevelByZone, (std::array<int32_t, 3>{3, 2, 7}));
}

} // namespace
