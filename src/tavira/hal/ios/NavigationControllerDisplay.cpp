// How the account screens reach the player while they are in front: their views over the window, and the fingers.
#include "tavira/hal/ios/NavigationController.h"

#include "base/Convert.h"
#include "desktop/views/ViewPresenter.h"
#include "desktop/views/ViewWindow.h"
#include "tavira/hal/ios/iosViewImpl.h"

namespace {

/// For the window whose GL context is current at the first draw; never destroyed, as its context must not outlive
/// the window's system.
Desktop::ViewPresenter& presenter() {
    static Desktop::ViewPresenter* const made = new Desktop::ViewPresenter();
    return *made;
}

} // namespace

void iosNavigationController::draw() {
    if (Desktop::ViewWindow* views = iosHostWindow()) {
        // Nothing else draws while the account screens are in front.
        presenter().Draw(*views, true);
    }
}

void iosNavigationController::onTouch(const Desktop::TouchEvent& touch) {
    Desktop::ViewWindow* views = iosHostWindow();
    if (views == nullptr) {
        return;
    }
    const Desktop::ViewPoint location{touch.x * views->Width(), touch.y * views->Height()};
    const int finger = SaturatingCast<int>(touch.finger);
    switch (touch.phase) {
    case Desktop::TouchPhase::Began:
        views->Touch(finger, Desktop::ViewTouchPhase::Down, location);
        break;
    case Desktop::TouchPhase::Moved:
        views->Touch(finger, Desktop::ViewTouchPhase::Moved, location);
        break;
    case Desktop::TouchPhase::Stationary:
        break;
    case Desktop::TouchPhase::Ended:
        views->Touch(finger, Desktop::ViewTouchPhase::Up, location);
        break;
    case Desktop::TouchPhase::Cancelled:
        views->Touch(finger, Desktop::ViewTouchPhase::Cancelled, location);
        break;
    }
}
