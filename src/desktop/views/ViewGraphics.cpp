/*
 * Puts shapes and pictures onto the Cairo context that a painting view is handed. Filling or
 * stroking consumes the context's current path, so the next shape starts from an empty one, while
 * the colour, line width and cap stay set and are given anew by the calls that use them. Picture
 * drawing changes the clip, scale and source inside a save and restore, which keeps them from
 * leaking into later drawing.
 */
#include "desktop/views/ViewGraphics.h"

#include "desktop/views/NativeImage.h"

#include <cairo.h>

#include <numbers>

namespace Desktop {

void NativePath::Apply(const AffineTransform& t) {
    for (Element& element : elements) {
        element.point = t.Apply(element.point);
    }
}

void Graphics::SetColour(const ViewColour& colour) {
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
}

void Graphics::FillRect(const ViewRect& rect, const ViewColour& colour) {
    SetColour(colour);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(cr);
}

void Graphics::FillEllipse(const ViewRect& rect, const ViewColour& colour) {
    // A zero scale would put the Cairo context into an error state, after which it ignores all
    // further drawing.
    if (rect.width <= 0.0 || rect.height <= 0.0) {
        return;
    }
    // Cairo places path points through the matrix in force when they are added, and restore does
    // not drop the path. The unit circle thus stays an ellipse after the scale is undone: a rect
    // at 10, 20 sized 40 by 20 gives centre 30, 30 and radii 20 and 10.
    cairo_save(cr);
    cairo_translate(cr, rect.x + rect.width * 0.5, rect.y + rect.height * 0.5);
    cairo_scale(cr, rect.width * 0.5, rect.height * 0.5);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_restore(cr);
    SetColour(colour);
    cairo_fill(cr);
}

void Graphics::TracePath(const NativePath& path) {
    cairo_new_path(cr);
    for (const NativePath::Element& element : path.Elements()) {
        switch (element.step) {
        case NativePath::Step::Move:
            cairo_move_to(cr, element.point.x, element.point.y);
            break;
        case NativePath::Step::Line:
            cairo_line_to(cr, element.point.x, element.point.y);
            break;
        case NativePath::Step::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

void Graphics::FillPath(const NativePath& path, const ViewColour& colour) {
    TracePath(path);
    SetColour(colour);
    cairo_fill(cr);
}

void Graphics::StrokePath(const NativePath& path, const ViewColour& colour) {
    TracePath(path);
    SetColour(colour);
    cairo_set_line_width(cr, path.lineWidth);
    // Indexed by the value of `LineCap`, so the order must follow that enum.
    constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    cairo_set_line_cap(cr, kCaps[static_cast<int>(path.lineCap)]);
    cairo_stroke(cr);
}

void Graphics::DrawImage(const NativeImage& image, const ViewRect& source, const ViewRect& rect) {
    if (source.width <= 0.0 || source.height <= 0.0 || rect.width <= 0.0 || rect.height <= 0.0) {
        return;
    }
    cairo_save(cr);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr);
    // Source pixels map onto `rect` corner to corner. With a source at x 16, 16 wide, and a rect
    // at x 100, 32 wide, the scale is 2: pixel column 16 lands at 100 and the cut-out ends at 132.
    cairo_translate(cr, rect.x, rect.y);
    cairo_scale(cr, rect.width / source.width, rect.height / source.height);
    cairo_set_source_surface(cr, image.Surface(), -source.x, -source.y);
    // Pad keeps the cut-out's edge pixels from blending with transparency outside the picture.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

void Graphics::FillPattern(const NativeImage& image, const ViewRect& rect) {
    if (image.Width() <= 0 || image.Height() <= 0 || rect.width <= 0.0 || rect.height <= 0.0) {
        return;
    }
    cairo_save(cr);
    // Anchored at the origin, not at the rect's corner, so neighbouring fills continue one pattern
    // without a seam.
    cairo_set_source_surface(cr, image.Surface(), 0.0, 0.0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace Desktop
