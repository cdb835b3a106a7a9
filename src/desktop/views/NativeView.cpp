/*
 * Keeps the tree of views: how views are added and removed, where they sit, how they are painted
 * and which one a touch hits. A view holds its subviews through shared pointers, while superview
 * and controller are plain pointers back. Paint walks the subviews from first to last and HitTest
 * from last to first, so the view painted on top is asked first. Touches that a view does not
 * handle climb through NextResponder. Moving a view in the tree also moves its whole subtree to
 * the new window, and changes that alter the picture are reported through NoteChange.
 */
#include "desktop/views/NativeView.h"

#include "desktop/views/ViewGraphics.h"
#include "desktop/views/ViewWindow.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace Desktop {
namespace {

/// Below this a view counts as invisible for touches, as a finger cannot find what it cannot see.
constexpr double kLeastTouchableAlpha = 0.01;

} // namespace

ViewPoint NativeTouch::LocationIn(const NativeView* in) const {
    return in != nullptr ? in->ConvertFromWindow(windowLocation) : windowLocation;
}

// This and the three handlers below pass the touch one step up the chain and drop it at the end.
// An override that does not call the base stops the touch there.
void Responder::TouchesBegan(const TouchSet& touches, const ViewTouchEvent& event) {
    if (Responder* next = NextResponder()) {
        next->TouchesBegan(touches, event);
    }
}

void Responder::TouchesMoved(const TouchSet& touches, const ViewTouchEvent& event) {
    if (Responder* next = NextResponder()) {
        next->TouchesMoved(touches, event);
    }
}

void Responder::TouchesEnded(const TouchSet& touches, const ViewTouchEvent& event) {
    if (Responder* next = NextResponder()) {
        next->TouchesEnded(touches, event);
    }
}

void Responder::TouchesCancelled(const TouchSet& touches, const ViewTouchEvent& event) {
    if (Responder* next = NextResponder()) {
        next->TouchesCancelled(touches, event);
    }
}

NativeView::NativeView() : layer(std::make_shared<NativeLayer>()) {
    NoteChange();
}

NativeView::~NativeView() {
    // Subviews outlive their link to this view only through other holders.
    for (const auto& child : subviews) {
        // The link is cut first, so that a child's hooks do not find a superview that is being
        // destroyed.
        child->superview = nullptr;
        child->MoveToWindow(nullptr);
    }
    if (window != nullptr) {
        window->Forget(this);
    }
    NoteChange();
}

void NativeView::SetBounds(const ViewRect& rect) {
    bounds = rect;
    NoteChange();
}

void NativeView::SetCentre(ViewPoint p) {
    centre = p;
    NoteChange();
}

// Keeps the origin of the bounds, so a shifted content stays shifted. {10, 20, 100, 40} puts the
// centre at (60, 40). The transform is not taken into account, so Frame returns the same rectangle
// only while there is none.
void NativeView::SetFrame(const ViewRect& rect) {
    centre = {rect.x + rect.width * 0.5, rect.y + rect.height * 0.5};
    bounds.width = rect.width;
    bounds.height = rect.height;
    NoteChange();
}

// The upright box around the four transformed corners. A view of 100 x 40 centred at (60, 40) and
// turned by a quarter gives {40, -10, 40, 100}.
ViewRect NativeView::Frame() const {
    const AffineTransform t = ToSuperview();
    const ViewPoint corners[] = {t.Apply({bounds.x, bounds.y}), t.Apply({bounds.x + bounds.width, bounds.y}),
                                 t.Apply({bounds.x, bounds.y + bounds.height}),
                                 t.Apply({bounds.x + bounds.width, bounds.y + bounds.height})};
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const ViewPoint& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

void NativeView::SetTransform(const AffineTransform& t) {
    transform = t;
    NoteChange();
}

// Moves the middle of the bounds to the origin, transforms around it, then moves it to the centre.
// Changing the origin of the bounds therefore shifts the content, not the view. The presentation
// offset is left out, so hit testing and conversion use the view's real place, not the animated
// one.
AffineTransform NativeView::ToSuperview() const {
    const AffineTransform toMiddle =
        AffineTransform::Translation(-bounds.x - bounds.width * 0.5, -bounds.y - bounds.height * 0.5);
    return AffineTransform::Translation(centre.x, centre.y).After(transform.After(toMiddle));
}

void NativeView::SetPresentationOffset(ViewPoint offset) {
    // An animation may set the same offset again; only a real move is noted as a change.
    if (offset.x != presentationOffset.x || offset.y != presentationOffset.y) {
        presentationOffset = offset;
        NoteChange();
    }
}

ViewPoint NativeView::ConvertFromWindow(ViewPoint p) const {
    // The window's root view sits at the window's origin, so the chain stops below it.
    AffineTransform toWindow;
    // Collects the way from this view up to the window, then inverts it once to bring the point
    // down.
    for (const NativeView* v = this; v->superview != nullptr; v = v->superview) {
        toWindow = v->ToSuperview().After(toWindow);
    }
    return toWindow.Inverted().Apply(p);
}

void NativeView::SetAlpha(double a) {
    alpha = a;
    NoteChange();
}

void NativeView::SetHidden(bool h) {
    hidden = h;
    NoteChange();
}

void NativeView::SetClipsToBounds(bool clips) {
    clipsToBounds = clips;
    NoteChange();
}

void NativeView::SetBackgroundColour(const ViewColour& colour) {
    background = colour;
    NoteChange();
}

void NativeView::SetUserInteractionEnabled(bool enabled) {
    // Notes no change, unlike the other setters: this affects HitTest and nothing that is painted.
    interactionEnabled = enabled;
}

void NativeView::AddSubview(const std::shared_ptr<NativeView>& child) {
    if (!child || child.get() == this) {
        return;
    }
    // The argument may refer to an entry in a list that is about to lose it, so a copy keeps the
    // view alive through the move.
    const std::shared_ptr<NativeView> keep = child;
    if (keep->superview == this) {
        // Moves it to the front, as a second add does.
        auto& list = subviews;
        list.erase(std::find(list.begin(), list.end(), keep));
        list.push_back(keep);
        NoteChange();
        return;
    }
    // The old link is fully undone first, including a move to no window. A first responder that
    // changes parents thus loses that role even when both parents share one window.
    keep->RemoveFromSuperview();
    keep->WillMoveToSuperview(this);
    subviews.push_back(keep);
    keep->superview = this;
    // The window is set before DidMoveToSuperview, so that hook already sees both the new
    // superview and the new window.
    keep->MoveToWindow(window);
    keep->DidMoveToSuperview();
    NoteChange();
}

void NativeView::SendSubviewToBack(const NativeView* child) {
    const auto found =
        std::find_if(subviews.begin(), subviews.end(), [child](const auto& v) { return v.get() == child; });
    if (found != subviews.end()) {
        // Brings the child to the first place and shifts those before it back by one, keeping
        // their order: a, b, c with c sent back becomes c, a, b.
        std::rotate(subviews.begin(), found, found + 1);
        NoteChange();
    }
}

void NativeView::RemoveFromSuperview() {
    if (superview == nullptr) {
        return;
    }
    // The erase below may drop the last other reference, and the hooks after it still need this
    // object.
    const std::shared_ptr<NativeView> keep = shared_from_this();
    // Runs while the superview is still set, so an override can reach the one it is leaving.
    WillMoveToSuperview(nullptr);
    auto& siblings = superview->subviews;
    siblings.erase(std::find(siblings.begin(), siblings.end(), keep));
    superview = nullptr;
    MoveToWindow(nullptr);
    DidMoveToSuperview();
    NoteChange();
}

// An unchanged window ends the walk at once, without a hook call for this view or its children.
void NativeView::MoveToWindow(ViewWindow* newWindow) {
    if (window == newWindow) {
        return;
    }
    if (window != nullptr) {
        // A responder that leaves its window stops being edited, as it would by giving the keyboard up.
        if (window->FirstResponder() == this) {
            window->SetFirstResponder(nullptr);
        }
        window->Forget(this);
    }
    window = newWindow;
    DidMoveToWindow();
    // Copied after the hook, which may add or remove subviews, and so may the children's hooks.
    // The copy keeps the loop valid and the children alive; one added in the hook has the new
    // window already and returns early.
    const std::vector<std::shared_ptr<NativeView>> children = subviews;
    for (const auto& child : children) {
        child->MoveToWindow(newWindow);
    }
}

// Takes a point in this view's bounds coordinates and returns the deepest view that accepts it, or
// null. A point outside this view is refused before its subviews are asked, so a part of a subview
// that sticks out cannot be touched even where it is painted.
NativeView* NativeView::HitTest(ViewPoint p) {
    if (hidden || !interactionEnabled || alpha < kLeastTouchableAlpha || !PointInside(p)) {
        return nullptr;
    }
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        NativeView* child = it->get();
        if (NativeView* hit = child->HitTest(child->ToSuperview().Inverted().Apply(p))) {
            return hit;
        }
    }
    return this;
}

bool NativeView::PointInside(ViewPoint p) const {
    return bounds.Contains(p);
}

bool NativeView::BecomeFirstResponder() {
    // Without a window there is nothing to record the role, so the request fails.
    if (!CanBecomeFirstResponder() || window == nullptr) {
        return false;
    }
    return window->SetFirstResponder(this);
}

bool NativeView::ResignFirstResponder() {
    if (!IsFirstResponder()) {
        return false;
    }
    window->SetFirstResponder(nullptr);
    return true;
}

bool NativeView::IsFirstResponder() const {
    return window != nullptr && window->FirstResponder() == this;
}

void NativeView::SizeToFit() {
    // The top left corner stays where it was.
    const ViewSize fitted = SizeThatFits({bounds.width, bounds.height});
    // Growth moves the centre by half the difference. From 100 x 40 at centre (60, 40) to 80 x 20,
    // the centre becomes (50, 30) and the corner stays at (10, 20).
    centre.x += (fitted.width - bounds.width) * 0.5;
    centre.y += (fitted.height - bounds.height) * 0.5;
    bounds.width = fitted.width;
    bounds.height = fitted.height;
    NoteChange();
}

// A view with a controller goes to it first, and the controller goes on to that view's superview,
// so the controller is a stop between the two.
Responder* NativeView::NextResponder() const {
    if (controller != nullptr) {
        return controller;
    }
    return superview;
}

void NativeView::Paint(Graphics& g) const {
    // A view squeezed flat (a scale of 0) or placed at no finite spot shows nothing; handing such a matrix to the
    // painter would stop it drawing anything more this frame.
    const AffineTransform t = ToSuperview();
    if (hidden || alpha <= 0.0 || !t.IsInvertible()) {
        return;
    }
    cairo_t* cr = g.Context();
    cairo_save(cr);
    // Where an animation shows the view, in its superview's coordinates.
    cairo_translate(cr, presentationOffset.x, presentationOffset.y);
    const cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr, &m);
    const bool translucent = alpha < 1.0;
    // The view and its subviews are drawn opaque into a group and faded once as a whole. Fading
    // each on its own would let overlapping subviews show through one another.
    if (translucent) {
        cairo_push_group(cr);
    }
    if (clipsToBounds) {
        cairo_rectangle(cr, bounds.x, bounds.y, bounds.width, bounds.height);
        cairo_clip(cr);
    }
    if (background.alpha > 0.0) {
        g.FillRect(bounds, background);
    }
    // From back to front: background, sublayers with negative z, the view's own drawing, the other
    // sublayers, then subviews. Only the layer's sublayers are painted; its own contents and
    // position are not used here.
    layer->PaintSublayers(g, true);
    Draw(g);
    layer->PaintSublayers(g, false);
    for (const auto& child : subviews) {
        child->Paint(g);
    }
    if (translucent) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // The view may live on through other holders, and its plain pointer must not outlast the
    // controller.
    if (view) {
        view->SetController(nullptr);
    }
}

void ViewController::SetView(std::shared_ptr<NativeView> root) {
    if (view) {
        view->SetController(nullptr);
    }
    view = std::move(root);
    if (view) {
        view->SetController(this);
    }
}

Responder* ViewController::NextResponder() const {
    // Continues above the view, not at it: the view would lead straight back here and the touch
    // would circle forever.
    return view ? view->Superview() : nullptr;
}

} // namespace Desktop
