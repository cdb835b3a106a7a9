// What the effects share when they draw.
#pragma once

#include <cstdint>
#include <string_view>

class SceneTexture;

/// A counted handle on a texture of the "particle" dictionary.
class EffectTexture {
public:
    EffectTexture() = default;
    EffectTexture(const EffectTexture&) = delete;
    EffectTexture& operator=(const EffectTexture&) = delete;

    /// Does nothing once it has been found.
    void Find(std::string_view name);
    /// Its owner calls this while the display library is still running.
    void Release();

    SceneTexture* Get() const { return texture; }

private:
    SceneTexture* texture = nullptr;
};

/// Null binds plain white.
void BindEffectTexture(const SceneTexture* texture);

enum class EffectBlend : uint8_t { Alpha, Additive };

struct EffectStates {
    EffectBlend blend = EffectBlend::Alpha;
    bool depthTest = true;
    bool depthWrite = false;
};

/// Switches blending on, in these states.
void BeginEffectStates(const EffectStates& states);
/// Blending off with the alpha factors ready; depth test and write on.
void EndEffectStates();
