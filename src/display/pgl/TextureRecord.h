#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

enum class pglTextureState : int32_t {
    Requested = 0,
    Loaded = 1,   ///< Read and decoded into a job slot.
    Uploaded = 2, ///< The GL texture exists, or the load gave nothing.
};

enum class pglTextureKind : int32_t { Unknown = 0, Pvr = 1, Png = 2 };

/// One texture file and its GL texture. The loader thread writes the size, level count and format: others may read
/// them once IsUploaded.
struct pglTextureRecord {
    std::atomic<pglTextureState> state = pglTextureState::Requested;
    std::atomic<uint32_t> name = 0; ///< GL name; 0 before the upload and after a failed load.
    uint16_t target = 0;            ///< GL_TEXTURE_2D or GL_TEXTURE_CUBE_MAP.
    uint16_t width = 0;             ///< Pixels, in the file.
    uint16_t height = 0;
    uint16_t mipCount = 0;       ///< 1 for a PNG; for a PVR file the levels after the first.
    uint32_t format = 0;         ///< The GL format of a PNG, the EFormat of a PVR file.
    uint16_t internalFormat = 0; ///< Only of textures made from memory.
    uint16_t minFilter = 0;      ///< GL sampler values, applied at creation.
    uint16_t magFilter = 0;
    uint16_t wrapS = 0;
    uint16_t wrapT = 0;
    uint32_t key = 0; ///< Hash of the path.
    pglTextureKind kind = pglTextureKind::Unknown;
    std::atomic<bool> spriteReleased = false; ///< A 2D sprite of the front end has let the texture go.
    std::string path;

    bool IsUploaded() const { return state == pglTextureState::Uploaded; }
};

/// The key of a texture path.
uint32_t pglHashPath(std::string_view path);

/// The grey texture that stands in for those not uploaded; null outside pglStartUp and pglShutDown.
const pglTextureRecord* pglGetPlaceholderTexture();
