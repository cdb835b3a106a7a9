/*
 * Short-lived visual effects are checked for their limits: how many exist at once, how far from
 * the camera they are accepted and when they end. FrameEffects tests traces, trails, panels and
 * quads through their counters, with the clock and the camera set to fixed values. ScreenEffects
 * draws real frames and reads pixels back, since a flash is counted in drawn frames. The effects
 * keep static state, so the fixtures clear the tables they use before each test.
 */
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "effects/FloatingTexts.h"
#include "effects/ScanLines.h"
#include "effects/marks/LightPanels.h"
#include "effects/marks/SwingTrails.h"
#include "gameplay/weapons/WeaponType.h"
#include "support/TextFixture.h"

#include <gtest/gtest.h>

namespace {

class FrameEffects : public testing::Test {
protected:
    FrameEffects() {
        // Lifetimes are measured against this clock and ranges from the camera at the origin, so
        // both need known values.
        CFrameTimer::gameTime = 100000;
        gCamera.m_renderPosition = {};
        gCamera.m_matrix = CMatrix();
        CSwingTrails::Clear();
        CLightPanels::Clear();
        CWorldQuads::Clear();
    }
};

} // namespace

TEST_F(FrameEffects, ACrowdOfShotTracesShortensTheLivesOfNewOnes) {
    const auto addRifleShot = [] {
        CShotTraces::AddForWeapon({0.0f, 5.0f, 0.0f}, {0.0f, 50.0f, 0.0f}, WeaponType::M4, nullptr);
    };
    addRifleShot();
    // The first trace gets the full life, 2,000 / 10 = 200 ms. The share drops to a half with five
    // active and to a quarter with ten.
    EXPECT_EQ(CShotTraces::NewestLife(), 200u);
    for (int k = 0; k < 4; ++k) {
        addRifleShot();
    }
    addRifleShot(); // With five active: 2,000 x 0.5 / 10.
    EXPECT_EQ(CShotTraces::NewestLife(), 100u);
    for (int k = 0; k < 4; ++k) {
        addRifleShot();
    }
    addRifleShot(); // With ten active: 2,000 x 0.25 / 10.
    EXPECT_EQ(CShotTraces::NewestLife(), 50u);
    CShotTraces::AddForWeapon({}, {0.0f, 1.0f, 0.0f}, WeaponType::Shotgun, nullptr);
    EXPECT_EQ(CShotTraces::NewestLife(), 25u);
    // The last two, of 50 and 25 ms, are over; ten remain.
    CFrameTimer::gameTime += 50;
    // A life of 50 ms is over once exactly 50 ms have passed.
    CSwingTrails::Update();
    EXPECT_EQ(CShotTraces::CountActive(), 10);
}

TEST_F(FrameEffects, ASwingTrailIsFreedByTheThirdUpdateAfterItsLastPoints) {
    CSwingTrails::AddPoints(7, 200, 200, 200, {}, {0.0f, 0.0f, 1.0f});
    CSwingTrails::Update();
    CSwingTrails::AddPoints(7, 200, 200, 200, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f});
    // This is the first update after the last points. The trail survives it and the second, and
    // the third frees it.
    CSwingTrails::Update();
    EXPECT_EQ(CSwingTrails::CountTrails(), 1);
    CSwingTrails::Update();
    EXPECT_EQ(CSwingTrails::CountTrails(), 1);
    CSwingTrails::Update();
    EXPECT_EQ(CSwingTrails::CountTrails(), 0);
    // Four owners at most.
    for (OwnerKey owner = 1; owner <= 5; ++owner) {
        // The fifth owner finds no free trail and gets none, and the call must cope with that.
        CSwingTrails::AddPoints(owner, 0, 100, 0, {}, {});
    }
    EXPECT_EQ(CSwingTrails::CountTrails(), 4);
}

TEST_F(FrameEffects, PanelsAndQuadsKeepToTheirRangeTypesAndCount) {
    const CVector axis(1.0f, 0.0f, 0.0f);
    // A distance of exactly 60 is still accepted and 60.01 is not. The third panel is near enough
    // but has an unknown type.
    CLightPanels::Add({60.0f, 0.0f, 0.0f}, axis, axis, axis, CLightPanels::Red);
    CLightPanels::Add({60.01f, 0.0f, 0.0f}, axis, axis, axis, CLightPanels::Red);
    CLightPanels::Add({1.0f, 0.0f, 0.0f}, axis, axis, axis, 7);
    EXPECT_EQ(CLightPanels::Count(), 1);
    // With the red panel, 41 are offered, and those beyond the limit of 32 are dropped.
    for (int k = 0; k < 40; ++k) {
        CLightPanels::Add({1.0f, 0.0f, 0.0f}, axis, axis, axis, CLightPanels::Green);
    }
    EXPECT_EQ(CLightPanels::Count(), 32);

    const CWorldQuads::Corner at45{{45.0f, 0.0f, 0.0f}};
    // The last argument is the range: at a distance of 45, a range of 60 accepts the quad and 40
    // refuses it. The third has the range but an unknown type.
    CWorldQuads::Add(at45, at45, at45, at45, CWorldQuads::Plain, {200, 100, 50}, 60.0f);
    CWorldQuads::Add(at45, at45, at45, at45, CWorldQuads::Plain, {200, 100, 50}, 40.0f);
    CWorldQuads::Add(at45, at45, at45, at45, 9, {200, 100, 50}, 60.0f);
    ASSERT_EQ(CWorldQuads::Count(), 1);
    // Dimmed to 2 - 45 / 30 of its colour.
    EXPECT_EQ(CWorldQuads::ColourOf(0).red, 100);
    EXPECT_EQ(CWorldQuads::ColourOf(0).green, 50);
    EXPECT_EQ(CWorldQuads::ColourOf(0).blue, 25);
}

TEST(ScanLines, TheGreenBandRunsDownTheScreenEvery2048Milliseconds) {
    EXPECT_EQ(CScanLines::GreenBandTop(0), -40);
    // 4096 is two whole periods, so the band is back at its start. One millisecond before a period
    // ends it has gone 487 down, from -40 to 447.
    EXPECT_EQ(CScanLines::GreenBandTop(4096), -40);
    EXPECT_EQ(CScanLines::GreenBandTop(2047), 447);
    EXPECT_EQ(CScanLines::FlashGrey(1), 149);
    EXPECT_EQ(CScanLines::FlashGrey(9), 16);
}

namespace {

class ScreenEffects : public testing::Test {
protected:
    ScreenEffects() {
        CScanLines::Clear();
        CFrameTimer::timeScale = 1.0f;
    }
    ~ScreenEffects() override {
        CScanLines::Clear();
        // A flash sets the time scale to 0, so a test that stops halfway would leave time frozen
        // for the tests after it.
        CFrameTimer::timeScale = 1.0f;
    }

    void DrawFrame() {
        screen.Begin2D();
        // Each call takes the flash one frame further, so the tests measure its length in calls of
        // DrawFrame.
        CScanLines::Render();
        screen.EndFrame();
    }

    test::TextFixture screen;
};

} // namespace

TEST_F(ScreenEffects, AFlashWithoutScanLinesFreezesTheGameForTwentyFramesAndEnds) {
    CScanLines::StartFlash();
    DrawFrame();
    // The first frame's white over the dark background.
    EXPECT_GT(screen.Centre()[0], 120);
    EXPECT_EQ(CFrameTimer::timeScale, 0.0f);
    for (int frame = 2; frame <= 20; ++frame) {
        DrawFrame();
        EXPECT_TRUE(CScanLines::flashActive) << frame;
    }
    EXPECT_EQ(CFrameTimer::timeScale, 0.0f);
    // By the twentieth frame the white has faded from above 120 to below 40, though time still
    // stands still.
    EXPECT_LT(screen.Centre()[0], 40);
    // The twenty-first frame ends the flash and gives the time scale back.
    DrawFrame();
    EXPECT_FALSE(CScanLines::flashActive);
    EXPECT_EQ(CFrameTimer::timeScale, 1.0f);
}

TEST_F(ScreenEffects, AFloatingTextIsCutToFifteenCharactersAndFreedAfterTwoSeconds) {
    CFloatingTexts::Clear();
    CFrameTimer::gameTime = 10000;
    CFloatingTexts::Add({0.0f, 10.0f, 0.0f}, "A TEXT OF TWENTY-SIX CHARS", {255, 50, 0}, 0.6f, 0.5f);
    EXPECT_EQ(CFloatingTexts::FirstText(), u"A TEXT OF TWENT");
    CFrameTimer::gameTime += 1999;
    screen.Begin2D();
    CFloatingTexts::RenderAll();
    screen.EndFrame();
    EXPECT_EQ(CFloatingTexts::CountInUse(), 1);
    CFrameTimer::gameTime += 1;
    // Expired texts are freed while rendering. At 1999 ms the slot was still in use; at exactly
    // 2000 ms this call frees it.
    CFloatingTexts::RenderAll();
    EXPECT_EQ(CFloatingTexts::CountInUse(), 0);
    // The seventeenth text finds all 16 slots taken and is dropped.
    for (int k = 0; k < 17; ++k) {
        CFloatingTexts::Add({}, "1", {255, 50, 0}, 0.6f, 0.5f);
    }
    EXPECT_EQ(CFloatingTexts::CountInUse(), 16);
    CFloatingTexts::Clear();
}
