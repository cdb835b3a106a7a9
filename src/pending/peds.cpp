// Stand-ins for pedestrian and player behaviour that is not written yet.

#include <new>

#include "peds/CivilianPed.h"
#include "peds/CopPed.h"
#include "peds/EmergencyPed.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"

void CPed::FinishAttack() {}

void CPed::ClearFightAndAim() {}

void CPed::StopDucking(bool) {}

void CPed::AddWeaponAmmo(WeaponType, int) {}

void CPed::StartFight(uint8_t) {}

void CPed::AttachWeaponModel(int) {}

void CPed::RestoreWeaponAfterVehicle() {}

void CPed::ReactToHit(CPed*, HitQuadrant, FightHitLevel) {}

void CPed::SelectWeapon(WeaponType) {}

void CPed::StartDucking() {}

void CPed::DelayNextAttack(uint32_t) {}

bool CPed::ApplyWeaponDamage(CEntity*, WeaponType, HitPart, HitQuadrant, float) {
    return false;
}

void CPed::DelayNextShot(uint32_t) {}

void CPed::SelectWeaponSlot(int) {}

void CPed::RespondToAttacker(CEntity*) {}

ePedState CPed::GetStateOfEntity(const CEntity*) {
    return {};
}

void CPed::LearnThreatFrom(CEntity*) {}

void CPed::StartAttack(CEntity*) {}

void CPed::BlendOutWeaponAnims(WeaponType, float) {}

void CPed::StoreWeaponForVehicle() {}

int CPed::AddWeapon(WeaponType, int32_t) {
    return kUnarmedSlot;
}

void CPed::SetAimWeapon(CEntity*) {}

void CPed::DetachWeaponModel(int) {}

void CPed::EndFight(FightExit) {}

void CPed::LoadFightMoveTable(CFightMove*) {}

void CPed::ProcessAttack() {}

bool CPed::RunAttackObjective(const CVector&) {
    return false;
}

void CPed::ProcessFight() {}

void CPed::ReactToShooter(CPed*) {}

void CPed::RemoveAllWeapons(bool) {}

void CPed::UpdateAimAnim() {}

void CPed::UpdateCrouchAnim() {}

void CPed::GiveDelayedWeapon(WeaponType, int) {}

bool CPed::IsGangTypeThreat(const CPed*) const {
    return true;
}

void CPed::StopAttackAnim() {}
