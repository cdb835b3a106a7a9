// Finding peds, vehicles and pickups in a part of the map, and claiming peds found there for the mission.
//
// The pools are searched from their last slot down; slot 0 is never looked at.

#include "gameplay/pickups/PickupSystem.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/ScriptQueries.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/objects/Object.h"

namespace {

/// A claimed ped stands no further above or below the player than this.
constexpr float kClaimHeightRange = 5.0f;

bool IsWithinClaimHeight(const CPed& ped, const CVector& player) {
    const float z = ped.GetPosition().z;
    return z >= player.z - kClaimHeightRange && z <= player.z + kClaimHeightRange;
}

/// Neither fading away, leaving the world nor waiting: the claims of both kinds pass over such peds.
bool IsFreeToClaim(const CPed& ped) {
    return !ped.flags.Test(EntityFlag::RemoveFromWorld) && !ped.pedFlags.Test(PedFlag::FadingOut) &&
           ped.waitKind == ePedTimedWait::None;
}

/// A ped of the traffic that a mission may take over for a while.
bool IsIdleRandomPed(const CPed& ped) {
    return CPools::GetPedHandle(&ped) != CScriptEngine::LastClaimedPed && ped.createdBy == ePedCreationType::Random &&
           ped.IsAliveAndActive() && IsFreeToClaim(ped) && !ped.pedFlags.Test(PedFlag::LeftAttractor) &&
           !ped.HasAttractor() && !ped.pedFlags.Test(PedFlag::IsLeader) && ped.leader == nullptr;
}

int32_t Claim(const CScriptThread& thread, CPed* ped) {
    if (ped == nullptr) {
        return kNoScriptHandle;
    }
    CScriptEngine::LastClaimedPed = CPools::GetPedHandle(ped);
    ClaimPedForMission(thread, *ped);
    return CScriptEngine::LastClaimedPed;
}

void ClaimRandomPedInAreaByType(CScriptThread& thread, CVector2D corner1, CVector2D corner2, bool civilians, bool gangs,
                                bool criminals, int32_t& result) {
    const CVector player = GetCurrentPlayerPosition();
    CPed* found = nullptr;
    for (CPed* ped : CPools::PedPool->Descending()) {
        if (IsIdleRandomPed(*ped) && CScriptEngine::IsPedTypeAllowed(ped->pedType, civilians, gangs, criminals) &&
            ped->InsideRect(corner1.x, corner1.y, corner2.x, corner2.y) && IsWithinClaimHeight(*ped, player)) {
            found = ped;
            break;
        }
    }
    result = Claim(thread, found);
}

/// Any ped at all, even one that the script has already: only its place and its state count.
void ClaimAnyPedInArea(CScriptThread& thread, CVector2D corner1, CVector2D corner2, int32_t& result) {
    const CVector player = GetCurrentPlayerPosition();
    CPed* found = nullptr;
    for (CPed* ped : CPools::PedPool->Descending()) {
        if (IsFreeToClaim(*ped) && ped->InsideRect(corner1.x, corner1.y, corner2.x, corner2.y) &&
            IsWithinClaimHeight(*ped, player)) {
            found = ped;
            break;
        }
    }
    result = Claim(thread, found);
}

/// A car or bike of the traffic; a negative model stands for any. The vehicle is not claimed.
void GetRandomVehicleInArea(CVector2D corner1, CVector2D corner2, int32_t model, int32_t& result) {
    result = kNoScriptHandle;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        const eHandlingClass kind = vehicle->GetHandlingClass();
        if ((kind == eHandlingClass::Car || kind == eHandlingClass::Bike) &&
            (model < 0 || vehicle->modelIndex == model) && vehicle->creationType == eVehicleCreationType::Random &&
            vehicle->InsideRect(corner1.x, corner1.y, corner2.x, corner2.y)) {
            result = CPools::GetVehicleHandle(vehicle);
            return;
        }
    }
}

void GetVehicleInArea(CVector2D corner1, CVector2D corner2, int32_t& result) {
    result = kNoScriptHandle;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle->InsideRect(corner1.x, corner1.y, corner2.x, corner2.y)) {
            result = CPools::GetVehicleHandle(vehicle);
            return;
        }
    }
}

void UnlockVehiclesInArea(CVector2D corner1, CVector2D corner2) {
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle->InsideRect(corner1.x, corner1.y, corner2.x, corner2.y)) {
            vehicle->doorLock = eDoorLock::Unlocked;
        }
    }
}

/// Within the box of the player's position give or take the reach on each axis. While he drives or rides, his
/// position is that of his vehicle.
bool IsPedOfModelNearPlayer3D(CPlayerPed& player, CVector reach, int32_t model1, int32_t model2) {
    const CVector centre = VehicleOrPed(player).GetPosition();
    const CVector low = centre - reach;
    const CVector high = centre + reach;
    for (CPed* ped : CPools::PedPool->Descending()) {
        if ((ped->modelIndex == model1 || ped->modelIndex == model2) &&
            ped->InsideBox(low.x, low.y, low.z, high.x, high.y, high.z)) {
            return true;
        }
    }
    return false;
}

/// The first pickup in the table that lies near and shows an object; -1 when there is none.
void GetWeaponTypeOfNearPickup(GroundPoint point, float radius, int32_t& result) {
    result = kNoScriptHandle;
    for (int index = 0; index < CPickupSystem::kNumPickups; ++index) {
        const CPickup* pickup = CPickupSystem::Get(index);
        if (pickup->type != ePickupType::None && pickup->object != nullptr &&
            Distance(pickup->position, point) < radius) {
            result = CPickupSystem::WeaponTypeOfModel(pickup->object->modelIndex);
            return;
        }
    }
}

} // namespace

void AddAreaSearchCommands(ScriptCommandTable& table) {
    table.Add(1347, "GetRandomVehicleInArea", GetRandomVehicleInArea);
    table.Add(1357, "IsPedOfModelNearPlayer3D", IsPedOfModelNearPlayer3D);
    table.Add(1428, "ClaimRandomPedInAreaByType", ClaimRandomPedInAreaByType);
    table.Add(1430, "UnlockVehiclesInArea", UnlockVehiclesInArea);
    table.Add(1487, "GetWeaponTypeOfNearPickup", GetWeaponTypeOfNearPickup);
    table.Add(1494, "ClaimAnyPedInArea", ClaimAnyPedInArea);
    table.Add(1495, "GetVehicleInArea", GetVehicleInArea);
}
