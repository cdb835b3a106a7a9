#include "desktop/views/NativeButton.h"

#include <algorithm>

namespace Desktop {
namespace {

constexpr double kTitleFontSize = 15.0; ///< Points, until the owner picks a size.

} // namespace

NativeButton::NativeButton() {
    title.SetFont({FontChoice{}.family, kTitleFontSize, false});
    title.SetTextColour({1.0, 1.0, 1.0, 1.0});
    title.SetAlignment(TextAlignment::Centre);
}

void NativeButton::SetContentAlignment(ContentAlignment alignment) {
    contentAlignment = alignment;
    NoteChange();
}

ViewSize NativeButton::SizeThatFits(ViewSize) const {
    return title.SizeThatFits({0.0, 0.0});
}

void NativeButton::Draw(Graphics& g) const {
    const ViewRect& box = Bounds();
    const ViewSize natural = title.SizeThatFits({0.0, 0.0});
    const double width = contentAlignment == ContentAlignment::Fill ? box.width : std::min(natural.width, box.width);
    double x = box.x + (box.width - width) * 0.5;
    if (contentAlignment == ContentAlignment::Left) {
        x = box.x;
    } else if (contentAlignment == ContentAlignment::Right) {
        x = box.x + box.width - width;
    }
    // The title may shrink its font to this width; its own alignment places it inside.
    title.PaintText(g, {x, box.y, width, box.height}, {false, title.TextColour(), 1.0});
}

} // namespace Desktop
