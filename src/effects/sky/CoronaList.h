#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "effects/OwnerKey.h"

#include <cstdint>

class CEntity;
class SceneTexture;

/// The first four are for coronas and the rest for lens flares; a corona may be a streak too.
enum class CoronaTexture : uint8_t {
    Star = 0,
    Round = 1,
    Moon = 2,
    Reflection = 3,
    HeadlightLine = 4,
    Hexagon = 5,
    Circle = 6,
    Ring = 7,
    Streak = 8
};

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

/// The glows about lights. An owner registers its corona every frame; one that is not registered fades out.
class CCoronaList {
public:
    static constexpr int kMaxCoronas = 56;

    /// Finds the textures and frees every corona.
    static void Init();
    /// Gives the textures back, while the display library is still running.
    static void Shutdown();
    /// Null for a number that names no texture.
    static SceneTexture* GetTexture(CoronaTexture which);

    static void RegisterCorona(const CoronaRequest& request, CoronaTexture texture = CoronaTexture::Star);
    static void RegisterCoronaFull(const CoronaRequest& request, SceneTexture* texture);
    /// Moves a corona without renewing it.
    static void UpdatePosition(OwnerKey owner, const CVector& position, float drawDistance, float angle);
    /// The coronas, point lights and light pools of the effects of the entity's model.
    static void DoLightsOfEntity(CEntity& entity);

    static void UpdateSun();
    static void UpdateAll();
    static void Render();
    static void RenderReflections();

    /// How far the owner's corona has faded in, 0 to 255.
    static int GetIntensity(OwnerKey owner);

    static inline float sunDazzleScale = 1.0f; ///< Dims the scene lights, down to 0.6, while the sun is in view.
    static inline CVector2D sunScreenPosition; ///< Far off the screen when the sun is behind the camera.
};
