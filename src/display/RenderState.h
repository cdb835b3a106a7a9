#pragma once

#include "display/FloatTypes.h"
#include "display/RenderModes.h"

/// While this is off every flush turns the requested blend mode into None.
extern bool gSceneBlendEnabled;

// Render states. The setters only record; FlushRenderState sends GL what differs, just before a draw.
namespace Display {

struct Texture;

/// The state last requested.
struct StateKey {
    Texture* texture = nullptr; ///< The last one set; only for comparing, as it may have been destroyed.
    ESamplerMode samplerMode = ESamplerMode::ClampLinear;
    EBlendMode blendMode = EBlendMode::Premultiplied;
    EColourWriteMode colourWriteMode = EColourWriteMode::All;
    EDepthMode depthMode = EDepthMode::Off;
    ECullMode cullMode = ECullMode::Front;
    StencilDesc stencil;
};

const StateKey& GetStateKey();

void SetCullMode(ECullMode mode);
void SetColourWriteMode(EColourWriteMode mode);
void SetDepthMode(EDepthMode mode);

/// `colour` is the constant of the modes AdditiveConstant and Constant.
void SetBlendMode(int32_t slot, EBlendMode mode, const Float4* colour = nullptr);

/// Reaches GL only during DrawPostProcessQuad; other draws sample a texture as it was created.
void SetSamplerMode(int32_t stage, ESamplerMode mode);

/// Null leaves whatever is bound.
void SetTexture(int32_t stage, Texture* texture);

/// A flush sends the stencil state only when the preset has changed, so prefer SetStencilPreset.
void SetStencilEnable(bool enable);
void SetStencilFunc(EStencilFunc function, uint8_t reference, uint8_t mask);
void SetStencilOps(EStencilOp fail, EStencilOp depthFail, EStencilOp pass);
void SetStencilPreset(EStencilPreset preset);

/// Each changes one half of the depth mode and keeps the other.
void SetDepthWrite(bool enable);
void SetDepthTest(bool enable);

/// Acts on GL at once; 0 switches the offset off.
void SetPolygonOffset(float units);

/// The mode last given to SetDepthMode.
EDepthMode GetDepthMode();

/// The modes last sent to GL.
EDepthMode GetCurrentDepthMode();
ECullMode GetCullMode();
EBlendMode GetBlendMode(int32_t slot);

/// The sampler mode that the current shader imposes on a stage, or None.
ESamplerMode GetShaderSamplerMode(int32_t stage);

/// While off, SetTexture and SetBlendMode respectively do nothing.
void SetTextureChangesEnabled(bool enabled);
void SetBlendChangesEnabled(bool enabled);

/// With capture off the setters act on GL at once.
void SetStateCapture(bool capture);
bool GetStateCapture();

/// Requests the default StateKey, but keeps the colour write mode and the stencil test. Follows every target change.
void RestoreDefaultRenderState();

void FlushRenderState();

/// Binds at once; the placeholder stands in for a file texture that is not uploaded yet. Null is ignored.
void BindTextureToStage(int32_t unit, const Texture* texture);

} // namespace Display
