// Deaths and arrests in the running town, brought about from the pad, and the restarts that follow them.

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "gameplay/RespawnPoints.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "play/PlayInput.h"
#include "support/GameFixture.h"
#include "support/OnFootDriver.h"
#include "vehicles/Vehicle.h"
#include "world/ZoneTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Desktop::Button;

// Where the sample script registers its restarts.
constexpr CVector kHospital{910.0f, -776.0f, 3.15f};
constexpr CVector kPoliceStation{1210.0f, -866.0f, 3.15f};

constexpr std::string_view kMoneyCheat = "1212UDUD";
constexpr std::string_view kWeaponsCheat = "1212UUUU";
constexpr std::string_view kWantedCheat = "1212URUR"; // Two levels up.
constexpr std::string_view kKillCheat = "1212DXDX";
constexpr std::string_view kBlowUpCarsCheat = "1212LRDD";

constexpr int kFps = test::GameFixture::kFramesPerSecond;
constexpr float kWellCovered = 180.0f; ///< Of the fade's 255.
constexpr int kPlayerFateStyle = 2;    ///< Of the HUD's big messages.

int CountWeapons(const CPlayerPed& player) {
    int count = 0;
    for (const CWeaponSlot& slot : player.weapons.slots) {
        count += slot.type != WeaponType::Unarmed ? 1 : 0;
    }
    return count;
}

/// A player with money and guns, standing in the square where a new game puts him.
void StartRichAndArmed(test::GameFixture& game) {
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    test::TypeCheat(game, kMoneyCheat);
    // The cheat says so in the help box.
    EXPECT_TRUE(CHudRenderer::IsHelpMessageShowing());
    EXPECT_TRUE(CScreenMessages::StringsEqual(CHudRenderer::helpText.data(), CText::LookupGlobal("CHEAT6"),
                                              CHudRenderer::kTextSize));
    test::TypeCheat(game, kWeaponsCheat);
    game.Step(kFps); // The cash on the HUD counts up as it comes.
    ASSERT_GT(GetCurrentPlayerInfo().money, 0);
    ASSERT_GT(CountWeapons(*GetCurrentPlayerPed()), 0);
}

struct Restart {
    ePlayerState state = ePlayerState::Playing;
    const char* message = ""; ///< The key of the big text that tells him.
    CVector point;
    RgbaColour fadeColour;
    int32_t charge = 0;
};

/// Follows the player from the moment he is out of play to the moment he plays again: the screen fades to the
/// restart's colour, and he comes back at its point, charged, disarmed, unwanted and healthy.
void ExpectRestart(test::GameFixture& game, const Restart& restart, int32_t money) {
    CPlayerInfo& info = GetCurrentPlayerInfo();
    ASSERT_EQ(info.state, restart.state);
    const ScreenMessage& told = CScreenMessages::bigMessages[kPlayerFateStyle][0];
    EXPECT_EQ(told.text, CText::LookupGlobal(restart.message));
    ASSERT_NE(told.text, nullptr);
    EXPECT_NE(told.text[0], 0) << "the bundle has the text " << restart.message;
    ASSERT_TRUE(game.StepUntil([] { return gCamera.GetFadeDirection() == eFadeDirection::ToColour; }, 4 * kFps));
    EXPECT_EQ(gCamera.m_fadeColour.red, restart.fadeColour.red);
    EXPECT_EQ(gCamera.m_fadeColour.green, restart.fadeColour.green);
    EXPECT_EQ(gCamera.m_fadeColour.blue, restart.fadeColour.blue);
    // He is charged and moved only behind the veil: the screen is well covered by then.
    float veilAtRestart = -1.0f;
    ASSERT_TRUE(game.StepUntil(
        [&] {
            if (veilAtRestart < 0.0f && info.money != money) {
                veilAtRestart = gCamera.m_fadeAlpha;
            }
            return info.IsPlaying();
        },
        5 * kFps));
    EXPECT_GT(veilAtRestart, kWellCovered);
    const CPlayerPed& player = *GetCurrentPlayerPed();
    EXPECT_EQ(info.money, money - restart.charge);
    EXPECT_EQ(CountWeapons(player), 0);
    EXPECT_EQ(player.wanted.level, 0);
    EXPECT_EQ(player.health, 100.0f);
    EXPECT_EQ(player.OccupiedVehicle(), nullptr);
    EXPECT_LT(Distance2D(player.GetPosition(), restart.point), 2.0f);
    ASSERT_TRUE(game.StepUntil([] { return gCamera.GetFadeDirection() == eFadeDirection::ToPicture; }, kFps));
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }, 6 * kFps)) << "the town shows again";

    // And the pad is his again: the stick walks him off.
    const CVector at = player.GetPosition();
    game.SetStick(0.0f, -1.0f);
    game.Step(2 * kFps);
    game.SetStick(0.0f, 0.0f);
    EXPECT_GT(Distance2D(player.GetPosition(), at), 1.0f);
}

struct DeathCase {
    const char* name = "";
    std::function<void(test::GameFixture&)> kill;
    int withinSeconds = 0;
};

const DeathCase kDeaths[] = {
    {"ByTheKillCheat", [](test::GameFixture& game) { test::TypeCheat(game, kKillCheat); }, 2},
    // He gets into the saloon beside the start, and every car in the town blows up.
    {"InAnExplodingCar",
     [](test::GameFixture& game) {
         game.Press(Button::Y);
         ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerPed()->state == ePedState::InVehicle; }, 8 * kFps));
         test::TypeCheat(game, kBlowUpCarsCheat);
     },
     10},
    // Two stars, and he stands in the square until the officers' pistols bring him down. He is armed, so they take
    // cover around him first.
    {"ByPoliceFire", [](test::GameFixture& game) { test::TypeCheat(game, kWantedCheat); }, 50},
};

class Death : public testing::TestWithParam<DeathCase> {};

TEST_P(Death, RestartsAtTheHospitalAHundredPoorerWithoutWeaponsOrWantedLevel) {
    test::GameFixture game({.pixels = false});
    StartRichAndArmed(game);
    const int32_t money = GetCurrentPlayerInfo().money;
    GetParam().kill(game);
    const CPlayerPed& player = *GetCurrentPlayerPed();
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerInfo().IsKilled(); }, GetParam().withinSeconds * kFps));
    EXPECT_EQ(player.state, ePedState::Dead);
    ExpectRestart(game, {ePlayerState::Killed, "DEAD", kHospital, {200, 200, 200}, 100}, money);
}

INSTANTIATE_TEST_SUITE_P(Play, Death, testing::ValuesIn(kDeaths),
                         [](const testing::TestParamInfo<DeathCase>& info) { return std::string(info.param.name); });

/// Two stars on a player who has walked over the bridge into Gullhaven, and the officers there shoot him dead. He wakes
/// at the hospital in the town's level unwanted, and stays so while he does nothing but press the get-in button: no
/// crime of before his death is charged after it, and no cheat runs that he did not type.
TEST(Play, ShotDeadInGullhavenHeWakesInTheTownAndNoStarsComeBackWhileHePressesOnlyGetIn) {
    test::GameFixture game({.pixels = false});
    StartRichAndArmed(game);
    const int32_t money = GetCurrentPlayerInfo().money;
    ASSERT_TRUE(test::RunPlayerOffTo(game, {1045.0f, -976.0f}, 1.5f, 60 * kFps));
    ASSERT_TRUE(test::RunPlayerOffTo(game, {445.0f, -976.0f}, 1.5f, 300 * kFps)) << "along the road over the bridge";
    ASSERT_EQ(gCurrentLevel, kLevelCommercial);
    test::TypeCheat(game, kWantedCheat);
    ASSERT_EQ(GetCurrentPlayerPed()->wanted.level, 2);
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerInfo().IsKilled(); }, 90 * kFps));
    ExpectRestart(game, {ePlayerState::Killed, "DEAD", kHospital, {200, 200, 200}, 100}, money);
    EXPECT_EQ(gCurrentLevel, kLevelIndustrial);

    constexpr int kPressEvery = 24; // Frames: 0.8 s.
    const TextChar* wantedCheatText = CText::LookupGlobal("CHEAT5");
    for (int press = 0; press < 40; ++press) {
        game.Press(Button::Y);
        game.Step(kPressEvery - 2);
        ASSERT_EQ(GetCurrentPlayerPed()->wanted.level, 0) << "after press " << press;
        EXPECT_FALSE(CHudRenderer::IsHelpMessageShowing() &&
                     CScreenMessages::StringsEqual(CHudRenderer::helpTextShown.data(), wantedCheatText,
                                                   CHudRenderer::kTextSize));
    }
}

/// Two stars on a player who sits in the saloon beside the start: officers come for him, and the first to reach his
/// door arrests him. He is fined by the level he had, and restarts at the police station.
TEST(Play, AWantedPlayerSittingInAParkedCarIsArrestedAtHisDoorAndRestartsAtThePoliceStationFined) {
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    test::TypeCheat(game, kMoneyCheat);
    game.Step(kFps);
    const int32_t money = GetCurrentPlayerInfo().money;
    game.Press(Button::Y);
    ASSERT_TRUE(game.StepUntil([] { return GetCurrentPlayerPed()->state == ePedState::InVehicle; }, 8 * kFps));
    test::TypeCheat(game, kWantedCheat);
    CPlayerPed& player = *GetCurrentPlayerPed();
    ASSERT_EQ(player.wanted.level, 2);
    ASSERT_TRUE(game.StepUntil([] { return !GetCurrentPlayerInfo().IsPlaying(); }, 60 * kFps));
    EXPECT_EQ(player.state, ePedState::Arrested);
    ExpectRestart(game, {ePlayerState::Arrested, "ARREST", kPoliceStation, {0, 0, 0}, 200}, money);
}

} // namespace
