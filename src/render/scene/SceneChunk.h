#pragma once

#include <cstddef>
#include <cstdint>

// Model files and texture dictionaries are nested chunks: a 12-byte header (type, payload size, version stamp), then
// the payload. All values are little-endian.

enum class SceneChunkType : uint32_t {
    Struct = 1,
    String = 2,
    Extension = 3,
    Texture = 6,
    Material = 7,
    MaterialList = 8,
    FrameList = 14,
    Geometry = 15,
    ElementGroup = 16,
    Element = 20,
    NativeTexture = 21,
    TexDict = 22,
    Skin = 0x116,
    SkinHierarchy = 0x11E,
    MaterialEffects = 0x120,
    FrameName = 0x253F2FE,
};

struct SceneChunkHeader {
    static constexpr size_t kSize = 12;

    /// Old stamps are a bare version; newer ones pack it above a build number.
    constexpr uint32_t GetVersion() const {
        if (stamp >> 16 == 0) {
            return stamp << 8;
        }
        return 0x30000 + ((stamp >> 22) & 0x3FF) * 0x100 + ((stamp >> 16) & 0x3F);
    }
    constexpr uint32_t GetBuild() const { return stamp >> 16 == 0 ? 0 : stamp & 0xFFFF; }

    SceneChunkType type = SceneChunkType::Struct;
    uint32_t size = 0; ///< Bytes after the header.
    uint32_t stamp = 0;
};

constexpr uint32_t kSceneOldestVersion = 0x31000;
constexpr uint32_t kSceneNewestVersion = 0x34005;     ///< Limits frame lists and materials only.
constexpr uint32_t kSceneShortGroupVersion = 0x33000; ///< Up to here a group's struct is its element count alone.
constexpr int32_t kSkinHierarchyVersion = 256;
constexpr int32_t kNewMaterialIndex = -1; ///< In a material list: the material follows as a chunk.
