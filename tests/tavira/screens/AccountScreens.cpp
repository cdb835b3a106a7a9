#include "AccountScreens.h"

#include "desktop/Http.h"
#include "desktop/Keychain.h"
#include "desktop/views/NativeButton.h"
#include "support/FakeHalPlatform.h"
#include "support/Paths.h"
#include "tavira/Tavira.h"
#include "tavira/hal/common/AlertBox.h"
#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/ios/iosDebug.h"
#include "tavira/hal/ios/iosResourceManager.h"
#include "tavira/hal/ios/iosSecureData.h"
#include "tavira/hal/ios/iosTime.h"
#include "tavira/hal/ios/iosViewFactoryImpl.h"
#include "tavira/hal/ios/iosViewImpl.h"
#include "tavira/screens/SignIn.h"
#include "tavira/screens/SignUp.h"

#include <chrono>
#include <thread>

namespace test {
namespace {

constexpr hal::Size kWindow = {1280.0f, 720.0f};
constexpr float kTickSeconds = 0.1f;
constexpr uint64_t kTickMilliseconds = 100;
// More than the half second that a button waits between taps.
constexpr uint64_t kTapGapMilliseconds = 600;

/// The flow screen is made once a run and keeps the platform objects it was made with: they last the run too.
struct RunPlatform {
    RunPlatform() {
        auto made = std::make_shared<iosViewFactoryImpl>();
        made->setScreenSize(kWindow);
        factory = made;
    }
    std::shared_ptr<iosViewFactory> factory;
    std::shared_ptr<iosResourceManager> resources = std::make_shared<iosResourceManagerImpl>();
    RecordingHost host;
};

RunPlatform& runPlatform() {
    static RunPlatform* const platform = new RunPlatform();
    return *platform;
}

} // namespace

AccountScreens::AccountScreens(const char* language, const char* locale)
    : host(runPlatform().host), clock(std::make_shared<FakeClock>()), debug(std::make_shared<FakeDebug>()),
      keyring(std::make_shared<Desktop::MemoryCredentialStore>()) {
    host = RecordingHost();
    hal::screenSize = kWindow;
    ViewFactoryHolder::SetFactory(runPlatform().factory);
    ResourceManagerHolder::SetResourceManager(runPlatform().resources);
    DebugHolder::Set(debug);
    iosTimeHolder::Set(clock);
    SecureDataHolder::Set(std::make_shared<iosSecureDataImpl>(keyring));
    clock->now = kTapGapMilliseconds;
    hal::Main::setResourcePath((SampleBundleDir() / "Tavira").string());
    hal::Main::setLanguage(language, locale);
    hal::Main::main(&host);
}

AccountScreens::~AccountScreens() {
    DismissAlerts();
    SecureDataHolder::Set(nullptr);
    iosTimeHolder::Set(nullptr);
    DebugHolder::Set(nullptr);
}

void AccountScreens::Restart() {
    hal::Main::main(&host);
}

void AccountScreens::Tick(int count) {
    for (int i = 0; i < count; ++i) {
        Desktop::HttpClient::Get().Pump();
        clock->now += kTickMilliseconds;
        hal::Main::update(kTickSeconds);
    }
}

bool AccountScreens::TickUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) {
            return true;
        }
        Tick();
        // The loopback service answers from another process.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

void AccountScreens::Tap(hal::Button& button) {
    clock->now += kTapGapMilliseconds;
    button.controlEventTouchUpInside();
}

Tavira& AccountScreens::Flow() const {
    return *Tavira::instance();
}

TaviraSignIn& AccountScreens::SignIn() const {
    return *dynamic_cast<TaviraSignIn*>(Flow().getScreen(TAVIRA_SCREEN_SIGN_IN));
}

TaviraSignUp& AccountScreens::SignUp() const {
    return *dynamic_cast<TaviraSignUp*>(Flow().getScreen(TAVIRA_SCREEN_SIGN_UP));
}

bool AccountScreens::Showing(int screenId) const {
    return Flow().getCurrentScreenId() == screenId;
}

std::string AccountScreens::AlertTitle() const {
    const hal::AlertBox& box = *hal::AlertBox::instance();
    return box.isShowing() && box.getTitleLabel() ? box.getTitleLabel()->getKeptText() : std::string();
}

std::string AccountScreens::AlertMessage() const {
    const hal::AlertBox& box = *hal::AlertBox::instance();
    return box.isShowing() && box.getMessageLabel() ? box.getMessageLabel()->getKeptText() : std::string();
}

void AccountScreens::DismissAlerts() {
    hal::AlertBox& box = *hal::AlertBox::instance();
    for (int guard = 0; guard < 32 && (box.isShowing() || box.getNumAlertsQueued() > 0); ++guard) {
        box.dismiss();
        box.update(kTickSeconds);
    }
}

bool AccountScreens::WaitForAlert(int limit) {
    return TickUntil([this] { return !AlertMessage().empty(); }, limit);
}

std::string AccountScreens::Text(const char* key) {
    return hal::Localisation::getStringForKey(key);
}

std::string AccountScreens::Caption(hal::Button& button) {
    auto* platform = dynamic_cast<iosViewImpl*>(ViewFactoryHolder::GetFactory()->getView(button.getPlatformHandle()));
    auto* native = platform != nullptr ? dynamic_cast<Desktop::NativeButton*>(platform->getInnerView()) : nullptr;
    return native != nullptr ? native->Title().Text() : std::string();
}

} // namespace test
