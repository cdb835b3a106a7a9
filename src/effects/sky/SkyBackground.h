#pragma once

#include "base/RgbaColour.h"

/// The gradient behind the world, down to a horizon that follows the camera's roll.
class CSkyBackground {
public:
    static void Render(RgbaColour top, RgbaColour bottom);
    /// A band of haze along the horizon, over the clouds.
    static void RenderHorizon();

    static inline bool enabled = true;
    static inline float rollAngle = 0.0f; ///< Of the horizon, in radians.
    // The gradient of the last sky that was drawn, for whatever mirrors it.
    static inline RgbaColour upperColour;
    static inline RgbaColour lowerColour;
};
