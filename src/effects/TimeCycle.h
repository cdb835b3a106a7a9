#pragma once

#include "base/RgbaColour.h"

/// The colours and distances of the scene at the present hour and weather.
class CTimeCycle {
public:
    /// Opaque; between the sky's colours at the top and at the horizon.
    RgbaColour GetFogColour() const;

    int16_t shadowStrength = 0; ///< Of the ground shadows of peds, vehicles and objects, 0 to 255.
};

/// Null until the second start-up stage.
extern CTimeCycle* gTimeCycle;
