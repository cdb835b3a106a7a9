#pragma once

#include "base/Vector.h"

class CPhysical;

/// Works out how the water lifts a body.
class CBuoyancyProbe {
public:
    /// True when the body is in water. The point is relative to its position, in world axes.
    static bool Process(CPhysical& body, CVector& point, CVector& force, float buoyancy);
};
