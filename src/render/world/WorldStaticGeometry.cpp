/*
 * Turns packed level meshes into vertex and index buffers with one part for each texture.
 * CopySource gathers the mesh and its texture records into one block that owns its bytes, and
 * Build later runs WorldGeom_BuildStatic on that block, once for each object. Both sides group the
 * sub-meshes with GroupByTexture, whose order is what ties a texture record to its part. Parsing
 * and strip conversion finish before textures are loaded and buffers made, so damaged data leaves
 * the geometry empty. At draw time WorldTextureRef::GetDrawable picks between the full texture and
 * its low-detail copy.
 */
#include "render/world/WorldStaticGeometry.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Convert.h"
#include "base/Log.h"
#include "display/IndexBuffer.h"
#include "display/Texture.h"
#include "display/VertexBuffer.h"
#include "display/pgl/TextureManager.h"
#include "streaming/TextureDatabase.h"
#include "streaming/TextureLoad.h"

#include <algorithm>

namespace {

// Vertex colours pack three channels of five bits from the lowest bit up, with the top bit of the
// 16 for opacity.
constexpr uint32_t kColourBits = 5;
constexpr uint32_t kColourMax = (1 << kColourBits) - 1;
constexpr uint32_t kColourOpaque = 0x8000;

using SubMeshesByTexture = std::map<uint16_t, std::vector<const WorldMeshData::SubMesh*>>;

// The map sorts by texture id, so sub-meshes with textures 7, 3, 7 become group 3 with one and
// group 7 with two. Those without a texture are dropped. The pointers lead into the mesh, which
// has to outlive the result.
SubMeshesByTexture GroupByTexture(const WorldMeshData& mesh) {
    SubMeshesByTexture groups;
    for (const WorldMeshData::SubMesh& subMesh : mesh.subMeshes) {
        if (subMesh.part.textureId != kNoWorldResource) {
            groups[subMesh.part.textureId].push_back(&subMesh);
        }
    }
    return groups;
}

// The job pointer is loaded once and then used, so the null check and the upload check see the
// same job.
bool HasArrived(const Display::Texture* texture) {
    const pglTextureRecord* job = texture != nullptr ? texture->loaderJob.load() : nullptr;
    return job != nullptr && job->IsUploaded();
}

bool ReadTextureRef(ByteReader& reader, WorldTextureRef& reference) {
    WorldTextureBlock block;
    // The path is read as a C string below, so a block without a terminator is refused.
    if (!reader.ReadBytes(&block, sizeof(block)) || std::ranges::count(block.path, '\0') == 0) {
        return false;
    }
    const std::string_view path = block.path.data();
    // Only the first slash splits: "a/b/c" gives folder "a" and name "b/c". Without one the folder
    // is empty.
    const size_t slash = path.find('/');
    reference.folder = slash != path.npos ? path.substr(0, slash) : std::string_view();
    reference.name = slash != path.npos ? path.substr(slash + 1) : path;
    reference.clampS = (block.flags & WorldTextureBlock::kClampU) != 0;
    reference.clampT = (block.flags & WorldTextureBlock::kClampV) != 0;
    return true;
}

void Enclose(PackedBox& box, const PackedBox& other) {
    for (size_t axis = 0; axis < box.min.size(); ++axis) {
        box.min[axis] = std::min(box.min[axis], other.min[axis]);
        box.max[axis] = std::max(box.max[axis], other.max[axis]);
    }
}

/// Collects the vertices and indices of a whole mesh.
class StripConverter {
public:
    /// False when a strip leaves the data, or the indices can reach no more vertices.
    bool Add(const WorldMeshData::SubMesh& subMesh) {
        // Walks the strips by their own sizes. With 100 bytes left and a strip of 40, the next
        // read starts at byte 36; a tail of fewer than four bytes is ignored.
        std::span<const uint8_t> bytes = subMesh.strips;
        while (bytes.size() >= sizeof(uint32_t)) {
            // A zero word is no strip header, so it is stepped over.
            if (ByteReader(bytes).ReadU32() == 0) {
                bytes = bytes.subspan(sizeof(uint32_t));
                continue;
            }
            const std::optional<PackedStrip> strip = PackedStrip::Parse(bytes, ToUnderlying(PackedMeshKind::Coloured));
            // Checked before anything of the strip is written. The count runs over the whole mesh,
            // because all its parts share one vertex buffer and 16-bit indices.
            if (!strip || vertexCount + strip->GetVertexCount() > WorldMeshBlock::kMaxVertices) {
                return false;
            }
            AddStrip(*strip, subMesh.part);
            // Its size includes a closing word, which may as well be the start of the next strip.
            bytes = bytes.subspan(strip->GetSize() - (strip->GetSize() < bytes.size() ? sizeof(uint32_t) : 0));
        }
        return true;
    }

    uint32_t GetIndexCount() const { return static_cast<uint32_t>(indices.Size() / sizeof(uint16_t)); }

    ByteWriter vertices;
    ByteWriter indices;

private:
    // The vertex count is the base for this strip's indices and may only move on once they are
    // written: after 10 earlier vertices, the first new one is number 10.
    void AddStrip(const PackedStrip& strip, const WorldMeshPart& part) {
        for (uint32_t i = 0; i < strip.GetVertexCount(); ++i) {
            AddVertex(strip.GetVertex(i), part);
        }
        for (uint32_t i = 0; i < strip.GetTriangleCount(); ++i) {
            for (const uint16_t corner : GetStripTriangle(vertexCount, i)) {
                indices.WriteU16(corner);
            }
        }
        vertexCount += strip.GetVertexCount();
    }

    // The order and width of these writes, zero fillers included, must agree with
    // EVertexFormat::World.
    void AddVertex(const PackedMeshVertex& vertex, const WorldMeshPart& part) {
        for (const int16_t coordinate : vertex.position) {
            vertices.WriteI16(coordinate);
        }
        vertices.WriteI16(0);
        vertices.WriteBytes(vertex.texCoord);
        vertices.WriteU16(0);
        for (uint32_t channel = 0; channel < 3; ++channel) {
            const uint32_t value = (vertex.colour >> (channel * kColourBits)) & kColourMax;
            // Widens 0 to 31 into 0 to 255, rounding down: 31 gives 255 and 16 gives 131.
            vertices.WriteU8(static_cast<uint8_t>(value * 255 / kColourMax));
        }
        vertices.WriteU8((vertex.colour & kColourOpaque) != 0 ? 255 : 0);
        // The scale is repeated in each vertex because sub-meshes with different scales can end up
        // in the same part and so in one draw. A stored 1.0 is written as 2.0.
        for (const Half scale : part.uvScale) {
            vertices.WriteF32(2.0f * HalfToFloat(scale));
        }
    }

    uint32_t vertexCount = 0;
};

// The sizes are read before Take() hands the bytes over. The geometry owns both buffers and
// destroys them in its destructor.
void UploadBuffers(WorldStaticGeometry& geometry, StripConverter& converter) {
    geometry.vertexBuffer = new Display::VertexBuffer;
    geometry.vertexBuffer->Init(static_cast<int32_t>(converter.vertices.Size()), Display::EVertexFormat::World,
                                Display::kUsageStatic);
    geometry.vertexBuffer->UploadStatic(converter.vertices.Take());
    geometry.indexBuffer = new Display::IndexBuffer;
    geometry.indexBuffer->Init(static_cast<int32_t>(converter.indices.Size()), Display::kUsageStatic);
    geometry.indexBuffer->UploadStatic(converter.indices.Take());
}

} // namespace

// Prefers the full texture once uploaded, then the low-detail copy if that has arrived, and
// otherwise returns the full one as it is. A copy is remembered once found; until then each call
// looks again.
Display::Texture* WorldTextureRef::GetDrawable() {
    if (texture == nullptr || HasArrived(texture)) {
        return texture;
    }
    if (pglNamedTextureMap* copies = pglNamedTextureMap::Get(); copies != nullptr && lowDetail == nullptr) {
        lowDetail = copies->Find(texture->GetLoaderId());
    }
    return HasArrived(lowDetail) ? lowDetail : texture;
}

Display::Texture* WorldTexture_Load(WorldTextureRef& reference) {
    reference.texture = Texture_Load("Textures_PVR", reference.folder + "/" + reference.name, ".pvr", true);
    TextureDb_ApplyMetaData(reference.texture, reference.name);
    if (reference.texture == nullptr) {
        ++reference.failedLoads;
    }
    return reference.texture;
}

WorldStaticGeometry::~WorldStaticGeometry() {
    for (WorldGeometryPart& part : parts) {
        // Only the texture loaded for the part is released. The low-detail copy was merely looked
        // up in the shared map.
        Display::ReleaseTexture(part.texture.texture);
    }
    Display::DestroyVertexBuffer(vertexBuffer);
    Display::DestroyIndexBuffer(indexBuffer);
}

// The block is the mesh resource, then the record of each of its textures in the order of their ids. For what can never
// be built it stays short, and the build then reports that, once.
pglModelData WorldStaticGeometry::CopySource(std::span<const WorldResourceData> resources, uint16_t meshId) {
    const WorldResourceData data = resources[meshId];
    if (data.empty()) {
        return {};
    }
    ByteWriter block;
    if (const std::optional<WorldMeshData> mesh = WorldMeshData::Read(data)) {
        block.WriteBytes(data.first(mesh->size));
        for (const auto& [textureId, subMeshes] : GroupByTexture(*mesh)) {
            // Ids come in ascending order, so after one beyond the table no later one can be
            // valid. The records end here and the build fails on reading the missing one.
            if (textureId >= resources.size()) {
                break;
            }
            const WorldResourceData texture = resources[textureId];
            // Gives up the whole block, unlike the case above: the caller gets no data at all, not
            // a short block.
            if (texture.empty()) {
                return {};
            }
            block.WriteBytes(texture.first(std::min(texture.size(), sizeof(WorldTextureBlock))));
        }
    }
    // The result pairs a view of the bytes with their shared owner, so the block no longer depends
    // on the level's resource memory.
    const auto owner = std::make_shared<const std::vector<uint8_t>>(block.Take());
    return {*owner, owner};
}

bool WorldStaticGeometry::Build(std::span<const uint8_t> source) {
    // The atomic exchange lets just one caller build, even when several arrive together. The
    // others get false, whereas true means that this call did the work, even if the mesh proved
    // damaged.
    if (started.exchange(true)) {
        return false;
    }
    if (!WorldGeom_BuildStatic(*this, source)) {
        // The key holds the level in its upper 32 bits, beside the unpinned flag, and the mesh in
        // the lower: 0x300000120 is mesh 288 of level 3.
        const auto level = static_cast<int32_t>((key & ~pglWorldMeshCache::kUnpinnedBit) >> 32);
        LogError("%s: mesh %u is damaged", GetLevelFileName(level, "").c_str(), static_cast<uint32_t>(key));
    }
    // Comes after the buffers and parts are in place, and on failure too, so that a damaged mesh
    // does not stay pending.
    --pending;
    return true;
}

bool WorldGeom_BuildStatic(WorldStaticGeometry& geometry, std::span<const uint8_t> source) {
    const std::optional<WorldMeshData> mesh = WorldMeshData::Read(source);
    if (!mesh) {
        return false;
    }
    ByteReader textures(source.subspan(mesh->size));
    StripConverter converter;
    std::vector<WorldGeometryPart> parts;
    // Each turn consumes the next texture record, so the groups must come in the order CopySource
    // wrote them.
    for (const auto& [textureId, subMeshes] : GroupByTexture(*mesh)) {
        WorldGeometryPart part;
        if (!ReadTextureRef(textures, part.texture)) {
            return false;
        }
        part.firstIndex = converter.GetIndexCount();
        for (const WorldMeshData::SubMesh* subMesh : subMeshes) {
            Enclose(part.box, subMesh->part.box);
            if (!converter.Add(*subMesh)) {
                return false;
            }
        }
        // The difference in indices gives the part's share: if the first part ends at index 36, it
        // has 12 triangles and the second starts at 36.
        part.triangleCount = (converter.GetIndexCount() - part.firstIndex) / 3;
        parts.push_back(std::move(part));
    }

    // Held back until all strips have converted, so the early returns above have no texture
    // references to give back.
    for (WorldGeometryPart& part : parts) {
        WorldTexture_Load(part.texture);
    }
    UploadBuffers(geometry, converter);
    geometry.parts = std::move(parts);
    return true;
}
