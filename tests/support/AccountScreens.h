#pragma once

#include "desktop/views/ViewGeometry.h"

#include <optional>
#include <string>

namespace test {

/// Where the button with this caption lies in the account screens' window, in its pixels; none unless a tap at its
/// middle would reach it.
std::optional<Desktop::ViewRect> FindAccountButton(const std::string& caption);

/// The sign-in screen's skip button, found by its caption in the language of the screens.
std::optional<Desktop::ViewRect> FindSkipButton();

/// The window's size in pixels; 0 x 0 before the account screens have started.
Desktop::ViewSize AccountWindowSize();

} // namespace test
