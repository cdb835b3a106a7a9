// Pickups that the script looks for near a point, drops by a ped, or hands out as a large sum of money.

#include "gameplay/pickups/PickupSystem.h"
#include "peds/Ped.h"
#include "script/CommandTable.h"
#include "script/ScriptRecords.h"
#include "script/commands/Topics.h"
#include "streaming/ModelIndices.h"
#include "world/WorldGrid.h"

#include <algorithm>

namespace {

/// A sum of money on the ground hovers this far above it.
constexpr float kMoneyAboveGround = 0.5f;

bool IsPickupInArea(GroundPoint centre, float radius) {
    return std::any_of(CPickupSystem::pickups.begin(), CPickupSystem::pickups.end(), [&](const CPickup& pickup) {
        return pickup.type != ePickupType::None && Distance(pickup.position, centre) < radius;
    });
}

void CreateLargeMoneyPickup(CVector point, uint32_t amount, uint32_t secondAmount, int32_t& result) {
    if (point.z <= kScriptGroundZ) {
        point.z = CWorldGrid::GroundHeightAt(point.x, point.y) + kMoneyAboveGround;
    }
    result =
        CPickupSystem::GeneratePickup(point, CModelIndices::Get(ModelEntry::PickupRevenue),
                                      static_cast<uint8_t>(ePickupType::Revenue), amount, secondAmount, false, nullptr);
}

} // namespace

void AddPickupDropCommands(ScriptCommandTable& table) {
    table.Add(1169, "IsPickupInArea", IsPickupInArea);
    table.Add(1194, "GetDropPositionNearPed",
              [](CPed& ped, CVector& position) { position = CPickupSystem::FindDropPosition(ped); });
    table.Add(1195, "CreateLargeMoneyPickup", CreateLargeMoneyPickup);
}
