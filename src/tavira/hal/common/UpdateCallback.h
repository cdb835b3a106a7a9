// A hook that a screen offers to be woken by its owner outside the tick.
#pragma once

namespace hal {

class UpdateCallback {
public:
    virtual ~UpdateCallback() = default;
    virtual void updateRequested() = 0;
};

} // namespace hal
