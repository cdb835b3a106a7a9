/*
 * Pins the vehicle sound lookups and their small arithmetic helpers at the edges of their ranges,
 * calling them directly with no audio device or queue set up. A model index leads to a row, whose
 * engine bank can lead on to a pair of idle and driving samples. A miss comes back as a null row,
 * an empty optional or false, so a caller has to check before reading.
 */
#include "audio/entities/EntitySounds.h"

#include <gtest/gtest.h>

using namespace EntitySounds;

namespace {

TEST(VehicleSoundTable, RowsCoverModels130To216Only) {
    EXPECT_EQ(FindVehicleSoundRow(129), nullptr);
    EXPECT_EQ(FindVehicleSoundRow(217), nullptr);
    EXPECT_EQ(FindVehicleSoundRow(-1), nullptr);

    const VehicleSoundRow* first = FindVehicleSoundRow(130);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->engineSample, 86);
    EXPECT_EQ(first->sirenFrequency, 9890);

    const VehicleSoundRow* whip = FindVehicleSoundRow(169);
    ASSERT_NE(whip, nullptr);
    EXPECT_EQ(whip->engineSample, 5563);
    // Bank 17 has an engine pair, samples 53 and 78, checked in the next test.
    EXPECT_EQ(whip->engineBank, 17);

    const VehicleSoundRow* last = FindVehicleSoundRow(216);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->sirenFrequency, 9000);
    EXPECT_EQ(last->doorKind, 2);
}

TEST(VehicleSoundTable, EnginePairsOnlyForBanks4To27) {
    // Rows of the vehicle table use banks 0 and 30, which have no idle pair.
    EXPECT_FALSE(FindEnginePair(0).has_value());
    EXPECT_FALSE(FindEnginePair(30).has_value());
    EXPECT_FALSE(FindEnginePair(3).has_value());
    EXPECT_FALSE(FindEnginePair(28).has_value());

    struct Case {
        int32_t bank;
        int32_t idle;
        int32_t driving;
    };
    // Banks 4 and 27 are the ends of the range. Bank 21 breaks the spacing: its samples are 1
    // apart, the other three pairs 25.
    for (const Case c : {Case{4, 59, 84}, Case{17, 53, 78}, Case{21, 223, 224}, Case{27, 68, 93}}) {
        const std::optional<EnginePair> pair = FindEnginePair(c.bank);
        ASSERT_TRUE(pair.has_value()) << c.bank;
        EXPECT_EQ(pair->idleSample, c.idle) << c.bank;
        EXPECT_EQ(pair->drivingSample, c.driving) << c.bank;
    }
}

TEST(VehicleSoundTable, GearChangePitchOnlyForGears0To5) {
    // A missing gear would read as 1, which equals none of the expected pitches, so it fails here.
    EXPECT_EQ(FindGearChangePitch(0).value_or(1), 6000);
    EXPECT_EQ(FindGearChangePitch(2).value_or(1), 3400);
    EXPECT_EQ(FindGearChangePitch(5).value_or(1), -1000);
    EXPECT_FALSE(FindGearChangePitch(6).has_value());
    EXPECT_FALSE(FindGearChangePitch(-1).has_value());
}

TEST(VehicleSoundTable, HornPatternsReadFromTheEndOfTheCounter) {
    // Pattern 0 is 23 off, 14 on, 7 off: the counter 44 reads byte 0 and the counter 1 byte 43.
    EXPECT_FALSE(IsHornPatternOn(0, 44));
    // Byte 22 is the last of the 23 off, byte 23 the first on and byte 36 the last on.
    EXPECT_FALSE(IsHornPatternOn(0, 44 - 22));
    EXPECT_TRUE(IsHornPatternOn(0, 44 - 23));
    EXPECT_TRUE(IsHornPatternOn(0, 44 - 36));
    EXPECT_FALSE(IsHornPatternOn(0, 44 - 37));
    // Pattern 4: 2 off, 4 on, 4 off, 5 on, 29 off.
    EXPECT_TRUE(IsHornPatternOn(4, 44 - 2));
    EXPECT_FALSE(IsHornPatternOn(4, 44 - 6));
    EXPECT_TRUE(IsHornPatternOn(4, 44 - 14));
    EXPECT_FALSE(IsHornPatternOn(4, 1));
    // Outside the counter's range or the patterns nothing sounds.
    EXPECT_FALSE(IsHornPatternOn(4, 45));
    EXPECT_FALSE(IsHornPatternOn(4, 0));
    EXPECT_FALSE(IsHornPatternOn(8, 42));
}

TEST(EntitySoundRules, HeightCountsAtTwoThirdsAndZeroDivisorsGiveZero) {
    // Only the height differs, so it makes up the whole result: 10 units count as 6.5, squared
    // 42.25.
    const float squared = ListenerDistanceSquared({3.0f, 4.0f, 10.0f}, {3.0f, 4.0f, 0.0f});
    EXPECT_FLOAT_EQ(squared, 6.5f * 6.5f);
    EXPECT_EQ(SafeRatio(0.3f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(SafeRatio(0.3f, 0.6f), 0.5f);
}

TEST(EntitySoundRules, RotatingCounterWrapsAfterItsEnd) {
    uint8_t counter = 82;
    EXPECT_EQ(NextRotating(counter, 82, 84), 82);
    EXPECT_EQ(NextRotating(counter, 82, 84), 83);
    EXPECT_EQ(NextRotating(counter, 82, 84), 84);
    // The value one past the last argument is still handed out before the wrap, so four values
    // come round.
    EXPECT_EQ(NextRotating(counter, 82, 84), 85);
    EXPECT_EQ(NextRotating(counter, 82, 84), 82);
}

} // namespace
