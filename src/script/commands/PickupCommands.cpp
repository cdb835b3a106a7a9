// Money and package pickups that the script places, any pickup that it makes by model, and the packages collected.

#include "frontend/hud/Radar.h"
#include "gameplay/pickups/PickupSystem.h"
#include "peds/player/PlayerInfo.h"
#include "script/CommandTable.h"
#include "script/ScriptRecords.h"
#include "script/commands/Topics.h"
#include "streaming/ModelIndices.h"
#include "world/Pools.h"

namespace {

/// A pickup floats this far above the ground that the script asks for.
constexpr float kPickupAboveGround = 0.5f;
constexpr uint32_t kPickupBlipColour = 1;
constexpr int16_t kPickupBlipScale = 3;

/// The point, or the ground under it lifted to where pickups float.
CVector PickupPoint(CVector point) {
    if (point.z <= kScriptGroundZ) {
        point = ResolveGroundZ(point);
        point.z += kPickupAboveGround;
    }
    return point;
}

int32_t Generate(const CVector& point, int model, ePickupType type, uint32_t amount) {
    return CPickupSystem::GeneratePickup(PickupPoint(point), model, static_cast<uint8_t>(type), amount, 0, false,
                                         nullptr);
}

void CreateMoneyPickup(CVector point, uint32_t amount, int32_t& pickup) {
    pickup = Generate(point, CModelIndices::Get(ModelEntry::Money), ePickupType::Cash, amount);
}

void CreatePickup(NamedModel model, uint8_t type, uint32_t amount, CVector point, int32_t& pickup) {
    pickup = model >= 0 ? CPickupSystem::GeneratePickup(PickupPoint(point), model, type, amount, 0, false, nullptr)
                        : kNoScriptHandle;
}

/// -1 for a handle that names no pickup, or one whose object is not there.
void AddBlipForPickup(int32_t pickup, int32_t& blip) {
    blip = kNoScriptHandle;
    const int32_t index = CPickupSystem::IndexFromHandle(pickup);
    const CObject* object = index >= 0 ? CPickupSystem::pickups[static_cast<size_t>(index)].object : nullptr;
    if (object == nullptr) {
        return;
    }
    blip =
        CRadar::AddEntityBlip(BlipKind::Object, CPools::GetObjectHandle(object), kPickupBlipColour, BlipDisplay::Both);
    CRadar::SetBlipScale(blip, kPickupBlipScale);
}

} // namespace

void AddPickupCommands(ScriptCommandTable& table) {
    table.Add(742, "CreateMoneyPickup", CreateMoneyPickup);
    table.Add(753, "CreatePackagePickup", [](CVector point) {
        Generate(point, CModelIndices::Get(ModelEntry::Package), ePickupType::HiddenPackage, 0);
    });
    table.Add(816, "CreatePickup", CreatePickup);
    table.Add(993, "AddBlipForPickup", AddBlipForPickup);

    table.Add(754, "SetCollectableTotal", [](int32_t total) { GetCurrentPlayerInfo().totalPackages = total; });
    table.Add(998, "GetCollectablesCollected",
              [](int32_t& count) { count = GetCurrentPlayerInfo().packagesCollected; });
}
