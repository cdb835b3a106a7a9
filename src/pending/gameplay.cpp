#include "gameplay/Fires.h"
#include "gameplay/GameEventList.h"
#include "gameplay/garages/GarageSystem.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/ProjectileList.h"
#include "gameplay/weapons/WeaponSlot.h"

void CExplosionList::Init() {}

void CExplosionList::Update() {}

bool CExplosionList::Add(CEntity*, CEntity*, eExplosionType, const CVector&, uint32_t, bool, bool) {
    return false;
}

bool CExplosionList::AnyOfTypeInBox(eExplosionType, const CVector&, const CVector&) {
    return false;
}

void CExplosionList::RemoveInRadius(const CVector&, float) {}

CFire* CFires::IgniteEntity(CEntity*, CEntity*, float) {
    return nullptr;
}

void CFires::ExtinguishInRadius(const CVector&, float) {}

void CGameEventList::AddEntityEvent(GameEventKind, EventEntityKind, CEntity*, CEntity*, uint32_t) {}

bool CGarageSystem::IsDoorModel(int) {
    return false;
}

void CGarageSystem::RetryDoorSearch() {}

void CPickupSystem::RemoveInRadius(const CVector&, float) {}

void CPickupSystem::PreRenderGlow(CObject&) {}

void CPickupSystem::GlowPackage(CObject&) {}

void CPickupSystem::GlowMoneyObject(CObject&) {}

void CPickupSystem::GlowBarrelObject(CObject&) {}

void CProjectileList::RemoveAll() {}

bool CProjectileList::RemoveObject(CObject*) {
    return false;
}

void CProjectileList::DetonateRemote(int) {}

void CWeaponSlot::ExplodeIfExplosiveObject(CEntity*) {}
