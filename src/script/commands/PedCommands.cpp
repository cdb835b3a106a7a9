// Making, moving and deleting peds, sending them somewhere, and asking how they are.

#include "base/Random.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/ScriptQueries.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"

namespace {

/// A new ped's origin is put this far above the given point.
constexpr float kNewPedLift = 1.0f;
// Directions run from 0 to 7.
constexpr uint32_t kNumWanderDirections = 8;
// Used when the script gives a radius of zero or less.
constexpr float kDefaultArrivalRadius = 20.0f;
// Just under 17 minutes.
constexpr uint32_t kRouteTimeLimitMs = 999'999;

void CreatePed(CScriptThread& thread, int32_t type, int32_t model, GroundPoint point, int32_t& result) {
    // Set first, so that the script gets a definite "no ped" handle when NewMissionPed returns
    // null.
    result = kNoScriptHandle;
    if (CPed* ped = NewMissionPed(type, model)) {
        // A point at height 10 is passed on as 11. The ped is placed before it is handed to the
        // script.
        PlaceNewEntity(thread, *ped, point + CVector(0.0f, 0.0f, kNewPedLift));
        result = AddScriptEntity(thread, *ped);
    }
}

void SeatAsDriver(CPed& ped, CVehicle& vehicle) {
    ped.SetState(ePedState::InVehicle);
    // The link is kept on both sides: the vehicle knows its driver and the ped its vehicle. Code
    // that undoes one must undo the other.
    vehicle.driver = &ped;
    ped.vehicle = &vehicle;
    ped.inVehicle = true;
    vehicle.status = EntityStatus::Physics;
    // A boat keeps the mission it already has.
    if (!vehicle.IsBoat()) {
        vehicle.drivingAI.mission = eDrivingMission::Cruise;
    }
    vehicle.vehicleFlags.Set(VehicleFlag::EngineOn);
    // The seated ped is inside the vehicle's own volume, so its collision is switched off.
    ped.flags.Clear(EntityFlag::Collidable);
    ped.PlaySitInVehicleAnim(&vehicle, true);
}

void CreatePedInsideVehicle(CScriptThread& thread, CVehicle& vehicle, int32_t type, int32_t model, int32_t& result) {
    result = kNoScriptHandle;
    if (CPed* ped = NewMissionPed(type, model)) {
        if (vehicle.vehicleFlags.Test(VehicleFlag::Bus)) {
            ped->pedFlags.Clear(PedFlag::DrawnInVehicle);
        }
        ped->SetPosition(vehicle.GetPosition());
        ped->SetHeading(0.0f);
        // A new ped may already be following a route. It is dropped here, before seating
        // overwrites the state that tells of it.
        if (ped->state == ePedState::FollowRoute) {
            ped->ClearRoute();
        }
        SeatAsDriver(*ped, vehicle);
        result = AddScriptEntity(thread, *ped);
    }
}

void DeletePed(CScriptThread& thread, int32_t handle) {
    CScriptEngine::DeletePed(CPools::GetPedFromHandle(handle));
    // The command takes the bare handle and not a ped, so the script's cleanup entry is dropped
    // even when the handle no longer leads to one.
    ForgetScriptEntity(thread, CleanupKind::Ped, handle);
}

void SetPedCoordinates(CPed& ped, GroundPoint point) {
    const CVector position = TeleportAndClearPlace(VehicleOrPed(ped), point);
    // A ped in a vehicle was moved together with that vehicle, and its followers are left where
    // they are.
    if (ped.OccupiedVehicle() != nullptr) {
        return;
    }
    // Only the first numNearbyPeds entries count, and one of them may still be null. Followers
    // outside this list are not brought along. Those in it all go to the same position, then each
    // looks for a free spot.
    for (CPed* other : std::span(ped.nearbyPeds).first(ped.numNearbyPeds)) {
        if (other != nullptr && other->leader == &ped) {
            other->Teleport(position);
            other->FindFreeSpotNearby();
        }
    }
}

void SetPedWander(CPed& ped, uint32_t direction) {
    ped.ResetToNoState();
    // 3 is used as given. 8 or more picks a random direction, and so does -1, which is a huge
    // number once unsigned.
    ped.StartWandering(direction < kNumWanderDirections ? static_cast<int>(direction)
                                                        : Random_Below(kNumWanderDirections - 1));
}

void SetPedGotoCoordinates(CPed& ped, GroundPoint point, float radius, int32_t run) {
    // A ped that is fighting or unable to act ignores the order and keeps its state.
    if (ped.state == ePedState::Attack || ped.state == ePedState::Fight || !ped.IsAliveAndActive()) {
        return;
    }
    ped.ResetToNoState();
    // No wait left from earlier may hold up the new route.
    ped.waitEnd = 0;
    ped.StartRouteTo(point, run == 1 ? ePedGait::Run : ePedGait::Walk, nullptr, nullptr, kRouteTimeLimitMs,
                     radius > 0.0f ? radius : kDefaultArrivalRadius);
}

void SetPedStandStill(CPed& ped) {
    // Otherwise IsPedObjectivePassed could report the success of the previous objective as that of
    // this one.
    ped.pedFlags.Clear(PedFlag::ObjectivePassed);
    ped.SetObjective(ePedObjective::StandStill);
}

void ClearPedObjective(CPed& ped) {
    ped.pedFlags.Clear(PedFlag::ObjectivePassed);
    ped.DropObjective();
}

bool IsPedDead(CPed* ped) {
    // A missing ped counts as dead. One falling out of a vehicle does too, although
    // IsPedStillAlive may answer true for it at the same moment.
    return ped == nullptr || ped->IsDyingOrDead() || ped->objective.current == ePedObjective::FallOutOfVehicle;
}

void GiveWeaponToPed(CPed& ped, ScriptIndex<kNumWeaponTypes> type, int32_t ammo) {
    ped.AddWeaponAmmo(static_cast<WeaponType>(type.value), ammo);
}

} // namespace

void AddPedCommands(ScriptCommandTable& table) {
    table.Add(154, "CreatePed", CreatePed);
    table.Add(302, "CreatePedInsideVehicle", CreatePedInsideVehicle);
    table.Add(155, "DeletePed", DeletePed);
    table.Add(160, "GetPedCoordinates",
              [](CPed& ped, CVector& position) { position = VehicleOrPed(ped).GetPosition(); });
    table.Add(161, "SetPedCoordinates", SetPedCoordinates);

    table.Add(156, "SetPedWander", SetPedWander);
    table.Add(158, "SetPedGotoCoordinates", SetPedGotoCoordinates);
    table.Add(159, "SetPedStandStill", SetPedStandStill);
    table.Add(289, "ClearPedObjective", ClearPedObjective);
    table.Add(299, "IsPedObjectivePassed", [](CPed& ped) { return ped.pedFlags.Test(PedFlag::ObjectivePassed); });

    table.Add(162, "IsPedStillAlive", [](CPed& ped) { return !ped.IsDyingOrDead(); });
    table.Add(285, "IsPedDead", IsPedDead);
    table.Add(281, "GiveWeaponToPed", GiveWeaponToPed);
    // Bits are added to the mask; those from earlier calls remain.
    table.Add(287, "AddPedThreatSearch", [](CPed& ped, uint32_t mask) { ped.threat.mask |= mask; });
    table.Add(296, "HasPedSpottedPlayer", [](CPed& ped, CPlayerPed& player) { return ped.HasClearViewOf(&player); });
}
