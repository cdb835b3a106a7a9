/*
 * Connects image views to native views: state set on the wrapper goes down to the native view, and
 * touches and load events come back up under the wrapper's view id. The wrapper and its
 * iosRawImageView point at each other, and the wrapper's destructor clears the native side because
 * that view may live on. Changes of bounds, centre or transform are followed by updates of the
 * texture layer and of the ellipse overlay, which copy their geometry from the view and so must
 * run after it has changed. The iosImageView bodies are fallbacks that assert.
 */
#include "tavira/hal/ios/iosImageView.h"

#include "desktop/views/ViewGraphics.h"
#include "tavira/hal/common/Colour.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/ios/iosLabel.h"

namespace {

// Gives 0 once the wrapper has gone and cleared the pointer, so a late touch is still passed on,
// without a view id.
int parentId(const iosImageViewImpl* parent) {
    return parent != nullptr ? parent->getIndependantHandle() : 0;
}

void notOverridden() {
    HAL_ASSERT(false && "error : function should be overridden");
}

} // namespace

void iosImageView::setTiled(bool, float) {
    notOverridden();
}

void iosImageView::setShapeOverlayScale(float) {
    notOverridden();
}

void iosImageView::setShapeOverlayColour(uint32_t) {
    notOverridden();
}

void iosImageView::setFrame(const hal::Frame&) {
    notOverridden();
}

void iosImageView::setTransform(const hal::Transform&) {
    notOverridden();
}

void iosImageView::setBounds(const hal::Frame&) {
    notOverridden();
}

void iosImageView::setImage(std::shared_ptr<iosImage>) {
    notOverridden();
}

void iosImageView::setUserInteractionEnabled(bool) {
    notOverridden();
}

void iosImageView::setAlpha(float) {
    notOverridden();
}

void iosImageView::setHidden(bool) {
    notOverridden();
}

void iosImageView::setClipsSubViews(bool) {
    notOverridden();
}

bool iosImageView::isUserInteractionEnabled() {
    notOverridden();
    return false;
}

bool iosImageView::getHidden() {
    notOverridden();
    return false;
}

float iosImageView::getAlpha() {
    notOverridden();
    return 1.0f;
}

void iosImageView::touchesBegan(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    HAL_ASSERT(false);
}

void iosImageView::touchesMoved(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    HAL_ASSERT(false);
}

void iosImageView::touchesEnded(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    HAL_ASSERT(false);
}

void iosImageView::touchesCancelled(const Desktop::TouchSet&, const Desktop::ViewTouchEvent&) {
    HAL_ASSERT(false);
}

void iosRawImageView::WillMoveToSuperview(Desktop::NativeView* newSuperview) {
    // A null superview means that the view is being taken out, which is no load. Each later move
    // into a superview reports again.
    if (newSuperview != nullptr && parent != nullptr) {
        iosImageViewCallback::onLoaded(parent->getIndependantHandle());
    }
}

// The base class handles the touch first, and that may end the wrapper too. The parent is
// therefore read only afterwards, when it is either still valid or already null. The other three
// touch methods keep the same order.
void iosRawImageView::TouchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    const std::shared_ptr<NativeView> keep = shared_from_this(); // a view further up may drop this one's tree
    NativeView::TouchesBegan(touches, event);
    iosViewImpl::touchDown(parentId(parent), this, &touches);
}

void iosRawImageView::TouchesMoved(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    const std::shared_ptr<NativeView> keep = shared_from_this(); // a view further up may drop this one's tree
    NativeView::TouchesMoved(touches, event);
    iosViewImpl::touchMoved(parentId(parent), this, &touches);
}

void iosRawImageView::TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    const std::shared_ptr<NativeView> keep = shared_from_this(); // a view further up may drop this one's tree
    NativeView::TouchesEnded(touches, event);
    iosViewImpl::touchUp(parentId(parent), this, &touches);
}

void iosRawImageView::TouchesCancelled(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    const std::shared_ptr<NativeView> keep = shared_from_this(); // a view further up may drop this one's tree
    NativeView::TouchesCancelled(touches, event);
    iosViewImpl::touchCancel(parentId(parent), this, &touches);
}

// The margin on each side is half the size times (1 - scale), which keeps the ellipse centred. In
// a 100 by 50 view at scale 0.5 it starts at (25, 12.5) and measures 50 by 25. At scale 0, the
// initial value, it has no area.
void iosShapeOverlayView::Draw(Desktop::Graphics& g) const {
    const double w = Bounds().width;
    const double h = Bounds().height;
    g.FillEllipse({(w / 2.0) * (1.0 - scale), (h / 2.0) * (1.0 - scale), w * scale, h * scale}, colour);
}

iosImageViewImpl::iosImageViewImpl() : iosViewImpl(std::make_shared<iosRawImageView>()) {
    // The cast holds because the base class was just given an iosRawImageView. The constructor
    // passes no other kind of view, and the destructor relies on that as well.
    static_cast<iosRawImageView*>(view.get())->parent = this;
}

iosImageViewImpl::~iosImageViewImpl() {
    if (auto* raw = static_cast<iosRawImageView*>(view.get())) {
        raw->parent = nullptr;
    }
}

void iosImageViewImpl::setImage(std::shared_ptr<iosImage> picture) {
    iosViewImpl::setImage(std::move(picture));
    updateTextureLayer();
}

void iosImageViewImpl::setTiled(bool tiled, float scale) {
    setTiledImage(tiled);
    setTiledScale(scale);
}

// A missing native view is skipped, and updateShapeOverlay makes its own check for one, so it may
// be called either way.
void iosImageViewImpl::setBounds(const hal::Frame& bounds) {
    if (view) {
        view->SetBounds({bounds.position.x, bounds.position.y, bounds.size.width, bounds.size.height});
    }
    updateTextureLayer();
    updateShapeOverlay();
}

void iosImageViewImpl::setCentre(const hal::Point& centre) {
    if (view) {
        view->SetCentre({centre.x, centre.y});
    }
    updateTextureLayer();
    updateShapeOverlay();
}

void iosImageViewImpl::setTransform(const hal::Transform& t) {
    if (view) {
        view->SetTransform({t.a, t.b, t.c, t.d, t.tx, t.ty});
    }
    updateTextureLayer();
    updateShapeOverlay();
}

void iosImageViewImpl::setFrame(const hal::Frame&) {
    // Nothing is applied here; position and size go through setCentre and setBounds.
    HAL_ASSERT(false && "dont do this - breaks transforms!");
}

void iosImageViewImpl::setBackgroundColour(const Desktop::ViewColour& colour) {
    if (view) {
        view->SetBackgroundColour(colour);
    }
}

// The member is set before updateShapeOverlay runs, since that returns at once without an overlay.
// Without a native view the overlay is still made and keeps its scale and colour, but is not
// attached.
iosShapeOverlayView& iosImageViewImpl::getShapeOverlay() {
    if (!shapeOverlayView) {
        shapeOverlayView = std::make_shared<iosShapeOverlayView>();
        updateShapeOverlay();
    }
    return *shapeOverlayView;
}

void iosImageViewImpl::setShapeOverlayScale(float scale) {
    getShapeOverlay().scale = scale;
    updateShapeOverlay();
}

// Unpacks the word into a hal::Colour, then turns its bytes into fractions with the same
// conversion that labels use.
void iosImageViewImpl::setShapeOverlayColour(uint32_t colour) {
    setShapeOverlayUIColour(iosColour(hal::Colour::fromWord(colour)));
}

void iosImageViewImpl::setShapeOverlayUIColour(const Desktop::ViewColour& colour) {
    getShapeOverlay().colour = colour;
    updateShapeOverlay();
}

// Does nothing until an overlay has been asked for, so views without one pay nothing on a change
// of geometry. It may run any number of times, as each run sets everything afresh.
void iosImageViewImpl::updateShapeOverlay() {
    if (!shapeOverlayView || !view) {
        return;
    }
    iosShapeOverlayView& overlay = *shapeOverlayView;
    overlay.SetBackgroundColour({});
    // The overlay covers the whole view, so it must leave touches to what lies below it.
    overlay.SetUserInteractionEnabled(false);
    const Desktop::ViewRect& bounds = view->Bounds();
    overlay.SetBounds(bounds);
    // A subview's centre is given in the coordinates of its parent's bounds, so their origin
    // counts: bounds at (10, 0) of 100 by 50 give (60, 25).
    overlay.SetCentre({bounds.x + bounds.width * 0.5, bounds.y + bounds.height * 0.5});
    overlay.SetTransform(view->Transform());
    // Added again so that it stays on top of anything added since.
    overlay.RemoveFromSuperview();
    // Scale and colour are plain fields that request no redraw when written, so their setters rely
    // on this call.
    overlay.SetNeedsDisplay();
    view->AddSubview(shapeOverlayView);
}
