// How the account screens reach the player while they are in front: their views over the window, and the fingers.
#include "tavira/hal/ios/NavigationController.h"

#include "base/Convert.h"
#include "desktop/views/NativeWebView.h"
#include "desktop/views/ViewPresenter.h"
#include "desktop/views/ViewWindow.h"
#include "tavira/hal/ios/iosScrollView.h"
#include "tavira/hal/ios/iosTextInput.h"
#include "tavira/hal/ios/iosViewImpl.h"

namespace {

// Points of content that one step of the wheel moves.
constexpr double kWheelStepPoints = 40.0;

/// For the window whose GL context is current at the first draw; never destroyed, as its context must not outlive
/// the window's system.
Desktop::ViewPresenter& presenter() {
    static Desktop::ViewPresenter* const made = new Desktop::ViewPresenter();
    return *made;
}

/// The field that holds the keyboard, if it is one of ours.
iosRawTextField* focusedField() {
    Desktop::ViewWindow* views = iosHostWindow();
    return views != nullptr ? dynamic_cast<iosRawTextField*>(views->FirstResponder()) : nullptr;
}

/// Scrolls the innermost scroll view, table or web page that holds the point, which is in the window.
void wheelAt(Desktop::ViewWindow& views, Desktop::ViewPoint location, double dx, double dy) {
    for (Desktop::NativeView* view = views.Root()->HitTest(location); view != nullptr; view = view->Superview()) {
        if (auto* scroll = dynamic_cast<iosRawScrollView*>(view)) {
            scroll->Wheel(dx, dy);
            return;
        }
        if (auto* page = dynamic_cast<Desktop::NativeWebView*>(view)) {
            page->Wheel(dx, dy);
            return;
        }
    }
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

void iosNavigationController::onText(std::string_view text) {
    if (iosRawTextField* field = focusedField()) {
        field->InsertText(text);
    }
}

void iosNavigationController::onTextComposition(std::string_view text) {
    if (iosRawTextField* field = focusedField()) {
        field->SetMarkedText(text);
    }
}

void iosNavigationController::onEditKey(Desktop::EditKey key) {
    iosRawTextField* field = focusedField();
    if (field == nullptr) {
        return;
    }
    switch (key) {
    case Desktop::EditKey::Return:
        field->PressReturn();
        break;
    case Desktop::EditKey::Backspace:
        field->DeleteBackward();
        break;
    case Desktop::EditKey::Copy:
        field->CopyText();
        break;
    }
}

void iosNavigationController::onWheel(float x, float y, double stepsRight, double stepsAway) {
    Desktop::ViewWindow* views = iosHostWindow();
    if (views == nullptr) {
        return;
    }
    const Desktop::ViewPoint location{x * views->Width(), y * views->Height()};
    // Turning the wheel away from the player brings the content above into view.
    wheelAt(*views, location, stepsRight * kWheelStepPoints, -stepsAway * kWheelStepPoints);
}
