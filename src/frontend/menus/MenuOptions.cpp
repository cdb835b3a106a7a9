/*
 * Changes the settings behind the menu entries and names the text that shows their values. The
 * selected entry's action decides what happens: toggling flips a switch or advances a short list,
 * cycling steps through a list in either direction, and the slider functions step, read or set a
 * number. Most values live in gOptions, some in the graphics settings, the pad or the script
 * engine, and volumes and view distance are also passed on to the sound and camera. Language and
 * render scale changes wait for a flag in CFrontEnd, which their functions clear as they act on
 * it.
 */
#include "frontend/menus/FrontEnd.h"

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/GamePad.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/touch/TouchscreenControls.h"
#include "display/Display.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/hud/HudTrackers.h"
#include "frontend/menus/MenuState.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "host/GraphicsSettings.h"
#include "host/HostBridge.h"
#include "host/Language.h"
#include "host/SceneTargets.h"
#include "host/save/SaveGame.h"
#include "script/ScriptEngine.h"

#include <algorithm>
#include <cmath>

namespace {

// FrontEnd_SliderValue and FrontEnd_SetSliderValue map this range to 0 to 1, so changing a limit
// also moves the slider's position for a stored brightness.
constexpr int32_t kMinBrightness = 180;
constexpr int32_t kMaxBrightness = 700;
constexpr int32_t kBrightnessStep = 32;
constexpr int32_t kVolumeStep = 8;
constexpr float kSmallStep = 0.15f; ///< For a stick movement too small to count on its own.
// About 32 of these steps cover the range from the least to the greatest view distance.
constexpr float kViewDistanceStep = 0.046874996f;
constexpr float kMinViewDistance = 0.6f;
constexpr float kMaxViewDistance = 2.1f;
constexpr int16_t kVibrationStrength = 300;
constexpr uint8_t kVibrationMs = 150;
constexpr uint32_t kVibrationStopMs = 500;

/// A slider over a fraction up to 1: the setting it moves, how far one unit of stepping moves it, and its least value.
struct FractionSlider {
    eMenuAction action = eMenuAction::End;
    // A pointer to a member, so one table can serve several fields of gOptions.
    float GameOptions::*value = nullptr;
    float perStep = 0.0f;
    float least = 0.0f;
};

// FrontEnd_SliderValue and FrontEnd_SetSliderValue have their own cases for these actions, so a
// new slider has to be added in all three places.
constexpr FractionSlider kFractionSliders[] = {
    {eMenuAction::MshSlider, &GameOptions::mshSlider, 0.2f, 0.0f},
    {eMenuAction::CameraPitchSlider, &GameOptions::cameraPitch, 0.05f, 0.0f},
    {eMenuAction::DdSlider, &GameOptions::ddSlider, 0.05f, 0.0f},
    {eMenuAction::EnaSlider, &GameOptions::enaSlider, 0.05f, 0.0f},
    {eMenuAction::LookSensitivity, &GameOptions::lookSensitivity, 0.05f, 0.0f},
    {eMenuAction::SpareSlider, &GameOptions::spareSlider, 0.05f, 0.1f},
};

/// False when the action moves no fraction slider.
bool StepFractionSlider(eMenuAction action, float amount) {
    for (const FractionSlider& slider : kFractionSliders) {
        if (slider.action == action) {
            float& value = gOptions.*slider.value;
            // With 0.2 per unit, a value of 0.7 and an amount of 1 give 0.9; an amount of 2 would
            // give 1.1 and is held at 1.
            value = std::clamp(value + slider.perStep * amount, slider.least, 1.0f);
            return true;
        }
    }
    return false;
}
// Limits for the sum of the three colour components, which can reach 765; they shut out the
// darkest and the brightest colours.
constexpr int32_t kMinColourSum = 100;
constexpr int32_t kMaxColourSum = 650;
constexpr int32_t kNumPadConfigurations = 4;
constexpr int32_t kNumDisplayModes = 4;

bool ControllerConnected() {
    return GamePad_IsConnected(0);
}

// Gives the address of the live setting, so FrontEnd_ToggleSelected can flip it and
// FrontEnd_ValueKey can read it through one list. Null means that the action is no plain switch
// and needs its own case in the callers.
bool* SwitchOf(eMenuAction action) {
    switch (action) {
    case eMenuAction::SpareSwitch:
        return &gOptions.spareSwitch;
    case eMenuAction::DisplaySwitch:
        return &gOptions.displaySwitch;
    case eMenuAction::SecondDisplaySwitch:
        return &gOptions.secondDisplaySwitch;
    case eMenuAction::ScreenFilter:
        return &gOptions.screenFilter;
    case eMenuAction::Subtitles:
        return &gOptions.subtitles;
    case eMenuAction::WideScreen:
        return &gOptions.wideScreen;
    case eMenuAction::RadioForNewVehicles:
        return &gOptions.radioForNewVehicles;
    case eMenuAction::DebugRadarFlag:
        return &CScriptEngine::radarDebugOn;
    case eMenuAction::CameraSwitch:
        return &gOptions.cameraSwitch;
    case eMenuAction::InvertLook:
        return &gOptions.invertLook;
    case eMenuAction::AudioSwitch:
        return &gOptions.audioSwitch;
    case eMenuAction::MissionTips:
        // This setting is stored the other way round, true meaning hidden; FrontEnd_ValueKey swaps
        // its words to match.
        return &gOptions.hideMissionTips;
    case eMenuAction::EffectsSwitch:
        return &gGraphicsSettings.effectsOn;
    case eMenuAction::MirrorLayout:
        return &gOptions.mirroredLayout;
    case eMenuAction::PlayerCarInvincible:
        return &gOptions.playerCarInvincible;
    case eMenuAction::AllCarsInvincible:
        return &gOptions.allCarsInvincible;
    case eMenuAction::DeveloperFirst:
    case eMenuAction::DeveloperSpare:
    case eMenuAction::Tutorials:
    case eMenuAction::DeveloperDss:
    case eMenuAction::DeveloperLast:
        // The index is the action's distance from DeveloperFirst, so the order of these
        // enumerators decides which array element each one uses. Moving one in the enum would tie
        // it to another switch.
        return &gOptions.developerSwitches[static_cast<size_t>(static_cast<int32_t>(action) -
                                                               static_cast<int32_t>(eMenuAction::DeveloperFirst))];
    case eMenuAction::AccelerateZone:
        return &gOptions.accelerateZone;
    case eMenuAction::GameSwitch:
        return &gOptions.gameSwitch;
    case eMenuAction::FourthGameSwitch:
        return &gOptions.fourthGameSwitch;
    case eMenuAction::ThirdGameSwitch:
        return &gOptions.thirdGameSwitch;
    case eMenuAction::ForceTouchRun:
        return &gOptions.forceTouchRun;
    case eMenuAction::ForceTouchBrake:
        return &gOptions.forceTouchBrake;
    case eMenuAction::ShadowsSwitch:
        return &gGraphicsSettings.shadowsOn;
    default:
        return nullptr;
    }
}

// Draws all three components again until their sum is within limits: 20, 30 and 40 add up to 90
// and are thrown away, while 200, 30 and 40 are kept.
void PickPlayerColour() {
    int32_t sum = 0;
    do {
        for (uint8_t& component : gMenu.playerColour) {
            component = static_cast<uint8_t>(Random_Next() & 0xFF);
        }
        sum = gMenu.playerColour[0] + gMenu.playerColour[1] + gMenu.playerColour[2];
    } while (sum < kMinColourSum || sum > kMaxColourSum);
}

void ToggleVibration() {
    gOptions.vibration = !gOptions.vibration;
    // Turning vibration on gives a short sample and notes when it is to be stopped, half a second
    // from now; turning it off starts nothing.
    if (gOptions.vibration) {
        CPad::StartVibration(0, kVibrationStrength, kVibrationMs);
        gMenu.vibrationStopPending = true;
        gMenu.vibrationStopTime = CFrameTimer::nonPausingTime + kVibrationStopMs;
    }
}

void ToggleDebugCamera() {
    // Stored among the developer switches, but left out of SwitchOf because the HUD and camera
    // have to change with it.
    bool& on = gOptions.developerSwitches[static_cast<size_t>(static_cast<int32_t>(eMenuAction::DebugCamera) -
                                                              static_cast<int32_t>(eMenuAction::DeveloperFirst))];
    on = !on;
    // The HUD is hidden for as long as the debug camera is on.
    CHudRenderer::hudShown = !on;
    if (!on) {
        // The player camera's own rules choose between a cut and a blend.
        gCamera.Restore();
        // Lifts the script's hold on the player's pad when leaving the debug camera.
        CPad::Player().DisableMask.Clear(PadDisabler::Script);
    }
}

/// Steps through `count` values, skipping `skipped` (or nothing for a negative one).
int32_t Step(int32_t value, int32_t count, int direction, int32_t skipped) {
    do {
        // Going back adds count - 1 rather than subtracting 1, so the remainder never turns
        // negative: with 3 values, 0 goes back to 2. A direction of 0 counts as back. If 2 is to
        // be skipped, the loop runs again and ends at 1. There must be at least one value that is
        // not skipped, or the loop would not end.
        value = (value + (direction > 0 ? 1 : count - 1)) % count;
    } while (value == skipped);
    return value;
}

// The value to skip in the steering, aiming and look button lists. On a device with force touch it
// is -1, which Step never reaches, so nothing is skipped; elsewhere the third value is passed
// over.
int32_t ForceTouchValue() {
    constexpr int32_t kForceTouchOnly = 2;
    return FrontEnd_HasForceTouch() ? -1 : kForceTouchOnly;
}

// Adds 8 per unit of step, so 100 with a step of 1 becomes 108. The sum is made in float, so
// fractional steps count, and the result stays between 0 and full volume.
int32_t ClampVolume(int32_t volume, float step) {
    return std::clamp(SaturatingCast<int32_t>(static_cast<float>(volume) + static_cast<float>(kVolumeStep) * step), 0,
                      static_cast<int32_t>(CSoundFrontEnd::kFullVolume));
}

void LoadFontsForLanguage() {
    CTextPrinter::LoadFontsOf(gOptions.language);
    // Depends on the font set chosen by the load above, so the two statements cannot change
    // places.
    CScreenTicker::width =
        CTextPrinter::GetFontSet() == FontSet::Japanese ? CScreenTicker::kJapaneseWidth : CScreenTicker::kDefaultWidth;
}

} // namespace

void FrontEnd_ToggleSelected(CFrontEnd& frontEnd) {
    const CMenuEntry* entry = FrontEnd_SelectedEntry(frontEnd);
    if (entry == nullptr) {
        return;
    }
    // Plain switches are done here and return early; the switch below is for actions that need
    // more than flipping one bool.
    if (bool* option = SwitchOf(entry->action)) {
        *option = !*option;
        // The touch controls are told at once, since flipping the option alone does not call them.
        if (entry->action == eMenuAction::MirrorLayout && gTouchControls != nullptr) {
            gTouchControls->MirrorLayout();
        }
        return FrontEnd_PlaySound(FrontEndSound::Select);
    }
    switch (entry->action) {
    case eMenuAction::Vibration:
        ToggleVibration();
        break;
    case eMenuAction::PadConfiguration: {
        CPad& pad = CPad::Player();
        // Goes round the four configurations, so the last one is followed by the first.
        pad.ControlMode =
            static_cast<PadControlMode>((static_cast<int32_t>(pad.ControlMode) + 1) % kNumPadConfigurations);
        break;
    }
    case eMenuAction::RandomColour:
        PickPlayerColour();
        break;
    case eMenuAction::DisplayMode:
        gOptions.displayMode = (gOptions.displayMode + 1) % kNumDisplayModes;
        break;
    case eMenuAction::LayoutStyle:
        gOptions.adaptiveLayout = !gOptions.adaptiveLayout;
        break;
    case eMenuAction::Quality:
        // Any value other than 0 goes to 0, so a stored value outside 0 and 1 is put right by the
        // first toggle.
        gOptions.qualitySetting = gOptions.qualitySetting == 0 ? 1 : 0;
        break;
    case eMenuAction::Account:
        // Nothing is opened a second time while the account screens are up. This case returns
        // without the select sound.
        if (!Account_IsGuiActive()) {
            Account_ReturnToGui(Account_IsSignedIn(), gOptions.language);
        }
        return;
    case eMenuAction::ShowHud:
        // Without a controller the setting cannot be changed, and no sound is played.
        if (!ControllerConnected()) {
            return;
        }
        gOptions.showHud = !gOptions.showHud;
        break;
    case eMenuAction::DebugCamera:
        if (ControllerConnected()) {
            ToggleDebugCamera();
        }
        return;
    default:
        return;
    }
    FrontEnd_PlaySound(FrontEndSound::Select);
}

// Steps the selected entry forwards for a positive direction and backwards otherwise. Entries
// whose action is not listed are left alone and make no sound.
void FrontEnd_CycleSelected(CFrontEnd& frontEnd, int direction) {
    const CMenuEntry* entry = FrontEnd_SelectedEntry(frontEnd);
    if (entry == nullptr) {
        return;
    }
    constexpr int32_t kThreeValues = 3;
    switch (entry->action) {
    case eMenuAction::TiltSteering:
        gOptions.tiltSteering =
            static_cast<TiltSteering>(Step(static_cast<int32_t>(gOptions.tiltSteering), kThreeValues, direction, -1));
        break;
    case eMenuAction::SteeringScheme:
        // Without force touch the third scheme is skipped: going forwards from 1 leads to 3, and
        // backwards from 3 leads to 1.
        gOptions.steeringScheme = static_cast<SteeringScheme>(
            Step(static_cast<int32_t>(gOptions.steeringScheme), 4, direction, ForceTouchValue()));
        break;
    case eMenuAction::Aiming:
        gOptions.autoTarget = static_cast<AutoTarget>(
            Step(static_cast<int32_t>(gOptions.autoTarget), kThreeValues, direction, ForceTouchValue()));
        break;
    case eMenuAction::LookButtons:
        gOptions.lookButtonMode = static_cast<LookButtonMode>(
            Step(static_cast<int32_t>(gOptions.lookButtonMode), kThreeValues, direction, ForceTouchValue()));
        break;
    case eMenuAction::GraphicsLevel:
        // Goes through the setter rather than writing the field, unlike the detail level below.
        Settings_SetRenderQuality(static_cast<RenderQuality>(
            Step(static_cast<int32_t>(gGraphicsSettings.renderQuality), kThreeValues, direction, -1)));
        break;
    case eMenuAction::DetailLevel:
        gGraphicsSettings.detailLevel = Step(gGraphicsSettings.detailLevel, kThreeValues, direction, -1);
        break;
    default:
        return;
    }
    FrontEnd_PlaySound(FrontEndSound::Select);
}

void FrontEnd_StepSlider(CFrontEnd& frontEnd, float amount) {
    const CMenuEntry* entry = FrontEnd_SelectedEntry(frontEnd);
    if (entry == nullptr) {
        return;
    }
    // Small movements are raised to a least step so that whole-number settings still change: an
    // amount of 0.05 becomes 0.15, which moves the brightness by 4.8 and a volume by 1.2 before
    // the cast. An amount of exactly 0 counts as downwards.
    const bool tiny = SaturatingCast<int32_t>(amount * 8.0f) == 0;
    const float step = tiny ? (amount > 0.0f ? kSmallStep : -kSmallStep) : amount;
    switch (entry->action) {
    case eMenuAction::Brightness:
        gOptions.brightness =
            std::clamp(SaturatingCast<int32_t>(static_cast<float>(gOptions.brightness) + kBrightnessStep * step),
                       kMinBrightness, kMaxBrightness);
        break;
    case eMenuAction::ViewDistance:
        gOptions.viewDistanceFactor =
            std::clamp(gOptions.viewDistanceFactor + (amount > 0.0f ? kViewDistanceStep : -kViewDistanceStep),
                       kMinViewDistance, kMaxViewDistance);
        // The camera holds its own copy of the factor, so each change of the option has to be
        // written there as well.
        gCamera.m_lodMultiplier = gOptions.viewDistanceFactor;
        break;
    case eMenuAction::MusicVolume:
        gOptions.musicVolume = ClampVolume(gOptions.musicVolume, step);
        CSoundFrontEnd::SetMusicMasterVolume(static_cast<uint8_t>(gOptions.musicVolume));
        break;
    case eMenuAction::EffectsVolume:
        gOptions.effectsVolume = ClampVolume(gOptions.effectsVolume, step);
        CSoundFrontEnd::SetEffectsMasterVolume(static_cast<uint8_t>(gOptions.effectsVolume));
        // Lets the player hear the new effects volume, which is why it follows the call that sets
        // it.
        FrontEnd_PlaySound(FrontEndSound::Move);
        break;
    default:
        // The fraction sliders get the raw amount, not the raised step, so small movements stay
        // small.
        if (!StepFractionSlider(entry->action, amount)) {
            return;
        }
        break;
    }
    // Reached for each slider action, even if the value was already at its limit; actions without
    // a slider return before this.
    frontEnd.sliderMoved = true;
}

// The slider's position as a fraction, or -1 for an entry that is not a slider. Brightness 336
// gives 156 / 520 = 0.3, and a view distance of 1.2 gives 0.4.
float FrontEnd_SliderValue(const CMenuEntry& entry) {
    switch (entry.action) {
    case eMenuAction::Brightness:
        return static_cast<float>(gOptions.brightness - kMinBrightness) / (kMaxBrightness - kMinBrightness);
    case eMenuAction::ViewDistance:
        return (gOptions.viewDistanceFactor - kMinViewDistance) * 0.6666667f;
    case eMenuAction::MusicVolume:
        return static_cast<float>(gOptions.musicVolume) / CSoundFrontEnd::kFullVolume;
    case eMenuAction::EffectsVolume:
        return static_cast<float>(gOptions.effectsVolume) / CSoundFrontEnd::kFullVolume;
    case eMenuAction::MshSlider:
        return gOptions.mshSlider;
    case eMenuAction::CameraPitchSlider:
        return gOptions.cameraPitch;
    case eMenuAction::DdSlider:
        return gOptions.ddSlider;
    case eMenuAction::EnaSlider:
        return gOptions.enaSlider;
    case eMenuAction::LookSensitivity:
        return gOptions.lookSensitivity;
    case eMenuAction::SpareSlider:
        return gOptions.spareSlider;
    default:
        return -1.0f;
    }
}

// The inverse of FrontEnd_SliderValue: 0.5 sets brightness to 440 and view distance to about 1.35.
// The value should already be between 0 and 1, as only the spare slider has a limit applied here,
// and the volumes are narrowed to 8 bits.
void FrontEnd_SetSliderValue(CFrontEnd& frontEnd, const CMenuEntry& entry, float value) {
    constexpr uint32_t kEffectsSampleEveryMs = 1000;
    // Kept between calls to limit the sample sound to one a second; otherwise dragging the slider
    // could start it on each call.
    static uint32_t lastEffectsSample = 0;
    switch (entry.action) {
    case eMenuAction::Brightness:
        gOptions.brightness = kMinBrightness + SaturatingCast<int32_t>((kMaxBrightness - kMinBrightness) * value);
        break;
    case eMenuAction::ViewDistance:
        gOptions.viewDistanceFactor = kMinViewDistance + 1.4999999f * value;
        gCamera.m_lodMultiplier = gOptions.viewDistanceFactor;
        break;
    case eMenuAction::MusicVolume:
        gOptions.musicVolume = SaturatingCast<int32_t>(CSoundFrontEnd::kFullVolume * value);
        CSoundFrontEnd::SetMusicMasterVolume(static_cast<uint8_t>(gOptions.musicVolume));
        break;
    case eMenuAction::EffectsVolume:
        gOptions.effectsVolume = SaturatingCast<int32_t>(CSoundFrontEnd::kFullVolume * value);
        CSoundFrontEnd::SetEffectsMasterVolume(static_cast<uint8_t>(gOptions.effectsVolume));
        // Subtracting unsigned times still gives the right interval after the millisecond counter
        // wraps round to 0.
        if (CFrameTimer::nonPausingTime - lastEffectsSample >= kEffectsSampleEveryMs) {
            lastEffectsSample = CFrameTimer::nonPausingTime;
            FrontEnd_PlaySound(FrontEndSound::Move);
        }
        break;
    case eMenuAction::MshSlider:
        gOptions.mshSlider = value;
        break;
    case eMenuAction::CameraPitchSlider:
        gOptions.cameraPitch = value;
        break;
    case eMenuAction::DdSlider:
        gOptions.ddSlider = value;
        break;
    case eMenuAction::EnaSlider:
        gOptions.enaSlider = value;
        break;
    case eMenuAction::LookSensitivity:
        gOptions.lookSensitivity = value;
        break;
    case eMenuAction::SpareSlider:
        // The same floor as in kFractionSliders, so dragging and stepping stop at the same point.
        gOptions.spareSlider = std::max(value, 0.1f);
        break;
    default:
        return;
    }
    frontEnd.sliderMoved = true;
}

// Resets the display settings to fixed values; brightness then stands at 0.3 of its slider and
// view distance at 0.4.
void FrontEnd_RestoreDisplayDefaults() {
    constexpr int32_t kDefaultBrightness = 336;
    constexpr float kDefaultViewDistance = 1.2f;
    gOptions.brightness = kDefaultBrightness;
    gOptions.subtitles = true;
    gOptions.wideScreen = false;
    gOptions.displaySwitch = gOptions.secondDisplaySwitch = gOptions.displaySwitchApplied = true;
    gOptions.mshSlider = 0.8f;
    gOptions.displayMode = 1;
    gOptions.viewDistanceFactor = kDefaultViewDistance;
    // Called between the fixed values, so ddSlider and the camera's factor below are set after it
    // and have the last word.
    Settings_ApplyDeviceDefaults();
    gOptions.ddSlider = 1.0f;
    gCamera.m_lodMultiplier = gOptions.viewDistanceFactor;
}

void FrontEnd_ApplyLanguage(CFrontEnd& frontEnd) {
    // The exchange reads and clears the request in one go, so the reload runs once per request and
    // the function can be called repeatedly at little cost.
    if (!std::exchange(frontEnd.applyLanguage, false)) {
        return;
    }
    CText& text = CText::Global();
    // The name is copied into a string before Unload, because the text object is about to drop
    // what it has loaded. The mission block is put back after the main text so that a running
    // mission finds its lines in the new language.
    const std::string block = text.GetMissionBlockName();
    text.Unload();
    text.Load();
    if (!block.empty()) {
        text.LoadMissionText(block);
    }
    // The fonts follow gOptions.language, which must therefore hold the new language before this
    // function is called.
    LoadFontsForLanguage();
    gRegionalContentA = false;
    gRegionalContentB = false;
    SaveGame_ScanSlots();
}

void FrontEnd_UpdateRenderScale(CFrontEnd& frontEnd) {
    // As with the language, the flag is cleared on reading, so the scale is worked out once per
    // change of the display.
    if (!std::exchange(frontEnd.displayDirty, false)) {
        return;
    }
    const float scale = DeviceCaps_ComputeRenderScale(GetScreenWidth(), GetScreenHeight());
    // Recreating the render targets is costly, so it is left out when the computed scale equals
    // the present one.
    if (scale != Display::GetRenderScale()) {
        RecreateRenderTargets(false);
        Display::SetRenderScale(scale);
    }
}

bool FrontEnd_GetInvertLook() {
    return gOptions.invertLook;
}

void FrontEnd_SetRadioStation(CFrontEnd& /*frontEnd*/, int32_t station) {
    constexpr int32_t kLastStation = 10;
    // A station outside 0 to 10 is ignored and the old one stays. The range matches the eleven
    // keys in kStations, and the test before the cast keeps a negative number from becoming a
    // large one.
    if (station >= 0 && station <= kLastStation) {
        gOptions.radioStation = static_cast<uint8_t>(station);
    }
}

// Gives the key of the text, not the text itself, or null for an entry that shows no value in
// words, such as a slider. The order of the keys in each table must follow the values of its
// setting.
const char* FrontEnd_ValueKey(const CFrontEnd& /*frontEnd*/, const CMenuEntry& entry) {
    constexpr const char* kStations[] = {"FEA_FM0", "FEA_FM1", "FEA_FM2", "FEA_FM3", "FEA_FM4", "FEA_FM5",
                                         "FEA_FM6", "FEA_FM7", "FEA_FM8", "FEA_FM9", "FEA_MP3"};
    constexpr const char* kSchemes[] = {"TS_ANLG", "TS_BUTN", "TS_3DBN", "TS_FLIK"};
    constexpr const char* kTilt[] = {"FEM_OFF", "FET_LGT", "FET_HVY"};
    constexpr const char* kAiming[] = {"FEM_MAN", "FEM_AUT", "FET_3DT"};
    // The touch controls hold the look buttons down in mode 1 and toggle them in mode 0, so the words follow that.
    constexpr const char* kLookButtons[] = {"FET_TOG", "FET_HLD", "FET_3DT"};
    constexpr const char* kPadConfigurations[] = {"FEC_CF1", "FEC_CF2", "FEC_CF3", "FEC_CF4"};
    constexpr const char* kDisplayModes[] = {"FED_VT0", "FED_VT1", "FED_VT2", "FED_VT3"};
    const auto pick = [](const auto& keys, int32_t value) {
        // Negative values are raised to 0 before the cast, as -1 turned into size_t would be huge
        // and pick the last key. Values past the end do pick the last key: a station of 12 gives
        // FEA_MP3.
        return keys[std::clamp<size_t>(static_cast<size_t>(std::max(value, 0)), 0, std::size(keys) - 1)];
    };
    // Has to come before the SwitchOf lookup, which also knows this action and would answer with
    // on or off.
    if (entry.action == eMenuAction::ShadowsSwitch) {
        return gGraphicsSettings.shadowsOn ? "FEM_ADV" : "FEM_SIM";
    }
    if (const bool* option = SwitchOf(entry.action)) {
        // The option says that tips are hidden, so true reads as off.
        if (entry.action == eMenuAction::MissionTips) {
            return *option ? "FEM_OFF" : "FEM_ON";
        }
        return *option ? "FEM_ON" : "FEM_OFF";
    }
    switch (entry.action) {
    case eMenuAction::Vibration:
        return gOptions.vibration ? "FEM_ON" : "FEM_OFF";
    case eMenuAction::PadConfiguration:
        // The mode is read from the player's pad, where FrontEnd_ToggleSelected changes it, and
        // not from gOptions.
        return pick(kPadConfigurations, static_cast<int32_t>(CPad::Player().ControlMode));
    case eMenuAction::RadioStation:
        return pick(kStations, gOptions.radioStation);
    case eMenuAction::SteeringScheme:
        return pick(kSchemes, static_cast<int32_t>(gOptions.steeringScheme));
    case eMenuAction::TiltSteering:
        return pick(kTilt, static_cast<int32_t>(gOptions.tiltSteering));
    case eMenuAction::Aiming:
        return pick(kAiming, static_cast<int32_t>(gOptions.autoTarget));
    case eMenuAction::LookButtons:
        return pick(kLookButtons, static_cast<int32_t>(gOptions.lookButtonMode));
    case eMenuAction::LayoutStyle:
        return gOptions.adaptiveLayout ? "TL_ADAP" : "TL_CLAS";
    case eMenuAction::DisplayMode:
        return pick(kDisplayModes, gOptions.displayMode);
    case eMenuAction::Quality:
        return gOptions.qualitySetting != 0 ? "FEM_HIH" : "FEM_LOW";
    case eMenuAction::ShowHud:
        return gOptions.showHud ? "FEM_ON" : "FEM_OFF";
    default:
        return nullptr;
    }
}
