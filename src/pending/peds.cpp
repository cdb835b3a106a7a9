#include "peds/CopPed.h"
#include "peds/player/PlayerInfo.h"
// Stand-ins for pedestrian and player behaviour that is not written yet.

#include "peds/player/PlayerInfo.h"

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

void CPlayerInfo::Reset() {}

void CPlayerInfo::Tick() {}
