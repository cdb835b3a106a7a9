// Houses for sale, the clothes shop's pickups, and what the player owns.

#include "base/Convert.h"
#include "frontend/Stats.h"
#include "gameplay/garages/Garage.h"
#include "gameplay/garages/GarageSystem.h"
#include "gameplay/pickups/PickupSystem.h"
#include "script/CommandTable.h"
#include "script/ScriptRecords.h"
#include "script/commands/Topics.h"
#include "streaming/ModelIndices.h"

namespace {

/// A pickup put on the ground floats this far above it.
constexpr float kPickupAboveGround = 0.5f;

CVector PickupPoint(CVector point) {
    if (point.z <= kScriptGroundZ) {
        point = ResolveGroundZ(point);
        point.z += kPickupAboveGround;
    }
    return point;
}

/// -1 when the bundle has no such model or the pickups are full.
int32_t Generate(const CVector& point, ModelEntry entry, ePickupType type, uint32_t amount, const char* message) {
    const int model = CModelIndices::Get(entry);
    if (model < 0) {
        return kNoScriptHandle;
    }
    return CPickupSystem::GeneratePickup(PickupPoint(point), model, static_cast<uint8_t>(type), amount, 0, false,
                                         message);
}

void CreateLockedPropertyPickup(CVector point, ScriptText message, int32_t& pickup) {
    pickup =
        Generate(point, ModelEntry::PickupPropertyLocked, ePickupType::PropertyLocked, 0, message.characters.data());
}

void CreateForSalePropertyPickup(CVector point, float price, ScriptText message, int32_t& pickup) {
    pickup = Generate(point, ModelEntry::PickupPropertyForSale, ePickupType::PropertyForSale,
                      SaturatingCast<uint32_t>(price), message.characters.data());
}

void CreateClothesPickup(CVector point, uint32_t outfit, int32_t& pickup) {
    pickup = Generate(point, ModelEntry::PickupClothes, ePickupType::StreetRespawn, outfit, nullptr);
}

/// A hideout takes no more than its doors allow, whatever the limit says.
void SetGarageMaxVehicles(int32_t garage, int32_t count) {
    if (CGarage* record = CGarageSystem::Get(garage)) {
        record->capacity = static_cast<uint8_t>(count);
    }
}

} // namespace

void AddPropertyCommands(ScriptCommandTable& table) {
    table.Add(1308, "CreateLockedPropertyPickup", CreateLockedPropertyPickup);
    table.Add(1309, "CreateForSalePropertyPickup", CreateForSalePropertyPickup);
    table.Add(1376, "CreateClothesPickup", CreateClothesPickup);
    table.Add(1351, "SetPropertyOwned", [](int32_t property) { gStats.RegisterPropertyBought(property); });
    table.Add(1407, "SetGarageMaxVehicles", SetGarageMaxVehicles);
}
