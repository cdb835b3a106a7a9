/*
 * Creates, selects and destroys the framebuffers that drawing goes to, and pairs them with a depth
 * surface. Selecting a target stores it in its slot, binds its framebuffer, attaches the current
 * depth surface if the sizes agree, and then restores the default render state. The slots and the
 * depth surface are shared by all the functions here and own nothing, so whatever destroys a
 * target or a depth surface must also take it out of them. TextureRenderTarget owns its parts and
 * does this when it is released.
 */
#include "display/RenderTarget.h"

#include "display/Display.h"
#include "display/RenderState.h"
#include "display/Texture.h"
#include "display/gl/DisplayGL.h"
#include "display/pgl/CommandBuffer.h"

#include <algorithm>
#include <array>

namespace Display {
namespace {

/// Added to the flags of a texture that is drawn into.
constexpr int32_t kRenderTargetTextureFlags = 0x18;

std::array<RenderTarget*, kOutputSlotCount> gOutputSlots{};
// Stays in force for later SetRenderTarget calls until another surface is given.
Surface* gDepthSurface = nullptr;

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < kOutputSlotCount;
}

/// A depth surface of another size is left out, and the target draws without depth.
void AttachDepthSurface(const SurfaceDesc& target) {
    const Surface* depth = gDepthSurface;
    if (depth != nullptr && depth->desc.isBackBuffer) {
        depth = GetScaledDepthSurface();
    }
    // A 1024 x 768 surface does not fit a 512 x 512 target, for example. Renderbuffer 0 is then
    // attached, which detaches any earlier one.
    const bool fits = depth != nullptr && depth->desc.GetHeight() == target.GetHeight() &&
                      depth->desc.GetWidth() == target.GetWidth();
    const GLuint renderbuffer = fits ? depth->renderbuffer : 0;
    DisplayGL_FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    // Only a surface with stencil touches the stencil attachment; without one it keeps what it had.
    if (depth != nullptr && HasStencil(depth->desc.format)) {
        DisplayGL_FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    }
}

bool BindTarget(const RenderTarget* target) {
    if (target == nullptr) {
        DisplayGL_BindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    const SurfaceDesc& desc = target->desc;
    if (desc.isBackBuffer) {
        BindHostFramebuffer();
        return true;
    }
    DisplayGL_BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    DisplayGL_Viewport(0, 0, desc.GetWidth(), desc.GetHeight());
    // A depth texture is itself what the target draws into, so no depth surface may be attached
    // over it.
    if (desc.colourTexture == nullptr || !IsDepthFormat(desc.colourTexture->GetDesc().format)) {
        AttachDepthSurface(desc);
    }
    // A recorded bind has not happened yet, so GL cannot be asked about it.
    return pglIsRecording() || IsFramebufferComplete(GL_FRAMEBUFFER);
}

} // namespace

RenderTarget* RenderTarget::Create(const SurfaceDesc& desc) {
    auto* target = new RenderTarget{desc};
    if (desc.isBackBuffer) {
        return target;
    }
    DisplayGL_GenFramebuffers(1, &target->framebuffer);
    DisplayGL_BindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    if (const Texture* texture = desc.colourTexture) {
        DisplayGL_FramebufferTexture2D(GL_FRAMEBUFFER, EFormatToAttachmentType(texture->GetDesc().format),
                                       GL_TEXTURE_2D, texture->glName, 0);
    }
    DisplayGL_CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Attaching the texture needed the new framebuffer bound, so the name held by slot 0, or 0 for
    // an empty slot, is bound again.
    DisplayGL_BindFramebuffer(GL_FRAMEBUFFER, gOutputSlots[0] != nullptr ? gOutputSlots[0]->framebuffer : 0);
    return target;
}

void RenderTarget::Destroy(RenderTarget*& target) {
    if (target == nullptr) {
        return;
    }
    if (target->framebuffer != 0) {
        DisplayGL_DeleteFramebuffers(1, &target->framebuffer);
    }
    // A target may sit in several slots. All of them are emptied before the delete, so that none
    // keeps a dangling pointer.
    std::replace(gOutputSlots.begin(), gOutputSlots.end(), target, static_cast<RenderTarget*>(nullptr));
    delete target;
    target = nullptr;
}

bool SetRenderTarget(int32_t slot, RenderTarget* target) {
    if (!IsSlot(slot)) {
        return false;
    }
    gOutputSlots[static_cast<size_t>(slot)] = target;
    const bool complete = BindTarget(target);
    // Runs after the bind, and even when the framebuffer is incomplete.
    RestoreDefaultRenderState();
    return complete;
}

bool SetRenderTargetWithDepth(int32_t slot, RenderTarget* target, Surface* depth) {
    // Must come first, because binding the target reads the depth surface from here.
    gDepthSurface = depth;
    return SetRenderTarget(slot, target);
}

RenderTarget* GetRenderTarget(int32_t slot) {
    return IsSlot(slot) ? gOutputSlots[static_cast<size_t>(slot)] : nullptr;
}

Surface* GetDepthSurface() {
    return gDepthSurface;
}

void ResetRenderTargets() {
    gOutputSlots = {};
    gDepthSurface = nullptr;
}

void TextureRenderTarget::Release() {
    RenderTarget::Destroy(target);
    ReleaseTexture(texture);
    texture = nullptr;
    // If its own depth surface is still current, the one saved by Select takes over before this
    // one is destroyed.
    if (depth != nullptr && depth == gDepthSurface) {
        gDepthSurface = savedDepth;
    }
    DestroySurface(depth);
}

bool TextureRenderTarget::Select(int32_t outputSlot, bool useOwnDepth) {
    slot = outputSlot;
    if (!useOwnDepth || depth == nullptr) {
        return SetRenderTarget(slot, target);
    }
    // Selecting twice in a row must not save the target's own surface as the one to go back to.
    if (gDepthSurface != depth) {
        savedDepth = gDepthSurface;
    }
    return SetRenderTargetWithDepth(slot, target, depth);
}

void TextureRenderTarget::BindTexture(int32_t stage) const {
    SetTexture(stage, texture);
}

std::unique_ptr<TextureRenderTarget> CreateRenderTarget(const TextureDesc& desc) {
    TextureDesc textureDesc = desc;
    textureDesc.usage = kUsageDynamic;
    // The flags are added, not or-ed, so the caller's must contain neither bit: 0x08 + 0x18 would
    // give 0x20.
    textureDesc.flags += kRenderTargetTextureFlags;
    Texture* texture = CreateTexture(textureDesc);
    if (texture == nullptr) {
        return nullptr;
    }
    auto result = std::make_unique<TextureRenderTarget>();
    result->texture = texture;
    result->target = RenderTarget::Create({.widthRef = desc.widthRef,
                                           .widthScale = desc.widthScale,
                                           .heightRef = desc.heightRef,
                                           .heightScale = desc.heightScale,
                                           .format = desc.format,
                                           .colourTexture = texture});
    // Fixed here, while the target's description keeps the references and scales that the size
    // came from.
    result->width = desc.GetWidth();
    result->height = desc.GetHeight();
    return result;
}

} // namespace Display
