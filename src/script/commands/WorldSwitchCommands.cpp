// What the script asks of the world around a point or in a box, what it hides there, and the world's switches: road
// routes, litter, streaming, effect emitters, checkpoint markers and the population's settings.

#include "base/RgbaColour.h"
#include "effects/marks/WorldMarkers.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/scenery/WindBlownLitter.h"
#include "gameplay/weapons/BulletsInFlight.h"
#include "gameplay/weapons/ExplosionList.h"
#include "host/LevelState.h"
#include "peds/Ped.h"
#include "peds/PedRouteTable.h"
#include "peds/PedType.h"
#include "peds/population/PedPopulation.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"
#include "streaming/ResourceStreamer.h"
#include "vehicles/Vehicle.h"
#include "world/Entity.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

/// The area tests stop at the second entity found.
constexpr size_t kAreaTestLimit = 2;
constexpr size_t kNearestModelLimit = 16;
// Only this type takes the colour given by the script; every other type gets a default-constructed
// colour.
constexpr EmitterType kColouredEmitter = EmitterType::SmokeStream;
constexpr RgbaColour kCheckpointColour{255, 255, 128, 228};
constexpr uint16_t kCheckpointPulseMs = 2048;
constexpr float kCheckpointPulseFraction = 0.1f;

// Takes the smaller coordinate on each axis, so a script may name any two opposite corners.
// Corners (5, 1, 0) and (2, 4, 3) give (2, 1, 0) here and (5, 4, 3) from BoxMax.
CVector BoxMin(const CVector& a, const CVector& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z), 1.0f};
}

CVector BoxMax(const CVector& a, const CVector& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z), 1.0f};
}

// Sorts the corners itself, so callers may pass them in either order. Only whether the count is
// above zero matters; the entities found are dropped.
bool AnyInBox(const CVector& corner1, const CVector& corner2, const CWorldFilter& filter) {
    std::array<CEntity*, kAreaTestLimit> found = {};
    return CWorldGrid::CollectEntitiesInBox(BoxMin(corner1, corner2), BoxMax(corner1, corner2), filter, found) > 0;
}

// ---- Questions about places ----

bool IsAreaOccupied(CVector corner1, CVector corner2, bool buildings, bool vehicles, bool peds, bool objects,
                    bool dummies) {
    return AnyInBox(
        corner1, corner2,
        {.buildings = buildings, .vehicles = vehicles, .peds = peds, .objects = objects, .dummies = dummies});
}

// The half size reaches out from the centre both ways: a centre of 10 and a half size of 3 span 7
// to 13. A negative half size merely swaps the corners, which AnyInBox sorts again.
bool IsBoxOccupiedByPhysicals(GroundPoint centre, CVector halfSize) {
    return AnyInBox(centre - halfSize, centre + halfSize, {.vehicles = true, .peds = true, .objects = true});
}

bool IsExplosionInArea(eExplosionType type, CVector corner1, CVector corner2) {
    return CExplosionList::AnyOfTypeInBox(type, BoxMin(corner1, corner2), BoxMax(corner1, corner2));
}

// The bullet list takes its bounds axis by axis, low before high, so the corners are sorted before
// they are taken apart.
bool IsBulletInArea(CVector corner1, CVector corner2) {
    const CVector low = BoxMin(corner1, corner2);
    const CVector high = BoxMax(corner1, corner2);
    return CBulletsInFlight::AnyInBox(low.x, high.x, low.y, high.y, low.z, high.z);
}

void GetGroundHeightBelow(CVector point, float& height) {
    height = CWorldGrid::GroundHeightBelow(point);
}

// ---- The nearest instance of a model, hidden or shown ----

/// Of the entities within the radius: first in the sectors, then on the far-off list of every level, and then on that
/// of the level at the point.
int CollectModelNearPoint(int32_t model, const CVector& point, float radius, std::span<CEntity*> found) {
    // All five kinds are admitted, so that only the model, the point and the radius narrow the
    // search.
    const CWorldFilter all{.buildings = true, .vehicles = true, .peds = true, .objects = true, .dummies = true};
    int count = CWorldGrid::CollectEntitiesOfModelNearPoint(model, point, radius, all, found);
    if (count == 0) {
        count =
            CWorldGrid::CollectEntitiesOfModelInList(model, CWorldGrid::GetLevelList(0), point, radius, false, found);
    }
    // Each further search runs only when the one before found nothing. A hit in the sectors
    // therefore keeps an instance on a far-off list from being considered, even a nearer one.
    if (count == 0) {
        const int level = CZoneTable::FindLevelAtPoint(point);
        count = CWorldGrid::CollectEntitiesOfModelInList(model, CWorldGrid::GetLevelList(level), point, radius, false,
                                                         found);
    }
    // Tells how many entries at the front of `found` are filled; the caller must not look beyond
    // them.
    return count;
}

/// Only what lies nearer than twice the radius counts.
CEntity* NearestOf(std::span<CEntity* const> found, const CVector& point, float radius) {
    CEntity* nearest = nullptr;
    // With a radius of 10 an entity 19 away can be chosen and one 20 away cannot. A radius of 0
    // chooses nothing.
    float best = 2.0f * radius;
    for (CEntity* entity : found) {
        const float distance = (entity->GetPosition() - point).Length();
        // The strict comparison keeps the first of several entities at the same distance.
        if (distance < best) {
            best = distance;
            nearest = entity;
        }
    }
    return nearest;
}

/// A full table records nothing, and an entity is recorded once.
void RecordHidden(CEntity& entity) {
    auto& hidden = CScriptEngine::HiddenEntities;
    // The whole table is searched for the entity before a slot is taken, because a free slot may
    // lie in front of the one that already holds it.
    if (std::find(hidden.begin(), hidden.end(), &entity) != hidden.end()) {
        return;
    }
    // ForgetHidden leaves gaps, so the first empty slot may be anywhere in the table.
    const auto free = std::find(hidden.begin(), hidden.end(), nullptr);
    if (free != hidden.end()) {
        *free = &entity;
    }
}

// Empties the entity's slot and leaves the others where they are, so that RecordHidden can use the
// gap again.
void ForgetHidden(const CEntity& entity) {
    for (WatchedPtr<CEntity>& hidden : CScriptEngine::HiddenEntities) {
        if (hidden == &entity) {
            hidden = nullptr;
        }
    }
}

// Finds the candidates, picks the nearest and changes only that one. The table of hidden entities
// is kept in step with the flag: hiding records the entity, showing it forgets it.
void SetNearestModelVisible(GroundPoint point, float radius, NamedModel model, bool visible) {
    // A negative model value ends the call before any search.
    if (model.value < 0) {
        return;
    }
    std::array<CEntity*, kNearestModelLimit> found = {};
    const int count = CollectModelNearPoint(model, point, radius, found);
    // The span is cut to the entries that were filled. The rest of the array is null, and
    // NearestOf dereferences every entry it is given.
    CEntity* entity = NearestOf(std::span(found).first(static_cast<size_t>(count)), point, radius);
    if (entity == nullptr) {
        return;
    }
    // The flag changes before the table does, so an entity is hidden even when the table has no
    // slot left to record it.
    entity->flags.Set(EntityFlag::Visible, visible);
    if (visible) {
        ForgetHidden(*entity);
    } else {
        RecordHidden(*entity);
    }
}

// ---- Emitters and markers ----

void AddEffectEmitter(int16_t type, GroundPoint point, CVector direction, float size, uint8_t red, uint8_t green,
                      uint8_t blue, uint32_t lifetimeMs) {
    const auto kind = static_cast<EmitterType>(type);
    const RgbaColour colour = kind == kColouredEmitter ? RgbaColour{red, green, blue, 255} : RgbaColour{};
    direction.w = 1.0f;
    // A negative size is raised to zero: -1.5 becomes 0, while 1.5 stays as it is.
    CEffectEmitters::Create(kind, point, direction, lifetimeMs, colour, true, std::max(size, 0.0f));
}

// Takes the calling thread beside the script's own arguments, because the first value handed to
// the markers is made from two of that thread's values. Colour, pulse time and pulse fraction are
// fixed; the script chooses only place and size.
void DrawCheckpointMarker(CScriptThread& thread, GroundPoint point, float size) {
    CWorldMarkers::PlaceTriple(thread.GetIdentity() + thread.Ip, MarkerType::Cylinder, point, kCheckpointColour,
                               kCheckpointPulseMs, size, kCheckpointPulseFraction);
}

// ---- Clearing ----

void ClearAreaAroundPoint(GroundPoint point, float radius, uint8_t projectiles) {
    // The script's byte counts as true for any value other than zero.
    CWorldGrid::ClearArea(point, radius, projectiles != 0);
    // Clearing an area also raises this flag of the population, and nothing in this function
    // lowers it again.
    CPedPopulation::generationSuppressed = true;
}

void RemoveVehiclesInArea(CVector corner1, CVector corner2) {
    CWorldGrid::RemoveVehiclesInBox(BoxMin(corner1, corner2), BoxMax(corner1, corner2));
}

// ---- The population ----

/// The day's or the night's group of every population zone of that name; only a group of the groups table.
void SetZonePedGroup(ScriptText name, uint8_t day, int16_t group) {
    // Valid groups run from 0 to kNumPedGroups - 1. The test comes before the walk, so a bad group
    // changes none of the zones.
    if (group < 0 || group >= kNumPedGroups) {
        return;
    }
    // A negative index ends the walk, so a name that matches no zone changes nothing.
    // FindNextByName is not told the current zone, so the table itself must remember the place; do
    // not start another search by name inside the loop.
    for (int zone = CZoneTable::FindFirstByName(name, ZoneType::Population); zone >= 0;
         zone = CZoneTable::FindNextByName(name, ZoneType::Population)) {
        // Any `day` other than zero selects the day's group, zero the night's.
        CZoneTable::SetExtraValue(zone, day != 0, group);
    }
}

/// Any value below 1 forces nothing; one beyond the ped type table is refused.
void SetPopulationPedType(int32_t type) {
    // Only the upper end is checked. kNumPedTypes - 1 is the highest type taken, a negative value
    // is stored as it is, and a refused one leaves the earlier setting in force.
    if (type < kNumPedTypes) {
        CPedPopulation::forcedPedType = type;
    }
}

} // namespace

// Ties each command number and name to its handler. Handlers of a single expression are written in
// place as lambdas; the longer ones are the functions above.
void AddWorldSwitchCommands(ScriptCommandTable& table) {
    table.Add(719, "IsVehicleOnScreen", [](CVehicle& vehicle) { return vehicle.IsOnScreen(); });
    table.Add(720, "IsPedOnScreen", [](CPed& ped) { return ped.IsOnScreen(); });
    table.Add(721, "IsObjectOnScreen", [](CObject& object) { return object.IsOnScreen(); });
    table.Add(723, "GetGroundHeightBelow", GetGroundHeightBelow);
    table.Add(830, "IsAreaOccupied", IsAreaOccupied);
    table.Add(911, "IsBoxOccupiedByPhysicals", IsBoxOccupiedByPhysicals);
    table.Add(859, "IsExplosionInArea", IsExplosionInArea);
    table.Add(899, "IsBulletInArea", IsBulletInArea);
    table.Add(971, "IsCurrentLevel", [](int32_t level) { return gCurrentLevel == level; });
    // Takes the bare handle and not an object reference, because a handle that leads to no object
    // is a valid question here and is answered with false.
    table.Add(975, "DoesObjectExist", [](int32_t object) { return CPools::GetObjectFromHandle(object) != nullptr; });

    table.Add(872, "SetNearestModelVisible", SetNearestModelVisible);
    table.Add(809, "SetZonePedGroup", SetZonePedGroup);

    table.Add(930, "AddEffectEmitter", AddEffectEmitter);
    table.Add(947, "RemoveEffectsInArea",
              [](CVector corner1, CVector corner2) { CEffectEmitters::RemoveInBox(corner1, corner2); });
    table.Add(934, "DrawCheckpointMarker", DrawCheckpointMarker);
    table.Add(946, "SetLitterVisible", CWindBlownLitter::SetVisible);
    table.Add(945, "RemovePedRoute", [](int16_t route) { CPedRouteTable::RemoveRoute(route); });

    table.Add(922, "ClearAreaAroundPoint", ClearAreaAroundPoint);
    table.Add(959, "RemoveVehiclesInArea", RemoveVehiclesInArea);
    // The stored flag has the opposite sense of the argument: `on` clears the suspension, and
    // false sets it.
    table.Add(948, "SetWorldStreaming", [](bool on) { CResourceStreamer::requestsSuspended = !on; });
    // Reversed in the same way: true clears `cutsceneOnly`, false sets it.
    table.Add(956, "SetWorldUpdatesAll", [](bool on) { CWorldGrid::cutsceneOnly = !on; });
    // The multiplier is stored as given, without limits.
    table.Add(995, "SetPedDensityMultiplier", [](float multiplier) { CPedPopulation::densityMultiplier = multiplier; });
    table.Add(996, "SetPopulationPedType", SetPopulationPedType);
}
