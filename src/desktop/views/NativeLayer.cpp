/*
 * Keeps a tree of picture layers and paints it with cairo. A superlayer holds its sublayers
 * through shared pointers, and they point back to it with a plain pointer. NativeView starts the
 * painting by calling PaintSublayers twice, before and after its own drawing; from there Paint and
 * PaintSublayers call each other down the tree, each level adding its transform. Every setter
 * reports through NativeView::NoteChange.
 */
#include "desktop/views/NativeLayer.h"

#include "desktop/views/NativeImage.h"
#include "desktop/views/NativeView.h"
#include "desktop/views/ViewGraphics.h"

#include <cairo.h>

#include <algorithm>

namespace Desktop {

void NativeLayer::AddSublayer(const std::shared_ptr<NativeLayer>& layer) {
    if (!layer || layer.get() == this) {
        return;
    }
    // The argument may refer to an entry of the very list that the removal erases from, so a copy
    // keeps the layer alive. Adding a layer again to the same superlayer moves it to the end of
    // the list.
    const std::shared_ptr<NativeLayer> keep = layer;
    keep->RemoveFromSuperlayer();
    keep->superlayer = this;
    sublayers.push_back(keep);
    NativeView::NoteChange();
}

void NativeLayer::RemoveFromSuperlayer() {
    if (superlayer == nullptr) {
        return;
    }
    auto& siblings = superlayer->sublayers;
    const auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& l) { return l.get() == this; });
    // Cleared before the erase, which may destroy this object.
    superlayer = nullptr;
    if (found != siblings.end()) {
        siblings.erase(found); // may be the last reference to this layer: touch nothing after it
    }
    NativeView::NoteChange();
}

void NativeLayer::SetContents(std::shared_ptr<NativeImage> image) {
    contents = std::move(image);
    NativeView::NoteChange();
}

void NativeLayer::SetContentsRect(const ViewRect& unitRect) {
    contentsRect = unitRect;
    NativeView::NoteChange();
}

void NativeLayer::SetBounds(const ViewRect& rect) {
    bounds = rect;
    NativeView::NoteChange();
}

void NativeLayer::SetPosition(ViewPoint p) {
    position = p;
    NativeView::NoteChange();
}

void NativeLayer::SetAnchorPoint(ViewPoint unitPoint) {
    anchorPoint = unitPoint;
    NativeView::NoteChange();
}

void NativeLayer::SetTransform(const AffineTransform& t) {
    transform = t;
    NativeView::NoteChange();
}

void NativeLayer::SetZPosition(double z) {
    zPosition = z;
    NativeView::NoteChange();
}

// Moves the anchor to the origin, applies the transform around it, then moves it to the position.
// With bounds of 100 x 40 at the origin, the anchor in the middle, position (200, 100) and no
// transform, the top left corner lands at (200 - 50, 100 - 20) = (150, 80).
AffineTransform NativeLayer::ToSuperlayer() const {
    const AffineTransform toAnchor = AffineTransform::Translation(-bounds.x - anchorPoint.x * bounds.width,
                                                                  -bounds.y - anchorPoint.y * bounds.height);
    return AffineTransform::Translation(position.x, position.y).After(transform.After(toAnchor));
}

void NativeLayer::Paint(Graphics& g) const {
    // A layer scaled to nothing (a picture on a view of no size) paints nothing, and must not reach the painter.
    const AffineTransform t = ToSuperlayer();
    if (!t.IsInvertible()) {
        return;
    }
    cairo_t* cr = g.Context();
    cairo_save(cr);
    const cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr, &m);
    if (contents) {
        // Turns fractions into pixels: {0.5, 0, 0.5, 1} of a picture 200 x 100 is its right half,
        // x 100 and width 100.
        const ViewRect source{contentsRect.x * contents->Width(), contentsRect.y * contents->Height(),
                              contentsRect.width * contents->Width(), contentsRect.height * contents->Height()};
        g.DrawImage(*contents, source, bounds);
    }
    // Below a nested layer, a negative z does not go behind that layer's own picture, which is
    // already painted; it only comes before the other sublayers.
    PaintSublayers(g, true);
    PaintSublayers(g, false);
    cairo_restore(cr);
}

void NativeLayer::PaintSublayers(Graphics& g, bool below) const {
    std::vector<const NativeLayer*> order;
    for (const auto& layer : sublayers) {
        if ((layer->zPosition < 0.0) == below) {
            order.push_back(layer.get());
        }
    }
    // Sorts pointers and leaves the sublayers' own order alone. Being stable, it paints layers of
    // equal z in the order they were added: z values 1, 0, 1 paint as second, first, third.
    std::stable_sort(order.begin(), order.end(),
                     [](const NativeLayer* l, const NativeLayer* r) { return l->zPosition < r->zPosition; });
    for (const NativeLayer* layer : order) {
        layer->Paint(g);
    }
}

} // namespace Desktop
