#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "effects/OwnerKey.h"

#include <cstdint>

class CEntity;
class SceneTexture;

enum class CoronaTexture : uint8_t { Star = 0, Round = 1, Moon = 2, Reflection = 3 };

/// A glow about a light, as its owner asks for it each frame.
struct CoronaRequest {
    OwnerKey owner = 0;
    RgbaColour colour; ///< The alpha is the intensity.
    CVector position;
    uint8_t flareType = 0;       ///< 0 for none, or the flare set 1 or 2.
    float size = 0.0f;           ///< A negative size is not scaled by the time of day.
    float drawDistance = 0.0f;   ///< From the camera, in x and y.
    float angle = 0.0f;          ///< Of the sprite.
    float nearBias = 0.0f;       ///< How far it is pulled towards the camera when drawn.
    bool reflection = false;     ///< Mirrored in wet ground.
    bool lineOfSight = false;    ///< Buildings hide it.
    bool trail = false;          ///< Leaves a streak as it moves.
    bool fadeNearCamera = false; ///< Fades out as the camera comes close.
};

class CCoronaList {
public:
    static SceneTexture* GetTexture(CoronaTexture which);

    static void RegisterCoronaFull(const CoronaRequest& request, SceneTexture* texture);
    /// The coronas, point lights and light pools of the effects of the entity's model.
    static void DoLightsOfEntity(CEntity& entity);
};
