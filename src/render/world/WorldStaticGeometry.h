#pragma once

#include "display/pgl/WorldMeshCache.h"
#include "render/world/LevelContents.h"

#include <map>
#include <string>
#include <vector>

namespace Display {
struct IndexBuffer;
struct Texture;
struct VertexBuffer;
} // namespace Display

struct WorldTextureRef {
    /// The full texture, or its low-detail copy while that has not arrived. Main thread.
    Display::Texture* GetDrawable();

    Display::Texture* texture = nullptr;   ///< Holds a reference.
    Display::Texture* lowDetail = nullptr; ///< Looked up by the first draw that needs it.
    bool clampS = false;
    bool clampT = false;
    std::string name;
    std::string folder;
    int32_t failedLoads = 0;
};

/// Requests the texture from the loader thread.
Display::Texture* WorldTexture_Load(WorldTextureRef& reference);

/// How far one instance's part has faded, as it becomes too small to see or large enough again.
struct WorldPartFade {
    float fade = 1.0f; ///< 0 is gone.
};

/// All of a mesh that has one texture.
struct WorldGeometryPart {
    WorldTextureRef texture;
    PackedBox box;
    uint32_t firstIndex = 0;
    uint32_t triangleCount = 0;
    std::map<uint16_t, WorldPartFade> fades; ///< By instance id.
};

/// A mesh resource in GL buffers. It is built on the streamer thread, and may be looked at once it is idle.
class WorldStaticGeometry final : public pglWorldMesh {
public:
    using pglWorldMesh::pglWorldMesh;
    ~WorldStaticGeometry() override;

    /// The mesh and its textures' records in one block that the build owns, so that the chunks may go meanwhile.
    /// Without an owner while any of them is not loaded.
    static pglModelData CopySource(std::span<const WorldResourceData> resources, uint16_t meshId);

    /// A mesh that makes no sense is logged and gets no parts.
    bool Build(std::span<const uint8_t> source) override;

    std::vector<WorldGeometryPart> parts; ///< In the order of their textures' ids.
    Display::VertexBuffer* vertexBuffer = nullptr;
    Display::IndexBuffer* indexBuffer = nullptr;
};

/// Fills the geometry's parts and buffers from a block made by `CopySource`. False, with nothing made, for a bad one.
bool WorldGeom_BuildStatic(WorldStaticGeometry& geometry, std::span<const uint8_t> source);
