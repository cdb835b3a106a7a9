#pragma once

#include "display/FloatTypes.h"
#include "display/RenderModes.h"

#include <array>
#include <cstdint>

namespace Display {

class Shader;
struct Texture;

struct TextureStage {
    Texture* texture = nullptr;
    ESamplerMode samplerMode = ESamplerMode::None;
};

/// A whole render state: either the one requested or the one that GL has been given.
struct RenderStateBlock {
    EColourWriteMode colourWriteMode = EColourWriteMode::All;
    EDepthMode depthMode = EDepthMode::NotSent;
    ECullMode cullMode = ECullMode::NotSent;
    EBlendMode blendMode = EBlendMode::NotSent; ///< Of slot 0.
    StencilDesc stencil;
    EStencilPreset stencilPreset = EStencilPreset::NotSent;
    Shader* shader = nullptr;
    std::array<TextureStage, kNumTextureStages> stages{};
    Float4 blendColour{};
    bool dirty = true;      ///< Something was requested since the last flush.
    bool fullApply = false; ///< The next flush sends everything.
};

/// The GL side of the render states. With capture on a setter records into the pending block; with capture off it
/// acts at once.
class RenderStateManager {
public:
    static RenderStateManager& Get();

    void SetCull(ECullMode mode);
    void SetBlend(int32_t slot, EBlendMode mode, const Float4* colour);
    void SetColourWrite(EColourWriteMode mode);
    void SetDepth(EDepthMode mode);
    void SetStencil(const StencilDesc& stencil);
    void SetDepthWrite(bool enable);
    void SetDepthTest(bool enable);
    void SetPolygonOffset(float units);

    // These record whatever the capture flag.
    void SetSampler(int32_t stage, ESamplerMode mode);
    void SetTexture(int32_t stage, Texture* texture);
    void SetShader(Shader* shader);

    /// Both send a mode to GL and note it as applied; what is pending stays.
    void ApplyBlend(int32_t slot, EBlendMode mode, const Float4& colour);
    void ApplyDepth(EDepthMode mode);

    void Flush();

    /// For the draw lists, which set most states themselves: sends the pending colour mask and stencil state.
    void FlushMasks();

    /// After a draw list: the next flush sends everything, and the texture stages start out empty.
    void RequestFullApply();

    void ForgetTexture(const Texture* texture);
    void ForgetAllTextures();
    void InvalidateTextureBindings();
    void ForgetShader(const Shader* shader);

    EBlendMode GetSentBlendMode(int32_t slot) const;
    ECullMode GetSentCullMode() const { return sentCullMode; }
    EDepthMode GetSentDepthMode() const { return sentDepthMode; }

    RenderStateBlock pending;
    RenderStateBlock applied;
    bool capture = true;
    bool samplerModesApplied = false; ///< A flush sends sampler modes only while this is set.

private:
    static constexpr int32_t kNumBlendSlots = 8;

    template <class Value>
    void Record(Value& field, const Value& value);
    /// With capture on records the value; with capture off only stores it, for the caller to apply. Returns capture.
    template <class Value>
    bool Capture(Value& field, const Value& value);
    template <class Mode>
    bool MustSend(Mode requested, Mode sent) const;

    void ApplyCull(ECullMode mode);
    void ApplyColourWrite(EColourWriteMode mode);
    void SetDepthFromSwitches();
    void InitialiseApplied();
    void FlushColourWrite();
    void FlushStencil();
    bool FlushShader();
    void FlushStage(int32_t stage, bool rebind);
    void FlushSampler(int32_t stage);

    // What GL was last told; unlike the applied block, these are not started over at the first flush.
    std::array<EBlendMode, kNumBlendSlots> sentBlendModes = {EBlendMode::NotSent};
    ECullMode sentCullMode = ECullMode::NotSent;
    EDepthMode sentDepthMode = EDepthMode::NotSent;
    bool depthTest = true; ///< The two halves of the depth mode, as last switched or sent.
    bool depthWrite = true;
    float polygonOffset = 0.0f;
    bool appliedInitialised = false; ///< Set by the first flush.
};

/// Returns both levels of the render state to their start values; part of the display's shut-down.
void ResetRenderState();

} // namespace Display
