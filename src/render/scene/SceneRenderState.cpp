/*
 * Turns the game's render-state requests into calls on the display library and remembers what
 * other code reads back: the blend factors, the fog colour and whether a real texture is bound.
 * The typed overloads of Set convert their argument to 32 bits and share one switch, while
 * textures go through SetTexture. SetBlendMode and SetDefaultRenderStates are built from these
 * setters. The state is global, so a setting holds until another call changes it.
 */
#include "render/scene/SceneRenderState.h"

#include "base/Convert.h"
#include "display/RenderState.h"
#include "effects/TimeCycle.h"

#include <bit>

SceneBlend gSceneSrcBlend = SceneBlend::SrcAlpha;
SceneBlend gSceneDestBlend = SceneBlend::InvSrcAlpha;
bool gSceneTextureBound = false;
RgbaColour gFogColour;
Display::Texture* gNullWhiteTexture = nullptr;

namespace {

struct BlendPair {
    SceneBlend source = SceneBlend::One;
    SceneBlend destination = SceneBlend::One;
    Display::EBlendMode mode = Display::EBlendMode::None;
};
constexpr BlendPair kBlendPairs[] = {
    {SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha, Display::EBlendMode::Alpha},
    {SceneBlend::One, SceneBlend::One, Display::EBlendMode::Additive},
    {SceneBlend::SrcAlpha, SceneBlend::One, Display::EBlendMode::AdditiveAlpha},
};

// Runs after each single factor, so a half-changed pair is looked up too. Going from alpha to
// additive, One with InvSrcAlpha matches no row, and the mode waits for the second factor to make
// it One with One.
void ApplyBlendFactors() {
    for (const BlendPair& pair : kBlendPairs) {
        if (pair.source == gSceneSrcBlend && pair.destination == gSceneDestBlend) {
            Display::SetBlendMode(0, pair.mode);
        }
    }
}

} // namespace

namespace SceneRenderState {

bool Set(SceneState state, uint32_t value) {
    switch (state) {
    case SceneState::Texture:
        // A 32-bit value cannot hold a pointer on every platform, so only 0, for no texture, is
        // accepted here.
        return value == 0 && SetTexture(nullptr);
    case SceneState::DepthTest:
        Display::SetDepthTest(value != 0);
        return true;
    case SceneState::DepthWrite:
        Display::SetDepthWrite(value != 0);
        return true;
    case SceneState::SrcBlend:
        gSceneSrcBlend = static_cast<SceneBlend>(value);
        ApplyBlendFactors();
        return true;
    case SceneState::DestBlend:
        gSceneDestBlend = static_cast<SceneBlend>(value);
        ApplyBlendFactors();
        return true;
    case SceneState::BlendEnable:
        gSceneBlendEnabled = value != 0;
        if (!gSceneBlendEnabled) {
            Display::SetBlendMode(0, Display::EBlendMode::None);
        }
        return true;
    case SceneState::FogColour:
        gFogColour = std::bit_cast<RgbaColour>(value);
        // The colour is only stored; no display state changes, hence false.
        return false;
    default:
        return false;
    }
}

bool Set(SceneState state, SceneBlend factor) {
    return Set(state, static_cast<uint32_t>(ToUnderlying(factor)));
}

bool Set(SceneState state, const RgbaColour& colour) {
    return Set(state, std::bit_cast<uint32_t>(colour));
}

bool SetTexture(Display::Texture* texture) {
    // Taken from the argument and not from what gets bound, since null still binds the white
    // texture.
    gSceneTextureBound = texture != nullptr;
    Display::SetTexture(0, gSceneTextureBound ? texture : gNullWhiteTexture);
    return true;
}

void SetBlendFactors(SceneBlend source, SceneBlend destination) {
    Set(SceneState::SrcBlend, source);
    Set(SceneState::DestBlend, destination);
}

void SetTextureAddress(int stage, SceneTextureAddress mode) {
    if (mode == SceneTextureAddress::Repeat) {
        Display::SetSamplerMode(stage, Display::ESamplerMode::RepeatLinear);
    } else if (mode == SceneTextureAddress::Clamp) {
        Display::SetSamplerMode(stage, Display::ESamplerMode::ClampLinear);
    }
}

} // namespace SceneRenderState

void SetDefaultRenderStates() {
    SceneRenderState::Set(SceneState::DepthTest, true);
    SceneRenderState::Set(SceneState::DepthWrite, true);
    SceneRenderState::Set(SceneState::BlendEnable, false);
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    // Without a time cycle the fog colour keeps its last value.
    if (gTimeCycle != nullptr) {
        SceneRenderState::Set(SceneState::FogColour, gTimeCycle->GetFogColour());
    }
}

void SetBlendMode(EGameBlendMode mode) {
    using enum EGameBlendMode;
    // Recorded before the range test, so a mode that returns early still becomes the current one,
    // while the blending and depth states stay as they were.
    gGameBlendMode = mode;
    if (mode < Opaque || mode > AdditiveAlpha || mode == Fading) {
        return;
    }
    SceneRenderState::Set(SceneState::SrcBlend, mode == Additive ? SceneBlend::One : SceneBlend::SrcAlpha);
    SceneRenderState::Set(SceneState::DestBlend,
                          mode == Additive || mode == AdditiveAlpha ? SceneBlend::One : SceneBlend::InvSrcAlpha);
    SceneRenderState::Set(SceneState::BlendEnable, mode >= Alpha);
    SceneRenderState::Set(SceneState::DepthTest, true);
    // Alpha passes both comparisons, so it blends and still writes depth; the modes above it blend
    // without writing depth.
    SceneRenderState::Set(SceneState::DepthWrite, mode <= Alpha);
}
