/*
 * Paints one view tree into a transparent square picture of its own, apart from any window. The
 * view's transform is set to the identity for the painting and restored before the picture is
 * returned.
 */
#include "desktop/views/ViewSnapshot.h"

#include "desktop/views/NativeImage.h"
#include "desktop/views/NativeView.h"
#include "desktop/views/ViewGraphics.h"

#include <cairo.h>

#include <vector>

namespace Desktop {
namespace {

constexpr int kRgbaChannels = 4;

} // namespace

std::shared_ptr<NativeImage> SnapshotView(NativeView& view, int side) {
    const std::vector<uint8_t> clear(static_cast<size_t>(side) * static_cast<size_t>(side) * kRgbaChannels, 0);
    std::shared_ptr<NativeImage> picture = side > 0 ? NativeImage::FromRgba(side, side, clear) : nullptr;
    if (picture == nullptr) {
        return nullptr;
    }
    const AffineTransform kept = view.Transform();
    view.SetTransform(AffineTransform{});
    cairo_t* context = cairo_create(picture->Surface());
    // Painting places the view by its centre; move that to the middle of the square.
    const ViewPoint centre = view.Centre();
    // For a side of 64 and a centre at 100, 40 the shift is -68, -8, which brings the centre to
    // 32, 32. Parts reaching beyond the square are cut off.
    cairo_translate(context, side * 0.5 - centre.x, side * 0.5 - centre.y);
    Graphics graphics(context);
    view.Paint(graphics);
    cairo_destroy(context);
    cairo_surface_mark_dirty(picture->Surface());
    view.SetTransform(kept);
    return picture;
}

} // namespace Desktop
