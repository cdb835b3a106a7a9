/*
 * Ties the portable root view to its platform object, which is looked up through the stored handle
 * on each call; when the lookup gives nothing, the forwarding calls do nothing. Loading a screen
 * makes it current first and sizes it second. A transition that reports back to the screen sets a
 * flag, and while that flag is set further transitions are not started.
 */
#include "tavira/hal/common/Screen.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosScreen.h"
#include "tavira/hal/ios/iosViewFactory.h"

#include <cmath>

namespace hal {
namespace {

constexpr const char* kScreenSource = "Source/Tavira/code/hal/common/halScreen";
constexpr int kOnScreenLoadedLine = 37;

// Null both for a handle without a platform object and for an object of another kind, so callers
// need only one check.
iosScreen* platformScreen(uint32_t handle) {
    return dynamic_cast<iosScreen*>(iosPlatformView(handle));
}

/// Writes the exit line however the body ends.
struct EntryLog {
    // The pointer is kept, not the text, so the name must outlive the entry; a string literal
    // does.
    const char* function;
    explicit EntryLog(const char* name) : function(name) {
        debugPrint("Entered %s:%d %s", kScreenSource, kOnScreenLoadedLine, function);
    }
    ~EntryLog() { debugPrint("    Exited %s:%d %s", kScreenSource, kOnScreenLoadedLine, function); }
    // A copy would write a second exit line for one entry.
    EntryLog(const EntryLog&) = delete;
    EntryLog& operator=(const EntryLog&) = delete;
};

} // namespace

Screen::Screen(const std::string& screenName, const std::string& splashName) : View(false) {
    const int32_t id = ViewManager::nextViewId();
    const auto& factory = ViewFactoryHolder::GetFactory();
    // Without a factory the handle is 0.
    setPlatformHandle(factory ? factory->createScreen(id, screenName.c_str(), splashName.c_str()) : 0);
}

Screen::~Screen() = default;

const char* Screen::getClassName() {
    return "Screen";
}

void Screen::setTransform(const Transform& transform) {
    View::setTransform(transform);
}

// A frame at (10, 20) of 320 by 480 reaches the platform as bounds at (0, 0) of 320 by 480. NaN in
// any of the four values, even in the unused origin, leaves the platform's earlier bounds in
// place.
void Screen::applyFrame() {
    const auto [position, size] = storedFrame();
    if (std::isnan(position.x) || std::isnan(position.y) || std::isnan(size.width) || std::isnan(size.height)) {
        debugPrint("Bounds isNAN");
        return;
    }
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        platform->setBounds({{0.0f, 0.0f}, size});
    }
}

void Screen::cleanup() {
    removeFromSuperview();
    detachAllSubviews();
    platformcleanup();
}

void Screen::platformcleanup() {
    debugPrint("********************** Screen::platformcleanup needs implementing ****************** ");
}

void Screen::onScreenLoaded() {
    const EntryLog log("onScreenLoaded");
    // This pointer counts as a holder and deletes the screen if it is the last to let go, so a
    // screen must be created with new.
    ViewManager::setCurrentScreen(SmartPointer<Screen>(this));
    setFrame({{0.0f, 0.0f}, screenSize}, false);
}

void Screen::transitionIn(int kind, float duration) {
    // The call is virtual, so a subclass that overrides the longer form receives these transitions
    // too.
    transitionIn(nullptr, kind, duration);
}

void Screen::transitionIn(TransitionDelegate* delegate, int kind, float duration) {
    if (transitionDone) {
        return;
    }
    new ScreenTransition(SmartPointer<Screen>(this), kind, delegate, duration);
}

void Screen::transitionFinished(ITransition*) {
    transitionDone = true;
    debugPrint("********************** Screen::CallGC needs implementing ****************** ");
}

void Screen::addView(const SmartPointer<View>& view) {
    // The child goes in before the layout request, so that the request already covers it. Without
    // a delegate it is only added.
    addChild(view);
    if (viewManagerDelegate != nullptr) {
        viewManagerDelegate->requestLayout(SmartPointer<View>(this));
    }
}

void Screen::showLoadingGrid(bool show) {
    if (iosScreen* platform = platformScreen(getPlatformHandle())) {
        platform->showLoadingGrid(show);
    }
}

void Screen::platformExit() {
    HAL_ASSERT(false);
}

} // namespace hal
