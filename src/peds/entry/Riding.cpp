// A pedestrian in its seat.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "peds/Ped.h"
#include "peds/PedBehaviour.h"
#include "peds/entry/VehicleDoors.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "vehicles/bike/Bike.h"

#include <algorithm>

namespace {

// Steering angle at which a leaning pose reaches full weight; half of it, 0.305, gives a weight of
// 0.5.
constexpr float kFullSteerPoseAngle = 0.61f;

// A boat with the SeatedBoat handling flag fails this test and takes the car poses instead.
bool UsesBoatPoses(const CVehicle& vehicle) {
    return vehicle.IsBoat() && !vehicle.handling->Has(HandlingFlag::SeatedBoat);
}

bool IsLow(const CVehicle& vehicle) {
    return vehicle.vehicleFlags.Test(VehicleFlag::LowCar);
}

// The range is inclusive and compares ids by number, so the result depends on the order in which
// AnimId declares them.
bool PlaysAnyOf(const CPed& ped, AnimId first, AnimId last) {
    for (const CAnimAssoc* anim = GetFirstAssoc(ped.GetElementGroup()); anim != nullptr; anim = anim->GetNext()) {
        if (anim->animId >= first && anim->animId <= last) {
            return true;
        }
    }
    return false;
}

/// Where the ped sits, in the vehicle's space.
CMatrix SeatPlacement(const CPed& ped, const CVehicle& vehicle) {
    const int seat = vehicle.SeatOf(&ped);
    // Seats 1 and 2 start from the rear position. Seat 0 starts from the front one, except on a
    // bike, where it is the place behind the rider.
    CVector place = SeatPositionOf(vehicle, seat == 1 || seat == 2 || (seat == 0 && vehicle.IsBike()));
    float turn = 0.0f;
    if (vehicle.IsDriver(&ped)) {
        ped.BikeSeatOffset(place);
        // The model's seat position lies on one side, so a car's driver gets it mirrored: an x of
        // 0.5 becomes -0.5. Boats and bikes keep x as it is.
        place.x = vehicle.IsBoat() || vehicle.IsBike() ? place.x : -place.x;
        place.y += vehicle.vehicleFlags.Test(VehicleFlag::Bus) ? 1.0f : 0.0f;
    } else if (seat == 1) {
        place.x = -place.x;
    }
    // The benches in the back of a van face each other.
    if (vehicle.vehicleFlags.Test(VehicleFlag::TwinRearDoors) && (seat == 1 || seat == 2)) {
        // Seats 1 and 2 turn a quarter circle in opposite directions, which leaves them half a
        // circle apart. Seat 1 also moves 0.6 along y.
        turn = seat == 1 ? -kHalfPi : kHalfPi;
        place.y += seat == 1 ? 0.6f : 0.0f;
    }
    CMatrix placement = CMatrix::RotationZ(turn);
    placement.position = place;
    return placement;
}

struct DrivingPoses {
    AnimId sit, left, right, lookBack;
};

// The boat test comes first, so a low-car flag makes no difference to a boat that uses boat poses.
// Low and normal cars share one look-back pose.
DrivingPoses PosesFor(const CVehicle& vehicle) {
    if (UsesBoatPoses(vehicle)) {
        return {AnimId::BoatDrive, AnimId::BoatDriveLeft, AnimId::BoatDriveRight, AnimId::BoatLookBack};
    }
    return IsLow(vehicle)
               ? DrivingPoses{AnimId::CarSitLow, AnimId::DriveLowLeft, AnimId::DriveLowRight, AnimId::CarLookBack}
               : DrivingPoses{AnimId::CarSit, AnimId::DriveLeft, AnimId::DriveRight, AnimId::CarLookBack};
}

// Creates the pose only for a positive weight. A pose that exists already is set to zero when its
// side is not wanted, so it stays attached and can be weighted again later.
void WeighPose(SceneElementGroup* body, AnimId pose, float weight) {
    CAnimAssoc* anim = FindAssocById(body, pose);
    if (anim == nullptr && weight > 0.0f) {
        anim = CAnimStore::AddAssoc(body, AnimGroupId::Man, pose);
    }
    if (anim != nullptr) {
        anim->blendAmount = std::clamp(weight, 0.0f, 1.0f);
    }
}

void PoseDriver(CPed& ped, const CVehicle& vehicle) {
    SceneElementGroup* body = ped.GetElementGroup();
    const DrivingPoses poses = PosesFor(vehicle);
    // Until the sitting pose is fully blended in, nothing is layered over it; this keeps steering
    // and looking back out of the way while the driver is still settling.
    if (const CAnimAssoc* sit = FindAssocById(body, poses.sit); sit == nullptr || sit->blendAmount < 1.0f) {
        return;
    }
    const bool shoots = PlaysAnyOf(ped, AnimId::DriveByLeft, AnimId::DriveByLowRight);
    CAnimAssoc* lookBack = FindAssocById(body, poses.lookBack);
    // A negative gas pedal means reversing. This branch returns before the steering poses are
    // weighed, so they keep the weights they last had.
    if (vehicle.gasPedal < 0.0f && !IsLow(vehicle) && !shoots) {
        // Blended in only when it is not there at all, so that one fading out goes first; the close view,
        // looking left, then takes it away again at once.
        if (lookBack == nullptr) {
            lookBack = CAnimStore::BlendAssoc(body, AnimGroupId::Man, poses.lookBack, 4.0f);
        }
        if (gCamera.ActiveMode() == eCamMode::CloseVehicle && gCamera.GetLookDirection() == eLookDirection::Left) {
            CutAnim(lookBack);
        }
        return;
    }
    if (lookBack != nullptr) {
        lookBack->FadeOut(-4.0f);
    }
    // With an angle of 0.305 the left pose gets 0.5, and the right one gets -0.5, which is clamped
    // to 0. While shooting, both get 0.
    const float steer = shoots ? 0.0f : vehicle.steerAngle / kFullSteerPoseAngle;
    WeighPose(body, poses.left, steer);
    WeighPose(body, poses.right, -steer);
}

} // namespace

void CPed::PlaceOnSeat() {
    if (!vehicle) {
        return;
    }
    CBike* bike = vehicle->AsBike();
    // GetInVehicleAnimDone leaves this flag set, so the first placement after an entry still uses
    // the door position rather than the seat.
    if (pedFlags.Test(PedFlag::LinedUpWithVehicle) && state != ePedState::GetOut) {
        const bool mounting = bike != nullptr && PlaysAnyOf(*this, AnimId::BikeJumpOnRight, AnimId::BikeKick);
        if (bike == nullptr || mounting) {
            PositionInVehicleDoor(PedDoorPlacement::Entering);
            // For anything but a bike, mounting is false, so the flag drops after one call and the
            // next call uses the seat. On a bike it stays set for as long as a mounting animation
            // plays.
            pedFlags.Set(PedFlag::LinedUpWithVehicle, mounting);
            return;
        }
        pedFlags.Clear(PedFlag::LinedUpWithVehicle);
    }
    if (bike != nullptr) {
        // The lean matrix is multiplied in below, so it has to be brought up to date first;
        // otherwise the rider would follow an old lean.
        bike->CalculateLeanMatrix();
    }
    const CMatrix seat = SeatPlacement(*this, *vehicle);
    matrix = (bike != nullptr ? bike->leanMatrix : vehicle->matrix) * seat;
    heading = vehicle->GetForward().Heading() + seat.forward.Heading();
    matrix.WriteAttached();
}

// Adds to the offset passed in and leaves it alone off a bike. The special rider is tested first,
// so his shift applies on whatever bike model he rides; the female types are shifted on certain
// models only.
void CPed::BikeSeatOffset(CVector& offset) const {
    if (!vehicle || !vehicle->IsBike()) {
        return;
    }
    const int model = vehicle->modelIndex;
    if (pedType == ePedType::Special && modelIndex == FixedModel::ForwardSittingRider) {
        offset += {0.0f, -0.3f, 0.11f};
    } else if (!IsAnyOf(pedType, ePedType::CivFemale, ePedType::Prostitute)) {
        return;
    } else if (model == FixedModel::SportBike) {
        offset += {0.0f, 0.16f, 0.025f};
    } else if (IsDirtBikeModel(model) || IsScooterModel(model)) {
        offset += {0.0f, 0.11f, IsScooterModel(model) ? 0.095f : 0.099f};
    }
}

void CPed::PlaySitInVehicleAnim(CVehicle* target, bool asDriver) {
    MarkVehicleTransition();
    AnimGroupId group = AnimGroupId::Man;
    // Starts from the driver's pose and replaces it where needed. A passenger in a boat therefore
    // keeps the same pose as the one at the helm.
    AnimId anim = PosesFor(*target).sit;
    if (const CBike* bike = target->AsBike()) {
        group = bike->riderAnimGroup;
        anim = asDriver ? AnimId::BikeRide : AnimId::BikePassenger;
    } else if (!asDriver && !target->IsBoat()) {
        anim = IsLow(*target) ? AnimId::CarSitPassengerLow : AnimId::CarSitPassenger;
    }
    specialAnim = CAnimStore::BlendAssoc(GetElementGroup(), group, anim, 100.0f);
    ResumeAnims();
}

// On a bike, driver and passenger alike are posed by the bike itself. Elsewhere only a player at
// the wheel gets steering poses.
void CPed::UpdateInVehicleAnims() {
    if (!vehicle || flags.Test(EntityFlag::OffScreen)) {
        return;
    }
    if (CBike* bike = vehicle->AsBike()) {
        bike->PoseRider(*this);
    } else if (IsPlayer() && vehicle->IsDriver(this)) {
        PoseDriver(*this, *vehicle);
    }
}

void CPed::StopDriveByAnims() {
    const CVehicle* seat = vehicle.Get();
    AnimId left = AnimId::DriveByLeft;
    AnimId right = AnimId::DriveByRight;
    // Picks the pair of animations that suits the vehicle; with no vehicle the normal car pair is
    // used. The forward bike animation is looked for in all cases.
    if (seat != nullptr && seat->handling->Has(HandlingFlag::Bike)) {
        left = AnimId::BikeDriveByLeft;
        right = AnimId::BikeDriveByRight;
    } else if (seat != nullptr && IsLow(*seat)) {
        left = AnimId::DriveByLowLeft;
        right = AnimId::DriveByLowRight;
    }
    for (const AnimId anim : {left, right, AnimId::BikeDriveByFront}) {
        if (CAnimAssoc* playing = FindAssocById(GetElementGroup(), anim)) {
            // The steep negative blend ends the animation almost at once. Unlike CutAnim, this
            // leaves its callback in place.
            playing->blendDelta = -1000.0f;
        }
    }
}

bool CPed::CanDriveOff() {
    if (state != ePedState::InVehicle || !HasPassed(look.holdEnd)) {
        return false;
    }
    for (const CPed* other : std::span(nearbyPeds).first(numNearbyPeds)) {
        // Waits for a companion of the same type who is still on the way to the same vehicle. The
        // vehicles compared are those of the two objectives, not the one this ped sits in.
        if (other != nullptr && other->pedType == pedType &&
            other->objective.current == ePedObjective::EnterAsPassenger &&
            other->objective.vehicle.Get() == objective.vehicle.Get()) {
            // Holds off for another 1000 of game time, during which calls return false at the top
            // without searching the nearby peds again.
            look.holdEnd = CFrameTimer::gameTime + 1000;
            return false;
        }
    }
    return true;
}

void CPed::SetRadioStationForDriver() {
    const CPedModelInfo* info = CModelInfoStore::GetPed(modelIndex);
    if (IsPlayer() || !vehicle || !vehicle->IsDriver(this) || info == nullptr) {
        return;
    }
    if (IsAnyOf(modelIndex, FixedModel::RadioFanA, FixedModel::RadioFanB)) {
        vehicle->radioStation = CSoundFrontEnd::GetFavouriteStation();
    } else if (vehicle->radioStation != info->firstRadioStation) {
        vehicle->radioStation = Random_Scaled(2) != 0 ? info->secondRadioStation : info->firstRadioStation;
    }
}
