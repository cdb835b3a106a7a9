#pragma once

#include "frontend/hud/ScreenMessages.h"
#include "world/PointerWatch.h"

#include <array>
#include <cstdint>

class CVehicle;

/// One line of the screen ticker.
struct TickerLine {
    const TextChar* text = nullptr; ///< Null marks an empty entry.
    uint16_t stepInterval = 0;      ///< Milliseconds for each character that it moves on.
    int16_t scrollPos = 0;          ///< First character shown; negative for leading blanks.
    uint16_t endPos = 0;            ///< Where the line is finished.
    uint32_t nextStepTime = 0;      ///< Game time of the next step, ms.
    MessageNumbers numbers = kNoMessageNumbers;
};

/// Lines that scroll through a window a few characters wide. Nothing adds lines, so it runs without being seen.
class CScreenTicker {
public:
    static constexpr int kNumLines = 8;
    static constexpr uint16_t kDefaultWidth = 8;
    static constexpr uint16_t kJapaneseWidth = 5;
    /// Blanks that a held line starts with, beyond its window.
    static constexpr int16_t kLeadIn = 10;

    static void Init();
    static void Clear();
    static void Update();

    static inline uint16_t width = kDefaultWidth; ///< Characters shown at once; the front end sets it by language.
    static inline std::array<TickerLine, kNumLines> lines; ///< Entry 0 is the line shown.
};

/// Feeds the HUD with what depends on the player's situation: zone and vehicle names, the mission clock, the ticker.
class CHudTrackers {
public:
    static void Init();
    static void Process();
    static void UpdateZoneName();
    static void UpdateVehicleName();

    static inline WatchedPtr<CVehicle> currentVehicle; ///< The player's vehicle in this frame; null on foot.
};
