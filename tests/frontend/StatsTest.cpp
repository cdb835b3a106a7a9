/*
 * Checks the statistics record: its packed save block, the bounds and comparisons of its Register
 * functions, the rating drawn from the score, and the lines of the statistics page. Save tests
 * compare whole blocks of bytes, so a change to any stored field shows up. Rating and page tests
 * first write a small text file, select its language and load it, because labels and ratings come
 * from the global text table. GetStatLine returns the number of lines when given kCountLines, and
 * otherwise leaves one line in the static lineLabel and lineValue.
 */
#include "frontend/Stats.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/ScopedValue.h"
#include "control/Cheats.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "peds/player/PlayerInfo.h"
#include "sample/writers/TextFileWriter.h"
#include "support/TempBundle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Each call makes its own reader, so offsets count from the start of the block and may be read in
// any order.
template <typename T>
T At(const ByteWriter& block, size_t offset) {
    ByteReader reader(block.Bytes());
    reader.Seek(offset);
    return reader.Read<T>();
}

TEST(Stats, TheBlockIsPackedAndComesBack) {
    CStats stats;
    // Most values equal the byte offset at which they are stored, so a field that moves is found
    // by reading an offset and expecting the same number.
    stats.helicoptersDestroyed = 116;
    stats.distanceOnFoot = 232.0f;
    stats.RegisterOutfit(15);
    stats.AddBrk(410);
    stats.bestChaseValue = 433.0f;
    stats.killsPending = 557;
    stats.hitmenKilled = 629;
    stats.RegisterRacePosition(1, 697);
    stats.RegisterHeatTime(9, 853);

    ByteWriter block;
    stats.WriteBlock(block);
    ASSERT_EQ(block.Size(), 901u);
    for (const int32_t offset : {116, 410, 557, 629, 697, 853}) {
        EXPECT_EQ(At<int32_t>(block, offset), offset);
    }
    EXPECT_EQ(At<float>(block, 232), 232.0f);
    // Outfit 15 sets bit 15 of a 16-bit mask, which is 0x8000. The next field follows at 410
    // without padding.
    EXPECT_EQ(At<uint16_t>(block, 408), 0x8000);
    EXPECT_EQ(At<float>(block, 433), 433.0f);
    // Nothing above sets this field; it starts at the largest int32.
    EXPECT_EQ(At<int32_t>(block, 549), 0x7FFFFFFF);

    CStats loaded;
    // One byte short of the 901 must make the read fail. The same object then takes the whole
    // block, so the failed attempt may not spoil a later one.
    ByteReader cut(block.Bytes().data(), 900);
    EXPECT_FALSE(loaded.ReadBlock(cut));
    ByteReader whole(block.Bytes());
    ASSERT_TRUE(loaded.ReadBlock(whole));
    ByteWriter again;
    loaded.WriteBlock(again);
    EXPECT_EQ(again.Bytes(), block.Bytes());
}

TEST(Stats, AnIndexOutsideItsTableChangesNothing) {
    CStats stats;
    stats.bestChaseValue = 5.0f;
    ByteWriter before;
    stats.WriteBlock(before);
    // These two indices lie just below the first entry and beyond the end of all five tables.
    for (const int32_t index : {-1, 23}) {
        stats.RegisterFastestTime(index, 1);
        stats.RegisterHighestScore(index, 1);
        stats.RegisterEventPosition(index, 1);
        stats.RegisterPropertyBought(index);
        stats.RegisterOutfit(index);
    }
    for (const int32_t index : {-1, 5}) {
        // The value -1 is low enough to become a record, so only the index check can keep it out.
        stats.RegisterLowestValue(index, -1);
    }
    ByteWriter after;
    stats.WriteBlock(after);
    EXPECT_EQ(after.Bytes(), before.Bytes());
}

TEST(Stats, TheLowestValueIndexReachesTheFiveRecordsFromTheLowestScoreOn) {
    CStats stats;
    stats.bestChaseValue = 5.0f;
    stats.ratingPenalty = 6;
    stats.killsPending = 7;
    stats.killsBanked = 8;
    for (int32_t index = 0; index < 5; ++index) {
        stats.RegisterLowestValue(index, 9); // Higher than each: nothing changes.
        // The index selects the record and the value is one more, so killsPending, at index 3,
        // drops from 7 to 4. For bestChaseValue the integer is converted, giving 2.0f.
        stats.RegisterLowestValue(index, index + 1);
    }
    EXPECT_EQ(stats.lowestScore, 1);
    EXPECT_EQ(stats.bestChaseValue, 2.0f);
    EXPECT_EQ(stats.ratingPenalty, 3);
    EXPECT_EQ(stats.killsPending, 4);
    EXPECT_EQ(stats.killsBanked, 5);
}

TEST(Stats, RatingsFollowTheScore) {
    test::TempBundle bundle;
    sample::TextBlock texts;
    for (char16_t rating = 1; rating <= 57; ++rating) {
        // Each rating text is a single character whose code is the rating number, so the first
        // character of the result tells which rating was chosen.
        texts["RATNG" + std::to_string(rating)] = {rating};
    }
    bundle.Write("TEXT/ENGLISH.KXT", sample::WriteTextFile(texts));
    // The scoped values put the global settings back at the end of the test. The language has to
    // be set before Load, as it decides which file is read.
    const ScopedValue language(gOptions.language, GameLanguage::English);
    const ScopedValue cheats(CCheats::CheatsUsed, false);
    const ScopedValue money(GetCurrentPlayerInfo().money, 0);
    const ScopedValue moneyShown(GetCurrentPlayerInfo().displayedMoney);
    CText::Global().Load();

    struct Case {
        int32_t kills, arrests, penalty, money, rating;
    };
    // Arrests raise the score: 1200 kills give rating 24, and a single arrest more gives 25.
    // Rating 52 comes from the displayed money alone, since the real money stays at 0. Penalties
    // without kills lead into the ratings from 53 on.
    for (const Case c : {Case{0, 0, 0, 0, 1},
                         {20, 0, 0, 0, 2},
                         {0, 9, 0, 0, 1},
                         {1200, 0, 0, 0, 24},
                         {1200, 1, 0, 0, 25},
                         {1000000, 0, 0, 0, 51},
                         {1000000, 0, 0, 10000001, 52},
                         {0, 0, 499, 0, 53},
                         {0, 0, 500, 0, 54},
                         {0, 0, 99999, 0, 57}}) {
        CStats stats;
        stats.killsBanked = c.kills;
        stats.timesArrested = c.arrests;
        stats.ratingPenalty = c.penalty;
        GetCurrentPlayerInfo().displayedMoney = c.money;
        EXPECT_EQ(stats.GetRatingTextKey()[0], c.rating);
    }

    CStats marksman;
    marksman.bulletsFired = 200;
    marksman.bulletsHit = 50;
    marksman.progressMade = 1.0f;
    marksman.totalProgress = 4.0f;
    // Both ratios are a quarter, 50 of 200 and 1 of 4, and they add a quarter of 500 and of 1000.
    // The last case left the displayed money at 0, so it adds nothing.
    EXPECT_EQ(marksman.GetRatingScore(), 125 + 250);
}

TEST(Stats, LinesAppearOnceTheyHaveSomethingToSay) {
    test::TempBundle bundle;
    bundle.Write("TEXT/FRENCH.KXT",
                 sample::WriteTextFile(
                     {{"MONTAX", u"~r~Taxi"}, {"STFT_03", u"Trial"}, {"FEST_RP", u"Rampages"}, {"FEST_OO", u"sur"}}));
    const ScopedValue language(gOptions.language, GameLanguage::French);
    CText::Global().Load();

    CStats stats;
    // The count for an untouched record is the baseline, as some lines are shown even without a
    // value.
    const int32_t fewest = stats.GetStatLine(CStats::kCountLines);
    stats.taxiMoney = 1234;
    stats.RegisterFastestTime(2, 65);
    // A slower time does not replace the 65 seconds, which the page shows as 1:05. Index 2 belongs
    // to the label STFT_03.
    stats.RegisterFastestTime(2, 70);
    // The rampage line is there from the start, so only the taxi money and the trial add to the
    // count.
    stats.rampages = {3, 20};
    ASSERT_EQ(stats.GetStatLine(CStats::kCountLines), fewest + 2);

    std::map<std::u16string, std::u16string> page;
    for (int32_t line = 0; line < fewest + 2; ++line) {
        stats.GetStatLine(line);
        // Each call overwrites the static buffers, so the line is copied into the map before the
        // next one.
        page[CStats::lineLabel.data()] = CStats::lineValue.data();
    }
    // The colour token is gone from the label, and French writes the decimals after a comma.
    EXPECT_EQ(page[u"Taxi"], u"$1234,00");
    EXPECT_EQ(page[u"Trial"], u" 1:05");
    // The number done is padded to three places, and the word between the numbers comes from
    // FEST_OO.
    EXPECT_EQ(page[u"Rampages"], u"  3 sur 20");
}

// Only the lines that the page marks as sub-lines are indented, one blank less than their depth.
TEST(Stats, RaceAndHeatLinesIndentOnlyTheirSubLines) {
    test::TempBundle bundle;
    bundle.Write("TEXT/ENGLISH.KXT", sample::WriteTextFile({{"TOYRACE", u"Races"},
                                                            {"TOYRAC1", u"Course"},
                                                            {"DBIKEBP", u"Placing"},
                                                            {"DBIKEFL", u"Lap"},
                                                            {"DBIKEFT", u"Time"},
                                                            {"DBIKEHE", u"Heats"},
                                                            {"DBIKE0", u"Heat"}}));
    const ScopedValue language(gOptions.language, GameLanguage::English);
    CText::Global().Load();

    CStats stats;
    stats.RegisterRacePosition(1, 2);
    stats.RegisterRaceTime(1, 75);
    stats.RegisterHeatResult(0, 61);
    stats.RegisterHeatTime(0, 62);

    // A list and not a map, because "Lap" occurs twice and the order of the lines is checked too.
    std::vector<std::pair<std::u16string, std::u16string>> page;
    for (int32_t line = 0; line < stats.GetStatLine(CStats::kCountLines); ++line) {
        stats.GetStatLine(line);
        page.emplace_back(CStats::lineLabel.data(), CStats::lineValue.data());
    }
    const auto races = std::find_if(page.begin(), page.end(), [](const auto& line) { return line.first == u"Races"; });
    ASSERT_LE(races + 8, page.end());
    // The times 75, 61 and 62 appear as minutes and seconds. "Lap" labels both the race time and
    // the heat result.
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"Races", u""}, {u" Course", u""}, {u"   Placing", u"2"}, {u"Lap", u" 1:15"},
        {u"Heats", u""}, {u" Heat", u""},   {u"Lap", u" 1:01"},    {u"Time", u" 1:02"},
    };
    EXPECT_EQ(std::vector(races, races + 8), expected);
}

} // namespace
