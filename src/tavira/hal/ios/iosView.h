// The platform object behind each portable view, as the portable side sees it.
#pragma once

#include "tavira/hal/common/Geometry.h"

/// One native view (with whatever it wraps). The view factory owns these; portable views reach them by handle.
class iosView {
public:
    virtual ~iosView() = default;

    virtual int getIndependantHandle() const = 0;
    virtual void setIndependent_handle(int viewId) = 0;

    /// The rectangle in the view's own coordinates; the origin is always (0, 0) from the portable side.
    virtual void setBounds(const hal::Frame& bounds) = 0;
    /// Points, in the superview's coordinates.
    virtual void setCentre(const hal::Point& centre) = 0;
    virtual void setTransform(const hal::Transform& transform) = 0;

    virtual void setAlpha(float alpha) = 0;
    virtual float getAlpha() = 0;
    virtual void setHidden(bool hidden) = 0;
    virtual bool getHidden() = 0;
    virtual void setUserInteractionEnabled(bool enabled) = 0;
    virtual bool isUserInteractionEnabled() = 0;
    virtual void setClipsSubViews(bool clips) = 0;

    /// Colour components 0 to 1, on the wrapped native view.
    virtual void setInnerBackgroundColour(float red, float green, float blue, float alpha) = 0;
    /// Puts the child's wrapped native view into this one's, on top.
    virtual void addInnerSubview(iosView& child) = 0;
    /// Moves the child's wrapped native view beneath its siblings.
    virtual void sendInnerSubviewToBack(iosView& child) = 0;

    /// Every native subview leaves this one.
    virtual void removeAllSubviews() = 0;
    /// The native view leaves its native superview.
    virtual void removeFromSuperview() = 0;
    /// The factory is dropping the object.
    virtual void cleanup() = 0;
};
