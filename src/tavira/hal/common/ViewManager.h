// The registry of live views by id, the current root screen, and the toolkit's per-tick update.
#pragma once

#include "tavira/hal/common/SmartPointer.h"

#include <cstdint>

namespace hal {

class View;
class Screen;

/// What a screen asks of whoever shows it.
class ViewManagerDelegate {
public:
    virtual ~ViewManagerDelegate() = default;
    /// Resolves the whole subtree of the view again.
    virtual void requestLayout(const SmartPointer<View>& view) = 0;
    virtual void screenNotice() = 0;
};

class ViewManager : public ViewManagerDelegate {
public:
    static ViewManager& instance();

    /// Ids start at 1 and are never reused.
    static int32_t nextViewId();
    /// A view has one entry at most: its old one goes. An id that is present keeps its entry.
    static void registerView(View* view, int32_t id);
    static void unregisterView(int32_t id);
    static View* findView(int32_t id);
    static SmartPointer<View> getView(int32_t id);

    static SmartPointer<Screen> getCurrentScreen();
    /// Cleans up the old screen, records the screen size and makes this one current.
    static void setCurrentScreen(const SmartPointer<Screen>& screen);
    /// Seconds since the last tick.
    static void update(float dt);

    void requestLayout(const SmartPointer<View>& view) override;
    void screenNotice() override {}
};

} // namespace hal
