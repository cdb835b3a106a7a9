/*
 * Animates a new view against an old one, or waits out a time on a screen, with one manager
 * ticking both. A transition adds itself to the manager in its constructor; the manager's update
 * then calls it until it returns true and deletes it. A view transition turns time into progress,
 * eases it and passes it to the mover of its kind. Delegates are held as plain pointers, so one
 * that goes away early must first be withdrawn through forgetDelegate.
 */
#include "tavira/hal/common/Transition.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/Screen.h"
#include "tavira/hal/common/View.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hal {
namespace {

constexpr float kProgressPerSecond = 6.0f; ///< A view transition lasts a sixth of a second.
constexpr float kPi = 3.1415927f;

/// Kinds 0 to 4 set positions and sizes that rules would move again.
void checkViewsHaveNoRules(View& oldView, View& newView) {
    if (oldView.getNumberRules() != 0 || newView.getNumberRules() != 0) {
        reportAssertion("OldView->getNumberRules() == 0 && NewView->getNumberRules() == 0", __LINE__, __FILE__);
    }
}

} // namespace

// View transitions.

Transition::Transition(const SmartPointer<View>& from, const SmartPointer<View>& to, int transitionKind,
                       TransitionDelegate* finishedDelegate, bool removeOld)
    : oldView(from), newView(to), kind(transitionKind), removeOldView(removeOld), delegate(finishedDelegate) {
    // With either view missing nothing is moved, but the transition still runs its time and tells
    // the delegate.
    if (newView && oldView) {
        // For a resize the two points hold sizes, which resize() blends back into a Size.
        if (kind == TRANSITION_RESIZE) {
            start = Point(newView->getSize());
            end = Point(oldView->getSize());
        } else {
            start = newView->getPosition();
            // Taken once, so the goal stays fixed while a push moves the old view.
            end = oldView->getPosition();
        }
        newView->applyFrame();
    }
    // The manager will delete this object, so it must be created with new and not be deleted by
    // its creator.
    TransitionManager::instance().add(this);
}

void Transition::forgetDelegate(const TransitionDelegate* gone) {
    if (delegate == gone) {
        delegate = nullptr;
    }
}

bool Transition::update(float dt) {
    // Tested before the step, so the end position is applied one tick before the finish. With
    // steps of 0.1 s progress goes 0.6, then 1, and the third call finishes.
    if (progress >= 1.0f) {
        finish();
        return true;
    }
    progress = std::min(progress + dt * kProgressPerSecond, 1.0f);
    // Half a cosine wave maps 0 to 0, 0.25 to about 0.15, 0.5 to 0.5 and 1 to 1, so the motion
    // starts and stops gently.
    const float eased = std::cos(progress * kPi + kPi) * 0.5f + 0.5f;
    if (newView && oldView) {
        applyKind(eased);
    }
    return false;
}

void Transition::finish() {
    // The delegate is told while the old view is still in its superview.
    if (delegate != nullptr) {
        delegate->transitionFinished(this);
    }
    if (removeOldView && oldView) {
        // The local keeps the view alive through its removal, while the transition itself no
        // longer refers to it.
        const SmartPointer<View> leaving = std::move(oldView);
        leaving->removeFromSuperview();
    }
}

void Transition::applyKind(float eased) {
    switch (kind) {
    case TRANSITION_SLIDE_HORIZONTAL:
        slideHorizontally(eased);
        break;
    case TRANSITION_SLIDE_VERTICAL:
        slideVertically(eased);
        break;
    case TRANSITION_PUSH_HORIZONTAL:
        pushHorizontally(eased);
        break;
    case TRANSITION_PUSH_VERTICAL:
        pushVertically(eased);
        break;
    case TRANSITION_RESIZE:
        resize(eased);
        break;
    case TRANSITION_SLIDE_IN_FROM_BOTTOM:
        // The offset runs from the full screen height down to 0: at a height of 480 and eased 0.25
        // it is 360.
        slideAlongBottom(screenSize.height - eased * screenSize.height);
        break;
    case TRANSITION_SLIDE_OUT_TO_BOTTOM:
        // The reverse path, from 0 to the full height; it is still the new view that moves.
        slideAlongBottom(eased * screenSize.height);
        break;
    // An unknown kind moves nothing, yet takes the same time and finishes normally.
    default:
        break;
    }
}

void Transition::slideHorizontally(float eased) {
    checkViewsHaveNoRules(*oldView, *newView);
    // From 320 to 0 at eased 0.25 this gives 240; the view's y is left as it is.
    const float x = start.x * (1.0f - eased) + end.x * eased;
    newView->setPosition({x, newView->getPosition().y}, false);
    newView->applyFrame();
}

void Transition::slideVertically(float eased) {
    checkViewsHaveNoRules(*oldView, *newView);
    const float y = start.y * (1.0f - eased) + end.y * eased;
    newView->setPosition({newView->getPosition().x, y}, false);
    newView->applyFrame();
}

void Transition::pushHorizontally(float eased) {
    // The new view must move first, because the old view is placed against its updated position.
    slideHorizontally(eased);
    const float newX = newView->getPosition().x;
    const float width = newView->getSize().width;
    const Point old = oldView->getPosition();
    // The old view is kept edge to edge with the new one, on the side it is already on. With a
    // width of 320, the new view at 240 and the old at 0, the old one goes to -80.
    const float oldX = newX <= old.x ? newX + width : newX - width;
    oldView->setPosition({oldX, old.y}, false);
    oldView->applyFrame();
}

void Transition::pushVertically(float eased) {
    slideVertically(eased);
    const float newY = newView->getPosition().y;
    const float height = newView->getSize().height;
    const Point old = oldView->getPosition();
    // The same rule vertically: with a height of 480, the new view at -360 and the old at 0, the
    // old one goes to 120.
    const float oldY = newY <= old.y ? newY + height : newY - height;
    oldView->setPosition({old.x, oldY}, false);
    oldView->applyFrame();
}

void Transition::resize(float eased) {
    checkViewsHaveNoRules(*oldView, *newView);
    const Size size(start.x * (1.0f - eased) + end.x * eased, start.y * (1.0f - eased) + end.y * eased);
    newView->setSize(size, false);
    newView->layout(true);
}

void Transition::slideAlongBottom(float offset) {
    // Built afresh each tick, so the offset replaces the previous one instead of adding to it; the
    // view's position is not touched.
    Transform transform;
    transform.ty += offset;
    newView->setTransform(transform);
}

// Screen transitions.

ScreenTransition::ScreenTransition(const SmartPointer<Screen>& target, int transitionKind,
                                   TransitionDelegate* finishedDelegate, float seconds)
    : screen(target), duration(seconds), kind(transitionKind), delegate(finishedDelegate) {
    TransitionManager::instance().add(this);
}

void ScreenTransition::forgetDelegate(const TransitionDelegate* gone) {
    if (delegate == gone) {
        delegate = nullptr;
    }
}

bool ScreenTransition::update(float dt) {
    elapsed += dt;
    // Clamping makes the exact comparison below work: for 0.5 s in steps of 0.3 s, elapsed goes
    // 0.3, then 0.5. A zero duration finishes on the first update.
    elapsed = duration > 0.0f ? std::min(elapsed, duration) : 0.0f;
    if (elapsed != duration) {
        return false;
    }
    if (delegate != nullptr) {
        delegate->transitionFinished(this);
    }
    if (screen) {
        screen->showLoadingGrid(false);
    }
    return true;
}

// The manager.

TransitionManager& TransitionManager::instance() {
    // Never destroyed: transitions may hold views that unregister during exit.
    static TransitionManager* const manager = new TransitionManager;
    return *manager;
}

void TransitionManager::add(ITransition* transition) {
    const auto empty = std::find(slots.begin(), slots.end(), nullptr);
    if (empty == slots.end()) {
        HAL_ASSERT_MSG(0, "Failed to add transition");
        refused.push_back(transition);
        return;
    }
    *empty = transition;
}

void TransitionManager::update(float dt) {
    // The list is emptied before the deletions, so a transition refused meanwhile waits for the
    // next update.
    for (ITransition* transition : std::exchange(refused, {})) {
        delete transition;
    }
    // A delegate may create a transition during this loop. The finishing one still occupies its
    // slot then, so the new one takes another; in a later slot it gets its first step in this same
    // pass.
    for (ITransition*& slot : slots) {
        if (slot != nullptr && slot->update(dt)) {
            // The slot is cleared before the destructor runs, so nothing can reach the dying
            // transition through it.
            delete std::exchange(slot, nullptr);
        }
    }
}

void TransitionManager::forgetDelegate(const TransitionDelegate* gone) {
    // Refused transitions are not visited: they are never updated and so never call a delegate.
    for (ITransition* slot : slots) {
        if (slot != nullptr) {
            slot->forgetDelegate(gone);
        }
    }
}

int TransitionManager::runningCount() const {
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](const ITransition* t) { return t != nullptr; }));
}

} // namespace hal
