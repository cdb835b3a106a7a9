/*
 * Passes touches on a native button to the portable toggle with the same view id, and applies
 * frame, pictures and text size to that button. The button hands each touch event to its wrapper,
 * which looks the toggle up afresh, so a toggle that has gone gets nothing. A touch ending inside
 * the button becomes a touch-up; one that ends outside, or that only closes text editing, becomes
 * a cancel.
 */
#include "tavira/hal/ios/iosToggleButton.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/ToggleButton.h"
#include "tavira/hal/common/ViewManager.h"

namespace {

// Gives an empty pointer when no toggle is found, which the callers test. The pointer they hold
// keeps the toggle alive until its handler returns.
hal::SmartPointer<hal::ToggleButton> portableToggle(int viewId) {
    return hal::smartCast<hal::ToggleButton>(hal::ViewManager::getView(viewId));
}

void notOverridden() {
    HAL_ASSERT(false && "error : function should be overridden");
}

} // namespace

void iosToggleButton::setAlpha(float) {
    notOverridden();
}

void iosToggleButton::setFrame(const hal::Frame&) {
    notOverridden();
}

void iosToggleButton::setUserInteractionEnabled(bool) {
    notOverridden();
}

void iosToggleButton::setTextSize(float) {
    notOverridden();
}

void iosToggleButton::setBackgroundImages(std::shared_ptr<iosImage>, std::shared_ptr<iosImage>) {
    notOverridden();
}

bool iosToggleButton::isUserInteractionEnabled() {
    notOverridden();
    return false;
}

iosToggleButtonImpl::iosToggleButtonImpl() : iosViewImpl(std::make_shared<iosRawToggleButton>()) {
    raw()->container = this;
    raw()->SetUserInteractionEnabled(true);
}

iosToggleButtonImpl::~iosToggleButtonImpl() {
    // The button is held by shared pointer and may outlive the wrapper; with a null container its
    // touch handlers do nothing.
    if (iosRawToggleButton* button = raw()) {
        button->container = nullptr;
    }
}

void iosToggleButtonImpl::setBackgroundImages(std::shared_ptr<iosImage> upImage, std::shared_ptr<iosImage> downImage) {
    up = std::move(upImage);
    down = std::move(downImage);
    // Passes the member, because upImage has been moved from by now.
    setImage(up);
    updateTextureLayer();
}

void iosToggleButtonImpl::setFrame(const hal::Frame& frame) {
    if (raw() != nullptr) {
        raw()->SetFrame({frame.position.x, frame.position.y, frame.size.width, frame.size.height});
    }
    updateTextureLayer();
}

void iosToggleButtonImpl::setTextSize(float size) {
    if (raw() != nullptr) {
        // Changes the size on a copy of the title's font, so that the face is kept.
        Desktop::FontChoice font = raw()->Title().Font();
        font.size = size;
        raw()->Title().SetFont(font);
    }
}

void iosToggleButtonImpl::controlEventTouchDown() {
    if (const auto toggle = portableToggle(getIndependantHandle())) {
        toggle->controlEventTouchDown();
    }
}

void iosToggleButtonImpl::controlEventTouchMove() {
    if (const auto toggle = portableToggle(getIndependantHandle())) {
        toggle->controlEventTouchMove();
    }
}

void iosToggleButtonImpl::controlEventTouchUpInside() {
    if (const auto toggle = portableToggle(getIndependantHandle())) {
        toggle->controlEventTouchUpInside();
    }
}

void iosToggleButtonImpl::controlEventTouchCancel() {
    if (const auto toggle = portableToggle(getIndependantHandle())) {
        toggle->controlEventTouchCancel();
    }
}

void iosRawToggleButton::TouchesBegan(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    if (container != nullptr) {
        container->controlEventTouchDown();
    }
}

void iosRawToggleButton::TouchesMoved(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    if (container != nullptr) {
        container->controlEventTouchMove();
    }
}

void iosRawToggleButton::TouchesCancelled(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    if (container != nullptr) {
        container->controlEventTouchCancel();
    }
}

void iosRawToggleButton::TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    if (container == nullptr) {
        return;
    }
    Desktop::ViewController* controller = container->getViewController();
    // The toggle has already had its touch-down, so it gets a cancel to close the press without
    // switching. With no controller this check is skipped.
    if (controller != nullptr && iosEndEditingOnTouch(event, controller->View().get())) {
        container->controlEventTouchCancel();
        return;
    }
    // One touch inside is enough, and the return keeps it to a single event: two fingers lifted
    // together, one inside and one outside, give one touch-up and no cancel.
    for (const Desktop::NativeTouch* touch : touches) {
        if (PointInside(touch->LocationIn(this))) {
            container->controlEventTouchUpInside();
            return;
        }
    }
    container->controlEventTouchCancel();
}
