/*
 * Joins a portable scroll view to its platform object in both directions. Calls go out through the
 * platform handle and are dropped when no scroll object answers to it. Events come back with a
 * view id, which is looked up in the view manager, cast to a scroll view and passed to its virtual
 * handlers; these tell the delegate, if one is set.
 */
#include "tavira/hal/common/ScrollView.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/ViewManager.h"
#include "tavira/hal/ios/iosScrollView.h"
#include "tavira/hal/ios/iosViewFactory.h"

namespace hal {
namespace {

/// What the constructor asks for; no platform reads it.
constexpr int kDefaultPagingMode = 3;

iosScrollView* platformScroll(uint32_t handle) {
    return dynamic_cast<iosScrollView*>(iosPlatformView(handle));
}

} // namespace

ScrollView::ScrollView() : View(false) {
    const int32_t id = ViewManager::nextViewId();
    const auto& factory = ViewFactoryHolder::GetFactory();
    setPlatformHandle(factory ? factory->createScrollView(id) : 0);
    if (iosView* platform = iosPlatformView(getPlatformHandle())) {
        // The platform object must carry the same id that the view is registered under below,
        // since its events are matched to the view by that id.
        platform->setIndependent_handle(id);
    }
    ViewManager::registerView(this, id);
    // Comes after the handle is set, because the call finds the platform object through it. Paging
    // starts off and scrolling on.
    setPagingEnabled(kDefaultPagingMode, false);
}

ScrollView::~ScrollView() = default;

const char* ScrollView::getClassName() {
    return "ScrollView";
}

void ScrollView::removeAllSubviews() {
    if (iosScrollView* platform = platformScroll(getPlatformHandle())) {
        platform->clearContents();
    }
    View::removeAllSubviews();
}

void ScrollView::pageChanged(int page) {
    debugPrint("ScrollView changed to page %d", page);
    // Stored before the delegate is told: on a move from page 0 to page 2, a delegate that asks
    // for the current page already gets 2.
    currentPage = page;
    if (scrollDelegate != nullptr) {
        scrollDelegate->scrollViewPageChanged(page);
    }
}

void ScrollView::willPageChange(int page) {
    if (scrollDelegate != nullptr) {
        scrollDelegate->scrollViewWillChangePage(page);
    }
}

void ScrollView::scrollViewDidLoad() {
    if (scrollDelegate != nullptr) {
        // A non-null pointer counts as a holder until the delegate returns, so the delegate may
        // drop its own without the view being deleted during the call.
        const SmartPointer<ScrollView> held = smartCast<ScrollView>(holdWhileShared(this));
        scrollDelegate->scrollViewLoaded(held);
    }
}

void ScrollView::setContentSize(const Size& size) {
    if (iosScrollView* platform = platformScroll(getPlatformHandle())) {
        platform->setContentSize(size);
    }
}

void ScrollView::setPagingEnabled(int, bool paging) {
    if (iosScrollView* platform = platformScroll(getPlatformHandle())) {
        platform->setPagingEnabled(paging);
        // Scrolling is switched on whatever the paging value, so turning paging off leaves a view
        // that scrolls freely.
        platform->setScrollEnabled(true);
    }
}

void ScrollView::setContentOffset() {
    if (iosScrollView* platform = platformScroll(getPlatformHandle())) {
        platform->setContentOffset({0.0f, 0.0f}, false);
    }
}

} // namespace hal

namespace {

// Null for an unknown id and for a view of another kind. A result that is not null also keeps the
// view alive while the caller's event is handled.
hal::SmartPointer<hal::ScrollView> scrollViewOf(int32_t viewId) {
    return hal::smartCast<hal::ScrollView>(hal::ViewManager::getView(viewId));
}

} // namespace

void ScrollViewHandle::ScrollviewLoaded(int32_t viewId) {
    if (const auto view = scrollViewOf(viewId)) {
        view->scrollViewDidLoad();
    }
}

void ScrollViewHandle::ScrollviewDidScroll(int32_t viewId) {
    if (const auto view = scrollViewOf(viewId)) {
        view->didScroll();
    }
}

void ScrollViewHandle::ScrollviewWillPageChange(int32_t viewId, int page) {
    if (const auto view = scrollViewOf(viewId)) {
        view->willPageChange(page);
    }
}

void ScrollViewHandle::ScrollviewPageChanged(int32_t viewId, int page) {
    if (const auto view = scrollViewOf(viewId)) {
        view->pageChanged(page);
    }
}
