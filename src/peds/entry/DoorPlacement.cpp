// Holding a pedestrian between door and seat while an animation takes it in or out.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "peds/Ped.h"
#include "peds/entry/VehicleDoors.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <optional>

namespace {

// Works out where a pedestrian's body belongs at the current moment of a door animation and puts
// it there. PositionInVehicleDoor has MeasureStage turn the playing animation into shares of the
// way, asks GetEntryPathPosition for the matching point, then lets ChooseHeight settle its height
// and EaseIn blend from where the entry began. It relies on entry.offset and entry.turnEndTime,
// which BeginEnterVehicle sets. Near the seat of an upright vehicle other than a bike, the pose is
// built from the vehicle's own matrix instead.
constexpr float kUpsideDown = -0.8f;
// It has to equal kTurnInMs, with which the entry sets turnEndTime. EaseIn divides the time left
// by it, so a smaller value here would start the slide with a share above 1, behind the place he
// came from.
constexpr float kSlideInMs = 600.0f;
constexpr float kNearSeat = 0.2f;

/// How far the door animation has got.
struct Stage {
    AnimId anim = CAnimAssoc::kNoAnimId;
    float progress = 1.0f;
    float secondsLeft = 0.0f;
    float outwards = 1.0f;         ///< 0 on the line of the seat, 1 at the door.
    std::optional<float> stepDown; ///< Share of the way from the seat's height to the ground.
    std::optional<float> climbUp;  ///< Share of the way up to a high cab.
};

bool IsClimbingIn(AnimId anim) {
    return IsAnyOf(anim, AnimId::CarQuickJack, AnimId::CarGetInLeft, AnimId::CarGetInLowLeft, AnimId::CarGetInRight,
                   AnimId::CarGetInLowRight, AnimId::VanGetInLeft, AnimId::VanGetInRight);
}

Stage MeasureStage(const CPed& ped, const CVehicle& vehicle) {
    Stage stage;
    if (const CAnimAssoc* playing = ped.specialAnim) {
        stage.anim = playing->animId;
        stage.secondsLeft = playing->GetDuration() - playing->currentTime;
        // An animation with no time left counts as finished, which also avoids dividing by zero
        // when its length is zero.
        stage.progress = stage.secondsLeft > 0.0f ? playing->currentTime / playing->GetDuration() : 1.0f;
    }
    const AnimId anim = stage.anim;
    const float p = stage.progress;
    if (anim >= AnimId::CarJackedRight && anim <= AnimId::CarJackedLowLeft) {
        stage.outwards = p;
        // The first 30 percent is spent at seat height: a progress of 0.65 gives 0.35 / 0.7, half
        // of the way down.
        stage.stepDown = std::max(p - 0.3f, 0.0f) / 0.7f;
    } else if (IsAnyOf(anim, AnimId::CarQuickJacked, AnimId::CarGetOutLeft, AnimId::CarGetOutLowLeft,
                       AnimId::CarGetOutRight, AnimId::CarGetOutLowRight)) {
        stage.outwards = p;
        stage.stepDown = std::max(p - 0.5f, 0.0f) / 0.5f;
    } else if (IsClimbingIn(anim) || anim == AnimId::BoatDrive) {
        stage.outwards = 1.0f - p;
        if (IsAnyOf(anim, AnimId::CarGetInLeft, AnimId::CarGetInRight) &&
            vehicle.vehicleFlags.Test(VehicleFlag::HighCab)) {
            // Climbing is over halfway through the animation: a progress of 0.25 gives 0.5, and
            // from 0.5 onwards the share stays at 1.
            stage.climbUp = std::min(p, 0.5f) / 0.5f;
        }
    } else if (IsAnyOf(anim, AnimId::CarCloseDoorLeft, AnimId::CarCloseDoorLowLeft, AnimId::CarCloseDoorRight,
                       AnimId::CarCloseDoorLowRight, AnimId::CarShuffle, AnimId::CarShuffleLow)) {
        stage.outwards = 0.0f;
    } else if (anim == AnimId::CarJumpInLeft) {
        stage.outwards = std::max(0.5f - p, 0.0f);
    } else if (IsAnyOf(anim, AnimId::CarCrawlOutLeft, AnimId::CarCrawlOutRight, AnimId::VanGetOutLeft,
                       AnimId::VanGetOutRight, AnimId::BikeGetOffRight, AnimId::BikeGetOffLeft)) {
        stage.outwards = p;
    } else if (!IsAnyOf(anim, AnimId::CarCloseOutsideLeft, AnimId::CarCloseOutsideRight) &&
               !(anim >= AnimId::CoachOpenLeft && anim <= AnimId::CoachOut)) {
        stage.outwards = vehicle.IsBike() || ped.inVehicle ? 0.0f : 1.0f;
    }
    return stage;
}

bool IsSitting(const CPed& ped, const CVehicle& vehicle) {
    constexpr std::array kBikeSeats{AnimId::BikeRide, AnimId::BikePassenger};
    constexpr std::array kSeats{AnimId::CarSit, AnimId::CarSitLow, AnimId::CarSitPassenger, AnimId::CarSitPassengerLow};
    const auto plays = [&ped](AnimId anim) { return ElementGroupHasAnim(ped.GetElementGroup(), anim); };
    return vehicle.IsBike() ? std::ranges::any_of(kBikeSeats, plays) : std::ranges::any_of(kSeats, plays);
}

/// Keeps somebody who is falling from his seat above the ground.
void RiseToGround(CPed& ped, const Stage& stage) {
    ped.PlaceOnSeat();
    CVector ground = ped.GetPosition();
    CPed::SnapToGround(ground);
    float share = 0.0f;
    if (IsAnyOf(stage.anim, AnimId::CarRollOutLeft, AnimId::CarRollOutRight)) {
        share = 1.0f;
    } else if (stage.anim == AnimId::BikeGetOffBack) {
        share = ped.specialAnim->currentTime / BikeBailOutTime(*ped.vehicle);
    } else if (stage.anim == AnimId::BikeHit) {
        share = stage.progress;
    }
    // Only upwards: with the ground 0.6 above the seat and BikeHit half played he rises 0.3, while
    // ground below the seat changes nothing.
    ped.matrix.position.z += std::max(ground.z - ped.GetPosition().z, 0.0f) * share;
}

/// From the vehicle's own heading, while it is upright.
float TurnAtDoor(const CVehicle& vehicle, eVehicleDoorId door, AnimId anim) {
    if (vehicle.vehicleFlags.Test(VehicleFlag::Bus)) {
        const bool leftDoor = IsAnyOf(door, eVehicleDoorId::FrontLeft, eVehicleDoorId::RearLeft);
        return anim == AnimId::CarRollOutLeft ? 0.0f : (leftDoor ? -kHalfPi : kHalfPi);
    }
    return door == eVehicleDoorId::BikeFront ? kPi : 0.0f;
}

// 0 is standing on the ground and 1 is the saddle. Jumping on doubles the progress, so he is up by
// the middle of the animation, and getting off runs backwards through outwards.
float SaddleShare(const Stage& stage) {
    if (IsAnyOf(stage.anim, AnimId::BikeJumpOnRight, AnimId::BikeJumpOnLeft)) {
        return std::min(2.0f * stage.progress, 1.0f);
    }
    if (IsAnyOf(stage.anim, AnimId::BikeGetOffRight, AnimId::BikeGetOffLeft)) {
        return 1.0f - stage.outwards;
    }
    return stage.anim == AnimId::BikeKick ? stage.progress : (stage.anim == AnimId::BikeRide ? 1.0f : 0.0f);
}

// Besides returning a height it changes the pedestrian: landing clears the whole speed, and a fall
// that goes on stores the new speed and moves him. The caller uses only the height, since it
// places him anew afterwards.
float FallTowards(CPed& ped, float ground) {
    const float speed = ped.moveSpeed.z - kGravity * CFrameTimer::timeStep;
    if (ground > ped.GetPosition().z + speed) {
        ped.moveSpeed = {};
        return ground;
    }
    ped.moveSpeed.z = speed;
    ped.AdvancePosition();
    return ped.GetPosition().z;
}

/// `door` is the height of the point on the way to the seat, and `ground` that of somebody standing below it.
float ChooseHeight(CPed& ped, const Stage& stage, PedDoorPlacement mode, float door, float ground) {
    const CVehicle& vehicle = *ped.vehicle;
    if (vehicle.IsBike()) {
        return Lerp(ground, vehicle.GetPosition().z + kPedFeetOffset - vehicle.GetHeightAboveRoad(),
                    SaddleShare(stage));
    }
    if (ground > door) {
        if (IsAnyOf(stage.anim, AnimId::VanGetInLeft, AnimId::VanGetInRight)) {
            return Lerp(ground, door, stage.progress);
        }
        if (stage.stepDown || IsAnyOf(stage.anim, AnimId::VanCloseLeft, AnimId::VanCloseRight)) {
            return Lerp(door, ground, stage.stepDown.value_or(0.0f));
        }
        ped.moveSpeed = {};
        return ground;
    }
    const float now = ped.GetPosition().z;
    if (mode != PedDoorPlacement::Entering || now >= door) {
        return door;
    }
    if (stage.climbUp) {
        return Lerp(now, door, *stage.climbUp);
    }
    if (IsClimbingIn(stage.anim)) {
        // The share never passes 1, so the last frames do not lift him above the seat's height.
        const float weight = std::max(ped.specialAnim->blendAmount, 0.1f);
        // A part of the remaining gap is closed on each call. With a weight of 0.1 and half a
        // second left that is a fifth, and with 0.05 seconds left the whole of it.
        return Lerp(now, door, weight / std::max(stage.secondsLeft, weight));
    }
    return ped.IsEnteringVehicle() ? std::max(ground, now) : door;
}

/// It slides to the door from where the entry began, rather than jump there. Somebody boarding a boat that he
/// does not stand on neither slides nor turns until the entry's turn is over.
void EaseIn(CPed& ped, CVector& point) {
    if (CFrameTimer::gameTime >= ped.entry.turnEndTime) {
        ped.entry.offset = {};
        ped.heading = ped.targetHeading;
        return;
    }
    if (ped.vehicle->IsBoat() && !ped.pedFlags.Test(PedFlag::OnBoat)) {
        return;
    }
    // turnEndTime is still ahead here, so the difference is above zero. With 300 ms to go the
    // share is 0.5 and he stands halfway between his starting place and the door.
    const float left = static_cast<float>(ped.entry.turnEndTime - CFrameTimer::gameTime) / kSlideInMs;
    point -= CVector(ped.entry.offset.XY() * left, 0.0f);
    ped.entry.offset.z = 0.0f;
    ped.heading += WrapRadiansClamped(ped.targetHeading - ped.heading) * (1.0f - left);
}

} // namespace

void CPed::PositionInVehicleDoor(PedDoorPlacement mode) {
    if (!vehicle) {
        return;
    }
    if (mode != PedDoorPlacement::ThrownClear && !pedFlags.Test(PedFlag::LinedUpWithVehicle)) {
        if (IsSitting(*this, *vehicle)) {
            PlaceOnSeat();
            return;
        }
        // From now on the sitting test is skipped for as long as the flag stays set, so a seat
        // animation still in the group no longer pins him to the seat.
        pedFlags.Set(PedFlag::LinedUpWithVehicle);
    }
    const Stage stage = MeasureStage(*this, *vehicle);
    if (mode == PedDoorPlacement::HeightOnly) {
        RiseToGround(*this, stage);
        return;
    }
    if (mode == PedDoorPlacement::Entering) {
        moveSpeed = {};
    }
    const bool upsideDown = vehicle->GetUp().z <= kUpsideDown;
    const float turn = upsideDown ? (IsLeftDoor(doorId) ? 0.0f : -kPi) : TurnAtDoor(*vehicle, doorId, stage.anim);
    targetHeading = vehicle->GetForward().Heading() + turn;

    CVector point = mode == PedDoorPlacement::ThrownClear ? GetPosition()
                                                          : GetEntryPathPosition(vehicle, doorId, this, stage.outwards);
    // SnapToGround overwrites point.z, so the height on the way to the seat is kept aside first;
    // ChooseHeight needs both.
    float doorHeight = point.z;
    if (!vehicle->physicsFlags.Test(PhysicsFlag::InWater)) {
        SnapToGround(point);
    } else if (vehicle->IsBoat() && vehicle->IsOverturned()) {
        point.z += 1.0f;
    }
    // Whoever is not entering falls freely, and the height of that fall replaces the door's. An
    // upright bus is left out, so there the height of the door stays in use.
    if (mode != PedDoorPlacement::Entering && (upsideDown || !vehicle->vehicleFlags.Test(VehicleFlag::Bus))) {
        doorHeight = FallTowards(*this, point.z);
    }
    point.z = ChooseHeight(*this, stage, mode, doorHeight, point.z);
    EaseIn(*this, point);

    // Close to the seat he takes over the vehicle's pitch and roll through its matrix, and the
    // point and heading worked out above are dropped. A bike is left out, as is a vehicle on its
    // roof.
    if (upsideDown || stage.outwards > kNearSeat || vehicle->IsBike()) {
        SetHeading(heading);
        SetPosition(point);
    } else {
        CMatrix inSeat = CMatrix::RotationZ(turn);
        inSeat.position = GetLocalDoorPosition(vehicle, doorId, this, true, 0.0f);
        matrix = vehicle->matrix * inSeat;
    }
    matrix.WriteAttached();
}
