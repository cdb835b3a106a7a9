/*
 * Checks the engine's list of script coronas, whose ids come from a counter that runs on from
 * script to script. Run starts a script with three globals to receive ids, and Ids copies the ids
 * in list order.
 */
#include "script/ScriptEngine.h"
#include "support/PedFixture.h"
#include "support/ScriptRunner.h"

#include <gmock/gmock.h>

namespace {

class ScriptCoronaCommandsTest : public test::PedFixture {
protected:
    void Run(const std::string& lines) {
        script.Start("global a b c \n " + lines);
        script.Step();
    }

    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const ScriptCorona& corona : CScriptEngine::ScriptCoronas) {
            ids.push_back(corona.id);
        }
        return ids;
    }

    test::ScriptRunner script{bundle};
};

TEST_F(ScriptCoronaCommandsTest, IdsKeepGrowingAndARemovalTouchesOnlyItsOwn) {
    // Earlier tests may have moved the counter, so expected ids are relative to this value.
    const int32_t first = CScriptEngine::NextCoronaId;
    Run(R"(
        AddScriptCorona 1 2 3 4.5 1 0 300 20 -1 a
        AddScriptCorona 0 0 0 1 0 0 0 0 0 b
        AddScriptCorona 0 0 0 1 0 0 0 0 0 c
        RemoveScriptCorona b
        RemoveScriptCorona 999999)");
    EXPECT_EQ(script.Int("a"), first);
    EXPECT_EQ(script.Int("c"), first + 2);
    // New coronas go in at the front. The removed one had first + 1, and the unknown id 999999
    // removes nothing.
    EXPECT_THAT(Ids(), testing::ElementsAre(first + 2, first));

    // The second entry is the corona stored in `a`, behind the newer `c`.
    const ScriptCorona& corona = *std::next(CScriptEngine::ScriptCoronas.begin());
    EXPECT_EQ(corona.position.x, 1.0f);
    EXPECT_EQ(corona.position.z, 3.0f);
    EXPECT_EQ(corona.size, 4.5f);
    // Only the low byte of each colour counts.
    EXPECT_EQ(corona.colour.red, 300 - 256);
    EXPECT_EQ(corona.colour.green, 20);
    // The low byte of -1 is 255.
    EXPECT_EQ(corona.colour.blue, 255);

    // A new script does not start the ids again.
    Run("AddScriptCorona 0 0 0 1 0 0 0 0 0 a");
    EXPECT_EQ(script.Int("a"), first + 3);
}

} // namespace
