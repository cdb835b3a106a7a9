// The toolkit's geometry values, in points, and the scaling of the 1024 x 768 design canvas to the real screen.
#pragma once

namespace hal {

class View;
struct Size;

struct Point {
    float x = 0.0f; ///< Points; grows to the right.
    float y = 0.0f; ///< Points; grows downward.

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}
    explicit Point(const Size& size);

    Point operator+(const Point& other) const { return {x + other.x, y + other.y}; }
    Point operator-(const Point& other) const { return {x - other.x, y - other.y}; }
    bool operator==(const Point&) const = default;
    float length() const;
};

struct Size {
    float width = 0.0f;  ///< Points.
    float height = 0.0f; ///< Points.

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator+(const Size& other) const { return {width + other.width, height + other.height}; }
    /// Component by component.
    Size operator*(const Size& other) const { return {width * other.width, height * other.height}; }
    /// A divisor of 0 is reported; the division happens all the same.
    Size operator/(float value) const;
    bool operator==(const Size&) const = default;
};

inline Point::Point(const Size& size) : x(size.width), y(size.height) {}

/// A position and a size: a view's rectangle in its superview.
struct Frame {
    Point position; ///< Top-left corner.
    Size size;
    bool operator==(const Frame&) const = default;
};

/// A 2D affine transform; a point maps to (a x + c y + tx, b x + d y + ty).
struct Transform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f; ///< Points.
    float ty = 0.0f; ///< Points.
    bool operator==(const Transform&) const = default;
    bool isIdentity() const { return *this == Transform{}; }
};

struct CanvasMetrics {
    Size canvasSize;          ///< The design canvas the screens are laid out for.
    Size referenceCanvasSize; ///< The same, as the reference for width and height scaling.
};

/// The one record, created on first use.
CanvasMetrics& getCanvasMetrics();

/// The screen size the toolkit scales to; replaced with every new current screen.
extern Size screenSize;

/// How getScaleFactor relates canvas (C), reference canvas (R) and screen (S).
enum ScaleMode : int {
    SCALE_CANVAS_OVER_SCREEN = 0,          ///< C / S per component.
    SCALE_SCREEN_WIDTH_OVER_REFERENCE = 1, ///< S.width / R.width, both components.
    SCALE_SCREEN_HEIGHT_OVER_REFERENCE = 2,
    SCALE_SCREEN_HEIGHT_OVER_CANVAS = 3, ///< S.height / C.height: what every account screen uses.
};

/// (0, 0) for a mode not listed above.
Size getScaleFactor(int mode);
float getScaleFactorX();
Size scaleSize(const Size& size, int mode);
/// The design size scaled by the view's height over the canvas height; lays the view out first when it needs it.
float getScaledFontSize(View& view, float designSize);

} // namespace hal
