/*
 * Creates, uploads, reference-counts and destroys textures. CreateTexture uploads at once, and the
 * release that drops the last reference destroys the texture on the spot. A texture with a loader
 * job instead takes its GL name from the loader's record, and its last release passes through the
 * texture manager to a delete list, which FlushTextureDeleteList empties later.
 */
#include "display/Texture.h"

#include "base/Log.h"
#include "display/RenderState.h"
#include "display/Surface.h"
#include "display/gl/DisplayGL.h"
#include "display/gl/Pvrtc.h"
#include "display/pgl/TextureManager.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace Display {
namespace {

std::atomic<int32_t> gNextTextureId = 0;
// Kept per thread, so a change made on one thread does not affect textures created on another.
thread_local TextureSamplerDefaults gSamplerDefaults;

std::mutex gDeleteListMutex;
std::vector<Texture*> gDeleteList;

// Relies on the PVRTC formats being consecutive enumerators, as IsDxt does for the DXT ones.
bool IsPvrtc(EFormat format) {
    return format >= EFormat::Pvrtc2Rgb && format <= EFormat::Pvrtc4Rgba;
}

bool IsDxt(EFormat format) {
    return format >= EFormat::Dxt1 && format <= EFormat::Dxt5;
}

// DXT formats are refused even where GL has the extension for them.
bool CanBeTexture(EFormat format) {
    return format != EFormat::None && format != EFormat::Depth24Stencil8Surface && !IsDxt(format);
}

int32_t FaceCount(const TextureDesc& desc) {
    return desc.faces == kCubeFaceCount ? kCubeFaceCount : 1;
}

/// Compressed data comes in `faces` blocks; a description without faces uploads none.
int32_t CompressedFaceCount(const TextureDesc& desc) {
    return desc.faces <= 0 ? 0 : FaceCount(desc);
}

// GL numbers the six cube faces consecutively from positive X, so the face index can be added to
// the first target.
GLenum FaceTarget(const TextureDesc& desc, int32_t face) {
    return desc.faces == kCubeFaceCount ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face) : GL_TEXTURE_2D;
}

/// A level is never smaller than the format's smallest image.
size_t CompressedLevelSize(const TextureDesc& desc, int32_t width, int32_t height) {
    const bool twoBit = desc.format == EFormat::Pvrtc2Rgb || desc.format == EFormat::Pvrtc2Rgba;
    const int32_t minHeight = IsPvrtc(desc.format) ? 8 : 4;
    const int32_t minWidth = twoBit ? 16 : minHeight;
    // The product is 64-bit so that large sides cannot overflow. A 4x4 level in a two-bit format
    // counts as 16x8, which at 2 bits per pixel makes 128 * 2 / 8 = 32 bytes.
    const int64_t pixels = int64_t{std::max(width, minWidth)} * std::max(height, minHeight);
    return static_cast<size_t>(pixels * std::max(desc.bitsPerPixel, 0) / 8);
}

void ApplySamplerDefaults(GLenum target) {
    // Neither filter reads mipmaps, so a texture with only level 0, such as UploadPlain makes, can
    // be sampled.
    const GLint filter = gSamplerDefaults.linear ? GL_LINEAR : GL_NEAREST;
    DisplayGL_TexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    DisplayGL_TexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    DisplayGL_TexParameteri(target, GL_TEXTURE_WRAP_S, gSamplerDefaults.wrapS ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    DisplayGL_TexParameteri(target, GL_TEXTURE_WRAP_T, gSamplerDefaults.wrapT ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

void UploadPlain(const TextureDesc& desc) {
    const GLenum format = EFormatToGLESFormat(desc.format, false);
    const GLenum type = EFormatToGLESDataType(desc.format);
    // The rows are not padded.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int32_t face = 0; face < FaceCount(desc); ++face) {
        DisplayGL_TexImage2D(FaceTarget(desc, face), 0, static_cast<GLint>(format), desc.GetWidth(), desc.GetHeight(),
                             0, format, type, desc.faceData[static_cast<size_t>(face)]);
    }
}

/// `rgba` is sized by the first level that needs it, which is the largest.
void UploadCompressedFace(const TextureDesc& desc, int32_t face, std::vector<uint8_t>& rgba) {
    const auto* data = static_cast<const uint8_t*>(desc.faceData[static_cast<size_t>(face)]);
    const GLenum target = FaceTarget(desc, face);
    int32_t width = desc.GetWidth();
    int32_t height = desc.GetHeight();
    // A face without data is skipped. The levels lie back to back, so a wrong size for one level
    // would misplace all the later ones.
    for (int32_t level = 0; data != nullptr && level < desc.mipLevels; ++level) {
        const size_t size = CompressedLevelSize(desc, width, height);
        if (IsCompressedFormatSupported(desc.format)) {
            DisplayGL_CompressedTexImage2D(target, level, EFormatToGLESFormat(desc.format, false), width, height, 0,
                                           static_cast<GLsizei>(size), data);
        } else {
            // Allocated only when GL lacks the format, at four bytes per pixel, then reused for
            // the smaller levels and the other faces.
            if (rgba.empty()) {
                rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
            }
            DecompressPvrtc({data, size}, desc.bitsPerPixel == 2, static_cast<uint32_t>(width),
                            static_cast<uint32_t>(height), rgba);
            DisplayGL_TexImage2D(target, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        }
        data += size;
        // Halving rounds down and stops at 1: 8x2 is followed by 4x1, 2x1 and 1x1.
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

void CreateGLTexture(Texture& texture) {
    DisplayGL_GenTextures(1, &texture.glName);
    // The sampler and upload calls act on the bound texture, so binding has to come before them.
    BindTextureToStage(0, &texture);
    ApplySamplerDefaults(texture.glTarget);
    if (!IsCompressedFormat(texture.desc.format)) {
        UploadPlain(texture.desc);
        return;
    }
    std::vector<uint8_t> rgba;
    for (int32_t face = 0; face < CompressedFaceCount(texture.desc); ++face) {
        UploadCompressedFace(texture.desc, face, rgba);
    }
}

/// True when this was the last reference.
bool DropReference(Texture& texture) {
    // fetch_sub returns the count from before the subtraction, so 1 means that it is now zero.
    return texture.refCount.fetch_sub(1) == 1;
}

bool ReleaseLoaderTexture(pglTextureManager& manager, Texture* texture) {
    {
        // The lock spans both the decrement and the manager's Release, so no other holder of it
        // can come between the two.
        const auto noRequests = manager.LockTextures();
        if (!DropReference(*texture)) {
            return false;
        }
        if (!manager.Release(texture)) {
            // One of the named textures, which belong to their map.
            return true;
        }
    }
    // The manager's lock has been released by now, so this function never holds both at once.
    const std::lock_guard lock(gDeleteListMutex);
    gDeleteList.push_back(texture);
    return true;
}

} // namespace

int32_t TextureDesc::GetWidth() const {
    return ResolveSize(widthRef, widthScale);
}

int32_t TextureDesc::GetHeight() const {
    return ResolveSize(heightRef, heightScale);
}

void Texture::Construct(const TextureDesc& description) {
    id = gNextTextureId++;
    desc = description;
    glTarget = desc.faces == kCubeFaceCount ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

void Texture::Destruct() {
    if (glName != 0) {
        DisplayGL_DeleteTextures(1, &glName);
        // With the name cleared, a second call deletes nothing in GL.
        glName = 0;
    }
    properties.reset();
}

TextureBinding Texture::GetBinding() const {
    const pglTextureRecord* record = loaderJob;
    if (record == nullptr) {
        return {glTarget, glName};
    }
    // The loader has no GL name for this texture yet, so the placeholder's target and name are
    // used together.
    if (record->name == 0) {
        record = pglGetPlaceholderTexture();
    }
    return {record->target, record->name};
}

uint32_t Texture::GetLoaderId() const {
    const pglTextureRecord* record = loaderJob;
    return record != nullptr ? record->key : 0;
}

const TextureSamplerDefaults& GetTextureSamplerDefaults() {
    return gSamplerDefaults;
}

void SetTextureSamplerDefaults(bool wrapS, bool wrapT, bool linear) {
    gSamplerDefaults = {wrapS, wrapT, linear};
}

void ResetTextureSamplerDefaults() {
    gSamplerDefaults = {};
}

Texture* CreateTexture(const TextureDesc& desc) {
    if (!CanBeTexture(desc.format)) {
        LogError("Texture '%s': format %d cannot be created", desc.name.c_str(), static_cast<int>(desc.format));
        return nullptr;
    }
    auto* texture = new Texture;
    texture->Construct(desc);
    CreateGLTexture(*texture);
    // An external id replaces the one that Construct took from the counter.
    if (desc.externalId != nullptr) {
        texture->id = *desc.externalId;
    }
    // This reference belongs to the caller, who gives it up through ReleaseTexture.
    texture->refCount = 1;
    return texture;
}

// The caller's pointer is cleared only when the last reference goes. Otherwise it keeps its value,
// although the caller's reference has been given up.
void ReleaseTexture(Texture*& texture) {
    if (texture == nullptr) {
        return;
    }
    if (texture->loaderJob != nullptr) {
        if (ReleaseLoaderTexture(*pglTextureManager::Get(), texture)) {
            texture = nullptr;
        }
    } else if (DropReference(*texture)) {
        // The exchange clears the caller's pointer before the texture is destroyed.
        DestroyTexture(std::exchange(texture, nullptr));
    }
}

void DestroyTexture(Texture* texture) {
    // Done while the texture still exists, so that no stage is left pointing at freed memory.
    ForgetBoundTexture(texture);
    texture->Destruct();
    delete texture;
}

// Needs the GL context, since destroying a texture can delete its GL name. The lock is held
// throughout, so nothing that DestroyTexture reaches may add to the list.
void FlushTextureDeleteList() {
    const std::lock_guard lock(gDeleteListMutex);
    // The streamer cannot clear what it releases from the bound stages, so that is done here.
    std::for_each(gDeleteList.begin(), gDeleteList.end(), DestroyTexture);
    gDeleteList.clear();
}

bool IsCompressedFormatSupported(EFormat format) {
    if (IsPvrtc(format)) {
        return DisplayGL_HasExtensionBit(GLExtension::Pvrtc);
    }
    // Formats of neither family, uncompressed ones included, count as supported.
    return !IsDxt(format) || DisplayGL_HasExtensionBit(GLExtension::S3tc);
}

} // namespace Display
