// The platform side of screens: each shows its views through a landscape controller of its own.
#pragma once

#include "tavira/hal/ios/iosViewImpl.h"

#include <memory>
#include <string>

class iosViewController;
namespace Desktop {
class ViewController;
class ViewWindow;
} // namespace Desktop
class iosLandscapeViewController;

/// What a screen's platform object answers beyond a plain view; each body here only reports that it should have
/// been overridden.
class iosScreen {
public:
    virtual ~iosScreen() = default;

    virtual void showLoadingGrid(bool show);
    virtual void onScreenLoaded();
    virtual void navigateTo();
    virtual void debugPrintHeirarchy();
};

class iosScreenImpl : public iosViewImpl, public iosScreen {
public:
    iosScreenImpl();
    ~iosScreenImpl() override;

    void initWithNames(const std::string& screen, const std::string& splash);

    /// The controller's view, which holds every subview of the screen.
    Desktop::NativeView* getInnerView() const override;
    const std::shared_ptr<iosLandscapeViewController>& getViewControllerOfScreen() const { return viewController; }

    /// The class of the controller's view, which a screen answers for rather than a view of its own.
    const char* getClassName();
    void removeFromSuperview() override {}
    /// A screen's views stay with its controller until the screen goes.
    void cleanup() override {}
    /// Reports that it should not be asked, then answers the controller's view.
    bool getHidden() override;
    void onScreenLoaded() override {}
    void navigateTo() override;
    void debugPrintHeirarchy() override;
    /// Shows the shared loading overlay in place of the screen, or the screen itself.
    void showLoadingGrid(bool show) override;
    /// Makes the controller the one the window shows.
    void applyViewController(const std::shared_ptr<iosViewController>& controller);

    std::string splashName;
    std::string screenName;
    bool wantsLandscape = false;

private:
    void pushMovingIn(Desktop::ViewWindow& window, const Desktop::ViewController* shown,
                      const std::shared_ptr<iosViewController>& controller);

    std::shared_ptr<iosLandscapeViewController> viewController;
    std::string controllerViewClass; ///< What getClassName last answered.
};
