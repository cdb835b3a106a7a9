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

CCivilianPed::CCivilianPed(ePedType kind, int) : CPed(kind) {}
void CCivilianPed::UpdateControl() {}

CCopPed::CCopPed(CopKind kind, int) : CPed(ePedType::Cop), copKind(kind) {}
CCopPed::~CCopPed() = default;
void CCopPed::UpdateControl() {}

void CPed::AddWeaponAmmo(WeaponType, int) {}

CEmergencyPed::CEmergencyPed(ePedType kind) : CPed(kind) {}
void CEmergencyPed::UpdateControl() {}

CPlayerPed::CPlayerPed() : CPed(ePedType::Player1) {}
CPlayerPed::~CPlayerPed() = default;
void CPlayerPed::UpdateControl() {}

bool CPlayerPed::CanTakeWeapon(WeaponType, bool) const {
    return false;
}

CVector GetPlayerFocusPoint(int playerIndex) {
    return gPlayers[playerIndex].GetPosition();
}
float GetCurrentPlayerHeading() {
    return 0.0f;
}

bool CPed::IsPresentInWorld(const CPed*) {
    return false;
}

void CPed::UpdateAttachedPosition() {}

void CPed::UpdateBeingPulledOut() {}

void CPed::UpdateLeavingVehicle() {}

void CPed::UpdateEntryPhase() {}

void CPed::UpdatePlayerTrainPhase() {}

void CPed::PlaceOnSeat() {}

void CPed::AbortEnterVehicle() {}

void CPed::SetKnockedDown(int32_t, AnimId, bool) {}

HitQuadrant CPed::GetHitQuadrant(const CVector2D&) const {
    return HitQuadrant::Front;
}

bool CPed::ApplyWeaponDamage(CEntity*, WeaponType, HitPart, HitQuadrant, float) {
    return false;
}

void CPed::SetObjective(ePedObjective) {}

void CPed::LearnThreatFrom(CEntity*) {}

void CPed::GoIdle() {}

void CPed::SetFleeFromPoint(const CVector2D&, int32_t) {}

void CCopPed::LeavePursuit() {}

void CPed::SetStateDead() {}

void CPlayerInfo::Reset() {}

void CPlayerPed::RaiseWantedLevel(int) {}

void CPed::RequestSpeech(SpeechPhrase) {}

void CPlayerInfo::Tick() {}

void CGangTable::Init() {}

void CPed::InitData() {}

int CPed::AddWeapon(WeaponType, int32_t) {
    return kUnarmedSlot;
}

int CPed::GetWeaponSlot(WeaponType) {
    return kUnarmedSlot;
}

void CPed::SetTargetEntity(CEntity*) {}

void CPed::StartDying(AnimId, float, float) {}

void CPed::SetObjectiveWithTarget(ePedObjective, CEntity*) {}

bool CPlayerPed::FindTargetOnScreen(bool, float, float) {
    return false;
}

bool CPlayerPed::IsTargetLocked() const {
    return false;
}

bool CPlayerInfo::FindVehicleInReach() {
    return false;
}

void CWantedState::SetLevelAndCap(int) {}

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
