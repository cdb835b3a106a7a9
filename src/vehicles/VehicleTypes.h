#pragma once

#include <cstdint>

/// Which class a vehicle is built from. Vehicle models carry the same numbers.
enum class eVehicleType : int32_t {
    Car = 0, ///< CAutomobile, which includes the aircraft that the player can fly.
    Boat = 1,
    Train = 2,
    Heli = 3,
    Plane = 4,
    Bike = 5,
    Ferry = 6,
};

/// Who made a vehicle, and so who may remove it.
enum class eVehicleCreationType : uint8_t {
    Random = 1,
    Mission = 2,
    Parked = 3,
    Permanent = 4,
};

/// How a vehicle behaves, as its handling flags tell it.
enum class eHandlingClass : int32_t {
    Mixed = 0,
    Car = 1,
    Bike = 2,
    Heli = 3,
    Boat = 4,
    Plane = 5,
};

/// The mission script may store any number; those without a name act like `Barred`.
enum class eDoorLock : int32_t {
    None = 0,
    Unlocked = 1,
    Locked = 2,
    Barred = 3,             ///< People can open the doors, but damage does not spring them.
    LockedWithPlayerIn = 4, ///< The player cannot get out either.
    LockedUntilLeft = 5,    ///< Police vehicles: unlocks when the driver gets out.
    AlwaysShut = 6,         ///< The player shuts the door behind him even in a hurry.
    LockedButWeak = 9,      ///< People cannot open the doors, but damage springs them.
};

enum class eBombType : uint8_t {
    None = 0,
    Timer = 1,
    Ignition = 2,
    Remote = 3,
    TimerArmed = 4,
    IgnitionArmed = 5,
};

enum class eWheelState : int32_t {
    Rolling = 0,
    Spinning = 1, ///< More drive than grip.
    Skidding = 2, ///< More sideways force than grip.
    Locked = 3,   ///< More brake than grip.
};

/// The mark that a sliding wheel leaves. On sand, cars leave `Sand` and bikes `SandNarrow`.
enum class eSkidKind : int32_t {
    Rubber = 0,
    Mud = 1,
    Sand = 2,
    SandNarrow = 3,
};

// The enumerations below index arrays, so they are unscoped inside a namespace.

namespace CarWheel {
enum Index : int { FrontLeft = 0, RearLeft = 1, FrontRight = 2, RearRight = 3, Count = 4 };

constexpr bool IsFront(int wheel) {
    return wheel == FrontLeft || wheel == FrontRight;
}

constexpr bool IsLeft(int wheel) {
    return wheel == FrontLeft || wheel == RearLeft;
}
} // namespace CarWheel

namespace BikeWheel {
enum Index : int { Front = 0, Rear = 1, Count = 2 };
}

namespace CarDoor {
enum Index : int { Bonnet = 0, Boot = 1, FrontLeft = 2, FrontRight = 3, RearLeft = 4, RearRight = 5, Count = 6 };
}

namespace CarLight {
enum Index : int { FrontLeft = 0, FrontRight = 1, RearLeft = 2, RearRight = 3, Count = 4 };
}

namespace CarPanel {
enum Index : int {
    FrontLeftWing = 0,
    FrontRightWing = 1,
    RearLeftWing = 2,
    RearRightWing = 3,
    Windscreen = 4,
    FrontBumper = 5,
    RearBumper = 6,
    Count = 7,
};
}

/// Ids of the frames of a car model. Aircraft and the tank hang their moving parts on the panels' frames.
namespace CarPart {
enum Id : int {
    WheelFrontRight = 1,
    WheelMiddleRight = 2,
    WheelRearRight = 3,
    WheelFrontLeft = 4,
    WheelMiddleLeft = 5,
    WheelRearLeft = 6,
    FrontBumper = 7,
    RearBumper = 8, ///< Helicopters: the blurred tail rotor.
    WingFrontRight = 9,
    WingRearRight = 10,
    DoorFrontRight = 11,
    DoorRearRight = 12,
    WingFrontLeft = 13,
    WingRearLeft = 14,
    DoorFrontLeft = 15,
    DoorRearLeft = 16,
    Bonnet = 17,     ///< Helicopters: the main rotor.
    Boot = 18,       ///< Helicopters: the tail rotor.
    Windscreen = 19, ///< Helicopters: the blurred main rotor.
    Count = 20,
};
}

namespace BikePart {
enum Id : int {
    Chassis = 1,
    FrontForks = 2,
    RearForks = 3,
    FrontWheel = 4,
    RearWheel = 5,
    Mudguard = 6,
    Handlebars = 7,
    Count = 8,
};
}

/// The piece byte of a vehicle's collision spheres and boxes: which part a contact hit.
namespace VehiclePiece {
enum Id : int {
    Body = 0,
    Bonnet = 1,
    Boot = 2,
    FrontBumper = 3,
    RearBumper = 4,
    DoorFrontLeft = 5,
    DoorFrontRight = 6,
    DoorRearLeft = 7,
    DoorRearRight = 8,
    WingFrontLeft = 9,
    WingFrontRight = 10,
    WingRearLeft = 11,
    WingRearRight = 12,
    WheelFrontLeft = 13, ///< Also a bike's front wheel.
    WheelFrontRight = 14,
    WheelRearLeft = 15, ///< Also a bike's rear wheel.
    WheelRearRight = 16,
    Windscreen = 17,
};
}

/// Where a person gets in or out. The four car doors carry the ids of their frames.
enum class eVehicleDoorId : uint16_t {
    None = 0,
    TrainLeft = 2,
    TrainMiddle = 3,
    TrainRight = 4,
    BikeBailOutPillion = 8, ///< Off the back of a moving bike, from the pillion.
    FrontRight = 11,
    RearRight = 12,
    FrontLeft = 15,
    RearLeft = 16,
    BikeBailOutRider = 18, ///< Off the back of a moving bike, from the saddle.
    BikeFront = 19,        ///< Over the handlebars; counts as a left-hand door.
};

/// Bits of a vehicle's `doorsGettingIn` and `doorsGettingOut`.
namespace DoorUse {
enum Bit : uint8_t { FrontLeft = 0x1, RearLeft = 0x2, FrontRight = 0x4, RearRight = 0x8 };
}

/// The frame that swings when this door is used.
constexpr int PartOfDoor(eVehicleDoorId door) {
    return static_cast<int>(door);
}

/// The door's place among a car's door records; anything but the three other car doors is the driver's door.
constexpr CarDoor::Index DoorIndexOf(eVehicleDoorId door) {
    switch (door) {
    case eVehicleDoorId::FrontRight:
        return CarDoor::FrontRight;
    case eVehicleDoorId::RearRight:
        return CarDoor::RearRight;
    case eVehicleDoorId::RearLeft:
        return CarDoor::RearLeft;
    default:
        return CarDoor::FrontLeft;
    }
}

/// The passenger seat behind a car's door; -1 for the driver's. The rear doors cross over.
constexpr int SeatOfDoor(eVehicleDoorId door) {
    switch (door) {
    case eVehicleDoorId::FrontRight:
        return 0;
    case eVehicleDoorId::RearLeft:
        return 1;
    case eVehicleDoorId::RearRight:
        return 2;
    default:
        return -1;
    }
}

/// The reverse; any other seat gives the driver's door.
constexpr eVehicleDoorId DoorOfSeat(int seat) {
    constexpr eVehicleDoorId kDoors[] = {eVehicleDoorId::FrontRight, eVehicleDoorId::RearLeft,
                                         eVehicleDoorId::RearRight};
    return seat >= 0 && seat < 3 ? kDoors[seat] : eVehicleDoorId::FrontLeft;
}

/// The door's own bit in the door-use bytes; 0 for an id that is not one of the four car doors.
constexpr uint8_t DoorUseBitOf(eVehicleDoorId door) {
    switch (door) {
    case eVehicleDoorId::FrontLeft:
        return DoorUse::FrontLeft;
    case eVehicleDoorId::RearLeft:
        return DoorUse::RearLeft;
    case eVehicleDoorId::FrontRight:
        return DoorUse::FrontRight;
    case eVehicleDoorId::RearRight:
        return DoorUse::RearRight;
    default:
        return 0;
    }
}
