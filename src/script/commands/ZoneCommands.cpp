// Who fills the streets of the named zones, by day and by night, and whether a ped is inside a zone.

#include "peds/Ped.h"
#include "script/CommandTable.h"
#include "script/ScriptQueries.h"
#include "script/commands/Topics.h"
#include "world/ZoneTable.h"

#include <array>

namespace {

using GangShares = std::array<int32_t, CPopulationInfo::kNumGangs>;

/// Several population zones may share one name; each gets the setting.
template <class Setting>
void ForEachPopulationZone(const ScriptText& name, Setting setting) {
    // A negative index ends the walk, so an unknown name changes nothing. The search keeps its own
    // place between calls, so `setting` must not start another search by name.
    for (int zone = CZoneTable::FindFirstByName(name, ZoneType::Population); zone >= 0;
         zone = CZoneTable::FindNextByName(name, ZoneType::Population)) {
        setting(zone);
    }
}

// Sets the main density and its shares. The script gives the gangs before the base value, while
// the table's call wants the base first; keep the two orders apart.
void SetZoneCarInfo(ScriptText name, bool day, int32_t density, GangShares gangs, int32_t base) {
    ForEachPopulationZone(name,
                          [&](int zone) { CZoneTable::SetMainDensityAndShares(zone, day, density, base, gangs); });
}

// The second density's counterpart of SetZoneCarInfo. Here the table takes the gangs before the
// base, as the script does.
void SetZonePedInfo(ScriptText name, bool day, int32_t density, GangShares gangs, int32_t base) {
    ForEachPopulationZone(name,
                          [&](int zone) { CZoneTable::SetSecondDensityAndShares(zone, day, density, gangs, base); });
}

// Passes on the density alone, without any shares.
void SetZoneVehicleDensity(ScriptText name, bool day, int32_t density) {
    ForEachPopulationZone(name, [&](int zone) { CZoneTable::SetMainDensity(zone, day, density); });
}

void SetZonePedDensity(ScriptText name, bool day, int32_t density) {
    ForEachPopulationZone(name, [&](int zone) { CZoneTable::SetSecondDensity(zone, day, density); });
}

bool IsPedInZone(CPed& ped, ScriptText name) {
    // Looks among the map zones, not the population zones that the setters use, and takes the
    // first of that name. A null zone answers false before the position is tested.
    const CZone* zone = CZoneTable::GetZone(CZoneTable::FindFirstByName(name, ZoneType::Map));
    return zone != nullptr && CZoneTable::ZoneContainsPoint(*zone, VehicleOrPed(ped).GetPosition());
}

} // namespace

void AddZoneCommands(ScriptCommandTable& table) {
    table.Add(343, "SET_ZONE_CAR_INFO", SetZoneCarInfo);
    table.Add(345, "IsPedInZone", IsPedInZone);
    table.Add(346, "SetZoneVehicleDensity", SetZoneVehicleDensity);
    table.Add(347, "SetZonePedDensity", SetZonePedDensity);
    table.Add(353, "SetZonePedInfo", SetZonePedInfo);
}
