/*
 * Binds script variables to the on-screen clock and counters, then checks the text, beeps, colours
 * and refusals that follow. A binding names its variable by its offset in script memory, and
 * offset 0 stands for unbound. From then on TickClock moves the script's own variable and
 * PrepareStrings turns the current values into text, so a text is read only after that call. The
 * bindings and pending colours are static and shared by the tests, which is why the fixture resets
 * them before each one.
 */
#include "gameplay/MissionHudCounters.h"
#include "base/FrameTimer.h"
#include "frontend/text/TextString.h"
#include "script/ScriptEngine.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Counters = CMissionHudCounters;

class MissionHudCountersTest : public testing::Test {
protected:
    void SetUp() override {
        script.Start("global clock count spare");
        Counters::Init();
        // A binding takes up a waiting colour, so both are emptied here to let every test start
        // from the default colours.
        Counters::pendingColour1 = Counters::kNoPendingColour;
        Counters::pendingColour2 = Counters::kNoPendingColour;
    }

    // Turns a variable's name into the offset that the bind calls expect. The result of the lookup
    // is dereferenced directly, so the name has to be one of those declared in SetUp.
    uint32_t Offset(const std::string& name) const {
        return static_cast<uint32_t>(*CScriptEngine::FindOffsetOf(&script.Int(name)));
    }

    static std::string Text(const std::array<TextChar, 16>& text) { return TextString::ToAscii(text.data()); }

    // Declared ahead of the script runner, which is constructed on it: members are built in this
    // order and destroyed in reverse.
    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

// Frames of 500 ms: 12,500 shows "0:12"; the seconds below 12 beep once each as they run out, 10 down to 0, and the
// clock lets go of its variable when the next step would take it below 0.
TEST_F(MissionHudCountersTest, ACountdownShowsItsTimeBeepsThroughTheLastSecondsAndUnbindsAtZero) {
    script.Int("clock") = 12'500;
    ASSERT_TRUE(Counters::BindClock(Offset("clock"), "TIMER", true));
    Counters::PrepareStrings();
    EXPECT_EQ(Text(Counters::clockText), "0:12");
    EXPECT_TRUE(Counters::anythingShown);

    // One unit of time step is 20 ms, so 25 units make the 500 ms frame.
    CFrameTimer::timeStep = 25.0f; // 500 ms
    std::vector<int32_t> beepsAt;
    // From 12,500 it takes 25 steps of 500 ms to reach 0, so 30 frames leave room for the
    // unbinding while still ending the loop if it never comes.
    for (int frame = 0; frame < 30 && Counters::clockVariable != 0; ++frame) {
        Counters::TickClock();
        // A beep raised in the very tick that unbinds the clock is left out of the list.
        if (Counters::clockBeep && Counters::clockVariable != 0) {
            beepsAt.push_back(script.Int("clock"));
        }
    }
    // The second changes on every other frame: 11,000 to 10,500 goes from 11 to 10 and beeps,
    // 10,500 to 10,000 stays within 10 and is silent.
    const std::vector<int32_t> expected = {10'500, 9'500, 8'500, 7'500, 6'500, 5'500, 4'500, 3'500, 2'500, 1'500, 500};
    EXPECT_EQ(beepsAt, expected);
    EXPECT_EQ(Counters::clockVariable, 0u);
    EXPECT_EQ(script.Int("clock"), 0);
}

TEST_F(MissionHudCountersTest, TheClockTruncatesEachFramesMilliseconds) {
    script.Int("clock") = 0;
    ASSERT_TRUE(Counters::BindClock(Offset("clock"), nullptr, false));
    CFrameTimer::timeStep = 1.66f; // 33.2 ms, of which 33 count
    for (int frame = 0; frame < 10; ++frame) {
        Counters::TickClock();
    }
    // Ten frames add 10 x 33 = 330; carrying the fractions over would have given 332.
    EXPECT_EQ(script.Int("clock"), 330);
}

TEST_F(MissionHudCountersTest, TextsOfClockAndCounters) {
    struct Case {
        int32_t value;
        int32_t maximum;
        bool money;
        const char* text;
    };
    // A maximum of -1 means that none is shown, while another negative one, -7, reads as 99. With
    // a maximum, value and maximum are each capped at 99, so 250 of 150 gives "99/99". The value
    // may still exceed a small maximum, as in "$7/5".
    const Case cases[] = {
        {250, -1, false, "250"}, {250, 150, false, "99/99"}, {40, 150, false, "40/99"},
        {7, 5, true, "$7/5"},    {12, -7, false, "12/99"},   {-3, -1, true, "$-3"},
    };
    for (const Case& c : cases) {
        // Counter 1 is still bound from the case before, and a taken counter refuses a new
        // binding, so each case starts with a reset.
        Counters::Init();
        script.Int("count") = c.value;
        ASSERT_TRUE(Counters::BindCounter(Offset("count"), 0, "KILLS", 1, c.maximum, nullptr, 0));
        Counters::SetCounterMoney(Offset("count"), c.money);
        Counters::PrepareStrings();
        EXPECT_EQ(Text(Counters::counters[1].valueText), c.text) << c.value << " of " << c.maximum;
    }
    // A hundred minutes wrap to none.
    Counters::Init();
    // 6,000,000 ms are 6,000 seconds, or exactly 100 minutes.
    script.Int("clock") = 6'000'000;
    ASSERT_TRUE(Counters::BindClock(Offset("clock"), nullptr, true));
    Counters::PrepareStrings();
    EXPECT_EQ(Text(Counters::clockText), "0:00");
}

TEST_F(MissionHudCountersTest, BindingsOutsideTheTablesOrScriptMemoryAreRefused) {
    // Index 3 is just past the end: index 2 is accepted further down.
    EXPECT_FALSE(Counters::BindCounter(Offset("count"), 0, nullptr, 3, -1, nullptr, 0));
    EXPECT_FALSE(Counters::BindCounter(Offset("count"), 0, nullptr, -1, -1, nullptr, 0));
    EXPECT_FALSE(Counters::BindCounter(Offset("count") + 1, 0, nullptr, 0, -1, nullptr, 0)); // not a variable
    EXPECT_FALSE(Counters::BindCounter(0x7FFF'FFF0u, 0, nullptr, 0, -1, nullptr, 0));
    EXPECT_FALSE(Counters::BindClock(0x7FFF'FFF0u, nullptr, true));
    for (const MissionHudCounter& counter : Counters::counters) {
        EXPECT_EQ(counter.variable, 0u);
    }
    // A second clock, or a second binding of a taken counter, changes nothing.
    ASSERT_TRUE(Counters::BindClock(Offset("clock"), nullptr, true));
    EXPECT_FALSE(Counters::BindClock(Offset("spare"), nullptr, false));
    EXPECT_EQ(Counters::clockVariable, Offset("clock"));
    // The refused call asked for a clock counting up, so this flag shows that a refusal leaves the
    // direction alone as well as the variable.
    EXPECT_TRUE(Counters::countingDown);
    ASSERT_TRUE(Counters::BindCounter(Offset("count"), 0, nullptr, 2, -1, nullptr, 0));
    EXPECT_FALSE(Counters::BindCounter(Offset("spare"), 0, nullptr, 2, -1, nullptr, 0));
    EXPECT_EQ(Counters::counters[2].variable, Offset("count"));
}

TEST_F(MissionHudCountersTest, APendingColourIsTakenOnceAndAllWhiteReadsAsNone) {
    Counters::pendingColour1 = {255, 255, 255, 255};
    ASSERT_TRUE(Counters::BindCounter(Offset("count"), 1, nullptr, 0, -1, nullptr, 0));
    EXPECT_EQ(Counters::counters[0].colour.red, Counters::kDefaultCounterColour.red);
    Counters::pendingColour1 = {10, 20, 30, 40};
    ASSERT_TRUE(Counters::BindClock(Offset("clock"), nullptr, true));
    EXPECT_EQ(Counters::clockColour.red, 10);
    EXPECT_EQ(Counters::clockColour.blue, 30);
    EXPECT_EQ(Counters::clockColour.alpha, Counters::kDefaultClockColour.alpha); // The alpha stays.
    // Red is 255 again because the binding emptied the pending colour after taking it, so a later
    // binding would get its default.
    EXPECT_EQ(Counters::pendingColour1.red, 255);
}

} // namespace
