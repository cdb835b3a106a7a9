#include "gameplay/weapons/ExplosionList.h"

void CExplosionList::Init() {}

void CExplosionList::Update() {}

bool CExplosionList::Add(CEntity*, CEntity*, eExplosionType, const CVector&, uint32_t, bool, bool) {
    return false;
}

bool CExplosionList::AnyOfTypeInBox(eExplosionType, const CVector&, const CVector&) {
    return false;
}

void CExplosionList::RemoveInRadius(const CVector&, float) {}
