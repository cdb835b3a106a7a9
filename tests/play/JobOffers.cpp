/*
 * Checks radar blips, messages, money, stats and saves through the game's global state, so a game
 * must be running when they are called. The job's pay and name are first compared in the run that
 * passed it, then again after its slot is loaded from the same user folder.
 */
#include "play/JobOffers.h"

#include "frontend/Stats.h"
#include "frontend/hud/Radar.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "host/save/SaveGame.h"
#include "peds/player/PlayerInfo.h"
#include "script/ScriptEngine.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {

bool HasContactBlipAt(CVector2D place) {
    return std::any_of(CRadar::blips.begin(), CRadar::blips.end(), [&](const CRadarBlip& blip) {
        return blip.inUse && blip.kind == BlipKind::ContactPoint && (CVector2D(blip.x, blip.y) - place).Length() < 1.0f;
    });
}

bool ShowsBigMessage(const char* key) {
    return CScreenMessages::bigMessages[0][0].text == CText::LookupGlobal(key);
}

// The exact totals hold only if this is the first job passed and the player had no money before:
// with 200 already in hand, a pay of 500 would leave 700 and fail.
void ExpectJustPassed(const TempDir& user, const PassedJob& job) {
    EXPECT_TRUE(ShowsBigMessage("M_PASS"));
    EXPECT_EQ(CScreenMessages::bigMessages[0][0].numbers[0], job.pay);
    EXPECT_EQ(GetCurrentPlayerInfo().money, job.pay);
    EXPECT_EQ(gStats.missionsPassed, 1);
    EXPECT_EQ(gStats.progressMade, 1.0f);
    EXPECT_STREQ(gStats.lastMissionPassed, job.name);
    EXPECT_FALSE(user.Read(SaveGame_MakeSlotFileName(job.slot).value()).empty());
}

void ExpectPassedAfterALoad(const TempDir& user, const PassedJob& job) {
    constexpr int kFps = GameFixture::kFramesPerSecond;
    GameFixture game({.userFolder = user.Path(), .pixels = false});
    ASSERT_TRUE(game.LoadGame(job.slot));
    game.Step(kFps);
    EXPECT_EQ(GetCurrentPlayerInfo().money, job.pay);
    EXPECT_EQ(gStats.progressMade, 1.0f);
    EXPECT_STREQ(gStats.lastMissionPassed, job.name);
    EXPECT_FALSE(HasContactBlipAt(job.offer));
    ASSERT_TRUE(RunPlayerTo(game, job.offer, 0.8f, 30 * kFps));
    // Gives the script a second at the marker to start a mission; checking on arrival could pass
    // too early.
    game.Step(kFps);
    EXPECT_FALSE(CScriptEngine::MissionRunning);
}

} // namespace test
