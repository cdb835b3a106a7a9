// What the script's commands have in common about peds: their groups, their types and their removal.

#include "peds/Ped.h"
#include "peds/population/PedPopulation.h"
#include "script/ScriptEngine.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <algorithm>

namespace {

// A vehicle takes one place here however many occupants it brings into the group.
constexpr size_t kMaxGroupCandidates = 64;

int32_t TakeGroupId() {
    int32_t& next = CScriptEngine::NextPedGroupId;
    // Returns the current id and moves on to the next. After INT32_MAX it starts again at 0,
    // because a negative id marks a free entry.
    return std::exchange(next, next == INT32_MAX ? 0 : next + 1);
}

void JoinGroup(int32_t group, const CPed* ped) {
    // Null is expected: empty seats and entities that are not peds end up here.
    if (ped == nullptr || ped->IsPlayer() || !ped->IsNotMissionPed() || ped->IsCop()) {
        return;
    }
    auto& entries = CScriptEngine::PedGroups;
    // An occupant is found both by itself and through its vehicle.
    const bool isMember = std::any_of(entries.begin(), entries.end(),
                                      [&](PedGroupEntry& entry) { return entry.GetMemberOf(group) == ped; });
    // Searched after the member check, because GetMemberOf can free an entry of this group on the
    // way. When all entries are taken, the ped is left out without notice. Membership in another
    // group is no obstacle, so a ped may be in several.
    const auto free =
        std::find_if(entries.begin(), entries.end(), [](const PedGroupEntry& entry) { return entry.groupId < 0; });
    if (!isMember && free != entries.end()) {
        *free = {group, CPools::GetPedHandle(ped)};
    }
}

void JoinOccupants(int32_t group, const CVehicle& vehicle) {
    // The driver goes first, so he is preferred to his passengers when few entries are left.
    JoinGroup(group, vehicle.driver);
    for (const CPed* passenger : vehicle.passengers) {
        JoinGroup(group, passenger);
    }
}

template <class Order>
void OrderGroup(int32_t group, Order order) {
    for (PedGroupEntry& entry : CScriptEngine::PedGroups) {
        if (CPed* ped = entry.GetMemberOf(group)) {
            // Cleared before the order, so that success with an earlier objective is not taken for
            // success with the new one.
            ped->pedFlags.Clear(PedFlag::ObjectivePassed);
            order(*ped);
        }
    }
}

void TakeOutOfVehicle(CPed& ped, CVehicle& vehicle) {
    // A passenger only gives up the seat; the vehicle's status, locks and pursuit change only when
    // the driver goes.
    if (!vehicle.IsDriver(&ped)) {
        vehicle.UnseatPassenger(&ped);
        return;
    }
    vehicle.ClearDriver();
    vehicle.status = EntityStatus::Abandoned;
    if (vehicle.doorLock == eDoorLock::LockedUntilLeft) {
        vehicle.doorLock = eDoorLock::Unlocked;
    }
    if (ped.IsCop() && vehicle.IsPoliceModel()) {
        vehicle.SetIsPursuer(false);
    }
}

} // namespace

// Null means either that the entry belongs to another group or that its ped no longer exists. In
// the second case the entry is reset as well, so merely asking can change the table.
CPed* PedGroupEntry::GetMemberOf(int32_t group) {
    if (groupId != group) {
        return nullptr;
    }
    CPed* ped = CPools::GetPedFromHandle(pedHandle);
    if (ped == nullptr) {
        *this = {};
    }
    return ped;
}

// Gathers peds on foot and the occupants of vehicles in range. The id is returned even when nobody
// joined, and orders to such a group do nothing.
int32_t CScriptEngine::MakeGroupNearPoint(const CVector& point, float radius) {
    const int32_t group = TakeGroupId();
    std::array<CEntity*, kMaxGroupCandidates> found = {};
    const int count = CWorldGrid::CollectEntitiesNearPoint(point, radius, {.vehicles = true, .peds = true}, found);
    for (const CEntity* entity : std::span(found).first(count)) {
        if (const CVehicle* vehicle = entity->AsVehicle()) {
            JoinOccupants(group, *vehicle);
        } else {
            JoinGroup(group, entity->AsPed());
        }
    }
    return group;
}

int32_t CScriptEngine::MakeGroupFromVehicle(const CVehicle& vehicle) {
    const int32_t group = TakeGroupId();
    JoinOccupants(group, vehicle);
    return group;
}

void CScriptEngine::SetGroupObjective(int32_t group, ePedObjective objective) {
    OrderGroup(group, [&](CPed& ped) {
        // Leaving needs a vehicle as its target. Each member gets its own, so a group spread over
        // several cars can be sent out with one order.
        if (objective == ePedObjective::LeaveVehicle) {
            ped.SetObjectiveWithTarget(objective, ped.vehicle.Get());
        } else {
            ped.SetObjective(objective);
        }
    });
}

void CScriptEngine::SetGroupObjectiveWithTarget(int32_t group, ePedObjective objective, CEntity* target) {
    OrderGroup(group, [&](CPed& ped) { ped.SetObjectiveWithTarget(objective, target); });
}

void CScriptEngine::SetGroupObjectiveWithPoint(int32_t group, ePedObjective objective, const CVector& point) {
    OrderGroup(group, [&](CPed& ped) { ped.SetObjectiveWithPoint(objective, point); });
}

void CScriptEngine::SetGroupObjectiveWithPointAndRadius(int32_t group, ePedObjective objective, const CVector& point,
                                                        float radius) {
    OrderGroup(group, [&](CPed& ped) { ped.SetObjectiveWithPointAndRadius(objective, point, radius); });
}

void CScriptEngine::SetGroupObjectiveWithRoute(int32_t group, ePedObjective objective, int16_t route,
                                               ScriptRouteMode mode) {
    OrderGroup(group, [&](CPed& ped) { ped.SetObjectiveWithRoute(objective, route, mode); });
}

void CScriptEngine::DeletePed(CPed* ped) {
    // The whole game counts on the player's ped for as long as the level lasts.
    if (ped == nullptr || ped->IsPlayer()) {
        return;
    }
    // The seat is given up first, while the ped still exists, so that the vehicle is not left with
    // a deleted occupant.
    if (CVehicle* vehicle = ped->OccupiedVehicle()) {
        TakeOutOfVehicle(*ped, *vehicle);
    }
    // The count covers mission peds only, so deleting any other ped must not lower it.
    if (!ped->IsNotMissionPed()) {
        --CPedPopulation::numMissionPeds;
    }
    // The pools must drop their references before the ped is destroyed; the pointer is of no use
    // after the next line.
    CWorldGrid::ForgetEntityInPools(ped);
    CWorldGrid::DestroyEntity(ped);
}

bool CScriptEngine::IsPedTypeAllowed(ePedType type, bool civilians, bool gangs, bool criminals) {
    if (type == ePedType::CivMale || type == ePedType::CivFemale) {
        return civilians;
    }
    if (type == ePedType::Criminal || type == ePedType::Prostitute) {
        return criminals;
    }
    // A type that is neither civilian, criminal nor gang is refused even when all three flags are
    // set.
    return gangs && IsGangPedType(type);
}
