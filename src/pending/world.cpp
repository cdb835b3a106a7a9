#include "world/Pools.h"
#include "world/objects/Object.h"

void CPhysical::RelinkIntoSectors() {}

void CPhysical::UpdateControl() {}

void CPhysical::MoveAndCollide() {}

void CPhysical::DampAndShift() {}

void CPhysical::AdvancePosition() {}

void CPhysical::AdvanceRotation() {}

void CPhysical::AddMoveForceClamped(const CVector&) {}

void CPhysical::AddTurnForceAtPoint(const CVector&, const CVector&) {}

int CPhysical::CollideWithEntity(CEntity&, CContactBuffer&) {
    return 0;
}

void CPhysical::ForgetTouchedEntity(const CEntity*) {}

CObject::CObject() {
    type = EntityType::Object;
}

CObject::~CObject() = default;

void* CObject::operator new(size_t) noexcept {
    return CPools::ObjectPool->New();
}

void CObject::operator delete(void* record) noexcept {
    CPools::ObjectPool->Delete(record);
}

bool CObject::IsValidPointer(const CObject*) {
    return false;
}

void CObject::RemoveTemporaryObjects() {}

void CObject::RemoveSystemObjects() {}

void CObject::RemoveTemporaryObjectsNear(const CVector&, float) {}

void CObject::UpdateControl() {}

void CObject::Teleport(CVector) {}

void CObject::Draw() {}

bool CObject::PrepareLighting() {
    return false;
}

void CObject::RestoreLighting(bool) {}

void CObject::ApplyCollisionDamage(const CCollisionContact*, float) {}

void CObject::UpdateAttachment() {}
