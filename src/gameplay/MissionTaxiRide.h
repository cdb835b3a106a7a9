#pragma once

/// The taxi that takes the player back to a failed mission.
class CMissionTaxiRide {
public:
    static void Init();
    static void Abort();
};
