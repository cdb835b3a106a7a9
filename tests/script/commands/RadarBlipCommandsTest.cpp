/*
 * Checks that fade, blip and HUD counter commands leave the right state in the camera, the radar
 * table and the mission counters. Those tables are static and outlive a script, so SetUp resets
 * the radar and the counters before each test. A command that makes a blip writes its handle to a
 * script global, and Blip leads from that global back to the table entry.
 */
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/hud/Radar.h"
#include "gameplay/MissionHudCounters.h"
#include "script/ScriptEngine.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"
#include "support/VectorMatchers.h"

#include <gmock/gmock.h>

namespace {

using test::IsNear;

class RadarBlipCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        CRadar::Initialise();
        CMissionHudCounters::Init();
    }

    const CRadarBlip& Blip(const char* name) const {
        // The handle must name a live blip, since a negative index would be cast to a huge one.
        return CRadar::blips[static_cast<size_t>(CRadar::GetBlipIndex(script.Int(name)))];
    }

    test::TempBundle bundle;
    test::TestWorld world;
    test::ScriptRunner script{bundle};
};

TEST_F(RadarBlipCommandsTest, AFadeABlipAndAClockShowWhatTheScriptAsked) {
    script.Start(R"(
        global blip contact clock
            SetVar clock 3000
            FadeScreen 1000 0
            AddMarkerBlipForPoint 10 20 30 blip
            AddContactBlip 40 50 60 contact
            BindHudClock clock 1)");
    script.Step();
    EXPECT_TRUE(gCamera.GetFadeStarted());

    ASSERT_GE(CRadar::GetBlipIndex(script.Int("blip")), 0);
    EXPECT_EQ(Blip("blip").kind, BlipKind::Coordinate);
    EXPECT_EQ(Blip("blip").colour, 4u);
    EXPECT_EQ(Blip("blip").display, BlipDisplay::Both);
    EXPECT_EQ(Blip("blip").size, 3);
    EXPECT_THAT(Blip("blip").coords, IsNear({10.0f, 20.0f, 30.0f}));
    EXPECT_EQ(Blip("contact").kind, BlipKind::ContactPoint);
    EXPECT_EQ(Blip("contact").colour, 5u);

    // The clock keeps the variable's offset among the globals, not its value, so ticking it
    // changes the script's own variable.
    EXPECT_EQ(CMissionHudCounters::clockVariable, static_cast<uint32_t>(script.assembled.globalOffsets.at("clock")));
    // One tick at this step takes 20 ms off the clock: 3000 - 20 = 2980.
    CFrameTimer::timeStep = 1.0f; // 20 ms
    CMissionHudCounters::TickClock();
    EXPECT_EQ(script.Int("clock"), 2980);
}

TEST_F(RadarBlipCommandsTest, ACounterIsBoundOnceAndLetGoOfEverywhere) {
    script.Start(R"(
        global counter other
            BindHudCounter counter 1
            BindHudCounter other 0)");
    script.Step();
    EXPECT_EQ(CMissionHudCounters::counters[0].variable,
              static_cast<uint32_t>(script.assembled.globalOffsets.at("counter")));
    EXPECT_EQ(CMissionHudCounters::counters[0].type, 1);
    // A counter that is already bound keeps its variable, and the newcomer does not move on to the
    // next one. An offset of 0 means unbound.
    EXPECT_EQ(CMissionHudCounters::counters[1].variable, 0u); // the first counter was taken

    // A second binding of the same variable to another counter goes too.
    CMissionHudCounters::counters[2] = CMissionHudCounters::counters[0];
    // The globals are declared in the same order as before, so `counter` has the same offset that
    // the bindings hold.
    script.Start("global counter other \n UnbindHudCounter counter");
    script.Step();
    for (const MissionHudCounter& counter : CMissionHudCounters::counters) {
        EXPECT_EQ(counter.variable, 0u);
    }
}

TEST_F(RadarBlipCommandsTest, AFullRadarGivesNoBlip) {
    // With each entry marked as used, the command has no free one to take.
    for (CRadarBlip& blip : CRadar::blips) {
        blip.inUse = true;
    }
    // The 7 makes it visible that the command itself wrote -1.
    script.Start("global blip \n SetVar blip 7 \n AddMarkerBlipForPoint 10 20 30 blip");
    script.Step();
    EXPECT_EQ(script.Int("blip"), -1);
}

} // namespace
