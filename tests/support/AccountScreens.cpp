#include "support/AccountScreens.h"

#include "desktop/views/NativeButton.h"
#include "desktop/views/NativeView.h"
#include "desktop/views/ViewWindow.h"
#include "tavira/hal/common/Localisation.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <algorithm>

namespace test {
namespace {

bool IsShown(const Desktop::NativeView& view) {
    return !view.IsHidden() && view.Alpha() > 0.0;
}

/// The view's bounds as the window sees them, through every transform and centre above it.
Desktop::ViewRect WindowFrame(const Desktop::NativeView& view) {
    Desktop::AffineTransform toWindow;
    for (const Desktop::NativeView* v = &view; v->Superview() != nullptr; v = v->Superview()) {
        toWindow = v->ToSuperview().After(toWindow);
    }
    const Desktop::ViewRect& b = view.Bounds();
    const Desktop::ViewPoint corners[] = {toWindow.Apply({b.x, b.y}), toWindow.Apply({b.x + b.width, b.y}),
                                          toWindow.Apply({b.x, b.y + b.height}),
                                          toWindow.Apply({b.x + b.width, b.y + b.height})};
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Desktop::ViewPoint& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return {left, top, right - left, bottom - top};
}

const Desktop::NativeButton* FindIn(const Desktop::NativeView& view, const std::string& caption) {
    if (!IsShown(view)) {
        return nullptr;
    }
    if (const auto* button = dynamic_cast<const Desktop::NativeButton*>(&view);
        button != nullptr && button->Title().Text() == caption) {
        return button;
    }
    for (const auto& child : view.Subviews()) {
        if (const Desktop::NativeButton* found = FindIn(*child, caption)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

std::optional<Desktop::ViewRect> FindAccountButton(const std::string& caption) {
    Desktop::ViewWindow* window = iosHostWindow();
    const Desktop::NativeButton* button = window != nullptr ? FindIn(*window->Root(), caption) : nullptr;
    if (button == nullptr) {
        return std::nullopt;
    }
    // Covered by a splash or an alert, or off the window, it cannot be pressed.
    const Desktop::ViewRect frame = WindowFrame(*button);
    const Desktop::ViewPoint middle{frame.x + frame.width / 2.0, frame.y + frame.height / 2.0};
    if (window->Root()->HitTest(middle) != button) {
        return std::nullopt;
    }
    return frame;
}

std::optional<Desktop::ViewRect> FindSkipButton() {
    return FindAccountButton(hal::Localisation::getStringForKey("SkipThisKey"));
}

Desktop::ViewSize AccountWindowSize() {
    const Desktop::ViewWindow* window = iosHostWindow();
    if (window == nullptr) {
        return {};
    }
    return {static_cast<double>(window->Width()), static_cast<double>(window->Height())};
}

} // namespace test
