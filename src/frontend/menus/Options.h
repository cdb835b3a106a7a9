#pragma once

#include <array>
#include <cstdint>

enum class GameLanguage : int32_t {
    English = 0,
    French = 1,
    German = 2,
    Italian = 3,
    Spanish = 4,
    Russian = 5,
    Japanese = 6,
    Korean = 7, ///< Has a font but no texts of its own.
};

/// How vehicles are steered on the touch screen.
enum class SteeringScheme : uint8_t {
    Analogue = 0,
    Buttons = 1,
    PressureButtons = 2, ///< Needs force touch.
    Flick = 3,
};

enum class TiltSteering : uint8_t { Off = 0, Light = 1, Strong = 2 };

/// Whether the attack button also locks on.
enum class AutoTarget : uint8_t { Off = 0, On = 1, OnHardPress = 2 };

/// How the drive-by look buttons work. With `Pressure` they toggle, and a hard press fires.
enum class LookButtonMode : uint8_t { Toggle = 0, Hold = 1, Pressure = 2 };

/// What the player has chosen in the menus. Everything reads these; only the front end changes them.
struct GameOptions {
    GameLanguage language = GameLanguage::English;
    bool invertLook = false; ///< Up and down are swapped when looking and aiming.
    bool wideScreen = false; ///< Projects for 16:9 whatever the display's shape.
    bool showHud = true;     ///< Off hides the touch controls too.

    // Controls.
    SteeringScheme steeringScheme = SteeringScheme::Analogue;
    TiltSteering tiltSteering = TiltSteering::Off;
    AutoTarget autoTarget = AutoTarget::On;
    LookButtonMode lookButtonMode = LookButtonMode::Toggle;
    bool accelerateZone = false;  ///< A whole corner of the screen stands in for the run and throttle buttons.
    bool mirroredLayout = false;  ///< For the left hand.
    bool autoFire = false;        ///< A finger held on the right of the screen attacks.
    bool forceTouchRun = false;   ///< Pressing the stick hard runs.
    bool forceTouchBrake = false; ///< Pressing the brake hard pulls the handbrake.
    bool showPadInput = false;    ///< The touch controls show what the pad does. Not stored.
    float lookSensitivity = 0.5f; ///< 0 to 1.
    float cameraPitch = 0.6f;     ///< 0 to 1; camera drags move it.

    float LookFactor() const { return lookSensitivity + 0.5f; }
    int32_t brightness = 336; ///< 180 to 700.
    bool subtitles = true;
    int32_t radarMode = 0;
    bool screenFilter = true;
    int32_t musicVolume = 102;        ///< 0 to 127.
    int32_t effectsVolume = 102;      ///< 0 to 127.
    uint8_t radioStation = 0;         ///< 0 to 10.
    bool playerCarInvincible = false; ///< Development switch: collisions do not damage the player's car.
    bool allCarsInvincible = false;   ///< Likewise for every car.
    int32_t lastSaveSlot = 8;         ///< 0 to 8; automatic saves go there.
    uint32_t launchCount = 0;         ///< Starts of the title menu.

    // The rest is changed, shown and stored by the menus; what is not named for a reader has none outside them.
    bool vibration = false;            ///< The pad may vibrate.
    bool radioForNewVehicles = true;   ///< A vehicle entered for the first time takes `radioStation`.
    uint8_t audioStoredByte = 0;       ///< Kept in the settings file; the audio defaults clear it.
    bool audioSwitch = true;           ///< A switch without an entry on any page.
    float viewDistanceFactor = 1.0f;   ///< 0.6 to 2.1; the camera's draw distances are multiplied by it.
    bool displaySwitch = true;         ///< Copied into `displaySwitchApplied` whenever display options apply.
    bool displaySwitchApplied = true;  ///< The copy in force.
    bool secondDisplaySwitch = true;   ///< Without a reader.
    float mshSlider = 0.8f;            ///< 0 to 1.
    int32_t displayMode = 2;           ///< 0 to 3.
    bool gameSwitch = true;            ///< Without a reader.
    bool thirdGameSwitch = true;       ///< Without a reader.
    bool fourthGameSwitch = false;     ///< Without an entry or a reader.
    bool spareSwitch = false;          ///< Likewise, and not stored.
    bool hideMissionTips = true;       ///< The page shows "on" while this is clear.
    float ddSlider = 0.75f;            ///< 0 to 1; the device defaults set it to 1.
    float enaSlider = 0.75f;           ///< 0 to 1.
    float spareSlider = 0.85f;         ///< 0.1 to 1.
    uint8_t unreadByteOfVersion9 = 1;  ///< Came with file version 9; carried through the file, read by nothing.
    int32_t unreadIntOfVersion14 = 1;  ///< Came with file version 14; likewise.
    uint8_t unreadByteOfVersion22 = 0; ///< Came with file version 22; likewise.
    uint8_t unreadByteOfVersion27 = 0; ///< Came with file version 27; likewise.
    bool adaptiveLayout = false;       ///< The control layout style: classic or adaptive.
    int32_t qualitySetting = 0;        ///< 0 low, 1 high; without a reader.
    bool gameRated = false;            ///< The player has been to the store's review page.
    bool cameraSwitch = false;         ///< Kept in the settings file; no camera reads it.
    std::array<int32_t, 2> cameraSettings = {};  ///< Likewise.
    std::array<bool, 11> developerSwitches = {}; ///< Of the development pages, by action from 113.
};

inline GameOptions gOptions;
