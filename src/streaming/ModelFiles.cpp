// Handing the contents of model and texture files to the models that they belong to.

#include "base/Log.h"
#include "base/StringUtil.h"
#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneStream.h"
#include "render/scene/SceneTexture.h"
#include "streaming/DataFileLoader.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"

namespace {

/// A frame called "kiosk_l1" is level of detail 1 of the model "kiosk".
struct FrameName {
    // A null frame gives an empty name and level 0.
    explicit FrameName(const SceneFrame* frame) : model(frame != nullptr ? GetFrameName(frame) : "") {
        constexpr std::string_view kLodMark = "_l";
        // The lower-case copy serves only to find the mark, so "_L1" works too and `model` keeps
        // its own case. The last mark counts: "kiosk_l1_l2" is level 2 of "kiosk_l1". A tail that
        // gives no number means level 0, and the name is cut at the mark all the same.
        const size_t mark = ToLower(model).rfind(kLodMark);
        if (mark != std::string::npos) {
            lod = ParseInt(model.substr(mark + kLodMark.size())).value_or(0);
            model = model.substr(0, mark);
        }
    }

    // A view that copies nothing, so it must not outlive the text of the frame's name.
    std::string_view model;
    int lod = 0;
};

// Null means either that no group follows or that the next one could not be read; the loop in
// LoadHierarchyFile ends on both.
SceneElementGroup* ReadNextGroup(SceneStream& stream) {
    return stream.FindChunk(SceneChunkType::ElementGroup) ? stream.ReadElementGroup() : nullptr;
}

/// A file that opens but gives nothing would otherwise fail without a word; damage that its readers find they report.
void ReportNothingFound(const SceneStream& stream, const char* what) {
    LogError("%s: holds no whole %s", stream.GetName().c_str(), what);
}

void MoveElementToModel(SceneElement* element, SceneElementGroup& group, CSimpleModelInfo* model) {
    // The level is read from the frame's name here, before the frame is replaced below. An element
    // that is refused stays in its group, which the callers destroy afterwards.
    if (model == nullptr || !model->SetLodElement(FrameName(element->frame).lod, element)) {
        return;
    }
    // The model has the element now, so it must leave the group before the caller destroys that
    // group.
    group.RemoveElement(element);
    element->SetFrame(SceneFrame::Create());
    CRenderVisibility::SetModelIndex(element, model);
    element->SetRenderCallback(nullptr);
}

/// A group that the model does not take is destroyed.
bool GiveGroupToModel(SceneElementGroup* group, CElementGroupModelInfo* model) {
    // On success the group belongs to the model, and the caller must not destroy it.
    if (model != nullptr && model->SetElementGroup(group)) {
        return true;
    }
    SceneElementGroup::Destroy(group);
    return false;
}

int FindModelOfFrame(const SceneFrame* frame) {
    // Stays -1 when the lookup writes no number. The callers pass it on to the store, and a null
    // model is dealt with where the element or group is handed over.
    int model = -1;
    CModelInfoStore::FindByName(FrameName(frame).model, &model);
    return model;
}

} // namespace

void CDataFileLoader::LoadModelFile(std::string_view fileName) {
    SceneElementGroup* group = LoadElementGroupFile(fileName);
    if (group != nullptr) {
        // Each element looks up its own model by its frame's name, so one file can fill many
        // models. What no model took goes with the group.
        group->ForAllElements([&](SceneElement* element) { AttachModelFileElement(element, *group); });
        SceneElementGroup::Destroy(group);
    }
}

void CDataFileLoader::AttachModelFileElement(SceneElement* element, SceneElementGroup& group) {
    MoveElementToModel(element, group, CModelInfoStore::GetSimple(FindModelOfFrame(element->frame)));
}

void CDataFileLoader::LoadHierarchyFile(std::string_view fileName) {
    const std::unique_ptr<SceneStream> stream = SceneStream::Open(fileName);
    if (stream == nullptr) {
        return;
    }
    // A first group that is there but damaged is named by its reader.
    if (!stream->FindChunk(SceneChunkType::ElementGroup)) {
        ReportNothingFound(*stream, "model");
        return;
    }
    // The chunk of the first group has been found above, so it is read directly; ReadNextGroup
    // would search for another chunk first.
    for (SceneElementGroup* group = stream->ReadElementGroup(); group != nullptr; group = ReadNextGroup(*stream)) {
        GiveGroupToModel(group, CModelInfoStore::GetElementGroup(FindModelOfFrame(group->frame)));
    }
}

// Reads just the first group of the file. The caller owns it and has to expect null.
SceneElementGroup* CDataFileLoader::LoadElementGroupFile(std::string_view fileName) {
    const std::unique_ptr<SceneStream> stream = SceneStream::Open(fileName);
    if (stream == nullptr) {
        return nullptr;
    }
    if (!stream->FindChunk(SceneChunkType::ElementGroup)) {
        ReportNothingFound(*stream, "model");
        return nullptr;
    }
    return stream->ReadElementGroup();
}

bool CDataFileLoader::LoadSimpleModel(SceneStream& stream, int modelIndex) {
    if (!stream.FindChunk(SceneChunkType::ElementGroup)) {
        // A stream without a group counts as done, while a group that is there but cannot be read
        // is a failure. LoadElementGroupModel fails in both cases.
        return true;
    }
    SceneElementGroup* group = stream.ReadElementGroup();
    if (group == nullptr) {
        return false;
    }
    CSimpleModelInfo* model = CModelInfoStore::GetSimple(modelIndex);
    // All elements go to the one model that was asked for; of the frame's name only the level
    // matters here. Elements that are refused do not change the result.
    group->ForAllElements([&](SceneElement* element) { MoveElementToModel(element, *group, model); });
    SceneElementGroup::Destroy(group);
    return true;
}

bool CDataFileLoader::LoadElementGroupModel(SceneStream& stream, int modelIndex) {
    SceneElementGroup* group = ReadNextGroup(stream);
    return group != nullptr && GiveGroupToModel(group, CModelInfoStore::GetElementGroup(modelIndex));
}

SceneTexDict* CDataFileLoader::LoadTexDictionaryFile(std::string_view fileName) {
    const std::unique_ptr<SceneStream> stream = SceneStream::Open(fileName);
    const bool found = stream != nullptr && stream->FindChunk(SceneChunkType::TexDict);
    if (stream != nullptr && !found) {
        ReportNothingFound(*stream, "texture dictionary");
    }
    SceneTexDict* dictionary = found ? stream->ReadTexDict() : nullptr;
    // An empty dictionary stands in when nothing could be read, so the level reader can walk the
    // result and destroy it without a test. The caller owns it.
    return dictionary != nullptr ? dictionary : SceneTexDict::Create();
}

void CDataFileLoader::MoveTextureToDictionary(SceneTexture* texture, SceneTexDict* dictionary) {
    dictionary->AddTexture(texture);
}
