/*
 * Checks text lookup from the raw bytes of a file up to keys, and the string helpers that write
 * into fixed buffers. The CText tests put a file into a temporary bundle and set the language
 * before Load; a mission block is loaded only after that.
 */
#include "frontend/text/Text.h"
#include "base/ScopedValue.h"
#include "frontend/menus/Options.h"
#include "sample/writers/TextFileWriter.h"
#include "support/LogCapture.h"
#include "support/TempBundle.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_view_literals;

std::u16string_view TextOf(const CText& text, std::string_view key) {
    return text.Get(key);
}

TEST(Text, ReadsHandLaidSectionsInAnyOrder) {
    test::TempBundle bundle;
    const ScopedValue language(gOptions.language, GameLanguage::English);
    // A section is a four-letter tag, a little-endian size and its bytes. TKEY's 0x24 = 36 bytes
    // are three records: a four-byte offset into TDAT, then an eight-byte key padded with zeros.
    // Offsets count bytes: 6 skips H, i and their terminator, and 10 is TDAT's size, so OUTSIDE
    // points just past its end.
    bundle.WriteText("TEXT/ENGLISH.KXT", "TABL\0\0\0\0"
                                         "JUNK\2\0\0\0xx"
                                         "TDAT\x0A\0\0\0H\0i\0\0\0\x10\4!\0" // The last text lacks its terminator.
                                         "TKEY\x24\0\0\0"
                                         "\0\0\0\0A\0\0\0\0\0\0\0"
                                         "\x0A\0\0\0OUTSIDE\0"
                                         "\6\0\0\0Z\0\0\0\0\0\0\0"sv);
    LogCapture log;
    CText text;
    text.Load();

    EXPECT_EQ(TextOf(text, "A"), u"Hi");
    EXPECT_EQ(TextOf(text, "Z"), u"\u0410!");
    EXPECT_FALSE(text.HasKey("OUTSIDE"));
    // Keys are case-sensitive, and a missing one gives an empty text.
    EXPECT_EQ(TextOf(text, "a"), u"");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Text, HoldsOneMissionBlockBehindTheMainTable) {
    test::TempBundle bundle;
    bundle.Write("TEXT/ENGLISH.KXT",
                 sample::WriteTextFile({{"BOTH", u"main"}}, {{"ONE", {{"BOTH", u"mission"}, {"FIRST", u"1"}}},
                                                             {"TWO", {{"SECOND", u"2"}}}}));
    const ScopedValue language(gOptions.language, GameLanguage::Korean); // Has no file of its own.
    CText text;
    text.Load();

    text.LoadMissionText("ONE");
    EXPECT_EQ(TextOf(text, "BOTH"), u"main");
    EXPECT_EQ(TextOf(text, "FIRST"), u"1");
    text.LoadMissionText("TWO");
    EXPECT_EQ(text.GetMissionBlockName(), "TWO");
    EXPECT_FALSE(text.HasKey("FIRST"));
    // An unknown name still drops the block held before.
    text.LoadMissionText("THREE");
    EXPECT_EQ(text.GetMissionBlockName(), "");
    EXPECT_FALSE(text.HasKey("SECOND"));
}

TEST(Text, AFileCutAnywhereLeavesOnlyWholeTables) {
    test::TempBundle bundle;
    const ScopedValue language(gOptions.language, GameLanguage::English);
    const sample::Bytes file = sample::WriteTextFile({{"MAIN", u"main"}}, {{"ONE", {{"FIRST", u"1"}}}});
    LogCapture log;
    // The full length is left out, so FIRST must be missing every time.
    for (size_t size = 0; size < file.size(); ++size) {
        bundle.Write("TEXT/ENGLISH.KXT", std::span(file).first(size));
        CText text;
        text.Load();
        text.LoadMissionText("ONE");
        EXPECT_TRUE(TextOf(text, "MAIN") == u"" || TextOf(text, "MAIN") == u"main") << size;
        EXPECT_FALSE(text.HasKey("FIRST")) << size;
    }
}

TEST(Text, KeepsTwoHundredMissionBlocks) {
    test::TempBundle bundle;
    const ScopedValue language(gOptions.language, GameLanguage::English);
    std::map<std::string, sample::TextBlock> blocks;
    for (int block = 0; block < 201; ++block) {
        // The map sorts by name, so B1199 is the 200th block and B1200 the 201st, one too many.
        blocks["B" + std::to_string(1000 + block)] = {{"K", u"k"}};
    }
    bundle.Write("TEXT/ENGLISH.KXT", sample::WriteTextFile({{"MAIN", u"main"}}, blocks));
    CText text;
    text.Load();
    text.LoadMissionText("B1199");
    EXPECT_EQ(TextOf(text, "K"), u"k");
    text.LoadMissionText("B1200");
    EXPECT_EQ(TextOf(text, "K"), u"");
    EXPECT_EQ(TextOf(text, "MAIN"), u"main");
}

TEST(TextString, CutsToFitAndStopsAtAnUnclosedToken) {
    TextChar buffer[6];
    TextString::FromAscii("\xE9t", buffer);
    // Six units hold five characters and the terminator: two are taken, so three of these seven
    // fit.
    TextString::Append(buffer, u"\u0141bcdefg");
    EXPECT_EQ(std::u16string_view(buffer), u"\u00E9t\u0141bc");
    EXPECT_STREQ(TextString::ToAscii(buffer), "#t#bc");
    // U+0141 keeps only its low byte, 0x41, which is A.
    EXPECT_STREQ(TextString::ToNarrow(buffer), "\xE9tAbc");
    EXPECT_EQ(std::u16string_view(TextString::ToUpper(buffer, buffer)), u"\u00E9T\u0141BC");

    // The closed token vanishes; the unclosed one ends the text.
    TextString_StripTokens(u"a~r~b~never closed", buffer);
    EXPECT_EQ(std::u16string_view(buffer), u"ab");
}

} // namespace
