/*
 * Feeds small texts to the particle table's parser and checks the systems that come out. Line
 * builds a complete record with counting values, and Parse runs the parser on a fresh table and
 * returns it inside Parsed, which owns it. The tests go from the place of the columns through
 * clamping and the splitting of text into records to the limits on records, names and lines. The
 * last test goes through Load instead, with a real file in a temporary bundle.
 */
#include "base/StringUtil.h"
#include "effects/particles/ParticleType.h"
#include "platform/FileAccess.h"
#include "support/TempBundle.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace {

/// A data line of 41 columns: the name, then `first` counting up by one in every column.
std::string Line(const std::string& name, int first = 1) {
    std::string line = name;
    for (int column = 1; column <= 40; ++column) {
        // Column k holds first + k - 1, so with the default first of 1 each value equals its
        // column number.
        line += FormatString(" %d", first + column - 1);
    }
    return line;
}

// Owns the table on the heap, so a reference from operator[] is valid only while this object, or
// the full expression that made it, lives. The index is not checked.
struct Parsed {
    std::unique_ptr<CParticleTypeTable> table = std::make_unique<CParticleTypeTable>();
    const CParticleSystemInfo& operator[](size_t id) const { return table->systems[id]; }
};

Parsed Parse(const std::string& text) {
    Parsed parsed;
    CParticleTypeTable::Parse(*parsed.table, text);
    return parsed;
}

} // namespace

TEST(ParticleTable, ColumnsFillTheirFields) {
    // Columns hold 1 to 40 in order, so each field shows the column that filled it.
    const Parsed parsed = Parse(Line("smoke") + "\n;the end\n");
    const CParticleSystemInfo& info = parsed[0];
    EXPECT_STREQ(info.name.data(), "smoke");
    // The columns give only red, green and blue here, so alpha stays 0; the starting alpha is a
    // field of its own, from column 14.
    EXPECT_EQ(info.startColour, RgbaColour(1, 2, 3, 0));
    EXPECT_EQ(info.colourSpreadPercent, 4);
    EXPECT_EQ(info.endColour, RgbaColour(5, 6, 7, 0));
    EXPECT_EQ(info.colourChangeMs, 8u);
    EXPECT_FLOAT_EQ(info.startSize, 9.0f);
    EXPECT_FLOAT_EQ(info.growth, 10.0f);
    EXPECT_EQ(info.startIntensity, 11);
    EXPECT_EQ(info.intensityFadeDivisor, 12);
    EXPECT_EQ(info.intensityFadeAmount, 13);
    EXPECT_EQ(info.startAlpha, 14);
    EXPECT_EQ(info.alphaFadeDivisor, 15);
    EXPECT_EQ(info.alphaFadeAmount, 16);
    EXPECT_EQ(info.framePeriod, 23);
    EXPECT_EQ(info.firstFrame, 24);
    EXPECT_EQ(info.lastFrame, 25);
    EXPECT_EQ(info.rotationSpeed, 26);
    EXPECT_FLOAT_EQ(info.gravity, 27.0f);
    EXPECT_EQ(info.dampingPercent, 28u);
    EXPECT_EQ(info.lifetimeMs, 29u);
    EXPECT_FLOAT_EQ(info.positionSpread, 30.0f);
    EXPECT_FLOAT_EQ(info.velocitySpread, 31.0f);
    EXPECT_FLOAT_EQ(info.growthSpread, 32.0f);
    EXPECT_EQ(info.rotationSpeedSpread, 33);
    EXPECT_EQ(info.lifetimeSpread, 34u);
    EXPECT_FLOAT_EQ(info.stretch, 35.0f);
    EXPECT_FLOAT_EQ(info.widthJitter, 36.0f);
    EXPECT_FLOAT_EQ(info.heightJitter, 37.0f);
    EXPECT_FLOAT_EQ(info.windSensitivity, 38.0f);
    // The distance is stored squared: column 39 becomes 1521.
    EXPECT_FLOAT_EQ(info.drawDistanceSquared, 39.0f * 39.0f);
    EXPECT_EQ(info.flags, 40u);
}

TEST(ParticleTable, ColourSpreadAboveAHundredIsAHundred) {
    EXPECT_EQ(Parse("a 0 0 0 150\n")[0].colourSpreadPercent, 100);
    EXPECT_EQ(Parse("a 0 0 0 99\n")[0].colourSpreadPercent, 99);
}

TEST(ParticleTable, SizesBeyondTheRangeOfAFloatAreHeldAtItsEnds) {
    // 1e300 stands in column 9, -1e300 in column 10 and nan in column 27, which are the start
    // size, the growth and the gravity.
    const Parsed parsed = Parse("a 0 0 0 0 0 0 0 0 1e300 -1e300 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 nan\n");
    EXPECT_EQ(parsed[0].startSize, std::numeric_limits<float>::max());
    EXPECT_EQ(parsed[0].growth, -std::numeric_limits<float>::max());
    EXPECT_EQ(parsed[0].gravity, 0.0f);
}

TEST(ParticleTable, OnlyDataLinesCountAsSystems) {
    struct Case {
        const char* what;
        std::string text;
        const char* second; ///< Name of system 1.
    };
    // Every text must give exactly the systems a and b. A record ends after its 40 values, even in
    // mid-line, or at the line's end if that comes sooner.
    const Case cases[] = {
        {"comments", ";first\n" + Line("a") + "\n; between\n" + Line("b") + "\n;the end\n", "b"},
        {"carriage returns and empty lines", Line("a") + "\r\n\r\n\n" + Line("b") + "\r\n;the end\r\n", "b"},
        {"two records on one line", Line("a") + " " + Line("b") + "\n;the end\n", "b"},
        {"short lines", "a 1 2 3\nb 4\n", "b"},
    };
    for (const Case& test : cases) {
        const Parsed parsed = Parse(test.text);
        EXPECT_STREQ(parsed[0].name.data(), "a") << test.what;
        EXPECT_STREQ(parsed[1].name.data(), test.second) << test.what;
        EXPECT_EQ(parsed[2].name[0], '\0') << test.what;
    }
    // The rest of a short line stays zero.
    EXPECT_EQ(Parse("a 1 2 3\n")[0].colourSpreadPercent, 0);
}

TEST(ParticleTable, ReadingStopsAtTheMarkerOrTheLastRecord) {
    EXPECT_EQ(Parse(Line("a") + "\n;the end\n" + Line("b") + "\n")[1].name[0], '\0');

    std::string many;
    // Ids 0 to 89 are more than the table takes: s81 must keep its slot, not be overwritten by the
    // eight records after it.
    for (int id = 0; id < 90; ++id) {
        many += Line(FormatString("s%d", id)) + "\n";
    }
    const Parsed parsed = Parse(many);
    EXPECT_STREQ(parsed[81].name.data(), "s81");
}

TEST(ParticleTable, LongNamesAndLinesAreCut) {
    const Parsed named = Parse(std::string(30, 'n') + " 7\n");
    EXPECT_EQ(std::string(named[0].name.data()), std::string(19, 'n'));
    // The 11 letters cut from the name are skipped, not read as column 1.
    EXPECT_EQ(named[0].startColour.red, 7);

    // Past 499 characters a line is dropped, so the column there does not start a record.
    const std::string longLine = "a" + std::string(496, ' ') + "1 2 3 4 5";
    // The a and 496 spaces take 497 characters, so the 1 is character 498 and the 2 is character
    // 500. The 1 is kept, the rest is dropped, and b is still system 1.
    const Parsed cut = Parse(longLine + "\nb\n");
    EXPECT_EQ(cut[0].startColour.red, 1);
    EXPECT_EQ(cut[0].startColour.green, 0);
    EXPECT_STREQ(cut[1].name.data(), "b");
}

// The table is read from the data directory whatever directory was current before, and the root is current after.
TEST(ParticleTable, TheFileIsFoundFromAnyCurrentDirectory) {
    test::TempBundle bundle;
    bundle.WriteText("Data/PARTICLE.CFG", Line("spark") + "\n;the end\n");
    // Makes another directory current, so Load finds the file only if it selects the data
    // directory itself.
    CFileAccess::SelectDir("Audio");
    CParticleTypeTable* table = nullptr;
    CParticleTypeTable::Load(table);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->systems[0].name.data(), "spark");
    EXPECT_EQ(CFileAccess::GetPathPrefix(), "");
}
