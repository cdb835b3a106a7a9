// Bangs, flashes and downwash that the script makes happen, and a few settings of the world's effects.

#include "base/Convert.h"
#include "effects/scenery/GlassShards.h"
#include "effects/scenery/WorldMovers.h"
#include "effects/water/WaterSurface.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>

namespace {

constexpr size_t kNumExplosionTypes = ToUnderlying(eExplosionType::SmallBlast) + 1;
/// The most puffs that one downwash raises.
constexpr int32_t kMaxDownwashCount = 8;
/// How much of the object's height above the ground widens the downwash.
constexpr double kDownwashSpreadPerHeight = 0.3;
/// The object hangs this far above the point that its wash starts from.
constexpr double kDownwashDrop = 1.0;

/// Like command 529, but silent.
void AddExplosionNoSound(GroundPoint point, ScriptIndex<kNumExplosionTypes> type) {
    point.w = 1.0f;
    CExplosionList::Add(nullptr, nullptr, static_cast<eExplosionType>(type.value), point, 0, false);
}

/// The ground, or the water where it lies higher.
float SurfaceBelow(const CVector& point) {
    float water = 0.0f;
    if (!CWaterSurface::GetWaterLevel(water, false, point)) {
        water = 0.0f;
    }
    return std::max(CWorldGrid::GroundHeightBelow(point), water);
}

void AddDownwashUnderObject(CObject& object, float radius, int32_t count) {
    const float surface = SurfaceBelow(object.GetPosition());
    count = std::min(count, kMaxDownwashCount);
    const double height = double{object.GetPosition().z} - kDownwashDrop - double{radius} - double{surface};
    const auto spread = static_cast<float>(double{radius} + height * kDownwashSpreadPerHeight);
    CVehicle::DoRotorDownwash(&object, count, spread, surface);
}

} // namespace

void AddWorldEffectCommands(ScriptCommandTable& table) {
    table.Add(1386, "AddExplosionNoSound", AddExplosionNoSound);
    table.Add(1423, "AddGunFlashEffect",
              [](GroundPoint muzzle, GroundPoint aim) { AddMuzzleFlashEffect(muzzle, aim); });
    table.Add(1437, "AddDownwashUnderObject", AddDownwashUnderObject);
    table.Add(1320, "IsNearestGlassBroken",
              [](GroundPoint point) { return CGlassShards::IsGlassBrokenNear(point.x, point.y, point.z); });
    table.Add(1362, "SetMoverValue1362", [](int32_t value) { CWorldMovers::scriptValue = value; });
    table.Add(1480, "SetFlightModel2Ceiling", [](float height) { CVehicle::toyRotorHeightLimit = height; });
}
