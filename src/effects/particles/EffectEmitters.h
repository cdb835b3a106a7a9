#pragma once

#include "base/Vector.h"

#include <cstdint>

class CEntity;

enum class EmitterType : int32_t { HydrantSpout = 5, HydrantSpray = 6 };

/// Standing sources of particles.
class CEffectEmitters {
public:
    /// Frees every emitter that has an end time.
    static void ReleaseTimed();

    static void CreateSimple(EmitterType type, const CVector& position, bool removeWhenFar);
    /// One for each particle effect of the entity's model.
    static void CreateFromModelEffects(CEntity& entity);
};
