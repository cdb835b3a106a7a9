#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "world/PointerWatch.h"

class CEntity;

/// The marker over what the player's weapon is aimed at: three triangles round it, coloured by a pedestrian's health,
/// or a sight at the screen's centre while the lock is on. One for the game; the 3D pass draws it after the world.
class CTargetMarker {
public:
    static void Init();
    static void Render();
    /// Does nothing for null or for the entity that is marked already.
    static void Set(const CVector& position, RgbaColour colour, CEntity* entity, float size);
    static void Clear();

    static inline bool active = false;                      ///< The marker is shown.
    static inline CVector position{0.0f, 0.0f, 0.0f, 1.0f}; ///< Where it points.
    static inline float size = 1.0f;                        ///< As the caller gave it.
    static inline RgbaColour colour{255, 0, 0, 225};        ///< With the brightness applied.
    static inline float brightness = 0.0f;                  ///< Value of the colour, 0 to 1; falls with health.
    static inline WatchedPtr<CEntity> target;               ///< Null once the marked entity is gone.
};
