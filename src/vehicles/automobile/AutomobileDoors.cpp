/*
 * Moves the doors, bonnet and boot of a car and tells whether people can use them. Animations, the
 * bus timer and CloseAllDoors all end in OpenDoor, which takes a ratio from 0 for shut to 1 for
 * open, updates the door's record, plays the sounds and poses the frame. Loose parts go another
 * way: ProcessSwingingDoor lets the record move by itself, and a bonnet may tear off. Both ways
 * share the doors array and damageState, where the Missing status keeps animations and the timer
 * from moving a door that is gone.
 */
#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/Ped.h"
#include "streaming/anim/AnimIds.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/automobile/CarFrames.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr uint32_t kTimedDoorSwingMs = 500;
// Long enough for one swing open and one swing shut, 500 each.
constexpr uint32_t kMinTimedDoorCycleMs = 1000;
constexpr float kBonnetTearSpeed = 0.4f;

enum class DoorMotion : uint8_t {
    Open,
    Close,
    OpenFurther,  ///< Leaves a door alone that is already wider open.
    CloseFurther, ///< Leaves a door alone that is already nearer shut.
};

/// The stretch of an animation, in seconds, in which it moves the door.
struct DoorWindow {
    std::initializer_list<AnimId> animations;
    float start;
    float end;
    float rate; ///< Share of the full swing per second.
    DoorMotion motion;
    bool holdsAfterwards = true; ///< Past the end, the door is kept fully open or shut.
};

// In most rows the rate is one over the length of the window: 0.41 to 0.89 lasts 0.48 seconds,
// which gives 2.0833. The roll-door animations have two rows, opening and then closing. The first
// must not hold afterwards, or it would force the door open while the second shuts it.
const DoorWindow kDoorWindows[] = {
    {{AnimId::CarQuickJack, AnimId::CarOpenLeft, AnimId::CarOpenRight},
     0.41f,
     0.89f,
     2.0833335f,
     DoorMotion::OpenFurther},
    {{AnimId::CarCloseDoorLeft, AnimId::CarCloseDoorLowLeft, AnimId::CarCloseDoorRight, AnimId::CarCloseDoorLowRight},
     0.2f,
     0.63f,
     2.3255813f,
     DoorMotion::CloseFurther},
    {{AnimId::CarRollDoor, AnimId::CarRollDoorLow}, 0.1f, 0.6f, 3.3333333f, DoorMotion::OpenFurther, false},
    {{AnimId::CarRollDoor, AnimId::CarRollDoorLow}, 0.6f, 0.95f, 2.8571432f, DoorMotion::CloseFurther},
    {{AnimId::CarGetOutLeft, AnimId::CarGetOutLowLeft, AnimId::CarGetOutRight, AnimId::CarGetOutLowRight},
     0.06f,
     0.43f,
     2.7027028f,
     DoorMotion::OpenFurther},
    {{AnimId::CarCloseOutsideLeft, AnimId::CarCloseOutsideRight}, 0.35f, 0.5f, 6.6666665f, DoorMotion::Close},
    {{AnimId::VanOpenLeft, AnimId::VanOpenRight}, 0.37f, 0.55f, 5.5555553f, DoorMotion::Open},
    {{AnimId::VanCloseLeft, AnimId::VanCloseRight}, 0.5f, 0.8f, 3.3333333f, DoorMotion::Close},
    {{AnimId::VanGetOutLeft, AnimId::VanGetOutRight}, 0.5f, 0.6f, 9.999998f, DoorMotion::Open},
    {{AnimId::CoachOpenLeft, AnimId::CoachOpenRight}, 0.66f, 0.8f, 7.142858f, DoorMotion::Open},
    {{AnimId::CoachInLeft, AnimId::CoachInRight}, 1.0f, 1.13f, 7.692308f, DoorMotion::CloseFurther},
    {{AnimId::CoachOut}, 0.0f, 0.3f, 3.3333333f, DoorMotion::Open},
};

void FollowWindow(CAutomobile& car, int part, int door, const DoorWindow& window, float time) {
    const bool opens = IsAnyOf(window.motion, DoorMotion::Open, DoorMotion::OpenFurther);
    if (time > window.end && window.holdsAfterwards) {
        car.OpenDoor(part, door, opens ? 1.0f : 0.0f);
    } else if (time > window.start && time < window.end) {
        // A van door at 0.46 seconds is 0.09 into its opening window, and 0.09 times 5.5556 puts
        // it half open.
        const float progress = (time - window.start) * window.rate;
        const float ratio = opens ? progress : 1.0f - progress;
        const float present = car.doors[door].GetRatio();
        // A door that already stands wider than the animation asks is not pulled back, and one
        // that is nearer shut is not opened again.
        if ((window.motion != DoorMotion::OpenFurther || ratio > present) &&
            (window.motion != DoorMotion::CloseFurther || ratio < present)) {
            car.OpenDoor(part, door, ratio);
        }
    }
}

/// Whoever works one of a van's rear doors works the other with it.
void MoveTwinDoor(CAutomobile& car, int part, AnimId animation, float time) {
    // Goes back into OpenDoorFromAnimation for the other door with the same animation. That ends
    // there, because a left animation is passed on only from the left door and a right one only
    // from the right.
    if (part == CarPart::DoorRearLeft && IsAnyOf(animation, AnimId::VanOpenLeft, AnimId::VanCloseLeft) &&
        car.CanUseDoor(CarDoor::RearRight)) {
        car.OpenDoorFromAnimation(CarPart::DoorRearRight, animation, time);
    } else if (part == CarPart::DoorRearRight && IsAnyOf(animation, AnimId::VanOpenRight, AnimId::VanCloseRight) &&
               car.CanUseDoor(CarDoor::RearLeft)) {
        car.OpenDoorFromAnimation(CarPart::DoorRearLeft, animation, time);
    }
}

constexpr bool IsDoorIndex(int door) {
    return door >= 0 && door < CarDoor::Count;
}

bool IsBeingEntered(const CAutomobile& car, int door) {
    return (car.doorsGettingIn & DoorUseBitOf(static_cast<eVehicleDoorId>(kDoorParts[door]))) != 0;
}

// Relies on the order of eDoorStatus: the states before Swinging are those in which the boot is
// still held.
bool IsBootLatched(const CAutomobile& car) {
    return car.damageState.GetDoorStatus(CarDoor::Boot) < eDoorStatus::Swinging;
}

// The flying copy is made before the part on the car is hidden. It may be null, so callers must
// test it, but the car has lost its bonnet either way.
CObject* TearOffBonnet(CAutomobile& car) {
    CObject* bonnet = car.SpawnFlyingPart(CarPart::Bonnet, eFlyingPartKind::Door);
    car.vehicleFlags.Set(VehicleFlag::LooksDamaged);
    ShowPartVariant(car.partFrames[CarPart::Bonnet], PartVariant::None);
    car.damageState.SetDoorStatus(CarDoor::Bonnet, eDoorStatus::Missing);
    return bonnet;
}

CVector SeatBehindDoor(const CAutomobile& car, eVehicleDoorId door) {
    const CVehicleModelInfo& info = car.GetVehicleInfo();
    const int frontSeat =
        info.vehicleType == eVehicleType::Boat ? int{BoatPosition::FrontSeat} : CarPosition::FrontSeat;
    const bool rear = IsAnyOf(door, eVehicleDoorId::RearLeft, eVehicleDoorId::RearRight);
    CVector seat = info.positions[rear ? CarPosition::BackSeat : frontSeat];
    if (IsAnyOf(door, eVehicleDoorId::FrontLeft, eVehicleDoorId::RearLeft)) {
        // The seat positions are stored for the right-hand side, so the left doors mirror them.
        seat.x = -seat.x;
    }
    return car.matrix.TransformPoint(seat);
}

constexpr CWorldFilter kScenery{.buildings = true, .objects = true};
constexpr float kRoomToStand = 0.6f;

bool HasFloorAndHeadroom(const CVector& point) {
    constexpr float kProbeEnd = 1000.0f;
    CCollisionContact ceiling;
    CCollisionContact floor;
    CEntity* hit = nullptr;
    const bool covered = CWorldGrid::ProbeVertical(point, kProbeEnd, ceiling, hit, kScenery);
    // Something between the point and 0.6 above it leaves no room to stand.
    if (covered && ceiling.point.z > point.z && ceiling.point.z < point.z + kRoomToStand) {
        return false;
    }
    // There has to be a floor below, and a ceiling that was found must not lie under that floor.
    return CWorldGrid::ProbeVertical(point, -kProbeEnd, floor, hit, kScenery) &&
           (!covered || ceiling.point.z >= floor.point.z);
}

} // namespace

void CAutomobile::OpenDoor(int part, int door, float ratio) {
    SceneFrame* frame = GetPartFrame(part);
    if (frame == nullptr || !IsDoorIndex(door)) {
        return;
    }
    CVehicleDoor& record = doors[door];
    // Read before the record changes. The opening sound and the culling change thus happen on the
    // step in which the door leaves its shut position, not on each step of the swing.
    const bool wasClosed = record.IsClosed();
    record.Open(ratio);
    if (wasClosed) {
        SetPartNeverCulled(frame, !record.IsClosed());
        if (!record.IsClosed()) {
            CSoundFrontEnd::AddEntityEvent(audioHandle, DoorOpenedEvent(door));
        }
    } else if (ratio == 0.0f) {
        // Shutting a loose door fully latches it again, which also stops ProcessSwingingDoor from
        // moving it.
        if (damageState.GetDoorStatus(door) == eDoorStatus::Swinging) {
            damageState.SetDoorStatus(door, eDoorStatus::Intact);
        }
        if (part != CarPart::DoorRearLeft || CanUseDoor(CarDoor::RearRight)) {
            CSoundFrontEnd::AddEntityEvent(audioHandle, DoorClosedEvent(door));
        }
    }
    PoseDoorFrame(frame, record);
}

void CAutomobile::OpenDoorFromAnimation(int part, AnimId animation, float time) {
    const int door = DoorIndexOf(static_cast<eVehicleDoorId>(part));
    // Comes before the test for a missing door, so the twin still moves when this door is gone.
    if (vehicleFlags.Test(VehicleFlag::TwinRearDoors)) {
        MoveTwinDoor(*this, part, animation, time);
    }
    if (IsDoorMissing(door)) {
        return;
    }
    // Without an animation, the time argument is itself the ratio to set.
    if (animation == AnimId::None) {
        OpenDoor(part, door, time);
    } else if (IsAnyOf(animation, AnimId::CarPullOutRight, AnimId::CarPullOutLowRight)) {
        OpenDoor(part, door, 1.0f);
    }
    // The search goes on after a match, since one animation may have several windows.
    for (const DoorWindow& window : kDoorWindows) {
        if (std::ranges::find(window.animations, animation) != window.animations.end()) {
            FollowWindow(*this, part, door, window, time);
        }
    }
}

bool CAutomobile::CanUseDoor(int door) const {
    // A shut or missing door can be used in any case; an open one only while nobody is getting in
    // through it.
    return IsDoorIndex(door) && (IsDoorClosed(door) || IsDoorMissing(door) || !IsBeingEntered(*this, door));
}

bool CAutomobile::IsDoorFullyOpen(int door) const {
    // Where a door is missing the way is clear, so it counts as fully open.
    return IsDoorIndex(door) && (doors[door].IsFullyOpen() || IsDoorMissing(door));
}

bool CAutomobile::IsDoorClosed(int door) const {
    return IsDoorIndex(door) && doors[door].IsClosed();
}

bool CAutomobile::IsDoorMissing(int door) const {
    return damageState.GetDoorStatus(door) == eDoorStatus::Missing;
}

bool CAutomobile::CanExitThroughDoor(eVehicleDoorId door, const CVector* offset) {
    constexpr float kLift = 0.5f;
    CVector seat = SeatBehindDoor(*this, door);
    CVector outside = CPed::GetVehicleDoorPosition(this, door);
    if (offset != nullptr) {
        const bool rightHand = IsAnyOf(door, eVehicleDoorId::FrontRight, eVehicleDoorId::RearRight);
        // The offset is given for a left-hand door, so its x is mirrored for the right-hand ones.
        outside += matrix.RotateVector({rightHand ? -offset->x : offset->x, offset->y, offset->z});
    }
    // On its roof the car has its seats close to the ground, so both ends of the test line are
    // raised.
    if (GetUp().z < 0.0f) {
        seat.z += kLift;
        outside.z += kLift;
    }
    outside.z += kLift;

    const CVector beyond = outside + (outside - seat).Normalised() * kRoomToStand;
    const CWorldFilter obstacles{.buildings = true, .vehicles = true, .peds = true, .objects = true, .dummies = true};
    // Three things have to hold: no scenery between the seat and a point 0.6 past the exit,
    // nothing but this car within 0.6 of a spot 0.5 above it, and a floor with headroom.
    return CWorldGrid::TestLineOfSight(seat, beyond, kScenery) &&
           CWorldGrid::FindEntityTouchingSphere({outside.XY(), outside.z + kLift}, kRoomToStand, this, obstacles) ==
               nullptr &&
           HasFloorAndHeadroom(outside);
}

void CAutomobile::ProcessSwingingDoor(int part, int door) {
    if (damageState.GetDoorStatus(door) != eDoorStatus::Swinging || !HasComponent(part)) {
        return;
    }
    doors[door].Process(*this);
    PoseDoorFrame(partFrames[part], doors[door]);
    // Only a bonnet thrown fully open while the car drives forward faster than 0.4 goes on to be
    // torn off.
    if (door != CarDoor::Bonnet || doors[door].state != eDoorSwing::AtMax || ForwardSpeed() <= kBonnetTearSpeed) {
        return;
    }
    if (CObject* bonnet = TearOffBonnet(*this)) {
        const float sideways = Random_Below(2) != 0 ? 0.1f : -0.1f;
        // Keeps two fifths of the car's speed, so it falls behind the car while it rises.
        bonnet->moveSpeed = moveSpeed * 0.4f + GetRight() * sideways + GetUp() * 0.5f;
        bonnet->AddTurnForceAtPoint(GetUp() * 10.0f, GetForward());
    }
}

// Needs no speed, unlike the loss in ProcessSwingingDoor: a loose bonnet past two fifths of its
// opening angle is enough. It gives the bonnet no push and returns null if nothing came off.
CObject* CAutomobile::TryLoseBonnet() {
    const CVehicleDoor& bonnet = doors[CarDoor::Bonnet];
    const bool hangsOpen = damageState.GetDoorStatus(CarDoor::Bonnet) == eDoorStatus::Swinging &&
                           bonnet.angle > 0.4f * bonnet.GetOpenAngle();
    return hangsOpen ? TearOffBonnet(*this) : nullptr;
}

void CAutomobile::CloseAllDoors() {
    const int numDoors = GetVehicleInfo().numDoors;
    // Models with three or four doors both run to the rear right door; with fewer than two, only
    // the front left is shut.
    const int last = numDoors >= 3 ? CarDoor::RearRight : (numDoors == 2 ? CarDoor::FrontRight : CarDoor::FrontLeft);
    for (int door = CarDoor::FrontLeft; door <= last; ++door) {
        if (!IsDoorMissing(door)) {
            OpenDoor(kDoorParts[door], door, 0.0f);
        }
    }
}

void CAutomobile::PopBoot() {
    if (IsBootLatched(*this)) {
        // The status has to be Swinging, or ProcessSwingingDoor would ignore the speed set on the
        // next line.
        damageState.SetDoorStatus(CarDoor::Boot, eDoorStatus::Swinging);
        doors[CarDoor::Boot].angularSpeed = -2.0f;
    }
}

void CAutomobile::SetBootToSecondLimit() {
    if (IsBootLatched(*this)) {
        CVehicleDoor& boot = doors[CarDoor::Boot];
        // Only the pose changes. The boot keeps its status, so ProcessSwingingDoor does not move
        // it from there.
        boot.angle = boot.angleMin;
        PoseDoorFrame(partFrames[CarPart::Boot], boot);
    }
}

void CAutomobile::StartTimedDoors(uint32_t durationMs, bool alreadyOpen) {
    // Doors that are open already start as if their opening swing were over. At 10000 with a
    // duration of 3000 the cycle then runs from 9500 to 12500; a duration of 200 would be raised
    // to 1000.
    busDoorStartTime = CFrameTimer::gameTime - (alreadyOpen ? kTimedDoorSwingMs : 0);
    busDoorEndTime = busDoorStartTime + std::max(durationMs, kMinTimedDoorCycleMs);
}

void CAutomobile::UpdateTimedDoors() {
    const uint32_t now = CFrameTimer::gameTime;
    // The times are unsigned, so the first test must guard the subtraction, which would wrap round
    // once the end has passed.
    const bool closing = now < busDoorEndTime && busDoorEndTime - now < kTimedDoorSwingMs;
    const bool over = now > busDoorEndTime && busDoorStartTime != 0;
    if (!closing && !over) {
        return;
    }
    for (const int door : {CarDoor::FrontLeft, CarDoor::FrontRight}) {
        if (IsDoorMissing(door) || IsBeingEntered(*this, door)) {
            continue;
        }
        // Moving the end to the present makes the ratio below exactly 0, so the door is shut at
        // once; without it an end already past would wrap to a huge number. With 250 left the
        // ratio is 0.5.
        if (over || IsDoorClosed(door)) {
            busDoorEndTime = now;
        }
        OpenDoor(kDoorParts[door], door, static_cast<float>(busDoorEndTime - now) / kTimedDoorSwingMs);
    }
    if (over) {
        // A start of zero marks the timer as idle, so the final closing is done only once.
        busDoorStartTime = 0;
        busDoorEndTime = 0;
    }
}
