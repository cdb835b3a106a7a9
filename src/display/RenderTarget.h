#pragma once

#include "display/Surface.h"

#include <cstdint>
#include <memory>

namespace Display {

struct Texture;
struct TextureDesc;

/// Only slot 0 is drawn to.
constexpr int32_t kOutputSlotCount = 8;

/// The host view's framebuffer, or a framebuffer object with one texture attached.
struct RenderTarget {
    SurfaceDesc desc;
    uint32_t framebuffer = 0; ///< GL name; 0 for the back buffer.

    static RenderTarget* Create(const SurfaceDesc& desc);
    static void Destroy(RenderTarget*& target);
    static RenderTarget* Get(RenderTarget* target) { return target; }
};

/// False when an offscreen target is incomplete; it stays selected. Selecting the back buffer binds nothing and sets
/// no viewport: that is the host's job. Always ends by restoring the default render state.
bool SetRenderTarget(int32_t slot, RenderTarget* target);
bool SetRenderTargetWithDepth(int32_t slot, RenderTarget* target, Surface* depth);
RenderTarget* GetRenderTarget(int32_t slot);

/// The surface last given to SetRenderTargetWithDepth.
Surface* GetDepthSurface();

/// Empties the slots and forgets the depth surface, at shut-down.
void ResetRenderTargets();

/// An offscreen target together with the texture that it draws into.
struct TextureRenderTarget {
    RenderTarget* target = nullptr; ///< Owned.
    Texture* texture = nullptr;     ///< One reference owned.
    Surface* depth = nullptr;       ///< Owned; none unless the creator adds one.
    Surface* savedDepth = nullptr;  ///< Current before the last selection with the target's own depth.
    int32_t width = 1;              ///< Pixels, at creation.
    int32_t height = 1;
    int32_t slot = 0; ///< Where it was last selected.

    TextureRenderTarget() = default;
    TextureRenderTarget(const TextureRenderTarget&) = delete;
    TextureRenderTarget& operator=(const TextureRenderTarget&) = delete;
    /// Releases the parts, so the GL context must still exist.
    ~TextureRenderTarget() { Release(); }

    void Release();
    bool Select(int32_t outputSlot, bool useOwnDepth);
    void BindTexture(int32_t stage) const;
    Texture* GetTexture() const { return texture; }
    RenderTarget* GetRenderTarget() const { return target; }
};

/// The texture gets the current sampler defaults.
std::unique_ptr<TextureRenderTarget> CreateRenderTarget(const TextureDesc& desc);

} // namespace Display
