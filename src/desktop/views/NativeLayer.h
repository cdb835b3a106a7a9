#pragma once

#include "desktop/views/ViewGeometry.h"

#include <memory>
#include <vector>

namespace Desktop {

class Graphics;
class NativeImage;

/// A painted picture inside a view: part of an image stretched over its bounds, placed by position, anchor and
/// transform in the coordinates of its superlayer (for a view's own layer, the view's bounds coordinates).
class NativeLayer : public std::enable_shared_from_this<NativeLayer> {
public:
    void AddSublayer(const std::shared_ptr<NativeLayer>& layer);
    void RemoveFromSuperlayer();
    const std::vector<std::shared_ptr<NativeLayer>>& Sublayers() const { return sublayers; }
    NativeLayer* Superlayer() const { return superlayer; }

    void SetContents(std::shared_ptr<NativeImage> image);
    void SetContentsRect(const ViewRect& unitRect);
    void SetBounds(const ViewRect& rect);
    void SetPosition(ViewPoint p);
    void SetAnchorPoint(ViewPoint unitPoint);
    void SetTransform(const AffineTransform& t);
    void SetZPosition(double z);

    const std::shared_ptr<NativeImage>& Contents() const { return contents; }
    const ViewRect& ContentsRect() const { return contentsRect; }
    const ViewRect& Bounds() const { return bounds; }
    ViewPoint Position() const { return position; }
    const AffineTransform& Transform() const { return transform; }
    double ZPosition() const { return zPosition; }

    /// From this layer's coordinates to its superlayer's.
    AffineTransform ToSuperlayer() const;
    /// `below` picks the sublayers behind the owner's own drawing (negative z) or the others.
    void PaintSublayers(Graphics& g, bool below) const;

private:
    void Paint(Graphics& g) const;

    std::shared_ptr<NativeImage> contents;
    ViewRect contentsRect{0.0, 0.0, 1.0, 1.0}; ///< Of the picture, as fractions of its size.
    ViewRect bounds;
    ViewPoint position;
    ViewPoint anchorPoint{0.5, 0.5}; ///< Fractions of the bounds' size.
    AffineTransform transform;
    double zPosition = 0.0;
    std::vector<std::shared_ptr<NativeLayer>> sublayers;
    NativeLayer* superlayer = nullptr;
};

} // namespace Desktop
