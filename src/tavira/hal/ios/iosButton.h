// The platform side of push buttons.
#pragma once

#include "desktop/views/NativeButton.h"
#include "tavira/hal/ios/iosLabel.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <cstdint>
#include <memory>

class iosImage;

class iosButton : public iosTextHost {
public:
    /// The colour word (0xBBGGRRAA) by value.
    virtual void setTextColour(uint32_t colour) = 0;
    /// 0 centre, 1 left, 2 right, 3 fill; anything else centres.
    virtual void setContentAlignment(int alignment) = 0;
    /// Only the normal picture is drawn; the pressed one is held while the button lives.
    virtual void setBackgroundImages(std::shared_ptr<iosImage> normal, std::shared_ptr<iosImage> pressed) = 0;
};

class iosButtonImpl;

/// Turns touches into the button's control events, and a tap while a text field is edited into the end of editing.
class iosRawButton : public Desktop::NativeButton {
public:
    iosButtonImpl* container = nullptr; ///< Cleared when the wrapper goes.
    bool adjustsImageWhenHighlighted = false;

    void TouchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesMoved(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesCancelled(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
};

class iosButtonImpl : public iosViewImpl, public iosButton {
public:
    iosButtonImpl();
    ~iosButtonImpl() override;

    void setMyText(const std::string* text) override;
    void setTextSize(float size) override;
    void setMyTextAlignment(int alignment) override;
    void resizeFontToFit(bool shrink) override;
    Desktop::ViewRect setAutoResize(bool flag) override;
    void setTextColour(uint32_t colour) override;
    void setContentAlignment(int alignment) override;
    void setBackgroundImages(std::shared_ptr<iosImage> normal, std::shared_ptr<iosImage> pressed) override;
    void setFrame(const hal::Frame& frame) override;

    // Each finds the portable button by its id and calls its matching operation.
    void controlEventTouchDown();
    void controlEventTouchMove();
    void controlEventTouchUpInside();
    void controlEventTouchCancel();

private:
    /// Null after cleanup.
    iosRawButton* raw() const { return static_cast<iosRawButton*>(view.get()); }

    std::shared_ptr<iosImage> upImage;
    std::shared_ptr<iosImage> downImage;
};
