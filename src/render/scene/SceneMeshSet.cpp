/*
 * Turns a geometry's packed strips into vertex and index buffers, one pair for each batch of
 * records that share a material key. StartBuild lays out the batches on the calling thread, then
 * queues Build for the streamer thread, or runs it at once when there is no queue. The pending
 * counts of the set and the geometry are raised while a queued job uses them. The last Release
 * gives up the materials at once and leaves the buffers and the set itself to the release queue,
 * if there is one.
 */
#include "render/scene/SceneMeshSet.h"

#include "display/Display.h"
#include "display/IndexBuffer.h"
#include "display/Texture.h"
#include "display/VertexBuffer.h"
#include "display/pgl/StreamerQueues.h"
#include "render/scene/MeshUnpack.h"
#include "render/scene/SceneGeometry.h"
#include "render/scene/SceneTexture.h"
#include "streaming/TextureLoad.h"

#include <mutex>

namespace {

/// Models are also read on the loading thread.
std::mutex gMissingTextureMutex;
Display::Texture* gMissingTexture = nullptr;

Display::EShader GetShaderKind(Display::EVertexFormat format) {
    switch (format) {
    case Display::EVertexFormat::ModelColoured:
        return Display::EShader::PrelitModel;
    case Display::EVertexFormat::ModelLit:
        return Display::EShader::LitModel;
    case Display::EVertexFormat::ModelSkinned:
        return Display::EShader::SkinnedModel;
    default:
        return Display::EShader::None;
    }
}

struct GroupSize {
    uint32_t triangles = 0;
    size_t bytes = 0;
};

/// Nothing for a group that cannot be built.
std::optional<GroupSize> MeasureGroup(const SceneGeometry& geometry, const PackedMeshRecord& record) {
    const std::optional<std::vector<PackedStrip>> strips = GetRecordStrips(geometry, record);
    // This check must come before MakeMaterialKey, which indexes the materials without one.
    if (!strips || record.materialIndex >= geometry.materials.size()) {
        return std::nullopt;
    }
    const bool skinned = ChooseVertexFormat(geometry.header.vertexFlags) == Display::EVertexFormat::ModelSkinned;
    GroupSize size;
    for (const PackedStrip& strip : *strips) {
        // A skinned geometry that has no skin is checked against zero bones.
        if (skinned && !FitsSkin(strip, geometry.skin ? geometry.skin->GetBoneCount() : 0)) {
            return std::nullopt;
        }
        size.triangles += strip.GetTriangleCount();
        size.bytes += strip.GetSize();
    }
    return size;
}

/// The batch with this key that still has room for the vertices, or a new one.
SceneMeshBatch& ChooseBatch(std::vector<SceneMeshBatch>& batches, const SceneMaterialKey& key, SceneMaterial* material,
                            uint32_t vertexCount) {
    for (SceneMeshBatch& batch : batches) {
        // A batch without enough room is passed over, so several batches can have the same key.
        if (batch.key == key && batch.vertexCount + vertexCount <= Display::kMaxIndexedVertices) {
            return batch;
        }
    }
    // Adding a batch may move the others in memory, so a reference returned earlier must not be
    // used after this call.
    SceneMeshBatch& batch = batches.emplace_back();
    batch.key = key;
    batch.material = material;
    // The batch needs a reference of its own, since the geometry's last release clears its
    // material list at once. ReleaseMaterials gives it back.
    material->AddRef();
    return batch;
}

void UploadBatch(SceneMeshBatch& batch, UnpackedMesh mesh) {
    batch.vertexBuffer = new Display::VertexBuffer;
    // The counts are read before the vectors are moved away in the uploads.
    batch.vertexBuffer->Init(static_cast<int32_t>(mesh.vertices.size()), batch.key.format, Display::kUsageStatic);
    batch.vertexBuffer->UploadStatic(std::move(mesh.vertices));
    batch.indexBuffer = new Display::IndexBuffer;
    batch.indexBuffer->Init(static_cast<int32_t>(mesh.indices.size()), Display::kUsageStatic);
    batch.indexBuffer->UploadStatic(std::move(mesh.indices));
}

} // namespace

SceneMeshSet* SceneMeshSet::Create() {
    return new SceneMeshSet;
}

void SceneMeshSet::Destroy(SceneMeshSet* set) {
    set->Clear();
    delete set;
}

Display::Texture* SceneMeshSet::GetMissingTexture() {
    // Held across the load, so that two threads cannot both find the pointer null and load the
    // texture twice.
    const std::lock_guard lock(gMissingTextureMutex);
    if (gMissingTexture == nullptr) {
        gMissingTexture = Texture_Load("Textures_Shared", "DontShip/missing_texture", ".png", true);
    }
    return gMissingTexture;
}

void SceneMeshSet::ReleaseMissingTexture() {
    const std::lock_guard lock(gMissingTextureMutex);
    Display::ReleaseTexture(gMissingTexture);
    gMissingTexture = nullptr;
}

SceneMaterialKey SceneMeshSet::MakeMaterialKey(const SceneGeometry& geometry, const PackedMeshRecord& record) {
    const SceneMaterial& material = *geometry.materials[record.materialIndex];
    const Display::Texture* image = material.texture != nullptr ? material.texture->displayTexture : nullptr;
    // Without an image, or with one that has no properties, the defaults apply.
    const Display::TextureProperties properties =
        image != nullptr && image->properties ? *image->properties : Display::TextureProperties();

    SceneMaterialKey key;
    if (image != nullptr && image->GetLoaderId() != 0) {
        key.textureName = material.texture->name;
    }
    key.textureParams = {record.uvScale[0] * 2.0f, record.uvScale[1] * 2.0f};
    key.format = ChooseVertexFormat(geometry.header.vertexFlags);
    key.variant.kind = GetShaderKind(key.format);
    key.variant.textured = image != nullptr;
    key.variant.alphaTest = properties.alphaTest;
    // A material without a texture is glass: it reflects and it blends.
    key.variant.environmentMap = material.HasEnvMap() || image == nullptr;
    if (key.variant.environmentMap) {
        // The material's own coefficient counts when it has an environment map; untextured glass
        // without one reflects at 1.0.
        key.effectValue = material.HasEnvMap() ? material.GetEnvMapCoefficient() : 1.0f;
    }
    key.colour = material.GetColour();
    key.alphaBlend = image == nullptr || properties.alphaBlend;
    key.depthWrite = properties.depthWrite;
    return key;
}

void SceneMeshSet::Release() {
    if (--refCount > 0) {
        return;
    }
    // Material counts are plain integers, so they are lowered here and not in the queued job. The
    // Clear that follows in Destroy then finds null pointers and skips them.
    ReleaseMaterials();
    if (pglMeshSetReleaseQueue* queue = pglMeshSetReleaseQueue::Get()) {
        queue->Push([this] { return IsReleasable(); }, [this] { Destroy(this); });
    } else {
        Destroy(this);
    }
}

bool SceneMeshSet::StartBuild(SceneGeometry& geometry) {
    GetMissingTexture();
    if (!LayOutBatches(geometry)) {
        // Batches laid out before the failing record already hold material references, which this
        // gives back.
        Clear();
        return false;
    }
    pglGeometryBuildQueue* queue = pglGeometryBuildQueue::Get();
    if (queue == nullptr) {
        Build(geometry, keepPackedData);
        return true;
    }
    // Both counts go up before the push. Otherwise the job could finish, or a release could look
    // at the counts, before they showed any work.
    ++pendingJobs;
    ++geometry.pendingJobs;
    // The job holds bare pointers to the set and the geometry, and the counts are what keep both
    // alive. The flag is copied, so changing it later does not affect this job.
    queue->Push([this, &geometry, keepData = keepPackedData] {
        Build(geometry, keepData);
        // Lowered only after Build has finished with the data. Once a count is down its object may
        // be destroyed, so the job touches neither afterwards and leaves the set's own count for
        // last.
        --geometry.pendingJobs;
        --pendingJobs;
    });
    return true;
}

bool SceneMeshSet::LayOutBatches(const SceneGeometry& geometry) {
    if (ChooseVertexFormat(geometry.header.vertexFlags) == Display::EVertexFormat::None) {
        // A geometry without a drawable format succeeds with no batches.
        return true;
    }
    // A running total over all records. With 1,000 bytes of data, two records that both use the
    // same 600 bytes add up to 1,200 and are refused.
    size_t stripBytes = 0;
    for (size_t index = 0; index < geometry.records.size(); ++index) {
        const PackedMeshRecord& record = geometry.records[index];
        const std::optional<GroupSize> size = MeasureGroup(geometry, record);
        // Groups that shared their strips could blow a small file up to gigabytes.
        if (!size || (stripBytes += size->bytes) > geometry.data.size()) {
            return false;
        }
        SceneMeshBatch& batch = ChooseBatch(batches, MakeMaterialKey(geometry, record),
                                            geometry.materials[record.materialIndex], record.vertexCount);
        batch.records.push_back(static_cast<uint16_t>(index));
        batch.vertexCount += record.vertexCount;
        // Strips are counted as separate triangles: 10 triangles add 30 indices.
        batch.indexCount += 3 * size->triangles;
    }
    return true;
}

void SceneMeshSet::Build(SceneGeometry& geometry, bool keepData) {
    // Tools read models with no GL context to make buffers in.
    if (Display::IsInitialised()) {
        for (SceneMeshBatch& batch : batches) {
            UploadBatch(batch, UnpackStrips(geometry, batch.records));
        }
    }
    if (!keepData) {
        // Assigning a new vector gives the memory back, where clear() would keep the capacity.
        geometry.data = std::vector<uint8_t>();
    }
}

void SceneMeshSet::ReleaseMaterials() {
    for (SceneMeshBatch& batch : batches) {
        if (batch.material != nullptr) {
            batch.material->Release();
            // Set to null so that a second pass, as when Clear follows Release, does not drop the
            // reference twice.
            batch.material = nullptr;
        }
    }
}

void SceneMeshSet::Clear() {
    ReleaseMaterials();
    for (SceneMeshBatch& batch : batches) {
        Display::DestroyVertexBuffer(batch.vertexBuffer);
        Display::DestroyIndexBuffer(batch.indexBuffer);
    }
    batches.clear();
}
