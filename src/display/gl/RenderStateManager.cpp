/*
 * Turns requested render states into GL calls by comparing two blocks: pending holds what was
 * asked for, applied what GL was given. With capture on, setters write to pending and mark it
 * dirty, and Flush sends the differences, the shader first because the texture stages depend on
 * its sampler locations. With capture off, the cull, blend, colour mask, depth and stencil setters
 * send at once and keep both blocks in step. Textures and shaders are held as plain pointers, so
 * they must be forgotten here before they are destroyed.
 */
#include "display/gl/RenderStateManager.h"

#include "base/Convert.h"
#include "display/RenderState.h"
#include "display/SceneConstants.h"
#include "display/Shader.h"
#include "display/Texture.h"
#include "display/gl/DisplayGL.h"
#include "display/gl/StateTables.h"
#include "display/pgl/TextureRecord.h"

namespace Display {
namespace {

// Trivially destructible, so that static shaders can still take themselves out of it at exit.
constinit RenderStateManager instance;

/// The record of a file texture whose own GL object is in use; null while the placeholder stands in.
const pglTextureRecord* GetUploadedRecord(const Texture* texture) {
    // Loaded once into a local, so that the tests below look at the same record even if the job
    // changes meanwhile.
    const pglTextureRecord* record = texture ? texture->loaderJob.load() : nullptr;
    return record && record->IsUploaded() && record->name != 0 ? record : nullptr;
}

} // namespace

RenderStateManager& RenderStateManager::Get() {
    return instance;
}

template <class Value>
void RenderStateManager::Record(Value& field, const Value& value) {
    // Repeating a request leaves the dirty flag alone, which keeps Flush on its short path.
    if (field != value) {
        field = value;
        pending.dirty = true;
    }
}

template <class Value>
bool RenderStateManager::Capture(Value& field, const Value& value) {
    if (capture) {
        Record(field, value);
    } else {
        // Stored even though the caller sends it at once; otherwise a later flush would find the
        // old request in pending and undo the change.
        field = value;
    }
    return capture;
}

void RenderStateManager::SetCull(ECullMode mode) {
    if (!Capture(pending.cullMode, mode)) {
        ApplyCull(mode);
    }
}

void RenderStateManager::SetBlend(int32_t slot, EBlendMode mode, const Float4* colour) {
    // Slots 0 to 7 pass; slot 8 or -1 is dropped before anything is recorded.
    if (slot < 0 || slot >= kNumBlendSlots) {
        return;
    }
    const bool captured = Capture(pending.blendMode, mode);
    if (colour) {
        Capture(pending.blendColour, *colour);
    }
    if (!captured) {
        // Uses the pending colour, which is the one just given or, when `colour` is null, the one
        // from an earlier call.
        ApplyBlend(slot, mode, pending.blendColour);
    }
}

void RenderStateManager::SetColourWrite(EColourWriteMode mode) {
    if (!Capture(pending.colourWriteMode, mode)) {
        ApplyColourWrite(mode);
    }
}

void RenderStateManager::SetDepth(EDepthMode mode) {
    if (!Capture(pending.depthMode, mode)) {
        ApplyDepth(mode);
    }
}

void RenderStateManager::SetStencil(const StencilDesc& stencil) {
    if (!Capture(pending.stencil, stencil)) {
        applied.stencil = stencil;
        ToGLStencilFunc(stencil);
    }
}

void RenderStateManager::SetDepthWrite(bool enable) {
    depthWrite = enable;
    SetDepthFromSwitches();
}

void RenderStateManager::SetDepthTest(bool enable) {
    depthTest = enable;
    SetDepthFromSwitches();
}

// Each switch call rebuilds the mode from both halves: from TestAndWrite, turning writing off
// gives TestOnly, and turning the test off as well gives Off.
void RenderStateManager::SetDepthFromSwitches() {
    if (depthTest) {
        SetDepth(depthWrite ? EDepthMode::TestAndWrite : EDepthMode::TestOnly);
    } else {
        SetDepth(depthWrite ? EDepthMode::WriteOnly : EDepthMode::Off);
    }
}

// Stands outside both blocks: it acts whatever the capture flag, compares with its own last value,
// and is not sent by Flush.
void RenderStateManager::SetPolygonOffset(float units) {
    if (units == polygonOffset) {
        return;
    }
    if (units == 0.0f) {
        DisplayGL_Disable(GL_POLYGON_OFFSET_FILL);
    } else {
        // Going from 0 to -2 enables the capability and sets the offset; from -2 to -4 only the
        // offset is sent.
        if (polygonOffset == 0.0f) {
            DisplayGL_Enable(GL_POLYGON_OFFSET_FILL);
        }
        DisplayGL_PolygonOffset(0.0f, units);
    }
    polygonOffset = units;
}

void RenderStateManager::SetSampler(int32_t stage, ESamplerMode mode) {
    if (stage >= 0 && stage < kNumTextureStages) {
        Record(pending.stages[stage].samplerMode, mode);
    }
}

void RenderStateManager::SetTexture(int32_t stage, Texture* texture) {
    if (stage >= 0 && stage < kNumTextureStages) {
        Record(pending.stages[stage].texture, texture);
    }
}

void RenderStateManager::SetShader(Shader* shader) {
    Record(pending.shader, shader);
}

void RenderStateManager::ApplyCull(ECullMode mode) {
    applied.cullMode = mode;
    sentCullMode = mode;
    SendCullMode(mode);
}

// `slot` must lie in 0 to 7, as it indexes sentBlendModes directly.
void RenderStateManager::ApplyBlend(int32_t slot, EBlendMode mode, const Float4& colour) {
    applied.blendMode = mode;
    applied.blendColour = colour;
    sentBlendModes[slot] = mode;
    SendBlendMode(mode, colour);
}

void RenderStateManager::ApplyColourWrite(EColourWriteMode mode) {
    applied.colourWriteMode = mode;
    SendColourWriteMode(mode);
}

void RenderStateManager::ApplyDepth(EDepthMode mode) {
    applied.depthMode = mode;
    sentDepthMode = mode;
    SendDepthMode(mode);
    // Modes outside this range leave the two switches as they were. The test rests on the order of
    // the enumerators, so reordering EDepthMode changes which modes update them.
    if (mode >= EDepthMode::TestAndWrite && mode <= EDepthMode::WriteOnly) {
        depthTest = mode == EDepthMode::TestAndWrite || mode == EDepthMode::TestOnly;
        depthWrite = mode == EDepthMode::TestAndWrite || mode == EDepthMode::WriteOnly;
    }
}

template <class Mode>
bool RenderStateManager::MustSend(Mode requested, Mode sent) const {
    // NotSent as a request means that nobody has asked yet, so it is passed over except in a full
    // apply. With capture off the setters have already sent their values, and a difference alone
    // sends nothing.
    return pending.fullApply || (capture && requested != sent && requested != Mode::NotSent);
}

void RenderStateManager::Flush() {
    // Other code may have selected another texture unit in GL since the last flush.
    if (pending.fullApply) {
        DisplayGL_ForgetActiveUnit();
    }
    if (!appliedInitialised) {
        InitialiseApplied();
    } else if (!pending.dirty) {
        // Shader constants can change without any state change, so they are uploaded even when
        // nothing is dirty.
        if (applied.shader) {
            applied.shader->UploadConstants();
        }
        return;
    }

    // FlushShader stands on the left because it must run: with the operands swapped, a full apply
    // would skip it. A change of shader rebinds the textures, since the new one may use stages
    // that the old one did not.
    const bool rebindTextures = FlushShader() || pending.fullApply;
    if (MustSend(pending.cullMode, applied.cullMode)) {
        ApplyCull(pending.cullMode);
    }
    if (!gSceneBlendEnabled) {
        // Overwrites the request itself, so blending stays off after the switch comes back on
        // until a mode is set again.
        pending.blendMode = EBlendMode::None;
    }
    // A new colour alone sends the mode again too, since SendBlendMode takes both together.
    if (MustSend(pending.blendMode, applied.blendMode) || pending.blendColour != applied.blendColour) {
        ApplyBlend(0, pending.blendMode, pending.blendColour);
    }
    FlushColourWrite();
    if (MustSend(pending.depthMode, applied.depthMode)) {
        ApplyDepth(pending.depthMode);
    }
    FlushStencil();
    for (int32_t stage = 0; stage < kNumTextureStages; ++stage) {
        FlushStage(stage, rebindTextures);
    }

    if (pending.fullApply) {
        gSceneConstantsDirty = true;
        // Cleared only after the shader, the states and the stages, which all read it to decide
        // whether to send.
        pending.fullApply = false;
    }
    if (applied.shader) {
        applied.shader->UploadConstants();
    }
    // With capture off the dirty flags stay set, so the next flush compares everything again
    // instead of taking the short path.
    if (capture) {
        pending.dirty = false;
        applied.dirty = false;
    }
}

// The applied block starts over from the markers at the first flush, so that every state is sent once.
void RenderStateManager::InitialiseApplied() {
    applied.depthMode = EDepthMode::NotSent;
    applied.cullMode = ECullMode::NotSent;
    applied.blendMode = EBlendMode::NotSent;
    applied.stencilPreset = EStencilPreset::NotSent;
    applied.shader = nullptr;
    applied.stages = {};
    applied.blendColour = {};
    applied.fullApply = false;
    applied.dirty = true;
    pending.dirty = true;
    appliedInitialised = true;
}

bool RenderStateManager::FlushShader() {
    // Without a requested shader the applied one stays, and a full apply makes it current again.
    Shader* shader = pending.shader ? pending.shader : applied.shader;
    if (!shader || (shader == applied.shader && !pending.fullApply)) {
        return false;
    }
    shader->MakeCurrent();
    return true;
}

// Leaves the dirty flag as it is, so a later Flush still handles the remaining states.
void RenderStateManager::FlushMasks() {
    FlushColourWrite();
    FlushStencil();
}

void RenderStateManager::FlushColourWrite() {
    if (MustSend(pending.colourWriteMode, applied.colourWriteMode)) {
        ApplyColourWrite(pending.colourWriteMode);
    }
}

// A stencil change made without a change of preset waits for the next preset.
void RenderStateManager::FlushStencil() {
    if (pending.fullApply || pending.stencilPreset != applied.stencilPreset) {
        applied.stencilPreset = pending.stencilPreset;
        applied.stencil = pending.stencil;
        ToGLStencilFunc(applied.stencil);
    }
}

void RenderStateManager::FlushStage(int32_t stage, bool rebind) {
    // A negative location means that the shader has no sampler for this stage. The applied texture
    // is not updated, so the stage still counts as different when a shader that uses it arrives.
    if (!applied.shader || applied.shader->samplerLocations[stage] < 0) {
        return;
    }

    Texture* texture = pending.stages[stage].texture;
    // A null request leaves the previous texture bound rather than unbinding it.
    if (texture && (rebind || texture != applied.stages[stage].texture)) {
        applied.stages[stage].texture = texture;
        texture->bound = true;
        const TextureBinding binding = texture->GetBinding();
        DisplayGL_BindTexture(stage, binding.target, binding.name);
    }
    if (samplerModesApplied) {
        FlushSampler(stage);
    }
}

void RenderStateManager::FlushSampler(int32_t stage) {
    // A reference, so the mode fitted to the mip levels replaces the one requested.
    ESamplerMode& mode = pending.stages[stage].samplerMode;
    if (const pglTextureRecord* record = GetUploadedRecord(pending.stages[stage].texture)) {
        mode = FitSamplerModeToLevels(mode, record->mipCount);
    }

    Texture* texture = applied.stages[stage].texture;
    const pglTextureRecord* record = GetUploadedRecord(texture);
    // Until the file texture is uploaded, a placeholder is bound in its place; sending now would
    // change the placeholder and note the mode against the wrong texture.
    if (!texture || (texture->loaderJob && !record)) {
        return;
    }

    // Sampler parameters belong to the GL texture, so it is the texture that knows what was sent.
    if (record && texture->appliedSamplerMode == ToUnderlying(ESamplerMode::None)) {
        // On first use the texture still has the mode it was created with; noting that avoids
        // sending the same mode again.
        texture->appliedSamplerMode = ToUnderlying(GetCreationSamplerMode(*record));
    }
    if (pending.fullApply || texture->appliedSamplerMode != ToUnderlying(mode)) {
        applied.stages[stage].samplerMode = mode;
        SendSamplerMode(stage, mode);
        texture->appliedSamplerMode = ToUnderlying(mode);
    }
}

void RenderStateManager::RequestFullApply() {
    // Texture and sampler requests made before this call are lost, so the stages must be set again
    // afterwards; the requested shader and other modes stay.
    pending.fullApply = true;
    pending.stages = {};
    InvalidateTextureBindings();
}

void RenderStateManager::ForgetTexture(const Texture* texture) {
    // Both blocks are cleared: a new texture at the same address would otherwise look like one
    // already bound and never reach GL.
    for (RenderStateBlock* block : {&pending, &applied}) {
        for (TextureStage& stage : block->stages) {
            if (stage.texture == texture) {
                stage.texture = nullptr;
            }
        }
    }
}

// Unlike RequestFullApply, this keeps the requested sampler modes.
void RenderStateManager::ForgetAllTextures() {
    for (TextureStage& stage : pending.stages) {
        stage.texture = nullptr;
    }
    InvalidateTextureBindings();
}

void RenderStateManager::InvalidateTextureBindings() {
    for (TextureStage& stage : applied.stages) {
        stage.texture = nullptr;
    }
    // Without the dirty flag, Flush would return early and the emptied stages would not be bound
    // again.
    pending.dirty = true;
}

void RenderStateManager::ForgetShader(const Shader* shader) {
    for (RenderStateBlock* block : {&pending, &applied}) {
        if (block->shader == shader) {
            block->shader = nullptr;
        }
    }
}

// A slot out of range answers None, the same as a slot that was last sent None.
EBlendMode RenderStateManager::GetSentBlendMode(int32_t slot) const {
    return slot >= 0 && slot < kNumBlendSlots ? sentBlendModes[slot] : EBlendMode::None;
}

} // namespace Display
