// The toolkit's push button: a label with background pictures whose taps reach the screen at most twice a second.
#pragma once

#include "tavira/hal/common/Label.h"
#include "tavira/hal/common/SmartPointer.h"

#include <cstdint>
#include <string>

namespace hal {

class Image;

/// The touch events that the platform reports for a button.
class ButtonImpl {
public:
    virtual ~ButtonImpl() = default;
    virtual void controlEventTouchUpInside() = 0;
    virtual void controlEventTouchMove() = 0;
    virtual void controlEventTouchCancel() = 0;
    virtual void controlEventTouchDown() = 0;
};

class Button : public Label, public ButtonImpl {
public:
    class ButtonTappedDelegate {
    public:
        virtual ~ButtonTappedDelegate() = default;
        virtual void buttonTapped(Button* button) = 0;
        /// While a touch moves on the button.
        virtual void buttonMoved(Button* button) = 0;
    };

    Button();
    ~Button() override;

    const char* getClassName() override;
    void setTextColour(Colour colour) override;
    using Label::setTextColour;
    void resizeFontToFit(bool shrink) override;
    void platformSetTextSize(float points) override;

    /// Shows the title; a button keeps no copy of it.
    void setText(const std::string& text) override;
    void controlEventTouchUpInside() override;
    void controlEventTouchMove() override;
    void controlEventTouchCancel() override;
    void controlEventTouchDown() override;
    /// The normal picture must be given; it also sets the button's size.
    virtual void setBackgroundImages(SmartPointer<Image> normal, SmartPointer<Image> pressed);
    /// 0 centre, 1 left, 2 right, 3 fill; anything else centres.
    virtual void setContentAlignment(int32_t alignment);

    ButtonTappedDelegate* tapDelegate = nullptr; ///< Not owned; the screens set it after making the button.

private:
    staticCount<Button> instanceCount;
    SmartPointer<Image> normalImage;
    SmartPointer<Image> pressedImage;
    uint64_t lastTapMilliseconds = 0; ///< Of the platform clock, at the last reported tap.
};

} // namespace hal
