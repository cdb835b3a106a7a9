// What a finger means when it is not on a control.

#include "audio/SoundFrontEnd.h"
#include "base/MediaClock.h"
#include "control/GamePad.h"
#include "control/touch/TouchSituation.h"
#include "control/touch/TouchscreenControls.h"
#include "frontend/menus/FrontEnd.h"
#include "frontend/menus/MapView.h"
#include "frontend/menus/Options.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace TouchControl;
using namespace TouchSituation;
using Group = eTouchGroup;
using Mask = ePadButtonMask;

namespace {

// Seconds.
constexpr float kLongestTap = 0.5f;
// Serves both the taps on the screen and the releases of the controller's run button.
constexpr float kJumpTapInterval = 0.5f;
constexpr float kLookBehindHold = 0.33f;

// Design units.
constexpr float kDragDistance = 25.0f;
constexpr float kTargetSwipeDistance = 30.0f;
constexpr float kShortestSwipe = 40.0f;
constexpr float kLongestSwipe = 300.0f;
constexpr float kWeaponSwipeWidth = 96.0f;
constexpr float kLeanDeadZone = 5.0f;
// This is 1/33, so a slide of 33 units gives a full lean and one of 16.5 gives half.
constexpr float kZoneLeanPerUnit = 0.030303031f; ///< Of a full lean, for each design unit of slide.

// Stick values for each design unit of a drag.
constexpr float kCameraLookScale = 0.075f;
constexpr float kFirstPersonLookScale = 0.06f;
// A quarter of the gap is left after each frame. With the finger at rest, 40 units become 10 and
// then 2.5, so the camera eases to a stop.
constexpr float kDragCatchUp = 0.75f; ///< Of the way to the finger, in each frame.

constexpr float kPinchZoomScale = 0.1f;
constexpr float kPinchStepDelta = 1.0f;

// The menu's pages that scroll.
constexpr int kStatisticsPage = 1;
constexpr int kBriefsPage = 3;
constexpr int kHelpPage = 62;

bool HasFreeCamera(Group group) {
    return group == Group::OnFoot || group == Group::Driving;
}

bool IsInFlickZone(CVector2D point) {
    const CVector2D place = FromStickSide(point);
    return place.x < 0.33f && place.y < kGestureLimitY;
}

// The pages scroll in opposite senses: a movement of 10 units in y adds 10 on the briefs and help
// pages and takes 10 off on the statistics page. Other pages ignore it.
void ScrollMenuPage(CVector2D movement) {
    const float distance = PixelsToVirtualScreen(movement).y;
    if (gFrontEnd.currentPage == kBriefsPage || gFrontEnd.currentPage == kHelpPage) {
        gFrontEnd.scroll += distance;
    } else if (gFrontEnd.currentPage == kStatisticsPage) {
        gFrontEnd.scroll -= distance;
    }
}

} // namespace

// ---- Steering and throttle ----

void TouchscreenControls::UpdateFlick(const TouchSample& touch, Id hit) {
    const TouchTrack& track = TrackOf(touch);
    // A flick belongs to a touch that began in the zone and whose hold clock is running. A
    // negative clock marks one that is not.
    if (touch.IsPressed() || track.touchHoldTime < 0.0f || !IsInFlickZone(track.touchStart)) {
        return;
    }
    // Lifting the finger or leaving the zone frees the latch, so the next slide can choose a new
    // direction.
    if (touch.IsReleased() || !IsInFlickZone(touch.position)) {
        flickLatch = 0;
        return;
    }
    // Over a button the finger steers nothing, but the flick goes on in the way it began.
    if (hit != None) {
        return;
    }
    if (flickLatch == 0) {
        if (touch.position == track.touchStart) {
            return;
        }
        // The first movement fixes the direction until the latch is freed. A finger that starts at
        // x 200 and moves to 190 latches -1, and still gives -1 after it comes back to 230. A
        // purely vertical movement counts as 1.
        flickLatch = touch.position.x < track.touchStart.x ? -1 : 1;
    }
    const CVector2D place = ToDesign(touch.position);
    Control(FlickMarker).rect.x = place.x;
    Control(FlickMarker).rect.y = place.y;
    flickDirection = static_cast<float>(flickLatch);
    // Set again in each frame of the flick, because DrawControl counts it back to zero.
    flickCount = flickLatch;
}

void TouchscreenControls::UpdateAccelerateZone(const TouchSample& touch, float seconds) {
    // The present position counts, not the start, so a finger that slides into the zone begins to
    // accelerate.
    if (!HasFreeCamera(group) || !IsInAccelerateZone(touch.position)) {
        return;
    }
    // A finger that is turning the camera may cross the zone, and lifting it there must not count
    // as a tap towards a jump.
    if (!cameraDragActive) {
        UpdateDoubleTap(touch.IsReleased(), seconds);
    }
    if (!touch.IsReleased()) {
        gestureMask |= Mask::ButtonA;
    }
    if (group != Group::Driving) {
        return;
    }
    if (touch.IsPressed()) {
        bikeLeanStartY = touch.position.y;
    }
    // Cleared first, so that the frame in which the finger lifts leaves no lean behind.
    bikeLean = 0.0f;
    if (touch.IsDown()) {
        UpdateZoneLean(touch.position.y);
    }
}

// Gives the vertical slide since the press in design units: 30 pixels are 15 units when
// screenScaleY is 2.
float TouchscreenControls::LeanSlide(float y) const {
    return (y - bikeLeanStartY) / screenScaleY;
}

// The range is the slide that gives a full lean. With a range of 50, a slide of 5 units gives
// nothing, 20 gives 0.4 and 80 is held at 1. The dead zone is not subtracted, so the lean sets in
// at just over 0.1 rather than at zero.
void TouchscreenControls::UpdateLean(float y, float range) {
    if (VehicleIs(eHandlingClass::Bike)) {
        const float lean = LeanSlide(y);
        bikeLean = std::abs(lean) <= kLeanDeadZone ? 0.0f : std::clamp(lean / range, -1.0f, 1.0f);
    }
}

// Vehicles other than bikes keep the value they have, which is the zero set by
// UpdateAccelerateZone just before the call.
void TouchscreenControls::UpdateZoneLean(float y) {
    if (VehicleIs(eHandlingClass::Bike)) {
        const float lean = LeanSlide(y);
        bikeLean = std::abs(lean) <= kLeanDeadZone ? 0.0f : std::clamp(lean * kZoneLeanPerUnit, -1.0f, 1.0f);
    }
}

// ---- Taps ----

bool TouchscreenControls::DoubleTap::Update(bool released, float seconds) {
    if (released) {
        elapsed = 0.0f;
        // The first release opens a pair and the second closes it, so a third begins a new one.
        // Releases at 0, 0.3 and 0.5 seconds give true at 0.3 alone. A pair left open for half a
        // second lapses in the code below.
        pending = !pending;
        return !pending;
    }
    elapsed += seconds;
    pending = pending && elapsed < kJumpTapInterval;
    return false;
}

void TouchscreenControls::UpdateDoubleTap(bool released, float seconds) {
    if (group != Group::OnFoot) {
        return;
    }
    if (jumpTaps.Update(released, seconds)) {
        gestureMask |= Mask::ButtonX;
    }

    const bool runHeld = GamePad_IsButtonDown(0, eGamePadButton::A);
    // True in the frame in which the button goes up. The exchange stands first so that the stored
    // state is updated whatever the other tests say, and a controller that has been unplugged does
    // not count as a release.
    if (std::exchange(controllerRunHeld, runHeld) && !runHeld && GamePad_IsConnected(0)) {
        const double now = GameClock_GetSeconds();
        // Each release becomes the earlier one for the next, so releases at 0, 0.3 and 0.6 seconds
        // give two jumps, unlike taps on the screen. The first release has nothing to compare with
        // and gives none.
        const std::optional<double> previous = std::exchange(controllerRunReleaseTime, now);
        if (previous && now - *previous < kJumpTapInterval) {
            gestureMask |= Mask::ButtonX;
        }
    }
}

void TouchscreenControls::HandleTap(const TouchSample& touch, FrameTouches& frame) {
    const TouchTrack& track = TrackOf(touch);
    const CVector2D start = track.touchStart;
    // Stands apart from the double-tap test below, so the second tap of a quick pair acts here as
    // well.
    if (track.touchHoldTime < kLongestTap && IsOnArea(SummaryArea, start) && group == Group::OnFoot &&
        !IsFirstPersonAiming() && !gFrontEnd.AnySelectionFlag()) {
        gestureMask |= Mask::DPadRight;
        ClearLockOn();
        Control(LockOn).pressed = false;
    }

    // A quick second tap on the radar or the summary does nothing in this branch, so a double tap
    // on the radar presses Start once and not twice.
    if (track.touchTapTime < kDoubleTapSeconds) {
        if (!IsOnArea(RadarArea, start) && !IsOnArea(SummaryArea, start)) {
            HandleMiddleTap(start);
            TapToTarget(touch.position, track.touchHoldTime);
        }
    } else if (IsOnArea(RadarArea, start)) {
        if ((HasFreeCamera(group) || group == Group::Flying) && gMapView != nullptr && !gFrontEnd.mapBlocked) {
            gestureMask |= Mask::Start;
            frame.finished = true;
        }
    } else if (!IsOnHudArea(start)) {
        TapToTarget(touch.position, track.touchHoldTime);
    }
}

/// Puts the camera back behind him.
void TouchscreenControls::HandleMiddleTap(CVector2D start) {
    if (IsInMiddleThird(start) && HasFreeCamera(group)) {
        gestureMask |= group == Group::Driving ? Mask::Extra2 : Mask::LeftShoulder2;
    }
}

void TouchscreenControls::TapToTarget(CVector2D point, float holdTime) {
    // A finger held for more than half a second is no longer taken as pointing at a target.
    if (!gFrontEnd.menuActive && holdTime <= kLongestTap && !HasScopedWeapon()) {
        PickTarget(point);
    }
}

void TouchscreenControls::PickTarget(CVector2D point) {
    if (WeaponHas(WeaponFlag::KeepsTarget) && PedIsIn({ePedState::Idle, ePedState::AimGun})) {
        const CVector2D place = PixelsToVirtualScreen(point);
        GetCurrentPlayerPed()->FindTargetOnScreen(false, place.x, place.y);
        // A tap that finds no target does not clear the flag; it can only be raised here.
        lockOnTouched = lockOnTouched || HasTarget();
    }
}

// ---- Drags and swipes ----

/// True when the touch was a drag or a swipe, and so is no tap.
bool TouchscreenControls::HandleCameraDrag(const TouchSample& touch, FrameTouches& frame) {
    const TouchTrack& track = TrackOf(touch);
    // Scrolling does not end the handling; the tests below still see the touch.
    if (gFrontEnd.menuActive) {
        ScrollMenuPage(touch.position - track.touchLast);
    }
    // The threshold is in design units and has to be scaled to pixels: 25 units are 50 pixels at a
    // scale of 2.
    if (gFrontEnd.AnySelectionFlag() && Distance(touch.position, track.touchStart) > kDragDistance * screenScale) {
        AddSwipeDirection(touch);
        return true;
    }
    if (DragsAim()) {
        return DragAim(touch, frame);
    }

    TryStartCameraDrag(touch);
    // Has to follow the attempt to start a drag, since it also cancels one begun a moment ago.
    // While driving, a touch that starts in or enters the accelerate zone does not turn the
    // camera.
    if (group == Group::Driving && (IsInAccelerateZone(track.touchStart) || IsInAccelerateZone(touch.position))) {
        cameraDragActive = false;
    }
    if (cameraDragActive) {
        DragCamera(touch, frame);
        return true;
    }
    // A swipe is judged only at the release, and only if no camera drag was under way.
    return touch.IsReleased() && HandleSwipe(touch);
}

void TouchscreenControls::TryStartCameraDrag(const TouchSample& touch) {
    const TouchTrack& track = TrackOf(touch);
    const CVector2D start = FromStickSide(track.touchStart);
    const bool busy =
        PedIsIn({ePedState::Attack}) || (PedIsIn({ePedState::Idle}) && HasAnyButton(gestureMask, Mask::DPadRight));
    if (busy || cameraDragActive || !HasFreeCamera(group) || start.y >= kGestureLimitY || start.x <= kMoveZoneWidth) {
        return;
    }

    // After a third of a second in the middle of the screen the touch turns into a held button and
    // can no longer start a drag. A drag that began earlier goes on, because cameraDragActive has
    // already ended this call.
    if (track.touchHoldTime > kLookBehindHold && IsInMiddleThird(track.touchStart)) {
        if (!pinch.pinchActive && !touch.IsReleased()) {
            gestureMask |= group == Group::Driving ? Mask::LeftShoulder2 | Mask::RightShoulder2 : Mask::RightShoulder2;
        }
    } else if (!IsOnHudArea(track.touchStart) && !IsOnHudArea(touch.position) &&
               Distance(touch.position, track.touchStart) > kDragDistance * screenScale) {
        cameraDragActive = true;
        cameraDragTime = GameClock_GetSeconds();
    }
}

void TouchscreenControls::DragCamera(const TouchSample& touch, FrameTouches& frame) {
    TouchTrack& track = TrackOf(touch);
    if (pinch.pinchActive) {
        cameraTouch = {};
    } else if (group == Group::OnFoot || (group == Group::Driving && GetCurrentPlayerVehicle() != nullptr)) {
        TurnCamera(touch, kCameraLookScale, frame);
    }
    // The pitch follows the finger during a pinch too; only the turn waits for it to end.
    if (HasFreeCamera(group)) {
        const float pitch =
            (touch.position.y - track.touchStart.y) * kCameraLookScale / screenScale * gOptions.lookSensitivity;
        // The pitch is kept in the options, so it outlasts the drag.
        gOptions.cameraPitch =
            std::clamp(gOptions.cameraPitch + (FrontEnd_GetInvertLook() ? pitch : -pitch), 0.0f, 1.0f);
    }
    cameraDragTime = GameClock_GetSeconds();
    // Comes after the turn and the pitch, which both measure the gap from the finger to this
    // point.
    track.touchStart += (touch.position - track.touchStart) * kDragCatchUp;
    cameraDragActive = !touch.IsReleased() && HasFreeCamera(group);
}

void TouchscreenControls::TurnCamera(const TouchSample& touch, float lookScale, FrameTouches& frame) {
    cameraTouch =
        ToDesign(touch.position - TrackOf(touch).touchStart) * (lookScale * gOptions.LookFactor() / screenScale);
    frame.cameraDragged = true;
}

bool TouchscreenControls::DragAim(const TouchSample& touch, FrameTouches& frame) {
    TouchTrack& track = TrackOf(touch);
    // False leaves the touch free to be taken as a tap by the caller.
    if (IsOnHudArea(touch.position)) {
        return false;
    }
    if (CSoundFrontEnd::IsRadioAvailable() && StartsInRadioStrip(track.touchStart) &&
        Distance(touch.position, track.touchStart) > kDragDistance * screenScale) {
        AddSwipeDirection(touch);
        return true;
    }

    if (IsLockedOn() && track.touchControl == None) {
        // CheckTargetSwipe presses a direction when it succeeds, so it is asked only if the target
        // is not locked. A release that was no swipe picks whatever lies under the finger.
        if (touch.IsReleased() && (GetCurrentPlayerPed()->IsTargetLocked() || !CheckTargetSwipe(touch))) {
            PickTarget(touch.position);
        }
        // A lock made by touch holds the view, so the finger does not turn it. The flag is read
        // after PickTarget, which may just have raised it.
        if (lockOnTouched) {
            return true;
        }
    }
    if (track.touchControl != None) {
        // Once the finger has left its control, this stays true, so sliding back over it does not
        // stop the aiming.
        track.touchLeftControl =
            track.touchLeftControl || HitTest(touch.position.x, touch.position.y) != track.touchControl;
        if (!track.touchLeftControl) {
            // The start travels with the finger while it is on its control. Otherwise the view
            // would jump by the whole distance covered when it leaves.
            track.touchStart = touch.position;
            return true;
        }
    }

    TurnCamera(touch, IsFirstPersonAiming() ? kFirstPersonLookScale : kCameraLookScale, frame);
    track.touchStart += (touch.position - track.touchStart) * kDragCatchUp;
    return true;
}

bool TouchscreenControls::HandleSwipe(const TouchSample& touch) {
    const CVector2D start = TrackOf(touch).touchStart;
    const float length = Distance(touch.position, start) / screenScale;
    // In design units, 39 is too short and stays a possible tap, 150 goes on to the tests below,
    // and 301 is used up without pressing anything.
    if (length < kShortestSwipe || length > kLongestSwipe) {
        return length > kLongestSwipe;
    }

    if (group == Group::OnFoot) {
        const CVector2D place = FromStickSide(start);
        const bool acrossCorner = place.x > 0.75f && place.y > 0.85f &&
                                  std::trunc(std::abs(touch.position.x - start.x) * screenScaleX) > kWeaponSwipeWidth;
        if (acrossCorner || IsOnArea(SummaryArea, start) || IsOnArea(SummaryArea, touch.position)) {
            AddSwipeDirection(touch);
            ClearLockOn();
            return true;
        }
    } else if ((group == Group::Driving || group == Group::Flying) && StartsInRadioStrip(start)) {
        AddSwipeDirection(touch);
        return true;
    }
    return false;
}

bool TouchscreenControls::StartsInRadioStrip(CVector2D start) const {
    const CVector2D place = ToDesign(start);
    return place.x > 10.0f && place.x < 500.0f && place.y > 620.0f;
}

bool TouchscreenControls::CheckTargetSwipe(const TouchSample& touch) {
    const CVector2D start = TrackOf(touch).touchStart;
    // Without a lock made by touch this is no swipe, and DragAim then treats the release as a
    // pick.
    if (!lockOnTouched || Distance(touch.position, start) <= kTargetSwipeDistance * screenScale || IsOnHudArea(start) ||
        IsOnHudArea(touch.position)) {
        return false;
    }
    AddSwipeDirection(touch);
    return true;
}

void TouchscreenControls::AddSwipeDirection(const TouchSample& touch) {
    // Only the horizontal ends are compared, so a purely vertical swipe counts as one to the
    // right.
    gestureMask |= touch.position.x < TrackOf(touch).touchStart.x ? Mask::DPadLeft : Mask::DPadRight;
}

// ---- The pinch ----

bool TouchscreenControls::CanStartPinch(const TouchSample& touch) const {
    const CVector2D place = FromStickSide(touch.position);
    return place.x > kMoveZoneWidth && place.y < kGestureLimitY && !IsInAccelerateZone(touch.position) &&
           HitTest(touch.position.x, touch.position.y) == None;
}

void TouchscreenControls::TrackPinch() {
    const TouchSample first = TouchSample::Read(0);
    const TouchSample second = TouchSample::Read(1);
    // The places of both fingers matter only at the start. Once a pinch is active, they may wander
    // over buttons and zones without ending it.
    const bool pinching = HasFreeCamera(group) && first.IsDown() && second.IsDown() && !moveStick.IsTouched() &&
                          (pinch.pinchActive || (CanStartPinch(first) && CanStartPinch(second)));
    if (pinching) {
        const float distance = Distance(first.position, second.position);
        // The first frame has no earlier distance and gives zero. After that, fingers that spread
        // from 200 to 220 pixels give (200 - 220) * 0.1 = -2, and closing fingers give a positive
        // value.
        pinch = {true, distance, pinch.pinchActive ? (pinch.distance - distance) * kPinchZoomScale : 0.0f};
    } else if (pinch.pinchActive) {
        pinch = {};
        pinchStep = 0;
        // The hold clock starts again, so that a finger left on the screen is not at once taken
        // for a long hold.
        tracks[0].touchHoldTime = 0.0f;
    }
}

void TouchscreenControls::UpdatePinch() {
    // Saved before the step can change, so that the two values can be compared to notice a new
    // step.
    previousPinchStep = pinchStep;
    TrackPinch();
    if (!pinch.pinchActive) {
        return;
    }
    // A delta of -2 sets the step to 1 and a delta of 2 sets it to -1. Slower movement leaves the
    // last step standing until the pinch ends.
    if (std::abs(pinch.pinchZoomDelta) > kPinchStepDelta && (group == Group::Driving || !IsFirstPersonAiming())) {
        pinchStep = pinch.pinchZoomDelta > 0.0f ? -1 : 1;
    }
    // Drops any turn of the camera already set, so two fingers do not also swing the view.
    cameraTouch = {};
}
