/*
 * Plays scripted fingers against the touchscreen controls and reads the outcome from the pad, the
 * options and the controls' own state. A test puts fingers down, moves or lifts them, and calls
 * Step so that the controls turn them into values for that frame. Time is counted in frames of a
 * thirtieth of a second, so the numbers passed to Step decide whether a touch is a tap, half of a
 * double tap or a hold. The ped's state, the camera mode and the global options choose which
 * controls are live, so tests set these before the step that should notice them.
 */
#include "base/FrameTimer.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MapView.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "support/ControlsFixture.h"

namespace {

using namespace TouchControl;

// Adds only the change from walking to driving; the fingers, pad, ped and controls come from the
// base fixture.
class TouchControls : public test::ControlsFixture {
protected:
    /// The driving controls come up as soon as he starts to climb in.
    void GetIntoCar() {
        ped->state = ePedState::GetIn;
        Step();
    }
};

TEST_F(TouchControls, TheStickFloatsToTheFingerAndFades) {
    Down({200, 500});
    Step();
    // The stick's centre is where the finger landed, at x = 200. An offset of 30 gives 36 and one
    // of 60 already gives the full 128, so the response is not proportional; 300 gives no more
    // than 60 did.
    for (const auto& [x, walk] : {std::pair(230.0f, 36), {260.0f, 128}, {500.0f, 128}}) {
        Move({x, 500});
        Step();
        EXPECT_EQ(pad.WalkX(), walk);
    }
    Up({500, 500});
    Step();
    EXPECT_EQ(pad.WalkX(), 0);
    // Fifteen frames are half a second and take half of the fade. The 16 after them are one more
    // than another half second, so the exact comparison with zero holds.
    Step(15);
    EXPECT_NEAR(controls.moveStick.fade, 0.5f, 0.001f);
    Step(16);
    EXPECT_EQ(controls.moveStick.fade, 0.0f);
}

TEST_F(TouchControls, AButtonBelongsToTheFingerThatLandedOnIt) {
    Down(CentreOf(Sprint));
    Step(3);
    EXPECT_EQ(pad.AccelerateValue(), 255);
    // The finger leaves the button without lifting. It presses nothing out here, but the button is
    // still its own, so sliding back presses it again.
    Move({900, 690});
    Step();
    EXPECT_EQ(pad.AccelerateValue(), 0);
    Move(CentreOf(Sprint));
    Step();
    EXPECT_EQ(pad.AccelerateValue(), 255);
    Up(CentreOf(Sprint));
    Step();

    // This finger lands on no button, so sliding onto one later must not press it.
    Down({900, 690});
    Step();
    Move(CentreOf(Sprint));
    Step();
    EXPECT_EQ(pad.AccelerateValue(), 0);
    // The button's left edge is at 1156. A point 11 units to the left still counts as a hit and
    // one 13 units to the left does not.
    EXPECT_EQ(controls.HitTest(1145, 600), Sprint) << "11 units outside";
    EXPECT_EQ(controls.HitTest(1143, 600), None);
}

TEST_F(TouchControls, TheAccelerateZoneKeepsAFingerThatSlidesOverAButton) {
    gOptions.accelerateZone = true;
    Down({1000, 600});
    Step();
    EXPECT_EQ(pad.AccelerateValue(), 255);
    // The finger landed in the zone and stays the zone's: it keeps accelerating over the attack
    // button, which must not fire as well.
    Move(CentreOf(Attack));
    Step();
    EXPECT_EQ(pad.AccelerateValue(), 255);
    EXPECT_FALSE(controls.Control(Attack).pressed);
}

TEST_F(TouchControls, TapsJumpChangeWeaponAndOpenTheMap) {
    Tap(CentreOf(Sprint));
    // These 20 frames and the next tap's own put about 0.7 s between the taps, too long for a
    // double tap.
    Step(20);
    Tap(CentreOf(Sprint));
    EXPECT_FALSE(pad.JumpPressed()) << "too slow";
    // The late tap above was not wasted: it counts as the first of a new pair, which this one
    // completes. The jump then lasts for a single frame.
    Tap(CentreOf(Sprint));
    EXPECT_TRUE(pad.JumpPressed());
    Step();
    EXPECT_FALSE(pad.JumpPressed());

    Tap(CentreOf(SummaryArea));
    EXPECT_TRUE(pad.NextWeaponPressed());

    CMapView map;
    // Declared after the map, so it is destroyed first and the global pointer is put back while
    // the map still exists.
    const ScopedValue view(gMapView, &map);
    // Keeps the radar tap clear of the tap before it, so that it counts as a first tap.
    Step(20);
    Tap(CentreOf(RadarArea));
    EXPECT_TRUE(pad.IsPressed(&CPadState::Start));
    Tap(CentreOf(RadarArea));
    EXPECT_FALSE(pad.IsPressed(&CPadState::Start)) << "a double tap";
}

TEST_F(TouchControls, AFingerHeldThroughAChangeOfControlsKeepsItsHoldTime) {
    Down(CentreOf(SummaryArea));
    // A full second. If the change of controls restarted the hold time, the release below would
    // look like a short tap and change the weapon.
    Step(30);
    GetIntoCar();
    ped->state = ePedState::Idle;
    Step();
    // The summary area has to be live again, or the missing weapon change would prove nothing.
    ASSERT_EQ(controls.group, eTouchGroup::OnFoot);
    Up(CentreOf(SummaryArea));
    Step();
    EXPECT_FALSE(pad.NextWeaponPressed()) << "a second's hold is no tap";
}

TEST_F(TouchControls, ADragTurnsTheCameraOrAims) {
    Down({900, 300});
    Step();
    Move({940, 300});
    Step();
    // 40 × 0.075 is 3 full sticks of 128 each, so a fast drag is not capped at 128.
    EXPECT_EQ(pad.LookX(), 384); // 40 pixels at 0.075 of a full stick each.
    // The finger rests in this frame. The start has moved 30 of the 40 pixels towards it, and the
    // remaining 10 give 10 × 0.075 × 128 = 96.
    Step();
    EXPECT_EQ(pad.LookX(), 96) << "the start has caught up by three quarters";
    Up({940, 300});
    Step(2);
    EXPECT_EQ(pad.LookX(), 0);

    const ScopedValue scope(gCamera.ActiveView().mode, eCamMode::Sniper);
    Down({900, 300});
    Step();
    Move({910, 300});
    Step();
    // 10 × 0.06 × 128 is 76.8, and the fraction is dropped.
    EXPECT_EQ(pad.AimX(), 76); // 10 pixels at 0.06.
    EXPECT_EQ(pad.LookX(), 0);
}

TEST_F(TouchControls, APinchZoomsAnywhereButOnTheSticksSide) {
    struct Case {
        bool mirrored;
        float x;
        int step;
    };
    // The stick is on the left, or on the right when mirrored, so x = 250 changes its answer with
    // the layout. The fingers' gap grows from 80 to 110, which makes one step.
    for (const Case c : {Case{false, 600, 1}, {false, 250, 0}, {true, 250, 1}, {true, 1000, 0}}) {
        gOptions.mirroredLayout = c.mirrored;
        Down({c.x, 200});
        Down({c.x, 280});
        Step();
        Move({c.x, 310});
        Step();
        EXPECT_EQ(controls.pinchStep, c.step) << c.x;
        // For a step of 0 the expected value is negative zero, which compares equal to zero.
        EXPECT_FLOAT_EQ(controls.GetPinchZoomDelta(), -3.0f * static_cast<float>(c.step));
        Up({c.x, 200});
        Up({c.x, 310});
        Step(2);
        EXPECT_EQ(controls.pinchStep, 0);
    }
}

TEST_F(TouchControls, ADragTiltsTheCameraDuringAPinchButDoesNotTurnIt) {
    const ScopedValue pitch(gOptions.cameraPitch, 0.5f);
    const ScopedValue sensitivity(gOptions.lookSensitivity, 0.5f);
    Down({900, 300});
    Step();
    Move({940, 300});
    Step();
    // The drag must be running before the second finger lands, since the test is about a drag that
    // a pinch joins.
    ASSERT_TRUE(controls.cameraDragActive);
    Down({600, 200});
    Step(2);

    // This is the first finger, going on from (940, 300). Its 10 pixels to the right are ignored
    // and only the 4 downwards count.
    Move({950, 304});
    Step();
    // 4 pixels down at 0.075 and a sensitivity of 0.5: the pitch drops by 0.15.
    EXPECT_NEAR(gOptions.cameraPitch, 0.35f, 1e-6f);
    EXPECT_EQ(pad.LookX(), 0) << "the pinch holds the turn";
    EXPECT_EQ(pad.LookY(), 0);
}

TEST_F(TouchControls, GettingInBringsUpThePedalsAndTheChosenSteering) {
    EXPECT_EQ(controls.group, eTouchGroup::OnFoot);
    gOptions.steeringScheme = SteeringScheme::PressureButtons;
    GetIntoCar();
    EXPECT_EQ(controls.group, eTouchGroup::Driving);

    Down(CentreOf(Accelerate));
    Down(CentreOf(Brake));
    // A pressure of 0.5 steers by 96, three quarters of the full 128 and not half of it.
    Down(CentreOf(SteerLeft), 0.5f);
    Step();
    EXPECT_EQ(pad.AccelerateValue(), 255);
    EXPECT_EQ(pad.BrakeValue(), 255);
    EXPECT_EQ(pad.SteerX(), -96);

    gOptions.steeringScheme = SteeringScheme::Buttons;
    // The finger on the left button is still down from before, so both directions are held when
    // the scheme changes.
    Down(CentreOf(SteerRight));
    Step();
    EXPECT_EQ(pad.SteerX(), -128) << "left wins";
}

TEST_F(TouchControls, AFlickKeepsItsFirstDirection) {
    gOptions.steeringScheme = SteeringScheme::Flick;
    GetIntoCar();
    Down(CentreOf(Accelerate));
    Down({200, 400});
    Step();
    EXPECT_EQ(pad.SteerX(), 0);
    // The first move, 10 units to the left, fixes the direction. At 260 the finger is 60 units to
    // the right of its start and still steers left.
    for (const float x : {190.0f, 260.0f}) {
        Move({x, 400});
        Step();
        EXPECT_EQ(pad.SteerX(), -128);
    }
    // A button in the way does not end the flick.
    controls.Control(Horn).rect = {300, 360, 70, 70};
    // The horn now spans x from 300 to 370, so 335 is its middle and 390 is 20 units past its
    // right edge.
    Move({335, 400});
    Step();
    EXPECT_EQ(pad.SteerX(), 0) << "nothing steers over a button";
    Move({390, 400});
    Step();
    EXPECT_EQ(pad.SteerX(), -128);
    Up({390, 400});
    Step();
    EXPECT_EQ(pad.SteerX(), 0);
}

TEST_F(TouchControls, ASwipeAlongTheBottomLeftStepsSidewaysInAVehicleWithOrWithoutARadio) {
    GetIntoCar(); // Still climbing in: no radio yet.
    ASSERT_EQ(controls.group, eTouchGroup::Driving);
    for (const auto& [endX, right] : {std::pair(250.0f, true), {20.0f, false}, {420.0f, false}}) {
        Down({100, 700});
        Step();
        Move({endX, 700});
        Step();
        Up({endX, 700});
        Step();
        // 150 and 80 units are swipes; 320 is too long and is swallowed.
        EXPECT_EQ(pad.DPadRightPressed(), right) << endX;
        EXPECT_EQ(pad.DPadLeftPressed(), endX == 20.0f) << endX;
        Step(20);
    }
}

TEST_F(TouchControls, PromptsAndSelectionsComeAndGo) {
    gFrontEnd.buySelection.raised = true;
    // With the script's bit set no group of controls is live, so the hit below can come only from
    // the raised selection. On foot the same point belongs to the sprint button.
    pad.DisableMask.Set(PadDisabler::Script);
    Step();
    EXPECT_EQ(controls.HitTest(1200, 600), SelectionBuy);
    gFrontEnd.buySelection.raised = false;
    Step();
    EXPECT_EQ(controls.group, eTouchGroup::None);

    const ScopedValue bars(gCamera.m_wideScreenOn, true);
    EXPECT_FALSE(pad.ContinueHeld());
    Down(CentreOf(Continue));
    Step();
    EXPECT_TRUE(pad.ContinueHeld());
}

TEST_F(TouchControls, AtAMountedGunOnlyTheLockOnLessonsOfferLockOnAndThenByTheUsualRules) {
    constexpr int kPistolSlot = 4;
    weaponTables.singlePlayer[ToUnderlying(WeaponType::Colt45)].slot = kPistolSlot;
    CScriptThread lesson;
    lesson.SetName("TP1");
    CWeaponSlot& weapon = ped->CurrentWeapon();
    // Neighbouring cases isolate one condition: the second and third differ only in the running
    // lesson, the third and fourth only in the weapon.
    const struct {
        eCamMode mode;
        bool inLesson;
        WeaponType type;
        bool shown;
    } cases[] = {{eCamMode::FollowPed, false, WeaponType::Colt45, true},
                 {eCamMode::MountedGun, false, WeaponType::Colt45, false},
                 {eCamMode::MountedGun, true, WeaponType::Colt45, true},
                 {eCamMode::MountedGun, true, WeaponType::Unarmed, false}};
    for (const auto& [mode, inLesson, type, shown] : cases) {
        const ScopedValue camera(gCamera.ActiveView().mode, mode);
        // The lesson is recognised from the active script threads. The old list comes back at the
        // end of each pass, so none keeps a pointer to the local thread.
        const ScopedValue thread(CScriptEngine::ActiveThreads, inLesson ? &lesson : nullptr);
        const ScopedValue armed(weapon.type, type);
        EXPECT_EQ(TouchscreenControls::ShowLockOnButton(), shown) << static_cast<int>(mode) << " " << inLesson;
    }
}

TEST_F(TouchControls, AControllerTakesOverUntilTheNextTouch) {
    EXPECT_EQ(controls.ControllerHelpKey("HELP3A"), "HELP3A");
    controller[Desktop::Button::Y] = 1.0f;
    Step();
    EXPECT_EQ(controls.ControllerHelpKey("HELP3A"), "CNTR4");
    EXPECT_EQ(controls.ControllerHelpKey("tvhelp"), "CNTR70");
    // A key without a controller version comes back as it was given.
    EXPECT_EQ(controls.ControllerHelpKey("help00"), "help00");

    // Lets go of Y, so that the tap is the only input left to decide who is in charge.
    controller = {};
    Tap({700, 300});
    EXPECT_FALSE(controls.controllerInUse);
}

TEST_F(TouchControls, TheSteeringChooserPausesUntilAnOptionIsTapped) {
    controls.OpenSteeringChooser();
    // This point is on no option, so the chooser stays open and the game stays paused.
    Tap({640, 60});
    EXPECT_TRUE(CFrameTimer::IsPaused());
    Tap({640, 600});
    EXPECT_FALSE(CFrameTimer::IsPaused());
    EXPECT_EQ(gOptions.steeringScheme, SteeringScheme::Flick);
}

} // namespace
