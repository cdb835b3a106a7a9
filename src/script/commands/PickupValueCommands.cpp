// The value that a pickup holds, by the pickup's own handle.

#include "base/Convert.h"
#include "gameplay/pickups/PickupSystem.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

namespace {

/// 0 for a pickup that is gone.
void GetPickupValue(int32_t pickup, int32_t& value) {
    value = SaturatingCast<int32_t>(CPickupSystem::GetRevenue(pickup));
}

void SetPickupValue(int32_t pickup, int32_t value) {
    CPickupSystem::SetRevenue(pickup, static_cast<float>(value));
}

} // namespace

void AddPickupValueCommands(ScriptCommandTable& table) {
    table.Add(1613, "GetPickupValue", GetPickupValue);
    table.Add(1614, "SetPickupValue", SetPickupValue);
}
