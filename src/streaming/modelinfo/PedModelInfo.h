#pragma once

#include "peds/PedType.h"
#include "streaming/anim/AnimIds.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"

/// A pedestrian's model: a skinned group, who wears it, and the spheres that bullets hit.
class CPedModelInfo final : public CElementGroupModelInfo {
public:
    static constexpr auto kNoAnimGroup = static_cast<AnimGroupId>(kNumAnimGroups);

    CPedModelInfo() : CElementGroupModelInfo(ModelInfoType::Ped) {}
    ~CPedModelInfo() override;

    void DeleteRenderObject() override;
    void RestoreAfterLoad(void* record, std::string_view modelName) override;
    const char* AddImageRecordToCheck(const void* record, SceneImageCheck& check) const override;
    void WriteToBlob(cRelocBlobWriter& writer) override;
    void* WriteRenderObjectToBlob(cRelocBlobWriter& writer) override;
    void AddToBlob(cRelocBlobWriter& writer) override;
    /// Refuses a group without a skin.
    bool SetElementGroup(SceneElementGroup* newGroup) override;

    void CreateHitColModel();
    /// Moves the hit spheres onto the bones of one instance, in that pedestrian's own space. All instances share the
    /// result, so use it before the next update. A hit model that has to be made first is returned as it is.
    CCollisionModel* UpdateHitColModel(const SceneElementGroup* instance);
    /// The same in world space.
    CCollisionModel* UpdateHitColModelWorld(const SceneElementGroup* instance);

    AnimGroupId animGroup = kNoAnimGroup; ///< How it walks.
    ePedType pedType{};
    int32_t statsIndex = 0;                 ///< Profile in the ped statistics table.
    uint32_t carDrivingFlags = 0;           ///< One bit for each vehicle class that it drives.
    CCollisionModel* hitColModel = nullptr; ///< Owned; null until it is made.
    uint8_t firstRadioStation = 0;
    uint8_t secondRadioStation = 0;

private:
    CCollisionModel* PlaceHitSpheres(const SceneElementGroup* instance, bool inWorldSpace);
    void DeleteHitColModel();
};
