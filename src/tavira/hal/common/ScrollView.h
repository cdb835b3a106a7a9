// The toolkit's scrolling container, with optional horizontal paging.
#pragma once

#include "tavira/hal/common/View.h"

#include <cstdint>

namespace hal {

class ScrollView : public View {
public:
    class ScrollViewDelegate {
    public:
        virtual ~ScrollViewDelegate() = default;
        virtual void scrollViewWillChangePage(int page) = 0;
        virtual void scrollViewPageChanged(int page) = 0;
        virtual void scrollViewLoaded(const SmartPointer<ScrollView>& view) = 0;
    };

    ScrollView();
    ~ScrollView() override;

    /// The platform's own subviews go first, then the portable ones.
    void removeAllSubviews() override;
    const char* getClassName() override;

    virtual void didScroll() {}
    virtual void pageChanged(int page);
    virtual void willPageChange(int page);
    virtual void scrollViewDidLoad();

    void setContentSize(const Size& size);
    /// The mode is kept by no platform.
    void setPagingEnabled(int mode, bool paging);
    /// Back to the origin, at once.
    void setContentOffset();
    /// Not held: its owner clears it before it goes.
    void setScrollDelegate(ScrollViewDelegate* delegate) { scrollDelegate = delegate; }
    int32_t getCurrentPage() const { return currentPage; }

private:
    staticCount<ScrollView> instanceCount;
    int32_t currentPage = 0; ///< The last page the platform reported.
    ScrollViewDelegate* scrollDelegate = nullptr;
};

} // namespace hal

/// The platform's way back to a scroll view, by id; an unknown id does nothing.
class ScrollViewHandle {
public:
    static void ScrollviewLoaded(int32_t viewId);
    static void ScrollviewDidScroll(int32_t viewId);
    static void ScrollviewWillPageChange(int32_t viewId, int page);
    static void ScrollviewPageChanged(int32_t viewId, int page);
};
