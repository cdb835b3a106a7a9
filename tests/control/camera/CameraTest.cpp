// The camera as a whole: its matrix, requests, blends, fades and queries.

#include <algorithm>
#include <memory>
#include <vector>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/text/DrawSettings.h"
#include "frontend/text/ScreenSprite.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneFrame.h"
#include "support/CameraFixture.h"
#include "support/TextFixture.h"
#include "support/VectorMatchers.h"
#include "vehicles/Vehicle.h"

namespace {

using test::IsNear;

class Camera : public test::CameraFixture {
protected:
    // Both calls are needed: the first says where the camera stands, the second what it looks at,
    // and it carries the transition. Nothing moves until the next step.
    void LookFrom(const CVector& source, const CVector& point, eCamTransition transition = eCamTransition::Cut) {
        gCamera.SetFixedSource(source, {});
        gCamera.SetTargetPoint(point, transition, eCamRequester::Script);
    }
};

TEST_F(Camera, PlacesTheRenderCameraAndAnswersWhatIsInView) {
    // The lens looks along x, so the picture's right is towards negative y.
    LookFrom({10, 0, 5}, {20, 0, 5});
    Step();

    const SceneMatrix& frame = lens->GetFrame()->GetWorldMatrix();
    EXPECT_THAT(frame.position, IsNear({10, 0, 5}));
    EXPECT_THAT(frame.at, IsNear({1, 0, 0}));
    EXPECT_THAT(frame.up, IsNear({0, 0, 1}));
    // The frame's right axis points to the left of the picture: looking along x with z up, the
    // viewer's right is -y.
    EXPECT_THAT(frame.right, IsNear({0, 1, 0}));
    // Headings count from north, and x is a quarter turn from it.
    EXPECT_NEAR(gCamera.m_heading, kHalfPi, 1e-5f);
    EXPECT_NEAR(gCamera.m_lodMultiplier, 4.0f / 3.0f, 1e-5f);
    EXPECT_TRUE(gCamera.HadJumpCut());

    // The side planes take the field of view of the frame before, so they have it from the second frame on.
    // At 10 units the picture then reaches 7.0 to either side and 4.56 up.
    Step();
    // At 6.9 to the side a point is inside the 7.0, at 7.1 it is outside, and a radius of 1 brings
    // it back in. The points at x = 10.5 are only half a unit ahead, before the near plane, and
    // the one at 515 lies too far away even with its radius.
    const struct {
        CVector centre;
        float radius;
        bool seen;
    } cases[] = {{{20, 6.9f, 5}, 0, true}, {{20, -7.1f, 5}, 0, false}, {{20, -7.1f, 5}, 1, true},
                 {{20, 0, 9.5f}, 0, true}, {{20, 0, 9.7f}, 0, false},  {{10.5f, 0, 5}, 0, false},
                 {{10.5f, 0, 5}, 1, true}, {{515, 0, 5}, 1, false}};
    for (const auto& [centre, radius, seen] : cases) {
        EXPECT_EQ(gCamera.SphereInFrustumOfMatrix(centre, gCamera.m_viewMatrix, radius), seen)
            << testing::PrintToString(centre);
    }

    // The crosshair is a little right of and above the middle.
    CVector start;
    CVector end;
    // The end lies 100 units from the lens. It is 4.39 towards -y, which is right, and 3.29 above
    // the lens height of 5.
    ASSERT_TRUE(gCamera.GetAimRay({10, 0, 5}, start, end, 100.0f));
    EXPECT_THAT(end, IsNear({109.85f, -4.39f, 8.29f}, 0.02f));
    // A second frame without a new request is no cut any more.
    Step();
    EXPECT_FALSE(gCamera.HadJumpCut());
}

TEST_F(Camera, MakesAPictureBeforeThereIsAPlayerAndInAnUnknownMode) {
    // Without a player there is nothing to follow, and the camera has to stay where it was put
    // through all three frames.
    GetCurrentPlayerInfo().ped = nullptr;
    gCamera.ResetAll();
    gCamera.m_matrix.position = {5, 6, 7};
    Step(3);
    EXPECT_THAT(gCamera.GetPosition(), IsNear({5, 6, 7}));

    // A mode number that has no view does not keep the last picture: the camera goes to the origin
    // instead of staying at (5, 6, 7).
    gCamera.SetTarget(player, static_cast<eCamMode>(99), eCamTransition::Cut, eCamRequester::Script);
    Step();
    EXPECT_THAT(gCamera.GetPosition(), IsNear({0, 0, 0}));
}

TEST_F(Camera, OnlyTheFirstLivingNeighbourOfThePlayerPullsTheNearClipIn) {
    struct Neighbour {
        CVector offset; ///< From the lens, which looks north.
        bool dead = false;
        // Puts a null pointer in the player's list, which has to be skipped without ending the
        // search.
        bool empty = false;
    };
    const struct {
        const char* name;
        std::vector<Neighbour> neighbours;
        // 0.9 is the value set before each case, so it means that nobody pulled the clip in. One
        // unit ahead gives 0.65, and at 0.3 the clip stops at 0.05 instead of reaching zero.
        float nearClip;
    } cases[] = {
        {"one ahead", {{{0, 1, 0}}}, 0.65f},
        {"height does not count", {{{0.6f, 0.8f, 4}}}, 0.65f},
        {"an empty entry is passed over", {{{}, false, true}, {{0, 1, 0}}}, 0.65f},
        {"the dead are passed over", {{{0, 0.5f, 0}, true}, {{0, 1, 0}}}, 0.65f},
        {"the first behind hides the second", {{{0, -0.5f, 0}}, {{0, 1, 0}}}, 0.9f},
        {"the first too far hides the second", {{{0, 1.3f, 0}}, {{0, 0.5f, 0}}}, 0.9f},
        {"right beside is not ahead", {{{1, 0, 0}}}, 0.9f},
        {"almost at the lens", {{{0, 0.3f, 0}}}, 0.05f},
    };
    constexpr CVector kLens{0, 0, 1};
    // The lens is written directly and no frame is stepped, so that only the one call under test
    // can change the near clip.
    gCamera.m_matrix.position = kLens;
    gCamera.m_matrix.forward = {0, 1, 0};
    for (const auto& test : cases) {
        // The vector owns the people, and the player's list only points at them. They are gone at
        // the end of each case, which is why the count is set to 0 before the next and again after
        // the last.
        std::vector<std::unique_ptr<CPed>> peds;
        player->numNearbyPeds = 0;
        for (const Neighbour& neighbour : test.neighbours) {
            CPed* ped = nullptr;
            if (!neighbour.empty) {
                ped = peds.emplace_back(std::make_unique<CPed>(ePedType::Cop)).get();
                // The offset (0.6, 0.8, 4) is 1 unit away on the ground, since 0.36 + 0.64 = 1,
                // and so gives the same clip as the neighbour straight ahead.
                ped->SetPosition(kLens + neighbour.offset);
                ped->state = neighbour.dead ? ePedState::Dead : ePedState::Idle;
            }
            player->nearbyPeds[player->numNearbyPeds++] = ped;
        }
        gCamera.SetNearClip(0.9f);
        gCamera.NearClipForNearbyPed();
        EXPECT_NEAR(gCamera.GetNearClip(), test.nearClip, 1e-6f) << test.name;
    }
    player->numNearbyPeds = 0;
}

TEST_F(Camera, HeadroomBlendsOnPastItsSampleUntilTheNextOne) {
    // The block's underside is at 7, so the second lens position, at a height of 5 below it, has a
    // headroom of 2. The first position has nothing above it and settles at 20.
    world.AddBlock({100, -10, 7}, {120, 10, 8});
    LookFrom({0, 0, 5}, {200, 0, 5});
    Step(24);
    EXPECT_FLOAT_EQ(gCamera.m_headroom, 20.0f);
    LookFrom({100, 0, 5}, {200, 0, 5});
    // The lowest value is tracked over the frames because the dip lies between two samples; the
    // final value alone would not show it.
    float lowest = gCamera.m_headroom;
    for (int frame = 0; frame < 24; ++frame) {
        Step();
        lowest = std::min(lowest, gCamera.m_headroom);
    }
    // On the last frame before the next sample the blend weighs the new sample twice: 20 x (1 - 2) + 2 x 2.
    EXPECT_NEAR(lowest, -16.0f, 1e-3f);
    EXPECT_NEAR(gCamera.m_headroom, 2.0f, 1e-3f);
}

TEST_F(Camera, TheScriptKeepsTheCameraUntilItGivesItBack) {
    Step(50);
    const CVector behindPlayer = gCamera.GetPosition();
    LookFrom({10, 10, 5}, {});
    Step();
    // The script still holds the camera, so this request from the game must change nothing.
    gCamera.SetTarget(player, eCamMode::Orbit, eCamTransition::Cut, eCamRequester::Game);
    Step();
    EXPECT_THAT(gCamera.GetPosition(), IsNear({10, 10, 5}));

    // The restore cuts, so the follow view stands in its place on the next frame, with no blend
    // running.
    gCamera.RestoreWithJumpCut();
    Step();
    EXPECT_FALSE(gCamera.m_interpolating);
    EXPECT_THAT(gCamera.GetPosition(), IsNear(behindPlayer, 0.3f));

    // The game's own requests lapse at once outside a cinematic sequence.
    gCamera.SetTarget(player, eCamMode::Orbit, eCamTransition::Cut, eCamRequester::Game);
    Step(2);
    EXPECT_EQ(gCamera.ActiveMode(), eCamMode::FollowPed);
}

TEST_F(Camera, ScriptBlendsStartFromThePictureAndSurviveZeroTimings) {
    // The first share is the part of the time for which the old picture holds, the second the part
    // in which the camera moves. With 0 and 100 it is halfway, at 10, after 500 ms. With 50 and 50
    // it is just about to start. With 25 and 0 it jumps to 20 after 250 ms, and with no duration
    // it is there at once.
    const struct {
        int32_t durationMs;
        float first;
        float second;
        float xAtStart;
        float xAfter500Ms;
    } cases[] = {{1000, 0, 100, 0, 10}, {1000, 50, 50, 0, 0}, {1000, 25, 0, 0, 20}, {0, 0, 0, 20, 20}};
    for (const auto& blend : cases) {
        SCOPED_TRACE(&blend - cases);
        LookFrom({0, 0, 5}, {0, 50, 5});
        Step(2);
        // The timings have to be set before the request that blends, as that request starts the
        // blend with them.
        gCamera.SetCustomBlend(blend.durationMs, blend.first, blend.second);
        LookFrom({20, 0, 5}, {20, 50, 5}, eCamTransition::Blend);
        Step();
        EXPECT_THAT(gCamera.GetPosition(), IsNear({blend.xAtStart, 0, 5}));
        // 25 frames of 20 ms are the 500 ms of the table's last column.
        Step(25);
        EXPECT_THAT(gCamera.GetPosition(), IsNear({blend.xAfter500Ms, 0, 5}, 1e-3f));
        // Both pictures look 50 units north of their own position, so the direction must not turn
        // on the way from one to the other.
        EXPECT_THAT(gCamera.m_matrix.forward, IsNear({0, 1, 0}));
        // This makes 51 frames, or 1020 ms, since the blend began, which is past the longest
        // duration in the table.
        Step(26);
        EXPECT_FALSE(gCamera.m_interpolating);
    }
}

TEST_F(Camera, AFadeToBlackTakesTheSoundAlongAndTheFadeBackHoldsForASecond) {
    EXPECT_EQ(gCamera.FadeState(), eFadeState::Solid);
    gCamera.m_fadeAlpha = 0.0f;
    gCamera.SetFadeColour(10, 20, 30);
    gCamera.BeginFade(eFadeDirection::ToColour, 1.0f);
    // The fade is already running, so this colour is refused and (10, 20, 30) is the one that
    // shows.
    gCamera.SetFadeColour(2, 2, 2);
    // Half of the second has passed: 255 x 0.5 = 127.5, which the colour's alpha holds as 127 and
    // the sound level as it is.
    Step(25);
    EXPECT_EQ(gCamera.m_fadeColour, RgbaColour(10, 20, 30, 127));
    EXPECT_NEAR(gCamera.m_audioFadeLevel, 127.5f, 0.01f);
    Step(26);
    EXPECT_FALSE(gCamera.IsFading());
    EXPECT_EQ(gCamera.m_audioFadeLevel, 255.0f);

    gCamera.BeginFade(eFadeDirection::ToPicture, 2.0f);
    // 50 frames are the second for which the colour is held before the two seconds of fading
    // begin.
    Step(50);
    EXPECT_EQ(gCamera.FadeState(), eFadeState::Solid);
    // That is 148 frames or 2.96 seconds, 40 ms short of the end. Four more frames carry it past 3
    // seconds.
    Step(98);
    EXPECT_EQ(gCamera.FadeState(), eFadeState::Partial);
    Step(4);
    EXPECT_EQ(gCamera.FadeState(), eFadeState::Clear);
    EXPECT_EQ(gCamera.m_audioFadeLevel, 0.0f);

    gCamera.m_restoreAudio = true;
    Step();
    EXPECT_TRUE(gCamera.m_noAudioFade);
}

TEST_F(Camera, AnInstantFadeFromBlackPlacesTheCameraFirstSkipsTheHoldAndThenTakesAColour) {
    ASSERT_EQ(gCamera.FadeState(), eFadeState::Solid);
    const RgbaColour black = gCamera.m_fadeColour;
    // The screen is fully covered, and a new colour would show as a jump, so it is not taken. Once
    // the picture is clear, the same call further down succeeds.
    gCamera.SetFadeColour(10, 20, 30);
    EXPECT_EQ(gCamera.m_fadeColour, black);

    // The camera is placed before the picture shows, and a hold left from an earlier fade does not count.
    const CVector source{0, 0, 5};
    LookFrom(source, {0, 50, 5});
    gCamera.m_fadeHold = 1.0f;
    gCamera.m_audioFadeLevel = 255.0f;
    // The camera is moved within this call, before any step, while the screen is still covered.
    // The next step clears it.
    gCamera.BeginFade(eFadeDirection::ToPicture, 0.0f);
    EXPECT_THAT(gCamera.GetPosition(), IsNear(source, 0.001f));
    EXPECT_EQ(gCamera.FadeState(), eFadeState::Solid);
    Step();
    EXPECT_EQ(gCamera.FadeState(), eFadeState::Clear);
    EXPECT_FALSE(gCamera.IsFading());
    EXPECT_EQ(gCamera.m_audioFadeLevel, 0.0f);

    gCamera.SetFadeColour(10, 20, 30);
    EXPECT_EQ(gCamera.m_fadeColour, RgbaColour(10, 20, 30, 0));
}

TEST_F(Camera, AShakeWeakensWithDistanceAndDiesAway) {
    const CVector source{0, 0, 5};
    LookFrom(source, {0, 50, 5});
    Step();
    // The strength falls evenly with distance: nothing is left at 100, and half at 50, so 2
    // becomes 1.
    gCamera.ShakeAt(2.0f, {100, 0, 5});
    EXPECT_EQ(gCamera.m_shakeStrength, 0.0f);
    gCamera.ShakeAt(2.0f, {50, 0, 5});
    // A weaker shake does not replace or add to the stronger one that is running.
    gCamera.Shake(0.5f);
    EXPECT_FLOAT_EQ(gCamera.m_shakeStrength, 1.0f);

    Step();
    // The lens has to have moved noticeably, but not by more than 1.4 units.
    EXPECT_THAT(gCamera.GetPosition(), testing::AllOf(IsNear(source, 1.4f), testing::Not(IsNear(source, 0.05f))));
    EXPECT_EQ(gCamera.m_screenFilter.presetIndex, eFilterPreset::Shake);
    // After 3.6 seconds the shake has died out, and the position is compared exactly, so no
    // remainder may stay behind.
    Step(180);
    EXPECT_EQ(gCamera.GetPosition(), source);
    EXPECT_EQ(gCamera.m_screenFilter.presetIndex, eFilterPreset::None);
}

TEST_F(Camera, ACutStartsTheMovementSampleAfresh) {
    LookFrom({0, 0, 5}, {10, 0, 5});
    Step();
    CCameraView& view = gCamera.ActiveView();
    // Moves the view's own points without a new request, so a cut is found only from the change in
    // the picture. The target goes along with the source to keep the direction as given.
    const auto moveLens = [&](const CVector& source, const CVector& direction) {
        view.fixedSource = source;
        view.fixedTarget = source + direction;
        Step();
    };

    // A unit a frame along x, looking along x, until two whole samples of four frames have ended after the cut.
    for (int frame = 1; frame < 10; ++frame) {
        moveLens({static_cast<float>(frame), 0, 5}, {10, 0, 0});
    }
    EXPECT_FLOAT_EQ(gCamera.m_averageMovement, 1.0f);

    // Then the view turns a quarter and moves 3 units a frame: the turn's frame starts the sample with no movement,
    // and the three after it bring (0 + 3 + 3 + 3) / 4. Nothing from before the cut counts.
    for (int frame = 0; frame < 4; ++frame) {
        moveLens({100, 3.0f * static_cast<float>(frame), 5}, {0, 10, 0});
        EXPECT_EQ(gCamera.HadJumpCut(), frame == 0);
    }
    EXPECT_FLOAT_EQ(gCamera.m_averageMovement, 2.25f);
}

TEST_F(Camera, TheWobbleDoesNotCompound) {
    // 0.5 widens the base of 70 by half, to 105. If each frame built on the result of the one
    // before, 200 frames would drive the angle far beyond that.
    gCamera.m_screenFilter.effectAmount = 0.5f;
    Step(200);
    EXPECT_FLOAT_EQ(CDrawSettings::fieldOfView, 105.0f);
}

TEST_F(Camera, WidescreenHidesTheHudAndDrawsBars) {
    gCamera.SetWidescreenOn();
    EXPECT_FALSE(CHudRenderer::hudShown);
    {
        test::TextFixture screen;
        screen.Begin2D();
        // The screen is filled with red before the bars are drawn, so the red that is left over
        // marks the edges of the picture between them.
        CScreenSprite::DrawSolidRect(kWholeScreen, {255, 0, 0});
        gCamera.DrawLetterboxBars();
        const CRect2D picture = screen.BoundsOf({255, 0, 0});
        EXPECT_NEAR(picture.top, 22.0f, 1.0f);
        EXPECT_NEAR(picture.bottom, 402.0f, 1.0f);
    }
    gCamera.SetWidescreenOff();
    EXPECT_TRUE(CHudRenderer::hudShown);
    // The HUD is back as soon as the call returns, whereas the widescreen flag is read after a
    // further frame.
    Step();
    EXPECT_FALSE(gCamera.m_wideScreenOn);
}

} // namespace
