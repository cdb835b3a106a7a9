#pragma once

/// The light camera's view box. The scene camera resets it at the start of every picture.
struct ShadowLightParameters {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float nearClip = 1.0f;
    float farClip = 100.0f;
};

inline ShadowLightParameters gShadowLightParameters;

/// Set while the scene is drawn into the shadow map.
inline bool gShadowPassActive = false;
