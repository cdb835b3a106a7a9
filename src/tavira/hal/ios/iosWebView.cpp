#include "tavira/hal/ios/iosWebView.h"

#include "desktop/System.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/iosLinkAccounts.h"

namespace {

// Addresses with this in them belong to the application store, which shows them itself.
constexpr const char* kStoreMark = "itunes";
constexpr const char* kUserAgentMark = " PomixUATS";

std::string& userAgentDefault() {
    static std::string agent;
    return agent;
}

iosWebViewImpl::SystemOpener& systemOpener() {
    static iosWebViewImpl::SystemOpener opener = &Desktop::OpenUrl;
    return opener;
}

void notOverridden() {
    HAL_ASSERT(false && "function should be overridden");
}

} // namespace

void iosWebView::navigateBack() {
    notOverridden();
}

void iosWebView::navigateForward() {
    notOverridden();
}

bool iosWebView::canNavigateBack() {
    notOverridden();
    return false;
}

bool iosWebView::canNavigateForward() {
    notOverridden();
    return false;
}

void iosWebView::refresh() {
    notOverridden();
}

void iosWebView::addPomixUserAgent() {
    notOverridden();
}

iosRawWebView::iosRawWebView() {
    if (!userAgentDefault().empty()) {
        SetUserAgent(userAgentDefault());
    }
}

// Each view keeps its cookies to itself, so a new one starts with none, as a purge of a shared store would leave it;
// its text always wraps at its width, which is what fitting the page to the view comes to here.
iosWebViewImpl::iosWebViewImpl() : iosViewImpl(std::make_shared<iosRawWebView>()) {}

void iosWebViewImpl::setBounds(const hal::Frame& bounds) {
    if (raw() == nullptr) {
        return;
    }
    const Desktop::ViewPoint offset = raw()->ContentOffset();
    iosViewImpl::setBounds(bounds);
    raw()->SetContentOffset(offset);
}

void iosWebViewImpl::setAddress(const char* address) {
    const std::string text = address != nullptr ? address : "";
    if (text.find(kStoreMark) != std::string::npos) {
        // Only a web address leaves the game, and through the desktop's opener, never a shell.
        if (hal::isWebAddress(text)) {
            systemOpener()(text);
        } else {
            hal::debugPrint("web view: %s is not a web address and is not opened", hal::withoutQuery(text).c_str());
        }
        return;
    }
    if (raw() != nullptr) {
        raw()->LoadAddress(text);
    }
}

void iosWebViewImpl::navigateBack() {
    if (raw() != nullptr) {
        raw()->GoBack();
    }
}

void iosWebViewImpl::navigateForward() {
    if (raw() != nullptr) {
        raw()->GoForward();
    }
}

bool iosWebViewImpl::canNavigateBack() {
    return raw() != nullptr && raw()->CanGoBack();
}

bool iosWebViewImpl::canNavigateForward() {
    return raw() != nullptr && raw()->CanGoForward();
}

void iosWebViewImpl::refresh() {
    if (raw() != nullptr) {
        raw()->Reload();
    }
}

void iosWebViewImpl::addPomixUserAgent() {
    if (userAgentDefault().empty() && raw() != nullptr) {
        userAgentDefault() = raw()->UserAgent() + kUserAgentMark;
    }
}

const std::string& iosWebViewImpl::registeredUserAgent() {
    return userAgentDefault();
}

void iosWebViewImpl::setSystemOpener(SystemOpener opener) {
    systemOpener() = opener != nullptr ? opener : &Desktop::OpenUrl;
}
