#pragma once

#include "display/BufferUsage.h"
#include "display/Format.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct pglTextureRecord;

namespace Display {

constexpr int32_t kCubeFaceCount = 6;

/// Each size is the referenced value times the scale, or the scale alone without a reference; at least 1.
struct TextureDesc {
    const int32_t* widthRef = nullptr;
    float widthScale = -1.0f;
    const int32_t* heightRef = nullptr;
    float heightScale = -1.0f;
    int32_t bitsPerPixel = 0; ///< Of compressed data only.
    EFormat format{};
    int32_t usage = kUsageStatic;
    int32_t mipLevels = 1;                              ///< Levels in each face of compressed data, the first included.
    int32_t faces = 1;                                  ///< kCubeFaceCount makes a cube map.
    int32_t flags = 0;                                  ///< Kept for the creator; the library does not interpret them.
    std::array<const void*, kCubeFaceCount> faceData{}; ///< Null gives an empty image. Read during creation only.
    std::string name;
    const int32_t* externalId = nullptr; ///< When set, the texture takes this id.

    int32_t GetWidth() const;
    int32_t GetHeight() const;
};

/// How the texture database says a texture is to be drawn.
struct TextureProperties {
    bool alphaTest = false;
    bool alphaBlend = false;
    bool depthWrite = true;
    bool chrome = false;
    float zBias = 0.0f; ///< Polygon offset units.
};

/// The GL object that stands for a texture at the moment.
struct TextureBinding {
    uint32_t target = 0;
    uint32_t name = 0;
};

struct Texture {
    int32_t id = 0;
    TextureDesc desc;
    std::atomic<int32_t> refCount = 0;
    bool bound = false; ///< Has been bound to a stage by the render-state manager.
    /// Set for a texture that came from a file: its GL object lives in the record. Cleared by the last release, on
    /// whichever thread makes it, so load it once before use; the record itself stays for two more frames.
    std::atomic<pglTextureRecord*> loaderJob = nullptr;
    uint32_t glName = 0;
    uint32_t glTarget = 0;
    int32_t appliedSamplerMode = 0; ///< Last sent for this GL object; 0 before the first.
    std::unique_ptr<TextureProperties> properties;
    int32_t propertiesKey = 0; ///< Name hash under which the properties were looked up; 0 before that.

    /// Gives a fresh record its id and description; makes no GL object.
    void Construct(const TextureDesc& description);
    /// Frees what the record owns, its own GL object included.
    void Destruct();

    const TextureDesc& GetDesc() const { return desc; }
    int32_t GetAppliedSamplerMode() const { return appliedSamplerMode; }

    /// What to bind: the texture's own object, the loader's, or the loader's placeholder until the upload.
    TextureBinding GetBinding() const;
    /// The path hash of a texture that came from a file, else 0.
    uint32_t GetLoaderId() const;
};

/// The wrapping and filtering that new textures get.
struct TextureSamplerDefaults {
    bool wrapS = true; ///< Repeat, else clamp to the edge.
    bool wrapT = true;
    bool linear = true;
};

/// Each thread has defaults of its own: the streamer requests textures while the main thread creates others.
const TextureSamplerDefaults& GetTextureSamplerDefaults();
void SetTextureSamplerDefaults(bool wrapS, bool wrapT, bool linear);
void ResetTextureSamplerDefaults();

/// Makes a texture with one reference and leaves it bound to stage 0.
Texture* CreateTexture(const TextureDesc& desc);

/// Drops one reference, and clears the handle only when it was the last. Textures that came from files may be
/// released on any thread; they live until the next FlushTextureDeleteList.
void ReleaseTexture(Texture*& texture);
void DestroyTexture(Texture* texture);

/// Once a frame.
void FlushTextureDeleteList();

/// Clear the render-state manager's pending and applied stages. Main thread only.
void ForgetBoundTexture(const Texture* texture);
void ForgetAllBoundTextures();

bool IsCompressedFormatSupported(EFormat format);

} // namespace Display
