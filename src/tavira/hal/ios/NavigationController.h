#pragma once

#include "desktop/InputEvent.h"

#include <string_view>

class TaviraDelegate;

/// The account service as its host sees it.
class iosNavigationController {
public:
    /// Starts the service the first time, and shows its screens. The size is the window's, in pixels. The delegate must
    /// outlive the controller, and may be called before this returns.
    void initGame(TaviraDelegate& delegate, int width, int height);

    /// Every frame, whoever is in front: the service ticks behind the game too.
    void update(double seconds);

    // Only while the account screens are in front.
    void draw();
    void onTouch(const Desktop::TouchEvent& touch);
    void onText(std::string_view text);
    /// Ends the editing of a text field.
    void resignFirstResponder();
};
