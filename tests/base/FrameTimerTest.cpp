/*
 * Drives the static frame timer from a fake clock and checks how real milliseconds become steps
 * and game time. Each test moves nowMs on through Frame, which also runs the update, while SetUp
 * and Reset give it a known start. A step of 1 stands for 20 ms. The timer's state is static and
 * shared by the tests, so expectations on nonPausingTime are differences, not totals.
 */
#include "base/FrameTimer.h"

#include "base/MediaClock.h"
#include "base/ScopedValue.h"

#include <gtest/gtest.h>

namespace {

class FrameTimer : public testing::Test {
protected:
    void SetUp() override {
        // The extra half millisecond keeps rounding in the double from dropping a reading into the
        // millisecond below.
        GameClock_SetSource([this] { return (static_cast<double>(nowMs) + 0.5) / 1000.0; });
        CFrameTimer::Update(); // A reset measures from the last reading, so take one.
        CFrameTimer::Reset();
    }
    // The source captures this fixture, so it must be removed before the fixture dies.
    void TearDown() override { GameClock_SetSource({}); }

    void Frame(uint32_t ms) {
        nowMs += ms;
        CFrameTimer::Update();
    }

    uint64_t nowMs = 1000;
};

TEST_F(FrameTimer, LimitsTheStepAndTheGameTime) {
    // Steps are held between 0.5 and 3, and a frame counts for 100 ms at most. So 5 ms would be a
    // step of 0.25 but gives 0.5, and 9000 ms count as 100: unclamped step 5, step 3, and 60 ms of
    // game time.
    const struct {
        uint32_t frameMs;
        float scale, step, unclampedStep;
        uint32_t gameMs, unlimitedMs, realMs;
    } cases[] = {
        {5, 1.0f, 0.5f, 0.5f, 5, 5, 5},
        {100, 1.0f, 3.0f, 5.0f, 60, 100, 100},
        {9000, 1.0f, 3.0f, 5.0f, 60, 100, 100},
        {40, 0.5f, 1.0f, 1.0f, 20, 20, 40},
        {33, 1.0f, 1.65f, 1.65f, 33, 33, 33},
        // 0.24f lies just below 0.24, so 100 ms at that scale are a little short of 24 ms of game time.
        {100, 0.24f, 1.2f, 1.2f, 23, 23, 100},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.frameMs);
        CFrameTimer::Reset();
        CFrameTimer::timeScale = expected.scale;
        const uint32_t realBefore = CFrameTimer::nonPausingTime;
        Frame(expected.frameMs);
        EXPECT_FLOAT_EQ(CFrameTimer::timeStep, expected.step);
        EXPECT_FLOAT_EQ(CFrameTimer::unclampedStep, expected.unclampedStep);
        EXPECT_EQ(CFrameTimer::gameTime, expected.gameMs);
        EXPECT_EQ(CFrameTimer::unlimitedGameTime, expected.unlimitedMs);
        EXPECT_EQ(CFrameTimer::nonPausingTime - realBefore, expected.realMs);
    }
}

TEST_F(FrameTimer, EitherPauseStopsOnlyTheGameTime) {
    for (bool* pause : {&CFrameTimer::userPause, &CFrameTimer::codePause}) {
        CFrameTimer::Reset();
        const ScopedValue paused(*pause, true);
        const uint32_t realBefore = CFrameTimer::nonPausingTime;
        Frame(20);
        EXPECT_EQ(CFrameTimer::timeStep, 0.0f);
        EXPECT_EQ(CFrameTimer::gameTime, 0u);
        EXPECT_EQ(CFrameTimer::frameCounter, 1u);
        EXPECT_EQ(CFrameTimer::nonPausingTime - realBefore, 20u);
    }
}

TEST_F(FrameTimer, APhotoKeepsASmallStep) {
    const ScopedValue flash(CFrameTimer::isCameraFlashActive, [] { return true; });
    Frame(5);
    // 5 / 20 = 0.25, below the least step of 0.5 that applies otherwise.
    EXPECT_EQ(CFrameTimer::timeStep, 0.25f);
}

TEST_F(FrameTimer, ResetClearsTheGameTimeButNotThePlayTimeNorTheLastReading) {
    // Static, so that the listener can write to it without a capture. It starts at 1 to make the
    // reported 0 visible.
    static uint32_t reportedTime = 1;
    const ScopedValue listener(CFrameTimer::onReset, [](uint32_t time) { reportedTime = time; });
    const ScopedValue playTime(CFrameTimer::playTimeBase, 7000);
    Frame(20);
    nowMs += 5000;
    CFrameTimer::Reset();
    EXPECT_EQ(CFrameTimer::timeStep, 1.0f);
    Frame(10);
    // The reset does not read the clock, so the stall before it counts, up to the longest frame.
    EXPECT_EQ(reportedTime, 0u);
    EXPECT_EQ(CFrameTimer::gameTime, 60u);
    EXPECT_EQ(CFrameTimer::unlimitedGameTime, 100u);
    EXPECT_EQ(CFrameTimer::playTimeBase, 7000u);
}

} // namespace
