#pragma once

class CVehicle;

/// The taxi that takes the player back to a failed mission.
class CMissionTaxiRide {
public:
    static void Init();
    static void Abort();
    /// The next death or arrest brings no taxi.
    static void Disarm();
    static bool IsRideTaxi(const CVehicle& vehicle);
};
