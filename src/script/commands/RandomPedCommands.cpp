// Peds of the street that the script claims for a mission, civilians that it makes at random, and mission peds that
// it lets go again.

#include "peds/CivilianPed.h"
#include "peds/player/PlayerInfo.h"
#include "peds/population/PedPopulation.h"
#include "script/ClearPlace.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"

#include <cmath>
#include <functional>

namespace {

/// A claimed ped stands within this height of the player.
constexpr float kClaimHeightRange = 5.0f;
// Bounds the search for a loaded civilian, since the group may keep giving models that are not
// loaded or not civilian.
constexpr int kModelPicks = 5;
constexpr float kNewPedLift = 1.0f;

// ---- Claiming a ped of the street ----

struct PedFilter {
    // ClaimRandomPedInArea and ClaimRandomPedInZone fill this by position, so the order of the
    // fields must match their braces.
    bool civilians = false;
    bool gangs = false;
    bool criminals = false;
};

/// Not already the script's, not busy with somebody else, and not on its way out of the world.
bool IsFreeOfTheStreet(const CPed& ped) {
    // The ped of the previous claim is refused even if it has been let go since, so two claims in
    // a row do not give the same one.
    return CPools::GetPedHandle(&ped) != CScriptEngine::LastClaimedPed && ped.createdBy == ePedCreationType::Random &&
           ped.IsAliveAndActive() && !ped.flags.Test(EntityFlag::RemoveFromWorld) &&
           !ped.pedFlags.Test(PedFlag::IsLeader) && !ped.pedFlags.Test(PedFlag::FadingOut) &&
           ped.waitKind == ePedTimedWait::None && ped.leader.Get() == nullptr;
}

// Takes the first ped that passes, going down the pool from its end, and not the nearest. The area
// and zone commands differ only in the isInside test that they pass in.
int32_t ClaimPed(CScriptThread& thread, const PedFilter& filter, const std::function<bool(const CPed&)>& isInside) {
    const float playerZ = GetCurrentPlayerPosition().z;
    for (CPed* ped : CPools::PedPool->Descending()) {
        // The pool yields null for an empty slot, so that test comes first. The height limit is
        // inclusive: with the player at z 10, a ped at z 15 can be claimed and one at 15.5 cannot.
        if (ped == nullptr || !IsFreeOfTheStreet(*ped) ||
            !CScriptEngine::IsPedTypeAllowed(ped->pedType, filter.civilians, filter.gangs, filter.criminals) ||
            !isInside(*ped) || std::fabs(ped->GetPosition().z - playerZ) > kClaimHeightRange) {
            continue;
        }
        const int32_t handle = CPools::GetPedHandle(ped);
        CScriptEngine::LastClaimedPed = handle;
        // Only Random peds get this far, so the count below rises once for each ped that turns
        // into a mission ped. ReturnToStreet undoes both.
        ped->createdBy = ePedCreationType::Mission;
        ped->pedFlags.Clear(PedFlag::ReactsToThreats);
        ++CPedPopulation::numMissionPeds;
        // The clean-up list belongs to the mission, so a ped claimed by any other thread is not
        // entered in it.
        if (thread.IsMission) {
            CScriptEngine::cleanupList.Add(CleanupKind::Ped, handle);
        }
        return handle;
    }
    return kNoScriptHandle;
}

void ClaimRandomPedInArea(CScriptThread& thread, CVector2D corner1, CVector2D corner2, bool civilians, bool gangs,
                          bool criminals, int32_t& result) {
    result = ClaimPed(thread, {civilians, gangs, criminals},
                      [&](const CPed& ped) { return ped.InsideRect(corner1.x, corner1.y, corner2.x, corner2.y); });
}

/// A name that no zone has claims nobody.
void ClaimRandomPedInZone(CScriptThread& thread, ScriptText name, bool civilians, bool gangs, bool criminals,
                          int32_t& result) {
    // Only the first map zone of that name is looked at.
    const CZone* zone = CZoneTable::GetZone(CZoneTable::FindFirstByName(name, ZoneType::Map));
    result = zone == nullptr ? kNoScriptHandle : ClaimPed(thread, {civilians, gangs, criminals}, [&](const CPed& ped) {
        return CZoneTable::ZoneContainsPoint(*zone, ped.GetPosition());
    });
}

// ---- Making a civilian ----

bool IsCivilianType(ePedType type) {
    return type == ePedType::CivMale || type == ePedType::CivFemale;
}

/// A civilian model of the local ped group, or the plain civilian when the picks are not loaded.
int ChooseCivilianModel(ePedType& type) {
    // The type comes back along with the model, because CCivilianPed is built from both.
    const CPopulationInfo info = CZoneTable::GetPopulationInfoAt(GetCurrentPlayerInfo().GetPosition());
    int model = FixedModel::DefaultCivilian;
    bool loaded = false;
    for (int pick = 0; pick < kModelPicks; ++pick) {
        model = CPedPopulation::PickModelFromGroup(info.pedGroup);
        loaded = IsModelReady(model);
        // A model that is not loaded gives null here, which leaves the type as it was and moves on
        // to the next pick.
        if (const CPedModelInfo* ped = loaded ? CModelInfoStore::GetPed(model) : nullptr) {
            type = ped->pedType;
            if (IsCivilianType(type)) {
                break;
            }
        }
    }
    // The flag speaks for the last pick tried. The type is read again with the default model, so
    // that it does not stay behind from an earlier pick.
    if (!loaded) {
        model = FixedModel::DefaultCivilian;
        if (const CPedModelInfo* ped = CModelInfoStore::GetPed(model)) {
            type = ped->pedType;
        }
    }
    return model;
}

// The point is raised by the lift before use: a z of 10 puts the ped at 11. The clearing and the
// level lookup both work from the raised position.
void PlaceRandomPed(CScriptThread& thread, CPed& ped, const CVector& point) {
    const CVector position = point + CVector(0.0f, 0.0f, kNewPedLift);
    ped.SetPosition(position);
    ped.SetHeading(0.0f);
    RemoveEntitiesOverlapping(position, ped);
    ped.level = static_cast<uint8_t>(CZoneTable::FindLevelAtPoint(position));
    // The clean-up list is what lets a waiting entity move again, so only a mission's ped is made
    // to wait.
    if (thread.IsMission) {
        ped.flags.Set(EntityFlag::WaitingForArea);
    }
}

/// -1, with nothing made, when the pool is full or the world takes no more.
void CreateRandomPed(CScriptThread& thread, GroundPoint point, int32_t& result) {
    // Set first, so that both early returns below leave -1 in the script's variable.
    result = kNoScriptHandle;
    ePedType type = ePedType::CivMale;
    const int model = ChooseCivilianModel(type);
    auto* ped = new CCivilianPed(type, model);
    if (ped == nullptr) {
        return;
    }
    ped->createdBy = ePedCreationType::Mission;
    ped->pedFlags.Clear({PedFlag::ReactsToThreats, PedFlag::MedicsMayAttend, PedFlag::IgnoresPlayerAttacks});
    PlaceRandomPed(thread, *ped, point);
    // The ped is counted and listed only after the world has taken it, so a refusal has nothing to
    // undo but the allocation.
    if (!CWorldGrid::AddEntity(ped)) {
        delete ped;
        return;
    }
    ++CPedPopulation::numMissionPeds;
    result = CPools::GetPedHandle(ped);
    if (thread.IsMission) {
        CScriptEngine::cleanupList.Add(CleanupKind::Ped, result);
    }
}

// ---- Letting a mission ped go ----

void ReturnToStreet(CPed& ped) {
    // The reverse of a claim. The ped is Random again, but FadingOut makes IsFreeOfTheStreet
    // refuse it, so it cannot be claimed once more on its way out.
    ped.createdBy = ePedCreationType::Random;
    ped.pedFlags.Clear(PedFlag::ObjectivePassed);
    ped.pedFlags.Set(PedFlag::ReactsToThreats);
    ped.LeaveLeader();
    --CPedPopulation::numMissionPeds;
    ped.pedFlags.Set(PedFlag::FadingOut);
    CWorldGrid::ForgetEntityInPools(&ped);
}

void DismissPed(CScriptThread& thread, CPed& ped) {
    // Read before anything else, because the ped may be gone after DeletePed and the list still
    // needs its handle.
    const int32_t handle = CPools::GetPedHandle(&ped);
    if (ped.createdBy == ePedCreationType::Mission) {
        // A ped in a vehicle is deleted outright; one on foot goes back to the street and fades
        // out.
        if (ped.OccupiedVehicle() != nullptr) {
            CScriptEngine::DeletePed(&ped);
        } else {
            ReturnToStreet(ped);
        }
    }
    // Done even when the ped was not a mission ped, so no entry for it stays in the list.
    if (thread.IsMission) {
        CScriptEngine::cleanupList.Remove(CleanupKind::Ped, handle);
    }
}

} // namespace

void AddRandomPedCommands(ScriptCommandTable& table) {
    table.Add(737, "ClaimRandomPedInArea", ClaimRandomPedInArea);
    table.Add(738, "ClaimRandomPedInZone", ClaimRandomPedInZone);
    table.Add(891, "CreateRandomPed", CreateRandomPed);
    table.Add(852, "DismissPed", DismissPed);
}
