#include "tavira/hal/common/Geometry.h"

#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/View.h"

#include <cmath>

namespace hal {

Size screenSize;

float Point::length() const {
    return std::sqrt(x * x + y * y);
}

Size Size::operator/(float value) const {
    HAL_ASSERT(value != 0);
    return {width / value, height / value};
}

CanvasMetrics& getCanvasMetrics() {
    static CanvasMetrics* const metrics = new CanvasMetrics;
    return *metrics;
}

Size getScaleFactor(int mode) {
    const CanvasMetrics& metrics = getCanvasMetrics();
    const Size& c = metrics.canvasSize;
    const Size& r = metrics.referenceCanvasSize;
    const Size& s = screenSize;
    switch (mode) {
    case SCALE_CANVAS_OVER_SCREEN:
        return {c.width / s.width, c.height / s.height};
    case SCALE_SCREEN_WIDTH_OVER_REFERENCE:
        return {s.width / r.width, s.width / r.width};
    case SCALE_SCREEN_HEIGHT_OVER_REFERENCE:
        return {s.height / r.height, s.height / r.height};
    case SCALE_SCREEN_HEIGHT_OVER_CANVAS:
        return {s.height / c.height, s.height / c.height};
    default:
        return {};
    }
}

float getScaleFactorX() {
    return screenSize.width / getCanvasMetrics().referenceCanvasSize.width;
}

Size scaleSize(const Size& size, int mode) {
    return size * getScaleFactor(mode);
}

float getScaledFontSize(View& view, float designSize) {
    return designSize * view.getSize().height / getCanvasMetrics().canvasSize.height;
}

} // namespace hal
