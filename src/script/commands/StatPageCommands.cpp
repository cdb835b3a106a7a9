// The entries of the statistics page that the side jobs, races and sales keep.

#include "base/Convert.h"
#include "frontend/Stats.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

#include <algorithm>

namespace {

// The field is a template argument, so each use makes a plain function without parameters that can
// go into the table as it is, with no lambda around it.
template <int32_t CStats::*Field>
void IncrementStat() {
    CStats::AddTo(gStats.*Field, 1);
}

// Goes through `CStats::AddTo`, as `IncrementStat` does, so that counts and sums of money grow by
// the same rule. Fields of type float do not fit here and use `AddToFloatStat`.
template <int32_t CStats::*Field>
void AddToStat(int32_t amount) {
    CStats::AddTo(gStats.*Field, amount);
}

// Keeps the higher of the two: with 5 stored, a call with 3 leaves 5 and a call with 8 stores 8.
// Sending the same value again changes nothing.
template <int32_t CStats::*Field>
void RaiseStat(int32_t value) {
    gStats.*Field = std::max(gStats.*Field, value);
}

/// These statistics are floats, but the script hands them whole numbers.
template <float CStats::*Field>
void AddToFloatStat(int32_t amount) {
    // Added directly, as the field is a float. Whole numbers stay exact up to 16777216; from there
    // on, adding 1 can leave the sum as it was.
    gStats.*Field += static_cast<float>(amount);
}

// `Activity` counts from 0 while the commands' names count from 1, so `RaiseStatScAct4` uses index
// 3.
template <size_t Activity>
void RaiseActivityScore(int32_t score) {
    float& stored = gStats.activityScores[Activity];
    // The score is converted before the comparison because `std::max` needs both sides to be of
    // one type.
    stored = std::max(stored, static_cast<float>(score));
}

/// The page keeps the longest face plant as a whole number.
void RaiseStatStFapd(float value) {
    // Compared as floats, before the value becomes a whole number: with 12 stored, 12.0 changes
    // nothing, while 12.7 passes and is converted anew. A NaN fails the comparison and leaves the
    // record alone.
    if (value > static_cast<float>(gStats.longestFacePlant)) {
        gStats.longestFacePlant = SaturatingCast<int32_t>(value);
    }
}

/// Each zone's best patrol level on its own.
void RaiseStatsPatHl(int32_t industrial, int32_t commercial, int32_t suburban) {
    // The order here fixes the index of each zone: industrial 0, commercial 1, suburban 2. The
    // loop is bounded by the size of `patrolLevelByZone`, so that array may not grow past three
    // unless an operand is added here too.
    const int32_t levels[] = {industrial, commercial, suburban};
    for (size_t zone = 0; zone < gStats.patrolLevelByZone.size(); ++zone) {
        // With 2, 5, 1 stored, a call with 3, 4, 1 leaves 3, 5, 1: a worse level in one zone does
        // not hold back a better one in another.
        gStats.patrolLevelByZone[zone] = std::max(gStats.patrolLevelByZone[zone], levels[zone]);
    }
}

void AddSalesCommands(ScriptCommandTable& table) {
    table.Add(1513, "AddVehicleSold", IncrementStat<&CStats::carsSold>);
    table.Add(1514, "AddVehicleSaleMoney", AddToStat<&CStats::carSalesMoney>);
    table.Add(1521, "AddBikeSold", IncrementStat<&CStats::bikesSold>);
    table.Add(1522, "AddBikeSaleMoney", AddToStat<&CStats::bikeSalesMoney>);
    // The count lies inside `carsExported`, which a pointer to an `int32_t` member of `CStats`
    // cannot reach, so a lambda stands in for `AddToStat`.
    table.Add(1606, "AddToStatCarsexp", [](int32_t amount) { CStats::AddTo(gStats.carsExported.count, amount); });
    // Replaces the total, so a script may send it repeatedly without the number growing.
    table.Add(1607, "SetStatCarsexpTotal", [](int32_t total) { gStats.carsExported.total = total; });
}

void AddUnlistedCommands(ScriptCommandTable& table) {
    // As with the exported cars, these fields are nested in `unlisted`, which is why the templates
    // above are not used.
    table.Add(1523, "IncrementUnlistedStat1", [] { CStats::AddTo(gStats.unlisted.firstCount, 1); });
    table.Add(1524, "IncrementUnlistedStat2", [] { CStats::AddTo(gStats.unlisted.secondCount, 1); });
    table.Add(1525, "LowerUnlistedStat3", [](int32_t value) { gStats.RegisterBestValue(value); });
    table.Add(1528, "AddToUnlistedStat4", [](int32_t amount) { CStats::AddTo(gStats.unlisted.sum, amount); });
    table.Add(1536, "RaiseUnlistedStat5", [](int32_t value) { gStats.RegisterMaxValue(value); });
    table.Add(1537, "LowerUnlistedStat6", [](int32_t value) { gStats.RegisterMinValue(value); });
}

void AddRaceCommands(ScriptCommandTable& table) {
    table.Add(1533, "LowerStatToyRacLap", [](int32_t race, int32_t time) { gStats.RegisterRaceTime(race, time); });
    table.Add(1534, "LowerStatToyRacPosition",
              [](int32_t race, int32_t position) { gStats.RegisterRacePosition(race, position); });
    table.Add(1535, "RaiseStatFsttrt", [](int32_t seconds) { gStats.RegisterFsttrt(seconds); });
    table.Add(1538, "LowerStatBhlpos", [](int32_t position) { gStats.RegisterBhlpos(position); });
    table.Add(1539, "IncrementStatTmsout", IncrementStat<&CStats::timesOutOfBounds>);
    // The numbers run against the order of the methods: 1540 feeds the second time and 1541 the
    // first. Both take the same operands, so a mix-up would still compile.
    table.Add(1540, "LowerStatDbikeft",
              [](int32_t course, int32_t time) { gStats.RegisterEventSecondTime(course, time); });
    table.Add(1541, "LowerStatDbikefl",
              [](int32_t course, int32_t time) { gStats.RegisterEventFirstTime(course, time); });
    table.Add(1542, "LowerStatDbikebp",
              [](int32_t course, int32_t position) { gStats.RegisterEventPosition(course, position); });
    table.Add(1608, "LowerStatDbikehe", [](int32_t course, int32_t time) { gStats.RegisterHeatResult(course, time); });
    table.Add(1609, "LowerStatDbikeheTime",
              [](int32_t course, int32_t time) { gStats.RegisterHeatTime(course, time); });
    table.Add(1610, "RaiseStatDbikeai", RaiseStat<&CStats::heatAirTime>);
    table.Add(1639, "LowerStatFestGo", [](int32_t milliseconds) { gStats.RegisterFestGo(milliseconds); });
}

void AddJobCommands(ScriptCommandTable& table) {
    // Overwrites the same `uniqueJumps.count` that `AddUniqueFound` raises by one.
    table.Add(1519, "SetStatNounifFound", [](int32_t count) { gStats.uniqueJumps.count = count; });
    table.Add(1529, "AddToStatMontrs", AddToStat<&CStats::refuseMoney>);
    table.Add(1530, "IncrementStatHtmkld", IncrementStat<&CStats::hitmenKilled>);
    table.Add(1531, "IncrementStatPatMsp", IncrementStat<&CStats::patrolMissionsPassed>);
    // The operand has no effect, but the parameter stays so that the handler still takes the one
    // operand that comes with the command.
    table.Add(1532, "IncrementStatPatJob", [](int32_t /*unused*/) { gStats.AddPatJob(); });
    table.Add(1594, "RaiseStatStFapd", RaiseStatStFapd);
    table.Add(1595, "RaiseStatFestCn", RaiseStat<&CStats::courierSeconds>);
    table.Add(1596, "RaiseStatFestTr", RaiseStat<&CStats::trainRides>);
    table.Add(1597, "RaiseStatArnLvl", RaiseStat<&CStats::arenaLevel>);
    table.Add(1598, "AddToStatArnMon", AddToStat<&CStats::arenaMoney>);
    table.Add(1599, "AddToStatArnKil", AddToStat<&CStats::arenaKills>);
    table.Add(1600, "AddToStatStNood", AddToFloatStat<&CStats::noodlesDelivered>);
    table.Add(1601, "RaiseStatScAct1", RaiseActivityScore<0>);
    table.Add(1602, "RaiseStatScAct2", RaiseActivityScore<1>);
    table.Add(1603, "RaiseStatScAct3", RaiseActivityScore<2>);
    table.Add(1604, "AddToStatMoTour", AddToFloatStat<&CStats::tourMoney>);
    table.Add(1605, "AddToStatTaTour", AddToFloatStat<&CStats::touristsGuided>);
    table.Add(1617, "RaiseStatScAct4", RaiseActivityScore<3>);
    // Outfits above 15 have no bit; the script passes the number in the low byte.
    table.Add(1629, "AddOutfitOwned", [](uint8_t outfit) { gStats.RegisterOutfit(outfit); });
    table.Add(1643, "RaiseStatsPatHl", RaiseStatsPatHl);
}

} // namespace

// The four groups share no command number, so the order of these calls does not matter.
void AddStatPageCommands(ScriptCommandTable& table) {
    AddSalesCommands(table);
    AddUnlistedCommands(table);
    AddRaceCommands(table);
    AddJobCommands(table);
}
