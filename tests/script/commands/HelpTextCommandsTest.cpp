/*
 * Displays texts with numbers from a script and reads the finished strings from the engine's table
 * of text records. It covers the filling of the number places, the cutting of long texts and what
 * happens when the table is full.
 */
#include "base/ScopedValue.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "sample/writers/TextFileWriter.h"
#include "script/ScriptEngine.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class HelpTextCommandsTest : public testing::Test {
protected:
    HelpTextCommandsTest() {
        sample::TextBlock texts;
        texts["SCORE"] = u"Score ~1~ of ~1~";
        texts["ONE"] = u"~1~ and ~1~";
        texts["LONG"] = std::u16string(120, u'a') + u"~1~";
        bundle.Write("TEXT/ENGLISH.KXT", sample::WriteTextFile(texts));
        // The members are built before this body runs, so English is already the language in force
        // when the text loads.
        CText::Global().Load();
    }
    ~HelpTextCommandsTest() override { CText::Global().Unload(); }

    // Building the string from a pointer stops at the first zero, so unused room in the record is
    // left out; `at` throws on an index outside the table.
    static std::u16string RecordText(size_t index) { return CScriptEngine::ScriptTexts.at(index).text.data(); }

    test::TempBundle bundle;
    // Puts the player's former language back when the test ends.
    const ScopedValue<GameLanguage> language{gOptions.language, GameLanguage::English};
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(HelpTextCommandsTest, TextsWithNumbersFillTheRecordsUpToTheLastAndAreCutToFit) {
    // The loop runs 60 times, until count passes 59. With the two texts before it, 62 are asked
    // for, and the record count must stop at the size of the table.
    script.Start(R"(
        global count
            DisplayTextWith2Numbers 10 20 "SCORE" 7 9
            DisplayTextWithNumber 30 40 "ONE" 5
        more:
            DisplayTextWithNumber 1 2 "LONG" 3
            AddIntToVar count 1
            IsIntVarGreaterThanNumber count 59
            GotoIfFalse more)");
    script.Step();

    EXPECT_EQ(RecordText(0), u"Score 7 of 9");
    EXPECT_EQ(CScriptEngine::ScriptTexts[0].x, 10.0f);
    EXPECT_EQ(CScriptEngine::ScriptTexts[0].y, 20.0f);
    // The numbers that the command does not give are -1.
    EXPECT_EQ(RecordText(1), u"5 and -1");
    // 120 letters and a number do not fit in a record: 99 of them stay, and the terminating zero.
    EXPECT_EQ(RecordText(2), std::u16string(99, u'a'));
    EXPECT_EQ(CScriptEngine::TextRecordCount, CScriptEngine::ScriptTexts.size());
}

} // namespace
