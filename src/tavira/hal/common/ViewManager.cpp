/*
 * Keeps one process-wide registry: a map from view ids to raw view pointers, the next id and the
 * current root screen. The static methods all work on that registry, while the single manager
 * object serves as the delegate that a current screen calls back. A tick goes to the resource
 * manager first and then to the current screen. No lock is taken here, so the calls belong on one
 * thread.
 */
#include "tavira/hal/common/ViewManager.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/ResourceManager.h"
#include "tavira/hal/common/Screen.h"
#include "tavira/hal/common/View.h"
#include "tavira/hal/ios/iosViewFactory.h"

#include <map>

namespace hal {
namespace {

struct Registry {
    std::map<int32_t, View*> handleToViewMap; ///< Not owned: each view removes its own entry.
    SmartPointer<Screen> currentScreen;
    int32_t nextViewId = 1;
};

// Never destroyed: views held by other statics unregister during exit, after this would have gone.
Registry& registry() {
    static Registry* const state = new Registry;
    return *state;
}

} // namespace

ViewManager& ViewManager::instance() {
    static ViewManager* const manager = new ViewManager;
    return *manager;
}

int32_t ViewManager::nextViewId() {
    return registry().nextViewId++;
}

void ViewManager::registerView(View* view, int32_t id) {
    auto& map = registry().handleToViewMap;
    const auto old = map.find(view->getViewId());
    // Looked up before setViewId overwrites the old id. The pointer is compared because another
    // view may own that entry. A view moving from 5 to 9 loses entry 5.
    if (old != map.end() && old->second == view && old->first != id) {
        map.erase(old);
    }
    view->setViewId(id);
    map.emplace(id, view);
}

void ViewManager::unregisterView(int32_t id) {
    auto& handleToViewMap = registry().handleToViewMap;
    if (handleToViewMap.empty()) {
        return;
    }
    const auto it = handleToViewMap.find(id);
    // An unknown id asserts only while other views are registered; an empty map returns quietly
    // above.
    if (!HAL_ASSERT(it != handleToViewMap.end())) {
        return;
    }
    handleToViewMap.erase(it);
}

View* ViewManager::findView(int32_t id) {
    const auto& map = registry().handleToViewMap;
    const auto it = map.find(id);
    return it == map.end() ? nullptr : it->second;
}

SmartPointer<View> ViewManager::getView(int32_t id) {
    return holdWhileShared(findView(id));
}

SmartPointer<Screen> ViewManager::getCurrentScreen() {
    return registry().currentScreen;
}

void ViewManager::setCurrentScreen(const SmartPointer<Screen>& screen) {
    // The argument may be the current screen itself, whose reference is dropped below.
    const SmartPointer<Screen> next = screen;
    Registry& state = registry();
    if (state.currentScreen) {
        // The old screen is still the current one during its cleanup.
        state.currentScreen->cleanup();
        state.currentScreen.reset();
    }
    const auto& factory = ViewFactoryHolder::GetFactory();
    screenSize = factory ? factory->getScreenSize(true) : Size();
    state.currentScreen = next;
    if (next) {
        next->setViewManagerDelegate(&instance());
    }
}

void ViewManager::update(float dt) {
    ResourceManager::instance().update(dt);
    // The local reference keeps the screen alive even if its update makes another one current.
    if (const SmartPointer<Screen> screen = getCurrentScreen()) {
        screen->update(dt);
    }
}

void ViewManager::requestLayout(const SmartPointer<View>& view) {
    if (view) {
        view->layout(true);
    }
}

} // namespace hal
