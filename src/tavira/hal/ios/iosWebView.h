// The platform's web view: a page of the account web site shown inside the account screens.
#pragma once

#include "desktop/views/NativeWebView.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <string>

/// Apart from setAddress, each operation here reports that it should have been overridden and answers false or
/// nothing.
class iosWebView {
public:
    virtual ~iosWebView() = default;
    virtual void setAddress(const char* address) = 0;
    virtual void navigateBack();
    virtual void navigateForward();
    virtual bool canNavigateBack();
    virtual bool canNavigateForward();
    virtual void refresh();
    virtual void addPomixUserAgent();
};

/// The native page view; it takes the agent text registered for web views when it is made.
class iosRawWebView : public Desktop::NativeWebView {
public:
    iosRawWebView();
};

class iosWebViewImpl : public iosViewImpl, public iosWebView {
public:
    /// Opens an address outside the game; true when it was handed on.
    using SystemOpener = bool (*)(const std::string& address);

    /// A new view starts with no cookies of its own and scales its page to its width.
    iosWebViewImpl();

    iosRawWebView* raw() const { return static_cast<iosRawWebView*>(view.get()); }

    /// The page keeps its scroll position.
    void setBounds(const hal::Frame& bounds) override;

    /// An address of the application store goes to the desktop, and only when it is a web address; any other
    /// loads here, afresh.
    void setAddress(const char* address) override;
    void navigateBack() override;
    void navigateForward() override;
    bool canNavigateBack() override;
    bool canNavigateForward() override;
    void refresh() override;
    /// Registers this view's agent text with the service's mark for the web views made afterwards, once.
    void addPomixUserAgent() override;

    /// The agent text that web views are made with; empty while none is registered.
    static const std::string& registeredUserAgent();
    /// The desktop's own opener by default.
    static void setSystemOpener(SystemOpener opener);
};
