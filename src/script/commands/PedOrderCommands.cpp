// Orders that the script gives peds and players: following, waiting, stealing and leaving vehicles, and warps into
// and out of them.

#include "peds/entry/VehicleDoors.h"
#include "peds/objectives/PedObjective.h"
#include "peds/player/PlayerPed.h"
#include "script/ClearPlace.h"
#include "script/CommandTable.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/AnimIds.h"
#include "vehicles/Vehicle.h"

#include <optional>

namespace {

constexpr float kIdleBlendDelta = 1.0f;
constexpr float kInstantBlendOut = 1000.0f;
/// The ratio at which a door that somebody was leaving through is left.
constexpr float kDoorShut = 0.0f;

void GiveObjective(CPed& ped, ePedObjective objective) {
    ped.pedFlags.Clear(PedFlag::ObjectivePassed);
    ped.SetObjective(objective);
}

void GiveObjectiveWithTarget(CPed& ped, ePedObjective objective, CEntity* target) {
    ped.pedFlags.Clear(PedFlag::ObjectivePassed);
    ped.SetObjectiveWithTarget(objective, target);
}

void SetPedFollowLeader(CPed& ped, CPed* leader, int32_t position) {
    GiveObjectiveWithTarget(ped, ePedObjective::FollowInFormation, leader);
    ped.SetFormationSlot(static_cast<FormationSlot>(position));
}

/// One who has lost touch with the leader follows nobody.
bool IsFollowing(const CPed& ped, const CPed* leader) {
    return ped.leader.Get() == leader && !ped.pedFlags.Test(PedFlag::FarFromLeader);
}

/// A negative duration leaves the end to the wait itself.
void StartPedTimedWait(CPed* ped, ePedTimedWait kind, int32_t durationMs) {
    if (ped != nullptr) {
        ped->StartTimedWait(kind, durationMs >= 0 ? std::optional(static_cast<uint32_t>(durationMs)) : std::nullopt);
    }
}

template <class Ped>
void WarpIntoVehicle(Ped& ped, CVehicle& vehicle) {
    ped.SetObjectiveWithTarget(ePedObjective::EnterAsDriver, &vehicle);
    ped.WarpIntoVehicle(&vehicle);
}

// ---- Out of a vehicle to a point ----

void LeaveSeat(CPed& ped, CVehicle& vehicle) {
    if (vehicle.vehicleFlags.Test(VehicleFlag::Bus)) {
        ped.pedFlags.Set(PedFlag::DrawnInVehicle);
    }
    if (!vehicle.IsDriver(&ped)) {
        vehicle.UnseatPassenger(&ped);
        return;
    }
    vehicle.ClearDriver();
    vehicle.status = EntityStatus::Abandoned;
    vehicle.vehicleFlags.Clear(VehicleFlag::EngineOn);
    vehicle.drivingAI.cruiseSpeed = 0;
    vehicle.moveSpeed = {};
    vehicle.turnSpeed = {};
}

/// A door left half open by the way out is freed for others and swung shut. The bits freed are those that the way
/// out took: the door's own on a car, the pair of a saddle's side on a bike.
void FreeDoor(const CPed& ped, CVehicle& vehicle) {
    if (ped.doorId == eVehicleDoorId::None || ped.state == ePedState::PulledOut || ped.state == ePedState::GetOut) {
        return;
    }
    if (!vehicle.IsDoorClosed(DoorIndexOf(ped.doorId))) {
        vehicle.doorsGettingOut &= static_cast<uint8_t>(~ExitMaskOf(vehicle, ped.doorId));
        vehicle.OpenDoorFromAnimation(PartOfDoor(ped.doorId), AnimId::None, kDoorShut);
    }
}

void StandUpOnFoot(CPed& ped) {
    ped.BlendOutDriveAnims();
    ped.inVehicle = false;
    ped.vehicle = nullptr;
    ped.LeaveRoute();
    ped.SetState(ePedState::Idle);
    ped.flags.Set(EntityFlag::Collidable);
    ped.moveSpeed = {};
    ped.RestoreWeaponAfterVehicle();
    if (ped.specialAnim != nullptr) {
        ped.specialAnim->blendDelta = -kInstantBlendOut;
    }
    ped.ResumeAnims();
    ped.SetGait(ePedGait::None);
    ped.BlendAnim(AnimId::Idle, kIdleBlendDelta, ped.animGroup);
}

void WarpPedFromVehicleToPoint(CPed& ped, GroundPoint point) {
    if (CVehicle* vehicle = ped.OccupiedVehicle()) {
        LeaveSeat(ped, *vehicle);
        FreeDoor(ped, *vehicle);
    }
    StandUpOnFoot(ped);
    const CVector position = RaiseOntoBase(ped, point);
    ped.Teleport(position);
    RemoveEntitiesOverlapping(position, ped);
}

} // namespace

void AddPedOrderCommands(ScriptCommandTable& table) {
    table.Add(784, "SetPedFollowLeader", SetPedFollowLeader);
    table.Add(804, "IsPedFollowingLeader", [](CPed& ped, CPed* leader) { return IsFollowing(ped, leader); });
    table.Add(805, "IsPedFollowingPlayer", [](CPed& ped, CPlayerPed& player) { return IsFollowing(ped, &player); });
    table.Add(873, "HasPedClearViewOfPed", [](CPed& ped, CPed& other) { return ped.HasClearViewOf(&other); });
    table.Add(874, "SetPedWaitOnFoot", [](CPed& ped) { GiveObjective(ped, ePedObjective::WaitOnFoot); });
    table.Add(887, "StartPedTimedWait", StartPedTimedWait);
    table.Add(892, "SetPedStealVehicle", [](CPed& ped) { GiveObjective(ped, ePedObjective::StealVehicle); });
    table.Add(999, "SetPedVehicleObjective",
              [](CPed& ped) { GiveObjectiveWithTarget(ped, ePedObjective::LeaveVehicle, ped.vehicle.Get()); });

    table.Add(871, "WarpPedFromVehicleToPoint", WarpPedFromVehicleToPoint);
    table.Add(878, "WarpPlayerIntoVehicle", WarpIntoVehicle<CPlayerPed>);
    table.Add(879, "WarpPedIntoVehicle", [](CPed& ped, CVehicle& vehicle) {
        WarpIntoVehicle(ped, vehicle);
        ped.RevertObjective();
    });
}
