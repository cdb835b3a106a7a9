/*
 * Wraps a native view for the portable code, which sets its geometry, look and picture through
 * iosViewImpl and hears of touches through iosRawView. The wrapper shares ownership of the native
 * view until cleanup() lets go of it; the raw view points back through `parent`, which is cleared
 * when the wrapper leaves. A new bounds or frame refits the picture, drawn either as one stretched
 * pair of layers or as tiles. Touches run the other way: a raw view's handler passes the wrapper's
 * id to reportTouch, which finds the portable view by it. One host window serves all of them.
 */
#include "tavira/hal/ios/iosViewImpl.h"

#include "base/Convert.h"
#include "desktop/views/NativeImage.h"
#include "desktop/views/ViewWindow.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/View.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosImage.h"
#include "tavira/hal/ios/iosViewCallback.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace {

// Borrowed, and null until iosSetHostWindow gives one or iosHostWindow makes one.
Desktop::ViewWindow* s_hostWindow = nullptr;

/// Tiles overlap by this many atlas pixels, so that scaled edges leave no seams.
constexpr double kTileOverlap = 5.0;
/// Layers painted behind the view's own content.
constexpr double kBehindContent = -1.0;

// The values go to the portable view's onTouch as plain numbers, so renumbering them changes what
// it is told.
enum TouchPhase : int { kTouchDown = 0, kTouchUp = 1, kTouchMoved = 2, kTouchCancelled = 3 };

void reportTouch(int viewId, const Desktop::NativeView* sender, const Desktop::TouchSet* touches, int phase) {
    // The smart pointer holds the portable view during its own onTouch, which may drop other
    // references to it. An id with no view ends here.
    const hal::SmartPointer<hal::View> portable = hal::ViewManager::getView(viewId);
    if (!portable) {
        return;
    }
    // Without touches the location keeps its default, as for the cancel that TouchesEnded sends
    // with a null set.
    Desktop::ViewPoint location;
    if (touches != nullptr && !touches->empty()) {
        // One touch of the set is reported, the front one, in the sender's own coordinates.
        location = touches->front()->LocationIn(sender);
    }
    portable->onTouch(0, phase, {static_cast<float>(location.x), static_cast<float>(location.y)});
}

// Turns atlas pixels into fractions of the atlas, the unit of a layer's contents rectangle. In an
// atlas 256 wide, x 64 and width 32 become 0.25 and 0.125.
Desktop::ViewRect unitRect(const Desktop::ViewRect& rect, const Desktop::NativeImage& atlas) {
    return {rect.x / atlas.Width(), rect.y / atlas.Height(), rect.width / atlas.Width(), rect.height / atlas.Height()};
}

std::shared_ptr<Desktop::NativeLayer> cutOutLayer(const std::shared_ptr<Desktop::NativeImage>& atlas,
                                                  const Desktop::ViewRect& rect) {
    auto layer = std::make_shared<Desktop::NativeLayer>();
    layer->SetContents(atlas);
    layer->SetContentsRect(unitRect(rect, *atlas));
    layer->SetBounds(rect);
    // With the anchor in the corner instead of the middle, the caller's transform scales from that
    // corner and its translation places it.
    layer->SetAnchorPoint({0.0, 0.0});
    return layer;
}

} // namespace

std::string iosReadableClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its answer with malloc, hence free as the deleter. When it fails,
    // the mangled name is answered instead.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Answers null until both sides of the recorded screen size reach 1, so callers have to check. A
// window given through iosSetHostWindow takes precedence over making one.
Desktop::ViewWindow* iosHostWindow() {
    if (s_hostWindow == nullptr && hal::screenSize.width >= 1.0f && hal::screenSize.height >= 1.0f) {
        // Made once at the recorded screen size and never destroyed: views of static holders may outlive any owner.
        static Desktop::ViewWindow* const made = new Desktop::ViewWindow(SaturatingCast<int>(hal::screenSize.width),
                                                                         SaturatingCast<int>(hal::screenSize.height));
        s_hostWindow = made;
    }
    return s_hostWindow;
}

void iosSetHostWindow(Desktop::ViewWindow* window) {
    // The window is not owned: the one replaced is not deleted. After a null, iosHostWindow falls
    // back on its own window, which keeps the size it was first made with.
    s_hostWindow = window;
}

// Searches depth first, testing a child before its own subviews, and stops at the first match. The
// root itself is not tested. The answer is borrowed from the tree.
Desktop::NativeView* iosFindEditingTextField(const Desktop::NativeView* root) {
    if (root == nullptr) {
        return nullptr;
    }
    for (const auto& child : root->Subviews()) {
        if (child->IsTextField() && child->IsFirstResponder()) {
            return child.get();
        }
        if (Desktop::NativeView* found = iosFindEditingTextField(child.get())) {
            return found;
        }
    }
    return nullptr;
}

// Answers true when a field was being edited and the touch fell elsewhere; TouchesEnded then
// treats the touch as used up.
bool iosEndEditingOnTouch(const Desktop::ViewTouchEvent& event, const Desktop::NativeView* searchRoot) {
    Desktop::NativeView* field = iosFindEditingTextField(searchRoot);
    if (field == nullptr || !field->IsFirstResponder()) {
        return false;
    }
    const Desktop::NativeView* touched = nullptr;
    if (!event.allTouches.empty()) {
        // The lock lasts for this statement alone, so the pointer may be compared but not
        // followed. A touched view that is gone gives null, which counts as outside the field, as
        // does an event without touches.
        touched = event.allTouches.front()->view.lock().get();
    }
    if (touched == field) {
        return false;
    }
    // A field of another type is not told, yet the answer is still true.
    if (auto* editing = dynamic_cast<iosEditingField*>(field)) {
        editing->tappedOutside();
    }
    return true;
}

iosViewImpl::iosViewImpl() : iosViewImpl(std::make_shared<iosRawView>()) {
    // The back pointer is set here because the view exists only once the delegated constructor has
    // run. The static cast holds as that view was created as an iosRawView one line up.
    static_cast<iosRawView*>(view.get())->parent = this;
}

iosViewImpl::iosViewImpl(std::shared_ptr<Desktop::NativeView> wrapped) : view(std::move(wrapped)) {
    // Checks the member, since the parameter has been moved from. This constructor sets no parent;
    // the default one does that for the view it makes.
    HAL_ASSERT(view);
}

iosViewImpl::~iosViewImpl() {
    // A superview may keep the native view alive after its wrapper, and a touch would then follow
    // a dangling parent. After cleanup() the view is null and the cast gives null.
    if (auto* raw = dynamic_cast<iosRawView*>(view.get())) {
        raw->parent = nullptr;
    }
}

void iosViewImpl::setBounds(const hal::Frame& bounds) {
    if (view) {
        view->SetBounds({bounds.position.x, bounds.position.y, bounds.size.width, bounds.size.height});
    }
    // The stretched picture is scaled to the bounds and the tiles are counted from the frame, so a
    // change of either means laying the layers again.
    updateTextureLayer();
}

void iosViewImpl::setFrame(const hal::Frame& frame) {
    if (view) {
        view->SetFrame({frame.position.x, frame.position.y, frame.size.width, frame.size.height});
    }
    updateTextureLayer();
}

void iosViewImpl::setCentre(const hal::Point& centre) {
    // HAL_ASSERT yields the value it tests: a call after cleanup() is reported and then skipped.
    // Methods with a plain test of the view skip without a report.
    if (HAL_ASSERT(view)) {
        view->SetCentre({centre.x, centre.y});
    }
}

void iosViewImpl::setTransform(const hal::Transform& t) {
    if (HAL_ASSERT(view)) {
        view->SetTransform({t.a, t.b, t.c, t.d, t.tx, t.ty});
    }
}

void iosViewImpl::setAlpha(float alpha) {
    if (view) {
        view->SetAlpha(alpha);
    }
}

float iosViewImpl::getAlpha() {
    // After cleanup() the view counts as fully transparent.
    return view ? static_cast<float>(view->Alpha()) : 0.0f;
}

void iosViewImpl::setHidden(bool hidden) {
    if (HAL_ASSERT(view)) {
        view->SetHidden(hidden);
    }
}

bool iosViewImpl::getHidden() {
    return HAL_ASSERT(view) && view->IsHidden();
}

void iosViewImpl::setUserInteractionEnabled(bool enabled) {
    if (HAL_ASSERT(view)) {
        view->SetUserInteractionEnabled(enabled);
    }
}

bool iosViewImpl::isUserInteractionEnabled() {
    return view && view->IsUserInteractionEnabled();
}

void iosViewImpl::setClipsSubViews(bool clips) {
    if (HAL_ASSERT(view)) {
        view->SetClipsToBounds(clips);
    }
}

void iosViewImpl::setInnerBackgroundColour(float red, float green, float blue, float alpha) {
    if (view) {
        view->SetBackgroundColour({red, green, blue, alpha});
    }
}

// Joins the inner views of both wrappers. The native parent shares ownership of the child's native
// view, which can therefore outlive the child's wrapper. A child that is no iosViewImpl, or has no
// inner view, is passed over.
void iosViewImpl::addInnerSubview(iosView& child) {
    auto* wrapper = dynamic_cast<iosViewImpl*>(&child);
    Desktop::NativeView* inner = getInnerView();
    Desktop::NativeView* childInner = wrapper != nullptr ? wrapper->getInnerView() : nullptr;
    if (inner != nullptr && childInner != nullptr) {
        inner->AddSubview(childInner->shared_from_this());
    }
}

void iosViewImpl::sendInnerSubviewToBack(iosView& child) {
    auto* wrapper = dynamic_cast<iosViewImpl*>(&child);
    Desktop::NativeView* inner = getInnerView();
    if (inner != nullptr && wrapper != nullptr) {
        inner->SendSubviewToBack(wrapper->getInnerView());
    }
}

void iosViewImpl::removeAllSubviews() {
    if (!HAL_ASSERT(view)) {
        return;
    }
    // Works on a copy, because each removal shortens the view's own list while the loop runs. The
    // copy also keeps the children alive until the end.
    const std::vector<std::shared_ptr<Desktop::NativeView>> children = view->Subviews();
    for (const auto& child : children) {
        child->RemoveFromSuperview();
    }
}

void iosViewImpl::removeFromSuperview() {
    if (HAL_ASSERT(view)) {
        view->RemoveFromSuperview();
    }
}

// Takes the native view apart and lets it go; a second call returns at once. The caller should
// have detached the view and its children beforehand: if not, that is reported and done here.
void iosViewImpl::cleanup() {
    if (!view) {
        return;
    }
    if (view->Superview() != nullptr || !view->Subviews().empty()) {
        hal::reportAssertion("(view.superview == nil) && (view.subviews.count == 0)", __LINE__, __FILE__);
    }
    view->RemoveFromSuperview();
    removeAllSubviews();
    cleanTiledLayers();
    cleanNonTiledLayers();
    if (auto* raw = dynamic_cast<iosRawView*>(view.get())) {
        // Cleared before the release, because others may still hold the native view and send it
        // touches.
        raw->parent = nullptr;
    }
    view.reset();
}

Desktop::ViewController* iosViewImpl::getViewController() {
    if (!HAL_ASSERT(view)) {
        return nullptr;
    }
    // Starts at the superview, so this view's own next responder is not asked. The nearest
    // controller above wins, and a detached view has none.
    for (const Desktop::NativeView* v = view->Superview(); v != nullptr; v = v->Superview()) {
        if (auto* controller = dynamic_cast<Desktop::ViewController*>(v->NextResponder())) {
            return controller;
        }
    }
    return nullptr;
}

const char* iosViewImpl::getClassName() {
    if (!HAL_ASSERT(view)) {
        return "";
    }
    const Desktop::NativeView& inner = *view;
    // Through a reference typeid gives the object's real type, where a pointer would give just the
    // declared one. The text is kept in a member so that the returned pointer outlives the call;
    // the next call overwrites it.
    className = iosReadableClassName(typeid(inner));
    return className.c_str();
}

// The window's root view is the navigation controller's own: it holds the shown controller's view, and what is
// put there stays when the controllers change.
void iosViewImpl::navigateTo() {
    // Reaching this version is reported, but the view is put on the window all the same.
    HAL_ASSERT(false);
    Desktop::ViewWindow* window = iosHostWindow();
    if (window != nullptr && view) {
        window->Root()->AddSubview(view);
    }
}

void iosViewImpl::setTransformOrigin(float, float) {
    HAL_ASSERT(false && "error : function should be overidden in sub class");
}

// Keeps at most one way of drawing in place: the layers of the other kind go before the chosen
// kind is laid, and without a picture both go.
void iosViewImpl::updateTextureLayer() {
    if (!view) {
        return;
    }
    if (image && image->getImage()) {
        if (tiledImage) {
            cleanNonTiledLayers();
            updateTextureLayer_Tiled();
        } else {
            cleanTiledLayers();
            updateTextureLayer_NonTiled();
        }
        return;
    }
    cleanTiledLayers();
    cleanNonTiledLayers();
}

void iosViewImpl::updateTextureLayer_NonTiled() {
    if (!image) {
        HAL_ASSERT(false);
        return;
    }
    const std::shared_ptr<Desktop::NativeImage> atlas = image->getImage();
    const Desktop::ViewRect rect = image->getRect();
    const Desktop::ViewPoint offset = image->getOffset();
    const Desktop::ViewSize size = image->getSize();
    // The two layers are made as a pair and reused by later updates, which refresh their settings
    // below. The inner one shows the cut-out in atlas pixels, the outer one maps it to the view.
    if (!pixelLayer) {
        pixelLayer = std::make_shared<Desktop::NativeLayer>();
        pixelToViewLayer = std::make_shared<Desktop::NativeLayer>();
    }
    pixelLayer->SetContents(atlas);
    pixelLayer->SetContentsRect(unitRect(rect, *atlas));
    pixelLayer->SetBounds(rect);
    pixelLayer->SetAnchorPoint({0.0, 0.0});

    // A picture of no size would divide by zero: it then covers nothing.
    const Desktop::ViewRect& bounds = view->Bounds();
    // A 50 by 20 picture in a view of 100 by 60 gives kx 2 and ky 3. An offset of 4, 5 is in
    // picture units, so it is scaled as well and becomes 8, 15.
    const double kx = size.width != 0.0 ? bounds.width / size.width : 0.0;
    const double ky = size.height != 0.0 ? bounds.height / size.height : 0.0;
    pixelToViewLayer->SetBounds({0.0, 0.0, size.width, size.height});
    pixelToViewLayer->SetAnchorPoint({0.0, 0.0});
    pixelToViewLayer->SetTransform({kx, 0.0, 0.0, ky, kx * offset.x, ky * offset.y});
    pixelToViewLayer->AddSublayer(pixelLayer);
    view->Layer().AddSublayer(pixelToViewLayer);
    pixelToViewLayer->SetZPosition(kBehindContent);
}

void iosViewImpl::updateTextureLayer_Tiled() {
    // How many tiles are needed depends on the frame, so the old ones are dropped instead of being
    // adjusted.
    cleanTiledLayers();
    if (!tiledLayers.empty()) {
        hal::reportAssertion("tiledLayers.count == 0", __LINE__, __FILE__);
    }
    const std::shared_ptr<Desktop::NativeImage> atlas = image->getImage();
    const Desktop::ViewRect rect = image->getRect();
    const double scale = tiledScale;
    const Desktop::ViewRect frame = view->Frame();
    // A cut-out 69 wide at scale 0.5 steps by (69 - 5) * 0.5 = 32 while its tile is 34.5 wide, so
    // neighbours overlap by 2.5 points.
    const double stepX = std::floor((rect.width - kTileOverlap) * scale);
    const double stepY = std::floor((rect.height - kTileOverlap) * scale);
    if (frame.width <= 0.0) {
        return;
    }
    // Steps under one point would never reach the far edge: such a picture is stretched instead.
    if (!(stepX >= 1.0) || !(stepY >= 1.0)) {
        updateTextureLayer_NonTiled();
        return;
    }
    // Offsets are whole numbers; each step adds the scaled tile and drops the fraction, as the tiles are laid.
    double x = 0.0;
    // Runs until a tile's start reaches the far edge: with a step of 32 and a frame 100 wide,
    // columns start at 0, 32, 64 and 96. The last may stick out past the view.
    do {
        if (frame.height > 0.0) {
            double y = 0.0;
            do {
                auto tile = cutOutLayer(atlas, rect);
                tile->SetTransform({scale, 0.0, 0.0, scale, x, y});
                tile->SetZPosition(kBehindContent);
                view->Layer().AddSublayer(tile);
                tiledLayers.push_back(tile);
                // Dropping the fraction at each row keeps it from adding up: a scaled step of 32.5
                // gives 0, 32, 64, not 65.
                y = std::floor(y + (rect.height - kTileOverlap) * scale);
            } while (y < frame.height);
        }
        x = std::floor(x + (rect.width - kTileOverlap) * scale);
    } while (x < frame.width);
}

void iosViewImpl::cleanTiledLayers() {
    while (!tiledLayers.empty()) {
        // The superlayer holds the tile as well, so dropping it from the list alone would leave it
        // drawn.
        tiledLayers.back()->RemoveFromSuperlayer();
        tiledLayers.pop_back();
    }
}

void iosViewImpl::cleanNonTiledLayers() {
    // The pair exists together or not at all. Once both are reset, the next stretched update makes
    // new ones.
    if (pixelLayer && pixelToViewLayer) {
        pixelLayer->RemoveFromSuperlayer();
        pixelToViewLayer->RemoveFromSuperlayer();
        pixelLayer.reset();
        pixelToViewLayer.reset();
    }
}

// Needs a view that is not null. The "UIView" in the first line is fixed text; the real class is
// printed further down.
void iosViewImpl::debugViewInfo(const Desktop::NativeView* v) {
    const Desktop::ViewRect& b = v->Bounds();
    const Desktop::ViewRect f = v->Frame();
    const Desktop::AffineTransform& t = v->Transform();
    hal::debugPrint("*************************************");
    hal::debugPrint("%s %p", "UIView", static_cast<const void*>(v));
    // The const is cast away just to reach the layer, whose address is printed.
    hal::debugPrint("layer = %p", static_cast<const void*>(&const_cast<Desktop::NativeView*>(v)->Layer()));
    // A view's layer sits in its superview's layer.
    const void* superlayer = v->Superview() != nullptr ? &v->Superview()->Layer() : nullptr;
    hal::debugPrint("layer superlayer = %p", superlayer);
    hal::debugPrint("%s", iosReadableClassName(typeid(*v)).c_str());
    hal::debugPrint("alpha = %f", v->Alpha());
    hal::debugPrint("size = %f %f", b.width, b.height);
    hal::debugPrint("bounds = %f %f %f %f", b.x, b.y, b.width, b.height);
    hal::debugPrint("frame = %f %f %f %f", f.x, f.y, f.width, f.height);
    hal::debugPrint("centre = %f %f", v->Centre().x, v->Centre().y);
    hal::debugPrint("user interaction enabled = %d", v->IsUserInteractionEnabled() ? 1 : 0);
    hal::debugPrint("hidden = %d", v->IsHidden() ? 1 : 0);
    hal::debugPrint("transform = %f %f %f %f : %f %f", t.a, t.b, t.c, t.d, t.tx, t.ty);
    hal::debugPrint("*************************************");
}

// Prints a view before its children, so the output follows the tree from the top down.
void iosViewImpl::debugPrintSubViews(const Desktop::NativeView* v) {
    debugViewInfo(v);
    for (const auto& child : v->Subviews()) {
        debugPrintSubViews(child.get());
    }
}

void iosViewImpl::debugPrintHeirarchy() {
    hal::debugPrint("*************************************");
    // Climbs from this view to the outermost superview; debugPrintSubViews goes the other way.
    // After cleanup() nothing but the line of stars is printed.
    for (const Desktop::NativeView* v = view.get(); v != nullptr; v = v->Superview()) {
        debugViewInfo(v);
    }
}

// Like its three siblings it takes an id and not a wrapper, so a raw view whose wrapper has gone
// can still call it.
void iosViewImpl::touchDown(int viewId, const Desktop::NativeView* sender, const Desktop::TouchSet* touches) {
    reportTouch(viewId, sender, touches, kTouchDown);
}

void iosViewImpl::touchMoved(int viewId, const Desktop::NativeView* sender, const Desktop::TouchSet* touches) {
    reportTouch(viewId, sender, touches, kTouchMoved);
}

void iosViewImpl::touchUp(int viewId, const Desktop::NativeView* sender, const Desktop::TouchSet* touches) {
    reportTouch(viewId, sender, touches, kTouchUp);
}

void iosViewImpl::touchCancel(int viewId, const Desktop::NativeView* sender, const Desktop::TouchSet* touches) {
    reportTouch(viewId, sender, touches, kTouchCancelled);
}

namespace {

int parentId(const iosViewImpl* parent) {
    // A raw view without a wrapper passes 0 as its id.
    return parent != nullptr ? parent->getIndependantHandle() : 0;
}

/// The root view of the window's top controller: where the editing text field is looked for.
const Desktop::NativeView* visibleControllerView() {
    Desktop::ViewWindow* window = iosHostWindow();
    Desktop::ViewController* top = window != nullptr ? window->TopController() : nullptr;
    return top != nullptr ? top->View().get() : nullptr;
}

} // namespace

void iosRawView::WillMoveToSuperview(Desktop::NativeView* newSuperview) {
    // A null superview means the view is being taken out, which is not reported. The callback
    // comes before the move is made, and again whenever the view is put somewhere new.
    if (newSuperview != nullptr && parent != nullptr) {
        iosViewCallback::onLoaded(parentId(parent));
    }
}

// Each handler first lets the touch climb the responder chain, as a native view does, then reports it. A view further
// up may take this one's tree apart when it hears of the touch, so each holds itself for the call.
void iosRawView::TouchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    const std::shared_ptr<Desktop::NativeView> keep = shared_from_this();
    Desktop::NativeView::TouchesBegan(touches, event);
    // The parent is read after the climb on purpose of order: if a view further up ended the
    // wrapper, the pointer is null by now and the id is 0.
    iosViewImpl::touchDown(parentId(parent), this, &touches);
}

void iosRawView::TouchesMoved(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    const std::shared_ptr<Desktop::NativeView> keep = shared_from_this();
    Desktop::NativeView::TouchesMoved(touches, event);
    iosViewImpl::touchMoved(parentId(parent), this, &touches);
}

void iosRawView::TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    const std::shared_ptr<Desktop::NativeView> keep = shared_from_this();
    // Looked at before the touch climbs. A touch that ends editing goes no further up, and the
    // portable view hears a cancel in place of an up, so a tap beside the field does not count as
    // a press.
    if (iosEndEditingOnTouch(event, visibleControllerView())) {
        iosViewImpl::touchCancel(parentId(parent), this, nullptr);
        return;
    }
    Desktop::NativeView::TouchesEnded(touches, event);
    iosViewImpl::touchUp(parentId(parent), this, &touches);
}

// Unlike TouchesEnded, this leaves a field that is being edited alone.
void iosRawView::TouchesCancelled(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent& event) {
    const std::shared_ptr<Desktop::NativeView> keep = shared_from_this();
    Desktop::NativeView::TouchesCancelled(touches, event);
    iosViewImpl::touchCancel(parentId(parent), this, &touches);
}
