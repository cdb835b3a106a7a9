/*
 * Feeds a countdown timer time steps by hand, so its tests wait for no real time. A delegate that
 * records its calls hangs on the timer, and updates after the start move the elapsed units
 * forward. The tests compare what was recorded with the timer's own fields. The last one reads the
 * clock through a platform and directly.
 */
#include "tavira/hal/common/Timer.h"

#include "support/FakeHalPlatform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hal::Timer;

struct Recorder : Timer::TimerDelegate {
    void timerProgress(Timer& timer) override {
        // Reported before the timer stores it, so work the percent out independently.
        const int64_t remaining = timer.getRemainingSeconds();
        // Integer division rounds down: 29 of 30 seconds left gives 2900 / 30 = 96. The initial
        // total of 1 keeps the zero-target test, which sets none, from dividing by zero.
        percents.push_back(static_cast<int>(remaining * 100 / total));
    }
    void timerFinished(Timer&) override { ++finished; }
    int64_t total = 1;
    std::vector<int> percents;
    int finished = 0;
};

TEST(Timer, ThirtySecondsInTenthsReportsEachWholePercentAndFinishesOnTheLastSecond) {
    Timer timer;
    Recorder recorder;
    recorder.total = 30;
    timer.targetSeconds = 30;
    timer.delegate = &recorder;
    EXPECT_EQ(timer.getRemainingSeconds(), 30);
    timer.update(0.1f); // idle: nothing happens
    EXPECT_TRUE(recorder.percents.empty());
    timer.start();
    int steps = 0;
    while (timer.isRunning() && steps < 1000) {
        timer.update(0.1f);
        ++steps;
    }
    // 100 first, then one report per whole second: 96 (29/30), 93, 90 ... 3, 0.
    ASSERT_EQ(recorder.percents.size(), 31u);
    EXPECT_EQ(recorder.percents[0], 100);
    EXPECT_EQ(recorder.percents[1], 96);
    EXPECT_EQ(recorder.percents[2], 93);
    EXPECT_EQ(recorder.percents[30], 0);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_EQ(timer.lastPercent, 0);
    EXPECT_EQ(timer.state, Timer::STATE_FINISHED);
    // 0.1f is not exactly a tenth, so the sum may cross the last second one update to either side
    // of 300.
    EXPECT_GE(steps, 299);
    EXPECT_LE(steps, 301);
}

TEST(Timer, AZeroTargetFinishesAtOnceWithPercentZero) {
    Timer timer;
    Recorder recorder;
    timer.delegate = &recorder;
    timer.start();
    timer.update(0.1f);
    EXPECT_EQ(timer.lastPercent, 0);
    EXPECT_EQ(recorder.percents.size(), 1u);
    EXPECT_EQ(recorder.finished, 1);
}

TEST(Timer, LongStepsCarryOneSecondAtATimeThroughTheUnits) {
    Timer timer;
    timer.targetHours = 2;
    timer.elapsedMinutes = 59;
    timer.elapsedSeconds = 59;
    timer.start();
    // One update carries a single second: 0:59:59 rolls over to 1:00:00, and 2500 - 1000 = 1500 ms
    // stay behind.
    timer.update(2.5f);
    EXPECT_EQ(timer.elapsedHours, 1.0f);
    EXPECT_EQ(timer.elapsedMinutes, 0.0f);
    EXPECT_EQ(timer.elapsedSeconds, 0.0f);
    EXPECT_FLOAT_EQ(timer.elapsedMilliseconds, 1500.0f);
    // Adds no time, but the waiting 1500 ms yield another second: 7200 - 3601 = 3599 remain, with
    // the leftover 500 ms not counted.
    timer.update(0.0f);
    EXPECT_EQ(timer.elapsedSeconds, 1.0f);
    EXPECT_EQ(timer.getRemainingSeconds(), 3599);
    timer.reset();
    EXPECT_EQ(timer.getRemainingSeconds(), 7200);
    EXPECT_FALSE(timer.isRunning());
}

TEST(Time, TheRegisteredClockIsTheToolkitsAndTheRealOneNeverGoesBack) {
    EXPECT_EQ(hal::Time::getMilliseconds(), 0u);
    {
        // The scope matters: the reading of 0 above is taken before this platform exists.
        FakeHalPlatform platform;
        platform.clock->now = 1234;
        EXPECT_EQ(hal::Time::getMilliseconds(), 1234u);
    }
    iosTimeImpl clock;
    const uint64_t first = clock.millisecondTimer();
    EXPECT_GE(clock.millisecondTimer(), first);
}

} // namespace
