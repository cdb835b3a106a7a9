// Orders that send a ped after someone or somewhere, the threats of whole ped types, and the claim of a police officer.

#include "base/Convert.h"
#include "peds/PedTypeTable.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <algorithm>

namespace {

/// A claimed officer stands no further above or below the player than this.
constexpr float kCopClaimHeightRange = 10.0f;

// The passed flag is cleared first, so that the result of an earlier order is not read as that of
// the new one. SetPedFleeVehicle may hand in a null target, which goes on to the ped as it is.
void SetObjectiveAgainst(CPed& ped, ePedObjective objective, CEntity* target) {
    ped.pedFlags.Clear(PedFlag::ObjectivePassed);
    ped.SetObjectiveWithTarget(objective, target);
}

void SetPedSprintToPoint(CPed& ped, CVector2D point) {
    ped.pedFlags.Clear(PedFlag::ObjectivePassed);
    // The script gives only x and y, so the height is looked up from the ground below the point.
    const CVector target{point.x, point.y, CWorldGrid::GroundHeightAt(point.x, point.y)};
    ped.SetObjectiveWithPoint(ePedObjective::SprintToPoint, target);
}

/// The script's switches for the officers' models: the four kinds of police, and those that only it hands out.
struct CopModelSwitches {
    // The four named models each answer to their own switch alone. Any other model passes only
    // with scriptOnly on and within the range, both ends included, so an unknown model is refused.
    bool AllowsModel(int32_t model) const {
        switch (model) {
        case FixedModel::StreetCop:
            return street;
        case FixedModel::TacticalCop:
            return tactical;
        case FixedModel::FederalAgent:
            return federal;
        case FixedModel::Soldier:
            return soldier;
        default:
            return scriptOnly && model >= FixedModel::FirstScriptCop && model <= FixedModel::LastScriptCop;
        }
    }

    // ClaimRandomCopInArea fills these by position. As all five are bool, a changed order would
    // still compile and would swap the switches.
    bool street = false;
    bool tactical = false;
    bool federal = false;
    bool soldier = false;
    bool scriptOnly = false;
};

// All the tests must hold. The one against LastClaimedPed keeps the officer handed out last from
// coming up again on the next call; only one handle is remembered, so earlier officers are kept
// out only if another test fails.
bool IsClaimableCop(const CPed& ped, const CopModelSwitches& models, CVector2D a, CVector2D b, float playerZ) {
    // Riding in a vehicle and coming down a rope are admitted by name, whatever IsAliveAndActive
    // says of those states.
    const bool standing =
        ped.IsAliveAndActive() || ped.state == ePedState::InVehicle || ped.state == ePedState::RopeDescent;
    // Both ends of the height range count: with the player at 20, an officer from 10 to 30 will
    // do.
    const float z = ped.GetPosition().z;
    return CPools::GetPedHandle(&ped) != CScriptEngine::LastClaimedPed && ped.IsCop() &&
           models.AllowsModel(ped.modelIndex) && ped.createdBy == ePedCreationType::Random && standing &&
           !ped.flags.Test(EntityFlag::RemoveFromWorld) && !ped.pedFlags.Test(PedFlag::IsLeader) &&
           !ped.pedFlags.Test(PedFlag::FadingOut) && ped.leader == nullptr && ped.InsideRect(a.x, a.y, b.x, b.y) &&
           z >= playerZ - kCopClaimHeightRange && z <= playerZ + kCopClaimHeightRange;
}

void ClaimRandomCopInArea(CScriptThread& thread, CVector2D a, CVector2D b, bool street, bool tactical, bool federal,
                          bool soldier, bool scriptOnly, int32_t& result) {
    const CopModelSwitches models{street, tactical, federal, soldier, scriptOnly};
    const float playerZ = GetCurrentPlayerPosition().z;
    // Set before the search, so that the script gets this value when nobody fits.
    result = kNoScriptHandle;
    // The first match in descending pool order wins, which need not be the officer nearest to the
    // player.
    for (CPed* ped : CPools::PedPool->Descending()) {
        if (IsClaimableCop(*ped, models, a, b, playerZ)) {
            CScriptEngine::LastClaimedPed = CPools::GetPedHandle(ped);
            ClaimPedForMission(thread, *ped);
            result = CScriptEngine::LastClaimedPed;
            return;
        }
    }
}

// The record is shared by the whole ped type, and the mask may carry several bits at once. With
// threats 0110 and mask 0011, adding gives 0111 and clearing gives 0100; bits outside the mask
// stay as they were.
void ChangePedTypeThreat(ScriptIndex<kNumPedTypes> type, uint32_t mask, Given<bool> add) {
    CPedTypeRecord& record = CPedTypeTable::Get(static_cast<ePedType>(type.value));
    record.threatMask = add ? record.threatMask | mask : record.threatMask & ~mask;
}

} // namespace

void AddPedTargetCommands(ScriptCommandTable& table) {
    table.Add(1136, "SetPedFleeVehicle", [](CPed& ped, CVehicle* vehicle) {
        SetObjectiveAgainst(ped, ePedObjective::LeaveVehicleAndFlee, vehicle);
    });
    table.Add(1223, "SetPedObjective13",
              [](CPed& ped, CPed& target) { SetObjectiveAgainst(ped, ePedObjective::WalkToPed, &target); });
    table.Add(1227, "SetPedAimAt",
              [](CPed& ped, CPed& target) { SetObjectiveAgainst(ped, ePedObjective::AimAtPed, &target); });
    table.Add(1287, "SetPedSprintToPoint", SetPedSprintToPoint);
    table.Add(1134, "ClaimRandomCopInArea", ClaimRandomCopInArea);

    // The last argument fills the handler's Given parameter, so the script passes only the type
    // and the mask, and one handler serves both commands.
    table.Add(1014, "SetPedTypeThreat", ChangePedTypeThreat, true);
    table.Add(1015, "ClearPedTypeThreat", ChangePedTypeThreat, false);
    // The factor is static and so holds for all peds. A value beyond int16_t stops at the limit
    // instead of wrapping: 40000 becomes 32767.
    table.Add(1158, "SetObjectiveDistanceFactor",
              [](float value) { CPed::vehicleSearchFactor = SaturatingCast<int16_t>(value); });
    // Also shared by all peds, but never below 1: both 0 and -5 are stored as 1.
    table.Add(1159, "SetPedTuningValue",
              [](float value) { CPed::scanRangeFactor = std::max<int16_t>(SaturatingCast<int16_t>(value), 1); });
}
