#pragma once

#include "base/FlagSet.h"
#include "control/PadButtonMask.h"

#include <array>
#include <cstddef>
#include <cstdint>

struct CVector;
enum class ePadControlId : int32_t;

/// One snapshot of a controller. Sticks run from -128 to 128, right and down being positive; buttons are 0 or 255.
struct CPadState {
    static constexpr int16_t kStickRange = 128;
    static constexpr int16_t kButtonDown = 255;

    int16_t LeftStickX = 0;
    int16_t LeftStickY = 0;
    int16_t RightStickX = 0;
    int16_t RightStickY = 0;
    int16_t LeftShoulder1 = 0;
    int16_t LeftShoulder2 = 0; ///< The trigger.
    int16_t RightShoulder1 = 0;
    int16_t RightShoulder2 = 0; ///< The trigger.
    int16_t DPadUp = 0;
    int16_t DPadDown = 0;
    int16_t DPadLeft = 0;
    int16_t DPadRight = 0;
    int16_t StickUp = 0; ///< These four are the left stick seen as a d-pad.
    int16_t StickDown = 0;
    int16_t StickLeft = 0;
    int16_t StickRight = 0;
    int16_t Start = 0;
    int16_t Select = 0;
    int16_t ButtonX = 0; ///< Jump; brake.
    int16_t ButtonY = 0; ///< Get in and out.
    int16_t ButtonA = 0; ///< Run; accelerate.
    int16_t ButtonB = 0; ///< Attack.
    int16_t Extra1 = 0;
    int16_t Extra2 = 0;

    bool operator==(const CPadState& other) const = default;
};

/// The button layouts. Under any other value, which a save may hold, most queries answer 0.
enum class PadControlMode : uint16_t {
    Standard = 0,
    StandardHornUp = 1,
    Alternate = 2, ///< A and X together are the handbrake, and the left shoulder suspends the steering.
    AlternateHornUp = 3,
};

/// Who has taken the controls away. Each sets and clears only its own; the values are bit positions.
enum class PadDisabler : uint8_t {
    Script = 0,   ///< 0x01. The camera clears it too when it is given back.
    Garage = 2,   ///< 0x04
    SafeMode = 5, ///< 0x20
    Phone = 6,    ///< 0x40
    Cutscene = 7, ///< 0x80
    TaxiRide = 8, ///< 0x100
};

/// The one way in which the game reads the player's controls. Touch controls and game controllers are folded into one
/// state each frame, and the game asks for actions, not for buttons. Only pad 0 is ever fed.
class CPad {
public:
    /// One word of a state, as in `pad.IsPressed(&CPadState::Start)`.
    using Word = int16_t CPadState::*;

    static constexpr int kNumPads = 2;
    static constexpr size_t kSteerHistorySize = 10;
    static constexpr size_t kHornRingSize = 8;
    static constexpr size_t kCheatHistorySize = 12;
    static constexpr char kNoCheatCode = ' ';

    CPad() { CheatHistory.fill(kNoCheatCode); }

    /// Any number but 0 gives pad 1, which is always at rest.
    static CPad& PadByIndex(int index);
    /// Pad 0.
    static CPad& Player() { return PadByIndex(0); }

    static void InitPads();
    static void PollAllPads();
    static void PollAllPadsForSave() { PollAllPads(); }
    static void FeedCheatHistoryPad0() { Player().FeedCheatHistory(); }

    void Poll(int index);
    /// Forgets all input, but for the buttons that wait to be released.
    void Reset(bool enableControls);
    /// Has A, B and Start ignored until each has been let go, so that the press that closes a menu does nothing else.
    void WaitForRelease() { WaitReleaseA = WaitReleaseB = WaitReleaseStart = true; }
    void FeedCheatHistory();
    /// Makes the steering lag by 0 to 9 frames.
    void SetSteeringDelay(int frames);
    /// Game milliseconds since the last input.
    uint32_t GetIdleTime() const;
    bool ControlsEnabled() const { return DisableMask.None(); }

    // No supported device vibrates.
    static void StartVibration(int /*pad*/, int16_t /*timeMs*/, uint8_t /*level*/) {}
    static void StartVibrationAt(int /*pad*/, const CVector& /*position*/, int16_t /*timeMs*/, uint8_t /*level*/) {}
    static void StartTrainRumble(int /*pad*/, float /*x*/, float /*y*/) {}
    static void StopVibration(int /*pad*/) {}
    static void StopAllVibration() {}

    // Single buttons. These ignore one that waits to be released, but not disabled controls.
    bool IsHeld(Word button) const;
    bool IsPressed(Word button) const;
    bool IsReleased(Word button) const;
    /// Whether the one button of the mask is held; false for a combination.
    bool IsHeld(ePadButtonMask button) const;

    // On foot.
    int WalkX() const;
    int WalkY() const;
    bool SprintHeld() const;
    bool JumpPressed() const;
    bool LookBackOnFootHeld() const;
    bool ExitVehicleHeld() const; ///< Getting in too.
    bool ExitVehiclePressed() const;
    bool LeftShoulder1Pressed() const;

    // Weapons.
    int AttackValue() const;
    bool AttackPressed() const;
    bool TargetHeld() const;
    bool TargetPressed() const;
    bool TargetBlockHeld() const; ///< Also centres the camera.
    bool ShiftTargetLeftPressed() const;
    bool ShiftTargetRightPressed() const;
    bool PrevWeaponPressed() const;
    bool NextWeaponPressed() const;
    bool ZoomInHeld() const;
    bool ZoomOutHeld() const;
    bool R1AndDPadDownHeld() const;             ///< Free aim.
    bool NeverPressed() const { return false; } ///< Ducking, which has no button.

    // Vehicles.
    int AccelerateValue() const;
    int BrakeValue() const;
    bool HandbrakeHeld() const;
    /// Records the steering, and answers with that of `SteerDelay` frames ago.
    int SteerX();
    int SteerY() const;
    bool HornHeld() const;
    bool HornPressed() const;
    /// Whether the horn was held 0 to 7 polls ago.
    bool HornWasHeld(size_t pollsAgo) const;
    bool VehicleGunHeld() const;
    bool VehicleGunPressed() const;
    bool VehicleGunReleased() const;
    int VehicleGunX() const;
    int VehicleGunY() const;
    bool LookLeftHeld() const;
    bool LookRightHeld() const;
    bool LookBackInVehicleHeld() const;
    bool MusicPrevPressed() const; ///< Radio stations too.
    bool MusicNextPressed() const;
    bool Extra2Held() const;

    // The rest answer while the controls are disabled too.

    // The camera.
    bool CameraModePressed() const;
    bool ZoomStepPressed() const;
    int AimX() const;
    int AimY() const;
    int LookX() const;
    int LookY() const;

    // Stick and d-pad, exchanged under `StickDPadSwap`.
    int LeftStickX() const;
    int LeftStickY() const;
    bool DPadUpHeld() const;
    bool DPadDownHeld() const;
    bool DPadLeftHeld() const;
    bool DPadRightHeld() const;
    bool DPadUpPressed() const;
    bool DPadDownPressed() const;
    bool DPadLeftPressed() const;
    bool DPadRightPressed() const;

    // Menus. A push of the stick is reported once, to whoever asks first.
    int MenuX() const;
    int MenuY() const;
    bool MenuLeftPressed() const;
    bool MenuRightPressed() const;
    bool MenuUpPressed() const;
    bool MenuDownPressed() const;
    static bool MenuStickLeft();
    static bool MenuStickRight();
    static bool MenuStickUp();
    static bool MenuStickDown();

    // Prompts. Asking brings up the touch control that answers.
    bool ShoulderPromptPressed() const;
    bool ContinueHeld() const;
    bool ContinuePressed() const;

    // The mission script.
    bool ButtonYHeld() const;
    /// The query of that number; 0 while the screen fades.
    int ReadControl(ePadControlId control);

    static inline bool StickDPadSwap = false;         ///< Exchanges left stick and d-pad. Saved with the game.
    static inline float StickResponseExponent = 1.0f; ///< Of the left stick.
    static constexpr std::array<float, 2> kScriptFloatsAtStart = {1.0f, 0.5f};

    CPadState NewState; ///< Of the latest poll.
    CPadState OldState; ///< Of the one before.

    // From the touch controls, before each poll.
    float TouchStickX = 0.0f; ///< -1 to 1.
    float TouchStickY = 0.0f;
    float TouchCameraX = 0.0f;
    float TouchCameraY = 0.0f;
    ePadButtonMask TouchButtons = ePadButtonMask::None;
    ePadButtonMask TouchButtonsOld = ePadButtonMask::None;

    PadControlMode ControlMode = PadControlMode::Standard;
    FlagSet<PadDisabler, 16> DisableMask;
    std::array<float, 2> ScriptFloats = kScriptFloatsAtStart; ///< Set by the script; nothing reads them.
    bool ScriptSwitch = false; ///< Set by the script and cleared when the pads are set up; nothing reads it.
    bool WaitReleaseA = false;
    bool WaitReleaseB = false;
    bool WaitReleaseStart = false;

    std::array<bool, kHornRingSize> HornRing = {};         ///< One entry for each poll.
    uint8_t HornRingIndex = 0;                             ///< The entry of the latest.
    std::array<char, kCheatHistorySize> CheatHistory = {}; ///< Button codes, the newest first.
    uint32_t LastInputTime = 0;                            ///< Game time, ms.

private:
    bool HasKnownMode() const { return ControlMode <= PadControlMode::AlternateHornUp; }
    bool HasAlternateMode() const { return HasKnownMode() && ControlMode >= PadControlMode::Alternate; }
    bool AnswersActions() const { return ControlsEnabled() && HasKnownMode(); }
    bool WaitsForRelease(Word button) const;
    int ValueOf(Word button) const { return WaitsForRelease(button) ? 0 : NewState.*button; }

    void ReadSticks(bool fromController);
    void ReadButtons(bool fromController);
    void RecordHistory();

    int DPadX() const;
    int DPadY() const;
    Word HornButton() const;
    int RawSteering() const;
    bool IsSteeringSuspended() const;
    bool CanLookAround() const;
    bool AttackAlsoTargets() const;

    std::array<int16_t, kSteerHistorySize> SteerHistory = {}; ///< The newest first.
    size_t SteerDelay = 0;                                    ///< The entry that the steering answers with.
};
