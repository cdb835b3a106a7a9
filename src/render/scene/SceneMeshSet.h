#pragma once

#include "base/RgbaColour.h"
#include "display/ShaderVariants.h"
#include "display/VertexFormat.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Display {
struct IndexBuffer;
struct Texture;
struct VertexBuffer;
} // namespace Display

class SceneElement;
class SceneGeometry;
class SceneMaterial;
struct BonePalette;
struct PackedMeshRecord;
enum class EntityType : uint8_t;

/// Set by each entity before it draws. Vehicles and pedestrians are drawn however small they come out.
extern EntityType gEntityTypeBeingDrawn;

/// What groups of strips must have in common to be drawn as one batch.
struct SceneMaterialKey {
    bool operator==(const SceneMaterialKey&) const = default;

    std::string textureName;
    std::array<float, 2> textureParams{}; ///< The texture coordinates that a vertex's bytes of 255 stand for.
    float effectValue = 0.0f;             ///< Strength of the reflection.
    Display::EVertexFormat format = Display::EVertexFormat::None;
    Display::ShaderVariantDesc variant; ///< For normal drawing; the shadow-map pass adds its own feature.
    RgbaColour colour;                  ///< As in the file. Drawing uses the material's present colour.
    bool alphaBlend = false;
    bool depthWrite = true;
};

struct SceneMeshBatch {
    bool enabled = true;
    SceneMaterialKey key;
    SceneMaterial* material = nullptr; ///< That of the first group; holds a reference.
    std::vector<uint16_t> records;     ///< The geometry's groups that make up the batch.
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    Display::VertexBuffer* vertexBuffer = nullptr;
    Display::IndexBuffer* indexBuffer = nullptr;
    Display::Shader* shader = nullptr; ///< The two shaders are looked up by the first draw that needs them.
    Display::Shader* shadowShader = nullptr;
};

/// A geometry as the GPU draws it: one batch for each distinct material key. Clones share it by reference count.
///
/// The batches are laid out on the thread that reads the model, before anybody can recolour its materials. The
/// streamer thread only fills their buffers, and never touches a material or a texture.
class SceneMeshSet {
public:
    /// An empty set with one reference.
    static SceneMeshSet* Create();
    /// Frees the set whatever its count. The release queue calls it once the set is releasable.
    static void Destroy(SceneMeshSet* set);

    /// Drawn for materials without a texture; loaded on first use. Null while the display library is not running.
    static Display::Texture* GetMissingTexture();
    static void ReleaseMissingTexture();

    static SceneMaterialKey MakeMaterialKey(const SceneGeometry& geometry, const PackedMeshRecord& record);

    SceneMeshSet(const SceneMeshSet&) = delete;
    SceneMeshSet& operator=(const SceneMeshSet&) = delete;

    void AddRef() { ++refCount; }
    void Release();
    /// No build is pending, so the set can be drawn or destroyed.
    bool IsReleasable() const { return pendingJobs.load() == 0; }

    /// Lays out the batches and has their buffers built, on the streamer thread when there is one. False, with no
    /// batches, for a geometry whose records, strips or bones are out of range.
    bool StartBuild(SceneGeometry& geometry);

    /// Queues every batch in the model draw list, unless the element is too small to see.
    void Draw(SceneElement& element, const BonePalette& palette);

    const std::vector<SceneMeshBatch>& GetBatches() const { return batches; }

    /// Keeps the strips of the models read from now on, for the world-geometry builder to copy.
    static inline bool keepPackedData = false;

private:
    SceneMeshSet() = default;
    ~SceneMeshSet() = default;

    bool LayOutBatches(const SceneGeometry& geometry);
    void Build(SceneGeometry& geometry, bool keepData);
    void ReleaseMaterials();
    void Clear();

    std::vector<SceneMeshBatch> batches;
    int32_t refCount = 1;
    std::atomic<int32_t> pendingJobs = 0;
};
