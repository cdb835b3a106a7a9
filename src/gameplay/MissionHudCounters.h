#pragma once

#include "base/RgbaColour.h"
#include "frontend/text/TextString.h"

#include <array>
#include <cstdint>

/// One of the counters that a mission shows under its clock, bound to a variable of the script.
struct MissionHudCounter {
    static constexpr int32_t kNoMaximum = -1;

    uint32_t variable = 0;        ///< Byte offset of the variable in script memory; 0 while the counter is free.
    int32_t maximum = kNoMaximum; ///< Shown after the value as "/%d"; -1 for none.
    TextKey label = {};           ///< Key of the text beside the value; empty for none.
    TextKey title = {};           ///< Key of the line that blinks in when the counter first shows; empty for none.
    int16_t extra = 0;            ///< Handed over by the script with the binding; the HUD does not use it.
    uint16_t type = 0;            ///< 0 a number, otherwise a bar filled to value percent.
    std::array<TextChar, 16> valueText = {};  ///< The prepared text.
    bool shown = false;                       ///< The text was prepared this frame.
    RgbaColour colour{112, 132, 157, 255};    ///< The text, and the filled part of a bar.
    RgbaColour secondColour{42, 58, 81, 255}; ///< The empty part of a bar.
    int32_t money = 0;                        ///< Non-zero puts "$" before the value.
};

/// The clock and the counters that a mission shows on the HUD.
class CMissionHudCounters {
public:
    static constexpr int kNumCounters = 3;
    static constexpr RgbaColour kDefaultClockColour{244, 225, 91, 255};
    static constexpr RgbaColour kDefaultCounterColour{112, 132, 157, 255};
    static constexpr RgbaColour kDefaultCounterBackground{42, 58, 81, 255};
    /// A pending colour of all four bytes 255 is none.
    static constexpr RgbaColour kNoPendingColour{255, 255, 255, 255};

    static void Init();
    /// Only while no clock is bound; false when refused. The label may be null.
    static bool BindClock(uint32_t variable, const char* label, bool countingDown);
    /// Only when counter `index` (0 to 2) is free; false when refused. The labels may be null.
    static bool BindCounter(uint32_t variable, uint16_t barKind, const char* label, int index, int32_t maximum,
                            const char* secondLabel, int16_t extra);
    static void ClearClock(uint32_t variable);
    static void ClearCounter(uint32_t variable);
    static void SetCounterMoney(uint32_t variable, bool money);
    /// Once a frame: the clock counts its variable on.
    static void TickClock();
    /// Builds the texts of the clock and the counters.
    static void PrepareStrings();

    static inline bool clockFrozen = false;   ///< Set by the script: the clock does not tick.
    static inline uint32_t clockVariable = 0; ///< Script offset of the clock's milliseconds; 0 for no clock.
    static inline TextKey clockLabel = {};
    static inline std::array<TextChar, 16> clockText = {}; ///< Minutes and seconds.
    static inline bool clockShown = false;                 ///< The text was prepared this frame.
    static inline bool countingDown = true;                ///< Else the clock counts up.
    static inline RgbaColour clockColour = kDefaultClockColour;
    static inline bool clockBeep = false;       ///< A second of the last twelve ran out this frame.
    static inline bool clockSuppressed = false; ///< The HUD leaves the clock out while the script asks it to.
    static inline std::array<MissionHudCounter, kNumCounters> counters;
    static inline bool anythingShown = false; ///< The clock or a counter prepared a text this frame.
    /// Set by the script; the next binding takes their red, green and blue.
    static inline RgbaColour pendingColour1 = kNoPendingColour;
    static inline RgbaColour pendingColour2 = kNoPendingColour;
};
