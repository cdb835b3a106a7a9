// A platform view that draws poly-lines and polygons; nothing in the account screens uses it yet.
#pragma once

#include "desktop/views/ViewGraphics.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class iosDrawingViewImpl;

// The interfaces below only report that an operation should have been overridden, and answer nothing.

/// Colours are packed words of a `hal::Colour` (alpha the low byte), passed by pointer.
class iosShape {
public:
    virtual ~iosShape() = default;
    virtual void setFillColour(const uint32_t* colour);
    virtual void setStrokeColour(const uint32_t* colour);
    /// Points.
    virtual void setStrokeThickness(float thickness);
    /// A shape of no kind has no path, and draws nothing.
    virtual void render(Desktop::Graphics&) const {}
};

class iosPolyLine : public iosShape {
public:
    virtual void addPoint(float x, float y);
    virtual void closePath();
    /// Removes nothing: point removal is not supported.
    virtual void removeAt(int index);
    virtual void clear();
    virtual void setLineCapFlat();
    /// Moves the points; asks for no redraw.
    virtual void setScale(float sx, float sy);
};

class iosPolygon : public iosShape {
public:
    /// `count` x, y pairs; the outline is closed.
    virtual void setPoints(const float* points, int count);
};

/// The drawing view as the view factory sees it. Creation answers -1 here, and lookups null.
class iosDrawingView {
public:
    virtual ~iosDrawingView() = default;
    /// The new shape's index.
    virtual int createPolygon();
    virtual int createPolyLine();
    virtual iosPolyLine* getPolyLine(int index);
    virtual iosPolygon* getPolygon(int index);
    virtual iosShape* getShape(int index);
    virtual void setBounds(const hal::Frame& bounds);
};

/// A path with its fill and stroke. A colour that was never set is the clear colour, and is not painted.
class iosPolygonRenderer {
public:
    void setFillColour(const uint32_t* colour);
    void setStrokeColour(const uint32_t* colour);
    void setStrokeThickness(float thickness) { path.lineWidth = thickness; }
    void setLineCapFlat() { path.lineCap = Desktop::LineCap::Square; }
    void addPoint(float x, float y);
    void closePath() { path.Close(); }
    void clear() { path.Clear(); }
    void removeAt(int index);
    void applyScale(float sx, float sy) { path.Apply(Desktop::AffineTransform::Scale(sx, sy)); }
    void render(Desktop::Graphics& g) const;

    const Desktop::NativePath& getPath() const { return path; }

private:
    Desktop::NativePath path;
    std::optional<Desktop::ViewColour> pathStrokeColor; ///< Empty: the clear colour.
    std::optional<Desktop::ViewColour> pathFillColor;
};

/// The parts every shape shares: its renderer and the drawing view to redraw.
class iosShapeBase {
public:
    iosPolygonRenderer polyRenderer;
    iosDrawingViewImpl* parentView = nullptr; ///< Not owned; the view owns its shapes.

protected:
    void updateParent() const;
};

class iosShapeImpl : public iosShape, public iosShapeBase {
public:
    void setFillColour(const uint32_t* colour) override;
    void setStrokeColour(const uint32_t* colour) override;
    void setStrokeThickness(float thickness) override;
    /// Only asks for a redraw; a generic shape has no points.
    void setPoints(const float* points, int count);
    void render(Desktop::Graphics& g) const override { polyRenderer.render(g); }
};

class iosPolyLineImpl : public iosPolyLine, public iosShapeBase {
public:
    void setFillColour(const uint32_t* colour) override;
    void setStrokeColour(const uint32_t* colour) override;
    void setStrokeThickness(float thickness) override;
    void addPoint(float x, float y) override;
    void closePath() override;
    void removeAt(int index) override;
    void clear() override;
    void setLineCapFlat() override;
    void setScale(float sx, float sy) override { polyRenderer.applyScale(sx, sy); }
    void render(Desktop::Graphics& g) const override { polyRenderer.render(g); }
};

class iosPolygonImpl : public iosPolygon, public iosShapeBase {
public:
    void setFillColour(const uint32_t* colour) override;
    void setStrokeColour(const uint32_t* colour) override;
    void setStrokeThickness(float thickness) override;
    void setPoints(const float* points, int count) override;
    void render(Desktop::Graphics& g) const override { polyRenderer.render(g); }
};

/// Draws the shapes of its view in the order they were made.
class iosRawDrawingView : public Desktop::NativeView {
public:
    iosDrawingViewImpl* parent = nullptr; ///< Cleared when the wrapper goes.

protected:
    void Draw(Desktop::Graphics& g) const override;
};

class iosDrawingViewImpl : public iosViewImpl, public iosDrawingView {
public:
    iosDrawingViewImpl();
    ~iosDrawingViewImpl() override;

    int createPolyLine() override;
    int createPolygon() override;
    int getNumEntries() const { return static_cast<int>(shapes.size()); }
    // Each answers the shape at the index, or null (reported) outside the shapes.
    iosShape* getEntry(int index);
    iosShape* getShape(int index) override;
    iosPolygon* getPolygon(int index) override;
    iosPolyLine* getPolyLine(int index) override;

    /// Poly-lines scale with the view; polygons stay. No texture layers here.
    void setBounds(const hal::Frame& bounds) override;
    void updateView();

private:
    iosShape* shapeAt(int index, const char* method, int line);

    std::vector<std::unique_ptr<iosShape>> shapes;
};
