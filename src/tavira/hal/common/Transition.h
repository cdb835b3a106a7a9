// Animations of views and timed waits on screens, run a few ticks each by one manager.
#pragma once

#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/SmartPointer.h"

#include <array>
#include <vector>

namespace hal {

class View;
class Screen;
class ITransition;

/// Told when a transition that names it has finished.
class TransitionDelegate {
public:
    virtual ~TransitionDelegate() = default;
    virtual void transitionFinished(ITransition* transition) = 0;
    /// No transition sends this one.
    virtual void transitionNotice() {}
};

class ITransition {
public:
    virtual ~ITransition() = default;
    /// Seconds; true when the transition has finished and may be deleted.
    virtual bool update(float dt) = 0;
    /// The delegate is going away: the transition runs on and tells no one.
    virtual void forgetDelegate(const TransitionDelegate* gone) = 0;
};

/// How a view transition moves its views.
enum TransitionKind : int {
    TRANSITION_SLIDE_HORIZONTAL = 0,
    TRANSITION_SLIDE_VERTICAL = 1,
    TRANSITION_PUSH_HORIZONTAL = 2,
    TRANSITION_PUSH_VERTICAL = 3,
    TRANSITION_RESIZE = 4,
    TRANSITION_SLIDE_IN_FROM_BOTTOM = 5,
    TRANSITION_SLIDE_OUT_TO_BOTTOM = 6,
};

/// Moves a new view in over a sixth of a second of ticks, eased at both ends.
class Transition : public ITransition {
public:
    /// Registers itself with the manager, which deletes it when it has finished.
    Transition(const SmartPointer<View>& oldView, const SmartPointer<View>& newView, int kind,
               TransitionDelegate* delegate, bool removeOldView);

    bool update(float dt) override;
    void forgetDelegate(const TransitionDelegate* gone) override;
    float getProgress() const { return progress; }

private:
    void finish();
    void applyKind(float eased);
    void slideHorizontally(float eased);
    void slideVertically(float eased);
    void pushHorizontally(float eased);
    void pushVertically(float eased);
    void resize(float eased);
    void slideAlongBottom(float offset);

    SmartPointer<View> oldView;
    SmartPointer<View> newView;
    int kind = TRANSITION_SLIDE_HORIZONTAL;
    float progress = 0.0f; ///< 0 at creation, 1 at the end.
    Point start;           ///< The new view's position at creation (its size for a resize).
    Point end;             ///< The old view's position at creation (its size for a resize).
    bool removeOldView = false;
    TransitionDelegate* delegate = nullptr; ///< Not owned.
};

/// Waits the duration on a screen, then takes its loading overlay away.
class ScreenTransition : public ITransition {
public:
    ScreenTransition(const SmartPointer<Screen>& screen, int kind, TransitionDelegate* delegate, float duration);

    bool update(float dt) override;
    void forgetDelegate(const TransitionDelegate* gone) override;
    int getKind() const { return kind; }

private:
    SmartPointer<Screen> screen;
    float elapsed = 0.0f;  ///< Seconds.
    float duration = 0.0f; ///< Seconds; at 0 or below nothing is waited for, and below 0 it never ends.
    int kind = 0;          ///< Kept, and not used.
    TransitionDelegate* delegate = nullptr; ///< Not owned.
};

class TransitionManager {
public:
    static constexpr int kSlots = 8;

    static TransitionManager& instance();

    /// Takes ownership. With every slot taken the transition is reported and never run; it is deleted at the next
    /// update, since it may still be inside its constructor here.
    void add(ITransition* transition);
    /// Seconds since the last tick.
    void update(float dt);
    /// Every running transition forgets the delegate.
    void forgetDelegate(const TransitionDelegate* gone);
    int runningCount() const;

private:
    std::array<ITransition*, kSlots> slots = {}; ///< Owned; null when empty.
    std::vector<ITransition*> refused;           ///< Owned; waiting to be deleted.
};

} // namespace hal
