/*
 * Ties an entity's model number, placement and render object together, and answers questions about
 * its kind, bounds and visibility. Attaching a render object makes the entity's matrix write into
 * the object's frame and takes a reference on the model; detaching undoes both. Code that moves an
 * entity then calls UpdateRenderFrame to pass the placement on. The bounds come from the model's
 * collision data, so they change with the model number.
 */
#include "world/Entity.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "peds/Ped.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneHooks.h"
#include "render/scene/SceneMatrix.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/StreamingHooks.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/anim/ElementGroupAnimation.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "vehicles/Vehicle.h"
#include "world/Building.h"
#include "world/Dummy.h"
#include "world/ModelTraits.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

constexpr int kEntityMemoryCategory = 2;

/// A level-list building that is drawn from farther away stays loaded for as long as its level is.
constexpr float kMaxStreamedDrawDistance = 2000.0f;
/// One that is drawn from farther away than this shows on every level.
constexpr float kMaxLevelDrawDistance = 5000.0f;

} // namespace

CEntity::CEntity() : randomSeed(static_cast<uint16_t>(Random_Next())) {}

CEntity::~CEntity() {
    // The render object goes while modelIndex still names the model whose reference it holds.
    // Watched pointers are nulled afterwards, so none is left pointing at a dead entity.
    CEntity::DestroyInstance();
    ClearWatchedPointers();
}

// These casts go by the type field, so they give null until the kind's constructor has set it.
CPhysical* CEntity::AsPhysical() {
    return IsPhysical() ? static_cast<CPhysical*>(this) : nullptr;
}

const CPhysical* CEntity::AsPhysical() const {
    return IsPhysical() ? static_cast<const CPhysical*>(this) : nullptr;
}

CVehicle* CEntity::AsVehicle() {
    return IsVehicle() ? static_cast<CVehicle*>(this) : nullptr;
}

const CVehicle* CEntity::AsVehicle() const {
    return IsVehicle() ? static_cast<const CVehicle*>(this) : nullptr;
}

CPed* CEntity::AsPed() {
    return IsPed() ? static_cast<CPed*>(this) : nullptr;
}

const CPed* CEntity::AsPed() const {
    return IsPed() ? static_cast<const CPed*>(this) : nullptr;
}

CObject* CEntity::AsObject() {
    return IsObject() ? static_cast<CObject*>(this) : nullptr;
}

const CObject* CEntity::AsObject() const {
    return IsObject() ? static_cast<const CObject*>(this) : nullptr;
}

bool CEntity::IsLiveEntity(const CEntity* entity) {
    // The type is read before any pool is asked, so the pointer must at least lead to readable
    // memory. Extra entities have no further check.
    switch (entity != nullptr ? entity->type : EntityType::None) {
    case EntityType::Building:
        return CBuilding::IsValidPoolEntry(entity);
    case EntityType::Vehicle:
        return CVehicle::IsPresentInWorld(entity->AsVehicle());
    case EntityType::Ped:
        return CPed::IsPresentInWorld(entity->AsPed());
    case EntityType::Object:
        return CObject::IsValidPointer(entity->AsObject());
    case EntityType::Dummy:
        return CDummy::IsValidPoolEntry(entity);
    case EntityType::Extra:
        return true;
    case EntityType::None:
        break;
    }
    return false;
}

void CEntity::SetModelIndex(int index) {
    // The qualified call bypasses overrides of the index setter, while CreateInstance still goes
    // to the derived class.
    CEntity::SetModelIndexNoInstance(index);
    CreateInstance();
}

void CEntity::SetModelIndexNoInstance(int index) {
    modelIndex = static_cast<int16_t>(index);
    const bool isTree = IsTreeModel(index);
    flags.Set(EntityFlag::SwaysInWind, isTree);
    if (isTree) {
        flags.Set(EntityFlag::DrawSorted);
    }
    flags.Set(EntityFlag::HasPreDrawEffects, HasPreDrawEffects());
}

void CEntity::CreateInstance() {
    CBaseModelInfo* info = GetModelInfo();
    if (info == nullptr) {
        return;
    }
    PushMemoryCategory(kEntityMemoryCategory);
    SceneObject* instance = info->CreateInstance();
    PopMemoryCategory();

    AttachRenderObject(instance);
    UpdateRenderFrame();
}

void CEntity::DestroyInstance() {
    SceneElementGroup* group = GetElementGroup();
    SceneElement* element = GetElement();
    // The matrix writes into the frame's memory, so it lets go before the frame is destroyed. The
    // group, the element and its frame are fetched beforehand, and renderObject is cleared last,
    // because DetachRenderObject gives back the model reference only while it is set.
    matrix.Detach();
    ElementGroupDestroyedHook(group);
    SceneElementGroup::Destroy(group);
    if (element != nullptr) {
        SceneFrame* frame = element->GetFrame();
        SceneElement::Destroy(element);
        SceneFrame::Destroy(frame);
    }
    DetachRenderObject();
}

void CEntity::AttachRenderObject(SceneObject* object) {
    renderObject = object;
    if (object == nullptr) {
        return;
    }
    if (SceneFrame* frame = object->GetFrame()) {
        // The frame takes the entity's placement; the fourth float of each row stays as it was.
        const CMatrix placement = matrix;
        // The placement is saved before attaching and assigned again after it, so the entity stays
        // where it was whatever the frame held.
        matrix.Attach(&frame->localMatrix.right.x);
        matrix = placement;
        matrix.WriteAttached();
    }
    if (CBaseModelInfo* info = GetModelInfo()) {
        info->AddRef();
    }
}

void CEntity::DetachRenderObject() {
    // Balances the AddRef made on attaching. The model number must not change in between, or
    // another model would lose the reference.
    CBaseModelInfo* info = renderObject != nullptr ? GetModelInfo() : nullptr;
    if (info != nullptr) {
        info->RemoveRef();
    }
    renderObject = nullptr;
    matrix.Detach();
}

CBaseModelInfo* CEntity::GetModelInfo() const {
    return CModelInfoStore::Get(modelIndex);
}

const CCollisionModel& CEntity::GetColModel() const {
    const CBaseModelInfo* info = GetModelInfo();
    return info != nullptr && info->GetColModel() != nullptr ? *info->GetColModel() : CCollisionModel::Empty();
}

SceneElement* CEntity::GetElement() const {
    return renderObject != nullptr ? renderObject->AsElement() : nullptr;
}

SceneElementGroup* CEntity::GetElementGroup() const {
    return renderObject != nullptr ? renderObject->AsGroup() : nullptr;
}

void CEntity::UpdateRenderFrame() {
    matrix.WriteAttached();
    if (renderObject != nullptr && renderObject->GetFrame() != nullptr) {
        renderObject->GetFrame()->MarkDirty();
    }
}

void CEntity::UpdateBoneMatrices() {
    const SceneElementGroup* group = GetElementGroup();
    if (CFrameTimer::externalPause || group == nullptr || !group->HasSkin()) {
        return;
    }
    if (SceneSkinHierarchy* hierarchy = group->GetSkinHierarchy()) {
        hierarchy->UpdateMatrices();
    }
}

CRect2D CEntity::Bounds2D() const {
    const CBox3D& box = GetColModel().boundingBox;
    // Four corners are enough for an entity turned about the vertical axis, where height does not
    // affect x and y. A box of ±1 by ±2 at (10, 20), turned by 90 degrees, covers x 8 to 12 and y
    // 19 to 21.
    const std::array<float, 3> corners[] = {{box.min.x, box.min.y, box.min.z},
                                            {box.max.x, box.max.y, box.max.z},
                                            {box.max.x, box.min.y, box.min.z},
                                            {box.min.x, box.max.y, box.max.z}};
    std::array<float, 3> placed[std::size(corners)];
    SceneMatrix::From(matrix).TransformPointsToVec3(placed, corners);
    CRect2D bounds;
    bounds.SetEmpty();
    for (const std::array<float, 3>& point : placed) {
        bounds.Include(point[0], point[1]);
    }
    return bounds;
}

CVector CEntity::GetBoundCentre() const {
    return matrix.TransformPoint(GetColModel().boundingSphere.centre);
}

float CEntity::GetBoundRadius() const {
    return GetColModel().boundingSphere.radius;
}

bool CEntity::BoundingSpheresOverlap(const CEntity& other) const {
    return BoundingSphereNearPoint(other.GetBoundCentre(), other.GetBoundRadius());
}

bool CEntity::BoundingSphereNearPoint(const CVector& point, float margin) const {
    const CSphere3D& sphere = GetColModel().boundingSphere;
    const float reach = sphere.radius + margin;
    // The margin may be negative, and squaring would hide that: radius 2 with margin -3 gives a
    // reach of -1, whose square would accept points within 1. Spheres that merely touch do not
    // count.
    return reach > 0.0f && DistanceSquared(matrix.TransformPoint(sphere.centre), point) < Square(reach);
}

float CEntity::HeightAboveBase() const {
    return -GetColModel().boundingBox.min.z;
}

bool CEntity::IsOnScreen() const {
    return gCamera.SphereInView(GetBoundCentre(), GetBoundRadius());
}

bool CEntity::IsVisibleAndOnScreen() const {
    return renderObject != nullptr && flags.Test(EntityFlag::Visible) && IsOnScreen();
}

void CEntity::AdvanceAnimation() {
    SceneElementGroup* group = GetElementGroup();
    if (CFrameTimer::externalPause || group == nullptr || GetFirstAssoc(group) == nullptr) {
        return;
    }
    // This step can set OffScreen but not clear it; once set, the screen test is skipped. The
    // animation is still updated off screen, with pose false; objects ask for the pose regardless.
    if (!IsObject() && !flags.Test(EntityFlag::OffScreen)) {
        flags.Set(EntityFlag::OffScreen, !IsOnScreen());
    }
    const bool pose = IsObject() || !flags.Test(EntityFlag::OffScreen);
    UpdateElementGroupAnimation(group, pose, CFrameTimer::timeStep * 0.02f);
}

void CEntity::SetupLevelListBuilding() {
    flags.Clear(EntityFlag::Collidable);
    flags.Set({EntityFlag::OnLevelList, EntityFlag::KeepInstance});
    // Position and model number must be set by now. The level found here is provisional: a draw
    // distance of 1500 keeps it and adds StreamedOnLevel, 3000 keeps it without that flag, and
    // 6000 replaces it with kEveryLevel.
    level = static_cast<uint8_t>(CZoneTable::FindLevelAtPoint(GetPosition()));

    const CSimpleModelInfo* info = CModelInfoStore::GetSimple(modelIndex);
    if (info == nullptr) {
        return;
    }
    const float drawDistance = info->lodDistances[0];
    if (drawDistance <= kMaxStreamedDrawDistance) {
        flags.Set(EntityFlag::StreamedOnLevel);
    }
    const bool isIslandLod = std::ranges::count(CResourceStreamer::islandLodModels, modelIndex) != 0;
    if (isIslandLod || drawDistance > kMaxLevelDrawDistance || info->flags.Test(SimpleModelFlag::InEveryLevel)) {
        level = kEveryLevel;
    }
}
