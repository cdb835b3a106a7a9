#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"

#include <cstdint>

class CEntity;

enum class EmitterType : int32_t { HydrantSpout = 5, HydrantSpray = 6, CarSplash = 7, PedSplash = 8, Ripple = 9 };

/// Standing sources of particles.
class CEffectEmitters {
public:
    /// Every emitter free.
    static void Init();
    /// Once a world update, before the particles move.
    static void Update();
    /// Frees every emitter that has an end time.
    static void ReleaseTimed();

    /// A lifetime of 0 has no end, and a size of 0 or a colour without alpha keeps the type's own.
    static void Create(EmitterType type, const CVector& position, const CVector& direction, uint32_t lifetimeMs,
                       RgbaColour colour, bool removeWhenFar, float size);
    static void CreateSimple(EmitterType type, const CVector& position, bool removeWhenFar);
    /// One for each particle effect of the entity's model.
    static void CreateFromModelEffects(CEntity& entity);
};
