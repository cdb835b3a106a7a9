#pragma once

#include "control/PadButtonMask.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The controls are laid out on this screen, which is stretched over the real one.
inline constexpr float kTouchDesignWidth = 1280.0f;
inline constexpr float kTouchDesignHeight = 720.0f;

/// The situation that a control belongs to. A control is live while its group is the current one.
enum class eTouchGroup : int32_t {
    None = 0,
    OnFoot = 1,
    Driving = 2, ///< Cars, motorbikes and boats.
    Cutscene = 3,
    Map = 4,
    EveryEditorPage = 5,
    Flying = 6,
    ScriptChoice = 7,
    Hidden = 8, ///< Never current.
};

/// Indexes the controls, so it is unscoped inside a namespace.
namespace TouchControl {
enum Id : int32_t {
    EnterVehicle = 0,
    Jump = 1, ///< Lends its picture and mask; the jump itself is a double tap on `Sprint`.
    Attack = 2,
    AttackLeft = 3, ///< While locked on.
    Sprint = 4,
    CameraOnFoot = 5,
    LockOn = 6,
    PauseOnFoot = 7,
    ZoomIn = 8,
    ZoomOut = 9,
    SteerLeft = 10,
    SteerRight = 11,
    FlickMarker = 12, ///< Follows the finger; never pressed.
    ExitVehicle = 13,
    Brake = 14,
    VehicleFire = 15,
    Accelerate = 16,
    Handbrake = 17,
    ShoulderPrompt = 18,
    Horn = 19,
    PauseDriving = 20,
    LookLeft = 21, ///< These two also turn a turret.
    LookRight = 22,
    Continue = 23,
    RadarArea = 24,
    SummaryArea = 25, ///< Money, health and weapon.
    HelpBoxArea = 26,
    ArcSlider = 27,
    SpareMarker = 28,
    SpareLeft = 29,
    SpareRight = 30,
    CameraDriving = 31,
    MapSpare = 32, ///< The map takes its release for the legend button.
    MapClose = 33,
    MapKey = 34,
    Phone = 35,
    SelectionLeft = 36,
    SelectionRight = 37,
    SelectionExit = 38,
    SelectionBuy = 39,
    SelectionConfirm = 40,
    FlyAccelerate = 41,
    FlyBrake = 42,
    FlyLeft = 43,
    FlyRight = 44,
    FlyExit = 45,
    FlyFire = 46,
    FlyRockets = 47,
    TimerArea = 48,
    SpareZoom = 49,
    ScriptLeft = 50,
    ScriptRight = 51,
    ScriptExit = 52,
    ScriptConfirm = 53,
    None = 54,
};
inline constexpr int Count = None;

/// Every id, for loops.
inline constexpr std::array<Id, Count> kAll = [] {
    std::array<Id, Count> ids = {};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = static_cast<Id>(i);
    }
    return ids;
}();

/// These are no buttons: they tell the HUD where its parts go.
inline constexpr Id kHudAreas[] = {RadarArea, SummaryArea, HelpBoxArea, TimerArea};

constexpr bool IsHudArea(Id id) {
    return id == RadarArea || id == SummaryArea || id == HelpBoxArea || id == TimerArea;
}
} // namespace TouchControl

/// A control's place in design units. It is hit as it stands, but drawn so that equal sides look equal on any screen.
struct TouchRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool operator==(const TouchRect& other) const = default;
};

struct TouchLayoutRecord {
    TouchControl::Id id = TouchControl::None;
    eTouchGroup group = eTouchGroup::Hidden;
    TouchRect rect;
    bool hold = true; ///< Pressed while a finger is on it; otherwise each release flips it.
    ePadButtonMask padMask = ePadButtonMask::None;
    const char* texture = "";
};

using TouchLayout = std::array<TouchLayoutRecord, TouchControl::Count>;

/// The default layout, fitted to the shape of the screen.
TouchLayout MakeDefaultTouchLayout();

/// The width that looks as long on the screen as `size` does in height. For design units and the virtual screen.
float SquareWidth(float size);
