// Making, moving and deleting vehicles, giving their drivers orders, and asking who sits in them.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Boat.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"
#include "world/ZoneTable.h"

namespace {

constexpr int8_t kNewBoatSpeed = 20;
constexpr int8_t kNewCarSpeed = 9;
/// From a handling record's top speed to a cruise speed.
constexpr float kCruiseSpeedPerTopSpeed = 60.0f;

CVehicle* NewMissionVehicle(int32_t model) {
    constexpr eVehicleCreationType kMission = eVehicleCreationType::Mission;
    if (!CVehicle::CanBeBuilt(model) || !IsModelReady(model)) {
        return nullptr;
    }
    if (CModelInfoStore::IsBoatModel(model)) {
        return new CBoat(model, kMission);
    }
    if (CModelInfoStore::IsBikeModel(model)) {
        auto* bike = new CBike(model, kMission);
        if (bike != nullptr) {
            bike->bikeFlags.Set(BikeFlag::OnStand);
        }
        return bike;
    }
    return new CAutomobile(model, kMission);
}

void ParkOnRoad(CVehicle& vehicle) {
    CDrivingAI::StartRouteFromNearestNode(vehicle);
    vehicle.drivingAI.style = eDrivingStyle::Careful;
    vehicle.drivingAI.incomingLane = 0;
    vehicle.drivingAI.outgoingLane = 0;
    vehicle.vehicleFlags.Clear(VehicleFlag::EngineOn);
    vehicle.vehicleFlags.Set(VehicleFlag::TheftReported);
    vehicle.level = static_cast<uint8_t>(CZoneTable::FindLevelAtPoint(vehicle.GetPosition()));
}

void CreateVehicle(CScriptThread& thread, int32_t model, GroundPoint point, int32_t& result) {
    result = kNoScriptHandle;
    CVehicle* vehicle = NewMissionVehicle(model);
    if (vehicle == nullptr) {
        return;
    }
    PlaceNewEntity(thread, *vehicle, RaiseOntoBase(*vehicle, point));
    vehicle->status = EntityStatus::Abandoned;
    vehicle->vehicleFlags.Set(VehicleFlag::KeptByScript);
    if (!vehicle->IsBoat()) {
        ParkOnRoad(*vehicle);
    }
    CDrivingAI& driving = vehicle->drivingAI;
    driving.mission = eDrivingMission::None;
    driving.tempAction = eTempAction::None;
    driving.cruiseSpeed = vehicle->IsBoat() ? kNewBoatSpeed : kNewCarSpeed;
    driving.currentSpeed = driving.cruiseSpeed;
    result = AddScriptEntity(thread, *vehicle);
}

void DeleteVehicle(CScriptThread& thread, int32_t handle) {
    if (CVehicle* vehicle = CPools::GetVehicleFromHandle(handle)) {
        DeleteFromWorld(*vehicle);
    }
    ForgetScriptEntity(thread, CleanupKind::Vehicle, handle);
}

/// After a move, the way to the mission's goal is another one.
void PlanRouteAgain(CVehicle& vehicle) {
    const CDrivingAI& driving = vehicle.drivingAI;
    switch (driving.mission) {
    case eDrivingMission::Cruise:
        CDrivingAI::StartRouteFromNearestNode(vehicle);
        break;
    case eDrivingMission::RamPlayerByRoad:
    case eDrivingMission::RamPlayerDirect:
    case eDrivingMission::BlockPlayerByRoad:
    case eDrivingMission::BlockPlayerDirect:
    case eDrivingMission::BlockPlayerWaiting:
        CDrivingAI::SetRouteToPoint(vehicle, GetCurrentPlayerPosition());
        break;
    case eDrivingMission::GotoPointByRoad:
    case eDrivingMission::GotoPointDirect:
    case eDrivingMission::GotoPointExactByRoad:
    case eDrivingMission::GotoPointExactDirect:
        CDrivingAI::SetRouteToPoint(vehicle, driving.target);
        break;
    case eDrivingMission::FollowByRoad:
    case eDrivingMission::FollowDirect:
    case eDrivingMission::EscortByRoad:
    case eDrivingMission::EscortDirect:
    case eDrivingMission::EscortWaiting:
        if (driving.targetEntity != nullptr) {
            CDrivingAI::SetRouteToPoint(vehicle, driving.targetEntity->GetPosition());
        }
        break;
    default:
        break;
    }
}

void SetVehicleCoordinates(CVehicle& vehicle, GroundPoint point) {
    vehicle.flags.Clear(EntityFlag::AtRest);
    TeleportAndClearPlace(vehicle, point);
    if (!vehicle.IsBoat()) {
        PlanRouteAgain(vehicle);
    }
}

void SetVehicleMission(CVehicle& vehicle, eDrivingMission mission) {
    if (vehicle.drivingAI.mission != mission) {
        vehicle.drivingAI.mission = mission;
        vehicle.drivingAI.stuckTimer = CFrameTimer::gameTime;
    }
    vehicle.vehicleFlags.Set(VehicleFlag::EngineOn);
}

void DriveOff(CVehicle& vehicle, eDrivingMission mission) {
    SetVehicleMission(vehicle, mission);
    vehicle.drivingAI.cruiseSpeed = std::max<int8_t>(vehicle.drivingAI.cruiseSpeed, 1);
}

void VehicleGotoCoordinates(CVehicle& vehicle, GroundPoint point) {
    const bool isNear = CDrivingAI::SetRouteToPoint(vehicle, RaiseOntoBase(vehicle, point)) != 0;
    vehicle.status = EntityStatus::Physics;
    DriveOff(vehicle, isNear ? eDrivingMission::GotoPointDirect : eDrivingMission::GotoPointByRoad);
}

void VehicleWanderRandomly(CVehicle& vehicle) {
    CDrivingAI::StartRouteFromNearestNode(vehicle);
    DriveOff(vehicle, eDrivingMission::Cruise);
    vehicle.drivingAI.stuckTimer = CFrameTimer::gameTime;
}

void SetVehicleCruiseSpeedCapped(CVehicle& vehicle, float speed) {
    if (vehicle.handling != nullptr) {
        speed = std::min(speed, vehicle.handling->gearBox.topSpeed * kCruiseSpeedPerTopSpeed);
    }
    vehicle.drivingAI.cruiseSpeed = SaturatingCast<int8_t>(speed);
}

bool IsVehicleStillAlive(CVehicle& vehicle) {
    return !vehicle.IsWrecked() && (vehicle.IsBoat() || !vehicle.physicsFlags.Test(PhysicsFlag::InWater));
}

bool IsVehicleDead(CVehicle* vehicle) {
    return vehicle == nullptr || vehicle->IsWrecked() || vehicle->stateFlags.Test(VehicleStateFlag::Drowning);
}

// A mission keeps hold of the one vehicle that it last found somebody in.

void ReleaseStoredVehicle() {
    CVehicle* vehicle = CPools::GetVehicleFromHandle(CScriptEngine::StoredCarHandle);
    if (vehicle == nullptr) {
        return;
    }
    CTrafficManager::ForgetPlayerVehicle(vehicle);
    if (vehicle->creationType == eVehicleCreationType::Mission && CScriptEngine::StoredCarWasTaken) {
        CScriptEngine::SetCreationType(*vehicle, eVehicleCreationType::Random);
        vehicle->vehicleFlags.Clear(VehicleFlag::KeptByScript);
        CScriptEngine::cleanupList.Remove(CleanupKind::Vehicle, CScriptEngine::StoredCarHandle);
    }
}

void TakeStoredVehicle(CVehicle& vehicle) {
    CScriptEngine::StoredCarWasTaken =
        vehicle.creationType == eVehicleCreationType::Random || vehicle.creationType == eVehicleCreationType::Parked;
    if (CScriptEngine::StoredCarWasTaken) {
        CScriptEngine::SetCreationType(vehicle, eVehicleCreationType::Mission);
        CScriptEngine::cleanupList.Add(CleanupKind::Vehicle, CScriptEngine::StoredCarHandle);
    }
}

/// Any other thread is told the vehicle that a mission stored last.
void StoreVehiclePedIsIn(CScriptThread& thread, CPed& ped, int32_t& result) {
    CVehicle* vehicle = ped.OccupiedVehicle();
    const int32_t handle = CPools::GetVehicleHandle(vehicle);
    if (thread.IsMission && handle != CScriptEngine::StoredCarHandle) {
        ReleaseStoredVehicle();
        CScriptEngine::StoredCarHandle = handle;
        if (vehicle != nullptr) {
            TakeStoredVehicle(*vehicle);
        }
    }
    result = CScriptEngine::StoredCarHandle;
}

void StoreVehiclePlayerIsIn(CScriptThread& thread, CPlayerPed& player, int32_t& result) {
    if (player.OccupiedVehicle() != nullptr) {
        StoreVehiclePedIsIn(thread, player, result);
    }
}

// `Ped` is CPed for a handle, and CPlayerPed for a player's index.

template <class Ped>
bool IsInVehicle(Ped& ped, CVehicle& vehicle) {
    return ped.OccupiedVehicle() == &vehicle;
}

template <class Ped>
bool IsInModel(Ped& ped, int32_t model) {
    const CVehicle* vehicle = ped.OccupiedVehicle();
    return vehicle != nullptr && vehicle->modelIndex == model;
}

template <class Ped>
bool IsInAnyVehicle(Ped& ped) {
    return ped.OccupiedVehicle() != nullptr;
}

} // namespace

void AddVehicleCommands(ScriptCommandTable& table) {
    table.Add(165, "CreateVehicle", CreateVehicle);
    table.Add(166, "DeleteVehicle", DeleteVehicle);
    table.Add(170, "GetVehicleCoordinates",
              [](CVehicle& vehicle, CVector& position) { position = vehicle.GetPosition(); });
    table.Add(171, "SetVehicleCoordinates", SetVehicleCoordinates);
    table.Add(378, "SetVehicleHeading",
              [](CVehicle& vehicle, float heading) { vehicle.SetHeading(DegToRad(heading)); });
    table.Add(172, "IsVehicleStillAlive", IsVehicleStillAlive);
    table.Add(286, "IsVehicleDead", IsVehicleDead);

    table.Add(167, "VehicleGotoCoordinates", VehicleGotoCoordinates);
    table.Add(168, "VehicleWanderRandomly", VehicleWanderRandomly);
    table.Add(169, "VehicleSetIdle", [](CVehicle& vehicle) { vehicle.drivingAI.mission = eDrivingMission::None; });
    table.Add(173, "SetVehicleCruiseSpeedCapped", SetVehicleCruiseSpeedCapped);
    table.Add(174, "SetVehicleDrivingStyle",
              [](CVehicle& vehicle, eDrivingStyle style) { vehicle.drivingAI.style = style; });
    table.Add(175, "SetVehicleMission", SetVehicleMission);

    table.Add(222, "StoreVehiclePedIsIn", StoreVehiclePedIsIn);
    table.Add(223, "StoreVehiclePlayerIsIn", StoreVehiclePlayerIsIn);
    table.Add(224, "IsPedInVehicle", IsInVehicle<CPed>);
    table.Add(225, "IsPlayerInVehicle", IsInVehicle<CPlayerPed>);
    table.Add(226, "IsPedInModel", IsInModel<CPed>);
    table.Add(227, "IsPlayerInModel", IsInModel<CPlayerPed>);
    table.Add(228, "IsPedInAnyVehicle", IsInAnyVehicle<CPed>);
    table.Add(229, "IsPlayerInAnyVehicle", IsInAnyVehicle<CPlayerPed>);
}
