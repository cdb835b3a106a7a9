/*
 * Flips a two-state button on taps and gives its platform view the picture pair of the current
 * state. Touches and toggle() both go through tap, which drops bounces, flips the state, refreshes
 * the pictures and then tells the delegate. setToggled skips the bounce check and the delegate and
 * only refreshes.
 */
#include "tavira/hal/common/ToggleButton.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Timer.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosToggleButton.h"
#include "tavira/hal/ios/iosViewFactory.h"

namespace hal {
namespace {

/// A tap within this time of an accepted one is a bounce.
constexpr float kTapInterval = 0.5f; ///< Seconds.
constexpr float kSecondsPerMillisecond = 0.001f;

// A missing picture becomes a null platform image instead of being dereferenced.
std::shared_ptr<iosImage> platformImage(const SmartPointer<Image>& image) {
    return image ? image->getPlatformImage() : nullptr;
}

} // namespace

ToggleButton::ToggleButton() : Label(false) {
    // The id is drawn first because the platform view and the registration must carry the same
    // one.
    const int32_t id = ViewManager::nextViewId();
    const auto& factory = ViewFactoryHolder::GetFactory();
    setPlatformHandle(factory ? factory->createToggleButton(id) : 0);
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setIndependent_handle(id);
    }
    ViewManager::registerView(this, id);
}

ToggleButton::~ToggleButton() {
    onPressedImage.reset();
    offPressedImage.reset();
    onNormalImage.reset();
    offNormalImage.reset();
}

const char* ToggleButton::getClassName() {
    return "ToggleButton";
}

void ToggleButton::setToggled(bool state) {
    // Set before the refresh, which chooses the pictures by this field.
    toggled = state;
    refreshBackgroundImages();
}

void ToggleButton::controlEventTouchUpInside() {
    tap();
}

void ToggleButton::toggle() {
    tap();
}

void ToggleButton::tap() {
    const uint64_t now = Time::getMilliseconds();
    // With the last tap at 10000, a tap at 10400 is 0.4 s later and is dropped, while one at 10600
    // passes.
    if (static_cast<float>(now - lastTapMilliseconds) * kSecondsPerMillisecond <= kTapInterval) {
        return;
    }
    debugPrint("Toggle Button tapped.");
    toggled = !toggled;
    refreshBackgroundImages();
    if (toggledDelegate != nullptr) {
        const SmartPointer<ToggleButton> held = smartCast<ToggleButton>(holdWhileShared(this));
        toggledDelegate->toggled(held);
    }
    // The clock is read again, so the interval counts from the end of the delegate's work and not
    // from the touch.
    lastTapMilliseconds = Time::getMilliseconds();
}

void ToggleButton::refreshBackgroundImages() {
    const SmartPointer<Image>& normal = toggled ? onNormalImage : offNormalImage;
    const SmartPointer<Image>& pressed = toggled ? onPressedImage : offPressedImage;
    // The cast gives null when there is no platform view or it is of another type; then only the
    // size is updated.
    if (auto* button = dynamic_cast<iosToggleButton*>(iosPlatformView(getPlatformHandle()))) {
        button->setBackgroundImages(platformImage(normal), platformImage(pressed));
    }
    // Without an on picture there is nothing to size by; the size stays.
    if (onNormalImage) {
        setSize(onNormalImage->getSize(), true);
    }
}

void ToggleButton::setBackgroundImages(const SmartPointer<Image>& offNormal, const SmartPointer<Image>& onNormal,
                                       const SmartPointer<Image>& offPressed, const SmartPointer<Image>& onPressed) {
    // All four are stored before the one refresh, so a new picture is never paired with an old
    // one.
    offNormalImage = offNormal;
    onNormalImage = onNormal;
    offPressedImage = offPressed;
    onPressedImage = onPressed;
    refreshBackgroundImages();
}

} // namespace hal
