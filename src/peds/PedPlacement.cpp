// The small world queries by which pedestrians are placed.

#include <algorithm>
#include <optional>
#include <span>

#include "effects/water/WaterSurface.h"
#include "peds/Ped.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

namespace {

constexpr float kGroundSearchDepth = 100.0f;
/// Lower than this there is no ground to stand on.
constexpr float kLowestGround = -99.0f;
constexpr float kShoreSearchRadius = 5.0f;
/// The ground is sought from this far above the point.
constexpr float kGroundProbeStart = 1.0f;
constexpr float kVehicleProbeRadius = 0.25f;
// A shore is sought between these heights above and below the water, a step inland from the bank.
constexpr float kShoreProbeAbove = 3.0f;
constexpr float kShoreProbeBelow = 1.0f;
constexpr float kShoreStepInland = 0.5f;
/// Of the ped's centre above the shore.
constexpr float kShoreStandHeight = 0.8f;

std::optional<float> ProbeGround(const CVector& from, float endZ, const CWorldFilter& filter) {
    CCollisionContact contact;
    CEntity* entity = nullptr;
    return CWorldGrid::ProbeVertical(from, endZ, contact, entity, filter) ? std::optional(contact.point.z)
                                                                          : std::nullopt;
}

} // namespace

bool CPed::IsPositionClear(const CVector& point, float radius, int maxFound, CEntity** found) {
    constexpr float kDefaultRadius = 0.75f;
    constexpr int kDefaultMaxFound = 2;
    CEntity* first = nullptr;
    const auto room = static_cast<size_t>(maxFound < 0 ? kDefaultMaxFound : maxFound);
    return CWorldGrid::CollectEntitiesTouchingSphere(
               point, radius < 0.0f ? kDefaultRadius : radius, {.vehicles = true, .peds = true},
               found != nullptr ? std::span(found, room) : std::span(&first, 1)) == 0;
}

CVehicle* CPed::FindVehicleAtPoint(const CVector& point) {
    CEntity* entity = CWorldGrid::FindEntityTouchingSphere(point, kVehicleProbeRadius, nullptr, {.vehicles = true});
    return entity != nullptr ? entity->AsVehicle() : nullptr;
}

bool CPed::SnapToGround(CVector& point, bool alsoObjects) {
    // The second probe covers a crack between two pieces of ground.
    float groundZ = kLowestGround;
    for (const float shift : {0.0f, 0.1f}) {
        const auto hit = ProbeGround(point + CVector(shift, shift, kGroundProbeStart), point.z - kGroundSearchDepth,
                                     {.buildings = true, .objects = alsoObjects});
        groundZ = std::max(groundZ, hit.value_or(kLowestGround));
    }
    if (groundZ <= kLowestGround) {
        return false;
    }
    point.z = groundZ + kPedFeetOffset;
    return true;
}

bool CPed::PlaceOnShore() {
    const CVector2D here = GetPosition().XY();
    float level = 0.0f;
    if (!CWaterSurface::GetWaterLevelNoWaves(level, here.x, here.y) ||
        CWorldGrid::FindEntityTouchingSphere({here, level}, kShoreSearchRadius, nullptr, {.buildings = true}) ==
            nullptr) {
        return false;
    }
    const CVector2D bank = CWorldGrid::sphereContacts[0].point.XY();
    const CVector2D inland = (bank - here).Normalised();
    for (const CVector2D& spot : {bank + inland * kShoreStepInland, here + inland * kShoreSearchRadius}) {
        const auto groundZ =
            ProbeGround({spot, level + kShoreProbeAbove}, level - kShoreProbeBelow, {.buildings = true});
        if (groundZ && *groundZ >= level) {
            SetPosition({spot, *groundZ + kShoreStandHeight});
            pedFlags.Set({PedFlag::OnGround, PedFlag::WasOnGround});
            return true;
        }
    }
    return false;
}
