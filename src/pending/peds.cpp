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

void CPed::BlendOutDriveAnims() {}

bool CPed::FindFreeSpotNearby() {
    return false;
}

CVector CPed::GetFormationPosition() {
    return GetPosition();
}

void CPed::GoIdleNow() {}

void CPed::LeaveLeader() {}

void CPed::PlaySitInVehicleAnim(CVehicle*, bool) {}

void CPed::ResetTurnRate() {}

void CPed::RestoreWeaponAfterVehicle() {}

void CPed::SetObjectiveWithPoint(ePedObjective, const CVector&) {}

void CPed::SetObjectiveWithPointAndRadius(ePedObjective, const CVector&, float) {}

void CPed::SetObjectiveWithRoute(ePedObjective, int16_t, ScriptRouteMode) {}

void CPed::UpdateEntryPhase() {}

void CPed::OnRollDoorAnimDone(CAnimAssoc*, void*) {}

CVector CPed::GetVehicleDoorPosition(CVehicle*, eVehicleDoorId, const CPed*) {
    return {};
}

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

ePedState CPed::GetStateOfEntity(const CEntity*) {
    return {};
}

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

void CPed::ClearRoute() {}

void CPed::CollideWithPed(CPed*) {}

void CPed::DetachWeaponModel(int) {}

void CPed::EndFight(FightExit) {}

void CPed::EvasiveAnimDone(CAnimAssoc*, void*) {}

void CPed::GlanceAtWomen() {}

bool CPed::IsHeadingAlignedWith(const CEntity*, float) const {
    return false;
}

void CPed::JumpTakeOffAnimDone(CAnimAssoc*, void*) {}

void CPed::LoadFightMoveTable(CFightMove*) {}

void CPed::LookAtExpensiveCar() {}

void CPed::ProcessAttack() {}

void CPed::LeaveVehicleAnimDone(CAnimAssoc*, void*) {}

void CPed::ProcessChat() {}

void CPed::ProcessFight() {}

void CPed::ProcessFlee(const CVector2D&) {}

void CPed::ProcessFollowRoute() {}

void CPed::ProcessGoToVehicle() {}

void CPed::ProcessIdle() {}

void CPed::ProcessPhoneCall() {}

void CPed::ProcessWaitAtSpot() {}

void CPed::ProcessWaitAtVehicleDoor() {}

void CPed::ProcessWander() {}

void CPed::ReactToShooter(CPed*) {}

void CPed::RemoveAllWeapons(bool) {}

void CPed::RunObjective() {}

void CPed::ServiceSpeech() {}

void CPed::SetLookAtEntity(CEntity*, bool, bool) {}

bool CPed::StartRouteTo(const CVector&, ePedGait, CEntity*, CEntity*, uint32_t, float) {
    return false;
}

void CPed::StartTimedWait(ePedTimedWait, std::optional<uint32_t>, bool) {}

void CPed::StopAiming() {}

bool CPed::TurnTowardsLookTarget() {
    return false;
}

void CPed::UpdateAim() {}

void CPed::UpdateAimAnim() {}

void CPed::UpdateCrouchAnim() {}

void CPed::UpdateInVehicleAnims() {}

void CPed::UpdateLook() {}

void CPed::UpdateSeekVehicleObjective() {}

void CPed::UpdateTimedWait() {}

void CPed::UpdateTrainBoarding() {}

void CPed::UpdateTrainLeaving() {}
