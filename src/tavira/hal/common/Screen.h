// The root view of a whole account-service page.
#pragma once

#include "tavira/hal/common/View.h"

namespace hal {

class ViewManagerDelegate;

class Screen : public View {
public:
    /// The view manager calls it on the screen that stops being current.
    virtual void cleanup();
    /// Every tick while the screen is current; seconds.
    virtual void update(float dt) = 0;

    void setViewManagerDelegate(ViewManagerDelegate* delegate);
};

} // namespace hal
