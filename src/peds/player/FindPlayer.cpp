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

CVector GetCurrentPlayerFocusPoint() {
    return GetPlayerFocusPoint(kCurrentPlayerIndex);
}
