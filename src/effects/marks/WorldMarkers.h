#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "effects/OwnerKey.h"

enum class MarkerType : uint16_t { Arrow = 1, RaceArrow = 2, Cylinder = 5 };

/// The markers of places and targets, and the effects drawn with them.
class CWorldMarkers {
public:
    static void Init();
    static void Shutdown();
    static void RenderAll();
    static void RenderMarkers();
    /// The cylinder of an area that the script tests. Its size is the larger of `xExtent` and `-yDifference`.
    static void PlaceScriptMarker(OwnerKey id, const CVector& position, float xExtent, float yDifference);

    /// One marker for this frame. `position` may be moved (arrows bob); `target` is a point or null.
    static void Place(OwnerKey id, MarkerType type, CVector& position, RgbaColour colour, uint16_t pulsePeriodMs,
                      float size, float pulseFraction, float height, float rotationRate, const CVector* target,
                      bool updatePosition, bool fade);
    /// Three nested markers under one id, for this frame.
    static void PlaceTriple(OwnerKey id, MarkerType type, const CVector& position, RgbaColour colour,
                            uint16_t pulsePeriodMs, float size, float pulseFraction);
};
