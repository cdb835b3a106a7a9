// Where a pedestrian stands to use a door, and which door it picks.

#include "base/MathUtil.h"
#include "peds/PedStats.h"
#include "peds/entry/VehicleDoors.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/bike/Bike.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

#include <cmath>
#include <optional>

using enum eVehicleDoorId;

namespace {

// Computes the points at which a pedestrian uses the doors of a vehicle, and picks a door by
// comparing them. Car points are built in the vehicle's space for the right side, flipped in x for
// left doors, and then put through the vehicle's matrix; bikes combine a saddle with a mount
// offset. The choosers weigh candidates by room and squared distance and leave the result in
// doorId, which FindPathAroundVehicle then reads to route him round the corners of the bounding
// box.
CVector Mirrored(CVector point, eVehicleDoorId door) {
    point.x = IsLeftDoor(door) ? -point.x : point.x;
    return point;
}

/// In the vehicle's space.
CVector CarDoorPoint(const CVehicle& vehicle, eVehicleDoorId door, float factor) {
    const CVector seat = SeatPositionOf(vehicle, IsRearDoor(door));
    if (DoorUseBitOf(door) == 0) {
        return seat;
    }
    const bool isVan = IsVanDoor(vehicle, door);
    const bool isLow = vehicle.vehicleFlags.Test(VehicleFlag::LowCar);
    const CVector& travel = GetVehicleAnimOffset(
        isVan ? VehicleAnimOffset::VanGetIn : (isLow ? VehicleAnimOffset::LowCarGetIn : VehicleAnimOffset::CarGetIn));
    // factor scales only the handling's door offset, and a van ignores it. With a seat at 0.5, a
    // travel of 0.4 and a door offset of 0.3, factor 1 gives x = 1.2 and factor 0 gives 0.9,
    // negated for a left door.
    const float outwards = isVan ? 0.0f : vehicle.handling->doorOffset * factor;
    return Mirrored({seat.x + outwards + travel.x, seat.y - travel.y, seat.z - travel.z}, door);
}

CVector SaddleOf(const CBike& bike, eVehicleDoorId door, const CPed* ped) {
    CVector saddle = SeatPositionOf(bike, IsRearDoor(door));
    if (ped != nullptr && !IsRearDoor(door)) {
        ped->BikeSeatOffset(saddle);
    }
    return saddle;
}

/// Only the two left doors mirror the mount; any other door keeps the offset as measured.
CVector MountOffset(const CBike& bike, eVehicleDoorId door, float factor, bool dismounting = false) {
    VehicleAnimOffset entry = VehicleAnimOffset::BikeMount;
    if (bike.riderAnimGroup == AnimGroupId::BikeDirt) {
        entry = VehicleAnimOffset::DirtBikeMount;
    } else if (bike.riderAnimGroup == AnimGroupId::BikeCruiser) {
        entry = dismounting ? VehicleAnimOffset::CruiserDismount : VehicleAnimOffset::CruiserMount;
    } else if (bike.riderAnimGroup == AnimGroupId::BikeScooter) {
        entry = VehicleAnimOffset::ScooterMount;
    }
    CVector offset = GetVehicleAnimOffset(entry) + CVector(bike.handling->doorOffset * factor, 0.0f, 0.0f);
    offset.x = IsAnyOf(door, FrontLeft, RearLeft) ? -offset.x : offset.x;
    return offset;
}

/// Somebody who runs at a bike from straight ahead goes over its handlebars.
bool KicksOntoBike(const CPed& ped, const CVehicle& bike) {
    // Two headings can differ by more than half a turn, hence the wrapping below: -175 and 170
    // degrees are -345 apart but only 15 after wrapping, which counts as ahead.
    const float bearing = (ped.GetPosition() - bike.GetPosition()).Heading() - bike.GetForward().Heading();
    if (ped.objective.current == ePedObjective::EnterAsPassenger || std::abs(bike.GetRight().z) >= 0.1f ||
        std::abs(WrapRadiansClamped(bearing)) >= DegToRad(30.0f)) {
        return false;
    }
    const bool charges = ped.IsPlayer() ? static_cast<const CPlayerPed&>(ped).moveBlend > 1.5f
                                        : !ped.IsCop() && ped.gait == ePedGait::Run && ped.pedStats->aggression > 65;
    // A pedestrian already sent to the front stays with it without charging again, while one who
    // has picked a side is not redirected.
    return ped.doorId == BikeFront || (ped.doorId == None && charges);
}

/// Whether it had better not climb in across the front passenger's seat.
bool AvoidsPassengerSide(const CPed& ped, const CVehicle& vehicle) {
    const CPed* passenger = vehicle.IsBike() ? nullptr : vehicle.passengers[0].Get();
    const bool onMission =
        vehicle.creationType == eVehicleCreationType::Mission && ped.objective.current == ePedObjective::EnterAsDriver;
    // This only changes which side is tried first; ChooseDriverDoor still falls back on the right
    // door if the left cannot be used.
    return (vehicle.doorsGettingIn & DoorUse::FrontRight) != 0 ||
           (passenger != nullptr &&
            (passenger->leader.Get() == &ped || passenger->pedFlags.Test(PedFlag::StaysInSeat) || onMission));
}

enum class Corner { None, RearLeft, RearRight, FrontLeft, FrontRight };

/// Whether each corner of the vehicle lies where it would for somebody in its middle.
struct CornerBearings {
    bool rearLeft, rearRight, frontLeft, frontRight;
};

// The corner to walk to next on the way to a door. Corners on the door's own side are looked at
// first: if both lie as they would from the middle, he has yet to come round to that side. None
// means that he is within the enlarged box.
Corner NextCorner(eVehicleDoorId door, const CornerBearings& seen) {
    const auto [a, b, c, d] = seen;
    switch (door) {
    case FrontRight:
        return b && d ? (!c ? Corner::FrontLeft : (a ? Corner::None : Corner::RearLeft))
                      : (d ? Corner::RearRight : Corner::FrontRight);
    case RearRight:
        return b && d ? (!a ? Corner::RearLeft : (c ? Corner::None : Corner::FrontLeft))
                      : (b ? Corner::FrontRight : Corner::RearRight);
    case FrontLeft:
        return c && a ? (!d ? Corner::FrontRight : (b ? Corner::None : Corner::RearRight))
                      : (c ? Corner::RearLeft : Corner::FrontLeft);
    case RearLeft:
        return a && c ? (!b ? Corner::RearRight : (d ? Corner::None : Corner::FrontRight))
                      : (a ? Corner::FrontLeft : Corner::RearLeft);
    default:
        return Corner::None;
    }
}

} // namespace

CVector CPed::GetVehicleDoorPosition(CVehicle* target, eVehicleDoorId door, const CPed* ped) {
    const CBike* bike = target->AsBike();
    if (bike == nullptr) {
        return target->matrix.TransformPoint(CarDoorPoint(*target, door, 1.0f));
    }
    if (door == BikeFront) {
        const CVector& kick = GetVehicleAnimOffset(VehicleAnimOffset::BikeKick);
        return bike->matrix.TransformPoint(SaddleOf(*bike, door, ped) + CVector(-kick.x, kick.y, -kick.z));
    }
    return bike->GetUprightSeatPoint(MountOffset(*bike, door, 0.0f), SaddleOf(*bike, door, ped));
}

CVector CPed::GetLocalDoorPosition(CVehicle* target, eVehicleDoorId door, const CPed* ped, bool keepLocal,
                                   float factor) {
    const CBike* bike = target->AsBike();
    if (bike == nullptr) {
        // For anything but a bike the result stays in the vehicle's space whatever keepLocal says,
        // so the caller has to transform it.
        return CarDoorPoint(*target, door, factor);
    }
    const CVector point =
        SaddleOf(*bike, door, ped) +
        (door == BikeFront ? GetVehicleAnimOffset(VehicleAnimOffset::BikeKick) : MountOffset(*bike, door, factor));
    return keepLocal ? point : bike->matrix.TransformPoint(point);
}

CVector CPed::GetEntryPathPosition(CVehicle* target, eVehicleDoorId door, const CPed* ped, float factor) {
    const CBike* bike = target->AsBike();
    if (bike == nullptr || door == BikeFront) {
        return target->matrix.TransformPoint(GetLocalDoorPosition(target, door, ped, true, factor));
    }
    // Only a cruiser has an offset of its own for getting off, so on other bikes this makes no
    // difference.
    const bool dismounting =
        ped != nullptr && ped->specialAnim != nullptr && ped->specialAnim->animId == AnimId::BikeGetOffRight;
    return bike->GetUprightSeatPoint(MountOffset(*bike, door, factor, dismounting), SaddleOf(*bike, door, ped));
}

// A ped on his way to a door is no obstacle at it to himself: the room tests at the door leave him out.

void CPed::ChooseDriverDoor(CVehicle* target, CVector& position) {
    const CLineOptionsScope ignoreSelf({.ignoreEntity = this});
    const auto choose = [&](eVehicleDoorId door) {
        doorId = door;
        position = GetVehicleDoorPosition(target, door, this);
    };
    if (target->IsBike() && KicksOntoBike(*this, *target)) {
        choose(BikeFront);
        return;
    }
    // doorId still holds the earlier choice at this point, so it has to be read before choose
    // overwrites it. Coming to pull the driver out at the left door asks for the space of that
    // animation as well.
    const bool throwsDriverOut =
        doorId == FrontLeft && target->driver && !target->vehicleFlags.TestAny({VehicleFlag::Bus, VehicleFlag::LowCar});
    const CVector* room = throwsDriverOut ? &GetVehicleAnimOffset(VehicleAnimOffset::QuickJacked) : nullptr;
    const auto distanceTo = [&](eVehicleDoorId door) {
        return DistanceSquared2D(GetVehicleDoorPosition(target, door, this), GetPosition());
    };
    const bool leftFirst = distanceTo(FrontLeft) < distanceTo(FrontRight) || AvoidsPassengerSide(*this, *target);
    for (const eVehicleDoorId door : {leftFirst ? FrontLeft : FrontRight, leftFirst ? FrontRight : FrontLeft}) {
        // The first usable door in order of preference wins. If neither is usable, doorId and
        // position keep the values they came with.
        if (target->CanExitThroughDoor(door, room)) {
            choose(door);
            return;
        }
    }
}

bool CPed::ChoosePassengerDoor(CVehicle* target, CVector& position) {
    const CLineOptionsScope ignoreSelf({.ignoreEntity = this});
    std::optional<float> nearest;
    // These defaults stand when nothing qualifies, so a caller must look at the return value
    // before using a position of zero.
    doorId = FrontRight;
    position = {};
    // A front door only has to be free of people getting in; a rear door of people getting out as well.
    const auto consider = [&](eVehicleDoorId door, int seat) {
        const bool always = target->modelIndex == FixedModel::CityBus;
        const uint8_t busy = IsRearDoor(door) && !target->IsBike() ? target->doorsGettingIn | target->doorsGettingOut
                                                                   : target->doorsGettingIn;
        // The city bus passes without the tests of seat, traffic and room. On other cars a person
        // getting out at the rear left blocks that door, yet one getting out at the front right
        // does not block his.
        if (!always && (target->passengers[seat] || (busy & DoorUseBitOf(door)) != 0 ||
                        !target->CanExitThroughDoor(door, nullptr))) {
            return;
        }
        const CVector point = GetVehicleDoorPosition(target, door, this);
        if (const float distance = DistanceSquared2D(point, GetPosition()); !nearest || distance < *nearest) {
            nearest = distance;
            doorId = door;
            position = point;
        }
    };
    if (target->IsBike()) {
        // Both sides of a bike lead to the same passenger seat, hence seat 0 for either.
        consider(RearLeft, 0);
        consider(RearRight, 0);
        return nearest.has_value();
    }
    if (!pedFlags.Test(PedFlag::NoFrontDoor) || target->modelIndex == FixedModel::CityBus) {
        consider(FrontRight, 0);
    }
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(target->modelIndex);
    if (!IsAnyOf(target->modelIndex, FixedModel::FireEngine, FixedModel::CityBus) && info != nullptr &&
        info->numDoors == 4 && !pedFlags.Test(PedFlag::NoRearDoor)) {
        consider(RearLeft, 1);
        consider(RearRight, 2);
        if (!nearest) {
            // The answer to this call remains no; the shuffle can only help a later attempt.
            target->ShufflePassengers();
        }
    }
    return nearest.has_value();
}

// Unlike ChoosePassengerDoor it does not look at the seats, and people getting out block front
// doors too. doorId changes only when some door qualifies.
bool CPed::ChooseFreeDoor(CVehicle* target) {
    const CLineOptionsScope ignoreSelf({.ignoreEntity = this});
    std::optional<float> nearest;
    const auto consider = [&](eVehicleDoorId door) {
        if (((target->doorsGettingIn | target->doorsGettingOut) & EntryMaskOf(*target, door)) != 0 ||
            !target->CanExitThroughDoor(door, nullptr)) {
            return;
        }
        const float distance = DistanceSquared2D(GetVehicleDoorPosition(target, door, this), GetPosition());
        if (!nearest || distance < *nearest) {
            nearest = distance;
            doorId = door;
        }
    };
    consider(FrontLeft);
    consider(FrontRight);
    const CVehicleModelInfo* info = CModelInfoStore::GetVehicle(target->modelIndex);
    if (!target->IsBike() && info != nullptr && info->numDoors == 4) {
        consider(RearLeft);
        consider(RearRight);
    }
    return nearest.has_value();
}

bool CPed::HasRoomToJackDriver() const {
    const CLineOptionsScope ignoreSelf({.ignoreEntity = this});
    if (!vehicle) {
        return false;
    }
    // Cops and low cars use the slower jacking, which has an offset of its own. The height is
    // dropped below, leaving a sideways and a lengthwise distance to test for room.
    const bool slowly = IsCop() || vehicle->vehicleFlags.Test(VehicleFlag::LowCar);
    const VehicleAnimOffset inCar = slowly ? VehicleAnimOffset::Jacked : VehicleAnimOffset::QuickJacked;
    const CVector room(GetVehicleAnimOffset(vehicle->IsBike() ? VehicleAnimOffset::BikeMount : inCar).XY(), 0.0f);
    return vehicle->CanExitThroughDoor(FrontLeft, &room);
}

bool CPed::FindPathAroundVehicle(CVector& point, CVehicle* target) const {
    constexpr float kClearance = 0.5f;
    // A small sphere midway stands for the whole walk: if it touches no building or vehicle, he
    // may go straight and point stays as it is.
    const CVector halfway((point + GetPosition()).XY() / 2.0f, point.z - 0.3f);
    if (CWorldGrid::FindEntityTouchingSphere(halfway, 0.1f, target->IsBike() ? target : nullptr,
                                             {.buildings = true, .vehicles = true}) == nullptr) {
        return false;
    }
    const CBox3D& box = target->GetColModel().boundingBox;
    const CVector2D low = box.min.XY() - CVector2D(kClearance, kClearance);
    const CVector2D high = box.max.XY() + CVector2D(kClearance, kClearance);
    const CVector at = target->matrix.InverseTransformPoint(GetPosition());
    // With an enlarged box from (-1.5, -3) to (1.5, 3) and a pedestrian at (-2, 0) bound for
    // FrontRight, both right corners test true and the front left one false, so he is sent to
    // (-1.5, 3) first.
    const Corner next = NextCorner(doorId, {at.x > low.x && at.y > low.y, at.x < high.x && at.y > low.y,
                                            at.x > low.x && at.y < high.y, at.x < high.x && at.y < high.y});
    const CVector corner =
        target->matrix.TransformPoint({IsAnyOf(next, Corner::RearLeft, Corner::FrontLeft) ? low.x : high.x,
                                       IsAnyOf(next, Corner::RearLeft, Corner::RearRight) ? low.y : high.y, 0.0f});
    // Once within kClearance of the corner he is let go on to the door, which is why false means
    // no detour rather than no way.
    if (next == Corner::None || Distance2D(corner, GetPosition()) <= kClearance) {
        return false;
    }
    point = corner;
    return true;
}
