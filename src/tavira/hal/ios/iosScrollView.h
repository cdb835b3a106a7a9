// The platform side of scroll views: a native view whose bounds origin is its content offset.
#pragma once

#include "tavira/hal/ios/iosViewImpl.h"

#include <memory>

class iosImage;
class iosScrollViewImpl;

/// Each operation here reports that it should have been overridden and answers false or nothing.
class iosScrollView {
public:
    virtual ~iosScrollView() = default;
    virtual void setBackgroundImage(std::shared_ptr<iosImage> image, int unused);
    virtual void clearContents();
    virtual void setTouchEventsEnabled(bool enabled);
    virtual void setPage(int page);
    virtual void setScrollEnabled(bool enabled);
    virtual void setPagingEnabled(bool paging);
    virtual void setClipsSubViews(bool clips);
    virtual void setContentSize(const hal::Size& size);
    virtual void setContentOffset(const hal::Point& offset, bool animated);
    virtual void scrollViewDidScroll();
    virtual bool isUserInteractionEnabled();
    virtual void setBounds(const hal::Frame& bounds);
    virtual void setCentre(const hal::Point& centre);
    virtual void setFrame(const hal::Frame& frame);
};

/// Dragging and the wheel move the content inside the bounds; when a drag or a wheel step ends, the content has
/// settled at once, as these views are not animated.
class iosRawScrollView : public Desktop::NativeView {
public:
    iosScrollViewImpl* parent = nullptr; ///< Cleared when the wrapper goes.
    Desktop::ViewSize contentSize;
    bool scrollEnabled = true;
    bool pagingEnabled = false;
    /// Painted in place of a plain background, repeated from the content's origin so that it scrolls with it.
    std::shared_ptr<Desktop::NativeImage> backgroundPattern;

    Desktop::ViewPoint ContentOffset() const { return {Bounds().x, Bounds().y}; }
    void SetContentOffset(Desktop::ViewPoint offset);
    /// Points of content; positive moves the content up and left.
    void ScrollBy(double dx, double dy);
    /// One step of the mouse wheel, which ends like a fling.
    void Wheel(double dx, double dy);

    void TouchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesMoved(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;
    void TouchesCancelled(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) override;

protected:
    void Draw(Desktop::Graphics& g) const override;

private:
    void EndDecelerating();

    Desktop::ViewPoint dragFrom; ///< The last finger position, in the window.
    bool dragging = false;
};

class iosScrollViewImpl : public iosViewImpl, public iosScrollView {
public:
    iosScrollViewImpl();
    ~iosScrollViewImpl() override;

    iosRawScrollView* raw() const { return static_cast<iosRawScrollView*>(view.get()); }

    /// The content stays where it was.
    void setBounds(const hal::Frame& bounds) override;
    void setCentre(const hal::Point& centre) override { iosViewImpl::setCentre(centre); }
    void setFrame(const hal::Frame& frame) override { iosViewImpl::setFrame(frame); }
    void setClipsSubViews(bool clips) override { iosViewImpl::setClipsSubViews(clips); }
    void setTouchEventsEnabled(bool enabled) override { iosViewImpl::setUserInteractionEnabled(enabled); }
    bool isUserInteractionEnabled() override { return iosViewImpl::isUserInteractionEnabled(); }
    void clearContents() override;
    void setPage(int page) override;
    void setScrollEnabled(bool enabled) override;
    void setPagingEnabled(bool paging) override;
    void setContentSize(const hal::Size& size) override;
    void setContentOffset(const hal::Point& offset, bool animated) override;
    /// The whole atlas picture that holds the image becomes the background, repeated.
    void setBackgroundImage(std::shared_ptr<iosImage> image, int unused) override;

    void scrollViewDidScroll() override;
    /// Finds the page that a stopped fling shows on a paged view and snaps to it.
    void scrollViewDidEndDecelerating();

    int previousPage = 0;
};
