// A two-state button: each accepted tap flips it and shows the picture pair of the new state.
#pragma once

#include "tavira/hal/common/Button.h"
#include "tavira/hal/common/Label.h"

#include <cstdint>

namespace hal {

class Image;

class ToggleButton : public Label, public ButtonImpl {
public:
    class ToggledDelegate {
    public:
        virtual ~ToggledDelegate() = default;
        /// The button is held for the call.
        virtual void toggled(const SmartPointer<ToggleButton>& button) = 0;
    };

    ToggleButton();
    ~ToggleButton() override;

    const char* getClassName() override;

    /// Shows the state's pictures; tells nobody.
    virtual void setToggled(bool state);
    void controlEventTouchUpInside() override;
    void controlEventTouchMove() override {}
    void controlEventTouchCancel() override {}
    void controlEventTouchDown() override {}
    /// The same as a tap.
    virtual void toggle();
    virtual void refreshBackgroundImages();

    /// The on normal picture also gives the button its size, in both states.
    void setBackgroundImages(const SmartPointer<Image>& offNormal, const SmartPointer<Image>& onNormal,
                             const SmartPointer<Image>& offPressed, const SmartPointer<Image>& onPressed);
    bool isToggled() const { return toggled; }

    ToggledDelegate* toggledDelegate = nullptr; ///< Not owned.

private:
    void tap();

    staticCount<ToggleButton> instanceCount;
    bool toggled = false;
    SmartPointer<Image> offNormalImage;
    SmartPointer<Image> onNormalImage;
    SmartPointer<Image> offPressedImage;
    SmartPointer<Image> onPressedImage;
    uint64_t lastTapMilliseconds = 0; ///< Of the platform clock, at the last accepted tap.
};

} // namespace hal
