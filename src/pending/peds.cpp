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

void CPed::FinishAttack() {}

void CPed::RevertObjective() {}

void CPed::ClearFightAndAim() {}

void CPed::StopDucking(bool) {}

void CPed::AddWeaponAmmo(WeaponType, int) {}

void CPed::BeginBoardTrain(CVehicle*) {}

void CPed::UpdateAttachedPosition() {}

void CPed::UpdateBeingPulledOut() {}

void CPed::ArriveAtVehicleDoor(CVehicle*) {}

void CPed::StartFight(uint8_t) {}

bool CPed::FindTrainEntryPoint(CVehicle*, CVector&) {
    return false;
}

void CPed::UpdateLeavingVehicle() {}

void CPed::BlendOutDriveAnims() {}

bool CPed::FindFreeSpotNearby() {
    return false;
}

CVector CPed::GetFormationPosition() {
    return GetPosition();
}

void CPed::LeaveLeader() {}

void CPed::StartObjectiveTimer(uint32_t) {}

void CPed::PlaySitInVehicleAnim(CVehicle*, bool) {}

void CPed::AttachWeaponModel(int) {}

void CPed::RestoreWeaponAfterVehicle() {}

void CPed::SetObjectiveWithPoint(ePedObjective, const CVector&) {}

void CPed::SetObjectiveWithPointAndRadius(ePedObjective, const CVector&, float) {}

void CPed::SetObjectiveWithRoute(ePedObjective, int16_t, ScriptRouteMode) {}

void CPed::JumpIntoVehicle(CVehicle*) {}

void CPed::UpdateEntryPhase() {}

void CPed::PositionInVehicleDoor(PedDoorPlacement) {}

void CPed::OnRollDoorAnimDone(CAnimAssoc*, void*) {}

CVector CPed::GetVehicleDoorPosition(CVehicle*, eVehicleDoorId, const CPed*) {
    return {};
}

void CPed::UpdatePlayerTrainPhase() {}

void CPed::ReactToHit(CPed*, HitQuadrant, FightHitLevel) {}

bool CPed::ChooseFreeDoor(CVehicle*) {
    return false;
}

void CPed::ChooseDriverDoor(CVehicle*, CVector&) {}

void CPed::SelectWeapon(WeaponType) {}

void CPed::PlaceOnSeat() {}

void CPed::AbortEnterVehicle() {}

void CPed::SetWaitAtSpot(PedSpotKind, uint32_t, const CVector2D&, float, float) {}

void CPed::StartDucking() {}

void CPed::DelayNextAttack(uint32_t) {}

bool CPedAttractorRegistry::HasFreeSlot(const CModelEffect&) const {
    return false;
}

bool CPed::ApplyWeaponDamage(CEntity*, WeaponType, HitPart, HitQuadrant, float) {
    return false;
}

void CPed::SetObjective(ePedObjective) {}

void CPed::DelayNextShot(uint32_t) {}

void CPed::SelectWeaponSlot(int) {}

void CPed::SetObjectiveWithPointAndHeading(ePedObjective, const CVector&, float) {}

void CPed::StepOutOfVehicle(CVehicle*) {}

void CPed::RespondToAttacker(CEntity*) {}

ePedState CPed::GetStateOfEntity(const CEntity*) {
    return {};
}

void CPed::LearnThreatFrom(CEntity*) {}

CPedAttractor* CPedAttractorRegistry::AddPedToAttractor(CPed*, const CModelEffect&, const CMatrix&) {
    return nullptr;
}

void CPed::StartAttack(CEntity*) {}

bool CPedPopulation::IsModelInSetA(int) {
    return false;
}

void CPed::SetSeekEmptyVehicle(CVehicle*) {}

bool CPedPopulation::IsModelInSetB(int) {
    return false;
}

void CGangTable::Init() {}

void CPed::DropObjective() {}

void CPed::BlendOutWeaponAnims(WeaponType, float) {}

int CPed::AddWeapon(WeaponType, int32_t) {
    return kUnarmedSlot;
}

void CPed::SetAimWeapon(CEntity*) {}

void CPed::SetObjectiveWithTarget(ePedObjective, CEntity*) {}

void CPed::DragOutOccupant(CVehicle*) {}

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

void CPed::DetachWeaponModel(int) {}

void CPed::EndFight(FightExit) {}

void CPed::LoadFightMoveTable(CFightMove*) {}

void CPed::ProcessAttack() {}

bool CPed::ChoosePassengerDoor(CVehicle*, CVector&) {
    return false;
}

void CPed::LeaveVehicleAnimDone(CAnimAssoc*, void*) {}

void CPed::ProcessFight() {}

void CPed::ProcessWaitAtSpot() {}

void CPed::ReactToShooter(CPed*) {}

void CPed::RemoveAllWeapons(bool) {}

void CPed::RunObjective() {}

void CPed::UpdateAimAnim() {}

bool CPed::FindPathAroundVehicle(CVector&, CVehicle*) const {
    return false;
}

void CPed::UpdateCrouchAnim() {}

void CPed::UpdateInVehicleAnims() {}

bool CPedAttractorRegistry::IsEffectUsable(const CModelEffect&, const CMatrix&, const CPed*) const {
    return false;
}

void CPed::UpdateSeekVehicleObjective() {}

void CPed::UpdateTrainBoarding() {}

void CPed::EndWaitAtSpot() {}

void CPed::GiveDelayedWeapon(WeaponType, int) {}

void CPed::UpdateTrainLeaving() {}
