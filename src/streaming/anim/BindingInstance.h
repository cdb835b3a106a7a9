#pragma once

#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneOwner.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"

/// A short-lived instance with animation data, to bind templates to. Null for a model that is missing, not loaded or
/// cannot be animated.
inline SceneOwner<SceneElementGroup> CreateBindingInstance(CBaseModelInfo* model) {
    SceneObject* object = model != nullptr && model->AsElementGroup() != nullptr ? model->CreateInstance() : nullptr;
    SceneOwner<SceneElementGroup> instance(object != nullptr ? object->AsGroup() : nullptr);
    if (CElementGroupAnimData::Create(instance.get()) == nullptr) {
        instance.reset();
    }
    return instance;
}
