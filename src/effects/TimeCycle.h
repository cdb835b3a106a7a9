#pragma once

#include "base/RgbaColour.h"

/// The colours and distances of the scene at the present hour and weather.
class CTimeCycle {
public:
    /// Opaque; between the sky's colours at the top and at the horizon.
    RgbaColour GetFogColour() const;
};

/// Null until the second start-up stage.
extern CTimeCycle* gTimeCycle;
