#pragma once

#include "base/RgbaColour.h"
#include "frontend/text/TextString.h"

#include <array>
#include <cstdint>

/// One of the counters that a mission shows under its clock.
struct MissionHudCounter {
    TextKey label = {}; ///< Key of the text beside the value; empty for none.
    TextKey title = {}; ///< Key of the title that blinks in when the counter first shows; empty for none.
    uint16_t type = 0;  ///< 0 a number, otherwise a bar of 0 to 100.
    std::array<TextChar, 16> valueText = {};
    bool shown = false;
    RgbaColour colour{255, 255, 255, 255};
    RgbaColour secondColour{0, 0, 0, 255}; ///< The empty part of a bar.
};

/// The clock and the counters that a mission shows on the HUD.
class CMissionHudCounters {
public:
    static constexpr int kNumCounters = 3;

    static void Init();
    /// Once a frame: the clock runs down.
    static void TickClock();
    /// Builds the texts of the clock and the counters.
    static void PrepareStrings();

    static inline bool clockFrozen = false;  ///< Set by the script: the clock does not tick.
    static inline int32_t clockVariable = 0; ///< Script offset of the clock's milliseconds; 0 for no clock.
    static inline TextKey clockLabel = {};
    static inline std::array<TextChar, 16> clockText = {}; ///< Minutes and seconds.
    static inline bool clockShown = false;
    static inline RgbaColour clockColour{186, 101, 50, 255};
    static inline bool clockSuppressed = false;
    static inline std::array<MissionHudCounter, kNumCounters> counters;
    static inline bool anythingShown = false;
};
