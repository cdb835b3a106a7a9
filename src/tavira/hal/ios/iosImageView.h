// The platform side of image views.
#pragma once

#include "tavira/hal/ios/iosViewImpl.h"

#include <cstdint>
#include <memory>

class iosImage;

class iosImageView {
public:
    virtual ~iosImageView() = default;
    /// Null shows no picture.
    virtual void setImage(std::shared_ptr<iosImage> picture) = 0;
    virtual void setTiled(bool tiled, float scale) = 0;
    /// Of the view's size, for the filled ellipse over the picture.
    virtual void setShapeOverlayScale(float scale) = 0;
    /// Bytes alpha, red, green, blue of one word, alpha the low byte.
    virtual void setShapeOverlayColour(uint32_t colour) = 0;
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

private:
    void updateShapeOverlay();

    std::shared_ptr<iosShapeOverlayView> shapeOverlayView; ///< Made on first use.
};
