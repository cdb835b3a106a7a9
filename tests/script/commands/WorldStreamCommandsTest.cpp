/*
 * Runs short scripts through the engine and checks what their world commands leave on disk and in
 * static game state. One group loads a generated level before its script starts, with the build
 * mode set ahead of the reading, and then looks for the level files that the script may have
 * written. The other group needs no level: it lets a script take one step and compares the fields
 * of the bridge, the sky and the script engine.
 */
#include "effects/sky/WeatherCycle.h"
#include "frontend/hud/Radar.h"
#include "render/world/BuildMode.h"
#include "script/ScriptEngine.h"
#include "streaming/DataFileLoader.h"
#include "support/CityFixture.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"
#include "support/VectorMatchers.h"
#include "traffic/LiftBridge.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <string>

namespace {

using namespace test;

/// The script that builds a level: a gathering pass, and then the pass that writes.
constexpr const char* kBuildScript = R"(
    global gathered written
        BuildAllWorldGeometry 1
        GotoIfFalse done
        SetVar gathered 1
        BuildAllWorldGeometry 2
        GotoIfFalse done
        SetVar written 1
    done:)";

class WorldBuildCommandsThread : public CityFixture {
protected:
    /// Reads the level as a start-up does, in the build mode or in the game's own.
    void LoadLevel(bool buildMode) {
        // The house must be placed before Finish, and the archive written out and mounted again
        // before ReadLevelFile, or the loader would read a level without it.
        Place(Define("house", Cube("red")), {-20.0f, 80.0f, 3.0f});
        level.Finish();
        bundle.Write(scene.bundle.Path());
        scene.bundle.Remount();
        SetWorldBuildMode(buildMode);
        CDataFileLoader::ReadLevelFile(sample::kLevelFile);
        CRadar::FindTileDictionaries();
        Stream().InitBuffers();
    }

    // One of the two files is enough for true, so a false answer means that neither was written.
    bool HasLevelFiles() const {
        return scene.bundle.Contains("Models/indust.img") || scene.bundle.Contains("Models/indust.lvz");
    }

    ScriptRunner script{scene.bundle};
};

TEST_F(WorldBuildCommandsThread, TheScriptWritesTheLevelFilesInTheBuildMode) {
    LoadLevel(true);
    script.Start(kBuildScript);
    script.Step();
    EXPECT_EQ(script.Int("gathered"), 1);
    EXPECT_EQ(script.Int("written"), 1);
    EXPECT_TRUE(scene.bundle.Contains("Models/indust.img") && scene.bundle.Contains("Models/indust.lvz"));
}

TEST_F(WorldBuildCommandsThread, OutsideTheBuildModeTheTestIsFalseAndNothingIsWritten) {
    LoadLevel(false);
    script.Start(kBuildScript);
    script.Step();
    // The first GotoIfFalse jumps past both SetVar lines, so gathered keeps its zero.
    EXPECT_EQ(script.Int("gathered"), 0);
    EXPECT_FALSE(HasLevelFiles());
}

class WorldStreamCommandsTest : public testing::Test {
protected:
    // Both values are static and outlive the fixture, so they are put back for the tests that
    // follow.
    ~WorldStreamCommandsTest() override {
        CLiftBridge::SetState(LiftBridgeState::HeldUp);
        CWeatherCycle::lightDirection = CWeatherCycle::kDefaultLightDirection;
    }

    void Run(const std::string& source) {
        script.Start(source);
        script.Step();
    }

    TempBundle bundle;
    TestWorld world;
    ScriptRunner script{bundle};
};

TEST_F(WorldStreamCommandsTest, TheScriptsBridgeStatesHoldTheDeckOrStartItsCycleWhereItStands) {
    using State = LiftBridgeState;
    // Request 2 depends on where the deck stands: from down it is about to rise, from held up it
    // starts to lower. Request 3 leaves the rising deck as it is.
    const struct {
        State before;
        int asked;
        State after;
    } cases[] = {
        {State::Down, 0, State::HeldUp},          {State::Up, 1, State::HeldDown},
        {State::HeldDown, 2, State::AboutToRise}, {State::Down, 2, State::AboutToRise},
        {State::HeldUp, 2, State::Lowering},      {State::Rising, 3, State::Rising},
    };
    for (const auto& c : cases) {
        CLiftBridge::SetState(c.before);
        Run("SetLiftBridgeState " + std::to_string(c.asked));
        EXPECT_EQ(CLiftBridge::GetState(), c.after) << static_cast<int>(c.before) << " " << c.asked;
    }
}

TEST_F(WorldStreamCommandsTest, TheLightPointsAlongTheGivenDirectionOrAlongXWithoutOne) {
    Run("SetLightDirection 0 0 2");
    // The vector 0 0 2 has length 2 and is stored with length 1. The zero vector below has no
    // direction to scale, so the X axis takes its place.
    EXPECT_THAT(CWeatherCycle::lightDirection, test::IsNear({0.0f, 0.0f, 1.0f}));
    Run("SetLightDirection 0 0 0");
    EXPECT_THAT(CWeatherCycle::lightDirection, test::IsNear({1.0f, 0.0f, 0.0f}));
}

TEST_F(WorldStreamCommandsTest, OnlyAGlobalCanBeTheMapVariantFlag) {
    script.Start("global ruined \n DeclareMapVariantFlag ruined");
    script.Step();
    EXPECT_EQ(CScriptEngine::MapVariantVariable, script.assembled.globalOffsets.at("ruined"));

    // A local's place lies outside script memory. The assembler refuses one here, so the operand of a command that
    // takes any variable is put behind this command's number instead.
    sample::AssembledScript assembled =
        ScriptRunner::Assemble("global after \n locals flag \n AbsIntVar flag \n SetVar after 1");
    // The command number 148 is stored low byte first, as 148 and 0; the 12 behind it is the
    // operand for the first local.
    const std::array<uint8_t, 3> absOfFirstLocal = {148, 0, 12};
    const auto found =
        std::search(assembled.file.begin(), assembled.file.end(), absOfFirstLocal.begin(), absOfFirstLocal.end());
    ASSERT_NE(found, assembled.file.end());
    // In the same byte order 1561, which is 6 * 256 + 25, becomes 25 and 6. The iterator points
    // into assembled.file, so this must happen before the script is copied and started.
    found[0] = 1561 & 0xFF;
    found[1] = 1561 >> 8;
    script.assembled = assembled;
    ASSERT_TRUE(script.StartFile(assembled.file));
    script.Step();
    EXPECT_EQ(CScriptEngine::MapVariantVariable, 0);
    EXPECT_EQ(script.Int("after"), 1) << "the thread went on behind the command";
}

} // namespace
