#pragma once

#include "desktop/InputEvent.h"

#include <cstdint>
#include <string_view>

class TaviraDelegate;

/// The account service as its host sees it: the bring-up of the service's platform objects, its 0.1 s tick, and
/// the rotation answers of whichever controller is shown.
class iosNavigationController {
public:
    // Interface orientations, and the mask of both landscape ones.
    enum Orientation : int32_t {
        ORIENTATION_PORTRAIT = 1,
        ORIENTATION_PORTRAIT_UPSIDE_DOWN = 2,
        ORIENTATION_LANDSCAPE_RIGHT = 3,
        ORIENTATION_LANDSCAPE_LEFT = 4,
    };
    static constexpr uint32_t kLandscapeMask = 24;
    static constexpr double kTickSeconds = 0.1;

    /// The host makes one; it is the main one until it goes.
    iosNavigationController();
    ~iosNavigationController();
    iosNavigationController(const iosNavigationController&) = delete;
    iosNavigationController& operator=(const iosNavigationController&) = delete;

    /// Starts the service the first time, and shows its screens. The size is the window's, in pixels. The delegate must
    /// outlive the controller, and may be called before this returns.
    void initGame(TaviraDelegate& delegate, int width, int height);

    /// Every frame, whoever is in front: the service ticks behind the game too.
    void update(double seconds);
    /// One tick of the service.
    void TaviraTick();

    // Only while the account screens are in front.
    void draw();
    void onTouch(const Desktop::TouchEvent& touch);
    /// Committed UTF-8 text for the field that holds the keyboard; nothing without one.
    void onText(std::string_view text);
    /// The input method's text still being composed; empty when it has ended.
    void onTextComposition(std::string_view text);
    void onEditKey(Desktop::EditKey key);
    /// The wheel over the pointer, which is in fractions of the window like a touch; the steps have the desktop's
    /// signs: positive is right, and away from the player.
    void onWheel(float x, float y, double stepsRight, double stepsAway);
    /// Ends the editing of a text field.
    void resignFirstResponder();

    bool shouldAutorotate() const { return shouldAutoRotateCache; }
    int32_t preferredInterfaceOrientationForPresentation() const {
        return perferredInterfaceOrientationsForPresentationCache;
    }
    uint32_t supportedInterfaceOrientations() const { return supportedInterfaceOrientationsCache; }
    bool shouldAutorotateToInterfaceOrientation(int32_t orientation) const {
        return orientation == autoRotateToInterfaceOrientationLeftCache ||
               orientation == autoRotateToInterfaceOrientationRightCache;
    }
    // Copied from the controller that is made the visible one.
    void setShouldAutorotate(bool rotates) { shouldAutoRotateCache = rotates; }
    void setPreferredInterfaceOrientationForPresentation(int32_t orientation) {
        perferredInterfaceOrientationsForPresentationCache = orientation;
    }
    void setSupportedInterfaceOrientations(uint32_t mask) { supportedInterfaceOrientationsCache = mask; }
    void setAutoRotateToInterfaceOrientation(int32_t left, int32_t right) {
        autoRotateToInterfaceOrientationLeftCache = left;
        autoRotateToInterfaceOrientationRightCache = right;
    }

    bool isInitialised() const { return bInitialised; }

    /// The one that carries the account screens, or null before the host has made it.
    static iosNavigationController* getMainNavigationController();

private:
    bool shouldAutoRotateCache = true;
    int32_t perferredInterfaceOrientationsForPresentationCache = ORIENTATION_LANDSCAPE_LEFT;
    uint32_t supportedInterfaceOrientationsCache = kLandscapeMask;
    int32_t autoRotateToInterfaceOrientationLeftCache = ORIENTATION_LANDSCAPE_LEFT;
    int32_t autoRotateToInterfaceOrientationRightCache = ORIENTATION_LANDSCAPE_RIGHT;
    bool bInitialised = false;
    bool timerRunning = false;
    double sinceTick = 0.0; ///< Seconds towards the next tick.
};
