#pragma once

#include "render/scene/SceneObject.h"

struct SceneLightColour {
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float alpha = 1.0f;
};

/// A light that shines along the `at` row of its frame, or everywhere when it has none. It does not own the frame.
class SceneLight : public SceneObject {
public:
    static constexpr uint8_t kFlagOn = 0x01;
    static constexpr uint8_t kFlagLightsWorld = 0x02;

    SceneLight() : SceneObject(SceneObjectType::Light) { Init(); }

    /// White and on, with no frame.
    void Init();
    void SetRadius(float newRadius);
    bool IsOn() const { return (flags & kFlagOn) != 0; }

    float radius = 0.0f;
    SceneLightColour colour;
};
