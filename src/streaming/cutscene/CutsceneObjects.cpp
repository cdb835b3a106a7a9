// The objects that act in a cutscene, and the buildings that make way for them.

#include "base/Log.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "streaming/anim/Animation.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/cutscene/CutsceneRecord.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/WorldGrid.h"
#include "world/collision/BuiltinModels.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/CutsceneObject.h"

#include <algorithm>
#include <array>

namespace {

constexpr float kMaxCharacterRadius = 20.0f;
constexpr float kRemovalRadius = 1.5f;
constexpr size_t kMaxBuildingsPerRemoval = 32;

using FollowKind = CCutsceneObject::FollowKind;

CCutsceneObject* AsCutsceneObject(CObject* object) {
    return dynamic_cast<CCutsceneObject*>(object);
}

CObject* ObjectAt(int32_t index) {
    const auto position = static_cast<size_t>(index);
    return position < gCutscene.objects.size() ? gCutscene.objects[position].Get() : nullptr;
}

/// How far the element's bounding sphere reaches from the root of its group.
float MeasureReach(const SceneElement& element) {
    const PackedMeshHeader& mesh = element.GetGeometry()->header;
    CVector centre(mesh.sphereCentre[0], mesh.sphereCentre[1], mesh.sphereCentre[2]);
    for (const SceneFrame* frame = element.GetFrame(); frame != nullptr && frame->parent != nullptr;
         frame = frame->parent) {
        centre = frame->localMatrix.TransformPoint(centre);
    }
    return centre.Length() + mesh.sphereRadius;
}

/// Characters are shown matt.
void RemoveReflections(const SceneGeometry& geometry) {
    geometry.ForAllMaterials([](SceneMaterial* material) {
        if (material->effects) {
            material->effects->coefficient = 0.0f;
        }
    });
}

CCollisionModel& BoundsOfSlot(int slot) {
    return GetCutsceneCollisionModel(slot - FixedModel::FirstCutsceneSlot);
}

void FitBounds(CCollisionModel& bounds, const SceneElementGroup* group, float leastRadius) {
    float radius = 0.0f;
    if (group != nullptr) {
        group->ForAllElements([&radius](const SceneElement* element) {
            if (const SceneGeometry* geometry = element->GetGeometry()) {
                radius = std::max(radius, MeasureReach(*element));
                if (geometry->GetSkin() != nullptr) {
                    RemoveReflections(*geometry);
                }
            }
        });
    }
    radius = std::max(leastRadius, std::min(radius, kMaxCharacterRadius));
    bounds.boundingSphere.Set({}, radius);
    bounds.boundingBox.Set({-radius, -radius, -radius}, {radius, radius, radius});
}

CVector GetFirstKeyPosition(const CAnimAssoc& assoc) {
    return assoc.HasTracks() ? assoc.animation->Tracks().front().KeyTranslation(0) : CVector();
}

/// An animated object that follows another is left where it is: the one it follows places it.
void StartObject(CCutsceneObject& object, const CVector& origin) {
    CAnimAssoc* first = GetFirstAssoc(object.GetElementGroup());
    if (first == nullptr || !object.IsFollowing()) {
        // One without an animation keeps to the origin, or its first control update would take it to the world's.
        object.startPosition = first != nullptr ? origin + GetFirstKeyPosition(*first) : origin;
        object.SetPosition(object.startPosition);
    }
    for (CAnimAssoc* assoc = first; assoc != nullptr; assoc = assoc->GetNext()) {
        if (object.IsFollowing()) {
            assoc->flags.Clear(AssocFlag::RootMotion);
        }
        assoc->flags.Set(AssocFlag::Playing);
    }
    object.UpdateRenderFrame();
    CWorldGrid::AddEntity(&object);
    object.UpdateBoneMatrices();
}

} // namespace

CCutsceneObject* Cutscene_CreateObject(int modelIndex) {
    if (CutsceneState == CutsceneLoadState::None || gCutscene.objects.size() == CutsceneRecord::kMaxObjects) {
        return nullptr;
    }
    // An object that cannot be made keeps its place, since attachments count the objects.
    WatchedPtr<CObject>& place = gCutscene.objects.emplace_back();
    CBaseModelInfo* model = CModelInfoStore::Get(modelIndex);
    if (model == nullptr || model->GetRenderObject() == nullptr) {
        return nullptr;
    }
    if (IsCutsceneSlot(modelIndex)) {
        model->SetColModel(&BoundsOfSlot(modelIndex), false);
        FitBounds(BoundsOfSlot(modelIndex), model->GetRenderObject()->AsGroup(), 0.0f);
    }
    auto* object = new CCutsceneObject;
    if (object == nullptr) {
        LogError("Cutscene '%s' goes without '%s': the object pool is full", gCutscene.name.c_str(), model->GetName());
        return nullptr;
    }
    object->SetModelIndex(modelIndex);
    place = object;
    return object;
}

std::span<const WatchedPtr<CObject>> Cutscene_GetObjects() {
    return gCutscene.objects;
}

void Cutscene_SetObjectAnim(std::string_view animName, CObject* object) {
    if (AsCutsceneObject(object) == nullptr || !HasAnimData(object->GetElementGroup())) {
        return;
    }
    if (CAnimAssoc* assoc = gCutsceneAnims.CopyAssocByName(animName)) {
        assoc->SetCurrentTime(0.0f);
        assoc->flags.Clear(AssocFlag::Playing);
        assoc->flags.Set(AssocFlag::RootMotion);
        object->GetElementGroup()->animation->AddAssoc(assoc);
    }
}

void Cutscene_SetAnimLooping(std::string_view animName) {
    if (CAnimAssoc* source = gCutsceneAnims.FindByName(animName)) {
        source->flags.Set(AssocFlag::Looping);
    }
}

void Cutscene_AttachToBone(CObject* object, CEntity* parent, int boneId) {
    CCutsceneObject* child = AsCutsceneObject(object);
    const SceneElementGroup* group = parent != nullptr ? parent->GetElementGroup() : nullptr;
    if (child != nullptr && group != nullptr && group->GetSkinHierarchy() != nullptr) {
        const int node = group->GetSkinHierarchy()->GetNodeIndex(boneId);
        child->Follow(parent, node != 0 ? FollowKind::Bone : FollowKind::None, static_cast<size_t>(node));
    }
}

void Cutscene_AttachToFrame(CObject* object, CEntity* parent, std::string_view name) {
    CCutsceneObject* child = AsCutsceneObject(object);
    const SceneElementGroup* group = parent != nullptr ? parent->GetElementGroup() : nullptr;
    const CAnimFrameNode* node = FindNodeByName(group, name);
    if (child != nullptr && node != nullptr) {
        child->Follow(parent, node->frame != nullptr ? FollowKind::NodeFrame : FollowKind::Bone,
                      static_cast<size_t>(node - group->animation->nodes.data()));
    }
}

void Cutscene_AttachToRootFrame(CObject* object, CEntity* parent) {
    CCutsceneObject* child = AsCutsceneObject(object);
    if (child != nullptr && parent != nullptr && parent->GetElementGroup() != nullptr) {
        child->Follow(parent, FollowKind::RootFrame);
    }
}

void cutscene::CreateScriptObjects() {
    CObject* object = nullptr;
    for (const CutsceneScript::ModelEntry& entry : gCutscene.script.models) {
        if (!entry.isExtra) {
            object = Cutscene_CreateObject(entry.modelIndex);
        }
        Cutscene_SetObjectAnim(entry.animName, object);
    }
    for (const CutsceneScript::Attachment& attachment : gCutscene.script.attachments) {
        Cutscene_AttachToBone(ObjectAt(attachment.child), ObjectAt(attachment.parent), attachment.boneId);
    }
}

void cutscene::StartObjects() {
    for (auto place = gCutscene.objects.rbegin(); place != gCutscene.objects.rend(); ++place) {
        if (CCutsceneObject* object = AsCutsceneObject(*place)) {
            StartObject(*object, gCutscene.script.origin);
        }
    }
}

void cutscene::GrowCharacterBounds() {
    for (const CObject* object : gCutscene.objects) {
        if (object != nullptr && IsCutsceneSlot(object->modelIndex)) {
            CCollisionModel& bounds = BoundsOfSlot(object->modelIndex);
            FitBounds(bounds, object->GetElementGroup(), bounds.boundingSphere.radius);
        }
    }
}

void cutscene::DestroyObjects() {
    for (; !gCutscene.objects.empty(); gCutscene.objects.pop_back()) {
        if (CObject* object = gCutscene.objects.back()) {
            CWorldGrid::RemoveEntity(object);
            object->DestroyInstance();
            delete object;
        }
    }
}

void cutscene::HideBuildings() {
    for (const CutsceneScript::Removal& removal : gCutscene.script.removals) {
        int modelIndex = -1;
        if (CModelInfoStore::FindByName(removal.modelName, &modelIndex) == nullptr) {
            continue;
        }
        std::array<CEntity*, kMaxBuildingsPerRemoval> found{};
        const int count = CWorldGrid::CollectEntitiesOfModelNearPoint(modelIndex, removal.point, kRemovalRadius,
                                                                      {.buildings = true}, found);
        for (CEntity* building : std::span(found).first(static_cast<size_t>(count))) {
            if (building->flags.Test(EntityFlag::Visible) &&
                gCutscene.hidden.size() < CutsceneRecord::kMaxHiddenEntities) {
                building->flags.Clear(EntityFlag::Visible);
                gCutscene.hidden.emplace_back(building);
            }
        }
    }
}

void cutscene::ShowHiddenBuildings() {
    for (CEntity* building : gCutscene.hidden) {
        if (building != nullptr) {
            building->flags.Set(EntityFlag::Visible);
        }
    }
    gCutscene.hidden.clear();
}
