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

void CPed::StartFight(uint8_t) {}

void CPed::ReactToHit(CPed*, HitQuadrant, FightHitLevel) {}

void CPed::StartDucking() {}

void CPed::RespondToAttacker(CEntity*) {}

void CPed::LearnThreatFrom(CEntity*) {}

void CPed::StartAttack(CEntity*) {}

void CPed::BlendOutWeaponAnims(WeaponType, float) {}

void CPed::SetAimWeapon(CEntity*) {}

void CPed::EndFight(FightExit) {}

void CPed::LoadFightMoveTable(CFightMove*) {}

void CPed::ProcessAttack() {}

bool CPed::RunAttackObjective(const CVector&) {
    return false;
}

void CPed::ProcessFight() {}

void CPed::ReactToShooter(CPed*) {}

void CPed::UpdateAimAnim() {}

void CPed::UpdateCrouchAnim() {}

bool CPed::IsGangTypeThreat(const CPed*) const {
    return true;
}

void CPed::StopAttackAnim() {}
