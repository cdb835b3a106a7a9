#pragma once

#include "render/scene/SceneTexture.h"

#include <cstdint>
#include <string>
#include <string_view>

// Knows where the image file of each texture is and how the texture is to be drawn. The tables are filled from the
// bundle's CSV files at start-up. Safe to use from the streamer thread.

enum class TextureMetaKind : int32_t { AlphaTest = 1, AlphaBlend = 2, NoDepthWrite = 3, Chrome = 4, ZBias = 5 };

/// The key of every table. It is case-sensitive.
constexpr uint32_t TextureNameHash(std::string_view name) {
    uint32_t hash = 0;
    for (const char c : name) {
        hash = hash * 31 + static_cast<uint8_t>(c);
    }
    return hash;
}

/// Reads the meta files and the path mapping, and enters the dictionaries whose images are PNG files.
void TextureDb_LoadMapping();
void TextureDb_LoadMetaData(TextureMetaKind kind);
/// Reads the list of textures that are known to have no file.
void TextureDb_LoadMissingList();
bool TextureDb_IsListedMissing(std::string_view name);
/// Empties every table.
void TextureDb_Clear();

/// Requests the image of a texture and returns a reference to it; null when an immediate load finds no file.
Display::Texture* TextureDb_BuildPath(std::string_view dictionary, std::string_view file, TextureLoadMode mode);
/// The path of a PVR image below its folder, without extension. The first dictionary to ask for an unmapped file name
/// fixes its path for all others.
std::string TextureDb_PvrPath(std::string_view dictionary, std::string_view file);
/// Gives a loader-made texture its drawing properties, once. Null is allowed.
void TextureDb_ApplyMetaData(Display::Texture* texture, std::string_view name, std::string_view maskName = {});
/// Called once a scene texture's image has loaded. Nothing here keeps track of loaded images, so it does nothing.
inline void TextureDb_TextureHook(const SceneTexture& /*texture*/) {}
/// Loads the low-detail image of every mapped texture, to be drawn until the full one has arrived.
void TextureDb_RegisterLodTextures();
