#pragma once

#include "base/Vector.h"

#include <array>
#include <cstdint>
#include <span>

/// The last two light no entity.
enum class LightType : uint8_t { Point = 0, Spot = 1, Dark = 2, GlowOnly = 3, SecondGlowOnly = 4 };

/// When a light makes the air above the ground glow.
enum class LightGlow : uint8_t { None = 0, InFog = 1, Always = 2 };

struct CDynamicLight {
    CVector position;
    CVector direction; ///< Of a spot light.
    float range = 0.0f;
    CVector colour; ///< Red, green and blue, 0 to 1.
    LightType type = LightType::Point;
    LightGlow glow = LightGlow::None;
    bool castsShadows = false; ///< Of the player's vehicle.
};

/// The point lights of the frame that are near the camera.
class CDynamicLights {
public:
    static constexpr size_t kMaxLights = 32;

    /// At the start of every frame.
    static void Clear() { count = 0; }
    /// `colour` is red, green and blue, each 0 to 1. Ignored while the shadow map is drawn.
    static void AddLight(LightType type, const CVector& position, const CVector& direction, float range,
                         const CVector& colour, LightGlow glow, bool castsShadows);
    static std::span<const CDynamicLight> GetLights() { return std::span(lights).first(count); }

    /// Adds the lights that reach the point to the scene's, and returns how much dark lights leave: 1 is all.
    static float LightEntityAtPoint(const CVector& point);
    static void RemoveEntityLights();

    /// The glow in the air above the ground.
    static void RenderGlows();
    /// Of the ground up to 20 units below. The last 32 answers are remembered.
    static bool GroundHeightAt(const CVector& point, float& height);
    static void ResetGroundCache();

private:
    static inline std::array<CDynamicLight, kMaxLights> lights{};
    static inline size_t count = 0;
};
