/*
 * Keeps a list of shapes, addressed by index, and paints them into a platform view. A change to a
 * shape goes to its renderer, which holds the path and colours, and then through the parent
 * pointer to the view as a redraw request. Painting happens later, when the toolkit calls Draw and
 * each shape renders what its path holds by then. The raw view and the shapes point back to the
 * wrapper without owning it.
 */
#include "tavira/hal/ios/iosDrawingView.h"

#include "tavira/hal/common/Colour.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/ios/iosLabel.h"

namespace {

void notOverridden() {
    HAL_ASSERT(false && "function should be overridden");
}

} // namespace

void iosShape::setFillColour(const uint32_t*) {
    notOverridden();
}

void iosShape::setStrokeColour(const uint32_t*) {
    notOverridden();
}

void iosShape::setStrokeThickness(float) {
    notOverridden();
}

void iosPolyLine::addPoint(float, float) {
    notOverridden();
}

void iosPolyLine::closePath() {
    notOverridden();
}

void iosPolyLine::removeAt(int) {
    notOverridden();
}

void iosPolyLine::clear() {
    notOverridden();
}

void iosPolyLine::setLineCapFlat() {
    notOverridden();
}

void iosPolyLine::setScale(float, float) {
    notOverridden();
}

void iosPolygon::setPoints(const float*, int) {
    notOverridden();
}

int iosDrawingView::createPolygon() {
    notOverridden();
    return -1;
}

int iosDrawingView::createPolyLine() {
    notOverridden();
    return -1;
}

iosPolyLine* iosDrawingView::getPolyLine(int) {
    notOverridden();
    return nullptr;
}

iosPolygon* iosDrawingView::getPolygon(int) {
    notOverridden();
    return nullptr;
}

iosShape* iosDrawingView::getShape(int) {
    notOverridden();
    return nullptr;
}

void iosDrawingView::setBounds(const hal::Frame&) {
    notOverridden();
}

// Without a parent the change is kept but no redraw is requested; the create methods of the
// drawing view set the pointer.
void iosShapeBase::updateParent() const {
    if (parentView != nullptr) {
        parentView->updateView();
    }
}

void iosPolygonRenderer::setFillColour(const uint32_t* colour) {
    // Null leaves the current colour in place, so a colour once set cannot be cleared through this
    // call.
    if (colour != nullptr) {
        pathFillColor = iosColour(hal::Colour::fromWord(*colour));
    }
}

void iosPolygonRenderer::setStrokeColour(const uint32_t* colour) {
    if (colour != nullptr) {
        pathStrokeColor = iosColour(hal::Colour::fromWord(*colour));
    }
}

void iosPolygonRenderer::addPoint(float x, float y) {
    // An empty path needs a starting point before it can take lines, so the first point after a
    // clear opens the outline and later ones extend it.
    if (path.IsEmpty()) {
        path.MoveTo({x, y});
    } else {
        path.LineTo({x, y});
    }
}

void iosPolygonRenderer::removeAt(int) {
    HAL_ASSERT(false);
}

void iosPolygonRenderer::render(Desktop::Graphics& g) const {
    // Fill goes first, so that the stroke lies on top; the other way round, the fill would cover
    // the inner half of the outline.
    if (pathFillColor) {
        g.FillPath(path, *pathFillColor);
    }
    if (pathStrokeColor) {
        g.StrokePath(path, *pathStrokeColor);
    }
}

void iosShapeImpl::setFillColour(const uint32_t* colour) {
    polyRenderer.setFillColour(colour);
    updateParent();
}

void iosShapeImpl::setStrokeColour(const uint32_t* colour) {
    polyRenderer.setStrokeColour(colour);
    updateParent();
}

void iosShapeImpl::setStrokeThickness(float thickness) {
    polyRenderer.setStrokeThickness(thickness);
    updateParent();
}

void iosShapeImpl::setPoints(const float*, int) {
    updateParent();
}

void iosPolyLineImpl::setFillColour(const uint32_t* colour) {
    polyRenderer.setFillColour(colour);
    updateParent();
}

void iosPolyLineImpl::setStrokeColour(const uint32_t* colour) {
    polyRenderer.setStrokeColour(colour);
    updateParent();
}

void iosPolyLineImpl::setStrokeThickness(float thickness) {
    polyRenderer.setStrokeThickness(thickness);
    updateParent();
}

void iosPolyLineImpl::addPoint(float x, float y) {
    polyRenderer.addPoint(x, y);
    updateParent();
}

void iosPolyLineImpl::closePath() {
    polyRenderer.closePath();
    updateParent();
}

void iosPolyLineImpl::removeAt(int index) {
    polyRenderer.removeAt(index);
    updateParent();
}

void iosPolyLineImpl::clear() {
    polyRenderer.clear();
    updateParent();
}

void iosPolyLineImpl::setLineCapFlat() {
    polyRenderer.setLineCapFlat();
    updateParent();
}

void iosPolygonImpl::setFillColour(const uint32_t* colour) {
    polyRenderer.setFillColour(colour);
    updateParent();
}

void iosPolygonImpl::setStrokeColour(const uint32_t* colour) {
    polyRenderer.setStrokeColour(colour);
    updateParent();
}

void iosPolygonImpl::setStrokeThickness(float thickness) {
    polyRenderer.setStrokeThickness(thickness);
    updateParent();
}

// Replaces the whole outline. The array must hold 2 * count floats: with a count of 3, the last
// point is read from points[4] and points[5]. Null points leave the polygon empty, and the redraw
// is still requested so that the old outline goes away.
void iosPolygonImpl::setPoints(const float* points, int count) {
    polyRenderer.clear();
    if (points != nullptr) {
        for (int i = 0; i < count; ++i) {
            polyRenderer.addPoint(points[2 * i], points[2 * i + 1]);
        }
        polyRenderer.closePath();
    }
    updateParent();
}

void iosRawDrawingView::Draw(Desktop::Graphics& g) const {
    // The view is shared and can outlive its wrapper, for instance while a superview holds it; it
    // then paints no shapes.
    if (parent == nullptr) {
        return;
    }
    for (int i = 0; i < parent->getNumEntries(); ++i) {
        if (const iosShape* shape = parent->getEntry(i)) {
            shape->render(g);
        }
    }
}

iosDrawingViewImpl::iosDrawingViewImpl() : iosViewImpl(std::make_shared<iosRawDrawingView>()) {
    // The cast is sound because the base was handed an iosRawDrawingView just above; Draw finds
    // the shapes through this pointer.
    static_cast<iosRawDrawingView*>(view.get())->parent = this;
    view->SetBackgroundColour({});
    view->SetFrame({});
}

iosDrawingViewImpl::~iosDrawingViewImpl() {
    // Cuts the back pointer before the shapes are destroyed, since a later Draw would otherwise
    // follow it into a dead object.
    if (auto* raw = static_cast<iosRawDrawingView*>(view.get())) {
        raw->parent = nullptr;
    }
}

// Poly-lines and polygons share one numbering: a poly-line made first is 0 and a polygon made next
// is 1. Shapes are only ever appended, so an index stays valid for the life of the view, as does
// the shape's address, because the vector holds pointers.
int iosDrawingViewImpl::createPolyLine() {
    auto shape = std::make_unique<iosPolyLineImpl>();
    shape->parentView = this;
    shapes.push_back(std::move(shape));
    return getNumEntries() - 1;
}

int iosDrawingViewImpl::createPolygon() {
    auto shape = std::make_unique<iosPolygonImpl>();
    shape->parentView = this;
    shapes.push_back(std::move(shape));
    return getNumEntries() - 1;
}

// The method and line name the calling lookup in the log. Execution can continue past the
// assertion, hence the null answer.
iosShape* iosDrawingViewImpl::shapeAt(int index, const char* method, int line) {
    if (index < 0 || index >= getNumEntries()) {
        hal::debugPrint("error : id is invalid?! %s %d", method, line);
        HAL_ASSERT(false);
        return nullptr;
    }
    return shapes[size_t(index)].get();
}

iosShape* iosDrawingViewImpl::getEntry(int index) {
    return shapeAt(index, "-[iosDrawingViewImpl getEntry:]", __LINE__);
}

iosShape* iosDrawingViewImpl::getShape(int index) {
    return shapeAt(index, "-[iosDrawingViewImpl getShape:]", __LINE__);
}

iosPolygon* iosDrawingViewImpl::getPolygon(int index) {
    // A shape of the other kind gives null without a report; only an index out of range is logged.
    return dynamic_cast<iosPolygon*>(shapeAt(index, "-[iosDrawingViewImpl getPolygon:]", __LINE__));
}

iosPolyLine* iosDrawingViewImpl::getPolyLine(int index) {
    return dynamic_cast<iosPolyLine*>(shapeAt(index, "-[iosDrawingViewImpl getPolyLine:]", __LINE__));
}

void iosDrawingViewImpl::setBounds(const hal::Frame& bounds) {
    if (!view) {
        return;
    }
    const Desktop::ViewRect& old = view->Bounds();
    // From no size there is nothing to scale by.
    if (old.width != 0.0 && old.height != 0.0) {
        // The factors must be taken before SetBounds replaces the old size. Going from 100 x 50 to
        // 200 x 25 gives 2 and 0.5, so a point at (10, 10) moves to (20, 5). The stored points
        // themselves change, so successive resizes build on each other.
        const float sx = static_cast<float>(bounds.size.width / old.width);
        const float sy = static_cast<float>(bounds.size.height / old.height);
        for (const auto& shape : shapes) {
            if (auto* line = dynamic_cast<iosPolyLineImpl*>(shape.get())) {
                line->setScale(sx, sy);
            }
        }
    }
    view->SetBounds({bounds.position.x, bounds.position.y, bounds.size.width, bounds.size.height});
}

void iosDrawingViewImpl::updateView() {
    if (view) {
        view->SetNeedsDisplay();
    }
}
