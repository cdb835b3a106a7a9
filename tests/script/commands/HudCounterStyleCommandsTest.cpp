/*
 * Binds HUD counters to script globals and checks their labels, colours and money sign, then the
 * rules for the HUD's clock alarm. A counter knows its variable by the offset of the global, which
 * is how later commands find it again. Counters, pending colours and the alarm are static and
 * outlast a script, so the constructor clears them for each test.
 */
#include "frontend/hud/HudRenderer.h"
#include "gameplay/MissionHudCounters.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

namespace {

bool SameColour(RgbaColour a, RgbaColour b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

std::string_view KeyOf(const TextKey& key) {
    // The length is bounded by the size of the key, because a key that fills its array need not
    // end in a zero.
    return {key, strnlen(key, sizeof(TextKey))};
}

class HudCounterStyleCommandsTest : public testing::Test {
protected:
    HudCounterStyleCommandsTest() {
        CMissionHudCounters::Init();
        CMissionHudCounters::pendingColour1 = CMissionHudCounters::pendingColour2 =
            CMissionHudCounters::kNoPendingColour;
        CHudRenderer::clockAlarm = {};
    }
    ~HudCounterStyleCommandsTest() override { CMissionHudCounters::Init(); }

    void Run(const std::string& source) {
        script.Start("global score lives \n" + source);
        script.Step();
    }
    // The offsets come from the assembled script, so this can be used only after Run.
    uint32_t Offset(const char* name) const { return static_cast<uint32_t>(script.assembled.globalOffsets.at(name)); }
    static const MissionHudCounter& First() { return CMissionHudCounters::counters[0]; }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(HudCounterStyleCommandsTest, TheFirstSlotIsBoundOnceWithItsLabelsAndMaximum) {
    Run(R"(
        BindHudCounterWithTwoLabels score 8 1 3 "TITLE" "LABEL"
        BindHudCounterWithMaximum lives 5 0 "OTHER"
        SetHudCounterMoneyPrefix lives 1)");
    EXPECT_EQ(First().variable, Offset("score"));
    EXPECT_EQ(KeyOf(First().label), "LABEL");
    EXPECT_EQ(KeyOf(First().title), "TITLE");
    EXPECT_EQ(First().maximum, 8);
    EXPECT_EQ(First().type, 1);
    EXPECT_EQ(First().extra, 3);
    // The first slot was already bound to score, so the bind for lives was dropped and its money
    // sign finds no counter.
    EXPECT_EQ(First().money, 0) << "the money sign goes only to a counter of that variable";
    // An offset of 0 marks a slot without a counter.
    EXPECT_EQ(CMissionHudCounters::counters[1].variable, 0u);

    // The header declares the globals in the same order, so score has the same offset in this new
    // script and finds the counter bound by the last one.
    Run("SetHudCounterMoneyPrefix score 1");
    EXPECT_NE(First().money, 0);
}

TEST_F(HudCounterStyleCommandsTest, APendingColourGoesToTheNextCounterOnly) {
    Run("SetPendingCounterColour 255 255 255 255 \n BindHudCounterWithMaximum score -1 0 \"LABEL\"");
    EXPECT_TRUE(SameColour(First().colour, CMissionHudCounters::kDefaultCounterColour)) << "all 255 is none";

    // Frees the first slot; a bound slot would refuse the next bind and keep the old colours.
    CMissionHudCounters::Init();
    Run(R"(
        SetPendingCounterColour 1 2 259 4
        SetPendingCounterSecondColour 5 6 7 8
        BindHudCounterWithMaximum score -1 0 "LABEL")");
    // The counter keeps its own alpha.
    EXPECT_TRUE(SameColour(First().colour, {1, 2, 3, 255}));
    EXPECT_TRUE(SameColour(First().secondColour, {5, 6, 7, 255}));
    // Binding uses the pending colour up, so a later counter gets the default again.
    EXPECT_TRUE(SameColour(CMissionHudCounters::pendingColour1, CMissionHudCounters::kNoPendingColour));
}

TEST_F(HudCounterStyleCommandsTest, ASetAlarmIsKeptUntilASpanOfZeroClearsIt) {
    const HudClockAlarm& alarm = CHudRenderer::clockAlarm;
    Run("SetHudClockAlarm 7 30 10 \n SetHudClockAlarm 8 0 5");
    // The first alarm has a span of 10 and is still set, so the second command changes nothing.
    EXPECT_EQ(alarm.hour, 7);
    EXPECT_EQ(alarm.minute, 30);
    EXPECT_EQ(alarm.span, 10);

    Run("SetHudClockAlarm 8 0 0 \n SetHudClockAlarm 265 15 20");
    // The span of 0 has cleared the old alarm, so the new one is taken: 265 & 255 is 9.
    EXPECT_EQ(alarm.hour, 9) << "the hour's low byte";
    EXPECT_EQ(alarm.minute, 15);
    EXPECT_EQ(alarm.span, 20);
    // Setting an alarm does not start it.
    EXPECT_FALSE(alarm.running);
}

} // namespace
