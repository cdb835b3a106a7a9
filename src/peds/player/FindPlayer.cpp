/*
 * Answers where the player is, how fast he moves, which way he faces and what he rides.
 * ControlledEntity picks the body that stands for a player, his occupied vehicle before his ped,
 * and position and speed are read from that body, or are a default CVector without a ped. The
 * focus point and heading look further: a remote vehicle comes before the player, and the camera
 * can stand in for him.
 */
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"

std::array<CPlayerInfo, kNumPlayers> gPlayers;

namespace {

CPhysical* ControlledEntity(const CPlayerInfo& player) {
    if (player.ped == nullptr) {
        return nullptr;
    }
    if (CVehicle* vehicle = player.ped->OccupiedVehicle()) {
        return vehicle;
    }
    return player.ped;
}

} // namespace

CVector CPlayerInfo::GetPosition() const {
    const CPhysical* entity = ControlledEntity(*this);
    return entity != nullptr ? entity->GetPosition() : CVector();
}

CVector CPlayerInfo::GetSpeed() const {
    const CPhysical* entity = ControlledEntity(*this);
    return entity != nullptr ? entity->moveSpeed : CVector();
}

// The null test matters when there is no player ped: null would otherwise equal null and yield a
// player.
CPlayerInfo* GetPlayerInfoOfPed(const CPed* ped) {
    return ped != nullptr && ped == GetCurrentPlayerPed() ? &GetCurrentPlayerInfo() : nullptr;
}

CVehicle* GetCurrentPlayerVehicle() {
    const CPlayerPed* ped = GetCurrentPlayerPed();
    return ped != nullptr ? ped->OccupiedVehicle() : nullptr;
}

CVehicle* GetCurrentPlayerTrain() {
    CVehicle* vehicle = GetCurrentPlayerVehicle();
    return vehicle != nullptr && vehicle->IsTrain() ? vehicle : nullptr;
}

CPhysical* GetCurrentPlayerEntity() {
    return ControlledEntity(GetCurrentPlayerInfo());
}

CVector GetCurrentPlayerPosition() {
    return GetCurrentPlayerInfo().GetPosition();
}

CVector GetCurrentPlayerVelocity() {
    return GetCurrentPlayerInfo().GetSpeed();
}

CVector GetPlayerFocusPoint(int playerIndex) {
    const CPlayerInfo& player = gPlayers[playerIndex];
    if (gFocusOnCamera) {
        return gCamera.GetPosition();
    }
    return player.remoteVehicle ? player.remoteVehicle->GetPosition() : player.GetPosition();
}

CVector GetCurrentPlayerFocusPoint() {
    return GetPlayerFocusPoint(kCurrentPlayerIndex);
}

float GetCurrentPlayerHeading() {
    const CPlayerInfo& player = GetCurrentPlayerInfo();
    if (player.remoteVehicle) {
        return player.remoteVehicle->GetForward().Heading();
    }
    const CPlayerPed* ped = player.ped;
    if (ped == nullptr) {
        return 0.0f;
    }
    // On his way to a vehicle the radar keeps to what the camera follows.
    const CEntity* followed = gCamera.m_target;
    // The camera's target counts only while he is on foot with an objective vehicle that the
    // camera is not already following.
    if (!ped->inVehicle && followed != nullptr && ped->objective.vehicle && followed != ped->objective.vehicle.Get()) {
        return followed->GetForward().Heading();
    }
    // The ped is not null here, so ControlledEntity has an entity to return.
    return ControlledEntity(player)->GetForward().Heading();
}
