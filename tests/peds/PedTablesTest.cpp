/*
 * Checks the readers of the ped type and ped stat files and the table of route points, mostly at
 * their limits. The two readers get a file written into a temporary bundle, and Init then fills a
 * static table that the checks look up by type, index or name. The route table has no file here
 * and is filled point by point.
 */
#include <gtest/gtest.h>

#include <string>

#include "peds/PedRouteTable.h"
#include "peds/PedStats.h"
#include "peds/PedTypeTable.h"
#include "support/LogCapture.h"
#include "support/TempBundle.h"

namespace {

TEST(PedTypeTable, ListsBelongToTheLastTypeAndStrayOnesToNone) {
    const test::TempBundle bundle;
    const LogCapture log;
    bundle.WriteText("Data/PED.DAT", "Threat COP\n"
                                     "CIVMALE\t1 2\t3\r\n"
                                     "Threat GUN\n"
                                     "Threat GANG1,GANG2 cop\r\n"
                                     "  # A comment does not end the type.\n\n"
                                     "Avoid PROSTITUTE FIREMAN\n"
                                     "MARTIAN 1 2 3 4 5\n"
                                     "Avoid GUN\n"
                                     "FIREMAN 0 0 0 0 5");
    CPedTypeTable::Init();

    const CPedTypeRecord& man = CPedTypeTable::Get(ePedType::CivMale);
    EXPECT_EQ(man.relationBit, 0x10u);
    // Just two bits are set, those of GANG1 and GANG2. Neither the earlier line with GUN nor the
    // lower-case cop leaves anything in the mask.
    EXPECT_EQ(man.threatMask, 0x180u);
    // 0x1000000 is the fireman's own bit, checked below, which leaves 0x20000 for PROSTITUTE. The
    // list after the unknown MARTIAN is not added here.
    EXPECT_EQ(man.avoidMask, 0x1020000u);
    // The first three figures are read in fiftieths; the two that the line lacks stay 0.
    EXPECT_FLOAT_EQ(man.unusedScaledFigures[0], 0.02f);
    EXPECT_FLOAT_EQ(man.unusedScaledFigures[2], 0.06f);
    EXPECT_EQ(man.unusedFigures[0], 0.0f);
    EXPECT_EQ(CPedTypeTable::Get(ePedType::Fireman).unusedFigures[1], 5.0f);
    EXPECT_EQ(CPedTypeTable::Get(ePedType::Fireman).relationBit, 0x1000000u);
    EXPECT_EQ(CPedTypeTable::Get(ePedType::Player1).threatMask, 0u);
    EXPECT_EQ(CPedTypeTable::Get(ePedType::Invalid).avoidMask, 0u);
    EXPECT_EQ(CPedTypeTable::FindTypeByName("GUN"), ePedType::Invalid);
}

TEST(PedStatTable, ReadsWhatALineHasAndNoMoreThanFits) {
    const test::TempBundle bundle;
    const LogCapture log;
    std::string text = "BOLD 25 7.5 10 200 99 60 1.5 0.25 160\nSHORT 20 9 80\n" + std::string(40, 'N') + " 0 3\n";
    // Three lines come before these, so each row's number is also its index. The table ends at 41:
    // ROW42 and later rows are dropped, and a search for a missing name answers 15.
    for (int i = 3; i < 50; ++i) {
        text += "ROW" + std::to_string(i) + "\n";
    }
    bundle.WriteText("Data/PEDSTATS.DAT", text);
    CPedStatTable::Init();

    const CPedStatRecord& bold = CPedStatTable::Get(0);
    EXPECT_EQ(bold.unusedFigure, 25.0f);
    EXPECT_EQ(bold.headingChangeRate, 7.5f);
    EXPECT_EQ(bold.fear, 10);
    // The figure is kept in a signed byte, so 200 becomes 200 - 256 = -56.
    EXPECT_EQ(bold.aggression, -56);
    EXPECT_EQ(bold.attractiveness, 60);
    EXPECT_EQ(bold.fightDamageFactor, 1.5f);
    EXPECT_EQ(bold.damageFactor, 0.25f);
    // The last figure, 160, is 128 + 32, one bit for each of these flags.
    EXPECT_TRUE(bold.flags.TestAll({PedStatFlag::FallsFromBlows, PedStatFlag::Cowers}));
    EXPECT_EQ(CPedStatTable::Get(1).fear, 80);
    EXPECT_EQ(CPedStatTable::Get(1).aggression, 50);
    EXPECT_EQ(CPedStatTable::Get(41).unusedFigure, 20.0f) << "a line with the name alone keeps the default";
    // The name of 40 letters is cut to its first 23.
    EXPECT_EQ(CPedStatTable::FindByName(std::string(23, 'N').c_str()), 2);
    EXPECT_EQ(CPedStatTable::FindByName("ROW41"), 41);
    EXPECT_EQ(CPedStatTable::FindByName("ROW42"), 15);
}

TEST(PedRouteTable, ClosesGapsAndDropsWhatDoesNotFit) {
    CPedRouteTable::Clear();
    // The table holds 200 points, so the last five, 200 to 204, are dropped.
    for (int i = 0; i < 205; ++i) {
        CPedRouteTable::AddPoint(i < 3 ? 5 : 7, {static_cast<float>(i), 0.0f, 0.0f});
    }
    EXPECT_EQ(CPedRouteTable::GetPointPosition(199).x, 199.0f);
    EXPECT_EQ(CPedRouteTable::GetPointRouteId(200), -1);
    EXPECT_EQ(CPedRouteTable::GetPointRouteId(-1), -1);

    // No point belongs to route 6, so nothing moves. Removing route 5 takes out the first three
    // points and shifts the other 197 down: the point with x = 3 lands at index 0 and the last one
    // at 196.
    CPedRouteTable::RemoveRoute(6);
    CPedRouteTable::RemoveRoute(5);
    EXPECT_EQ(CPedRouteTable::FindRouteStart(5), -1);
    EXPECT_EQ(CPedRouteTable::FindRouteStart(7), 0);
    EXPECT_EQ(CPedRouteTable::GetPointPosition(0).x, 3.0f);
    EXPECT_EQ(CPedRouteTable::GetPointRouteId(196), 7);
    EXPECT_EQ(CPedRouteTable::GetPointRouteId(197), -1);
}

} // namespace
