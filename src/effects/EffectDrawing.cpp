/*
 * Finds textures in the "particle" dictionary for the effects and sets the render states around
 * their drawing, with EndEffectStates putting back fixed defaults rather than the states it met.
 */
#include "effects/EffectDrawing.h"

#include "render/scene/SceneRenderState.h"
#include "render/scene/SceneTexture.h"
#include "streaming/TexDictionaryPool.h"

#include <utility>

void EffectTexture::Find(std::string_view name) {
    const int slot = CTexDictionaryPool::FindSlot("particle");
    // While the dictionary has no slot the handle stays empty, so a later call tries again.
    if (texture || slot == CTexDictionaryPool::kNoSlot) {
        return;
    }
    // The caller's current dictionary is put aside for the lookup and comes back after it.
    CTexDictionaryPool::PushCurrent();
    CTexDictionaryPool::SetCurrent(slot);
    texture = SceneTexture::Find(name, TextureLoadMode::Immediate);
    CTexDictionaryPool::PopCurrent();
}

void EffectTexture::Release() {
    SceneTexture::Destroy(std::exchange(texture, nullptr));
}

void BindEffectTexture(const SceneTexture* texture) {
    SceneRenderState::SetTexture(texture ? texture->displayTexture : nullptr);
}

void BeginEffectStates(const EffectStates& states) {
    SceneRenderState::Set(SceneState::DepthTest, states.depthTest);
    SceneRenderState::Set(SceneState::DepthWrite, states.depthWrite);
    SceneRenderState::Set(SceneState::BlendEnable, true);
    if (states.blend == EffectBlend::Additive) {
        // The source alpha has no part in this sum, so an additive effect fades by darkening its
        // colour.
        SceneRenderState::SetBlendFactors(SceneBlend::One, SceneBlend::One);
    } else {
        SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    }
}

void EndEffectStates() {
    SceneRenderState::Set(SceneState::BlendEnable, false);
    SceneRenderState::SetBlendFactors(SceneBlend::SrcAlpha, SceneBlend::InvSrcAlpha);
    SceneRenderState::Set(SceneState::DepthTest, true);
    SceneRenderState::Set(SceneState::DepthWrite, true);
}
