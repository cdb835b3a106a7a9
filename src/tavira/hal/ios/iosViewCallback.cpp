/*
 * Turns platform events that carry a view id into calls on the portable view with that id. The
 * touch entries differ only in the phase they give to one shared helper, while loading does its
 * own lookup.
 */
#include "tavira/hal/ios/iosViewCallback.h"

#include "tavira/hal/common/View.h"
#include "tavira/hal/common/ViewManager.h"

namespace {

void touch(int32_t viewId, int phase, const hal::Point* location) {
    if (const hal::SmartPointer<hal::View> view = hal::ViewManager::getView(viewId)) {
        // A null location is allowed and reaches the view as a default point.
        view->onTouch(0, phase, location ? *location : hal::Point{});
    }
}

} // namespace

void iosViewCallback::onTouchDown(int32_t viewId, const hal::Point* location) {
    touch(viewId, hal::TOUCH_DOWN, location);
}

void iosViewCallback::onTouchUp(int32_t viewId, const hal::Point* location) {
    touch(viewId, hal::TOUCH_UP, location);
}

void iosViewCallback::onTouchMove(int32_t viewId, const hal::Point* location) {
    touch(viewId, hal::TOUCH_MOVED, location);
}

void iosViewCallback::onTouchCancel(int32_t viewId, const hal::Point* location) {
    touch(viewId, hal::TOUCH_CANCELLED, location);
}

void iosViewCallback::onLoaded(int32_t viewId) {
    if (const hal::SmartPointer<hal::View> view = hal::ViewManager::getView(viewId)) {
        view->onLoaded();
    }
}
