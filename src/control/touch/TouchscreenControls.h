#pragma once

#include "base/Rect2D.h"
#include "control/Input.h"
#include "control/touch/TouchButton.h"
#include "control/touch/TouchLayout.h"
#include "frontend/text/TextString.h"

#include <array>
#include <bitset>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ByteReader;
class ByteWriter;

/// The force from which a press counts as hard, where the screen can tell.
inline constexpr float kHardPressForce = 0.8f;

/// What the phone button stands for.
enum class TouchPhoneState : int32_t {
    None = 0,
    Ringing = 1,
    SwapWeapon = 2, ///< He stands on a weapon that he can take in exchange.
    Usable = 3,     ///< Shows the picture of the buy button.
};

/// Chooses the pictures of the enter and exit buttons.
enum class TouchVehicleKind : int32_t { Car = 0, Bike = 1, Heli = 2, Boat = 3, Plane = 4, None = 5 };

/// A touch slot as it is in this frame.
struct TouchSample {
    static TouchSample Read(int slot);

    bool IsPressed() const { return state == InputState::Pressed; }
    bool IsReleased() const { return state == InputState::Released; }
    bool IsDown() const { return ::IsDown(state); }
    bool IsIdle() const { return !IsDown() && !IsReleased(); }

    int slot = 0;
    InputState state = InputState::Up;
    CVector2D position; ///< Pixels.
};

/// The on-screen controls: which are live, what the fingers do to them, and how they look. Main thread only.
class TouchscreenControls {
public:
    // From design units to the virtual screen.
    static constexpr float toVirtualX = 0.5f;
    static constexpr float toVirtualY = 0.6222222f;
    static constexpr float toVirtualSize = 0.5f;

    /// Makes the one manager, `gTouchControls`, for the screen's present size, and loads its pictures.
    static TouchscreenControls& CreateControls();
    /// Gives the pictures back, while the display library is still running.
    static void Destroy();

    // The frame: `Update`, then in a game `CollectPadInput`.
    void Update(float seconds);
    /// Adds the pressed buttons to `buttons`. While a controller is in use, stick and camera are left alone.
    void CollectPadInput(ePadButtonMask& buttons, CVector2D& stick, CVector2D& camera);
    /// `CollectPadInput` into pad 0, whose touch buttons are cleared first.
    void FeedPlayerPad();
    void Draw();

    // Groups and controls.
    /// False when that group is current already.
    bool SetGroup(eTouchGroup next);
    /// Gives every control its default group and lets go of it.
    void ResetGroups();
    TouchscreenButton& Control(TouchControl::Id id) { return *controls[id]; }
    const TouchscreenButton& Control(TouchControl::Id id) const { return *controls[id]; }
    /// The live control at or near a point in pixels, or `TouchControl::None`.
    TouchControl::Id HitTest(float x, float y) const;
    /// The force of the touch on a control, 0 to 1.
    float ControlPressValue(TouchControl::Id id);

    // Requests of the game.
    void SetSkipPrompt(bool show);
    void SetShoulderPrompt(bool show);
    void ClearLockOn();
    void OnMissionSpeechCleared();
    /// Pauses the game until the player has picked a steering scheme. The script asks for it with its help text.
    void OpenSteeringChooser();
    /// Positive while the fingers close.
    float GetPinchZoomDelta() const { return pinch.pinchZoomDelta; }

    // The situation.
    static bool WeaponAllowsLockOn();
    static bool IsTurretVehicle();
    static bool IsDriveByAvailable();
    static bool IsLockOnTutorialMission();
    static bool ShowVehicleFireButton();
    static bool ShowLockOnButton();
    /// False, with the kind unchanged, when no vehicle is in the player's reach.
    bool UpdateVehicleKind();
    bool SticksInUse() const;

    // The layout.
    void MirrorLayout();
    void SaveLayout(ByteWriter& out) const;
    /// A block that is absent or damaged leaves the layout as it is.
    void LoadLayout(ByteReader& in);
    /// What the editor's Cancel goes back to.
    void SnapshotLayout();
    void ResetGroupLayout(eTouchGroup resetGroup);
    /// Called when the control options are reset; a customised layout survives that.
    void ResetLayoutHook() {}
    /// The editor runs while this is called with a fade of 1, and stops with any other.
    void DrawEditor(eTouchGroup shownGroup, float fade);

    // Icons and wordings of help texts.
    /// `token` points at the name of an icon inside a zero-terminated text. Null for an unknown name.
    CScreenSprite* GetTextIconSprite(const TextChar* token);
    /// Keeps an icon to be drawn over the text. The rectangle's right and bottom hold its width and height.
    void QueueIconSprite(CScreenSprite* sprite, const CRect2D& rect, float alpha);
    void FlushQueuedSprites();
    /// The key of the text's wording for a controller, while one is in use; otherwise `key`.
    std::string_view ControllerHelpKey(std::string_view key) const;

    // The sizes of the HUD's areas, against those that the HUD is designed for.
    float HelpBoxScaleX() const { return Control(TouchControl::HelpBoxArea).rect.w / 400.0f; }
    float HelpBoxScaleY() const { return Control(TouchControl::HelpBoxArea).rect.h / 150.0f; }
    float SummaryScaleX() const { return Control(TouchControl::SummaryArea).rect.w / 240.0f; }
    float SummaryScaleY() const { return Control(TouchControl::SummaryArea).rect.h / 160.0f; }
    float RadarScaleX() const { return Control(TouchControl::RadarArea).rect.w / 240.0f; }
    float RadarScaleY() const { return Control(TouchControl::RadarArea).rect.h / 160.0f; }
    float TimerScaleX() const { return Control(TouchControl::TimerArea).rect.w / 270.0f; }
    float TimerScaleY() const { return Control(TouchControl::TimerArea).rect.h / 75.0f; }

    eTouchGroup group = eTouchGroup::None;     ///< The current one; change it with `SetGroup`.
    eTouchGroup editGroup = eTouchGroup::None; ///< The one in the layout editor; `None` while that is off.
    bool controllerInUse = false;              ///< From a controller's first input until the next touch.
    bool steeringChooserOpen = false;
    bool accelerateOnly = false; ///< Set by the script for a help text: shows that button alone, until he drives.
    bool suppressed = false;     ///< Nothing is drawn while he gets in or out.
    TouchPhoneState phoneState = TouchPhoneState::None;
    int32_t steerMarkerIcon = 0; ///< 1 gives the spare marker the right spare arrow's picture instead of the attack's.
    float weaponChangeHintCountdown = -1.0f; ///< Seconds until the hint on changing weapons shows; -1 for none.
    bool weaponChangeHintDue = false;        ///< The countdown has run out.
    TouchVehicleKind currentVehicleKind = TouchVehicleKind::None;
    TouchStick moveStick;

    // What the gestures leave for the pad and the camera.
    bool lockOnTouched = false;    ///< A touch has picked the target.
    float flickDirection = 0.0f;   ///< -1, 0 or 1.
    float bikeLean = 0.0f;         ///< -1 to 1.
    bool cameraDragActive = false; ///< A finger turns the camera.
    double cameraDragTime = 0.0;   ///< Of its last step, seconds of the game clock.
    CVector2D aimDrag;             ///< Pixels dragged on the attack button while aiming.
    int pinchStep = 0;             ///< 1 once the fingers spread, -1 once they close, 0 without a pinch.
    int previousPinchStep = 0;     ///< In the frame before.

private:
    static constexpr float kNotRunning = -1.0f;
    static constexpr float kDoubleTapSeconds = 0.55f; ///< From one release to the next.
    static constexpr size_t kMaxQueuedIcons = 5;
    static constexpr std::string_view kDriveByPicture = "hud_driveby_target_left";

    /// What is remembered of a touch slot. Points are in pixels, times in seconds.
    struct TouchTrack {
        CVector2D touchStart;             ///< Where it began; a camera drag pulls this after the finger.
        CVector2D touchLast;              ///< Where it was in the last frame.
        float touchHoldTime = 0.0f;       ///< Of a press that is a gesture; else `kNotRunning`.
        float touchTapTime = kNotRunning; ///< Since the slot's last tap.
        TouchControl::Id touchPressedControl = TouchControl::None; ///< The one it came down on.
        TouchControl::Id touchControl = TouchControl::None;        ///< The attack button that it aims from.
        bool touchLeftControl = false;                             ///< It has slid off that one.
        std::optional<CVector2D> aimDragPosition;                  ///< In the last frame of an aim drag.
        TouchControl::Id editTouchControl = TouchControl::None;    ///< The one it drags in the editor.
        CVector2D editPosition;                                    ///< The point that that one has followed it to.
    };

    /// What the touches have done so far in this frame.
    struct FrameTouches {
        float seconds = 0.0f;
        bool carriesStickOver = false; ///< A finger that is down may take the new group's stick.
        bool anyTouch = false;
        bool cameraDragged = false;
        bool finished = false; ///< The remaining touches are skipped.
        std::bitset<TouchControl::Count> pressed;
        std::bitset<TouchControl::Count> released;
    };

    struct Pinch {
        bool pinchActive = false;
        float distance = 0.0f; ///< Between the fingers in the last frame, pixels.
        float pinchZoomDelta = 0.0f;
    };

    /// Two releases in quick succession.
    struct DoubleTap {
        /// True at the second.
        bool Update(bool released, float seconds);

        bool pending = false; ///< The first has happened.
        float elapsed = 0.0f; ///< Seconds since.
    };

    /// With steering buttons, a double tap on the throttle pulls a wheelie.
    struct Wheelie {
        DoubleTap taps;
        bool steered = false; ///< Since the throttle was last let go.
        bool armed = false;
        bool pulling = false; ///< It holds the move stick back.
    };

    struct QueuedIcon {
        const CScreenSprite* sprite = nullptr; ///< Null marks a free slot.
        CRect2D rect;
        float alpha = 0.0f;
    };

    enum class EditorButton : int32_t { None = -1, OnFoot = 0, Driving = 1, Cancel = 2, Reset = 3, Accept = 4 };

    TouchscreenControls();

    // Layout and hit tests.
    TouchTrack& TrackOf(const TouchSample& touch) { return tracks[static_cast<size_t>(touch.slot)]; }
    bool IsEdited(const TouchscreenButton& control) const;
    bool TakesPart(const TouchscreenButton& control) const;
    bool IsOnArea(TouchControl::Id area, CVector2D point) const;
    bool IsOnHudArea(CVector2D point) const;
    CVector2D ToDesign(CVector2D point) const { return {point.x / screenScaleX, point.y / screenScaleY}; }
    void SwapPlaces(TouchControl::Id a, TouchControl::Id b);
    void MoveToGroup(eTouchGroup target, std::initializer_list<TouchControl::Id> ids);
    void ShowIn(eTouchGroup target, TouchControl::Id id, bool show);

    // Choosing the group and its controls.
    void PutSelectionAway();
    void ArrangeForEditor();
    void NoticeController();
    void ChooseGroup(float seconds);
    eTouchGroup ArrangeVehicleGroup();
    void RecomputeVehicleKind();
    void ArrangeControls(bool groupChanged);
    void ArrangeAttackControls();
    void ArrangeSelection();
    void ArrangeForAircraft();
    void ArrangeForGround(bool groupChanged);
    void ArrangeLookButtons();
    void ArrangePrompts();
    void ApplyMissionTweaks();

    // The touches.
    void AgeStick(float seconds);
    void HandleTouch(const TouchSample& touch, FrameTouches& frame);
    void DriveStick(const TouchSample& touch, float seconds);
    bool TrackAimDrag(const TouchSample& touch);
    void BeginGesture(const TouchSample& touch);
    void HandleFreeTouch(const TouchSample& touch, FrameTouches& frame);
    void ContinueGesture(const TouchSample& touch, FrameTouches& frame);
    void HandleTap(const TouchSample& touch, FrameTouches& frame);
    void HandleMiddleTap(CVector2D start);
    void PressControl(const TouchSample& touch, TouchControl::Id hit);
    void HandleTouchOnControl(const TouchSample& touch, TouchControl::Id hit, FrameTouches& frame);
    void FinishTouches(const FrameTouches& frame);
    void UpdateLockOnTouched();
    void UpdateWheelie(const FrameTouches& frame);
    void CommitPresses(const FrameTouches& frame);
    void HandleVehicleArrival();

    // Gestures.
    void UpdateFlick(const TouchSample& touch, TouchControl::Id hit);
    void UpdateAccelerateZone(const TouchSample& touch, float seconds);
    void UpdateLean(float y, float range);
    void UpdateZoneLean(float y);
    float LeanSlide(float y) const; ///< Design units down from where the throttle was pressed.
    void UpdateDoubleTap(bool released, float seconds);
    bool HandleCameraDrag(const TouchSample& touch, FrameTouches& frame);
    void TryStartCameraDrag(const TouchSample& touch);
    void DragCamera(const TouchSample& touch, FrameTouches& frame);
    bool DragAim(const TouchSample& touch, FrameTouches& frame);
    void TurnCamera(const TouchSample& touch, float lookScale, FrameTouches& frame);
    bool HandleSwipe(const TouchSample& touch);
    bool StartsInRadioStrip(CVector2D start) const; ///< Along the bottom, left of the middle.
    bool CheckTargetSwipe(const TouchSample& touch);
    void AddSwipeDirection(const TouchSample& touch);
    void TapToTarget(CVector2D point, float holdTime);
    void PickTarget(CVector2D point);
    bool CanStartPinch(const TouchSample& touch) const;
    void TrackPinch();
    void UpdatePinch();

    // The output.
    void CollectButtons(ePadButtonMask& buttons);
    CVector2D CollectStick() const;

    // The steering chooser.
    void UpdateSteeringChooser();
    void CloseSteeringChooser();
    void DrawSteeringChooser();
    void DrawChooserPictures() const;

    // Drawing.
    void LoadIcons();
    CScreenSprite& Icon(std::string_view name);
    CScreenSprite* GetNamedIcon(std::u16string_view token);
    bool IsDrawn(TouchControl::Id id) const;
    const CScreenSprite* ChoosePicture(TouchControl::Id id);
    void DrawControl(TouchControl::Id id);

    // The layout editor.
    void UpdateEditor(float seconds);
    void HandleEditorTouch(const TouchSample& touch, FrameTouches& frame);
    void ReleaseEditorTouch(const TouchSample& touch);
    void DragControl(const TouchSample& touch);
    bool TryMoveControl(TouchControl::Id id, float dx, float dy);
    void StepControlSize(TouchControl::Id id);
    void UpdateEditorButtons();
    void PressEditorButton(EditorButton button);
    void DrawEditedControl(TouchControl::Id id, float fade);
    void DrawEditorButtons() const;

    TouchLayout layout; ///< The defaults, fitted to the screen.
    std::array<std::unique_ptr<TouchscreenButton>, TouchControl::Count> controls;
    std::array<TouchRect, TouchControl::Count> savedControls = {}; ///< Their places when the editor was entered.
    float screenScaleX = 1.0f;                                     ///< Pixels to a design unit.
    float screenScaleY = 1.0f;
    float screenScale = 1.0f; ///< The mean of the two.

    std::array<TouchTrack, kMaxTouches> tracks;
    ePadButtonMask gestureMask = ePadButtonMask::None; ///< Pressed by gestures in this frame.
    CVector2D cameraTouch;                             ///< The camera drag of this frame, as a stick.
    uint32_t frameCount = 0;
    int skipPromptFrames = 0;     ///< For which the continue button still shows.
    int shoulderPromptFrames = 0; ///< Likewise, for the shoulder button.
    bool hasSeenPlayer = false;
    bool wasInHeli = false;

    int flickLatch = 0;          ///< The direction in which the flick began.
    int flickCount = 0;          ///< Draws for which its marker still shows; negative to the left.
    float bikeLeanStartY = 0.0f; ///< Pixels.
    DoubleTap jumpTaps;
    bool controllerRunHeld = false;
    std::optional<double> controllerRunReleaseTime; ///< Seconds of the game clock.
    Wheelie wheelie;
    Pinch pinch;

    std::map<std::string, CScreenSprite, std::less<>> icons; ///< By texture name.
    CScreenSprite namedIcon;                                 ///< The one that a text last asked for by name.
    std::string namedIconName;
    std::array<QueuedIcon, kMaxQueuedIcons> queuedIcons;

    EditorButton editHighlight = EditorButton::None;
    float editBlink = 0.0f; ///< Phase, 0 to 1.
};

/// Null until the controls are created at boot.
inline TouchscreenControls* gTouchControls = nullptr;
