#pragma once

#include <cstdint>

class CVehicle;
enum class eVehicleClass : uint8_t;

/// Keeps the roads filled with traffic.
class CTrafficManager {
public:
    static void Init();
    /// For a new game: the density and the counters only.
    static void Reinit();
    static void UpdateSpawning();
    static void CullFarCars();
    static void KeepPoolSlotsFree();

    /// Lets the model appear as random traffic of its class.
    static void AddModelToClassList(int modelIndex, eVehicleClass vehicleClass);
    /// Takes the vehicle off the list of those that the player has lately driven.
    static void ForgetPlayerVehicle(CVehicle* vehicle);
};
