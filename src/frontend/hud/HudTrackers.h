#pragma once

/// Follows what the HUD announces: zone, vehicle, mission clock and ticker.
class CHudTrackers {
public:
    static void Init();
    static void Process();
};
