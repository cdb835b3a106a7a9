#pragma once

#include "base/Vector.h"
#include "streaming/anim/AnimAssoc.h"
#include "vehicles/VehicleTypes.h"

#include <array>
#include <cstdint>

// What the ways into and out of a vehicle share.

class CPed;
class CVehicle;

/// How far each of these animations carries a pedestrian's root.
enum class VehicleAnimOffset : uint8_t {
    CarGetIn = 0,
    LowCarGetIn = 1,
    VanGetIn = 2,
    TrainGetOut = 3,
    Jacked = 4,
    QuickJacked = 5,
    LowCarJacked = 6,
    BikeMount = 7,
    ScooterMount = 8,
    CruiserMount = 9,
    CruiserDismount = 10,
    DirtBikeMount = 11,
    BikeKick = 12,
    BikeFallOff = 13,
};
using VehicleAnimOffsetTable = std::array<CVector, 14>;

const CVector& GetVehicleAnimOffset(VehicleAnimOffset entry);

/// The kick over a bike's handlebars counts as left.
constexpr bool IsLeftDoor(eVehicleDoorId door) {
    return door != eVehicleDoorId::FrontRight && door != eVehicleDoorId::RearRight;
}

constexpr bool IsRearDoor(eVehicleDoorId door) {
    return door == eVehicleDoorId::RearLeft || door == eVehicleDoorId::RearRight;
}

bool IsVanDoor(const CVehicle& vehicle, eVehicleDoorId door);
/// The door-use bits that somebody getting out through the door holds. Both sides of a bike lead to one saddle.
uint8_t ExitMaskOf(const CVehicle& vehicle, eVehicleDoorId door);
/// The same for getting in, where the two left doors of a one-seater are one.
uint8_t EntryMaskOf(const CVehicle& vehicle, eVehicleDoorId door);
/// Who sits behind a car's door, or null.
CPed* OccupantBehind(const CVehicle& vehicle, eVehicleDoorId door);
/// Lets a car's door swing freely, or latches it; a missing door stays missing.
void SetDoorSwinging(CVehicle& vehicle, eVehicleDoorId door, bool swinging);
/// The front or the rear seat on the right, in the vehicle's space.
CVector SeatPositionOf(const CVehicle& vehicle, bool rear);
/// When a rider who bails out lets go of the bike, in seconds of his animation.
float BikeBailOutTime(const CVehicle& bike);

/// One step of a way in or out, in each form that a door can ask for.
struct DoorAnims {
    struct Sides {
        AnimId left = CAnimAssoc::kNoAnimId;
        AnimId right = CAnimAssoc::kNoAnimId;
    };
    Sides car;
    Sides lowCar = {};
    Sides van = {};
    Sides coach = {};
    Sides bike = {};
};

/// Makes the animation the ped's `specialAnim`, and has `done` called at its end. Without a blend delta it starts at
/// full weight. A bundle that lacks the animation gets the call at once.
void PlayVehicleAnim(CPed& ped, AnimGroupId group, AnimId anim, AssocCallback done, float blendDelta = 0.0f);
/// The same with the form that suits the ped's vehicle and door.
void PlayDoorAnim(CPed& ped, const DoorAnims& anims, AssocCallback done, float blendDelta = 0.0f);
/// Null is allowed.
void CutAnim(CAnimAssoc* anim);
