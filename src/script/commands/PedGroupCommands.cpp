// Groups of ordinary peds that the script commands as one.

#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"

#include <algorithm>

namespace {

// The script gives a flat point, so kScriptGroundZ fills in as its height for ResolveGroundZ
// before the group is made around the result.
void CreateGroupFromPedsNearPoint(CVector2D point, float radius, int32_t& group) {
    group = CScriptEngine::MakeGroupNearPoint(ResolveGroundZ({point, kScriptGroundZ}), radius);
}

// Matching entries are reset to their defaults in place, so the table keeps its length. The loop
// runs on past the first match because one group can fill several entries.
void ClearGroup(int32_t group) {
    for (PedGroupEntry& entry : CScriptEngine::PedGroups) {
        if (entry.groupId == group) {
            entry = {};
        }
    }
}

void GetGroupSize(int32_t group, int32_t& size) {
    // An entry counts only if GetMemberOf yields a ped for this group, so a number that no entry
    // answers to gives 0.
    const auto isMember = [&](PedGroupEntry& entry) { return entry.GetMemberOf(group) != nullptr; };
    size =
        static_cast<int32_t>(std::count_if(CScriptEngine::PedGroups.begin(), CScriptEngine::PedGroups.end(), isMember));
}

} // namespace

void AddPedGroupCommands(ScriptCommandTable& table) {
    table.Add(636, "CreateGroupFromPedsNearPoint", CreateGroupFromPedsNearPoint);
    table.Add(637, "CreateGroupFromVehicleOccupants",
              [](CVehicle& vehicle, int32_t& group) { group = CScriptEngine::MakeGroupFromVehicle(vehicle); });
    table.Add(638, "ClearGroup", ClearGroup);
    table.Add(661, "GetGroupSize", GetGroupSize);
}
