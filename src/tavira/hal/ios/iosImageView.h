// The platform side of image views.
#pragma once

#include "tavira/hal/ios/iosViewImpl.h"

#include <cstdint>
#include <memory>

class iosImage;

/// Each operation here reports that it should have been overridden and answers false, or 1 for the alpha.
class iosImageView {
public:
    virtual ~iosImageView() = default;
    virtual void setTiled(bool tiled, float scale);
    /// Of the view's size, for the filled ellipse over the picture.
    virtual void setShapeOverlayScale(float scale);
    /// Bytes alpha, red, green, blue of one word, alpha the low byte.
    virtual void setShapeOverlayColour(uint32_t colour);
    virtual void setFrame(const hal::Frame& frame);
    virtual void setTransform(const hal::Transform& transform);
    virtual void setBounds(const hal::Frame& bounds);
    /// Null shows no picture.
    virtual void setImage(std::shared_ptr<iosImage> picture);
    virtual void setUserInteractionEnabled(bool enabled);
    virtual void setAlpha(float alpha);
    virtual void setHidden(bool hidden);
    virtual void setClipsSubViews(bool clips);
    virtual bool isUserInteractionEnabled();
    virtual bool getHidden();
    virtual float getAlpha();
    // Touches arrive at the native view; these only report that they were reached.
    virtual void touchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event);
    virtual void touchesMoved(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event);
    virtual void touchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event);
    virtual void touchesCancelled(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event);
};

class iosImageViewImpl;

/// Takes no touches until asked to, like any picture.
class iosRawImageView : public Desktop::NativeView {
public:
    iosRawImageView() { SetUserInteractionEnabled(false); }

    iosImageViewImpl* parent = nullptr; ///< Cleared when the wrapper goes.

    void TouchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesMoved(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesCancelled(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;

protected:
    void WillMoveToSuperview(Desktop::NativeView* newSuperview) override;
};

/// A filled ellipse centred in the view, `scale` of its size.
class iosShapeOverlayView : public Desktop::NativeView {
public:
    Desktop::ViewColour colour;
    float scale = 0.0f;

protected:
    void Draw(Desktop::Graphics& g) const override;
};

class iosImageViewImpl : public iosViewImpl, public iosImageView {
public:
    iosImageViewImpl();
    ~iosImageViewImpl() override;

    void setImage(std::shared_ptr<iosImage> picture) override;
    void setTiled(bool tiled, float scale) override;
    void setShapeOverlayScale(float scale) override;
    void setShapeOverlayColour(uint32_t colour) override;
    void setShapeOverlayUIColour(const Desktop::ViewColour& colour);
    iosShapeOverlayView& getShapeOverlay();

    void setBounds(const hal::Frame& bounds) override;
    void setCentre(const hal::Point& centre) override;
    void setTransform(const hal::Transform& transform) override;
    /// Frames would break the transform: only bounds and centre reach an image view.
    void setFrame(const hal::Frame& frame) override;
    void setBackgroundColour(const Desktop::ViewColour& colour);
    void setUserInteractionEnabled(bool enabled) override { iosViewImpl::setUserInteractionEnabled(enabled); }
    void setAlpha(float alpha) override { iosViewImpl::setAlpha(alpha); }
    void setHidden(bool hidden) override { iosViewImpl::setHidden(hidden); }
    void setClipsSubViews(bool clips) override { iosViewImpl::setClipsSubViews(clips); }
    bool isUserInteractionEnabled() override { return iosViewImpl::isUserInteractionEnabled(); }
    bool getHidden() override { return iosViewImpl::getHidden(); }
    float getAlpha() override { return iosViewImpl::getAlpha(); }

private:
    void updateShapeOverlay();

    std::shared_ptr<iosShapeOverlayView> shapeOverlayView; ///< Made on first use.
};
