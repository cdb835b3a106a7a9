#pragma once

class CVehicle;

/// The radio and the scripted music.
class CMusicManager {
public:
    static void DrawStationName();
    static void ResetStations();
    /// For a vehicle that is being deleted.
    static void ForgetVehicle(const CVehicle* vehicle);
};
