#pragma once

#include "desktop/views/NativeLabel.h"

#include <cstdint>

namespace Desktop {

enum class ContentAlignment : uint8_t { Centre = 0, Left = 1, Right = 2, Fill = 3 };

/// A control with a one-line title, white and centred. It keeps the touches that start on it, so they never reach
/// the views behind; what a touch means is its subclass's business.
class NativeButton : public NativeView {
public:
    NativeButton();

    NativeLabel& Title() { return title; }
    const NativeLabel& Title() const { return title; }
    void SetContentAlignment(ContentAlignment alignment);
    ContentAlignment GetContentAlignment() const { return contentAlignment; }

    /// The title's own size.
    ViewSize SizeThatFits(ViewSize limit) const override;

    void TouchesBegan(const TouchSet&, const ViewTouchEvent&) override {}
    void TouchesMoved(const TouchSet&, const ViewTouchEvent&) override {}
    void TouchesEnded(const TouchSet&, const ViewTouchEvent&) override {}
    void TouchesCancelled(const TouchSet&, const ViewTouchEvent&) override {}

protected:
    void Draw(Graphics& g) const override;

private:
    /// Not in the tree: the button lays it out and draws it itself.
    NativeLabel title;
    ContentAlignment contentAlignment = ContentAlignment::Centre;
};

} // namespace Desktop
