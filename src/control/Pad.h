#pragma once

/// The state of one player's controls.
class CPad {
public:
    /// No pad can vibrate.
    static void StopAllVibration() {}
};
