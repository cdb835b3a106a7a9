/*
 * Fills the static zone table and checks how zones nest, which one a point belongs to, how
 * population figures follow the hour, and what happens when the table is full. The fixture
 * initialises the table before each test, which also gives it a root zone that the tests do not
 * add. Zones are created first, then linked by BuildTree where nesting or the listed order
 * matters, and only then looked up.
 */
#include "world/ZoneTable.h"

#include "base/ScopedValue.h"
#include "effects/GameClock.h"
#include "host/LevelState.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

class Zones : public testing::Test {
protected:
    Zones() { CZoneTable::Initialise(); }

    /// A cube about the origin, given with its corners the wrong way round.
    static void AddCube(const char* name, ZoneType type, float halfSize, int value = 0) {
        // With the corners swapped on every axis, creation has to sort them, or no point would lie
        // inside.
        CZoneTable::CreateZone(name, type, value, {halfSize, -halfSize, halfSize}, {-halfSize, halfSize, -halfSize});
    }
    static std::string NameAt(float x, bool mapZones, bool infoZones) {
        const CZone* zone = CZoneTable::FindMapOrInfoZoneAt({x, 0, 0}, mapZones, infoZones);
        return zone != nullptr ? zone->name.data() : "none";
    }
};

} // namespace

TEST_F(Zones, NestWhateverTheOrderOfTheirLines) {
    AddCube("inner", ZoneType::Map, 10);
    CZoneTable::CreateZone("aside", ZoneType::Map, 0, {300, 0, 0}, {400, 10, 10});
    AddCube("outermost", ZoneType::Map, 100);
    AddCube("between", ZoneType::Information, 50);
    // The same cube as inner. One of two equal zones has to nest in the other, and the later one
    // ends up innermost.
    AddCube("twin", ZoneType::Map, 10);
    CZoneTable::BuildTree();

    // A point on the border counts as inside. Names come back in capitals and cut to seven
    // characters, so outermost turns into OUTERMO.
    EXPECT_EQ(NameAt(10, true, true), "TWIN");
    // Leaving out map zones skips the two inner cubes, and the search falls back on the
    // information zone around them.
    EXPECT_EQ(NameAt(10, false, true), "BETWEEN");
    EXPECT_EQ(NameAt(30, true, false), "OUTERMO");
    EXPECT_EQ(NameAt(350, true, true), "ASIDE");
    // MORV_C is the root, a map zone, so it answers at 1000 only when map zones are asked for. At
    // 2001 even the root is left behind.
    EXPECT_EQ(NameAt(1000, true, true), "MORV_C");
    EXPECT_EQ(NameAt(1000, false, true), "none");
    EXPECT_EQ(NameAt(2001, true, true), "none");

    std::vector<std::string> listed;
    for (int i = 0; CZoneTable::GetListedZone(i) != nullptr; ++i) {
        listed.push_back(CZoneTable::GetListedZone(i)->name.data());
    }
    // Inner zones come before the zones around them, so the first listed match for a point is also
    // the closest fit. BETWEEN is missing because it is not a map zone.
    EXPECT_THAT(listed, testing::ElementsAre("TWIN", "INNER", "OUTERMO", "ASIDE", "MORV_C"));
    EXPECT_EQ(CZoneTable::FindListedZoneAt({30, 0, 0}), 2);
}

TEST_F(Zones, LevelsPreferTheCurrentOneAndThenAnIsland) {
    AddCube("tunnel", ZoneType::Level, 300, 4);
    AddCube("west", ZoneType::Level, 200, 3);
    AddCube("middle", ZoneType::Level, 100, 2);
    AddCube("deep", ZoneType::Level, 50, 4);
    // Each case gives the current level, x and the expected level. At 0 all four cubes match:
    // level 3 or 4 wins if it is the current one, and otherwise 2 wins although a smaller cube has
    // 4. At 250 only the tunnel is left, and at 400 there is nothing, which gives 0.
    const std::tuple<int, float, int> cases[] = {{1, 0, 2},   {3, 0, 3},   {4, 0, 4},
                                                 {2, 150, 3}, {2, 250, 4}, {2, 400, 0}};
    for (const auto& [current, x, level] : cases) {
        const ScopedValue scope(gCurrentLevel, current);
        EXPECT_EQ(CZoneTable::FindLevelAtPoint({x, 0, 0}), level) << current << ' ' << x;
    }
}

TEST_F(Zones, AZoneOfNoLevelOutranksTheUndergroundAboveGround) {
    AddCube("open", ZoneType::Level, 100, 0);
    AddCube("deep", ZoneType::Level, 50, 4);
    const ScopedValue scope(gCurrentLevel, 2);
    // The 0 belongs to the larger cube. An answer of 4 would mean that the smaller one had won.
    EXPECT_EQ(CZoneTable::FindLevelAtPoint({0, 0, 0}), 0);
}

TEST_F(Zones, PopulationBlendsBetweenDayAndNightByTheHour) {
    AddCube("docks", ZoneType::Population, 10);
    AddCube("other", ZoneType::Population, 20);
    AddCube("docks", ZoneType::Population, 30);
    // Stored names are in capitals and the search does not convert its argument, so the lower-case
    // name is not found.
    EXPECT_EQ(CZoneTable::FindFirstByName("docks", ZoneType::Population), -1);
    EXPECT_EQ(CZoneTable::FindFirstByName("DOCKS", ZoneType::Population), 1);
    // Carries on from the last match, so the calls must follow each other in this order. Index 0
    // is the root and 2 is OTHER.
    EXPECT_EQ(CZoneTable::FindNextByName("DOCKS", ZoneType::Population), 3);
    EXPECT_EQ(CZoneTable::FindNextByName("DOCKS", ZoneType::Population), -1);

    const std::array<int32_t, 9> tens = {10, 10, 10, 10, 10, 10, 10, 10, 10};
    // Zone 1 gets a day density of 100 and a night density of 0, so the blended density reads
    // directly as the day's share in percent.
    CZoneTable::SetSecondDensityAndShares(1, true, 100, tens, 10);
    CZoneTable::SetSecondDensity(1, false, 0);
    CZoneTable::SetExtraValue(1, true, 7);
    // At 6 h the weights are 0.33333334 and 0.66666663 in single precision, and 111 of both records comes out
    // as 110.99999; 1,000 stays 1,000 at every hour.
    const std::tuple<int, int, int, int> cases[] = {{4, 0, 0, 111},   {5, 0, 7, 111},   {6, 33, 7, 110},
                                                    {7, 66, 7, 111},  {8, 100, 7, 111}, {19, 100, 0, 111},
                                                    {21, 33, 0, 111}, {22, 0, 0, 111}};
    // Density climbs by thirds from 5 to 8 h and falls again from 19 to 22 h, with fractions cut
    // off: 33, 66, 100. The group is not blended but switches at the start of each change, to 7 at
    // 5 h and back to 0 at 19 h.
    for (const auto& [hour, density, group, firstCarClass] : cases) {
        const ScopedValue clock(CGameClock::hours, static_cast<uint8_t>(hour));
        const CPopulationInfo info = CZoneTable::GetPopulationInfoAt({});
        EXPECT_EQ(std::tuple(info.pedDensity, info.pedGroup, info.carThresholds[0], info.carThresholds[8]),
                  std::tuple(density, group, firstCarClass, 1000))
            << hour;
    }
    const ScopedValue noon(CGameClock::hours, 12);
    // The thresholds are running totals: each lies one share of 10 above the one before, up to
    // 100.
    EXPECT_THAT(CZoneTable::GetPopulationInfoAt({}).gangPedThresholds,
                testing::ElementsAre(20, 30, 40, 50, 60, 70, 80, 90, 100));
    // At 15 the point is outside zone 1, so the values set above do not apply.
    EXPECT_EQ(CZoneTable::GetPopulationInfoAt({15, 0, 0}).pedDensity, 12);
}

TEST_F(Zones, WhatDoesNotFitIsRefused) {
    const LogCapture log;
    // Two hundred rounds ask for more zones of a type than any of the tables can hold.
    for (int i = 0; i < 200; ++i) {
        for (const int type : {0, 2, 3, 9}) {
            AddCube("many", static_cast<ZoneType>(type), 10);
        }
    }
    CZoneTable::BuildTree();
    // 169 is the first index past the end, next to a negative one and a very large one. All three
    // must be ignored.
    for (const int zone : {-1, 169, 65535}) {
        CZoneTable::SetMainDensity(zone, true, 99);
    }
    const CZoneTable::Data& data = CZoneTable::GetData();
    EXPECT_EQ(std::tuple(data.numMapZones, data.numPopulationZones, data.numLevelZones, data.numListedZones),
              std::tuple(70, 169, 110, 36));
    EXPECT_EQ(CZoneTable::GetZone(70), nullptr);
    // The point lies outside the cubes of 10, so this reads the root and shows that the bad
    // indices did not write to it.
    EXPECT_EQ(CZoneTable::GetPopulationInfoAt({100, 0, 0}).carDensity, 10);
}
