#include "desktop/views/ViewWindow.h"
#include "host/AppDelegate.h"
#include "support/AccountScreens.h"
#include "support/GameFixture.h"
#include "tavira/hal/ios/ViewController.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/socket.h>

namespace {

// Every variable that could name a host, a secret or a keyring.
constexpr const char* kServiceVariables[] = {
    "HALDEN_SERVICE_DOMAIN",        "HALDEN_FILE_DOMAIN",
    "HALDEN_TITLE_SECRET",          "HALDEN_CA_FILE",
    "HALDEN_ACCOUNT_SITE",          "HALDEN_ACCOUNT_SITE_DEV",
    "HALDEN_ANALYTICS_TRACKING_ID", "HALDEN_ANALYTICS_COLLECT_URL",
    "DBUS_SESSION_BUS_ADDRESS",     "XDG_RUNTIME_DIR",
};

constexpr const char* kLanguages[] = {"en", "de", "es", "fr", "it", "ja", "ko", "ru"};

// A 16:9 window, where a tall button row would reach below the bottom.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The sign-in screen comes after five ticks of 0.1 s; one frame less than that is still the splash.
constexpr int kLastSplashFrame = 14;

/// Sockets of the internet families that the process holds.
int NetworkSockets() {
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        int domain = 0;
        socklen_t length = sizeof(domain);
        if (getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) == 0 && (domain == AF_INET || domain == AF_INET6)) {
            ++count;
        }
    }
    return count;
}

void ExpectInside(const Desktop::ViewRect& frame, const std::string& language) {
    EXPECT_GE(frame.x, 0.0) << language;
    EXPECT_GE(frame.y, 0.0) << language;
    EXPECT_LE(frame.x + frame.width, kWidth) << language;
    EXPECT_LE(frame.y + frame.height, kHeight) << language;
    EXPECT_GT(frame.width, 0.0) << language;
}

/// From launch to a second of play, with no service, no network and no keyring.
void SkipWithoutService(const std::string& language) {
    for (const char* variable : kServiceVariables) {
        unsetenv(variable);
    }
    test::GameFixture game({.width = kWidth, .height = kHeight, .language = language, .skipSignIn = false});
    int sockets = NetworkSockets();
    const auto step = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            game.Step();
            sockets += NetworkSockets();
        }
    };
    step(kLastSplashFrame);
    EXPECT_FALSE(test::FindSkipButton()) << language << ": the sign-in screen shows before 0.5 s";
    const auto* splash = dynamic_cast<const iosSplashViewController*>(iosHostWindow()->TopController());
    EXPECT_TRUE(splash != nullptr && splash->splashImage)
        << language << ": no splash picture before the sign-in screen";
    step(test::GameFixture::kFramesPerSecond - kLastSplashFrame);
    ASSERT_TRUE(game.Application().TaviraGuiActive()) << language;
    const std::optional<Desktop::ViewRect> skip = test::FindSkipButton();
    ASSERT_TRUE(skip) << language;
    ExpectInside(*skip, language);

    game.SkipSignIn();
    EXPECT_FALSE(game.Application().TaviraGuiActive()) << language;
    step(test::GameFixture::kFramesPerSecond);
    EXPECT_EQ(sockets, 0) << language;
}

TEST(Play, WithNoServiceTheSignInScreenSkipsToTheGameInEveryLanguage) {
    for (const char* language : kLanguages) {
        EXPECT_TRUE(test::RunInChildProcess([language] { SkipWithoutService(language); })) << language;
    }
}

} // namespace
