/*
 * Loads the grip table from text files and reads it back by pairs of surfaces, then checks the
 * factor that rain applies. Surfaces share a few groups, and a row holds the grips of its group
 * with itself and the groups before it. Loading replaces the static table as a whole, so each load
 * affects the lookups after it.
 */
#include "world/collision/SurfaceGripTable.h"

#include "base/ScopedValue.h"
#include "effects/sky/WeatherCycle.h"
#include "support/LogCapture.h"
#include "support/TempBundle.h"

#include <gtest/gtest.h>

TEST(SurfaceGripTable, MirrorsTheLowerTriangleOfItsFile) {
    test::TempBundle bundle;
    bundle.WriteText("data/surface.dat", "; rubber hard road loose sand wet\r\n\r\n"
                                         "Rubber 1\r\n"
                                         "  Hard\t2,\t3 ; a remark\r\n"
                                         "Road 4 5 6\r\n"
                                         "Loose - -1.5 9 10\r\n"
                                         "Sand 11 12 13 14 15\r\n"
                                         "Wet 16 17 18 19 20 21.5");
    CSurfaceGripTable::LoadGripTable("Data/SURFACE.DAT");

    using enum SurfaceKind;
    // A lookup takes the row of the later group: Beach with Foliage is the fourth number of the
    // Sand row, 14. The zeros can only come from the entries - and -1.5, and the unknown kind 40
    // is treated as Road.
    const std::tuple<SurfaceKind, SurfaceKind, float> cases[] = {
        {TyreTread, Road, 4}, {Default, Mud, 5},    {Water, Water, 21.5f},       {Grass, Flesh, 0},
        {Gravel, Glass, 0},   {Beach, Foliage, 14}, {SurfaceKind{40}, Sand, 13},
    };
    for (const auto& [a, b, grip] : cases) {
        EXPECT_EQ(CSurfaceGripTable::SurfaceGrip(a, b), grip);
        EXPECT_EQ(CSurfaceGripTable::SurfaceGrip(b, a), grip);
    }

    const LogCapture log;
    // A file that ends early is logged once. Its missing rows become 0 and do not keep the old
    // 21.5.
    bundle.WriteText("data/surface.dat", "Rubber 1\nHard 2");
    CSurfaceGripTable::LoadGripTable("Data/SURFACE.DAT");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(CSurfaceGripTable::SurfaceGrip(Rubber, Tin), 2);
    EXPECT_EQ(CSurfaceGripTable::SurfaceGrip(Water, Water), 0);
}

TEST(SurfaceGripTable, RainFirmsSandAndLoosensMostElse) {
    const ScopedValue rain(CWeatherCycle::wetness, 1.0f);
    EXPECT_FLOAT_EQ(CSurfaceGripTable::WetGripFactor(SurfaceKind::Sand), 1.5f);
    EXPECT_FLOAT_EQ(CSurfaceGripTable::WetGripFactor(SurfaceKind::Grass), 0.7f);
    EXPECT_FLOAT_EQ(CSurfaceGripTable::WetGripFactor(SurfaceKind::Road), 0.8f);
    EXPECT_FLOAT_EQ(CSurfaceGripTable::WetGripFactor(SurfaceKind{35}), 1.0f);
}
