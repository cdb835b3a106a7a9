/*
 * Joins the platform's button view to the portable button. Calls from the portable side set the
 * title, pictures, alignment and frame of the raw view, and do nothing to it once that view is
 * gone. Touches travel the other way: the raw button passes them to its container, which looks up
 * the portable button by id and calls the matching control event. The base class bodies only
 * report that they should have been overridden.
 */
#include "tavira/hal/ios/iosButton.h"

#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/ViewManager.h"

namespace {

// 1 is left and 2 is right; 0 and unknown values fall to centre.
Desktop::TextAlignment titleAlignment(int alignment) {
    switch (alignment) {
    case 1:
        return Desktop::TextAlignment::Left;
    case 2:
        return Desktop::TextAlignment::Right;
    default:
        return Desktop::TextAlignment::Centre;
    }
}

// Bounds the cast in setContentAlignment, so it must match the number of values that
// Desktop::ContentAlignment has from 0 up.
constexpr int kContentAlignments = 4;

/// The portable button behind an id, held for the call, or null.
hal::SmartPointer<hal::Button> portableButton(int viewId) {
    return hal::smartCast<hal::Button>(hal::ViewManager::getView(viewId));
}

void notOverridden() {
    HAL_ASSERT(false && "error : function should be overridden");
}

} // namespace

void iosButton::setFrame(const hal::Frame&) {
    notOverridden();
}

void iosButton::setTextColour(uint32_t) {
    notOverridden();
}

void iosButton::setBackgroundImages(std::shared_ptr<iosImage>, std::shared_ptr<iosImage>) {
    notOverridden();
}

void iosButton::setContentAlignment(int) {
    notOverridden();
}

void iosButton::setAlpha(float) {
    notOverridden();
}

void iosButton::setUserInteractionEnabled(bool) {
    notOverridden();
}

bool iosButton::isUserInteractionEnabled() {
    notOverridden();
    return false;
}

void iosButton::setClipsSubViews(bool) {
    notOverridden();
}

void iosButton::setHidden(bool) {
    notOverridden();
}

bool iosButton::getHidden() {
    notOverridden();
    return false;
}

float iosButton::getAlpha() {
    notOverridden();
    return 1.0f;
}

iosButtonImpl::iosButtonImpl() : iosViewImpl(std::make_shared<iosRawButton>()) {
    // A plain pointer back to this wrapper, so the destructor has to clear it.
    raw()->container = this;
    raw()->adjustsImageWhenHighlighted = true;
    raw()->SetUserInteractionEnabled(true);
}

iosButtonImpl::~iosButtonImpl() {
    // The view is shared and may outlive the wrapper. With the container cleared, late touches are
    // ignored instead of reaching a destroyed object; after cleanup there is no view left to
    // clear.
    if (iosRawButton* button = raw()) {
        button->container = nullptr;
    }
}

void iosButtonImpl::setMyText(const std::string* text) {
    if (raw() != nullptr && text != nullptr) {
        raw()->Title().SetText(*text);
    }
}

void iosButtonImpl::setTextSize(float size) {
    if (raw() != nullptr) {
        // Starts from the current font so that only the size changes.
        Desktop::FontChoice font = raw()->Title().Font();
        font.size = size;
        raw()->Title().SetFont(font);
    }
}

void iosButtonImpl::setMyTextAlignment(int alignment) {
    if (raw() != nullptr) {
        raw()->Title().SetAlignment(titleAlignment(alignment));
    }
}

void iosButtonImpl::resizeFontToFit(bool shrink) {
    if (raw() != nullptr) {
        raw()->Title().SetShrinkToFit(shrink);
    }
}

Desktop::ViewRect iosButtonImpl::setAutoResize(bool flag) {
    // An empty rectangle tells the caller that nothing was resized.
    if (!flag || raw() == nullptr) {
        return {};
    }
    Desktop::ViewRect frame = raw()->Frame();
    // The height is dropped before fitting, so the old height is not what SizeToFit starts from;
    // the fitted frame is then read back and returned.
    frame.height = 0.0;
    raw()->SetFrame(frame);
    raw()->SizeToFit();
    frame = raw()->Frame();
    raw()->SetFrame(frame);
    return frame;
}

void iosButtonImpl::setTextColour(uint32_t colour) {
    if (raw() != nullptr) {
        raw()->Title().SetTextColour(iosColour(hal::Colour::fromWord(colour)));
    }
}

void iosButtonImpl::setContentAlignment(int alignment) {
    if (raw() == nullptr) {
        return;
    }
    // The range is checked before the cast: 3 passes through, while 4 or -1 gives centre.
    const bool known = alignment >= 0 && alignment < kContentAlignments;
    raw()->SetContentAlignment(known ? static_cast<Desktop::ContentAlignment>(alignment)
                                     : Desktop::ContentAlignment::Centre);
}

void iosButtonImpl::setBackgroundImages(std::shared_ptr<iosImage> normal, std::shared_ptr<iosImage> pressed) {
    upImage = std::move(normal);
    downImage = std::move(pressed);
    // Uses the member, because the parameter was emptied by the move above.
    setImage(upImage);
    updateTextureLayer();
    if (raw() != nullptr) {
        raw()->SetFrame(raw()->Frame());
    }
}

void iosButtonImpl::setFrame(const hal::Frame& frame) {
    if (raw() != nullptr) {
        raw()->SetFrame({frame.position.x, frame.position.y, frame.size.width, frame.size.height});
    }
    updateTextureLayer();
}

void iosButtonImpl::controlEventTouchDown() {
    // The id is looked up for each event, so an event whose portable button is not found is
    // dropped.
    if (const auto button = portableButton(getIndependantHandle())) {
        button->controlEventTouchDown();
    }
}

void iosButtonImpl::controlEventTouchMove() {
    if (const auto button = portableButton(getIndependantHandle())) {
        button->controlEventTouchMove();
    }
}

void iosButtonImpl::controlEventTouchUpInside() {
    if (const auto button = portableButton(getIndependantHandle())) {
        button->controlEventTouchUpInside();
    }
}

void iosButtonImpl::controlEventTouchCancel() {
    if (const auto button = portableButton(getIndependantHandle())) {
        button->controlEventTouchCancel();
    }
}

void iosRawButton::TouchesBegan(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    if (container != nullptr) {
        container->controlEventTouchDown();
    }
}

void iosRawButton::TouchesMoved(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    if (container != nullptr) {
        container->controlEventTouchMove();
    }
}

void iosRawButton::TouchesCancelled(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    if (container != nullptr) {
        container->controlEventTouchCancel();
    }
}

// The end of a touch gives one control event at most. Ending a text edit comes first and turns the
// tap into a cancel, so the tap that closes the editor doesn't also press the button.
void iosRawButton::TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    if (container == nullptr) {
        return;
    }
    Desktop::ViewController* controller = container->getViewController();
    if (controller != nullptr && iosEndEditingOnTouch(event, controller->View().get())) {
        container->controlEventTouchCancel();
        return;
    }
    for (const Desktop::NativeTouch* touch : touches) {
        // The location is taken in this button's own coordinates. One touch inside is enough, and
        // the return keeps a second finger from pressing again.
        if (PointInside(touch->LocationIn(this))) {
            container->controlEventTouchUpInside();
            return;
        }
    }
    container->controlEventTouchCancel();
}
