/*
 * Keeps a tree of rectangles and mirrors it onto iOS platform objects, which are looked up by
 * handle at the moment of use. Parents hold their children through subviews, while children point
 * back with a plain superview pointer, so code that drops a child also clears that pointer.
 * Geometry setters store values and raise layoutDirty; the frame getters resolve the layout rules
 * first when that flag is up, and applyFrame carries the result to the platform. Alpha, hidden
 * state and interaction live in the platform object alone. Touches come in through onTouch, which
 * turns a short down and up pair into a tap for the delegate.
 */
#include "tavira/hal/common/View.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosView.h"
#include "tavira/hal/ios/iosViewFactory.h"

#include <algorithm>
#include <cmath>

namespace hal {
namespace {

/// A finger that moves this far (squared, points) between down and up has dragged, not tapped.
constexpr float kTapSlopSquared = 1600.0f;
constexpr Point kNoTouch = {-1.0f, -1.0f};
constexpr float kColourByteScale = 255.0f;

// Layout divides width by height and height by width to keep an aspect ratio, so neither may be
// zero: 0 x 50 becomes 1 x 50.
Size atLeastOne(const Size& size) {
    return {std::max(size.width, 1.0f), std::max(size.height, 1.0f)};
}

float colourComponent(uint32_t colour, int shift) {
    return static_cast<float>((colour >> shift) & 0xFFu) / kColourByteScale;
}

} // namespace

// The destructor gets here through removeFromSuperview, when the count no longer allows a new
// holder, so callers must accept an empty pointer.
SmartPointer<View> holdWhileShared(View* view) {
    return view && view->getRefCount() > 0 ? SmartPointer<View>(view) : SmartPointer<View>();
}

View::View() : View(true) {}

View::View(bool createPlatformView) {
    // Registration comes before the platform object because createPlatformObject passes viewId to
    // the factory.
    ViewManager::registerView(this, ViewManager::nextViewId());
    if (createPlatformView) {
        createPlatformObject();
    }
}

View::~View() {
    // Leaving the tree needs the platform handle, so the handle cell is released last. Virtual
    // calls made here run View's own versions, since the derived part is already gone.
    removeFromSuperview();
    detachAllSubviews();
    if (const auto& factory = ViewFactoryHolder::GetFactory(); factory && platformHandle) {
        factory->removeView(*platformHandle);
    }
    removeAllRules();
    if (viewId != -1) {
        ViewManager::unregisterView(viewId);
    }
    platformHandle.reset();
}

void View::createPlatformObject() {
    const auto& factory = ViewFactoryHolder::GetFactory();
    // Without a factory the cell holds 0, the same value getPlatformHandle gives when there is no
    // cell.
    setPlatformHandle(factory ? factory->createView(viewId) : 0);
}

void View::setPlatformHandle(uint32_t handle) {
    platformHandle = std::make_unique<uint32_t>(handle);
}

const char* View::getClassName() {
    return "View";
}

void View::setClipsSubviews(bool clips) {
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setClipsSubViews(clips);
    }
}

// Hierarchy.

void View::addSubview(const SmartPointer<View>& child) {
    // The caller's pointer may be the entry that leaving the old superview drops.
    SmartPointer<View> held = child;
    // Leaving first means that adding a child a second time moves it to the end of subviews;
    // addChild alone would log it and keep its place.
    if (held && held->superview) {
        held->removeFromSuperview();
    }
    addChild(held);
}

void View::addChild(const SmartPointer<View>& child) {
    if (!child) {
        return;
    }
    if (std::find(subviews.begin(), subviews.end(), child) != subviews.end()) {
        debugPrint("View is already a subview of this view.");
        return;
    }
    SmartPointer<View> held = child;
    held->removeFromSuperview();
    held->superview = this;
    // A rule that wraps the children measures them, so a new child makes this view's own size
    // stale.
    layoutDirty = true;
    subviews.push_back(held);
    platformAddSubview(held);
}

void View::platformAddSubview(const SmartPointer<View>& child) {
    // Set here as well, so a direct call also links the child to this view; subviews is left
    // alone. The child must not be null, which addChild has checked.
    child->superview = this;
    iosView* platform = iosPlatformView(getPlatformHandle());
    iosView* childPlatform = iosPlatformView(child->getPlatformHandle());
    if (platform && childPlatform) {
        platform->addInnerSubview(*childPlatform);
    }
}

void View::sendSubviewToBack(const SmartPointer<View>& child) {
    iosView* platform = iosPlatformView(getPlatformHandle());
    iosView* childPlatform = child ? iosPlatformView(child->getPlatformHandle()) : nullptr;
    if (platform && childPlatform) {
        platform->sendInnerSubviewToBack(*childPlatform);
    }
}

void View::removeFromSuperview() {
    // Leaving the superview may drop the last reference; this call still writes to the view.
    const SmartPointer<View> keepAlive = holdWhileShared(this);
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->removeFromSuperview();
    }
    if (superview) {
        // This may erase the last counted pointer to the view; keepAlive lets the write on the
        // next line reach a live object.
        superview->removeChild(this);
        superview = nullptr;
    }
}

void View::removeChild(View* view) {
    const SmartPointer<View> keepAlive = holdWhileShared(view);
    const auto found = std::find(subviews.rbegin(), subviews.rend(), view);
    if (found != subviews.rend()) {
        // A reverse iterator's base is one element past the one it names. With the match at index
        // 1, found.base() is index 2 and next(found).base() is index 1, the entry to erase.
        subviews.erase(std::next(found).base());
    }
    if (view) {
        view->superview = nullptr;
    }
    layoutDirty = true;
}

void View::detachAllSubviews() {
    // The back pointers are cleared before any child is dropped. A child destroyed by pop_back
    // then finds no superview and does not call removeChild on the vector being emptied.
    for (const auto& child : subviews) {
        child->superview = nullptr;
    }
    while (!subviews.empty()) {
        subviews.pop_back();
    }
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->removeAllSubviews();
    }
}

int View::getNumSubviews() {
    return static_cast<int>(subviews.size());
}

SmartPointer<View> View::getSubview(int index) {
    if (index < 0 || index >= getNumSubviews()) {
        return nullptr;
    }
    return subviews[static_cast<size_t>(index)];
}

void View::removeAllSubviews() {
    // Each child that leaves erases itself from subviews, so the loop walks a copy.
    const std::vector<SmartPointer<View>> children = subviews;
    for (const auto& child : children) {
        child->removeAllSubviews();
        child->removeFromSuperview();
    }
    subviews.clear();
    layoutDirty = true;
}

// Geometry.

void View::setFrame(const Frame& frame, bool relayout) {
    if (frame.position != position || frame.size != size) {
        position = frame.position;
        size = frame.size;
        layoutSize = atLeastOne(size);
        layoutDirty = true;
    }
    // Runs even when the frame is unchanged, since setPosition and setCentre store values without
    // pushing them.
    applyFrame();
    if (relayout) {
        layout(false);
    }
}

Frame View::getFrame() {
    // While another view is resolving its rules, layout returns at once for a dirty view with
    // rules, and the caller gets the stored frame.
    if (layoutDirty) {
        layout(false);
    }
    return {position, size};
}

void View::setPosition(const Point& p, bool relayout) {
    position = p;
    // The two anchor flags exclude each other: the last setter decides which point setSize and
    // applyFrame keep fixed.
    originAnchored = true;
    centreAnchored = false;
    layoutDirty = true;
    if (relayout) {
        layout(false);
    }
}

Point View::getPosition() {
    if (layoutDirty) {
        layout(false);
    }
    return position;
}

void View::setCentre(const Point& c, bool relayout) {
    centre = c;
    centreAnchored = true;
    originAnchored = false;
    // A centre of (100, 100) with a size of 40 x 20 gives position (80, 90). getSize may run a
    // layout, so the centre and flags are stored before it.
    position = c - Point(getSize() / 2.0f);
    layoutDirty = true;
    if (relayout) {
        layout(false);
    }
}

Point View::getCentre() {
    if (layoutDirty) {
        layout(false);
    }
    return position + Point(size / 2.0f);
}

void View::setSize(const Size& s, bool relayout) {
    size = s;
    layoutSize = atLeastOne(s);
    // A centred view grows both ways: about x = 100, a width going from 40 to 60 moves position.x
    // from 80 to 70. Otherwise the top-left corner stays put.
    if (centreAnchored) {
        position = centre - Point(size / 2.0f);
    }
    layoutDirty = true;
    applyFrame();
    if (relayout) {
        layout(false);
    }
}

Size View::getSize() {
    if (layoutDirty) {
        layout(false);
    }
    if (transform.isIdentity()) {
        return size;
    }
    const Transform& t = transform;
    // Rotation alone leaves the size as it is, because the squares of sine and cosine add up to 1.
    // A scale of 2 turns a width of 50 into 100.
    return {size.width * std::sqrt(t.a * t.a + t.c * t.c), size.height * std::sqrt(t.b * t.b + t.d * t.d)};
}

void View::setAuxSize(const Size& s, bool relayout) {
    auxSize = s;
    layoutDirty = true;
    if (relayout) {
        layout(false);
    }
}

Size View::getAuxSize() {
    if (layoutDirty) {
        layout(false);
    }
    return auxSize;
}

void View::setAuxPoint(const Point& point) {
    auxPoint = point;
}

Point View::getAuxPoint() {
    return auxPoint;
}

void View::setAuxValue(float value) {
    auxValue = value;
}

float View::getAuxValue() {
    return auxValue;
}

void View::applyFrame() {
    // Nothing is pushed for a NaN frame, so the platform object keeps its previous bounds and
    // centre.
    if (std::isnan(position.x) || std::isnan(position.y) || std::isnan(size.width) || std::isnan(size.height)) {
        debugPrint("Bounds isNAN");
        return;
    }
    iosView* platform = iosPlatformView(getPlatformHandle());
    if (!platform) {
        return;
    }
    // Bounds and centre stay meaningful under a transform, while a UIKit frame does not.
    platform->setBounds({{0.0f, 0.0f}, size});
    if (centreAnchored) {
        platform->setCentre(centre);
    } else if (originAnchored) {
        // Half the scaled size keeps the visible corner at position: at (10, 10), 100 x 50 scaled
        // by 2 is centred on (110, 60). During a layout pass s_layoutInProgress stops this getSize
        // from starting another.
        platform->setCentre(position + Point(getSize() / 2.0f));
    } else {
        platform->setCentre(position + Point(size / 2.0f));
    }
}

// Appearance.

void View::setAlpha(float alpha) {
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setAlpha(alpha);
    }
}

float View::getAlpha() {
    iosView* platform = iosPlatformView(getPlatformHandle());
    return platform ? platform->getAlpha() : 0.0f;
}

void View::setHidden(bool hidden) {
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setHidden(hidden);
    }
}

bool View::getHidden() {
    iosView* platform = iosPlatformView(getPlatformHandle());
    return platform && platform->getHidden();
}

void View::setUserInteractionEnabled(bool enabled) {
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setUserInteractionEnabled(enabled);
    }
}

bool View::isUserInteractionEnabled() {
    iosView* platform = iosPlatformView(getPlatformHandle());
    return platform && platform->isUserInteractionEnabled();
}

void View::setBackgroundColour(uint32_t colour) {
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        // The channels are picked in the order red, green, blue, alpha: 0x336699FF gives 0.6, 0.4,
        // 0.2 and 1.
        platform->setInnerBackgroundColour(colourComponent(colour, 8), colourComponent(colour, 16),
                                           colourComponent(colour, 24), colourComponent(colour, 0));
    }
}

void View::setTransform(const Transform& t) {
    if (t == transform) {
        return;
    }
    // The stored size stays unscaled; getSize applies the transform when asked.
    transform = t;
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setTransform(t);
    }
}

void View::setTransformOrigin(const Point&) {
    debugPrint("VIEW::SET TRANSFORM ORIGIN NEEDS IMPLEMENTING");
}

const Transform& View::getTransform() {
    return transform;
}

// Events.

void View::onLoaded() {
    if (viewDelegate) {
        viewDelegate->viewLoaded();
    }
}

void View::onTouch(int, int phase, const Point& location) {
    switch (phase) {
    case TOUCH_DOWN:
        if (onTappedDelegate) {
            touchStart = location;
        }
        break;
    case TOUCH_UP:
        if (onTappedDelegate && touchStart.x != kNoTouch.x && touchStart.y != kNoTouch.y) {
            const Point moved = location - touchStart;
            // Cleared before the delegate runs, so this touch cannot count twice.
            touchStart = kNoTouch;
            // Moves of 30 and 20 give 1300, a tap; 30 and 30 give 1800, a drag. The path between
            // is not looked at, so a finger that wanders and comes back still taps.
            if (moved.x * moved.x + moved.y * moved.y < kTapSlopSquared) {
                onTappedDelegate->onTapped(holdWhileShared(this));
            }
        }
        break;
    case TOUCH_CANCELLED:
        if (onTappedDelegate) {
            touchStart = kNoTouch;
        }
        break;
    default:
        break;
    }
}

} // namespace hal
