/*
 * Runs the game tick by tick and checks what the player meets around play itself: the start, the
 * menu, the intro, loading pictures, scopes, the languages and the answer of an account link. A
 * call of game.Step() is a tick, and Capture() gives the picture, which is judged by its pixels
 * with some tolerance. What has to happen between two frames is put into gAfterNextFrame, which
 * the next tick runs once, so it is set again for each use. The globals outlast a call, so tests
 * set or reset those that they compare.
 */
#include "support/GameFixture.h"

#include "base/FrameTimer.h"
#include "base/RgbaColour.h"
#include "base/StringUtil.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraTypes.h"
#include "desktop/Application.h"
#include "desktop/Controller.h"
#include "desktop/FrameLoop.h"
#include "desktop/Screenshot.h"
#include "desktop/System.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/text/Text.h"
#include "gameplay/weapons/WeaponType.h"
#include "host/AppDelegate.h"
#include "host/GameFrame.h"
#include "host/GameState.h"
#include "host/GameTick.h"
#include "host/GraphicsSettings.h"
#include "host/Language.h"
#include "host/LevelState.h"
#include "host/LoadingImage.h"
#include "host/LoadingScreen.h"
#include "host/Movies.h"
#include "host/SceneTargets.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneFrame.h"
#include "support/CityFixture.h"
#include "support/DisplayFixture.h"
#include "support/FakeOnlineService.h"
#include "support/LogCapture.h"
#include "support/Paths.h"
#include "support/WorldAudit.h"
#include "tavira/hal/ios/LinkAccountHolder.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

#include <array>
#include <numeric>
#include <string>
#include <string_view>

#include <GLES2/gl2.h>
#include <gmock/gmock.h>

namespace {

using Desktop::AppEvent;
using test::ColourIs;
using testing::ElementsAre;

// Judges the picture by one pixel, halfway across and an eighth of the way down. The sum of its
// channels runs from 0 for black to 765 for white.
int Brightness(const Desktop::Picture& picture) {
    const Desktop::Pixel pixel = picture.At(picture.width / 2, picture.height / 8);
    return pixel[0] + pixel[1] + pixel[2];
}

/// The number of the loading picture that fills the frame, or 0.
int FindLoadingPicture(const Desktop::Picture& frame) {
    // Compares one pixel, 98 hundredths across and a third of the way down, with a tolerance of 6.
    // The place is taken in proportion, so the frame may have another size than the picture. The
    // first match counts, so the pictures have to differ at that place.
    for (int number = 1; number <= kNumLoadingPictures; ++number) {
        const std::string name = FormatString("Textures_Shared/menu/Loading_Screen_%d.png", number);
        const Desktop::Picture picture = Desktop::LoadPng(test::SampleBundleDir() / name).value();
        const Desktop::Pixel sky = picture.At(picture.width * 49 / 50, picture.height / 3);
        if (ColourIs(frame.At(frame.width * 49 / 50, frame.height / 3), sky[0], sky[1], sky[2], 6)) {
            return number;
        }
    }
    return 0;
}

TEST(Shell, BootsToTheMenuAndShowsALoadingPictureBeforeItLoads) {
    test::GameFixture game;
    // The state before the first tick is noted as well, so five ticks give six states.
    std::vector<uint32_t> states = {gGameState};
    for (int tick = 0; tick < 5; ++tick) {
        game.Step();
        states.push_back(gGameState);
    }
    EXPECT_THAT(states, ElementsAre(0, 3, 4, 7, 8, 9));
    game.Step(5);
    ASSERT_EQ(gGameState, GAMESTATE_MAIN_MENU);
    EXPECT_FALSE(Game_SaveForScript(SaveReason::Checkpoint));

    // Entering the game takes two ticks: the first ends with a loading picture on the screen, and
    // the load itself waits for the second. Were both done in one, the player would look at the
    // old picture while the level loads.
    gAfterNextFrame = [] { FrontEnd_EnterGame(gFrontEnd); };
    game.Step();
    EXPECT_EQ(gGameState, GAMESTATE_START_GAME);
    EXPECT_NE(FindLoadingPicture(game.Capture()), 0);
    game.Step();
    EXPECT_EQ(gGameState, GAMESTATE_IN_GAME);
    game.Step(3);
    // OpenGL keeps an error until it is asked for, so one look at the end also tells of calls made
    // in earlier frames.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Shell, TheMenuStopsGameTimeAndRaisesTheFrameRate) {
    test::GameFixture game({.device = "x86_64", .pixels = false});
    game.StartNewGame();
    game.Step(2);
    EXPECT_EQ(Desktop::GetPreferredFrameRate(), 30);

    // The pause button works once the picture has faded in.
    ASSERT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    game.Press(Desktop::Button::Pause);
    ASSERT_TRUE(gFrontEnd.menuActive);
    const uint32_t time = CFrameTimer::gameTime;
    const uint32_t frames = gGameFrameCount;
    game.Step(10);
    // Game time stands still while frames go on being counted, so the menu is drawn but the world
    // does not move.
    EXPECT_EQ(CFrameTimer::gameTime, time);
    EXPECT_EQ(gGameFrameCount, frames + 10);
    EXPECT_EQ(Desktop::GetPreferredFrameRate(), 60);

    game.Press(Desktop::Button::Pause);
    ASSERT_FALSE(gFrontEnd.menuActive);
    game.Step(2);
    EXPECT_GT(CFrameTimer::gameTime, time);
    EXPECT_EQ(Desktop::GetPreferredFrameRate(), 30);
}

TEST(Shell, EveryRestartLeavesThePoolsAsTheLastDid) {
    // A placed thing near the player is an object or a dummy according to which slices of the pools the population
    // has looked at since the restart, and each round trip moves it to another slot; so only their sum is fixed,
    // beside the objects that stand for no dummy at all. The list nodes that the two forms take differ as well, and
    // are checked against what the lists hold instead.
    const auto countPools = [] {
        const test::PoolUsage usage = test::ReadPoolUsage();
        return std::array{usage.peds, usage.vehicles, usage.looseObjects, usage.objects + usage.dummies,
                          CPools::BuildingPool->CountUsed()};
    };
    const auto countPlayers = [] {
        int players = 0;
        // Goes through the whole pool, so a player left over from an earlier game would be counted
        // beside the new one.
        for (const CPed* ped : CPools::PedPool->Descending()) {
            players += ped->IsPlayer() ? 1 : 0;
        }
        return players;
    };
    test::GameFixture game({.pixels = false});
    game.StartNewGame();
    // The counts are taken after a restart and not after the first start, since it is restarts
    // that are compared with one another.
    game.StartNewGame();
    const auto counts = countPools();
    for (int restart = 0; restart < 20; ++restart) {
        // In no sector, so that only the pool knows of it.
        ASSERT_NE(new CObject, nullptr);
        // The restart has to find the stray object by way of the pool and free it. If it did not,
        // the counts would be one higher after the first round and twenty higher after the last.
        game.StartNewGame();
        ASSERT_EQ(gGameState, GAMESTATE_IN_GAME);
        ASSERT_EQ(countPools(), counts);
        ASSERT_TRUE(test::audit::ListsMatchPools("restart " + std::to_string(restart)));
        ASSERT_EQ(countPlayers(), 1);
    }
}

TEST(Shell, TheLoadingImageStaysWhileAskedForAndThenMovesOn) {
    // A device that draws fewer pixels than the window has.
    test::GameFixture game({.device = "AndroidLow"});
    game.StepToState(GAMESTATE_MAIN_MENU);
    // Asks for the picture in one tick and tells which one was on the screen. Calls in successive
    // ticks count as one showing; a tick without a request ends it.
    const auto showForOneTick = [&] {
        gAfterNextFrame = [] { LoadingImage_Show(true, 0.0f); };
        game.Step();
        return FindLoadingPicture(game.Capture());
    };
    const int first = showForOneTick();
    // A 0 would also let the later sum come out as picture 1, so it is ruled out first.
    ASSERT_NE(first, 0);
    EXPECT_EQ(showForOneTick(), first);
    game.Step();
    EXPECT_EQ(FindLoadingPicture(game.Capture()), 0);
    // The tick without a request ended the showing, so the next picture's turn has come. After the
    // last one, the remainder is 0 and the count starts again at 1.
    EXPECT_EQ(showForOneTick(), first % kNumLoadingPictures + 1);

    gAfterNextFrame = [] { LoadingScreen_DrawForLevel(); };
    game.Step();
    EXPECT_NE(FindLoadingPicture(game.Capture()), 0) << "the game's own picture is stretched over the whole window";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Shell, TheIntroPlaysToItsEndButNotInTheBackground) {
    test::GameFixture game({.movies = true});
    game.StepToState(GAMESTATE_INTRO_PLAYING);
    game.Step();
    EXPECT_LT(Brightness(game.Capture()), 20);
    game.Step(30);
    EXPECT_GT(Brightness(game.Capture()), 100);

    game.Application().OnAppEvent(AppEvent::EnterBackground);
    // These 200 ticks must not count for the movie. In the foreground it has run for 31 ticks, and
    // the next 55 make 86, at which it still plays; at 98 it is over. Had the background counted,
    // it would have ended long before.
    game.Step(200);
    game.Application().OnAppEvent(AppEvent::EnterForeground);
    game.Step(55);
    EXPECT_EQ(gGameState, GAMESTATE_INTRO_PLAYING);
    game.Step(12);
    EXPECT_EQ(gGameState, GAMESTATE_MAIN_MENU);
}

TEST(Shell, ATapSkipsTheIntro) {
    test::GameFixture game({.movies = true});
    game.Step(10);
    game.Tap(0.5f, 0.5f);
    // The states of the start count upwards, so a greater one means that the intro lies behind.
    EXPECT_GT(gGameState, GAMESTATE_INTRO_PLAYING);
    EXPECT_FALSE(Movie_IsPlaying());
}

TEST(Shell, TheOffScreenTargetsDoNotChangeThePicture) {
    test::GameFixture game;
    game.StartNewGame();
    game.Step(20);
    // Holds still whatever could make the two pictures differ: time is paused, the fade is off,
    // and the camera looks level along y from 20 above the origin. What remains is whether the
    // frame goes through the off-screen targets.
    const auto drawWith = [&](bool effects) {
        CFrameTimer::SetUserPause();
        gCamera.m_matrix = CMatrix();
        gCamera.m_forward2D = {0.0f, 1.0f};
        gSceneCamera->frame->Transform({{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 20}}, SceneCombine::Replace);
        gCamera.UpdateViewMatrix();
        gCamera.m_fading = false;
        gCamera.m_fadeAlpha = 0.0f;
        gGraphicsSettings.effectsOn = effects;
        game.Step(2);
        return game.Capture();
    };
    const Desktop::Picture direct = drawWith(false);
    const Desktop::Picture copied = drawWith(true);
    // Shows that the second picture did go by way of the copied scene; otherwise two direct
    // pictures would be compared.
    EXPECT_NE(GetCapturedScene(), nullptr);
    // Two black pictures would be alike too.
    EXPECT_GT(Brightness(direct), 100) << "the sky is drawn";
    // Gives 1 or 0 as an int, so that the sum below counts pixels. Each channel may differ by 24.
    const auto alike = [](const Desktop::Pixel& a, const Desktop::Pixel& b) -> int {
        return bool(ColourIs(a, b[0], b[1], b[2], 24));
    };
    const int same =
        std::transform_reduce(direct.pixels.begin(), direct.pixels.end(), copied.pixels.begin(), 0, std::plus(), alike);
    // More than nine tenths have to agree: of 307200 pixels in a 640 by 480 frame, at least
    // 276481.
    EXPECT_GT(same, std::ssize(direct.pixels) * 9 / 10);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(Shell, AScopeDrawsTheBarsOfItsWeapon) {
    test::GameFixture game;
    game.StartNewGame();
    game.Step(20);
    CPlayerPed* player = GetCurrentPlayerPed();
    ASSERT_NE(player, nullptr);
    // Paused, the world update stops before the camera would choose its own view again.
    CFrameTimer::SetUserPause();
    gCamera.m_fading = false;
    gCamera.m_fadeAlpha = 0.0f;

    /// At a height of the 448-line screen, in its middle third: the radar and the buttons are drawn over the bars.
    const auto isBlackRow = [](const Desktop::Picture& frame, float y) {
        const int row = static_cast<int>(y * static_cast<float>(frame.height) / 448.0f);
        for (int x = frame.width / 3; x < frame.width * 2 / 3; ++x) {
            const Desktop::Pixel pixel = frame.At(x, row);
            if (pixel[0] + pixel[1] + pixel[2] > 12) {
                return false;
            }
        }
        return true;
    };
    struct Case {
        WeaponType weapon;
        eCamMode mode;
        bool launcherBars; ///< Down to line 44 and up from line 394.
        bool rifleBars;    ///< Down to line 14 and up from line 434.
    };
    // The weapon and the camera's mode both matter: a rocket launcher seen from a vehicle's camera
    // has no bars, and neither has a sniper's view without a weapon.
    constexpr Case kCases[] = {
        {WeaponType::Rocket, eCamMode::RocketLauncher, true, true},
        {WeaponType::Rocket, eCamMode::MovingSniper, true, true},
        {WeaponType::SniperRifle, eCamMode::Sniper, false, true},
        {WeaponType::LaserScope, eCamMode::PhotoCamera, false, true},
        {WeaponType::Rocket, eCamMode::CloseVehicle, false, false},
        {WeaponType::Unarmed, eCamMode::Sniper, false, false},
    };
    const WeaponType ownWeapon = player->CurrentWeapon().type;
    for (const Case& test : kCases) {
        player->CurrentWeapon().type = test.weapon;
        gCamera.ActiveView().mode = test.mode;
        game.Step(2);
        const Desktop::Picture frame = game.Capture();
        const int index = static_cast<int>(&test - kCases);
        EXPECT_EQ(isBlackRow(frame, 30.0f) && isBlackRow(frame, 410.0f), test.launcherBars) << index;
        EXPECT_EQ(isBlackRow(frame, 8.0f) && isBlackRow(frame, 440.0f), test.rifleBars) << index;
    }
    // Just the type was exchanged, and the rest of the weapon is still the player's own, so the
    // type goes back before the game ends.
    player->CurrentWeapon().type = ownWeapon;
}

TEST(Shell, LosingTheNetworkSignsThePlayerOutAtTheNextFiveSeconds) {
    test::FakeOnlineService service;
    service.accountId = "42";
    test::GameFixture game({.language = "de", .pixels = false});
    game.Step(160);
    service.reachable = false;
    // The network goes after tick 160. Up to tick 295 nothing is asked, so the loss is not acted
    // upon at once. By tick 495 there has been one request, in the player's language, and staying
    // offline has not repeated it.
    game.Step(135);
    EXPECT_TRUE(service.guiRequests.empty());
    game.Step(200);
    EXPECT_THAT(service.guiRequests, ElementsAre("de"));
}

TEST(Shell, LoadsTheTextsOfThePreferredLanguageOrEnglish) {
    const test::GameFixture game;
    // The region is left out of account, so es-MX gets the Spanish texts. A language without texts
    // here falls back to English.
    const std::pair<const char*, std::u16string_view> cases[] = {
        {"de", u"Der Anfang"}, {"pt-BR", u"The Beginning"}, {"es-MX", u"El comienzo"}, {"ko", u"The Beginning"}};
    const LogCapture log;
    for (const auto& [code, title] : cases) {
        Desktop::OverridePreferredLanguage(code);
        Game_DetectLanguage();
        EXPECT_TRUE(CText::LookupGlobal("ITBEG") == title) << code;
    }
    // The system's language is still told as Korean, although the texts are English. This call
    // looks at the preferred language itself, which makes the second "ko" in the log.
    EXPECT_EQ(System_GetLanguageCode(), SystemLanguage::Korean);
    // Each look at the preferred language names its first two letters.
    EXPECT_THAT(log.lines, ElementsAre("LANGUAGE de", "LANGUAGE pt", "LANGUAGE es", "LANGUAGE ko", "LANGUAGE ko"));
}

TEST(Shell, TheLinkAnswerIsReadFromItsWordsSuccessFirst) {
    struct Case {
        const char* url;
        bool pending;
        std::string result; ///< Empty when nothing is to change.
    };
    // The words are looked for anywhere in the address, in capitals or not. "unsuccessful" holds
    // "success", which comes before "cancel" and "failed", so the third address is a success.
    // "done" is none of the words and leaves the link pending. The https address shows that an
    // answer is taken even when no link is pending.
    const Case cases[] = {
        {"razererovivureravor://?linkStatus=SUCCESS", true, "SUCCESS"},
        {"RAZEREROVIVURERAVOR://done?a=1&LINKSTATUS=success#top", true, "SUCCESS"},
        {"razererovivureravor://?linkStatus=cancel&note=failed&then=unsuccessful", true, "SUCCESS"},
        {"razererovivureravor://?linkStatus=Cancelled&note=FAILED", true, "FAILED"},
        {"razererovivureravor://?linkStatus=CANCEL", true, "FAILED"},
        {"https://example.org/?linkStatus=SUCCESS", false, "SUCCESS"},
        {"razererovivureravor://?linkStatus=done", true, ""},
    };
    const LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The holder's values are static, so an answer from the case before would otherwise still
        // be there.
        LinkAccountHolder::setLinkAccountResult("");
        LinkAccountHolder::setLinkingAccounts(c.pending);
        // True is for success alone: a failed link is noted as a result, but the call still
        // returns false.
        EXPECT_EQ(AppDelegate::OpenUrl(c.url), c.result == "SUCCESS");
        EXPECT_EQ(LinkAccountHolder::linkAccountResult(), c.result);
        EXPECT_EQ(LinkAccountHolder::isLinkingAccounts(), c.pending && c.result.empty());
    }

    test::GameFixture game;
    LinkAccountHolder::setLinkingAccounts(true);
    // The player is back in the game while the link still waits for an answer, and that counts as
    // a failure.
    game.Application().OnAppEvent(AppEvent::BecomeActive);
    EXPECT_EQ(LinkAccountHolder::linkAccountResult(), "FAILED");
    EXPECT_FALSE(LinkAccountHolder::isLinkingAccounts());
}

TEST(Shell, TheOverlayCombinesBrightnessAndFade) {
    constexpr RgbaColour kRed(200, 0, 0);
    EXPECT_EQ(GetOverlayColour(336, kRed, 0), RgbaColour(0, 0, 0, 0));
    EXPECT_EQ(GetOverlayColour(0, kRed, 0), RgbaColour(0, 0, 0, 253));
    // At 256 no darkness is left, since 256 * 256 / 256 is already more than 255, so the full fade
    // shows its red undimmed.
    EXPECT_EQ(GetOverlayColour(256, kRed, 255), RgbaColour(200, 0, 0, 255));
    // 255 - 156 * 156 / 256 = 160, and 160 * 15 / 64 = 37 more; the red is halved by as much darkness as fade.
    EXPECT_EQ(GetOverlayColour(156, kRed, 100), RgbaColour(100, 0, 0, 197));
}

} // namespace
