/*
 * Shows either a screen's own controller or the shared loading splash at the top of the host
 * window. initWithNames has to run first, since it makes the controller that the other methods
 * read. showLoadingGrid chooses between the two, and applyViewController copies the chosen one's
 * rotation settings to the main navigation controller and puts it in place of the visible one. A
 * change between portrait and landscape goes through pushMovingIn, which adds a movement from the
 * right.
 */
#include "tavira/hal/ios/iosScreen.h"

#include "desktop/views/ViewWindow.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/NavigationController.h"
#include "tavira/hal/ios/ViewController.h"

#include <string>
#include <typeinfo>

namespace {

constexpr double kOrientationChangeSeconds = 1.0;

std::shared_ptr<Desktop::NativeView> makeRootView() {
    return std::make_shared<Desktop::NativeView>();
}

/// The loading overlay that stands in for every screen while it loads; made on first use, kept for the run.
std::shared_ptr<iosSplashViewController>& sharedSplash() {
    // The pointer is never deleted, so the splash is not destroyed among the other statics when
    // the program exits.
    static std::shared_ptr<iosSplashViewController>* const splash = new std::shared_ptr<iosSplashViewController>;
    return *splash;
}

bool isPortrait(const Desktop::ViewController* controller) {
    // A null controller gives false, here and in isSplash, so callers may pass an empty window's
    // top controller.
    return dynamic_cast<const iosPortraitViewController*>(controller) != nullptr;
}

bool isSplash(const Desktop::ViewController* controller) {
    return dynamic_cast<const iosSplashViewController*>(controller) != nullptr;
}

void copyOrientation(iosViewController& from) {
    iosNavigationController* navigation = iosNavigationController::getMainNavigationController();
    if (navigation == nullptr) {
        return;
    }
    int32_t left = 0;
    int32_t right = 0;
    from.getShouldAutoRotateToInterfaceOrientations(left, right);
    navigation->setAutoRotateToInterfaceOrientation(left, right);
    navigation->setShouldAutorotate(from.shouldAutorotate());
    navigation->setPreferredInterfaceOrientationForPresentation(from.preferredInterfaceOrientationForPresentation());
    navigation->setSupportedInterfaceOrientations(from.supportedInterfaceOrientations());
}

} // namespace

// The interface's bodies.

void iosScreen::showLoadingGrid(bool) {
    HAL_ASSERT(false && "should be overridden");
}

void iosScreen::onScreenLoaded() {
    HAL_ASSERT(false && "should be overridden");
}

void iosScreen::navigateTo() {
    HAL_ASSERT(false && "should be overridden");
}

void iosScreen::debugPrintHeirarchy() {
    HAL_ASSERT(false && "should be overridden");
}

// The implementation.

iosScreenImpl::iosScreenImpl() : iosViewImpl(makeRootView()) {}

iosScreenImpl::~iosScreenImpl() = default;

void iosScreenImpl::initWithNames(const std::string& screen, const std::string& splash) {
    screenName = screen;
    splashName = splash;
    wantsLandscape = true;
    viewController = std::make_shared<iosLandscapeViewController>();
    // A controller that already has a view keeps it; otherwise the screen's root view becomes the
    // controller's view.
    if (!viewController->View()) {
        viewController->SetView(view);
    }
}

Desktop::NativeView* iosScreenImpl::getInnerView() const {
    // Goes through the controller, so the answer is null until initWithNames has run.
    return viewController && viewController->View() ? viewController->View().get() : nullptr;
}

const char* iosScreenImpl::getClassName() {
    if (!viewController || !viewController->View()) {
        hal::reportAssertion("viewController.view", __LINE__, __FILE__);
        return "";
    }
    const Desktop::NativeView& inner = *viewController->View();
    // Taking typeid through the reference names the view's actual class. The text is kept in a
    // member because the returned pointer must outlive this call; the next call overwrites it.
    controllerViewClass = iosReadableClassName(typeid(inner));
    return controllerViewClass.c_str();
}

bool iosScreenImpl::getHidden() {
    HAL_ASSERT(false && "should be overidden");
    return view && view->IsHidden();
}

void iosScreenImpl::navigateTo() {
    iosViewImpl::navigateTo();
}

void iosScreenImpl::debugPrintHeirarchy() {
    iosViewImpl::debugPrintHeirarchy();
}

void iosScreenImpl::showLoadingGrid(bool show) {
    // A reference to the shared slot, so that the splash made below is kept for later calls and
    // other screens.
    std::shared_ptr<iosSplashViewController>& splash = sharedSplash();
    if (show) {
        if (!splash) {
            splash = std::make_shared<iosSplashViewController>();
            // The splash is chosen by the screen's name; its own splash name is a picture path.
            splash->constructForScreen(screenName.c_str());
        }
        splash->startAnimating();
        applyViewController(splash);
        return;
    }
    // Hiding without an earlier show finds no splash to stop, and still brings up the screen's own
    // controller.
    if (splash) {
        splash->stopAnimating();
    }
    applyViewController(viewController);
}

void iosScreenImpl::applyViewController(const std::shared_ptr<iosViewController>& controller) {
    Desktop::ViewWindow* window = iosHostWindow();
    if (window == nullptr || !controller) {
        return;
    }
    Desktop::ViewController* visible = window->TopController();
    // Repeated calls end here, which avoids popping a controller only to push it again.
    if (visible == controller.get()) {
        return;
    }
    // Done before the window changes, so the navigation controller already has the new settings
    // when the controller is pushed.
    copyOrientation(*controller);
    if (isSplash(visible) && isSplash(controller.get()) && controller == viewController) {
        hal::reportAssertion("_viewController != self.viewController", __LINE__, __FILE__);
    }
    // No controller shown counts as a landscape one.
    if (isPortrait(visible) != isPortrait(controller.get())) {
        pushMovingIn(*window, visible, controller);
        return;
    }
    // Popping first makes this a replacement, so controllers do not pile up as screens change.
    window->PopController();
    window->PushController(controller);
}

void iosScreenImpl::pushMovingIn(Desktop::ViewWindow& window, const Desktop::ViewController* shown,
                                 const std::shared_ptr<iosViewController>& controller) {
    // The orientation kind changes: the screen's own view moves in from the right instead of appearing at once.
    const Desktop::ViewController& next = *controller;
    // Nothing may be shown yet, and typeid on a dereferenced null pointer throws. The name is also
    // read before the pop, after which the old controller may be gone.
    const std::string shownClass = shown != nullptr ? iosReadableClassName(typeid(*shown)) : "(null)";
    hal::debugPrint("[mainViewController visibleViewController] is of class %s, _viewController is of class %s",
                    shownClass.c_str(), iosReadableClassName(typeid(next)).c_str());
    window.PopController();
    // This is the screen's own controller, not necessarily the one being pushed: when the splash
    // comes up, the screen's view is still the one that moves.
    if (viewController) {
        window.AddMoveInFromRight(viewController->View(), kOrientationChangeSeconds);
    }
    hal::debugPrint("PUSHING %p", static_cast<const void*>(controller.get()));
    window.PushController(controller);
}
