#pragma once

#include "vehicles/VehicleTypes.h"

#include <cstdint>
#include <span>
#include <string_view>

/// Masks that say what becomes of a frame of a vehicle's model.
namespace VehicleFrameFlag {
enum Mask : uint16_t {
    NotAPart = 0x1,   ///< Gets no part id.
    Damageable = 0x2, ///< Its intact and damaged meshes are gathered onto it.
    Wheel = 0x4,
    Position = 0x8, ///< Only marks a place, and is removed.
    Door = 0x10,    ///< Counts as a door.
    Left = 0x20,
    Right = 0x40,
    Front = 0x80,
    Rear = 0x100,
    Extra = 0x200, ///< An optional part, cut out of the model.
    DrawnAsExtra = 0x400,
    Windscreen = 0x800,
    AlwaysCulledFromBehind = 0x1000,
    RearDoor = 0x2000,
    FrontDoor = 0x4000,
};
} // namespace VehicleFrameFlag

struct VehicleFrameRole {
    std::string_view name;
    int32_t id = 0;     ///< The index of a position, or else a part id.
    uint16_t flags = 0; ///< `VehicleFrameFlag` masks.

    bool Has(uint16_t mask) const { return (flags & mask) != 0; }
};

/// The frames that a model of this kind may have.
std::span<const VehicleFrameRole> GetVehicleFrameRoles(eVehicleType type);
