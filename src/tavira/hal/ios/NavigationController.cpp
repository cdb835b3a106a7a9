/*
 * Brings up the account service once and then feeds it fixed ticks taken from the host's frame
 * time. The first initGame records the screen size, registers the platform objects, sets the
 * language and paths, shows a splash and only then enters the service's main. From then on update
 * gathers seconds and calls TaviraTick at most once per frame. The first controller made is also
 * reachable through a file-wide pointer that does not own it.
 */
#include "tavira/hal/ios/NavigationController.h"

#include "desktop/Keychain.h"
#include "desktop/System.h"
#include "desktop/views/NativeWebView.h"
#include "desktop/views/ViewWindow.h"
#include "platform/Paths.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/ios/LinkAccountHolder.h"
#include "tavira/hal/ios/ViewController.h"
#include "tavira/hal/ios/iosDebug.h"
#include "tavira/hal/ios/iosLinkAccounts.h"
#include "tavira/hal/ios/iosResourceManager.h"
#include "tavira/hal/ios/iosSecureData.h"
#include "tavira/hal/ios/iosTime.h"
#include "tavira/hal/ios/iosViewFactoryImpl.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// The service of the keyring items: the companion application's identifier.
constexpr const char* kCredentialService = "org.halden.companion";
constexpr const char* kAssetFolderName = "/Tavira";
constexpr const char* kFirstLanguage = "en";
constexpr const char* kAppVersion = "1.0";
// A desktop window has one pixel to the point.
constexpr float kScreenScale = 1.0f;
constexpr float kRetinaScale = 2.0f;

void recordScreenSize(int width, int height) {
    hal::Size size(static_cast<float>(width), static_cast<float>(height));
    // Both scales are constants and differ, so the size stays that of the window: 1280 by 720 is
    // recorded unchanged.
    if (kScreenScale == kRetinaScale) {
        hal::debugPrint("RETINA DISPLAY");
        size = hal::Size(size.width * kRetinaScale, size.height * kRetinaScale);
    } else {
        hal::debugPrint("*NOT* RETINA DISPLAY");
    }
    hal::screenSize = size;
}

void registerPlatformServices(const hal::Size& screen) {
    auto factory = std::make_shared<iosViewFactoryImpl>();
    // Takes the size that recordScreenSize has just stored, so that call has to come first.
    factory->setScreenSize(screen);
    ViewFactoryHolder::SetFactory(factory);
    ResourceManagerHolder::SetResourceManager(std::make_shared<iosResourceManagerImpl>());
    LinkAccountHolder::set(std::make_shared<iosLinkAccountsImpl>());
    DebugHolder::Set(std::make_shared<iosDebugImpl>());
    SecureDataHolder::Set(std::make_shared<iosSecureDataImpl>(Desktop::OpenCredentialStore(kCredentialService)));
    iosTimeHolder::Set(std::make_shared<iosTimeImpl>());
}

/// "pt-BR" gives "pt" and "BR"; a code without a region gives no country.
void setDesktopLanguage() {
    const std::string preferred = Desktop::GetPreferredLanguage();
    // Either separator is accepted, so "de_AT" splits like "de-AT".
    const size_t separator = preferred.find_first_of("-_");
    const std::string country = separator != std::string::npos ? preferred.substr(separator + 1) : std::string();
    hal::Main::setLanguage(preferred.substr(0, 2), country);
}

std::string bundleFolder() {
    std::string folder = Platform::GetBundlePath();
    // Trailing slashes go because the asset folder's name brings its own; "/app//" becomes "/app",
    // and a lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

/// The window's first view: the studio's mark on black with a spinner, until the service's first screen replaces it.
void showBootSplash() {
    Desktop::ViewWindow* views = iosHostWindow();
    if (views == nullptr) {
        return;
    }
    auto splash = std::make_shared<iosSplashViewController>();
    splash->constructForBootScreen();
    views->PushController(splash);
}

iosNavigationController* gMainNavigationController = nullptr;

} // namespace

iosNavigationController::iosNavigationController() {
    // The first controller stays the main one; a later one neither replaces it nor clears the
    // pointer when it goes.
    if (gMainNavigationController == nullptr) {
        gMainNavigationController = this;
    }
}

iosNavigationController::~iosNavigationController() {
    if (gMainNavigationController == this) {
        gMainNavigationController = nullptr;
    }
}

iosNavigationController* iosNavigationController::getMainNavigationController() {
    return gMainNavigationController;
}

void iosNavigationController::initGame(TaviraDelegate& delegate, int width, int height) {
    // A repeated call only enters main with the new delegate; its width and height are ignored.
    if (bInitialised) {
        hal::Main::main(&delegate);
        return;
    }
    // Set before the service starts, because the delegate may be called from inside main and a
    // nested initGame must not register everything twice.
    bInitialised = true;
    recordScreenSize(width, height);
    registerPlatformServices(hal::screenSize);
    hal::Main::setLanguage(kFirstLanguage, kFirstLanguage);
    setDesktopLanguage();
    hal::Main::setResourcePath(bundleFolder() + kAssetFolderName);
    hal::Main::setAppVersion(kAppVersion);
    // The agent text that a new web view sends.
    hal::Main::setUserAgent(Desktop::NativeWebView::kDefaultUserAgent);
    // Pushed before main runs, so that any screen the service pushes from there lands above the
    // splash.
    showBootSplash();
    hal::Main::main(&delegate);
    // Until main has returned, update does nothing, so no tick can reach a service that is still
    // starting.
    timerRunning = true;
}

void iosNavigationController::update(double seconds) {
    if (!timerRunning) {
        return;
    }
    sinceTick += seconds;
    if (sinceTick < kTickSeconds) {
        return;
    }
    // Like a repeating timer, a late tick does not fire again for the time it missed.
    sinceTick = std::fmod(sinceTick - kTickSeconds, kTickSeconds);
    TaviraTick();
}

void iosNavigationController::TaviraTick() {
    // The service is told the fixed step and not the real time, so after a 0.35 s frame its clock
    // has moved by only 0.1 s.
    hal::Main::update(static_cast<float>(kTickSeconds));
}

void iosNavigationController::resignFirstResponder() {
    Desktop::ViewWindow* views = iosHostWindow();
    // The top controller may be of another kind, or there may be none; the cast then gives null
    // and no field is touched.
    auto* top = views != nullptr ? dynamic_cast<iosViewController*>(views->TopController()) : nullptr;
    if (top == nullptr) {
        return;
    }
    if (Desktop::NativeView* field = iosViewController::getTextFieldSubViewFirstResponder(top->View().get())) {
        field->ResignFirstResponder();
    }
}
