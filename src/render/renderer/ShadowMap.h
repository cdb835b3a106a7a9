#pragma once

#include "base/Matrix.h"
#include "base/Vector.h"

#include <optional>

namespace Display {
struct Texture;
}

/// The light camera's view box. The scene camera resets it at the start of every picture.
struct ShadowLightParameters {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float nearClip = 1.0f;
    float farClip = 100.0f;
};

inline ShadowLightParameters gShadowLightParameters;

/// The light camera of the last shadow pass. Its view takes world positions.
inline CMatrix gShadowViewMatrix;
inline CMatrix gShadowProjectionMatrix;
/// The middle of what the shadow map covers, in world space: where the player is.
inline CVector gShadowFocus{0.0f, 0.0f, 0.0f, 1.0f};

/// Set while the scene is drawn into the shadow map.
inline bool gShadowPassActive = false;

/// A unit vector towards the light, for the next shadow pass.
void ShadowMap_SetLightDirection(const CVector& direction);

/// Radians from the vertical; a lower sun casts its shadows from there. None leaves the sun where it is.
inline std::optional<float> gShadowElevationLimit;

/// The unit vector, raised until it is no more than `limit` from the vertical.
CVector ShadowMap_LimitElevation(const CVector& direction, float limit);

void ShadowMap_Create();
void ShadowMap_Destroy();
/// Null when there is no shadow map.
Display::Texture* ShadowMap_GetTexture();
/// False when there is no shadow map.
bool ShadowMap_BeginPass();
void ShadowMap_EndPass();
