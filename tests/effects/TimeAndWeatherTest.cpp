/*
 * Checks the game clock, the table of colours by weather and hour, and the weather cycle, all
 * without drawing. The fixture writes a made-up table into a temporary bundle, loads it into its
 * own time cycle and interpolates at a chosen time. The clock and the weather are static state
 * shared by the tests, so each test sets the parts it depends on first. Expected values are worked
 * out from the formula that filled the table.
 */
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "base/StringUtil.h"
#include "effects/GameClock.h"
#include "effects/TimeCycle.h"
#include "effects/sky/WeatherCycle.h"
#include "frontend/Stats.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"
#include "support/TempBundle.h"

#include <functional>

namespace {

TEST(GameClock, ADayTakes1440SecondsAndCatchesUpOneMinuteAFrame) {
    CFrameTimer::gameTime = 0;
    gStats.daysPassed = 0;
    CGameClock::Reset(CGameClock::kDefaultMsPerMinute);
    for (; CFrameTimer::gameTime <= 1'440'020; CFrameTimer::gameTime += 20) {
        CGameClock::Advance();
    }
    // 720 minutes is 12:00. One full day of 1440 minutes at 1000 ms each brings the clock round to
    // the same time.
    EXPECT_EQ(CGameClock::hours * 60 + CGameClock::minutes, 720);
    EXPECT_EQ(gStats.daysPassed, 1);
    // Both counts wrap round midnight: at 12:00 the time 11:59 is 1439 minutes ahead, and 12:01
    // was 1439 minutes ago.
    EXPECT_EQ(CGameClock::MinutesUntil(11, 59), 1439);
    EXPECT_EQ(CGameClock::MinutesSince(12, 1), 1439);

    // Two minutes fall due at once, but one call moves the clock by one. The second call catches
    // up although no time has passed in between.
    CFrameTimer::gameTime += 2000;
    CGameClock::Advance();
    EXPECT_EQ(CGameClock::minutes, 1);
    CGameClock::Advance();
    EXPECT_EQ(CGameClock::minutes, 2);
}

class TimeAndWeather : public testing::Test {
protected:
    // These are columns of a table row, counted from zero.
    static constexpr int kSkyTopRed = 15;
    static constexpr int kSkyBottomRed = 18;
    static constexpr int kFarClip = 33;

    static std::string MakeFile(const std::function<float(int weather, int hour, int column)>& valueOf) {
        std::string file = "// A comment\r\n\r\n";
        for (int line = 0; line < 192; ++line) {
            for (int column = 0; column < 52; ++column) {
                file += FormatString("%g ", valueOf(line / 24, line % 24, column));
            }
            file += "\r\n";
        }
        return file;
    }

    // The weather is static, so it is reset here to keep one test's forced type out of the next.
    TimeAndWeather() { CWeatherCycle::Init(); }
    ~TimeAndWeather() override { gTimeCycle = previousCycle; }

    // Hands back the loader's own answer, so the same helper serves good tables and damaged ones.
    bool Load(const std::string& file) {
        bundle.WriteText("Data/TIMECYC.DAT", file);
        gTimeCycle = &cycle;
        return cycle.LoadTable();
    }

    void InterpolateAt(uint32_t hours, uint32_t minutes) {
        CGameClock::SetTime(hours, minutes);
        cycle.Interpolate();
    }

    CTimeCycle* const previousCycle = gTimeCycle; ///< The fixture's cycle must not outlive it as the game's.
    test::TempBundle bundle;
    CTimeCycle cycle;
};

TEST_F(TimeAndWeather, BlankHoursAreFilledRoundTheClock) {
    ASSERT_TRUE(Load(MakeFile([](int weather, int hour, int column) {
        if (column == kFarClip) {
            // A value of -1 marks a blank. Blanks are filled on a straight line between the given
            // hours, also across midnight: 21:00 is 3 of the 12 hours from 1800 down to 600, which
            // gives 1500, and 2:00 is 8 of them, which gives 1000.
            return hour == 6 ? 600.0f : hour == 18 ? 1800.0f : -1.0f;
        }
        // The first weather has no value at all, which must not spoil the others.
        return column == kSkyTopRed && weather != 0 && hour == 3 ? 40.0f : -1.0f;
    })));
    for (const auto& [hour, farClip] : {std::pair{6u, 600.0f}, {9u, 900.0f}, {21u, 1500.0f}, {2u, 1000.0f}}) {
        InterpolateAt(hour, 0);
        EXPECT_EQ(cycle.farClip, farClip);
        EXPECT_EQ(cycle.skyTop.red, 40);
    }
    // A column that is blank in every row has nothing to be filled from and keeps its -1. The
    // corona size is read in tenths, hence -0.1.
    EXPECT_FLOAT_EQ(cycle.coronaBrightness, -1.0f);
    EXPECT_FLOAT_EQ(cycle.coronaSize, -0.1f);
}

TEST_F(TimeAndWeather, BlendsHoursWeathersAndTheScriptsRow) {
    ASSERT_TRUE(Load(MakeFile([](int weather, int hour, int column) {
        if (weather == 6) {
            return column == kFarClip ? 50.0f : 0.0f;
        }
        // Each weather and hour gets its own far clip, so a blend that picks a wrong row gives a
        // wrong sum.
        return column == kFarClip        ? static_cast<float>(1000 * weather + 8 * hour)
               : column == kSkyBottomRed ? 90.0f
                                         : 0.0f;
    })));
    CWeatherCycle::oldType = WeatherType::Sunny;
    CWeatherCycle::newType = WeatherType::Cloudy;
    CWeatherCycle::interpolation = 0.25f;
    InterpolateAt(23, 30);
    // Half past the hour and a quarter of the way to the new weather give weights of 0.375, 0.375,
    // 0.125 and 0.125. Sunny at hour 0 is worth 0 and is left out: 69 + 148 + 125 = 342.
    EXPECT_FLOAT_EQ(cycle.farClip, 0.375f * 184 + 0.125f * 1184 + 0.125f * 1000);
    // The top of the sky has red 0 and the bottom 90; one part top to two parts bottom gives 60.
    EXPECT_EQ(cycle.GetFogColour().red, 60);

    // Hours run from 0 to 23, so 24 is refused and no override begins.
    cycle.BeginScriptColourOverride(24, false);
    EXPECT_EQ(cycle.overrideActive, 0);
    cycle.BeginScriptColourOverride(5, false);
    InterpolateAt(12, 0);
    // 50 is the far clip of weather 6, the row that the script's override reads.
    EXPECT_FLOAT_EQ(cycle.farClip, 50.0f);
    EXPECT_EQ(cycle.skyBottom.red, 90) << "a row without a sky leaves the sky alone";
    EXPECT_TRUE(test::IsNear(cycle.GetSunDirection(), CVector(0.0f, 1.0f, 1.2f).Normalised()));
}

TEST_F(TimeAndWeather, ADamagedTableIsRefused) {
    const std::string whole = MakeFile([](int, int, int) { return 1.0f; });
    LogCapture log;
    EXPECT_FALSE(cycle.LoadTable()) << "there is no file yet";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].ends_with("Data/TIMECYC.DAT' in mode r")) << log.lines[0];
    // In turn: the last row loses four of its values, a row holds something that is not a number,
    // the 16 characters of heading give way to 1100 spaces that make the first row too long, and
    // 102400 line ends swell the file.
    for (const std::string& file : {whole.substr(0, whole.size() - 10), "1 2 x\n" + whole,
                                    std::string(1100, ' ') + whole.substr(16), whole + std::string(102400, '\n')}) {
        EXPECT_FALSE(Load(file));
    }
    // One line for the absent file and one for each of the four damaged ones.
    EXPECT_EQ(log.lines.size(), 5u);
    EXPECT_TRUE(cycle.loaded) << "the byte is set as loading begins";
}

TEST_F(TimeAndWeather, TheWeatherStepsEachHourAndBlendsThroughIt) {
    gTimeCycle = &cycle;
    const auto updateAt = [](uint32_t minutes) {
        CGameClock::SetTime(12, minutes);
        CWeatherCycle::Update();
    };
    CWeatherCycle::Init();
    // The hour stays at 12 throughout: it is the minutes falling from 59 to 0 that make the
    // weather step.
    for (const WeatherType expected :
         {WeatherType::ExtraSunny, WeatherType::Sunny, WeatherType::Cloudy, WeatherType::Cloudy, WeatherType::Sunny}) {
        updateAt(59);
        updateAt(0);
        EXPECT_EQ(CWeatherCycle::newType, expected);
    }

    CWeatherCycle::ForceWeather(WeatherType::Storm);
    // The table's weathers are numbered 0 to 7, so 8 is ignored and the storm forced just before
    // it stands.
    CWeatherCycle::ForceWeather(static_cast<WeatherType>(8));
    updateAt(59);
    // Falling from 59 to 30 starts a new step and lands halfway through it, so rain and wetness
    // are half of the storm's.
    updateAt(30);
    EXPECT_EQ(CWeatherCycle::cycleIndex, 5);
    EXPECT_FLOAT_EQ(CWeatherCycle::wetness, 0.5f);
    EXPECT_FLOAT_EQ(CWeatherCycle::rain, 0.5f);
    EXPECT_FLOAT_EQ(CWeatherCycle::wind, 1.125f);
    EXPECT_FLOAT_EQ(CWeatherCycle::streetLights, 0.5f);

    CWeatherCycle::ForceWeather(WeatherType::None);
    EXPECT_EQ(CWeatherCycle::forcedType, WeatherType::None) << "forcing none hands the weather back to the cycle";
}

TEST_F(TimeAndWeather, TheWeatherDrawsOneNumberEveryFrameWhateverTheSky) {
    gTimeCycle = &cycle;
    CWeatherCycle::ForceWeatherNow(WeatherType::Cloudy); // Neither lightning nor glare nor particles.
    CGameClock::SetTime(12, 0);
    // Seeded only after the weather and the time are set, so that nothing but Update can draw a
    // number before the next one is read.
    cMersenneTwister::Seed(7);
    CWeatherCycle::Update();
    const int32_t afterUpdate = Random_Next();
    cMersenneTwister::Seed(7);
    Random_Next();
    // After the same seed, one number is skipped by hand. The next one matches only if Update took
    // exactly one.
    EXPECT_EQ(afterUpdate, Random_Next());
}

TEST_F(TimeAndWeather, LightningStrikesOnlyInOpenRain) {
    gTimeCycle = &cycle;
    const auto countFlashes = [] {
        int flashes = 0;
        for (int frame = 0; frame < 5000; ++frame, ++CFrameTimer::frameCounter, CFrameTimer::gameTime += 33) {
            CWeatherCycle::Update();
            // Adds 1 for each frame in which the flash is on, so a flash that lasts several frames
            // counts several times.
            flashes += CWeatherCycle::lightningFlash;
        }
        return flashes;
    };
    CWeatherCycle::ForceWeatherNow(WeatherType::Storm);
    EXPECT_EQ(countFlashes(), 0);
    CWeatherCycle::ForceWeatherNow(WeatherType::Rainy);
    // The random numbers are not seeded here, so the bound is loose for 5000 frames, or 165
    // seconds.
    EXPECT_GT(countFlashes(), 10);
    // A script's colours at full strength suppress the lightning though the weather is still
    // rainy.
    cycle.overrideAmount = 1.0f;
    EXPECT_EQ(countFlashes(), 0);
}

} // namespace
