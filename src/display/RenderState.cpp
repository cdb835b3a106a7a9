/*
 * Takes render state requests, hands them to the shared RenderStateManager and keeps a copy of
 * most of them in one StateKey. A request goes from a setter to the manager, and FlushRenderState
 * later tells the manager to send what is due. The getters answer from two places: the key holds
 * what was requested, the manager what GL was sent. Two switches can block texture and blend
 * requests, and a blocked setter changes neither the key nor the manager.
 */
#include "display/RenderState.h"

#include "display/Shader.h"
#include "display/Texture.h"
#include "display/gl/DisplayGL.h"
#include "display/gl/RenderStateManager.h"

bool gSceneBlendEnabled = false;

namespace Display {
namespace {

constexpr uint8_t kStencilMark = 255;
constexpr uint8_t kStencilAllBits = 255;

StateKey key;
bool textureChangesEnabled = true;
bool blendChangesEnabled = true;

RenderStateManager& Manager() {
    return RenderStateManager::Get();
}

} // namespace

const StateKey& GetStateKey() {
    return key;
}

void SetCullMode(ECullMode mode) {
    Manager().SetCull(mode);
    key.cullMode = mode;
}

void SetColourWriteMode(EColourWriteMode mode) {
    Manager().SetColourWrite(mode);
    key.colourWriteMode = mode;
}

void SetDepthMode(EDepthMode mode) {
    Manager().SetDepth(mode);
    key.depthMode = mode;
}

void SetBlendMode(int32_t slot, EBlendMode mode, const Float4* colour) {
    if (blendChangesEnabled) {
        Manager().SetBlend(slot, mode, colour);
        key.blendMode = mode;
    }
}

void SetSamplerMode(int32_t stage, ESamplerMode mode) {
    Manager().SetSampler(stage, mode);
}

void SetTexture(int32_t stage, Texture* texture) {
    if (!textureChangesEnabled) {
        return;
    }
    Manager().SetTexture(stage, texture);
    // Null does not clear the key, which goes on naming the last real texture.
    if (texture) {
        key.texture = texture;
    }
}

// Passes the stencil state on only when the switch really changes; the two setters below do so on
// each call.
void SetStencilEnable(bool enable) {
    if (key.stencil.enable != enable) {
        key.stencil.enable = enable;
        Manager().SetStencil(key.stencil);
    }
}

void SetStencilFunc(EStencilFunc function, uint8_t reference, uint8_t mask) {
    key.stencil.function = function;
    key.stencil.reference = reference;
    key.stencil.mask = mask;
    Manager().SetStencil(key.stencil);
}

void SetStencilOps(EStencilOp fail, EStencilOp depthFail, EStencilOp pass) {
    key.stencil.fail = fail;
    key.stencil.depthFail = depthFail;
    key.stencil.pass = pass;
    Manager().SetStencil(key.stencil);
}

// A preset that is already pending returns early, so repeating it does not undo changes made
// through the single stencil setters in between.
void SetStencilPreset(EStencilPreset preset) {
    if (Manager().pending.stencilPreset == preset) {
        return;
    }
    Manager().pending.stencilPreset = preset;

    if (preset == EStencilPreset::OutsideMark) {
        SetStencilEnable(true);
        // With reference 255 and all bits compared, a pixel that holds 0 passes and one that holds
        // 255 fails. Keep in all three places leaves the marks as they are.
        SetStencilFunc(EStencilFunc::NotEqual, kStencilMark, kStencilAllBits);
        SetStencilOps(EStencilOp::Keep, EStencilOp::Keep, EStencilOp::Keep);
    } else if (preset == EStencilPreset::Mark) {
        SetStencilEnable(true);
        SetStencilFunc(EStencilFunc::Always, kStencilMark, kStencilAllBits);
        // Replace in all three places writes 255 even where the depth test rejects the pixel.
        SetStencilOps(EStencilOp::Replace, EStencilOp::Replace, EStencilOp::Replace);
    } else {
        // Off and NotSent both end here. The function and the operations stay in the key.
        SetStencilEnable(false);
    }
}

void SetDepthWrite(bool enable) {
    Manager().SetDepthWrite(enable);
}

void SetDepthTest(bool enable) {
    Manager().SetDepthTest(enable);
}

void SetPolygonOffset(float units) {
    Manager().SetPolygonOffset(units);
}

EDepthMode GetDepthMode() {
    return key.depthMode;
}

EDepthMode GetCurrentDepthMode() {
    return Manager().GetSentDepthMode();
}

ECullMode GetCullMode() {
    return Manager().GetSentCullMode();
}

EBlendMode GetBlendMode(int32_t slot) {
    return Manager().GetSentBlendMode(slot);
}

ESamplerMode GetShaderSamplerMode(int32_t stage) {
    const Shader* shader = GetCurrentShader();
    return shader ? shader->GetSamplerMode(stage) : ESamplerMode::None;
}

void SetTextureChangesEnabled(bool enabled) {
    textureChangesEnabled = enabled;
}

void SetBlendChangesEnabled(bool enabled) {
    blendChangesEnabled = enabled;
}

void SetStateCapture(bool capture) {
    Manager().capture = capture;
}

bool GetStateCapture() {
    return Manager().capture;
}

void RestoreDefaultRenderState() {
    StateKey defaults;
    defaults.colourWriteMode = key.colourWriteMode;
    defaults.stencil.enable = key.stencil.enable;
    // The key is replaced before the setters run, because SetTexture with null would leave the old
    // texture in it.
    key = defaults;

    SetTexture(0, defaults.texture);
    SetSamplerMode(0, defaults.samplerMode);
    SetBlendMode(0, defaults.blendMode);
    SetDepthMode(defaults.depthMode);
    SetCullMode(defaults.cullMode);
}

void FlushRenderState() {
    Manager().Flush();
}

void BindTextureToStage(int32_t unit, const Texture* texture) {
    if (texture) {
        const TextureBinding binding = texture->GetBinding();
        DisplayGL_BindTexture(unit, binding.target, binding.name);
        // The bind above went past the manager, so its record of bound textures may no longer
        // match GL.
        Manager().InvalidateTextureBindings();
    }
}

void ForgetBoundTexture(const Texture* texture) {
    Manager().ForgetTexture(texture);
}

void ForgetAllBoundTextures() {
    Manager().ForgetAllTextures();
}

void ResetRenderState() {
    Manager() = {};
    key = {};
    textureChangesEnabled = true;
    blendChangesEnabled = true;
    gSceneBlendEnabled = false;
}

} // namespace Display
