/*
 * Resets a light to its defaults and sets its radius, marking any frame it has dirty.
 */
#include "render/scene/SceneLight.h"

#include "render/scene/SceneFrame.h"

void SceneLight::Init() {
    flags = kFlagOn | kFlagLightsWorld;
    frame = nullptr;
    radius = 0.0f;
    colour = {};
}

void SceneLight::SetRadius(float newRadius) {
    radius = newRadius;
    if (frame != nullptr) {
        frame->MarkDirty();
    }
}
