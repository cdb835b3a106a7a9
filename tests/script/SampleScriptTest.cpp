/*
 * Plays the sample script in a full game without pixels, first up to the moment the player takes
 * control, then through the end of a passed mission. The second test plants a mission's code in
 * the running script instead of playing a real one, and checks that its end writes a save.
 */
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "frontend/menus/Options.h"
#include "host/save/SaveGame.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "support/GameFixture.h"
#include "support/ScriptRunner.h"

#include <gmock/gmock.h>

namespace {

TEST(SampleScriptTest, ANewGamePutsThePlayerOnTheStreetInControl) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    EXPECT_TRUE(game.StepUntil([] { return gCamera.FadeState() == eFadeState::Clear; }));

    const CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->pedFlags.Test(PedFlag::OnGround));
    EXPECT_TRUE(CPad::Player().ControlsEnabled());
}

TEST(SampleScriptTest, APassedMissionSavesTheGameWhenItsThreadEnds) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();

    // A mission with no labels and no globals runs from any place in the script.
    const sample::Bytes file = test::ScriptRunner::Assemble("mission job \n RegisterMissionPassed \"JOB1\"").file;
    // A mission's code follows the main part, so this one is the last 12 bytes of the file. The
    // number has to change with the command or its text.
    constexpr size_t kCodeSize = 12;
    // The code takes the last bytes of the main part, so the copy ends exactly where that part
    // does.
    const uint32_t place = CScriptEngine::MainPartSize - kCodeSize;
    std::copy(file.end() - kCodeSize, file.end(), CScriptEngine::GetBytes().begin() + place);
    CScriptThread* mission = CScriptEngine::StartThread(place);
    // A launch is bypassed here, so the marks of a running mission are set by hand before the
    // step.
    mission->EndsMission = true;
    CScriptEngine::MissionRunning = true;
    game.Step();

    EXPECT_STREQ(gStats.lastMissionPassed, "JOB1");
    EXPECT_FALSE(CScriptEngine::AutoSavePending);
    EXPECT_FALSE(game.UserFolder().Read(SaveGame_MakeSlotFileName(gOptions.lastSaveSlot).value()).empty());
}

} // namespace
