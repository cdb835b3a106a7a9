// The platform side of toggle buttons.
#pragma once

#include "desktop/views/NativeButton.h"
#include "tavira/hal/ios/iosLabel.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <memory>

class iosImage;

/// Each operation here reports that it should have been overridden and answers false or nothing.
class iosToggleButton {
public:
    virtual ~iosToggleButton() = default;
    virtual void setAlpha(float alpha);
    virtual void setFrame(const hal::Frame& frame);
    virtual void setUserInteractionEnabled(bool enabled);
    virtual void setTextSize(float size);
    /// Only the up picture is drawn; the down one is held.
    virtual void setBackgroundImages(std::shared_ptr<iosImage> up, std::shared_ptr<iosImage> down);
    virtual bool isUserInteractionEnabled();
};

class iosToggleButtonImpl;

/// Turns touches into the toggle's control events; a tap while a text field is edited only ends the editing.
class iosRawToggleButton : public Desktop::NativeButton {
public:
    iosToggleButtonImpl* container = nullptr; ///< Cleared when the wrapper goes.

    void TouchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesMoved(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesCancelled(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
};

class iosToggleButtonImpl : public iosViewImpl, public iosToggleButton, public iosTextHost {
public:
    iosToggleButtonImpl();
    ~iosToggleButtonImpl() override;

    void setBackgroundImages(std::shared_ptr<iosImage> up, std::shared_ptr<iosImage> down) override;
    void setFrame(const hal::Frame& frame) override;
    void setAlpha(float alpha) override { iosViewImpl::setAlpha(alpha); }
    void setUserInteractionEnabled(bool enabled) override { iosViewImpl::setUserInteractionEnabled(enabled); }
    bool isUserInteractionEnabled() override { return iosViewImpl::isUserInteractionEnabled(); }
    void setMyText(const std::string*) override {}
    void setTextSize(float size) override;
    void setMyTextAlignment(int) override {}
    void resizeFontToFit(bool) override {}
    Desktop::ViewRect setAutoResize(bool) override { return {}; }

    // Each finds the portable toggle by its id and calls its matching operation.
    void controlEventTouchDown();
    void controlEventTouchMove();
    void controlEventTouchUpInside();
    void controlEventTouchCancel();

    iosRawToggleButton* raw() const { return static_cast<iosRawToggleButton*>(view.get()); }

private:
    std::shared_ptr<iosImage> up;
    std::shared_ptr<iosImage> down;
};
