#include "host/AppDelegate.h"

#include "audio/device/SampleManager.h"
#include "audio/music/UserMusic.h"
#include "base/Log.h"
#include "base/StringUtil.h"
#include "desktop/Application.h"
#include "desktop/FrameLoop.h"
#include "desktop/InputEvent.h"
#include "desktop/Window.h"
#include "host/GameTick.h"
#include "host/GameViewController.h"
#include "host/HostBridge.h"
#include "host/Movies.h"
#include "platform/Paths.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/ios/LinkAccountHolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

/// The account screens' image catalogue, inside the bundle.
constexpr const char* kAccountCatalogue = "Tavira/json/taviraAssets.json";
constexpr const char* kJsonBlanks = " \t\r\n";
/// The address that the companion application opens to hand back an account link.
constexpr std::string_view kLinkUrl = "razererovivureravor://";

/// The catalogue is one JSON array. The account screens stop the run at any picture it lacks, so one that was cut
/// short is refused before they start: its brackets, counted outside strings, do not close at its end.
bool IsWholeCatalogue(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const size_t start = text.find_first_not_of(kJsonBlanks);
    if (start == std::string::npos || text[start] != '[') {
        return false;
    }
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            inString = escaped || c != '"';
            escaped = !escaped && c == '\\';
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && --depth == 0) {
            return text.find_first_not_of(kJsonBlanks, i + 1) == std::string::npos;
        }
    }
    return false;
}

void CompleteLink(const char* result, const char* completion) {
    LinkAccountHolder::setLinkAccountResult(result);
    LinkAccountHolder::onLinkComplete(completion);
    LinkAccountHolder::setLinkingAccounts(false);
}

void BecomeActive() {
    Game_OnAppResume();
    CSampleManager::Resume();
    UserMusic_OnEnterForeground();
    hal::Main::resume();
    // Back without an answer: the player has abandoned the link.
    if (LinkAccountHolder::isLinkingAccounts()) {
        AppDelegate::OpenUrl(std::string(kLinkUrl) + "?linkStatus=CANCEL");
    }
}

} // namespace

AppDelegate::AppDelegate(Desktop::Window& appWindow) : window(appWindow) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::Launch() {
    attribution = {HALDEN_ATTRIBUTION_TOKEN, "production"};
    // The account screens come first, and cannot run without their catalogue.
    const std::filesystem::path catalogue = std::filesystem::path(Platform::GetBundlePath()) / kAccountCatalogue;
    std::error_code error;
    if (!std::filesystem::is_regular_file(catalogue, error)) {
        LogError("%s: is not a bundle of this game: it has no %s", Platform::GetBundlePath().c_str(),
                 kAccountCatalogue);
        failed = true;
        return;
    }
    if (!IsWholeCatalogue(catalogue)) {
        LogError("%s: is empty or cut short", catalogue.c_str());
        failed = true;
        return;
    }
    StartTaviraGui();
}

void AppDelegate::StartTaviraGui() {
    // First, because the service may hand straight back.
    accountGuiActive = true;
    navigation.initGame(*this, window.GetWidth(), window.GetHeight());
}

void AppDelegate::StartMainGame() {
    accountGuiActive = false;
    if (game == nullptr && !failed) {
        game = GameViewController::Create(window);
        failed = game == nullptr;
    }
    if (failed) {
        Desktop::RequestQuit();
    }
}

void AppDelegate::signedIn() {
    // The game first: the scan of the save slots needs its folders and its texts.
    StartMainGame();
    if (!failed) {
        Account_OnSignedIn();
    }
}

void AppDelegate::startGui(std::string_view language) {
    hal::Main::setLanguage(std::string(language), hal::Main::getLocale());
    StartTaviraGui();
}

bool AppDelegate::OpenUrl(std::string_view url) {
    // The answer is whichever word the address holds, tried in the order success, failed, cancel, in any case.
    const std::string text = ToLower(url);
    if (text.find("success") != std::string::npos) {
        CompleteLink("SUCCESS", "SUCCESS");
        return true;
    }
    if (text.find("failed") != std::string::npos) {
        CompleteLink("FAILED", "FAILED");
    } else if (text.find("cancel") != std::string::npos) {
        CompleteLink("FAILED", nullptr);
    } else {
        LogError("error : invalid url data sent to openUrl function?!");
    }
    return false;
}

void AppDelegate::OnAudioInterruption(bool began) {
    if (began) {
        CSampleManager::Suspend();
    } else {
        CSampleManager::Resume();
    }
}

void AppDelegate::OnAudioRouteLost() {
    Movie_Pause(true);
}

void AppDelegate::OnAppEvent(Desktop::AppEvent event) {
    switch (event) {
    case Desktop::AppEvent::ResignActive:
        Game_OnAppPause();
        UserMusic_OnEnterBackground();
        CSampleManager::Suspend();
        navigation.resignFirstResponder();
        hal::Main::pause();
        break;
    case Desktop::AppEvent::EnterBackground:
        Game_OnAppPause();
        CSampleManager::Suspend();
        Movie_Pause(true);
        break;
    case Desktop::AppEvent::EnterForeground:
        Game_OnAppResume();
        CSampleManager::Resume();
        Movie_Pause(false);
        break;
    case Desktop::AppEvent::BecomeActive:
        BecomeActive();
        break;
    }
}

void AppDelegate::OnTouch(const Desktop::TouchEvent& touch) {
    if (IsGameInFront()) {
        game->OnTouch(touch);
    } else {
        navigation.onTouch(touch);
    }
}

void AppDelegate::OnText(std::string_view text) {
    if (accountGuiActive) {
        navigation.onText(text);
    }
}

void AppDelegate::OnTextComposition(std::string_view text) {
    if (accountGuiActive) {
        navigation.onTextComposition(text);
    }
}

void AppDelegate::OnEditKey(Desktop::EditKey key) {
    if (accountGuiActive) {
        navigation.onEditKey(key);
    }
}

void AppDelegate::OnWheel(const Desktop::WheelEvent& wheel) {
    if (accountGuiActive) {
        navigation.onWheel(wheel.x, wheel.y, wheel.dx, wheel.dy);
    }
}

void AppDelegate::Update(double seconds) {
    navigation.update(seconds);
    if (IsGameInFront()) {
        game->Update(seconds);
    }
}

void AppDelegate::Draw(double seconds) {
    if (IsGameInFront()) {
        game->Draw(seconds);
    } else {
        navigation.draw();
    }
}

void AppDelegate::WaitForWorkers() {
    if (game != nullptr) {
        game->WaitForWorkers();
    }
}
