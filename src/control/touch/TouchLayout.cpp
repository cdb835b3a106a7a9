/*
 * Holds the default place, group, pad buttons and picture of the touch controls, and works out the
 * few positions that depend on the screen's shape. MakeDefaultTouchLayout copies the constant
 * table, then overwrites the x of the summary, the timer and the two look buttons, with
 * SquareWidth converting the widths it needs. The screen's size is read at each call and not
 * remembered, so a layout made before that size changes has to be made again.
 */
#include "control/touch/TouchLayout.h"

#include "display/Display.h"
#include "frontend/text/ScreenSprite.h"

namespace {

using namespace TouchControl;
using Group = eTouchGroup;
using Mask = ePadButtonMask;

// Names for the flag in the fifth column. LockOn is the one row that starts as a toggle.
constexpr bool kHold = true;
constexpr bool kToggle = false;

// Rows must follow the order of the ids, because a layout is indexed by id, as in
// layout[SummaryArea]. The four numbers are x, y, width and height. Hidden rows wait until a
// method moves them into a group. Two rows may share a place if they are not shown together:
// EnterVehicle and ExitVehicle both stand at 1156, 307, one for OnFoot and one for Driving.
constexpr TouchLayout kDefaultLayout = {{
    {EnterVehicle, Group::OnFoot, {1156, 307, 100, 100}, kHold, Mask::ButtonY, "hud_car"},
    {Jump, Group::Hidden, {1075, 501, 100, 100}, kHold, Mask::ButtonX, "hud_jump"},
    {Attack, Group::OnFoot, {1126, 417, 130, 130}, kHold, Mask::ButtonB, "hud_shoot"},
    {AttackLeft, Group::Hidden, {13, 300, 130, 130}, kHold, Mask::ButtonB, "hud_shoot"},
    {Sprint, Group::OnFoot, {1156, 558, 100, 100}, kHold, Mask::ButtonA, "hud_run"},
    {CameraOnFoot, Group::Hidden, {1187, 228, 70, 70}, kHold, Mask::DPadUp, "hud_cam-toggle"},
    {LockOn, Group::OnFoot, {1035, 558, 100, 100}, kToggle, Mask::RightShoulder1, "hud_lockon"},
    {PauseOnFoot, Group::Hidden, {13, 151, 100, 100}, kHold, Mask::Start, "hud_pause"},
    {ZoomIn, Group::Hidden, {1176, 436, 100, 100}, kHold, Mask::DPadUp, "hud_zoom+"},
    {ZoomOut, Group::Hidden, {1036, 436, 100, 100}, kHold, Mask::DPadDown, "hud_zoom-"},
    {SteerLeft, Group::Driving, {13, 535, 130, 130}, kHold, Mask::SteerLeft, "hud_left"},
    {SteerRight, Group::Driving, {163, 535, 130, 130}, kHold, Mask::SteerRight, "hud_right"},
    {FlickMarker, Group::Driving, {0, 0, 75, 75}, kHold, Mask::None, "hud_flick_right"},
    {ExitVehicle, Group::Hidden, {1156, 307, 100, 100}, kHold, Mask::ButtonY, "hud_exitcar"},
    {Brake, Group::Driving, {976, 535, 130, 130}, kHold, Mask::ButtonX, "hud_break"},
    {VehicleFire, Group::Hidden, {1035, 422, 100, 100}, kHold, Mask::ButtonB, "hud_shoot"},
    {Accelerate, Group::Driving, {1126, 533, 130, 130}, kHold, Mask::ButtonA, "hud_accelerate"},
    {Handbrake, Group::Driving, {1156, 422, 100, 100}, kHold, Mask::RightShoulder1, "hud_handbrake"},
    {ShoulderPrompt, Group::Driving, {1014, 158, 70, 70}, kHold, Mask::LeftShoulder1, "hud_drive-toggle"},
    {Horn, Group::Driving, {1189, 158, 70, 70}, kHold, Mask::DPadDown, "hud_horn"},
    {PauseDriving, Group::Hidden, {13, 151, 100, 100}, kHold, Mask::Start, "hud_pause"},
    {LookLeft, Group::Driving, {0, 317, 100, 100}, kHold, Mask::None, "hud_tank_left"},
    {LookRight, Group::Driving, {0, 317, 100, 100}, kHold, Mask::None, "hud_tank_right"},
    {Continue, Group::Cutscene, {1176, 658, 75, 75}, kHold, Mask::ButtonA, "hud_right"},
    {RadarArea, Group::Hidden, {10, 10, 160, 160}, kHold, Mask::None, "hud_radar_preview"},
    {SummaryArea, Group::Hidden, {0, 10, 240, 160}, kHold, Mask::None, "hud_summary_preview"},
    {HelpBoxArea, Group::Hidden, {198, 10, 400, 150}, kHold, Mask::None, "hud_tut_preview"},
    {ArcSlider, Group::Hidden, {640, 670, 200, 100}, kHold, Mask::None, "hud_Nipple"},
    {SpareMarker, Group::Hidden, {70, 320, 100, 100}, kHold, Mask::None, "hud_right"},
    {SpareLeft, Group::Hidden, {20, 400, 100, 100}, kHold, Mask::None, "hud_left"},
    {SpareRight, Group::Hidden, {120, 400, 100, 100}, kHold, Mask::None, "hud_right"},
    {CameraDriving, Group::Driving, {1101, 158, 70, 70}, kHold, Mask::DPadUp, "hud_cam-toggle"},
    {MapSpare, Group::Hidden, {1238, 42, 100, 100}, kHold, Mask::None, "hud_shoot"},
    {MapClose, Group::Map, {1196, 653, 75, 75}, kHold, Mask::None, "hud_pause"},
    {MapKey, Group::Map, {1112, 653, 75, 75}, kHold, Mask::ButtonA, "hud_key"},
    {Phone, Group::Hidden, {1156, 150, 100, 100}, kHold, Mask::LeftShoulder1, "hud_Cellphone"},
    {SelectionLeft, Group::Hidden, {13, 535, 130, 130}, kHold, Mask::DPadLeft, "hud_left"},
    {SelectionRight, Group::Hidden, {163, 535, 130, 130}, kHold, Mask::DPadRight, "hud_right"},
    {SelectionExit, Group::Hidden, {1106, 307, 100, 100}, kHold, Mask::ButtonY, "hud_exit"},
    {SelectionBuy, Group::Hidden, {1156, 558, 100, 100}, kHold, Mask::ButtonA, "hud_buy"},
    {SelectionConfirm, Group::Hidden, {1156, 558, 100, 100}, kHold, Mask::ButtonA, "hud_tick"},
    {FlyAccelerate, Group::Flying, {1126, 533, 130, 130}, kHold, Mask::ButtonA, "hud_accelerate"},
    {FlyBrake, Group::Flying, {986, 535, 130, 130}, kHold, Mask::ButtonX, "hud_break"},
    {FlyLeft, Group::Flying, {13, 535, 130, 130}, kHold, Mask::SteerLeft, "hud_left"},
    {FlyRight, Group::Flying, {153, 535, 130, 130}, kHold, Mask::SteerRight, "hud_right"},
    {FlyExit, Group::Flying, {1156, 307, 100, 100}, kHold, Mask::ButtonY, "hud_exithelicopter"},
    {FlyFire, Group::Flying, {1045, 422, 130, 130}, kHold, Mask::ButtonB, "hud_shoot"},
    {FlyRockets, Group::Flying, {1045, 558, 100, 100}, kHold, Mask::RightShoulder1, "hud_rockets"},
    {TimerArea, Group::Hidden, {0, 10, 270, 75}, kHold, Mask::None, "hud_timer"},
    {SpareZoom,
     Group::Hidden,
     {640, 10, 75, 75},
     kHold,
     Mask::DPadLeft | Mask::ButtonB | Mask::RightShoulder1,
     "hud_zoom+"},
    {ScriptLeft, Group::ScriptChoice, {13, 317, 100, 100}, kHold, Mask::DPadLeft | Mask::LeftShoulder1, "hud_left"},
    {ScriptRight,
     Group::ScriptChoice,
     {163, 317, 100, 100},
     kHold,
     Mask::DPadRight | Mask::RightShoulder1,
     "hud_Right"},
    {ScriptExit, Group::ScriptChoice, {1106, 307, 100, 100}, kHold, Mask::ButtonY, "hud_exit"},
    {ScriptConfirm, Group::ScriptChoice, {1156, 558, 100, 100}, kHold, Mask::ButtonA, "hud_tick"},
}};

// The summary is tied to its right edge, so that side stays put when the screen's shape changes
// its width.
constexpr float kSummaryRightEdge = 1267.2f;
constexpr float kTimerGap = 20.0f; ///< To the summary.

// Changes x only; y stays as in the table. The look buttons are 30 narrower than the steering
// buttons, and half of that goes on each side: where SquareWidth changes nothing, LookLeft lands
// at 13 + 15 = 28 and LookRight at 163 + 15 = 178.
void CentreAbove(TouchRect& rect, const TouchRect& below) {
    rect.x = below.x + SquareWidth(below.w - rect.w) / 2.0f;
}

} // namespace

// Scales a width so that it keeps its proportion to heights on the real screen. The factor is 1
// when the real and virtual screens have the same shape; if the real one is 1.5 times as wide for
// its height, 150 becomes 100.
float SquareWidth(float size) {
    // The casts come before the division, since whole numbers would give 0 on a screen wider than
    // high. The width must not be 0.
    const float screenShape = static_cast<float>(GetScreenHeight()) / static_cast<float>(GetScreenWidth());
    return size * (kVirtualScreenWidth / kVirtualScreenHeight) * screenShape;
}

TouchLayout MakeDefaultTouchLayout() {
    TouchLayout layout = kDefaultLayout;
    TouchRect& summary = layout[SummaryArea].rect;
    TouchRect& timer = layout[TimerArea].rect;
    summary.x = kSummaryRightEdge - SquareWidth(summary.w);
    // Needs summary.x, so it has to follow the line above. With a factor of 1 the summary starts
    // at 1267.2 - 240 = 1027.2 and the timer at 1027.2 - 290 = 737.2; the timer then ends at
    // 1007.2, 20 short of the summary.
    timer.x = summary.x - SquareWidth(timer.w + kTimerGap);
    CentreAbove(layout[LookLeft].rect, layout[SteerLeft].rect);
    CentreAbove(layout[LookRight].rect, layout[SteerRight].rect);
    return layout;
}
