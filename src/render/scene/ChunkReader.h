#pragma once

#include "base/ByteReader.h"
#include "render/scene/SceneOwner.h"
#include "render/scene/SceneStream.h"

#include <optional>
#include <string>

class SceneMaterial;
class SceneMaterialList;
class SceneTexDict;
class SceneTexture;

/// What the readers of models and of texture dictionaries share: checked structs and strings, materials, textures,
/// and the first fault met, which is what the log gets to see.
class ChunkReader {
public:
    explicit ChunkReader(SceneStream& source) : stream(source) {}

    /// Notes the fault and returns false.
    bool Fail(const char* description);
    void LogFault(const char* what) const;

    std::optional<SceneChunkHeader> FindChunk(SceneChunkType type);
    /// As FindChunk, for the chunks whose newer versions are laid out differently.
    std::optional<SceneChunkHeader> FindKnownChunk(SceneChunkType type);
    /// The payload of the next struct; a failed reader unless it has between `minSize` and `maxSize` bytes.
    ByteReader ReadStruct(size_t minSize, size_t maxSize);
    /// Moves on to `end`, unless the payload has taken the stream past it already.
    void SkipTo(size_t end);

    bool ReadMaterialList(SceneMaterialList& list);
    SceneOwner<SceneTexDict> ReadTexDict();

    SceneStream& stream;

private:
    std::optional<std::string> ReadName();
    SceneRef<SceneMaterial> ReadMaterial();
    bool ReadMaterialEffects(SceneMaterial& material);
    SceneOwner<SceneTexture> ReadTexture();
    SceneOwner<SceneTexture> ReadTextureNative();

    const char* fault = nullptr;
    size_t faultPosition = 0;
};
