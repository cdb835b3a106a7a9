#pragma once

#include "base/RgbaColour.h"
#include "display/GameBlendMode.h"

#include <cstdint>

namespace Display {
struct Texture;
}

/// The states that the game's renderers set. Those marked as ignored have no counterpart in the display library.
enum class SceneState : int32_t {
    Texture = 1,
    TextureAddress = 2,     ///< Ignored; see SetTextureAddress.
    TexturePerspective = 3, ///< Ignored.
    DepthTest = 4,
    Shading = 5, ///< Ignored.
    DepthWrite = 6,
    TextureFilter = 7, ///< Ignored.
    SrcBlend = 8,
    DestBlend = 9,
    BlendEnable = 10,
    FogEnable = 11, ///< Ignored.
    FogColour = 12,
    FogType = 13,  ///< Ignored.
    CullMode = 14, ///< Ignored.
};

enum class SceneBlend : int32_t { One = 2, SrcAlpha = 5, InvSrcAlpha = 6 };
enum class SceneTextureAddress : int32_t { Repeat = 0, Clamp = 1 };

namespace SceneRenderState {

/// Returns whether the display library has such a state. For the switches, any value but 0 is on.
bool Set(SceneState state, uint32_t value);
bool Set(SceneState state, SceneBlend factor);
/// For SceneState::FogColour.
bool Set(SceneState state, const RgbaColour& colour);
/// SceneState::Texture. Null binds the plain white texture.
bool SetTexture(Display::Texture* texture);

/// Only three pairs mean anything: alpha blending, additive, and additive by alpha. Any other leaves the mode alone.
void SetBlendFactors(SceneBlend source, SceneBlend destination);
void SetTextureAddress(int stage, SceneTextureAddress mode);

} // namespace SceneRenderState

/// Records the mode, which picks the pass of the models drawn next, and sets its blending and depth states.
void SetBlendMode(EGameBlendMode mode);

/// Depth test and depth write on, blending off with the alpha factors ready, and the time cycle's fog colour.
void SetDefaultRenderStates();

extern SceneBlend gSceneSrcBlend;
extern SceneBlend gSceneDestBlend;
/// Whether the last texture set was a real one; 2D sprites choose their shader by it.
extern bool gSceneTextureBound;
/// Becomes the fog constant at the next SceneCamera::BeginUpdate.
extern RgbaColour gFogColour;
/// Loaded by the game's initialisation; stands in for no texture.
extern Display::Texture* gNullWhiteTexture;

/// Loaded with it; what vehicles mirror when there is no picture of the scene.
inline Display::Texture* gVehicleEnvironmentTexture = nullptr;
