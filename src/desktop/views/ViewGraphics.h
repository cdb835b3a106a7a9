#pragma once

#include "desktop/views/ViewGeometry.h"

#include <cstdint>
#include <vector>

typedef struct _cairo cairo_t;

namespace Desktop {

class NativeImage;

enum class LineCap : uint8_t { Butt = 0, Round = 1, Square = 2 };

/// An outline of straight segments, in the coordinates of the view that draws it.
class NativePath {
public:
    enum class Step : uint8_t { Move = 0, Line = 1, Close = 2 };
    struct Element {
        Step step = Step::Move;
        ViewPoint point;
    };

    void MoveTo(ViewPoint p) { elements.push_back({Step::Move, p}); }
    void LineTo(ViewPoint p) { elements.push_back({Step::Line, p}); }
    void Close() { elements.push_back({Step::Close, {}}); }
    void Clear() { elements.clear(); }
    bool IsEmpty() const { return elements.empty(); }
    /// Moves every point; the width and caps stay.
    void Apply(const AffineTransform& t);

    const std::vector<Element>& Elements() const { return elements; }

    double lineWidth = 1.0; ///< Points.
    LineCap lineCap = LineCap::Butt;

private:
    std::vector<Element> elements;
};

/// What a view's own drawing may do. It is handed out while the layer paints, in the view's bounds coordinates.
class Graphics {
public:
    explicit Graphics(cairo_t* context) : cr(context) {}

    void FillRect(const ViewRect& rect, const ViewColour& colour);
    void FillEllipse(const ViewRect& rect, const ViewColour& colour);
    void FillPath(const NativePath& path, const ViewColour& colour);
    void StrokePath(const NativePath& path, const ViewColour& colour);
    /// Part of a picture, given in pixels, stretched over `rect`.
    void DrawImage(const NativeImage& image, const ViewRect& source, const ViewRect& rect);
    /// The whole picture repeated over `rect`, one pixel to the point, its copies lined up on the origin.
    void FillPattern(const NativeImage& image, const ViewRect& rect);

    cairo_t* Context() const { return cr; }

private:
    void TracePath(const NativePath& path);
    void SetColour(const ViewColour& colour);

    cairo_t* cr = nullptr;
};

} // namespace Desktop
