#pragma once

#include <cstdint>

enum class eVehicleClass : uint8_t;

/// Keeps the roads filled with traffic.
class CTrafficManager {
public:
    /// Lets the model appear as random traffic of its class.
    static void AddModelToClassList(int modelIndex, eVehicleClass vehicleClass);
};
