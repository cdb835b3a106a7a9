#pragma once

#include "base/RgbaColour.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class SceneTexture;

/// Model files may hold other values; any with the environment bit counts as reflective.
enum class SceneEffectType : int32_t { None = 0, Bump = 1, EnvMap = 2 };

struct SceneMaterialEffects {
    SceneTexture* envTexture = nullptr; ///< Holds a reference.
    float coefficient = 0.0f;           ///< Strength of the reflection.
    SceneEffectType effectType = SceneEffectType::None;
};

class SceneMaterial {
public:
    /// An untextured white material with one reference.
    static SceneMaterial* Create();

    SceneMaterial(const SceneMaterial&) = delete;
    SceneMaterial& operator=(const SceneMaterial&) = delete;

    void AddRef() { ++refCount; }
    void Release();

    void SetColour(const RgbaColour& newColour) { colour = newColour; }
    const RgbaColour& GetColour() const { return colour; }

    /// `None` drops the effects with their texture.
    void SetEffectType(SceneEffectType effectType);
    SceneEffectType GetEffectType() const { return effects ? effects->effectType : SceneEffectType::None; }
    bool HasEnvMap() const;
    /// Takes a reference of its own on `envTexture`.
    void SetEnvMap(SceneTexture* envTexture, float coefficient);
    float GetEnvMapCoefficient() const { return effects ? effects->coefficient : 0.0f; }

    SceneTexture* texture = nullptr; ///< Holds a reference; null for an untextured material.
    RgbaColour colour{255, 255, 255, 255};
    int32_t refCount = 1;
    std::optional<SceneMaterialEffects> effects;

private:
    SceneMaterial() = default;
    ~SceneMaterial() = default;
};

/// The materials of a geometry. Each entry holds a reference, and a material may be listed more than once.
class SceneMaterialList {
public:
    SceneMaterialList() = default;
    SceneMaterialList(const SceneMaterialList&) = delete;
    SceneMaterialList& operator=(const SceneMaterialList&) = delete;
    ~SceneMaterialList() { Clear(); }

    /// Returns the index of the new entry.
    size_t Append(SceneMaterial* material);
    void Clear();

    size_t size() const { return entries.size(); }
    SceneMaterial* operator[](size_t index) const { return entries[index]; }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

private:
    std::vector<SceneMaterial*> entries;
};
