#pragma once

#include "frontend/text/TextString.h"

/// What the script can make flash. It may store any number.
enum class HudElement : int16_t { None = -1, ArmourBar = 3, HealthBar = 4, Radar = 8 };

/// A time of day that the HUD's clock warns of.
struct HudClockAlarm {
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint16_t span = 0;    ///< Game minutes before that time at which the warning starts; 0 for no alarm.
    bool running = false; ///< The warning has started.
};

/// Draws the HUD.
class CHudRenderer {
public:
    static void Init();
    /// For a new game or a load: resets the state and keeps the sprites.
    static void Shutdown();
    static void Draw();
    /// The messages that stay readable over a screen fade.
    static void DrawAfterFade();
    /// Null clears the box. An `unrecorded` text stays out of the help history.
    static void SetHelpMessage(const TextChar* text, bool unrecorded, bool permanent);
    static bool IsBigMessageShowing(int style);
    /// Empties the text that one style of big message shows.
    static void ClearBigText(int style);

    static inline bool hudShown = true;        ///< Off under the widescreen bars, and at the script's wish.
    static inline bool aimingView = false;     ///< The player looks through a weapon's sights, which hides the radar.
    static inline bool keepAimingView = false; ///< The camera leaves `aimingView` alone.
    static inline HudElement flashingElement = HudElement::None;
    static inline HudClockAlarm clockAlarm;
    static inline const TextChar* zoneName = nullptr;     ///< Of the zone that the player is in.
    static inline const TextChar* zoneNameSeen = nullptr; ///< The last one noticed; a different one is announced.
};
