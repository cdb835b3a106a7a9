// The time of day, the city's buildings, and the building of its level files.

#include "effects/GameClock.h"
#include "render/world/BuildMode.h"
#include "render/world/WorldGeom.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Topics.h"

namespace {

void GetTimeOfDay(int32_t& hours, int32_t& minutes) {
    hours = CGameClock::hours;
    minutes = CGameClock::minutes;
}

void GetMinutesToTimeOfDay(uint32_t hours, uint32_t minutes, int32_t& result) {
    result = CGameClock::MinutesUntil(hours, minutes);
}

void SwapNearestBuildingModel(GroundPoint point, float radius, NamedModel from, NamedModel to) {
    CScriptEngine::SwapBuildingModel(from, to, point, radius);
}

/// With step 0 it only asks whether this run is one that builds.
bool BuildAllWorldGeometry(WorldBuildStep step) {
    if (IsWorldBuildMode()) {
        cWorldGeom::Instance().BuildAll(step);
    }
    return IsWorldBuildMode();
}

void BuildWorldGeometryAt(int32_t area, int32_t /*unused*/, int32_t value, bool negate) {
    cWorldGeom::Instance().RecordVariant(area, value, negate);
}

} // namespace

void AddWorldCommands(ScriptCommandTable& table) {
    table.Add(191, "GetTimeOfDay", GetTimeOfDay);
    table.Add(192, "SetTimeOfDay", CGameClock::SetTime);
    table.Add(193, "GetMinutesToTimeOfDay", GetMinutesToTimeOfDay);

    table.Add(955, "SwapNearestBuildingModel", SwapNearestBuildingModel);
    table.Add(1567, "BuildAllWorldGeometry", BuildAllWorldGeometry);
    table.Add(1568, "BuildWorldGeometryAt", BuildWorldGeometryAt);
}
