#pragma once

#include "desktop/views/NativeLayer.h"
#include "desktop/views/ViewGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Desktop {

class Graphics;
class NativeView;
class ViewController;
class ViewWindow;

/// One finger on the window.
struct NativeTouch {
    int id = 0;
    ViewPoint windowLocation;
    std::weak_ptr<NativeView> view; ///< The view that was hit when the finger went down.

    /// In the given view's bounds coordinates; in the window's without a view.
    ViewPoint LocationIn(const NativeView* in) const;
};

using TouchSet = std::vector<const NativeTouch*>;

struct ViewTouchEvent {
    TouchSet allTouches; ///< Every finger on the window at the time.
};

/// Takes touches that the view under the finger does not want; the default passes them on up the chain.
class Responder {
public:
    virtual ~Responder() = default;

    virtual Responder* NextResponder() const = 0;
    virtual void TouchesBegan(const TouchSet& touches, const ViewTouchEvent& event);
    virtual void TouchesMoved(const TouchSet& touches, const ViewTouchEvent& event);
    virtual void TouchesEnded(const TouchSet& touches, const ViewTouchEvent& event);
    virtual void TouchesCancelled(const TouchSet& touches, const ViewTouchEvent& event);
};

/// A rectangle of the retained view tree: bounds, centre, transform, alpha, clip and picture layers, painted
/// whole by its window when anything in the tree has changed.
class NativeView : public Responder, public std::enable_shared_from_this<NativeView> {
public:
    NativeView();
    ~NativeView() override;
    NativeView(const NativeView&) = delete;
    NativeView& operator=(const NativeView&) = delete;

    /// Anything that changes the picture calls this; the window repaints when the count has moved.
    static void NoteChange() { ++s_changes; }
    static uint64_t Changes() { return s_changes; }

    // Geometry. The frame is the bounds' extent in the superview; with a transform it is the box around it.
    void SetBounds(const ViewRect& rect);
    const ViewRect& Bounds() const { return bounds; }
    void SetCentre(ViewPoint p);
    ViewPoint Centre() const { return centre; }
    void SetFrame(const ViewRect& rect);
    ViewRect Frame() const;
    void SetTransform(const AffineTransform& t);
    const AffineTransform& Transform() const { return transform; }
    /// From this view's bounds coordinates to its superview's.
    AffineTransform ToSuperview() const;
    ViewPoint ConvertFromWindow(ViewPoint p) const;
    /// For painting only, while an animation moves the view: touches still find it where it is.
    void SetPresentationOffset(ViewPoint offset);
    ViewPoint PresentationOffset() const { return presentationOffset; }

    // Appearance.
    void SetAlpha(double a);
    double Alpha() const { return alpha; }
    void SetHidden(bool h);
    bool IsHidden() const { return hidden; }
    void SetClipsToBounds(bool clips);
    bool ClipsToBounds() const { return clipsToBounds; }
    void SetBackgroundColour(const ViewColour& colour);
    const ViewColour& BackgroundColour() const { return background; }
    void SetUserInteractionEnabled(bool enabled);
    bool IsUserInteractionEnabled() const { return interactionEnabled; }
    NativeLayer& Layer() { return *layer; }
    void SetNeedsDisplay() { NoteChange(); }

    // Hierarchy.
    void AddSubview(const std::shared_ptr<NativeView>& child);
    void SendSubviewToBack(const NativeView* child);
    void RemoveFromSuperview();
    const std::vector<std::shared_ptr<NativeView>>& Subviews() const { return subviews; }
    NativeView* Superview() const { return superview; }
    ViewWindow* Window() const { return window; }
    /// Set by a controller on its root view: the controller takes the touches that the view passes on.
    void SetController(ViewController* owner) { controller = owner; }
    ViewController* Controller() const { return controller; }

    /// The deepest visible, interactive view under the point (in bounds coordinates), or null.
    virtual NativeView* HitTest(ViewPoint p);
    virtual bool PointInside(ViewPoint p) const;

    // The responder that holds the keyboard.
    virtual bool CanBecomeFirstResponder() const { return false; }
    bool BecomeFirstResponder();
    bool ResignFirstResponder();
    bool IsFirstResponder() const;
    /// An editable text field: what a tap elsewhere ends the editing of.
    virtual bool IsTextField() const { return false; }

    virtual ViewSize SizeThatFits(ViewSize) const { return {bounds.width, bounds.height}; }
    void SizeToFit();

    Responder* NextResponder() const override;

    /// Whole view into `g`, already in its superview's coordinates.
    void Paint(Graphics& g) const;

protected:
    /// The view's own content, above its background and the layers behind it, below its subviews.
    virtual void Draw(Graphics&) const {}
    virtual void WillMoveToSuperview(NativeView*) {}
    virtual void DidMoveToSuperview() {}
    /// Entering or leaving a window; `Window()` tells which.
    virtual void DidMoveToWindow() {}
    virtual void DidBecomeFirstResponder() {}
    virtual void DidResignFirstResponder() {}

private:
    friend class ViewWindow;
    void MoveToWindow(ViewWindow* newWindow);

    static inline uint64_t s_changes = 1;

    ViewRect bounds;
    ViewPoint centre;
    AffineTransform transform;
    double alpha = 1.0;
    bool hidden = false;
    bool clipsToBounds = false;
    bool interactionEnabled = true;
    ViewColour background; ///< Clear.
    std::shared_ptr<NativeLayer> layer;
    std::vector<std::shared_ptr<NativeView>> subviews;
    NativeView* superview = nullptr;
    ViewWindow* window = nullptr;
    ViewController* controller = nullptr;
    ViewPoint presentationOffset; ///< Points, in the superview's coordinates.
};

/// Owns one root view that fills the window while it is on top of the window's controller stack.
class ViewController : public Responder {
public:
    ViewController();
    ~ViewController() override;

    const std::shared_ptr<NativeView>& View() const { return view; }
    void SetView(std::shared_ptr<NativeView> root);
    Responder* NextResponder() const override;

private:
    std::shared_ptr<NativeView> view;
};

} // namespace Desktop
