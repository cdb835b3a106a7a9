/*
 * Answers for each factory method that a derived class left alone: it reports an assertion and
 * hands back an empty value, so that the caller can go on. Lookups give null, sizes a default one,
 * creations the handle kNoHandle, and removals just report. The free function at the end is the
 * way from a bare handle to its object: it asks whichever factory ViewFactoryHolder has at that
 * moment.
 */
#include "tavira/hal/ios/iosViewFactory.h"

#include "tavira/hal/common/Debug.h"

namespace {

// The conversion gives 4294967295. iosViewFactoryImpl counts its handles up from 1, so looking
// this value up there finds nothing in practice.
constexpr uint32_t kNoHandle = static_cast<uint32_t>(-1);

/// Reports the line of the method that was not overridden: the default argument is read where the call is.
uint32_t notOverridden(const int line = __builtin_LINE()) {
    // The line comes from the caller but __FILE__ is this file's, which fits because the unnamed
    // namespace keeps all callers here.
    hal::reportAssertion("false && \"error : function should be overridden\"", line, __FILE__);
    return kNoHandle;
}

} // namespace

iosView* iosViewFactory::getView(uint32_t) {
    notOverridden();
    return nullptr;
}

iosHttp* iosViewFactory::getHttp(uint32_t) {
    notOverridden();
    return nullptr;
}

iosShape* iosViewFactory::getShape(uint32_t, int) {
    notOverridden();
    return nullptr;
}

iosPolyLine* iosViewFactory::getPolyLine(uint32_t, int) {
    notOverridden();
    return nullptr;
}

iosPolygon* iosViewFactory::getPolygon(uint32_t, int) {
    notOverridden();
    return nullptr;
}

hal::Size iosViewFactory::getScreenSize(bool) {
    notOverridden();
    return {};
}

hal::Size iosViewFactory::getDisplayedSize(bool) {
    notOverridden();
    return {};
}

hal::Size iosViewFactory::getCanvasSize(bool) {
    notOverridden();
    return {};
}

// The failed creation is not answered with 0: a caller that keeps the result holds kNoHandle.
uint32_t iosViewFactory::createScreen(int, const char*, const char*) {
    return notOverridden();
}

uint32_t iosViewFactory::createView(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createLabel(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createButton(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createImageView(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createScrollView(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createToggleButton(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createTextInput(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createPasswordInput(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createTableView(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createDropDownList(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createHttp(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createDrawingView(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createColourPicker(int) {
    return notOverridden();
}

uint32_t iosViewFactory::createWebView(int, const char*) {
    return notOverridden();
}

uint32_t iosViewFactory::createSpinner(int) {
    return notOverridden();
}

void iosViewFactory::removeView(uint32_t) {
    notOverridden();
}

void iosViewFactory::removeHttp(uint32_t) {
    notOverridden();
}

// The pointer is borrowed. With iosViewFactoryImpl it dies with removeView for the same handle, so
// keep the handle and ask again.
iosView* iosPlatformView(uint32_t handle) {
    const auto& factory = ViewFactoryHolder::GetFactory();
    return factory ? factory->getView(handle) : nullptr;
}
