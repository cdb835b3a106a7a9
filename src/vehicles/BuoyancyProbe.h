#pragma once

#include "base/Vector.h"

class CPhysical;
class CVehicle;

/// Works out how the water lifts a body, from the depth at nine points across its collision box.
/// Points are relative to the body's position, in world axes.
class CBuoyancyProbe {
public:
    /// True when the body is in water; a boat only has to be over it.
    static bool Process(CPhysical& body, CVector& point, CVector& force, float buoyancy);
    /// Weighs each sample by its place on the hull, damps it and, unless `noTurn`, lets it turn the boat.
    /// Adds to `force`.
    static bool ProcessBoat(CVehicle& boat, CVector& point, CVector& force, bool noTurn, float buoyancy);

    static inline float volume = 0.0f; ///< The submerged share of the last body.
};
