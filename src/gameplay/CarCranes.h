#pragma once

class CVehicle;

/// The cranes that lift cars.
class CCarCranes {
public:
    static void Init();
    static void UpdateAll();
    /// The ropes of the cranes, in the 3D pass after the boards.
    static void RenderRopes();
    static bool IsVehicleHeld(const CVehicle& vehicle);
};
