#pragma once

/// The hours and minutes of the game day.
class CGameClock {
public:
    /// 1 at noon, 0.25 at midnight. Also stores the result.
    static float DaylightFactor();
};
