#pragma once

#include "frontend/text/ScreenSprite.h"
#include "frontend/text/TextString.h"

#include <array>
#include <cstdint>

class SceneTexture;

/// What the script can make flash. It may store any number.
enum class HudElement : int16_t { None = -1, ArmourBar = 3, HealthBar = 4, Radar = 8 };

/// A time of day that the HUD's clock warns of.
struct HudClockAlarm {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint16_t span = 0;     ///< Game minutes before that time at which the warning starts; 0 for no alarm.
    bool running = false;  ///< The warning has started.
    bool chimeDue = false; ///< The clock was hidden; it chimes when it shows again.
};

/// How a name fades in and out at the bottom right.
enum class HudNameState : int32_t { Off = 0, Shown = 1, FadingIn = 2, FadingOut = 3, Switching = 4 };

/// How far the zone's or the vehicle's name has come at the bottom right.
struct HudNameDisplay {
    const TextChar* shown = nullptr; ///< The one being faded.
    HudNameState state = HudNameState::Off;
    int32_t timer = 0; ///< Milliseconds shown.
    int32_t fade = 0;  ///< 0 to 1000.
};

/// How the help box comes and goes.
enum class HelpBoxState : int32_t { Off = 0, Shown = 1, Appearing = 2, FadingOut = 3, Switching = 4 };

/// The cycle of the big message of style 5.
enum class HudPresencePhase : int16_t { Starting = 0, Arriving = 1, Holding = 2, Leaving = 3 };

/// Draws the HUD: weapon, money, bars, stars, clock, names, the mission's counters, sights, the radar's frame, and the
/// texts of the help box, the brief line and the big messages. One global state; main thread only.
class CHudRenderer {
public:
    static constexpr int kNumSprites = 70;
    static constexpr int kNumBigStyles = 8;
    static constexpr int kNumCounters = 3;
    static constexpr size_t kTextSize = 256;
    static constexpr uint8_t kFullAlpha = 209;

    using TextBuffer = std::array<TextChar, kTextSize>;

    // ---- Life cycle and the passes ----

    static void Init();
    /// For a new game or a load: resets the state and keeps the sprites.
    static void Shutdown();
    static void Draw();
    /// The messages that stay readable over a screen fade.
    static void DrawAfterFade();

    // ---- What other parts of the game hand in ----

    static void SetZoneName(const TextChar* name) { zoneName = name; }
    static void SetVehicleName(const TextChar* name) { vehicleName = name; }
    /// Null clears the box. An `unrecorded` text stays out of the help history, and goes after a short while.
    static void SetHelpMessage(const TextChar* text, bool unrecorded, bool permanent);
    static bool IsHelpMessageShowing() { return helpState != HelpBoxState::Off; }
    /// The composed head of the brief queue, every frame.
    static void SetBriefText(const TextChar* text, bool afterFade);
    /// The composed head of a big-message style's queue, every frame. A running style keeps its text.
    static void SetBigMessageText(const TextChar* text, int style);
    static bool IsBigMessageShowing(int style);
    /// Empties the text that one style of big message shows, and ends its run.
    static void ClearBigText(int style);
    /// Empties the text alone: the run ends at the style's next draw, which finds nothing to show.
    static void EmptyBigText(int style);
    /// Empties every style's text but those two; style 0 only when neither is 0.
    static void ClearBigMessagesExcept(int keptA, int keptB);
    static void OnMissionFailedMessage();
    /// Writes "$amount" of a cash pickup just taken into `moneyText`, until the next draw.
    static void ShowPickupMoney(int32_t amount);
    /// Starts the front end's one-second countdown after a change of clothes.
    static void StartClothesCountdown();
    static void ResetMessages();
    static void ResetMessagesKeepBig();
    /// Receives the ticker's window every frame. The ticker is not shown.
    static void DrawTickerText(const TextChar* window) { static_cast<void>(window); }

    // ---- The radar's place, on the virtual screen ----

    static float GetRadarLeft();
    static float GetRadarTop();
    static float GetRadarWidth();
    static float GetRadarHeight();

    // ---- Steps of Draw ----

    static void DrawMoney();
    static void DrawClock();
    static void DrawHealthBar(float value);
    static void DrawArmourBar(float value);
    /// Digits, "$", "-", ":" and the star (code 22) from the number atlas, ending at `x` when right to left.
    static void DrawNumberGlyphs(const char* text, bool altSet, bool rightToLeft, float x, float y);
    static void SetValueTextStyle();

    // ---- State that the rest of the game reads and writes ----

    static inline bool hudShown = true;            ///< Off under the widescreen bars, and at the script's wish.
    static inline bool blipMarkersShown = true;    ///< Markers stand over the entities that have blips.
    static inline bool helpOverWidescreen = false; ///< The help box shows under the widescreen bars too.
    static inline bool aimingView = false;     ///< The player looks through a weapon's sights, which hides the radar.
    static inline bool keepAimingView = false; ///< The camera leaves `aimingView` alone.
    static inline bool valuesShown = true;     ///< Weapon, money, bars, stars and clock. Nothing turns it off.
    static inline HudElement flashingElement = HudElement::None; ///< Set by the script; a bar ends it itself.
    static inline HudClockAlarm clockAlarm;                      ///< Set by the script; cleared with the mission.
    static inline bool scriptSpareSwitch = false;                ///< Set by the script; nothing reads it.
    static inline uint8_t hudAlpha = kFullAlpha;             ///< Of nearly everything on the HUD, the radar included.
    static inline int32_t dimFrames = 0;                     ///< Frames left in which `hudAlpha` sinks.
    static inline int16_t scopePulse = 0;                    ///< Frames in a sight, up to 30.
    static inline const TextChar* zoneName = nullptr;        ///< Of the zone that the player is in.
    static inline const TextChar* zoneNameSeen = nullptr;    ///< The last one noticed; a different one is announced.
    static inline const TextChar* vehicleName = nullptr;     ///< Of the vehicle that he drives.
    static inline const TextChar* vehicleNameSeen = nullptr; ///< The last one noticed.

    static inline std::array<CScreenSprite, kNumSprites> hudSprites;   ///< The first 37 by weapon type.
    static inline SceneTexture* laserDotTexture = nullptr;             ///< Holds a reference.
    static inline HudNameDisplay zone;                                 ///< The zone's name as it fades.
    static inline HudNameDisplay vehicle;                              ///< The vehicle's name as it fades.
    static inline int16_t barFlashCountdown = 50;                      ///< Frames of the script's flashing of a bar.
    static inline std::array<bool, kNumCounters> counterSeen = {};     ///< Shown since its title blinked in.
    static inline std::array<int16_t, kNumCounters> counterBlink = {}; ///< Frames, 0 to 50.
    static inline bool timerSeen = false;                              ///< Likewise, for the mission clock.
    static inline int16_t timerBlink = 0;                              ///< Frames, 0 to 50.
    static inline int32_t chaseHold = 0;                   ///< Frames for which the chase rating's name still shows.
    static inline const TextChar* chaseLastText = nullptr; ///< The rating's name last shown.
    /// The money line, made afresh from the money shown at every draw; a cash pickup writes its own amount in.
    static inline std::array<char, 24> moneyText = {};

    // ---- The help box, the brief line and the big messages ----

    static inline TextBuffer helpText = {};                   ///< Last requested, with its control names filled in.
    static inline TextBuffer helpTextSeen = {};               ///< Last noticed by Draw.
    static inline TextBuffer helpTextShown = {};              ///< In the box.
    static inline int32_t helpTimer = 0;                      ///< Milliseconds shown.
    static inline int32_t helpFade = 0;                       ///< 0 to 600; the box's alpha is 0.225 of it.
    static inline HelpBoxState helpState = HelpBoxState::Off; ///< How far the box has come.
    static inline uint8_t helpFlags = 0;       ///< Bit 0: not in the help history. Any bit makes the box short.
    static inline bool helpPermanent = false;  ///< The box does not time out.
    static inline float helpDuration = 1.0f;   ///< Reading time, seconds.
    static inline TextBuffer briefText = {};   ///< The head of the brief queue, composed.
    static inline bool briefAfterFade = false; ///< The line stands over the screen fade.
    static inline std::array<TextBuffer, kNumBigStyles> bigText = {}; ///< What each style shows.
    static inline std::array<TextBuffer, kNumBigStyles> bigTextLast =
        {};                                                       ///< Last copied; style 5 restarts on a change.
    static inline std::array<float, kNumBigStyles> bigRun = {};   ///< 0 while not running, else the hold in steps.
    static inline std::array<float, kNumBigStyles> bigRise = {};  ///< -60 at the start.
    static inline std::array<float, kNumBigStyles> bigAlpha = {}; ///< 0 to 255.
    // Style 5 shows in a cycle: it arrives, holds, leaves, then rests before it comes round again.
    static inline HudPresencePhase presencePhase = HudPresencePhase::Starting; ///< Where style 5 is in that cycle.
    static inline int16_t presenceHoldTime = 0; ///< Milliseconds for which it has held still.
    static inline float presenceOffset = 0.0f; ///< Times the arrival and the leaving, counting from 380 down past -380.
    static inline float presencePause = 0.0f;  ///< Milliseconds until it may show again.
    static inline bool briefShown = false;     ///< The brief line was drawn outside widescreen in this frame.
    static inline bool cutsceneBriefMark = false;          ///< A brief line was drawn under the widescreen bars.
    static inline bool cutsceneBriefMarkAfterFade = false; ///< Likewise, in the pass after the fade.
};
