/*
 * Keeps the reference counts between materials, their textures and the lists that hold them. A
 * material's last Release drops the effects with their environment texture, then its own texture,
 * then the object itself. A list takes one reference for each entry and gives them back in Clear.
 */
#include "render/scene/SceneMaterial.h"

#include "render/scene/SceneTexture.h"

SceneMaterial* SceneMaterial::Create() {
    return new SceneMaterial;
}

void SceneMaterial::Release() {
    if (--refCount > 0) {
        return;
    }
    SetEffectType(SceneEffectType::None);
    SceneTexture::Destroy(texture);
    delete this;
}

void SceneMaterial::SetEffectType(SceneEffectType effectType) {
    if (effectType == SceneEffectType::None) {
        if (effects) {
            SceneTexture::Destroy(effects->envTexture);
            effects.reset();
        }
        return;
    }
    if (!effects) {
        effects.emplace();
    }
    effects->effectType = effectType;
}

bool SceneMaterial::HasEnvMap() const {
    // A bit test, so a file value of 3 counts as reflective and 1 does not.
    return (static_cast<int32_t>(GetEffectType()) & static_cast<int32_t>(SceneEffectType::EnvMap)) != 0;
}

void SceneMaterial::SetEnvMap(SceneTexture* envTexture, float coefficient) {
    SetEffectType(SceneEffectType::EnvMap);
    if (envTexture != nullptr) {
        // Taken before the old texture is let go, so setting the same texture again cannot free it
        // in between.
        envTexture->AddRef();
    }
    SceneTexture::Destroy(effects->envTexture);
    effects->envTexture = envTexture;
    effects->coefficient = coefficient;
}

size_t SceneMaterialList::Append(SceneMaterial* material) {
    material->AddRef();
    entries.push_back(material);
    return entries.size() - 1;
}

void SceneMaterialList::Clear() {
    for (SceneMaterial* material : entries) {
        material->Release();
    }
    entries.clear();
}
