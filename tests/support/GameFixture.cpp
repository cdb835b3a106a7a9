#include "support/GameFixture.h"

#include "desktop/Controller.h"
#include "desktop/InputEvent.h"
#include "desktop/Screenshot.h"
#include "desktop/views/ViewWindow.h"
#include "frontend/menus/FrontEnd.h"
#include "host/AppDelegate.h"
#include "host/CommandLine.h"
#include "host/GameHost.h"
#include "host/GameState.h"
#include "host/GameTick.h"
#include "host/Movies.h"
#include "host/save/SaveGame.h"
#include "platform/Platform.h"
#include "support/AccountScreens.h"
#include "support/Paths.h"
#include "support/TempDir.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

/// For the leak sanitizer: the driver that draws nothing never frees its own memory, and the font library keeps its
/// configuration and the patterns it matched for the whole process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:libgallium\nleak:libfontconfig.so\n";
}

/// For the thread sanitizer: the sound library hands buffers to its mixing thread through its own
/// atomics, which the sanitizer cannot see in an uninstrumented library.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libopenal.so\n";
}

namespace test {
namespace {

/// Enough for a press to be noticed as a controller's, and then to count.
constexpr int kPressFrames = 3;
/// 0.8 s: more than the six ticks of 0.1 s before the sign-in screen shows, and than a button's 0.5 s guard.
constexpr int kSignInSettleFrames = 24;

LaunchOptions ToLaunchOptions(const GameSettings& settings, const TempDir& freshFolder) {
    LaunchOptions options;
    options.bundleFolder = settings.bundle.empty() ? SampleBundleDir() : settings.bundle;
    options.userFolder = settings.userFolder.empty() ? freshFolder.Path() : settings.userFolder;
    options.window = {.width = settings.width, .height = settings.height, .headless = true};
    options.language = settings.language;
    options.device = settings.device.empty() ? Platform::kDefaultMachineName : settings.device;
    return options;
}

} // namespace

GameFixture::GameFixture(const GameSettings& settings) {
    static bool used = false;
    if (std::exchange(used, true)) {
        throw std::logic_error("this process has run a game already; run each case by itself, as ctest does");
    }
    if (!settings.pixels) {
        setenv("GALLIUM_NOOP", "1", 1);
        // With its own thread, the driver that draws nothing crashes when a buffer is mapped.
        setenv("GALLIUM_THREAD", "0", 1);
    }
    gMoviesEnabled = settings.movies;
    host = GameHost::Create(ToLaunchOptions(settings, userFolder));
    if (host == nullptr) {
        throw std::runtime_error("the game does not start");
    }
    if (settings.skipSignIn) {
        SkipSignIn();
    }
}

void GameFixture::SkipSignIn() {
    if (!Application().TaviraGuiActive()) {
        return;
    }
    // The screen comes after a few ticks of the service, and a button takes no tap in the clock's first 0.5 s.
    Step(kSignInSettleFrames);
    const auto shown = [] {
        const Desktop::ViewWindow* views = iosHostWindow();
        return views != nullptr && !views->IsAnimating() && FindSkipButton().has_value();
    };
    if (!StepUntil(shown)) {
        throw std::runtime_error("the sign-in screen shows no skip button");
    }
    const Desktop::ViewRect skip = *FindSkipButton();
    const Desktop::ViewSize window = AccountWindowSize();
    const auto x = static_cast<float>(std::clamp((skip.x + skip.width / 2.0) / window.width, 0.0, 1.0));
    const auto y = static_cast<float>(std::clamp((skip.y + skip.height / 2.0) / window.height, 0.0, 1.0));
    Post(Desktop::TouchEvent{0, Desktop::TouchPhase::Began, x, y});
    Step(kPressFrames);
    Post(Desktop::TouchEvent{0, Desktop::TouchPhase::Ended, x, y});
    if (!StepUntil([this] { return !Application().TaviraGuiActive(); }, kFramesPerSecond)) {
        throw std::runtime_error("the skip button does not start the game");
    }
}

GameFixture::~GameFixture() = default;

void GameFixture::Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        host->GetFrameLoop().Step();
    }
}

bool GameFixture::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int frame = 0; frame < maxFrames && !condition(); ++frame) {
        Step();
    }
    return condition();
}

void GameFixture::StepToState(eGameState state) {
    if (!StepUntil([state] { return gGameState == state; })) {
        throw std::runtime_error("the game stays in state " + std::to_string(gGameState));
    }
}

void GameFixture::StartNewGame() {
    if (!Game_IsInGame()) {
        StepToState(GAMESTATE_MAIN_MENU);
    }
    LeaveMenu(false);
}

bool GameFixture::LoadGame(int32_t slot) {
    if (!Game_IsInGame()) {
        StepToState(GAMESTATE_MAIN_MENU);
    }
    if (!SaveGame_SelectLoadSlot(slot)) {
        return false;
    }
    LeaveMenu(true);
    return true;
}

void GameFixture::LeaveMenu(bool load) {
    // The requests may be raised only within a tick.
    gAfterNextFrame = [load] {
        FrontEnd_EnterGame(gFrontEnd);
        gFrontEnd.openRequest = false;
        gFrontEnd.loadPending = gSaveLoadPending = load;
    };
    Step();
    StepToState(GAMESTATE_IN_GAME);
    Step();
}

void GameFixture::Post(const Desktop::InputEvent& event) {
    host->GetFrameLoop().Post(event);
}

void GameFixture::Press(Desktop::Button button) {
    for (const bool down : {true, false}) {
        Post(Desktop::ButtonEvent{button, down});
        Step(kPressFrames);
    }
}

void GameFixture::Tap(float x, float y) {
    for (const Desktop::TouchPhase phase : {Desktop::TouchPhase::Began, Desktop::TouchPhase::Ended}) {
        Post(Desktop::TouchEvent{0, phase, x, y});
        Step(kPressFrames);
    }
}

void GameFixture::SetStick(float x, float y) {
    Post(Desktop::AxisEvent{Desktop::Axis::LeftX, x});
    Post(Desktop::AxisEvent{Desktop::Axis::LeftY, y});
}

Desktop::Picture GameFixture::Capture() const {
    return Desktop::CaptureFramebuffer(host->GetWindow().GetWidth(), host->GetWindow().GetHeight());
}

void GameFixture::SaveScreenshot(const std::string& path) const {
    EXPECT_TRUE(Desktop::SavePng(Capture(), path));
}

AppDelegate& GameFixture::Application() {
    return host->GetApplication();
}

bool RunInChildProcess(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        EXPECT_NO_THROW(body());
        std::fflush(nullptr);
        // Without unwinding: the folders that the test has made are still the parent's.
        _exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

namespace {

constexpr int kSkippedStatus = 77;
constexpr uid_t kNobody = 65534;

} // namespace

ChildOutcome RunWithoutRoot(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            SkipChild();
        }
        EXPECT_NO_THROW(body());
        std::fflush(nullptr);
        _exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return ChildOutcome::Failed;
    }
    const int code = WEXITSTATUS(status);
    return code == kSkippedStatus ? ChildOutcome::Skipped
                                  : (code == EXIT_SUCCESS ? ChildOutcome::Passed : ChildOutcome::Failed);
}

void SkipChild() {
    std::fflush(nullptr);
    _exit(kSkippedStatus);
}

} // namespace test
