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

CPed::CPed(ePedType kind) : pedType(kind) {
    type = EntityType::Ped;
}
CPed::~CPed() = default;
void CPed::SetModelIndex(int index) {
    CPhysical::SetModelIndex(index);
}
void CPed::UpdateControl() {}
void CPed::Teleport(CVector) {}
void CPed::KillPedWithCar(CVehicle*, float) {}
void CPed::LeaveRoute() {}
void CPed::BeforeDraw() {}
void CPed::Draw() {}
bool CPed::PrepareLighting() {
    return false;
}
void CPed::RestoreLighting(bool) {}
void CPed::ScheduleRemoval() {}
int CPed::CollideWithEntity(CEntity&, CContactBuffer&) {
    return 0;
}
void CPed::SelectMoveAnim() {}

void CPed::FinishAttack() {}

void CPed::RevertObjective() {}

void CPed::ClearFightAndAim() {}

CCivilianPed::CCivilianPed(ePedType kind, int) : CPed(kind) {}
void CCivilianPed::UpdateControl() {}

void CPed::StopDucking(bool) {}

CCopPed::CCopPed(CopKind kind, int) : CPed(ePedType::Cop), copKind(kind) {}
CCopPed::~CCopPed() = default;
void CCopPed::UpdateControl() {}

void CPed::RevertState() {}

void CPed::HoldLook(uint32_t) {}

void CPed::AddWeaponAmmo(WeaponType, int) {}

CEmergencyPed::CEmergencyPed(ePedType kind) : CPed(kind) {}
void CEmergencyPed::UpdateControl() {}

bool CPed::IsPresentInWorld(const CPed*) {
    return false;
}

void CPed::UpdateAttachedPosition() {}

void CPed::UpdateBeingPulledOut() {}

void CPed::ArriveAtVehicleDoor(CVehicle*) {}

void CPed::StartFight(uint8_t) {}

bool CPed::StartWandering(int) {
    return false;
}

void CPed::UpdateLeavingVehicle() {}

bool CPed::ProcessSeek() {
    return false;
}

bool CPed::HasClearViewOf(const CEntity*, bool) const {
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

void CPed::SetKnockedDown(int32_t, AnimId, bool) {}

HitQuadrant CPed::GetHitQuadrant(const CVector2D&) const {
    return HitQuadrant::Front;
}

bool CPed::ApplyWeaponDamage(CEntity*, WeaponType, HitPart, HitQuadrant, float) {
    return false;
}

void CPed::SetObjective(ePedObjective) {}

void CPed::StepOutOfVehicle(CVehicle*) {}

void CPed::LearnThreatFrom(CEntity*) {}

void CPed::GetTargetExtents(CVector&, CVector&, bool) const {}

void CPed::GoIdle() {}

void CPed::StartAttack(CEntity*) {}

void CPed::ResetTurnRateAnimCB(CAnimAssoc*, void*) {}

void CPed::SetFleeFromPoint(const CVector2D&, int32_t) {}

void CPed::EvadeVehicle(CEntity*, bool) {}

void CCopPed::LeavePursuit() {}

void CPed::UpdateNearbyPeds() {}

void CPed::SetStateDead() {}

bool CPedPopulation::IsModelInSetA(int) {
    return false;
}

void CPed::SetSeekEmptyVehicle(CVehicle*) {}

bool CPedPopulation::IsModelInSetB(int) {
    return false;
}

bool CPed::SnapToGround(CVector&, bool) {
    return false;
}

void CPed::RequestSpeech(SpeechPhrase) {}

void CGangTable::Init() {}

CVector CPed::GetBonePosition(PedBodyPart) const {
    return {};
}

void CPed::DropObjective() {}

void CPed::BlendOutWeaponAnims(WeaponType, float) {}

void CPed::InitData() {}

int CPed::AddWeapon(WeaponType, int32_t) {
    return kUnarmedSlot;
}

int CPed::GetWeaponSlot(WeaponType) {
    return kUnarmedSlot;
}

void CPed::SetTargetEntity(CEntity*) {}

void CPed::StartDying(AnimId, float, float) {}

void CPed::SetAimWeapon(CEntity*) {}

void CPed::PlayerLandAnimDone(CAnimAssoc*, void*) {}

bool CPed::IsPositionClear(const CVector&, float, int, CEntity**) {
    return false;
}

void CPed::SetObjectiveWithTarget(ePedObjective, CEntity*) {}

void CPed::StartJump() {}

void CPed::SetFleeFromEntity(CEntity*, int) {}

void CPed::StorePreviousState() {}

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
