/*
 * Creates, identifies, attaches and removes the movable objects of the world. The constructors
 * that take a model or a dummy start from the default one and finish through `InitCommon`, which
 * applies the data table and looks for the ground building. Storage comes from the object pool,
 * and the removal functions sweep that pool by owner kind. `Teleport` and `UpdateAttachment` take
 * the object out of the world grid before they move it and put it back afterwards. The destructor
 * lowers the count of temporary objects, so whoever makes one must raise it.
 */
#include "world/objects/Object.h"

#include "frontend/hud/Radar.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "world/Dummy.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/ObjectData.h"

namespace {

constexpr float kGroundSearchDepth = 10.0f;

bool IsSpecialFurnitureModel(int model) {
    return CModelIndices::IsInRange(model, ModelEntry::TrafficSignal1, ModelEntry::DoubleStreetLight) ||
           CModelIndices::IsAnyOf(
               model, {ModelEntry::TrafficLight, ModelEntry::Barrier10, ModelEntry::Barrier12, ModelEntry::LampPostM});
}

CEntity* FindBuildingBelow(const CVector& point) {
    CCollisionContact contact;
    CEntity* building = nullptr;
    const bool found =
        CWorldGrid::ProbeVertical(point, point.z - kGroundSearchDepth, contact, building, {.buildings = true});
    // The probe's result decides: with no building within 10 units below the point, the answer is
    // null.
    return found ? building : nullptr;
}

template <class Predicate>
void RemoveObjectsIf(Predicate predicate) {
    for (CObject* object : *CPools::ObjectPool) {
        if (predicate(*object)) {
            CWorldGrid::DestroyEntity(object);
        }
    }
}

} // namespace

CObject::CObject() {
    type = EntityType::Object;
    areaCode = kEveryArea;
}

CObject::CObject(int model, bool createInstance) : CObject() {
    if (createInstance) {
        CEntity::SetModelIndex(model);
    } else {
        CEntity::SetModelIndexNoInstance(model);
    }
    InitCommon();
}

CObject::CObject(CDummy& dummy) : CObject() {
    CEntity::SetModelIndexNoInstance(dummy.modelIndex);
    matrix = dummy.matrix;
    homeMatrix = dummy.matrix;
    AttachRenderObject(dummy.renderObject);
    dummy.DetachRenderObject();
    // Runs after the matrix is set, because the search for the ground building starts from the
    // object's position.
    InitCommon();
    level = dummy.level;
    areaCode = dummy.areaCode;
}

CObject::~CObject() {
    CRadar::RemoveEntityBlips(BlipKind::Object, CPools::GetObjectHandle(this));
    // Gives back the reference on the colour-source model, if one is held.
    SetColourSourceModel(kNoColourSource);
    if (ownerKind == ObjectOwnerKind::Temporary && numTemporaryObjects > 0) {
        --numTemporaryObjects;
    }
}

void CObject::InitCommon() {
    ApplyObjectData(modelIndex, *this);
    ownerKind = ObjectOwnerKind::World;
    flags.Set(EntityFlag::AtRest);
    groundEntity = FindBuildingBelow(GetPosition());
    if (CModelIndices::Is(modelIndex, ModelEntry::Buoy)) {
        flags.Set(EntityFlag::Floating);
    }
    objectFlags.Set(ObjectFlag::WeaponModel, CModelInfoStore::GetWeapon(modelIndex) != nullptr);
    objectFlags.Set(ObjectFlag::SpecialFurniture, IsSpecialFurnitureModel(modelIndex));
}

void CObject::InitAsThrown(int model) {
    mass = 1.0f;
    turnMass = 1.0f;
    airResistance = 0.99999f;
    elasticity = 0.75f;
    buoyancy = 0.0008f;
    flags.Set(EntityFlag::ExplosionProof);
    CEntity::SetModelIndex(model);
}

void* CObject::operator new(size_t size) noexcept {
    return CPools::ObjectPool->New(size);
}

void CObject::operator delete(void* record) noexcept {
    CPools::ObjectPool->Delete(record);
}

void* CObject::AllocateAtHandle(int32_t handle) {
    return CPools::ObjectPool->NewAt(handle);
}

bool CObject::IsValidPointer(const CObject* object) {
    // A used slot is not enough: the object must also be linked into a sector or be on the level
    // list.
    return object != nullptr && CPools::ObjectPool->IsUsed(CPools::ObjectPool->GetIndex(object)) &&
           (!object->sectorLinks.IsEmpty() || object->flags.Test(EntityFlag::OnLevelList));
}

void CObject::RemoveTemporaryObjects() {
    RemoveObjectsIf([](const CObject& object) { return object.ownerKind == ObjectOwnerKind::Temporary; });
}

void CObject::RemoveSystemObjects() {
    RemoveObjectsIf([](const CObject& object) { return object.ownerKind == ObjectOwnerKind::System; });
}

void CObject::RemoveTemporaryObjectsNear(const CVector& point, float radius) {
    RemoveObjectsIf([&](const CObject& object) {
        // Compared as distances, so that a negative radius reaches nothing.
        return object.ownerKind == ObjectOwnerKind::Temporary && Distance(object.GetPosition(), point) < radius;
    });
}

bool CObject::IsRemovable() const {
    return ownerKind != ObjectOwnerKind::System && ownerKind != ObjectOwnerKind::Cutscene &&
           ownerKind != ObjectOwnerKind::Special;
}

void CObject::SetColourSourceModel(int vehicleModelIndex) {
    // The new reference is taken before the old one is dropped, so setting the same model again
    // cannot bring its count to zero in between.
    if (CBaseModelInfo* source = CModelInfoStore::Get(vehicleModelIndex)) {
        source->AddRef();
    }
    if (CBaseModelInfo* former = CModelInfoStore::Get(colourSourceModel)) {
        former->RemoveRef();
    }
    colourSourceModel = static_cast<int16_t>(vehicleModelIndex);
}

void CObject::Teleport(CVector position) {
    CWorldGrid::RemoveEntity(this);
    SetPosition(position);
    UpdateRenderFrame();
    CWorldGrid::AddEntity(this);
}

void CObject::AttachToEntity(CEntity* entity, const CVector& offset) {
    ignoredEntity = entity;
    attachedTo = entity;
    attachOffset = offset;
    // The resting flag and the link to the moving list change together; an object that is already
    // moving is not linked a second time.
    if (flags.Test(EntityFlag::AtRest)) {
        flags.Clear(EntityFlag::AtRest);
        LinkToMovingList();
    }
    UpdateAttachment();
}

void CObject::UpdateAttachment() {
    const CEntity* carrier = attachedTo;
    if (carrier == nullptr) {
        return;
    }
    const CVector position = carrier->matrix.TransformPoint(attachOffset);
    CWorldGrid::RemoveEntity(this);
    matrix.CopyRotation(carrier->matrix);
    SetPosition(position);
    matrix.WriteAttached();
    CWorldGrid::AddEntity(this);
    // Speeds are copied only from objects and vehicles; with any other carrier the object keeps
    // the speeds it had.
    if (carrier->IsObject() || carrier->IsVehicle()) {
        moveSpeed = carrier->AsPhysical()->moveSpeed;
        turnSpeed = carrier->AsPhysical()->turnSpeed;
    }
}

// Clears the links and nothing else, so the object carries on with the position and speeds it last
// had.
void CObject::Detach() {
    attachedTo = nullptr;
    ignoredEntity = nullptr;
}
