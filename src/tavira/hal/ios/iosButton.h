// The platform side of push buttons.
#pragma once

#include "desktop/views/NativeButton.h"
#include "tavira/hal/ios/iosLabel.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <cstdint>
#include <memory>

class iosImage;

/// Each operation here reports that it should have been overridden and answers false, or 1 for the alpha.
class iosButton : public iosTextHost {
public:
    virtual void setFrame(const hal::Frame& frame);
    /// The colour word (0xBBGGRRAA) by value.
    virtual void setTextColour(uint32_t colour);
    /// Only the normal picture is drawn; the pressed one is held while the button lives.
    virtual void setBackgroundImages(std::shared_ptr<iosImage> normal, std::shared_ptr<iosImage> pressed);
    /// 0 centre, 1 left, 2 right, 3 fill; anything else centres.
    virtual void setContentAlignment(int alignment);
    virtual void setAlpha(float alpha);
    virtual void setUserInteractionEnabled(bool enabled);
    virtual bool isUserInteractionEnabled();
    virtual void setClipsSubViews(bool clips);
    virtual void setHidden(bool hidden);
    virtual bool getHidden();
    virtual float getAlpha();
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
    void setAlpha(float alpha) override { iosViewImpl::setAlpha(alpha); }
    void setUserInteractionEnabled(bool enabled) override { iosViewImpl::setUserInteractionEnabled(enabled); }
    bool isUserInteractionEnabled() override { return iosViewImpl::isUserInteractionEnabled(); }
    void setClipsSubViews(bool clips) override { iosViewImpl::setClipsSubViews(clips); }
    void setHidden(bool hidden) override { iosViewImpl::setHidden(hidden); }
    bool getHidden() override { return iosViewImpl::getHidden(); }
    float getAlpha() override { return iosViewImpl::getAlpha(); }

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
