#include "base/FrameTimer.h"
#include "effects/marks/SkidTrails.h"
#include "effects/marks/WhipLines.h"
#include "vehicles/VehicleTypes.h"

#include <gtest/gtest.h>

namespace {

class SkidMarks : public testing::Test {
protected:
    SkidMarks() {
        CFrameTimer::gameTime = 100000;
        CSkidTrails::Init();
    }

    /// One frame of a wheel that skids along x.
    void Skid(OwnerKey wheel, float x, bool& bloody) {
        CSkidTrails::AddPoint(wheel, {x, 0.0f, 0.0f}, eSkidKind::Rubber, bloody, {1.0f, 0.0f});
        CSkidTrails::Update();
    }
};

} // namespace

TEST_F(SkidMarks, AMarkGainsAPointEvery101Milliseconds) {
    bool bloody = false;
    // At 30 frames a second the points come 33 or 34 ms apart: the mark grows on every fourth frame.
    for (int frame = 0; frame < 13; ++frame) {
        Skid(1, static_cast<float>(frame), bloody);
        CFrameTimer::gameTime += frame % 3 == 0 ? 34 : 33;
    }
    // The first point, then one at 34 ms (a new mark counts its first as 1,000 ms old), at 167 and at 300 ms.
    EXPECT_EQ(CSkidTrails::PointsOf(1), 4);
}

TEST_F(SkidMarks, TheSixteenthPointEndsTheMarkAndTheNextCallStartsAnother) {
    bool bloody = false;
    for (int point = 0; point < 16; ++point) {
        Skid(2, static_cast<float>(point), bloody);
        CFrameTimer::gameTime += 101;
    }
    EXPECT_EQ(CSkidTrails::PointsOf(2), 16);
    Skid(2, 16.0f, bloody);
    EXPECT_EQ(CSkidTrails::PointsOf(2), 0);
    EXPECT_EQ(CSkidTrails::CountMarks(true), 1);
    Skid(2, 17.0f, bloody);
    EXPECT_EQ(CSkidTrails::PointsOf(2), 1);
}

TEST_F(SkidMarks, AMarkThatIsNoLongerFedFadesAndIsFreed) {
    bool bloody = false;
    Skid(3, 0.0f, bloody);
    CFrameTimer::gameTime += 101;
    Skid(3, 1.0f, bloody);
    ASSERT_EQ(CSkidTrails::PointsOf(3), 2);
    CSkidTrails::Update();
    EXPECT_EQ(CSkidTrails::CountMarks(true), 1);
    CFrameTimer::gameTime += 5000;
    CSkidTrails::Update();
    EXPECT_EQ(CSkidTrails::CountMarks(true), 1);
    CFrameTimer::gameTime += 1;
    CSkidTrails::Update();
    EXPECT_EQ(CSkidTrails::CountMarks(true), 0);
}

TEST_F(SkidMarks, WhenAllAreInUseANewWheelGetsNoneAndLosesItsBlood) {
    for (OwnerKey wheel = 10; wheel < 42; ++wheel) {
        bool bloody = false;
        CSkidTrails::AddPoint(wheel, {}, eSkidKind::Rubber, bloody, {});
    }
    bool bloody = true;
    CSkidTrails::AddPoint(99, {}, eSkidKind::Rubber, bloody, {});
    EXPECT_FALSE(bloody);
    EXPECT_EQ(CSkidTrails::PointsOf(99), 0);
    EXPECT_EQ(CSkidTrails::CountMarks(false), 32);
}

TEST_F(SkidMarks, BloodWearsOffAfterEightPointsAndEndsTheBloodyMark) {
    bool bloody = true;
    for (int point = 0; point < 10; ++point) {
        Skid(4, static_cast<float>(point), bloody);
        CFrameTimer::gameTime += 101;
        EXPECT_EQ(bloody, point < 9) << point;
    }
    // The clean wheel no longer matches its bloody mark: that one fades, and the next call starts a clean one.
    Skid(4, 10.0f, bloody);
    EXPECT_EQ(CSkidTrails::PointsOf(4), 0);
    Skid(4, 11.0f, bloody);
    EXPECT_EQ(CSkidTrails::PointsOf(4), 1);
}

TEST(WhipLines, ALineIsGoneAfterAnUpdateWithoutFeeding) {
    CWhipLines::Init();
    CWhipLines::Feed(1, {0.0f, 0.0f, 1.0f}, {}, 1.0f);
    CWhipLines::Update();
    EXPECT_NE(CWhipLines::PointsOf(1), nullptr);
    CWhipLines::Update();
    EXPECT_EQ(CWhipLines::PointsOf(1), nullptr);
}

TEST(WhipLines, ANinthOwnerGetsNoLine) {
    CWhipLines::Init();
    for (OwnerKey owner = 1; owner <= 9; ++owner) {
        CWhipLines::Feed(owner, {0.0f, 0.0f, 1.0f}, {}, 1.0f);
    }
    EXPECT_EQ(CWhipLines::CountLines(), 8);
    EXPECT_EQ(CWhipLines::PointsOf(9), nullptr);
}

TEST(WhipLines, ALineFedTheSameWaySettlesStraightAndAMovedOneTrails) {
    CWhipLines::Init();
    const CVector up(0.0f, 0.0f, 1.0f);
    for (int frame = 0; frame < 30; ++frame) {
        CWhipLines::Feed(1, up, {5.0f, 0.0f, 0.0f}, 1.2f);
        CWhipLines::Update();
    }
    const CVector* points = CWhipLines::PointsOf(1);
    ASSERT_NE(points, nullptr);
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(points[k].x, 5.0f, 1e-5f) << k;
        EXPECT_NEAR(points[k].z, 0.2f * k, 1e-5f) << k;
    }
    // The anchor jumps one unit along x: the rigid points follow at once, the tip lags behind.
    CWhipLines::Feed(1, up, {6.0f, 0.0f, 0.0f}, 1.2f);
    points = CWhipLines::PointsOf(1);
    EXPECT_FLOAT_EQ(points[1].x, 6.0f);
    EXPECT_LT(points[5].x, 6.0f);
    EXPECT_GT(points[5].x, 5.0f);
    // Coinciding points give no direction, and still no NaN.
    CWhipLines::Init();
    CWhipLines::Feed(2, {}, {}, 0.0f);
    CWhipLines::Feed(2, {}, {}, 0.0f);
    EXPECT_FALSE(std::isnan(CWhipLines::PointsOf(2)[5].z));
}
