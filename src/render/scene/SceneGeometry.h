#pragma once

#include "render/scene/PackedMesh.h"
#include "render/scene/SceneMaterial.h"
#include "render/scene/SceneObject.h"
#include "render/scene/SceneSkin.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/// The packed mesh of a model file with its materials, shared by reference count between elements.
class SceneGeometry : public SceneObject {
public:
    static constexpr uint8_t kFlagModulateColour = 0x40; ///< The materials' colours are in effect.
    static constexpr uint8_t kFlagInImage = 0x80;        ///< Was written to a relocatable image.

    /// A geometry with zeroed records and data, sized by `header`, which must have a valid size.
    static SceneGeometry* Create(const PackedMeshHeader& header);
    /// Frees the geometry whatever its count. The release queue calls it once the geometry is idle.
    static void Destroy(SceneGeometry* geometry);

    void AddRef() { ++refCount; }
    /// The last release gives up the materials at once; the rest goes when no mesh build reads it any more.
    void Release();
    bool IsIdle() const { return pendingJobs.load() == 0; }

    template <typename Visitor>
    void ForAllMaterials(Visitor&& visit) const {
        for (SceneMaterial* material : materials) {
            if (!VisitSceneItem(visit, material)) {
                return;
            }
        }
    }

    SceneSkin* GetSkin() const { return skin.get(); }
    void SetSkin(std::unique_ptr<SceneSkin> newSkin) { skin = std::move(newSkin); }

    /// The data from the start of a record's prefix on; empty when the record points outside the data.
    std::span<const uint8_t> GetRecordData(const PackedMeshRecord& record) const;

    int32_t refCount = 1;
    std::atomic<int32_t> pendingJobs = 0; ///< Mesh builds on the streamer thread that still read `data`.
    PackedMeshHeader header;
    std::vector<PackedMeshRecord> records;
    std::vector<uint8_t> data; ///< The strips. Freed by the mesh build, unless SceneMeshSet::keepPackedData is set.
    SceneMaterialList materials;
    std::unique_ptr<SceneSkin> skin;

private:
    SceneGeometry() : SceneObject(SceneObjectType::Geometry) {}
    ~SceneGeometry() = default;
};
