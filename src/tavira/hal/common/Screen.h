// The root view of a whole account-service page.
#pragma once

#include "tavira/hal/common/Transition.h"
#include "tavira/hal/common/View.h"

#include <string>

namespace hal {

class ViewManagerDelegate;

/// A view of the screen's size that the view manager holds as its current screen and updates every tick. Its
/// platform object is shown by a controller of its own, with a shared loading overlay standing in while it loads.
class Screen : public View, public TransitionDelegate {
public:
    Screen(const std::string& screenName, const std::string& splashName);
    ~Screen() override;

    void setTransform(const Transform& transform) override;
    /// Only the size reaches the platform: a screen's origin is always its controller's.
    void applyFrame() override;
    const char* getClassName() override;

    /// The view manager calls it on the screen that stops being current.
    virtual void cleanup();
    virtual void platformcleanup();
    /// Every tick while the screen is current; seconds.
    virtual void update(float dt) = 0;
    /// Makes the screen current and gives it the screen's size; subclasses call it first.
    virtual void onScreenLoaded();
    /// After the duration the loading overlay goes; nothing once a transition that named the screen has finished.
    virtual void transitionIn(int kind, float duration);
    virtual void transitionIn(TransitionDelegate* delegate, int kind, float duration);
    void transitionFinished(ITransition* transition) override;
    /// Adds the child and, once the screen is current, lays the screen out so that the child's rules hold at once.
    virtual void addView(const SmartPointer<View>& view);
    /// The back key; nothing on this platform sends it.
    virtual void backPressed() = 0;

    virtual void showLoadingGrid(bool show);
    /// Leaving the account service by the back key, which this platform does not offer.
    void platformExit();

    void setViewManagerDelegate(ViewManagerDelegate* delegate) { viewManagerDelegate = delegate; }
    ViewManagerDelegate* getViewManagerDelegate() const { return viewManagerDelegate; }
    bool isTransitionFinished() const { return transitionDone; }
    /// The flow screen clears it when it returns to its pages.
    void setTransitionFinished(bool finished) { transitionDone = finished; }

private:
    staticCount<Screen> instanceCount;
    ViewManagerDelegate* viewManagerDelegate = nullptr; ///< Not owned; set when the screen becomes current.
    bool transitionDone = false;                        ///< A transition that named the screen has finished.
};

} // namespace hal
