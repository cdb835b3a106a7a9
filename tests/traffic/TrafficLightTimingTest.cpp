/*
 * Checks CTrafficLightControl against a table of times in the light cycle, then the storm and
 * cheat overrides and the choice of phase from a heading. Lamp states take the time as an
 * argument, but the walkers' phase reads the global game clock, so the first test sets that clock
 * for each row. Wind and cheat are globals too, which the fixture's destructor resets.
 */
#include "base/FrameTimer.h"
#include "control/Cheats.h"
#include "effects/sky/WeatherCycle.h"
#include "traffic/TrafficLightControl.h"

#include <gtest/gtest.h>

namespace {

using enum LightState;

struct CycleRow {
    uint32_t time; ///< Game ms.
    LightState phaseA;
    LightState phaseB;
    LightPhase walk;
};

// The cycle of 32,768 ms, at the edges of each of its steps; the second lap shows that it repeats.
constexpr CycleRow kCycle[] = {
    {0, Green, Red, LightPhase::Stop},
    {9999, Green, Red, LightPhase::Stop},
    {10000, Amber, Red, LightPhase::Stop},
    {11999, Amber, Red, LightPhase::Stop},
    {12000, Red, Green, LightPhase::Stop},
    {21999, Red, Green, LightPhase::Stop},
    {22000, Red, Amber, LightPhase::Stop},
    {23999, Red, Amber, LightPhase::Stop},
    {24000, Red, Red, LightPhase::Go},
    {30767, Red, Red, LightPhase::Go},
    {30768, Red, Red, LightPhase::Changing},
    {32767, Red, Red, LightPhase::Changing},
    {32768 + 10000, Amber, Red, LightPhase::Stop},
};

class TrafficLightTimingTest : public testing::Test {
protected:
    ~TrafficLightTimingTest() override {
        CWeatherCycle::wind = 0.0f;
        CCheats::allLightsGreen = false;
    }
};

// Each phase has 10,000 ms of green and 2,000 of amber, then both stay red while people walk. The
// last row is 10,000 ms into the second lap, so it must match the third.
TEST_F(TrafficLightTimingTest, LampsCarsAndWalkersFollowOneCycle) {
    for (const CycleRow& row : kCycle) {
        SCOPED_TRACE(row.time);
        EXPECT_EQ(CTrafficLightControl::LampState(LightKind::PhaseA, row.time), row.phaseA);
        EXPECT_EQ(CTrafficLightControl::LampState(LightKind::PhaseB, row.time), row.phaseB);
        EXPECT_EQ(CTrafficLightControl::IsGreenForCars(LightKind::PhaseA, row.time), row.phaseA == Green);
        EXPECT_EQ(CTrafficLightControl::IsGreenForCars(LightKind::PhaseB, row.time), row.phaseB == Green);
        CFrameTimer::gameTime = row.time;
        EXPECT_EQ(CTrafficLightControl::PhaseFromTimer(), row.walk);
    }
}

TEST_F(TrafficLightTimingTest, StormsFlashAmberAndTheCheatShowsGreen) {
    CWeatherCycle::wind = 1.2f;
    // 12288 is 12 * 1024, an even step, and shows amber; 13 * 1024 is odd and dark. In calm
    // weather phase A would be Red here and phase B Green.
    EXPECT_EQ(CTrafficLightControl::LampState(LightKind::PhaseA, 12288), Amber);
    EXPECT_EQ(CTrafficLightControl::LampState(LightKind::PhaseB, 12288 + 1024), Dark);
    CWeatherCycle::wind = 0.0f;
    CCheats::allLightsGreen = true;
    // Without the cheat both lamps would be Red at these times.
    EXPECT_EQ(CTrafficLightControl::LampState(LightKind::PhaseA, 15000), Green);
    EXPECT_EQ(CTrafficLightControl::LampState(LightKind::PhaseB, 5000), Green);
}

TEST_F(TrafficLightTimingTest, TheHeadingChoosesThePhaseWithTheEdgesInPhaseB) {
    constexpr struct {
        float degrees;
        LightKind kind;
    } kHeadings[] = {
        {0.0f, LightKind::PhaseB},   {60.0f, LightKind::PhaseB},  {60.5f, LightKind::PhaseA},
        {149.5f, LightKind::PhaseA}, {150.0f, LightKind::PhaseB}, {240.0f, LightKind::PhaseB},
        {300.0f, LightKind::PhaseA}, {330.0f, LightKind::PhaseB},
    };
    // The rows put phase A between 60 and 150 degrees and, half a turn on, between 240 and 330.
    for (const auto& row : kHeadings) {
        EXPECT_EQ(CTrafficLightControl::KindOfHeading(row.degrees), row.kind) << row.degrees;
    }
}

} // namespace
