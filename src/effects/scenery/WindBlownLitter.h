#pragma once

class CVehicle;

/// Paper and leaves in the streets.
class CWindBlownLitter {
public:
    static void Init();
    static void Update();
    static void Render();
    static void SetVisible(bool on);
    /// A passing vehicle sweeps the litter along.
    static void StirNearVehicle(const CVehicle& vehicle);
};
