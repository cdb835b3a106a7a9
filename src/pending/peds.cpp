#include "peds/GangTable.h"
#include "peds/attractors/PedAttractorRegistry.h"
// Stand-ins for pedestrian and player behaviour that is not written yet.

#include <new>

#include "peds/CivilianPed.h"
#include "peds/CopPed.h"
#include "peds/EmergencyPed.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "peds/population/PedPopulation.h"

void CPed::KillPedWithCar(CVehicle*, float) {}
bool CPed::PrepareLighting() {
    return false;
}
void CPed::RestoreLighting(bool) {}

void CPed::FinishAttack() {}

void CPed::RevertObjective() {}

void CPed::ClearFightAndAim() {}

CCivilianPed::CCivilianPed(ePedType kind, int) : CPed(kind) {}
void CCivilianPed::UpdateControl() {}

void CPed::StopDucking(bool) {}

CCopPed::CCopPed(CopKind kind, int) : CPed(ePedType::Cop), copKind(kind) {}
CCopPed::~CCopPed() = default;
void CCopPed::UpdateControl() {}

void CPed::AddWeaponAmmo(WeaponType, int) {}

CEmergencyPed::CEmergencyPed(ePedType kind) : CPed(kind) {}
void CEmergencyPed::UpdateControl() {}

void CPed::UpdateAttachedPosition() {}

void CPed::UpdateBeingPulledOut() {}

void CPed::ArriveAtVehicleDoor(CVehicle*) {}

void CPed::StartFight(uint8_t) {}

void CPed::UpdateLeavingVehicle() {}

bool CPed::ProcessSeek() {
    return false;
}

void CPed::ClearLookAt() {}

void CPed::UpdateEntryPhase() {}

void CPed::OnRollDoorAnimDone(CAnimAssoc*, void*) {}

void CPed::UpdatePlayerTrainPhase() {}

void CPed::SelectWeapon(WeaponType) {}

void CPed::PlaceOnSeat() {}

void CPed::AbortEnterVehicle() {}

void CPed::StartDucking() {}

void CPed::SetLookAtHeading(float, bool, bool) {}

bool CPed::ApplyWeaponDamage(CEntity*, WeaponType, HitPart, HitQuadrant, float) {
    return false;
}

void CPed::SetObjective(ePedObjective) {}

void CPed::StepOutOfVehicle(CVehicle*) {}

void CPed::LearnThreatFrom(CEntity*) {}

void CPed::StartAttack(CEntity*) {}

void CPed::ResetTurnRateAnimCB(CAnimAssoc*, void*) {}

void CPed::SetFleeFromPoint(const CVector2D&, int32_t) {}

void CPed::EvadeVehicle(CEntity*, bool) {}

void CCopPed::LeavePursuit() {}

bool CPedPopulation::IsModelInSetA(int) {
    return false;
}

void CPed::SetSeekEmptyVehicle(CVehicle*) {}

bool CPedPopulation::IsModelInSetB(int) {
    return false;
}

void CPed::RequestSpeech(SpeechPhrase) {}

void CGangTable::Init() {}

void CPed::DropObjective() {}

void CPed::BlendOutWeaponAnims(WeaponType, float) {}

int CPed::AddWeapon(WeaponType, int32_t) {
    return kUnarmedSlot;
}

int CPed::GetWeaponSlot(WeaponType) {
    return kUnarmedSlot;
}

void CPed::SetTargetEntity(CEntity*) {}

void CPed::SetAimWeapon(CEntity*) {}

void CPed::PlayerLandAnimDone(CAnimAssoc*, void*) {}

void CPed::SetObjectiveWithTarget(ePedObjective, CEntity*) {}

void CPed::SetFleeFromEntity(CEntity*, int) {}

CPedAttractorRegistry& CPedAttractorRegistry::Instance() {
    static CPedAttractorRegistry registry;
    return registry;
}

bool CPedAttractorRegistry::DeregisterPed(CPed*, CPedAttractor*) {
    return false;
}

bool CPedAttractorRegistry::IsPedInQueue(const CPed*, const CPedAttractor*) const {
    return false;
}

void InitVehicleAnimOffsets(CVector*) {}
