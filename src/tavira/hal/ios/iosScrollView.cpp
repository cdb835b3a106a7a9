/*
 * Scrolls a native view by moving the origin of its bounds, and reports scrolls, touches and page
 * changes by handle. Drags and wheel steps go through ScrollBy, which clamps them, to
 * SetContentOffset, which calls back into the wrapper. When a drag or wheel step ends, the wrapper
 * works out a page from the offset and setPage moves the content there. The wrapper shares
 * ownership of the native view, while the view holds only a plain pointer back, so a null parent
 * is checked before each callback.
 */
#include "tavira/hal/ios/iosScrollView.h"

#include "base/Convert.h"
#include "desktop/views/ViewGraphics.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/ScrollView.h"
#include "tavira/hal/ios/iosImage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

/// Whole pages of the bounds' width in the content, divided at the precision given; a view of no width holds one
/// page.
template <typename Real>
int pagesOf(Real contentWidth, Real boundsWidth) {
    // Written as a negated test so that a NaN width also gives one page, not only a zero or
    // negative one.
    if (!(boundsWidth > Real(0))) {
        return 1;
    }
    // A part page at the end is dropped: 1000 over 320 gives 3. Content narrower than the bounds
    // gives 0, which callers must handle.
    return SaturatingCast<int32_t>(std::trunc(contentWidth / boundsWidth));
}

void notOverridden() {
    HAL_ASSERT(false && "error : function should be overridden");
}

} // namespace

// The interface's bodies.

void iosScrollView::setBackgroundImage(std::shared_ptr<iosImage>, int) {
    notOverridden();
}

void iosScrollView::clearContents() {
    notOverridden();
}

void iosScrollView::setTouchEventsEnabled(bool) {
    notOverridden();
}

void iosScrollView::setPage(int) {
    notOverridden();
}

void iosScrollView::setScrollEnabled(bool) {
    notOverridden();
}

void iosScrollView::setPagingEnabled(bool) {
    notOverridden();
}

void iosScrollView::setClipsSubViews(bool) {
    notOverridden();
}

void iosScrollView::setContentSize(const hal::Size&) {
    notOverridden();
}

void iosScrollView::setContentOffset(const hal::Point&, bool) {
    notOverridden();
}

void iosScrollView::scrollViewDidScroll() {
    notOverridden();
}

bool iosScrollView::isUserInteractionEnabled() {
    notOverridden();
    return false;
}

void iosScrollView::setBounds(const hal::Frame&) {
    HAL_ASSERT(false);
}

void iosScrollView::setCentre(const hal::Point&) {
    HAL_ASSERT(false);
}

void iosScrollView::setFrame(const hal::Frame&) {
    HAL_ASSERT(false);
}

// The native view.

void iosRawScrollView::SetContentOffset(Desktop::ViewPoint offset) {
    // Keeps the size and replaces only the origin. The offset is not clamped here, and the parent
    // is told even when it has not changed.
    Desktop::ViewRect rect = Bounds();
    rect.x = offset.x;
    rect.y = offset.y;
    SetBounds(rect);
    if (parent != nullptr) {
        parent->scrollViewDidScroll();
    }
}

void iosRawScrollView::ScrollBy(double dx, double dy) {
    if (!scrollEnabled) {
        return;
    }
    const Desktop::ViewRect rect = Bounds();
    // The floor of 0 matters when the content is smaller than the bounds: std::clamp needs an
    // upper limit no lower than its lower one. With content 960 wide, bounds 320 and offset 600, a
    // dx of 100 stops at 640.
    const double maxX = std::max(0.0, contentSize.width - rect.width);
    const double maxY = std::max(0.0, contentSize.height - rect.height);
    SetContentOffset({std::clamp(rect.x + dx, 0.0, maxX), std::clamp(rect.y + dy, 0.0, maxY)});
}

void iosRawScrollView::Wheel(double dx, double dy) {
    ScrollBy(dx, dy);
    EndDecelerating();
}

void iosRawScrollView::Draw(Desktop::Graphics& g) const {
    if (backgroundPattern) {
        g.FillPattern(*backgroundPattern, Bounds());
    }
}

void iosRawScrollView::EndDecelerating() {
    if (parent != nullptr) {
        parent->scrollViewDidEndDecelerating();
    }
}

void iosRawScrollView::TouchesBegan(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent&) {
    if (!touches.empty()) {
        // Window coordinates stay put while the content scrolls; the view's own coordinates shift
        // with the bounds origin and would feed each scroll back into the next step.
        dragFrom = touches.front()->windowLocation;
        dragging = true;
    }
    if (parent != nullptr) {
        iosViewImpl::touchDown(parent->getIndependantHandle(), this, &touches);
    }
}

void iosRawScrollView::TouchesMoved(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent&) {
    if (dragging && !touches.empty()) {
        const Desktop::ViewPoint now = touches.front()->windowLocation;
        // Old minus new, so the content follows the finger: moving from 200 to 180 adds 20 to the
        // offset.
        ScrollBy(dragFrom.x - now.x, dragFrom.y - now.y);
        // Each move scrolls by the step since the previous one, not by the distance from the
        // start.
        dragFrom = now;
    }
    if (parent != nullptr) {
        iosViewImpl::touchMoved(parent->getIndependantHandle(), this, &touches);
    }
}

void iosRawScrollView::TouchesEnded(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent&) {
    // The flag is cleared before the touch is passed on, and its old value decides whether the
    // content settles afterwards. An end without a drag settles nothing.
    const bool wasDragging = std::exchange(dragging, false);
    if (parent != nullptr) {
        iosViewImpl::touchUp(parent->getIndependantHandle(), this, &touches);
    }
    if (wasDragging) {
        EndDecelerating();
    }
}

void iosRawScrollView::TouchesCancelled(const Desktop::TouchSet& touches, const Desktop::ViewTouchEvent&) {
    // A cancelled drag leaves the content where it is, without the page snap that follows a normal
    // end.
    dragging = false;
    if (parent != nullptr) {
        iosViewImpl::touchCancel(parent->getIndependantHandle(), this, &touches);
    }
}

// The implementation.

iosScrollViewImpl::iosScrollViewImpl() : iosViewImpl(std::make_shared<iosRawScrollView>()) {
    raw()->parent = this;
    raw()->SetUserInteractionEnabled(true);
}

iosScrollViewImpl::~iosScrollViewImpl() {
    // The native view is shared and may outlive the wrapper, so its back pointer is cleared here;
    // its handlers then skip their callbacks.
    if (iosRawScrollView* scroll = raw()) {
        scroll->parent = nullptr;
    }
}

void iosScrollViewImpl::setBounds(const hal::Frame& bounds) {
    if (raw() == nullptr) {
        return;
    }
    // The origin passed in is ignored, since writing it would scroll the content. SetBounds is
    // called directly, so no scroll is reported.
    const Desktop::ViewPoint offset = raw()->ContentOffset();
    raw()->SetBounds({offset.x, offset.y, bounds.size.width, bounds.size.height});
}

void iosScrollViewImpl::clearContents() {
    if (raw() == nullptr) {
        return;
    }
    // Iterates over a copy, because removing a child changes the view's own list of subviews.
    const std::vector<std::shared_ptr<Desktop::NativeView>> children = raw()->Subviews();
    for (const auto& child : children) {
        child->RemoveFromSuperview();
    }
}

void iosScrollViewImpl::setPage(int page) {
    // Sent on every call, even for the current page; the page-changed notice below goes out only
    // when the number differs.
    ScrollViewHandle::ScrollviewWillPageChange(getIndependantHandle(), page);
    if (previousPage != page) {
        ScrollViewHandle::ScrollviewPageChanged(getIndependantHandle(), page);
    }
    // Stored before the content moves, so the scroll notice that follows already finds the new
    // page here.
    previousPage = page;
    if (raw() == nullptr) {
        return;
    }
    // At least 1, because content narrower than the bounds counts 0 pages and would divide by zero
    // below.
    const int pages = std::max(1, pagesOf(raw()->contentSize.width, raw()->Bounds().width));
    // Pages share the content's width equally instead of being exactly as wide as the bounds: 1000
    // over 320 makes 3 pages, and page 1 starts at about 333.3. The page number is not limited to
    // that count.
    const auto x = static_cast<float>(raw()->contentSize.width / pages) * static_cast<float>(page);
    setContentOffset({x, 0.0f}, false);
}

void iosScrollViewImpl::setScrollEnabled(bool enabled) {
    if (raw() != nullptr) {
        // Stops only ScrollBy, so setPage and setContentOffset still move the content.
        raw()->scrollEnabled = enabled;
    }
}

void iosScrollViewImpl::setPagingEnabled(bool paging) {
    if (raw() != nullptr) {
        raw()->pagingEnabled = paging;
    }
}

void iosScrollViewImpl::setContentSize(const hal::Size& size) {
    if (raw() != nullptr) {
        // Leaves the offset alone; one beyond the new end stays until the next ScrollBy clamps it.
        raw()->contentSize = {size.width, size.height};
    }
}

void iosScrollViewImpl::setContentOffset(const hal::Point& offset, bool) {
    if (raw() != nullptr) {
        raw()->SetContentOffset({offset.x, offset.y});
    }
}

void iosScrollViewImpl::setBackgroundImage(std::shared_ptr<iosImage> image, int) {
    if (raw() == nullptr) {
        return;
    }
    raw()->SetBackgroundColour({});
    // A null image removes the pattern. The pattern is a plain field whose assignment announces
    // nothing, hence the NoteChange after it.
    raw()->backgroundPattern = image ? image->getImage() : nullptr;
    Desktop::NativeView::NoteChange();
}

void iosScrollViewImpl::scrollViewDidScroll() {
    ScrollViewHandle::ScrollviewDidScroll(getIndependantHandle());
}

void iosScrollViewImpl::scrollViewDidEndDecelerating() {
    if (raw() == nullptr) {
        return;
    }
    const auto contentWidth = static_cast<float>(raw()->contentSize.width);
    const auto boundsWidth = static_cast<float>(raw()->Bounds().width);
    const int pages = pagesOf(contentWidth, boundsWidth);
    // Fewer than two whole pages leave nothing to snap to. The test also keeps a zero content
    // width out of the division below.
    if (pages < 2) {
        return;
    }
    const auto share = static_cast<float>(static_cast<double>(raw()->ContentOffset().x) / contentWidth);
    // Truncation picks the page that holds the left edge, not the nearest one: offset 500 in 960
    // points of 3 pages gives 1.56, so page 1 at 320. setPage scrolls through SetContentOffset,
    // which does not come back here, so settling cannot loop.
    setPage(SaturatingCast<int32_t>(std::trunc(share * static_cast<float>(pages))));
}
