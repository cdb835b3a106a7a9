#pragma once

class CVehicle;

/// The cranes that lift cars.
class CCarCranes {
public:
    static void Init();
    static void UpdateAll();
    static bool IsVehicleHeld(const CVehicle& vehicle);
};
