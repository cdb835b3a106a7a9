// The views that follow the player, on foot and in a vehicle.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/ScopedValue.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/text/DrawSettings.h"
#include "gameplay/garages/Garage.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/AttributeZones.h"
#include "render/scene/SceneCamera.h"
#include "render/scene/SceneElement.h"
#include "support/CameraFixture.h"
#include "support/VectorMatchers.h"
#include "vehicles/Boat.h"
#include "vehicles/Vehicle.h"

namespace {

using test::IsNear;
using CameraOnFoot = test::CameraFixture;
using CameraInVehicle = test::CameraFixture;

// The point the follow camera circles and looks at; its distance is measured from here and not
// from the player's own position.
constexpr CVector kAbovePlayer{0.0f, 0.0f, 1.6f};

TEST_F(CameraOnFoot, SettlesBehindThePlayerAtTheDistanceOfTheZoomSetting) {
    Step(100);
    EXPECT_NEAR(Distance(gCamera.GetPosition(), kAbovePlayer), 4.5f, 0.01f);
    // Going the full distance along the view from the lens has to end at that point, which checks
    // the direction as well as the distance.
    EXPECT_THAT(gCamera.GetPosition() + gCamera.m_matrix.forward * 4.5f, IsNear(kAbovePlayer, 0.01f));
    EXPECT_LT(gCamera.GetPosition().y, -4.4f);
    EXPECT_EQ(CDrawSettings::fieldOfView, 70.0f);
    EXPECT_EQ(lens->GetNearClip(), 0.9f);

    // One press up brings the camera from 4.5 to 2.0, and it is there without further waiting. The
    // way out to 5.5 is given 50 frames to settle.
    Press(&CPadState::DPadUp);
    EXPECT_NEAR(Distance(gCamera.GetPosition(), kAbovePlayer), 2.0f, 0.01f);
    for (int press = 0; press < 3; ++press) {
        Press(&CPadState::DPadDown);
    }
    Step(50);
    EXPECT_NEAR(Distance(gCamera.GetPosition(), kAbovePlayer), 5.5f, 0.01f);
}

TEST_F(CameraOnFoot, WidensBackToSeventyDegreesSlowlyButAtOnceWhenSentBehindThePlayer) {
    Step(10);
    // The angle comes back by 1 degree a frame, from 50 to 51. The request for the place behind
    // the player skips this and sets 70 in a single frame.
    view.fov = 50.0f;
    Step();
    EXPECT_EQ(view.fov, 51.0f);
    gCamera.RequestBehindPlayer();
    Step();
    EXPECT_EQ(view.fov, 70.0f);
}

TEST_F(CameraOnFoot, SwingsBehindOnlyOnceThePlayerWalksAndDoesSoAtAnyFrameRate) {
    std::vector<float> headings;
    // The same walk is made with whole and with doubled time steps, and the two final headings are
    // compared.
    for (const float step : {1.0f, 2.0f}) {
        CFrameTimer::timeStep = step;
        player->SetPosition(kStart);
        player->SetHeading(0.0f);
        player->moveSpeed = {};
        gCamera.RequestBehindPlayer();
        Step(50);
        // The player now faces along x. His heading counts the other way round from the camera's,
        // so his -90 degrees match the camera's +90.
        player->SetHeading(-kHalfPi);
        // As long as the player stands still, the camera must not swing round, however he is
        // turned.
        Step(50);
        EXPECT_NEAR(gCamera.m_heading, 0.0f, 0.01f);

        player->moveSpeed = {0.1f, 0.0f, 0.0f};
        // The loop counts time and not frames, and each move is scaled by the step. Both runs
        // therefore cover 10 units, in 100 frames or in 50.
        for (float time = 0.0f; time < 100.0f; time += step) {
            player->SetPosition(player->GetPosition() + player->moveSpeed * step);
            Step();
        }
        headings.push_back(gCamera.m_heading);
    }
    EXPECT_NEAR(headings[0], kHalfPi, 0.15f);
    EXPECT_NEAR(headings[1], headings[0], 0.03f);
}

TEST_F(CameraOnFoot, TheStickTurnsItAndLookingBehindLastsOnlyWhileHeld) {
    Step(50);
    // The camera goes to the front of the player at the same distance of 4.5, but the heading that
    // steers him stays at 0. If it turned too, a held stick would reverse his way.
    pad.NewState.RightShoulder2 = CPadState::kButtonDown;
    Step(5);
    EXPECT_THAT(gCamera.GetPosition(), IsNear({0, 4.5f, 2.75f}, 0.01f));
    EXPECT_NEAR(WrapRadiansClamped(gCamera.m_heading), 0.0f, 0.01f) << "the player still steers as before";
    pad.NewState.RightShoulder2 = 0;
    // One frame after the release the camera is behind him again, with no swing back.
    Step();
    EXPECT_LT(gCamera.GetPosition().y, -4.4f);

    pad.NewState.RightStickX = 128;
    Step(15);
    EXPECT_GT(gCamera.m_matrix.forward.x, 0.3f);
}

TEST_F(CameraOnFoot, NeverEndsBehindAWallThatThePlayerBacksInto) {
    constexpr float kWallY = -6.0f;
    for (const float thickness : {0.1f, 1.0f, 10.0f}) {
        SCOPED_TRACE(thickness);
        // Only the far side moves with the thickness; the face towards the player stays at y = -6.
        // A thin wall tests whether the camera slips through, a thick one whether it ends up
        // inside.
        CBuilding* wall = world.AddBlock({-20, kWallY - thickness, 0}, {20, kWallY, 10});
        player->SetPosition(kStart);
        // Each thickness starts with a fresh camera, to which the render camera has to be bound
        // again before the first step.
        gCamera.ResetAll();
        gCamera.BindRenderCamera(lens);
        Step(50);
        player->moveSpeed = {0.0f, -0.05f, 0.0f};
        // The player backs up by 0.05 a frame until he is half a unit from the wall, so the room
        // for the camera shrinks to almost nothing.
        while (player->GetPosition().y > kWallY + 0.5f) {
            player->SetPosition(player->GetPosition() + player->moveSpeed);
            Step();
            // What counts on the way is the near plane, since nothing nearer than it is drawn. At
            // the end the lens itself has to be in front of the wall as well.
            const CVector nearPlane = gCamera.GetPosition() + gCamera.m_matrix.forward * lens->GetNearClip();
            ASSERT_GT(nearPlane.y, kWallY) << player->GetPosition().y;
        }
        EXPECT_GT(gCamera.GetPosition().y, kWallY);
        player->moveSpeed = {};
        // The wall must go before the next one is added, as all of them share the same face.
        CWorldGrid::DestroyEntity(wall);
    }
}

TEST_F(CameraOnFoot, SightsZoomToTheirLimitsAndHideThePlayer) {
    Step(10);
    // The rocket launcher's limit equals the normal 70 degrees: holding the zoom button changes
    // nothing there.
    for (const auto& [mode, narrowest] : {std::pair(eCamMode::Sniper, 15.0f), std::pair(eCamMode::PhotoCamera, 3.0f),
                                          std::pair(eCamMode::RocketLauncher, 70.0f)}) {
        gCamera.RequestPlayerMode(mode);
        pad.NewState.DPadUp = CPadState::kButtonDown;
        // The zoom button is held for 200 frames, long enough for the angle to reach its limit and
        // to show that it goes no further.
        Step(200);
        EXPECT_EQ(CDrawSettings::fieldOfView, narrowest);
        EXPECT_THAT(gCamera.m_matrix.forward, IsNear({0, 1, 0}));
        EXPECT_FALSE(player->flags.Test(EntityFlag::Visible));
        EXPECT_TRUE(CHudRenderer::aimingView);

        // The button is let go before the sight ends, because D-pad up also changes the distance
        // of the ordinary view.
        pad.NewState.DPadUp = 0;
        gCamera.ClearPlayerModeRequest();
        Step();
        // Leaving a sight restores 70 degrees in one frame, without the slow widening of 1 degree
        // a frame.
        EXPECT_EQ(CDrawSettings::fieldOfView, 70.0f);
        EXPECT_TRUE(player->flags.Test(EntityFlag::Visible));
        EXPECT_FALSE(CHudRenderer::aimingView);
    }
}

TEST_F(CameraOnFoot, TheShoulderViewPutsItsTargetUnderTheCrosshair) {
    // The target is off to the side and above the player, so simply looking north would miss it.
    CVehicle* target = AddCar({3, 20, 2});
    player->CurrentWeapon().type = WeaponType::M4;
    player->attack.target = target;
    Step(50);
    gCamera.RequestPlayerMode(eCamMode::ShoulderAim);
    // The change to this view blends, and the first frame is still on its way. The target is
    // checked only after 60 more frames.
    Step();
    EXPECT_TRUE(gCamera.m_interpolating);
    Step(60);
    EXPECT_EQ(CDrawSettings::fieldOfView, 50.0f);

    CVector nearest;
    CVector end;
    // With the target's position as the reference, the ray's start comes out beside the target.
    // Its distance from the target, at most 0.3, tells how well the crosshair is on it.
    gCamera.GetAimRay(target->GetPosition(), nearest, end, 1.0f);
    EXPECT_THAT(nearest, IsNear(target->GetPosition(), 0.3f));
}

TEST_F(CameraOnFoot, TheDeathViewRisesAndTurnsUntilItMeetsARoof) {
    world.AddBlock({-20, -20, 15}, {20, 20, 16});
    Step(10);
    player->state = ePedState::Dead;
    Step();
    // The view begins above the player, looking straight down.
    EXPECT_THAT(gCamera.GetPosition(), IsNear({0, 0, 3}));
    EXPECT_THAT(gCamera.m_matrix.forward, IsNear({0, 0, -1}, 1e-3f));
    // The camera rises by 5 in 125 frames, from 3 to 8, which is 0.04 a frame.
    Step(125);
    EXPECT_THAT(gCamera.GetPosition(), IsNear({0, 0, 8}, 0.01f));
    EXPECT_THAT(gCamera.m_matrix.up, IsNear({0, -1, 0}, 1e-3f));
    // At that rate 250 more frames would bring it to 18. The roof's underside at 15 stops it half
    // a unit below.
    Step(250);
    EXPECT_NEAR(gCamera.GetPosition().z, 14.5f, 0.05f);
}

TEST_F(CameraOnFoot, AnArrestWaitsForAShotAndThenKeepsIt) {
    Step(10);
    player->state = ePedState::Arrested;
    // No officer is near yet, so no shot can be chosen, and the view keeps asking instead of
    // settling for one.
    Step(3);
    EXPECT_EQ(view.arrestShot, eArrestShot::None);

    auto* cop = new CPed(ePedType::Cop);
    cop->SetPosition({0, -1, 1});
    cop->state = ePedState::Arresting;
    // The officer is found through the player's list of neighbours, so he has to be entered there
    // before the next step.
    player->nearbyPeds[player->numNearbyPeds++] = cop;
    Step();
    EXPECT_THAT(gCamera.GetPosition(), IsNear({10, 5, 0.7f}, 0.01f));
    const eArrestShot shot = view.arrestShot;
    // The choice is made once. Choosing again each frame could jump between shots while the scene
    // moves.
    for (int frame = 0; frame < 20; ++frame) {
        Step();
        ASSERT_EQ(view.arrestShot, shot);
    }
    EXPECT_EQ(CDrawSettings::fieldOfView, 45.0f);
    // From the lens, the distance to the player along the view has to end within 1 unit of him,
    // which means that the shot looks at him.
    EXPECT_THAT(gCamera.GetPosition() + gCamera.m_matrix.forward * Distance(gCamera.GetPosition(), kStart),
                IsNear(kStart, 1.0f));
}

TEST_F(CameraOnFoot, AZoneOrAGarageWatchesThePlayerFromOutside) {
    constexpr CVector kInZone{40, 30, 1};
    // The zones are global, so they are cleared however the test ends.
    const ScopeExit forgetZones([] { CAttributeZones::Init(); });
    // The zones are looked up for the player only in certain frames. The counter is set to such a
    // frame for this one call and gets its old value back afterwards.
    const auto refreshZones = [] {
        constexpr uint32_t kPlayerPhase = 6;
        const ScopedValue phase(CFrameTimer::frameCounter, kPlayerPhase);
        CAttributeZones::Update();
    };
    // The player's place at (40, 30) is the middle of this zone, and his starting point is outside
    // it, so moving between the two enters and leaves it.
    CAttributeZones::AddZone(20, 60, 10, 50, -10, 50, ZoneAttribute::FixedCamera, 0);
    CGarage garage;
    garage.rectangle = CRect2D(45, 25, 55, 35);
    garage.door1ClosedPosition = {45, 20};

    // Zone: outside its box on the camera's side. Garage: 13 beyond the door, or beyond the player when the garage
    // has no first door, whatever its second. On foot the camera blends there, so the view is what is looked at.
    struct Case {
        const char* name;
        CGarage* garage;
        bool firstDoor;
        bool secondDoor;
        CVector expected;
    };
    // From the middle of the garage, (50, 30), to the door is (-5, -10). Stretched to 13 units
    // this is about (-5.8, -11.6), so the camera stands near (39.2, 8.4).
    const CVector2D awayFromDoor = (CVector2D(45, 20) - CVector2D(50, 30)).Normalised() * 13.0f;
    for (const Case& test : {
             // The zone is 40 deep, so the camera stands 0.7 x 40 + 3.75 = 31.75 south of the
             // player, at y = -1.75, beyond the zone's edge at 10. Without a first door the
             // player's 40 - 13 gives x = 27.
             Case{"zone", nullptr, false, false, {40, 30 - (0.7f * 40 + 3.75f), 3.1f}},
             Case{"first door", &garage, true, false, {45 + awayFromDoor.x, 20 + awayFromDoor.y, 3.1f}},
             Case{"second door only", &garage, false, true, {27, 30, 3.1f}},
             Case{"no doors", &garage, false, false, {27, 30, 3.1f}},
         }) {
        SCOPED_TRACE(test.name);
        player->SetPosition(kInZone);
        Step(100);
        // Any entity will do as a door. The cars stand far away, at x = 100, which shows that the
        // door's closed position is used and not where the entity is.
        garage.door1 = test.firstDoor ? AddCar({100, 100, 1}) : nullptr;
        garage.door2 = test.secondDoor ? AddCar({100, 120, 1}) : nullptr;
        gCamera.m_garage = test.garage;
        // The garage and its doors have to be in place before the zones are looked up and the
        // frame is made.
        refreshZones();
        Step();
        EXPECT_EQ(gCamera.ActiveMode(), eCamMode::FixedPoint);
        EXPECT_THAT(view.source, IsNear(test.expected, 0.01f));
        EXPECT_THAT(view.front, IsNear((kInZone - test.expected).Normalised(), 0.01f));

        player->SetPosition(kStart);
        refreshZones();
        // The end of the zone camera is reported for exactly one frame; the next step takes the
        // flag back.
        Step();
        EXPECT_TRUE(gCamera.m_zoneCameraEnded);
        Step();
        EXPECT_FALSE(gCamera.m_zoneCameraEnded);
        EXPECT_EQ(gCamera.ActiveMode(), eCamMode::FollowPed);
    }
}

TEST_F(CameraOnFoot, AtTheTopOfTheFixedLocationThePlacementChangesOnlyAfterItsCountdown) {
    constexpr float kAtTop = 60.0f;
    const CVector2D centre = CCameraView::kFixedLocation;
    // The near placement films from the player's own height, the far one from 57.5.
    const auto placedNear = [&](const CVector2D& offset) {
        view.FixedLocationView(CVector(centre + offset, kAtTop));
        return view.source.z == kAtTop;
    };
    // The limit between the two placements lies between 3 and 3.5 from the centre.
    const CVector2D inside{3.0f, 0.0f};
    const CVector2D outside{3.5f, 0.0f};

    view.FixedLocationView(CVector(centre, 50.0f)); // Below the top the countdown is 0.
    ASSERT_TRUE(placedNear(inside));
    // For 24 calls the near placement stays although the player is already outside, and the 25th
    // changes it. The way back takes just as long, so a player on the limit does not make the
    // picture flicker.
    for (int frame = 0; frame < 24; ++frame) {
        if (frame == 10) {
            gCamera.ResetAll(); // Leaves the countdown running.
        }
        ASSERT_TRUE(placedNear(outside)) << frame;
    }
    EXPECT_FALSE(placedNear(outside));
    for (int frame = 0; frame < 24; ++frame) {
        ASSERT_FALSE(placedNear(inside)) << frame;
    }
    EXPECT_TRUE(placedNear(inside));
}

TEST_F(CameraOnFoot, EveryModeThatTheScriptCanAskForMakesASoundPicture) {
    CVehicle* car = AddCar({10, 10, 1});
    // A person, a vehicle and a building are each tried with every mode, with a cut and with a
    // blend, because a mode may meet a target of a kind it was not made for. That makes 3 x 2 x 48
    // = 288 requests.
    for (CEntity* target : std::initializer_list<CEntity*>{player, car, world.AddBlock({30, 30, 0}, {31, 31, 1})}) {
        for (const eCamTransition transition : {eCamTransition::Cut, eCamTransition::Blend}) {
            for (int16_t mode = 0; mode <= 47; ++mode) {
                SCOPED_TRACE(mode);
                gCamera.SetTarget(target, static_cast<eCamMode>(mode), transition, eCamRequester::Script);
                Step(3);
            }
        }
    }
}

TEST_F(CameraInVehicle, GettingInBlendsSmoothlyToTheChaseViewIn750Ms) {
    Step(50);
    Board(AddCar({1, 0, 1}));
    int frames = 0;
    // The body runs before the blend is looked at, since it starts only with the first step after
    // boarding. The limit of 100 ends the loop if the blend never does.
    do {
        const CVector before = gCamera.GetPosition();
        Step();
        // From one frame to the next the lens may move less than 0.3, so a jump at the start or
        // the end of the blend shows up here.
        ASSERT_LT(Distance(gCamera.GetPosition(), before), 0.3f);
        ++frames;
    } while (gCamera.m_interpolating && frames < 100);
    EXPECT_EQ(frames, 39) << "the frame of the switch, and 38 of 20 ms";
    EXPECT_EQ(gCamera.ActiveMode(), eCamMode::FollowVehicle);

    // 1 + zoom 2 + length 4 + raise 0.9, from 0.9 above the car.
    EXPECT_NEAR(Distance(gCamera.GetPosition(), {1, 0, 1.9f}), 7.9f, 0.01f);
}

TEST_F(CameraInVehicle, TheButtonStepsThroughTheZoomSettings) {
    CVehicle* car = Drive();
    SceneElement* body = SceneElement::Create();
    const ScopeExit destroyBody([&] { SceneElement::Destroy(body); });
    // Declared after the guard that destroys the body, so it is undone first: the car has its old
    // render object back before the body goes.
    const ScopedValue instanced(car->renderObject, body);

    // The presses run through 1, 0, 5, 3 and 2 in this order, so the setting 4 does not come up.
    const struct {
        int32_t zoom;
        eCamMode mode;
        float fov;
    } presses[] = {{1, eCamMode::FollowVehicle, 70},
                   {0, eCamMode::CloseVehicle, 60},
                   {5, eCamMode::OnVehicleBody, 70},
                   {3, eCamMode::FollowVehicle, 70},
                   {2, eCamMode::FollowVehicle, 70}};
    for (const auto& expected : presses) {
        Press(&CPadState::DPadUp);
        EXPECT_EQ(gCamera.m_vehicleZoom, expected.zoom);
        EXPECT_EQ(gCamera.ActiveMode(), expected.mode);
        EXPECT_EQ(CDrawSettings::fieldOfView, expected.fov);
    }
}

TEST_F(CameraInVehicle, SpeedWidensThePictureUpToALimit) {
    CVehicle* car = Drive();
    car->moveSpeed = {0.0f, 1.4f, 0.0f};
    Step();
    // The angle grows by 0.98 in the first frame, and 100 further frames are more than enough to
    // take it to its limit of 100.
    EXPECT_NEAR(CDrawSettings::fieldOfView, 70.98f, 1e-3f);
    Step(100);
    EXPECT_EQ(CDrawSettings::fieldOfView, 100.0f);

    // Sending the camera behind the car, or holding the button that does so, starts the view afresh at 70 degrees.
    for (const bool button : {false, true}) {
        Step(10);
        // The picture has to be clearly wider than 70 first, or the return to 70 would prove
        // nothing. In the second round it has had just ten frames to widen again.
        ASSERT_GT(view.fov, 75.0f);
        if (button) {
            pad.NewState.Extra2 = CPadState::kButtonDown;
        } else {
            gCamera.RequestBehindPlayer();
        }
        Step();
        EXPECT_EQ(view.fov, 70.0f) << (button ? "button" : "request");
        // The button is released in both rounds; if it stayed down, the view would keep starting
        // afresh.
        pad.NewState.Extra2 = 0;
    }
}

TEST_F(CameraInVehicle, LooksRoundAndComesBackBehind) {
    Drive();
    // Either trigger looks to its own side, and both together look behind. The last row lets go of
    // both and has to face north again, as the car does.
    const struct {
        int16_t leftTrigger;
        int16_t rightTrigger;
        eLookDirection direction;
        CVector2D facing;
    } cases[] = {{255, 0, eLookDirection::Left, {-1, 0}},
                 {0, 255, eLookDirection::Right, {1, 0}},
                 {255, 255, eLookDirection::Behind, {0, -1}},
                 {0, 0, eLookDirection::Forward, {0, 1}}};
    for (const auto& look : cases) {
        pad.NewState.LeftShoulder2 = look.leftTrigger;
        pad.NewState.RightShoulder2 = look.rightTrigger;
        Step();
        // Every change of direction is a cut, the return to the front included.
        EXPECT_TRUE(gCamera.HadJumpCut());
        EXPECT_EQ(gCamera.GetLookDirection(), look.direction);
        EXPECT_LT(Distance(gCamera.m_forward2D, look.facing), 0.01f);
    }
}

TEST_F(CameraInVehicle, AHelicopterLooksOnlyBehind) {
    Drive();
    // The flag is added to the handling that the car already has. With it a single trigger changes
    // nothing, and only both together turn the view.
    handling.flags |= static_cast<uint32_t>(HandlingFlag::Heli);
    const struct {
        int16_t leftTrigger;
        int16_t rightTrigger;
        eLookDirection direction;
    } cases[] = {{255, 0, eLookDirection::Forward},
                 {0, 255, eLookDirection::Forward},
                 {255, 255, eLookDirection::Behind},
                 {0, 0, eLookDirection::Forward}};
    for (const auto& look : cases) {
        pad.NewState.LeftShoulder2 = look.leftTrigger;
        pad.NewState.RightShoulder2 = look.rightTrigger;
        Step();
        EXPECT_EQ(gCamera.GetLookDirection(), look.direction) << look.leftTrigger << " " << look.rightTrigger;
    }
}

TEST_F(CameraInVehicle, ABoatsSideViewRisesToItsHandlingsHeightUnlessTheZoneKeepsItLow) {
    CBoatHandlingData boatHandling;
    boatHandling.cameraHeight = 6.0f;
    CBoat* boat = AddVehicle(new CBoat(vehicleModel, eVehicleCreationType::Random));
    boat->boatHandling = &boatHandling;
    // Aboard from the first frame: there is no earlier picture to blend from.
    Board(boat);
    Step();
    EXPECT_FALSE(gCamera.m_interpolating);
    Step(100);
    ASSERT_EQ(gCamera.ActiveMode(), eCamMode::FollowBoat);
    // Remembered for the end of the test, where the low roof has to bring the side view back to
    // this height.
    const float chaseHeight = gCamera.GetPosition().z;
    // The two heights must be at least 1 unit apart, or the checks below could not tell them from
    // each other.
    ASSERT_LT(chaseHeight, kStart.z + boatHandling.cameraHeight - 1.0f);

    pad.NewState.LeftShoulder2 = CPadState::kButtonDown;
    Step();
    EXPECT_NEAR(gCamera.GetPosition().z, kStart.z + boatHandling.cameraHeight, 0.01f);

    // Where the player is under a low roof, the camera keeps the chase view's height.
    const ScopeExit forgetZones([] { CAttributeZones::Init(); });
    CAttributeZones::AddZone(-100, 100, -100, 100, -50, 50, ZoneAttribute::LowRoof, 0);
    {
        // The zone takes effect only when it is looked up in the player's frame, so the counter is
        // set for the update and restored with the end of the block.
        constexpr uint32_t kPlayerPhase = 6;
        const ScopedValue phase(CFrameTimer::frameCounter, kPlayerPhase);
        CAttributeZones::Update();
    }
    // The button is let go for five frames, so that the side view starts again from the chase
    // view, now with the roof known.
    pad.NewState.LeftShoulder2 = 0;
    Step(5);
    pad.NewState.LeftShoulder2 = CPadState::kButtonDown;
    Step();
    EXPECT_NEAR(gCamera.GetPosition().z, chaseHeight, 0.01f);
}

TEST_F(CameraInVehicle, StaysBeforeAWallAndFollowsThePlayerIntoAnotherCar) {
    world.AddBlock({-20, -6, 0}, {20, -5, 10});
    Drive();
    // The wall's near face is at y = -5; the last thousandth allows for rounding.
    EXPECT_GE(gCamera.GetPosition().y, -5.001f);

    Board(AddCar({100, 0, 1}));
    Step();
    // The new car is 100 units away, and a single frame later the camera is behind it, with no
    // flight across the gap.
    EXPECT_NEAR(gCamera.GetPosition().x, 100.0f, 0.01f);
}

TEST_F(CameraInVehicle, TheFixedDistanceViewSwingsBehindACarThatTurnsAway) {
    CVehicle* car = Drive();
    gCamera.SetTarget(car, eCamMode::FixedDistanceVehicle, eCamTransition::Cut, eCamRequester::Script);
    Step();
    EXPECT_THAT(gCamera.GetPosition(), IsNear({0, -8.5f, 5.805f}, 0.01f));
    car->SetHeading(kHalfPi);
    // The speed points along the new heading, to the west, so behind the car is now towards
    // positive x.
    car->moveSpeed = {-0.2f, 0.0f, 0.0f};
    Step(200);
    // The car keeps moving, so the position is compared relative to it. The camera ends 9.95 units
    // to the east and 4.805 above, the same height over the car as at the start.
    EXPECT_THAT(gCamera.GetPosition() - car->GetPosition(), IsNear({9.95f, 0, 4.805f}, 0.3f));
}

} // namespace
