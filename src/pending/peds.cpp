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

void CPed::StartFight(uint8_t) {}

void CPed::ReactToHit(CPed*, HitQuadrant, FightHitLevel) {}

void CPed::StartAttack(CEntity*) {}

void CPed::BlendOutWeaponAnims(WeaponType, float) {}

void CPed::SetAimWeapon(CEntity*) {}

void CPed::EndFight(FightExit) {}

void CPed::LoadFightMoveTable(CFightMove*) {}

void CPed::ProcessAttack() {}

void CPed::ProcessFight() {}

void CPed::UpdateAimAnim() {}

void CPed::StopAttackAnim() {}
