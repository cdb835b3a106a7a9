#include "tavira/hal/common/Button.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Timer.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosButton.h"
#include "tavira/hal/ios/iosViewFactory.h"

namespace hal {
namespace {

/// A second tap within this time of a reported one is a bounce, not a tap.
constexpr float kTapInterval = 0.5f; ///< Seconds.
constexpr float kSecondsPerMillisecond = 0.001f;

iosButton* platformButton(uint32_t handle) {
    return dynamic_cast<iosButton*>(iosPlatformView(handle));
}

} // namespace

Button::Button() : Label(false) {
    const int32_t id = ViewManager::nextViewId();
    const auto& factory = ViewFactoryHolder::GetFactory();
    setPlatformHandle(factory ? factory->createButton(id) : 0);
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setIndependent_handle(id);
    }
    ViewManager::registerView(this, id);
}

Button::~Button() = default;

const char* Button::getClassName() {
    return "Button";
}

void Button::setTextColour(Colour colour) {
    if (iosButton* button = platformButton(getPlatformHandle())) {
        button->setTextColour(colour.word());
    }
}

void Button::resizeFontToFit(bool shrink) {
    if (iosButton* button = platformButton(getPlatformHandle())) {
        button->resizeFontToFit(shrink);
    }
}

void Button::platformSetTextSize(float points) {
    if (iosButton* button = platformButton(getPlatformHandle())) {
        button->setTextSize(points);
    }
}

void Button::setText(const std::string& title) {
    if (iosButton* button = platformButton(getPlatformHandle())) {
        button->setMyText(&title);
    }
}

void Button::controlEventTouchUpInside() {
    const uint64_t now = Time::getMilliseconds();
    const float sinceLast = static_cast<float>(now - lastTapMilliseconds) * kSecondsPerMillisecond;
    if (sinceLast > kTapInterval) {
        if (tapDelegate != nullptr) {
            tapDelegate->buttonTapped(this);
        }
        lastTapMilliseconds = Time::getMilliseconds();
    }
}

void Button::controlEventTouchMove() {
    if (tapDelegate != nullptr) {
        tapDelegate->buttonMoved(this);
    }
}

void Button::controlEventTouchCancel() {}

void Button::controlEventTouchDown() {}

void Button::setBackgroundImages(SmartPointer<Image> normal, SmartPointer<Image> pressed) {
    normalImage = normal;
    pressedImage = pressed;
    if (!normalImage) {
        // Nothing to show or to size by: a picture missing from the catalogue must not end the game.
        debugPrint("Button::setBackgroundImages: no normal picture, the button is left as it was");
        return;
    }
    if (iosButton* button = platformButton(getPlatformHandle())) {
        button->setBackgroundImages(normalImage->getPlatformImage(),
                                    pressedImage ? pressedImage->getPlatformImage() : nullptr);
    }
    setSize(normalImage->getSize(), false);
    applyFrame();
}

void Button::setContentAlignment(int32_t alignment) {
    if (iosButton* button = platformButton(getPlatformHandle())) {
        button->setContentAlignment(alignment);
    }
}

} // namespace hal
