// Pickups that the script lays without an amount, whether they have been taken, and their removal.

#include "gameplay/pickups/PickupSystem.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "world/WorldGrid.h"

namespace {

/// A pickup put on the ground floats this far above it.
constexpr float kPickupLift = 0.5f;

void CreatePickupNoAmount(NamedModel model, uint8_t type, CVector point, int32_t& pickup) {
    if (point.z <= kScriptGroundZ) {
        point.z = CWorldGrid::GroundHeightAt(point.x, point.y) + kPickupLift;
    }
    pickup = CPickupSystem::GeneratePickup(point, static_cast<int16_t>(model.value), type, 0, 0, false, nullptr);
}

} // namespace

void AddPickupCollectCommands(ScriptCommandTable& table) {
    table.Add(536, "CreatePickupNoAmount", CreatePickupNoAmount);
    table.Add(537, "HasPickupBeenCollected", CPickupSystem::WasCollected);
    table.Add(538, "RemovePickup", CPickupSystem::RemoveByHandle);
}
