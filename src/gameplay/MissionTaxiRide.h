#pragma once

class CVehicle;

/// The taxi that takes the player back to a failed mission.
class CMissionTaxiRide {
public:
    static void Init();
    static void Abort();
    static bool IsRideTaxi(const CVehicle& vehicle);
};
