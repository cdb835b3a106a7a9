// The fight in the clock market, played from its marker: the cutscene, the brawl, the pay, and the pass that a saved
// game keeps; and the same fight lost.

#include "frontend/Stats.h"
#include "frontend/hud/Radar.h"
#include "frontend/menus/Options.h"
#include "gameplay/weapons/WeaponType.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/PlayInput.h"
#include "script/ScriptEngine.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/FixedModels.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr CVector2D kMarker{1034.0f, -963.0f}; // Where the sample script offers the fight.
constexpr int32_t kPay = 1500;
constexpr int kSecond = test::GameFixture::kFramesPerSecond;
constexpr int32_t kCutsceneMs = 7000; // The length of the market cutscene's camera path.

// The double negative keeps only peds that belong to a mission, so a gang member of the same two
// models who merely walks the streets is not counted.
bool IsThug(const CPed& ped) {
    return !ped.IsNotMissionPed() &&
           (ped.modelIndex == FixedModel::FirstGangMember || ped.modelIndex == FixedModel::FirstGangMember + 1);
}

// Each call walks the pool afresh, and a thug drops out as soon as he is dying, even while his
// body is still in the pool.
std::vector<CPed*> LiveThugs() {
    std::vector<CPed*> thugs;
    for (CPed* ped : CPools::PedPool->Descending()) {
        if (IsThug(*ped) && !ped->IsDyingOrDead()) {
            thugs.push_back(ped);
        }
    }
    return thugs;
}

// A blip counts when it lies less than one unit away on each axis: x 1034.5 matches the marker's
// 1034, x 1035 does not.
bool IsOfferedAtTheMarker() {
    return std::any_of(CRadar::blips.begin(), CRadar::blips.end(), [](const CRadarBlip& blip) {
        return blip.inUse && std::abs(blip.x - kMarker.x) < 1.0f && std::abs(blip.y - kMarker.y) < 1.0f;
    });
}

void StartAndWalkIn(test::GameFixture& game) {
    game.StartNewGame();
    game.Step(kSecond);
    ASSERT_TRUE(IsOfferedAtTheMarker());
    ASSERT_TRUE(test::RunPlayerTo(game, kMarker, 0.5f, 20 * kSecond, CScriptEngine::IsOnMission));
}

/// Watches the cutscene from its start to its end, as long as it plays; the longest time that it showed.
int32_t WatchCutscene(test::GameFixture& game) {
    // Googletest's fatal asserts need a function that returns void, so the checks here are EXPECTs
    // and the time is returned even after a failure.
    EXPECT_TRUE(game.StepUntil([] { return CutsceneRunning; }, 2 * kSecond)) << "walking in plays the cutscene";
    int32_t shown = 0;
    EXPECT_TRUE(game.StepUntil(
        [&] {
            // Keeps the highest reading, so a clock that drops back as the cutscene ends cannot
            // lower the result.
            shown = std::max(shown, Cutscene_GetTimeMs());
            return !CutsceneActive;
        },
        15 * kSecond));
    return shown;
}

/// Passes the fight by input and lets the game save itself.
void PassTheFight(test::GameFixture& game) {
    StartAndWalkIn(game);
    const int32_t shown = WatchCutscene(game);
    // With a path of 7000 ms, at least 6000 ms must have been seen.
    EXPECT_GE(shown, kCutsceneMs - 1000) << "the cutscene plays to its end";
    EXPECT_FALSE(CutsceneSkipped);
    // A failed assert inside StartAndWalkIn leaves only that helper, so this check also stops the
    // function when the fight never began.
    ASSERT_TRUE(CScriptEngine::IsOnMission());
    game.Step();
    ASSERT_EQ(LiveThugs().size(), 2u) << "two of the wharf gang come for him";
    for (const CPed* thug : LiveThugs()) {
        EXPECT_LT(Distance2D(thug->GetPosition(), GetCurrentPlayerPosition()), 15.0f);
    }

    EXPECT_EQ(GetCurrentPlayerPed()->CurrentWeapon().type, WeaponType::Colt45) << "he has a pistol in hand";

    // He holds the target button, which locks his pistol on to a thug, and fires until both are down.
    const int32_t money = GetCurrentPlayerInfo().money;
    // The target button goes down a frame before the trigger, so that the lock comes before the
    // first shot.
    test::Hold(game, Desktop::Button::RightShoulder, true);
    game.Step();
    test::Hold(game, Desktop::Button::B, true);
    bool passedEarly = false;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            // Latched with |= because the wait ends only when both are down, and by then a pass
            // that came after the first one would look like a proper one. If both fall in the same
            // frame, it stays false.
            passedEarly |= LiveThugs().size() == 1 && !CScriptEngine::IsOnMission();
            return LiveThugs().empty();
        },
        30 * kSecond));
    test::Hold(game, Desktop::Button::B, false);
    test::Hold(game, Desktop::Button::RightShoulder, false);
    EXPECT_FALSE(passedEarly) << "one down is not a pass";
    ASSERT_TRUE(LiveThugs().empty());
    ASSERT_TRUE(game.StepUntil([] { return !CScriptEngine::IsOnMission(); }, 2 * kSecond));
    EXPECT_EQ(GetCurrentPlayerInfo().money, money + kPay);
    EXPECT_EQ(gStats.missionsPassed, 1);
    EXPECT_EQ(gStats.progressMade, 1.0f);
    // When the saving test runs this, its process ends once the function returns, so the save has
    // to be written by then.
    game.Step(kSecond);
    EXPECT_FALSE(IsOfferedAtTheMarker()) << "a passed fight is not offered again";
}

TEST(Play, TheMarketFightPlaysItsCutscenePaysAndStaysPassedAfterALoad) {
    const test::TempDir user;
    // The first run has a process of its own, so its stats, pools and script state die with it.
    // Whatever the second game knows of the pass must have come through the shared user folder.
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::GameFixture game({.userFolder = user.Path(), .pixels = false});
        PassTheFight(game);
    }));

    test::GameFixture game({.userFolder = user.Path(), .pixels = false});
    ASSERT_TRUE(game.LoadGame(gOptions.lastSaveSlot)) << "passing the fight saved the game";
    game.Step(kSecond);
    // The key is read by the size of its field, so it needs no closing zero. Going through c_str
    // then cuts it at the first zero, as trailing zeros would make the strings unequal.
    EXPECT_EQ(std::string(gStats.lastMissionPassed, sizeof(TextKey)).c_str(), std::string("FT_NAME"))
        << "the saved game is named after it";
    EXPECT_EQ(gStats.progressMade, 1.0f) << "it counts towards the game's progress";
    EXPECT_GE(GetCurrentPlayerInfo().money, kPay);
    EXPECT_FALSE(IsOfferedAtTheMarker());
    // No stop condition is passed this time, so he has to reach the marker itself, and the two
    // seconds after it match the time WatchCutscene gives the cutscene to start.
    ASSERT_TRUE(test::RunPlayerTo(game, kMarker, 0.8f, 20 * kSecond));
    game.Step(2 * kSecond);
    EXPECT_FALSE(CutsceneActive) << "walking into the place again starts nothing";
    EXPECT_FALSE(CScriptEngine::IsOnMission());
}

TEST(Play, TheMarketFightFailsWhenThePlayerIsBeatenAndIsOfferedAgain) {
    test::GameFixture game({.pixels = false});
    StartAndWalkIn(game);
    // The returned time is not needed here; the call only waits until the cutscene is over.
    WatchCutscene(game);
    ASSERT_TRUE(CScriptEngine::IsOnMission());
    const int32_t money = GetCurrentPlayerInfo().money;

    // He stands and takes it until they have beaten him.
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerInfo().IsKilled(); }, 90 * kSecond));
    ASSERT_TRUE(game.StepUntil([] { return !CScriptEngine::IsOnMission(); }, 2 * kSecond));
    EXPECT_EQ(gStats.missionsPassed, 0);
    // Not an exact match, because dying can cost him money while the fight itself must add none.
    EXPECT_LE(GetCurrentPlayerInfo().money, money) << "a lost fight pays nothing";
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerInfo().IsPlaying(); }, 15 * kSecond));
    // Looked for only once he plays again, with two more seconds for the blip to return.
    EXPECT_TRUE(game.StepUntil(IsOfferedAtTheMarker, 2 * kSecond)) << "the fight waits for him again";
}

} // namespace
