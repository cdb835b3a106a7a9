#include "vehicles/Boat.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "display/RenderState.h"
#include "display/gl/Gles.h"
#include "effects/marks/EffectShader.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/WaterSurface.h"
#include "frontend/text/ScreenSprite.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneRenderState.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "support/CarFixture.h"
#include "support/ModelFixture.h"
#include "support/TestWorld.h"
#include "support/TextFixture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int16_t kDown = CPadState::kButtonDown;
constexpr int kBoatModel = FixedModel::SpeedBoat;
constexpr float kSeaLevel = 5.0f; ///< Well above the fixture's road, which the hull must not touch.

// Laid out by hand: a 1400 kg boat, then its boat columns 2 to 15.
constexpr std::string_view kBoatLines =
    "BOAT0 1400 4500 0.6 0 0 -0.2 12 0.6 8 0.8 1 110 1.6 5 R P 0.5 0.5 0 30 1.5 0.5 0 0 1 0.4 0 0.5 0.3 15000 80000 1 "
    "1\n"
    "% BOAT0 0.9 1 0.3 2 0.3 2 0.2 0.95 0.99 0.85 0.85 0.95 0.95 3\n";

/// A hull 2.3 wide and 6.8 long, 1.35 deep.
sample::CollisionShape HullShape() {
    return sample::CollisionShape()
        .AddSphere({0.0f, -2.0f, 0.0f}, 1.0f, SurfaceKind::VehicleBody, VehiclePiece::Body)
        .AddSphere({0.0f, 0.0f, 0.0f}, 1.0f, SurfaceKind::VehicleBody, VehiclePiece::Body)
        .AddSphere({0.0f, 1.9f, 0.0f}, 1.0f, SurfaceKind::VehicleBody, VehiclePiece::Body)
        .IncludeInBounds({-1.15f, -3.4f, -0.55f})
        .IncludeInBounds({1.15f, 3.4f, 0.8f});
}

class Boat : public test::CarFixture {
protected:
    Boat() {
        handlingTable.Parse(kBoatLines);
        sea.waterLevels[0] = kSeaLevel;
        CWaterSurface::Init(&sea);
        CVehicleModelInfo* info = CModelInfoStore::AddVehicleModel(kBoatModel);
        info->vehicleType = eVehicleType::Boat;
        info->handlingId = CHandlingTable::kFirstBoatId;
        info->SetElementGroup(test::NewGroup());
        test::TestWorld::SetCollision(kBoatModel, HullShape());
    }
    ~Boat() override { CWaterSurface::Shutdown(); }

    /// As the script leaves a boat that it makes: nobody aboard, heading north, on the water.
    static CBoat* AddBoat(EntityStatus status) {
        auto* boat = new CBoat(kBoatModel, eVehicleCreationType::Mission);
        boat->status = status;
        boat->SetPosition({0.0f, 0.0f, kSeaLevel});
        CWorldGrid::AddEntity(boat);
        boat->UpdateRenderFrame();
        return boat;
    }

    /// Steps until the boat bobs no more than that between frames.
    static void Settle(CBoat& boat) {
        Step(300);
        ASSERT_LT(std::abs(boat.moveSpeed.z), 0.01f);
    }

    WaterMap sea{};
    /// The cases are worked out on the calm sea's waves, whatever wind an earlier test left.
    const ScopedValue<float> calm{CWeatherCycle::windClipped, 0.0f};
};

TEST_F(Boat, AScriptMadeBoatFloatsAndHoldsItsPlaceAndHeading) {
    CFrameTimer::timeStep = 1.0f;
    CBoat* boat = AddBoat(EntityStatus::Abandoned);
    Settle(*boat);
    // Afloat, with its keel under the water and its top above.
    EXPECT_TRUE(boat->waterFlags.Test(BoatWaterFlag::Floating));
    EXPECT_LT(boat->GetPosition().z - 0.55f, kSeaLevel);
    EXPECT_GT(boat->GetPosition().z + 0.8f, kSeaLevel);

    // A shove and a turn do not move it from its anchorage.
    boat->moveSpeed = {0.2f, 0.1f, 0.0f};
    boat->turnSpeed = {0.0f, 0.0f, 0.05f};
    Step(60);
    EXPECT_TRUE(boat->anchored);
    EXPECT_NEAR(boat->GetPosition().x, 0.0f, 1e-4f);
    EXPECT_NEAR(boat->GetPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(boat->GetForward().y, 1.0f, 1e-3f);
}

TEST_F(Boat, DrivenItGathersSpeedTurnsAndLeavesAWakeOfAtMost32Points) {
    CFrameTimer::timeStep = 1.0f;
    CBoat* boat = AddBoat(EntityStatus::Player);
    Settle(*boat);
    pad = {.ButtonA = kDown};
    Step(100);
    EXPECT_FALSE(boat->anchored);
    const float early = boat->ForwardSpeed();
    EXPECT_GT(early, 0.05f);
    Step(100);
    EXPECT_GT(boat->ForwardSpeed(), early);

    pad = {.LeftStickX = -128, .ButtonA = kDown};
    const float heading = boat->GetHeading();
    Step(40);
    EXPECT_GT(WrapRadiansClamped(boat->GetHeading() - heading), 0.3f) << "the stick to the left turns it left";

    // A point every 2 units lives 150 frames: at half a unit a frame there would be 37, but 32 is the most.
    pad = {.ButtonA = kDown};
    Step(300);
    EXPECT_EQ(boat->wakeCount, CBoat::kMaxWakePoints);
    for (int point = 0; point < boat->wakeCount; ++point) {
        EXPECT_GT(boat->wakeTimers[point], 0.0f) << point;
    }
}

TEST_F(Boat, TheBrakeReversesAtThreeTenthsOfItsInputAndBothPedalsIdle) {
    struct Case {
        int16_t throttle;
        int16_t brake;
        float gas; ///< After 60 frames of following the pedals.
    };
    // The brake input closes a tenth of its gap a frame: after 60 frames it is 1 - 0.9^60.
    const float brakeInput = 1.0f - std::pow(0.9f, 60.0f);
    for (const Case c : {Case{kDown, 0, 1.0f}, Case{0, kDown, -0.3f * brakeInput}, Case{kDown, kDown, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.throttle << " " << c.brake);
        CBoat* boat = AddBoat(EntityStatus::Player);
        pad = {.ButtonX = c.brake, .ButtonA = c.throttle};
        for (int frame = 0; frame < 60; ++frame) {
            CPad::Player().OldState = CPad::Player().NewState;
            boat->ProcessPlayerControls(0);
        }
        EXPECT_NEAR(boat->gasPedal, c.gas, 1e-4f);
        EXPECT_NEAR(boat->boatBrakeInput, c.brake != 0 && c.throttle == 0 ? brakeInput : 0.0f, 1e-4f);
    }
}

TEST_F(Boat, BelowTheBurningHealthItBlowsUpAfterFiveSeconds) {
    CFrameTimer::timeStep = 1.0f;
    CBoat* boat = AddBoat(EntityStatus::Abandoned);
    boat->health = 249.0f;
    // 20 ms a time step: 5,000 ms of fire take 250 frames, and it goes up on the one after.
    Step(250);
    EXPECT_FALSE(boat->IsWrecked());
    Step(2);
    EXPECT_TRUE(boat->IsWrecked());
    EXPECT_EQ(boat->health, 0.0f);
}

TEST_F(Boat, ARudderWithNoGripLeftAtSpeedTurnsItNoMore) {
    CFrameTimer::timeStep = 1.0f;
    CBoat* boat = AddBoat(EntityStatus::Player);
    Settle(*boat);
    // Forward speed times the rudder's loss at speed (0.8) is above 1: the rudder has no grip left.
    boat->moveSpeed = {0.0f, 1.5f, 0.0f};
    pad = {.LeftStickX = -128};
    Step(3);
    EXPECT_TRUE(boat->turnSpeed.IsFinite());
    EXPECT_TRUE(boat->GetPosition().IsFinite());
}

TEST_F(Boat, ItsBowGunsFireTwentyPairsFromTheVehicleBurstCountThenPause) {
    CBoat* boat = AddBoat(EntityStatus::Player);
    CFrameTimer::gameTime = 10'000;
    ASSERT_EQ(boat->gunShotsLeft, 20);
    CWeaponSlot::FireVehicleGuns(*boat);
    EXPECT_EQ(boat->gunShotsLeft, 19);
    // 150 ms between pairs: a second try in the same moment fires nothing.
    CWeaponSlot::FireVehicleGuns(*boat);
    EXPECT_EQ(boat->gunShotsLeft, 19);

    // The last pair of a burst refills the count and holds the guns for 1,400 ms beyond the usual 150.
    boat->gunShotsLeft = 1;
    CFrameTimer::gameTime += 150;
    CWeaponSlot::FireVehicleGuns(*boat);
    EXPECT_EQ(boat->gunShotsLeft, 20);
    EXPECT_EQ(boat->gunBurstStart, 10'150u + 1'400u);
    CFrameTimer::gameTime += 1'500;
    CWeaponSlot::FireVehicleGuns(*boat);
    EXPECT_EQ(boat->gunShotsLeft, 20);
    CFrameTimer::gameTime += 100;
    CWeaponSlot::FireVehicleGuns(*boat);
    EXPECT_EQ(boat->gunShotsLeft, 19);
}

// The bow guns aim where the boat goes, so they answer only while the view looks ahead.
TEST_F(Boat, TheBowGunsFireOnlyWhileTheViewLooksAhead) {
    CBoat* boat = AddBoat(EntityStatus::Player);
    CFrameTimer::gameTime = 10'000;
    pad.ButtonB = kDown;
    const ScopedValue mode(gCamera.ActiveView().mode, eCamMode::FollowBoat);
    const ScopedValue zoom(gCamera.m_vehicleZoom, VehicleZoom::Middle);
    {
        const ScopedValue look(gCamera.ActiveView().lookDirection, eLookDirection::Left);
        CWeaponSlot::BoatGunsControl(*boat);
        EXPECT_EQ(boat->gunShotsLeft, 20) << "looking aside";
    }
    CWeaponSlot::BoatGunsControl(*boat);
    EXPECT_EQ(boat->gunShotsLeft, 19) << "looking ahead";
    pad.ButtonB = 0;
}

// The hull mask only keeps the water out of the boat: with its alpha of 0 it leaves no colour, whichever shader the
// draws before it left in use (the water's, or the sky's screen sprites when no water was drawn). Drawn through a
// screen shader, its world vertices would be read as screen ones and spread a wedge across the picture.
TEST_F(Boat, TheHullMaskLeavesThePictureAsItWasWhateverShaderCameBefore) {
    CBoat* boat = AddBoat(EntityStatus::Abandoned);
    test::TextFixture screen;
    screen.LookAt({0.0f, -12.0f, 12.0f}, {0.0f, -2.8f, kSeaLevel});
    const struct {
        const char* before;
        void (*useShader)();
    } kCases[] = {
        {"screen sprites", [] { CScreenSprite::UseShader(); }},
        {"textured world effects", [] { UseWorldEffectShader(true); }},
    };
    for (const auto& [before, useShader] : kCases) {
        SCOPED_TRACE(before);
        screen.Begin2D();
        SetDefaultRenderStates();
        useShader();
        boat->DrawWaterMask();
        const Desktop::Picture picture = screen.Capture();
        screen.EndFrame();
        const RgbaColour back = test::SceneFixture::kBackground;
        int changed = 0;
        for (const Desktop::Pixel& pixel : picture.pixels) {
            changed += pixel[0] != back.red || pixel[1] != back.green || pixel[2] != back.blue;
        }
        EXPECT_EQ(changed, 0);
    }
}

// The water pass marks the hulls in the stencil with the depth test off, draws the water outside the marks and then
// lets the stencil go. The water stays out of the hull and nowhere else, and what is drawn after the pass covers the
// hull as well: a mark left in force would cut the same hole into the city and the sky.
TEST_F(Boat, TheHullMaskKeepsTheWaterOutOfTheHullAloneAndNothingThatFollows) {
    CBoat* boat = AddBoat(EntityStatus::Abandoned);
    test::TextFixture screen;
    screen.LookAt({0.0f, -12.0f, 12.0f}, {0.0f, -2.8f, kSeaLevel});
    const RgbaColour back = test::SceneFixture::kBackground;
    const auto is = [](const Desktop::Pixel& pixel, RgbaColour colour) {
        return pixel[0] == colour.red && pixel[1] == colour.green && pixel[2] == colour.blue;
    };
    const auto countOf = [&screen, &is](RgbaColour colour) {
        const Desktop::Picture picture = screen.Capture();
        return std::ranges::count_if(picture.pixels, [&](const Desktop::Pixel& pixel) { return is(pixel, colour); });
    };

    screen.Begin2D();
    CScreenSprite::UseShader();
    Display::SetStencilPreset(Display::EStencilPreset::Mark);
    SceneRenderState::Set(SceneState::DepthWrite, 0);
    SceneRenderState::Set(SceneState::DepthTest, 0);
    Display::SetCullMode(Display::ECullMode::None); // As the water's draws leave it.
    boat->DrawWaterMask();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the mask keeps the depth test that the water pass switched off";

    constexpr RgbaColour kWater{0, 160, 0, 255};
    Display::SetStencilPreset(Display::EStencilPreset::OutsideMark);
    CScreenSprite::DrawSolidRect(kWholeScreen, kWater);
    Display::SetStencilPreset(Display::EStencilPreset::Off);
    EXPECT_TRUE(is(screen.PixelOf(boat->matrix.TransformPoint({0.0f, -2.84f, 0.93f})), back)) << "inside the hull";
    EXPECT_TRUE(is(screen.PixelAt(4, 4), kWater));
    // The quad is 2.3 units wide and 3.1 long, about 11 units from the camera, whose picture is 22 units wide there.
    const CRect2D dry = screen.BoundsOf(back);
    EXPECT_LT(dry.right - dry.left, 640.0f / 4.0f);
    EXPECT_LT(dry.bottom - dry.top, 448.0f / 4.0f);

    constexpr RgbaColour kCity{160, 0, 0, 255};
    CScreenSprite::DrawSolidRect(kWholeScreen, kCity);
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
    EXPECT_EQ(countOf(kCity), 640 * 448);
    screen.EndFrame();
}

} // namespace
