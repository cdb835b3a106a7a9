#pragma once

#include <cstdint>

#include "gameplay/weapons/WeaponType.h"

class CVehicle;
class CPed;

/// A timed killing spree.
class CRampage {
public:
    static void Init();
    static void Update();
    static void DrawHud();
    static void RegisterPedKill(CPed& ped, WeaponType weapon, bool headShot = false);
    static bool IsRunning();
    /// The weapon number of the running rampage's line in the table; it names its kind.
    static int32_t GetWeaponNumber();
    /// Fails the rampage, if one is running.
    static void Abort();
    static void RegisterVehicleKill(CVehicle& vehicle);
};
