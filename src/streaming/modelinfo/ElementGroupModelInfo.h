#pragma once

#include "streaming/modelinfo/BaseModelInfo.h"

#include <span>

class SceneElementGroup;
class SceneFrame;

/// A frame that code refers to: its name in the model file and the part id that it is given.
struct FramePartName {
    std::string_view name;
    int32_t partId = 0;
};

/// A model that is a tree of frames with elements on them.
class CElementGroupModelInfo : public CBaseModelInfo {
public:
    CElementGroupModelInfo() : CBaseModelInfo(ModelInfoType::ElementGroup) {}

    void DeleteRenderObject() override;
    SceneObject* CreateInstance() override;
    SceneObject* CreateInstanceAt(const SceneMatrix& matrix) override;
    SceneObject* GetRenderObject() const override;
    void SetAnimFileName(std::string_view fileName) override { animFile.SetName(fileName); }
    void ResolveAnimFile() override { animFile.Resolve(); }
    int32_t GetAnimFileIndex() const override { return animFile.GetIndex(); }
    void RestoreAfterLoad(void* record, std::string_view modelName) override;
    const char* AddImageRecordToCheck(const void* record, SceneImageCheck& check) const override;
    void WriteToBlob(cRelocBlobWriter& writer) override;
    void* WriteRenderObjectToBlob(cRelocBlobWriter& writer) override;
    void AddToBlob(cRelocBlobWriter& writer) override;

    /// Takes over the group, in place of any earlier one. When the answer is false the group stays the caller's.
    virtual bool SetElementGroup(SceneElementGroup* newGroup);

    // These look at the frames below a group's root, depth first; the group may be a model's or an instance's.
    /// The first frame of this name, in any case, that has no part id yet.
    static SceneFrame* FindUnassignedFrame(const SceneElementGroup* searched, std::string_view frameName);
    static SceneFrame* FindFrameByPartId(const SceneElementGroup* searched, int32_t partId);
    static void AssignFramePartIds(const SceneElementGroup* searched, std::span<const FramePartName> parts);

    SceneElementGroup* group = nullptr; ///< Null while not loaded.

protected:
    explicit CElementGroupModelInfo(ModelInfoType modelType) : CBaseModelInfo(modelType) {}

private:
    ModelAnimFile animFile;
};

/// Stores every frame below the group's root at the index of its part id, as far as the array reaches.
void FillFrameArrayById(const SceneElementGroup* group, std::span<SceneFrame*> frames);

/// An interior of many parts. No loader makes one; it can only come from a relocatable image.
class CMloModelInfo final : public CElementGroupModelInfo {
public:
    CMloModelInfo() : CElementGroupModelInfo(ModelInfoType::Mlo) {}

    void AddToBlob(cRelocBlobWriter& writer) override;

    float drawDistance = 0.0f; ///< World units.
};

/// A model that holds nothing and has no instances. It, too, can only come from a relocatable image.
class CXtraCompsModelInfo final : public CElementGroupModelInfo {
public:
    CXtraCompsModelInfo() : CElementGroupModelInfo(ModelInfoType::ExtraComponents) {}

    void Shutdown() override {}
    SceneObject* CreateInstance() override { return nullptr; }
    void AddToBlob(cRelocBlobWriter& writer) override;
    bool SetElementGroup(SceneElementGroup* newGroup) override;
};
