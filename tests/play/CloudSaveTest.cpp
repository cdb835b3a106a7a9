// Cloud saves in the whole game against the loopback account service. A save made in a cloud slot in one run comes
// back, after signing in, to a run with an empty user folder; a service that drops or stalls its answers costs no
// local save and does not hold the game up; a save made while the service is busy goes up once it is free; a sign-in
// that the service trickles ends at its deadline, and the game can still be played without an account.

#include "tavira/tvbackend/CloudSave.h"
#include "desktop/InputEvent.h"
#include "desktop/views/ViewWindow.h"
#include "host/AppDelegate.h"
#include "host/GameState.h"
#include "host/GameTick.h"
#include "host/HostBridge.h"
#include "host/save/SaveGame.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/AccountScreens.h"
#include "support/AccountServiceFixture.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "tavira/Tavira.h"
#include "tavira/TaviraServices.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/common/TextInput.h"
#include "tavira/hal/ios/iosTextInput.h"
#include "tavira/hal/ios/iosViewFactory.h"
#include "tavira/hal/ios/iosViewImpl.h"
#include "tavira/screens/SignIn.h"
#include "tavira/screens/SignUp.h"
#include "tavira/tvbackend/Util.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kCloudSlot = kFirstCloudSlot;
constexpr int32_t kLocalSlot = 0;
constexpr int32_t kSavedMoney = 4321;
constexpr int32_t kLaterMoney = 77;
constexpr int32_t kNewestMoney = 909;
/// Long enough to save while the service waits, short enough for the failed request to end within the test.
constexpr int kHoldSeconds = 3;
constexpr const char* kEmail = "skipper@example.net";
constexpr const char* kPassword = "salt and tar 9";
/// Far longer than the scenario takes: the upload is still waiting when the game has gone on.
constexpr int kStallSeconds = 120;
/// A loopback answer comes within a few frames, but the server is another process on a busy machine.
constexpr int kWaitFrames = 3000;
constexpr int kPressFrames = 3;
constexpr int kSettleFrames = 24;

// The keyring would carry the login from one run to the next; each run types it.
constexpr const char* kKeyringVariables[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};

/// Steps until the condition holds, giving the server in the other process a moment between frames.
bool WaitFor(test::GameFixture& game, const std::function<bool()>& done, int frames = kWaitFrames) {
    return game.StepUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return done();
        },
        frames);
}

void TypeInto(hal::View& field, const std::string& text) {
    iosView* platform = ViewFactoryHolder::GetFactory()->getView(field.getPlatformHandle());
    auto* input = dynamic_cast<iosTextInputImpl*>(platform);
    ASSERT_NE(input, nullptr);
    input->raw()->InsertText(text);
}

void TapAccountButton(test::GameFixture& game, const std::string& captionKey) {
    const std::optional<Desktop::ViewRect> button =
        test::FindAccountButton(hal::Localisation::getStringForKey(captionKey.c_str()));
    ASSERT_TRUE(button) << captionKey;
    const Desktop::ViewSize window = test::AccountWindowSize();
    const auto x = static_cast<float>(std::clamp((button->x + button->width / 2.0) / window.width, 0.0, 1.0));
    const auto y = static_cast<float>(std::clamp((button->y + button->height / 2.0) / window.height, 0.0, 1.0));
    game.Post(Desktop::TouchEvent{0, Desktop::TouchPhase::Began, x, y});
    game.Step(kPressFrames);
    game.Post(Desktop::TouchEvent{0, Desktop::TouchPhase::Ended, x, y});
    game.Step(kPressFrames);
}

void WaitForSignInPage(test::GameFixture& game) {
    // A button takes no tap in the clock's first half second.
    game.Step(kSettleFrames);
    const bool shown = WaitFor(game, [] {
        const Desktop::ViewWindow* views = iosHostWindow();
        return views != nullptr && !views->IsAnimating() && test::FindSkipButton().has_value();
    });
    ASSERT_TRUE(shown) << "the sign-in page does not show";
}

/// The account is made through the service's own request, as the sign-up pages would end.
void CreateAccount(test::GameFixture& game) {
    struct Created final : TvCreateAccountDelegate {
        void createAccountFailed(int32_t code) override { result = code; }
        void createAccountSucceeded() override { result = 1; }
        int32_t result = 0;
    } created;
    TaviraServices::instance().createAccount(kEmail, kPassword, "Skipper", "05/17/1990", "GB", 0, &created);
    const bool answered = WaitFor(game, [&] { return created.result != 0; });
    TaviraServices::instance().withdraw(&created);
    ASSERT_TRUE(answered);
    ASSERT_EQ(created.result, 1);
}

/// Types the login on the sign-in page and taps its button, as a player does; ends with the game in front.
void SignIn(test::GameFixture& game) {
    auto* page = static_cast<TaviraSignIn*>(Tavira::instance()->getScreen(TAVIRA_SCREEN_SIGN_IN));
    ASSERT_NE(page, nullptr);
    // A tap before the country list is in would be refused with the country alert.
    ASSERT_TRUE(WaitFor(game, [] {
        auto* signUp = static_cast<TaviraSignUp*>(Tavira::instance()->getScreen(TAVIRA_SCREEN_SIGN_UP));
        return signUp != nullptr && signUp->countriesLoaded;
    })) << "the country list does not come";
    TypeInto(*page->getEmailInput(), kEmail);
    TypeInto(*page->getPasswordInput(), kPassword);
    TapAccountButton(game, "SignInSignInButtonKey");
    ASSERT_TRUE(WaitFor(game, [&] { return Account_IsSignedIn() && !game.Application().TaviraGuiActive(); }))
        << "the sign-in does not reach the game";
}

test::GameSettings SignedInGame(const test::TempDir& user) {
    return {.userFolder = user.Path(), .pixels = false, .skipSignIn = false};
}

void StartSignedIn(test::GameFixture& game, bool newAccount) {
    for (const char* variable : kKeyringVariables) {
        unsetenv(variable);
    }
    WaitForSignInPage(game);
    if (newAccount) {
        CreateAccount(game);
    }
    SignIn(game);
}

/// Saves from inside a tick, as the save pages do.
bool SaveNow(test::GameFixture& game, int32_t slot) {
    bool saved = false;
    gAfterNextFrame = [&] { saved = SaveGame_SaveToSlot(slot); };
    game.Step();
    return saved;
}

/// Saves once the cloud module has finished what it was doing: it takes one transfer at a time.
bool SaveToSlot(test::GameFixture& game, int32_t slot) {
    return WaitFor(game, [] { return !cloudsaveIsBusy(); }) && SaveNow(game, slot);
}

/// The sign-in page signs in only once the country list is in.
bool StartService(const test::AccountServiceFixture& service) {
    if (!service.Ready()) {
        return false;
    }
    service.WritePublicFile("global/tv/countries/en.xml",
                            R"(<Countries><Status>1</Status><Country Code="GB" Name="United Kingdom"/></Countries>)");
    return true;
}

int CountInLog(const test::AccountServiceFixture& service, const std::string& text) {
    const std::string log = service.RequestLog();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
        ++count;
    }
    return count;
}

/// Uploads of the first cloud slot that the server took in whole; a stalled one never gets so far.
int UploadsSeen(const test::AccountServiceFixture& service) {
    return CountInLog(service, "file:save0.save:");
}

/// Whether the server has read an upload of exactly the slot's file as it is now: an upload's boundary is the SHA-1 of
/// its bytes. A held request is logged without its fields.
bool ServerReadTheSlotFile(const test::AccountServiceFixture& service, const test::TempDir& user) {
    const std::vector<uint8_t> file = user.Read(SaveGame_MakeSlotFileName(kCloudSlot).value());
    std::array<char, 41> digest{};
    tvSha1Hex(file.data(), file.size(), digest);
    const std::string read = std::string("boundary=----") + digest.data() + R"("], "fields")";
    return service.RequestLog().find(read) != std::string::npos;
}

/// Starts a request that the server holds for a while and then drops; the later ones go through.
void HoldRequest(test::GameFixture& game, const test::AccountServiceFixture& service,
                 const std::function<void()>& start) {
    const int held = CountInLog(service, "\"stalled\"");
    service.SetFaults(R"({"stall": )" + std::to_string(kHoldSeconds) + "}");
    start();
    ASSERT_TRUE(WaitFor(game, [&] { return CountInLog(service, "\"stalled\"") > held; }));
    service.SetFaults("{}");
}

/// Whether any file under the folder holds the text.
bool FolderHolds(const std::filesystem::path& folder, const std::string& text) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (content.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(Play, ACloudSaveComesBackToAnEmptyUserFolderAfterSigningIn) {
    test::AccountServiceFixture service;
    ASSERT_TRUE(StartService(service)) << "the loopback account service did not start";
    const test::TempDir firstUser;
    ASSERT_TRUE(test::RunInChildProcess([&] {
        // The password is typed, sent and remembered, and goes into no line that the game prints and no file.
        testing::internal::CaptureStderr();
        {
            test::GameFixture game(SignedInGame(firstUser));
            StartSignedIn(game, true);
            game.StartNewGame();
            GetCurrentPlayerInfo().money = kSavedMoney;
            ASSERT_TRUE(SaveToSlot(game, kCloudSlot));
            ASSERT_TRUE(WaitFor(game, [&] { return UploadsSeen(service) == 1 && !cloudsaveIsBusy(); }));
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr().find(kPassword), std::string::npos);
        EXPECT_FALSE(FolderHolds(firstUser.Path(), kPassword));
    }));

    const test::TempDir secondUser;
    test::GameFixture game(SignedInGame(secondUser));
    StartSignedIn(game, false);
    ASSERT_TRUE(WaitFor(game, [] { return SaveGame_GetSlotState(kCloudSlot) == SaveSlotState::Valid; }))
        << "the cloud's copy does not reach the new user folder";
    ASSERT_TRUE(game.LoadGame(kCloudSlot));
    game.Step(30);
    EXPECT_EQ(GetCurrentPlayerInfo().money, kSavedMoney);
}

TEST(Play, AServiceThatDropsOrStallsCostsNoLocalSaveAndHoldsNothingUp) {
    test::AccountServiceFixture service;
    ASSERT_TRUE(StartService(service)) << "the loopback account service did not start";
    const test::TempDir user;
    test::GameFixture game(SignedInGame(user));
    StartSignedIn(game, true);
    game.StartNewGame();
    GetCurrentPlayerInfo().money = kSavedMoney;
    ASSERT_TRUE(SaveToSlot(game, kLocalSlot));

    // Dropped: the upload fails, the local copy of the cloud slot is the one just saved.
    service.SetFaults(R"({"drop": true})");
    GetCurrentPlayerInfo().money = kLaterMoney;
    ASSERT_TRUE(SaveToSlot(game, kCloudSlot));
    ASSERT_TRUE(WaitFor(game, [&] { return !cloudsaveIsBusy(); }));

    // Stalled: the game goes on playing while the upload waits for an answer.
    service.SetFaults(R"({"stall": )" + std::to_string(kStallSeconds) + "}");
    ASSERT_TRUE(SaveToSlot(game, kCloudSlot));
    ASSERT_TRUE(WaitFor(game, [&] { return service.RequestLog().find("\"stalled\"") != std::string::npos; }));
    const auto before = GetCurrentPlayerPed()->GetPosition();
    game.SetStick(0.0f, -1.0f);
    game.Step(60);
    game.SetStick(0.0f, 0.0f);
    const auto after = GetCurrentPlayerPed()->GetPosition();
    EXPECT_GT(std::hypot(after.x - before.x, after.y - before.y), 1.0f) << "the player does not walk while it waits";
    EXPECT_TRUE(cloudsaveIsBusy()) << "the stalled upload ended before the game went on";
    EXPECT_TRUE(Game_IsInGame());

    SaveGame_ScanSlots();
    EXPECT_EQ(SaveGame_GetSlotState(kLocalSlot), SaveSlotState::Valid);
    EXPECT_EQ(SaveGame_GetSlotState(kCloudSlot), SaveSlotState::Valid);
    service.SetFaults("{}");
    ASSERT_TRUE(game.LoadGame(kCloudSlot));
    game.Step(30);
    EXPECT_EQ(GetCurrentPlayerInfo().money, kLaterMoney);
    ASSERT_TRUE(game.LoadGame(kLocalSlot));
    game.Step(30);
    EXPECT_EQ(GetCurrentPlayerInfo().money, kSavedMoney);
}

TEST(Play, ASaveMadeWhileTheCloudIsBusyGoesUpWithoutAnotherSave) {
    test::AccountServiceFixture service;
    ASSERT_TRUE(StartService(service)) << "the loopback account service did not start";
    const test::TempDir firstUser;
    ASSERT_TRUE(test::RunInChildProcess([&] {
        test::GameFixture game(SignedInGame(firstUser));
        StartSignedIn(game, true);
        game.StartNewGame();
        ASSERT_TRUE(WaitFor(game, [] { return !cloudsaveIsBusy(); }));

        // A manifest holds the service.
        HoldRequest(game, service, [] { Account_StartCloudSync(); });
        GetCurrentPlayerInfo().money = kSavedMoney;
        ASSERT_TRUE(cloudsaveIsBusy());
        ASSERT_TRUE(SaveNow(game, kCloudSlot));
        ASSERT_TRUE(WaitFor(game, [&] { return ServerReadTheSlotFile(service, firstUser) && !cloudsaveIsBusy(); }))
            << "the save made during the manifest does not reach the cloud";

        // An upload that the server holds and then drops (which the HTTP client may send once more), and a newer save
        // made meanwhile.
        GetCurrentPlayerInfo().money = kLaterMoney;
        HoldRequest(game, service, [&] { ASSERT_TRUE(SaveNow(game, kCloudSlot)); });
        GetCurrentPlayerInfo().money = kNewestMoney;
        ASSERT_TRUE(cloudsaveIsBusy());
        ASSERT_TRUE(SaveNow(game, kCloudSlot));
        ASSERT_TRUE(WaitFor(game, [&] { return ServerReadTheSlotFile(service, firstUser) && !cloudsaveIsBusy(); }))
            << "the save made during the stalled upload does not reach the cloud";
    }));

    const test::TempDir secondUser;
    test::GameFixture game(SignedInGame(secondUser));
    StartSignedIn(game, false);
    ASSERT_TRUE(WaitFor(game, [] { return SaveGame_GetSlotState(kCloudSlot) == SaveSlotState::Valid; }));
    ASSERT_TRUE(game.LoadGame(kCloudSlot));
    game.Step(30);
    EXPECT_EQ(GetCurrentPlayerInfo().money, kNewestMoney);
}

TEST(Play, ASignInThatTricklesFailsAtItsDeadlineWithItsLineAndSkippingStillPlays) {
    constexpr long kDeadlineSeconds = 2;
    test::AccountServiceFixture service;
    ASSERT_TRUE(StartService(service)) << "the loopback account service did not start";
    const test::TempDir user;
    test::GameFixture game(SignedInGame(user));
    for (const char* variable : kKeyringVariables) {
        unsetenv(variable);
    }
    WaitForSignInPage(game);
    ASSERT_TRUE(WaitFor(game, [] { return !TaviraServices::instance().isGetCountriesPending(); }));

    // Two bytes a second would hold the spinner up for as long as the server went on.
    const test::ScopedHttpDeadline deadline(kDeadlineSeconds);
    service.SetFaults(R"({"trickle": 0.5})");
    auto* page = static_cast<TaviraSignIn*>(Tavira::instance()->getScreen(TAVIRA_SCREEN_SIGN_IN));
    ASSERT_NE(page, nullptr);
    TypeInto(*page->getEmailInput(), kEmail);
    TypeInto(*page->getPasswordInput(), kPassword);
    testing::internal::CaptureStderr();
    TapAccountButton(game, "SignInSignInButtonKey");
    const bool failed = WaitFor(game, [] { return hal::AlertBox::instance()->isShowing(); });
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(failed) << "the sign-in still waits long after its deadline";
    EXPECT_FALSE(Account_IsSignedIn());
    EXPECT_THAT(printed, testing::HasSubstr("Sign in failed! Message: -1 (ffffffff)\n"));
    EXPECT_THAT(printed, testing::HasSubstr("/gameservices/auth.asmx/CreateTicketTv3: timed out\n"));
    EXPECT_EQ(printed.find(kPassword), std::string::npos);

    service.SetFaults("{}");
    hal::AlertBox::instance()->dismiss();
    game.SkipSignIn();
    game.StartNewGame();
    game.Step(30);
    EXPECT_TRUE(Game_IsInGame());
}

} // namespace
