// The garages of the story: drop-offs, automatic and script doors, parking garages, lock-ups and gates.

#include "gameplay/garages/GarageSystem.h"

#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

#include <array>

namespace {

// The squared limits stand for 8, 17 and 30 units. The first two are measured to the garage
// rectangle, the third to its centre.
constexpr float kNearSquared = 64.0f;
constexpr float kParkingNearSquared = 289.0f;
constexpr float kPlayerAwaySquared = 900.0f;
// Wider than kDoorwayMargin on purpose of the logic: a drop-off starts to close with the player 2
// units clear and reopens only if he comes within 1, so it doesn't flip at a single boundary.
constexpr float kOutsideMargin = 2.0f;
constexpr float kDoorwayMargin = 1.0f;
constexpr uint32_t kIdleCloseMask = 31;
constexpr uint32_t kReopenMs = 2000;
constexpr size_t kMaxCollected = 16;

// Flat distance to the middle of the garage, not its edge, so a large garage counts the player as
// away sooner than the rectangle test would.
float PlayerToCentreSquared(const CGarage& garage) {
    return (GetCurrentPlayerPosition().XY() - garage.rectangle.Centre()).LengthSquared();
}

// The null check on the vehicle matters: without it, a player on foot and a garage with no target
// would compare as equal.
bool PlayerBringsTarget(const CGarage& garage, float limit) {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    return vehicle != nullptr && vehicle == garage.targetCar.Get() &&
           garage.SquaredDistanceToRectangle(vehicle->GetPosition()) < limit;
}

// Looks on one frame in 32 (0, 32, 64 and so on), since an idle door has no hurry. Setting
// closeEmpty tells FinishDelivery that this closing delivers nothing, even if a target car is set.
void IdleClose(CGarage& garage) {
    if ((CFrameTimer::frameCounter & kIdleCloseMask) == 0 && !garage.AnyOtherCarTouching(nullptr)) {
        garage.state = eGarageState::Closing;
        garage.closeEmpty = true;
    }
}

// Moves the door by one frame and reports whether it is shut. It leaves `state` alone, so each
// caller must pick the next state when it returns true.
bool CloseStep(CGarage& garage) {
    const bool shut = garage.StepClose(garage.ClosingSpeed());
    garage.PlaceDoors();
    if (shut) {
        CGarageSystem::PlayDoorSound(false);
    }
    return shut;
}

const CEntity* PlayerEntity() {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    return vehicle != nullptr ? static_cast<const CEntity*>(vehicle) : GetCurrentPlayerPed();
}

/// The end of a closing on the target car: `keep` leaves it in the garage, otherwise it goes.
void FinishDelivery(CGarage& garage, bool keep) {
    // An idle closing, or a target that no longer exists, ends in plain Closed instead of CarKept.
    CVehicle* target = garage.closeEmpty ? nullptr : garage.targetCar.Get();
    if (target != nullptr) {
        garage.state = eGarageState::CarKept;
        // The garage lets go of the target before it may be destroyed; the local pointer serves
        // for the rest.
        garage.targetCar = nullptr;
        if (keep) {
            garage.timer = CFrameTimer::gameTime + kReopenMs;
        } else {
            target->DestroyWithOccupants();
        }
    } else {
        garage.state = eGarageState::Closed;
    }
    // An idle closing never took the controls, so there may be nothing to give back.
    if (garage.controlsHeld) {
        CGarageSystem::ReleasePlayerControls(garage);
    }
}

// The player opens the door by driving the target up, leaves it inside and walks clear. The door
// then closes and the car is destroyed. CarKept has no case here, so the garage rests in that
// state until something else changes it.
void UpdateDropOff(CGarage& garage) {
    const CPlayerPed* player = GetCurrentPlayerPed();
    switch (garage.state) {
    case eGarageState::Closed:
        if (PlayerBringsTarget(garage, kNearSquared)) {
            garage.state = eGarageState::Opening;
        }
        break;
    case eGarageState::Open:
        if (PlayerToCentreSquared(garage) > kPlayerAwaySquared) {
            IdleClose(garage);
        } else if (garage.targetCar != nullptr && player != nullptr && garage.IsEntityInside(*garage.targetCar, 0.0f) &&
                   garage.IsEntityOutside(*player, kOutsideMargin)) {
            CGarageSystem::HoldPlayerControls(garage, false);
            garage.state = eGarageState::Closing;
            garage.closeEmpty = false;
        }
        break;
    case eGarageState::Closing:
        if (garage.targetCar != nullptr) {
            garage.PushOtherCarsOut(garage.targetCar);
        }
        // Once the door is shut the delivery counts, wherever the player stands. Until then, his
        // stepping back into the doorway reopens it and returns his controls.
        if (CloseStep(garage)) {
            FinishDelivery(garage, false);
        } else if (player != nullptr && !garage.IsEntityOutside(*player, kDoorwayMargin)) {
            garage.state = eGarageState::Opening;
            if (garage.controlsHeld) {
                CGarageSystem::ReleasePlayerControls(garage);
            }
        }
        break;
    case eGarageState::Opening:
        garage.StepOpen(garage.OpeningSpeed());
        break;
    default:
        break;
    }
}

// The grid first collects up to kMaxCollected vehicles and peds in the garage's box, then each is
// tested against the garage itself. In this rectangle `top` is the smaller y, hence its place in
// the low corner.
bool AnythingTouches(const CGarage& garage) {
    std::array<CEntity*, kMaxCollected> found{};
    const CVector low(garage.rectangle.left, garage.rectangle.top, garage.baseCorner.z);
    const CVector high(garage.rectangle.right, garage.rectangle.bottom, garage.topHeight);
    const int count = CWorldGrid::CollectEntitiesInBox(low, high, {.vehicles = true, .peds = true}, found);
    for (int i = 0; i < count; ++i) {
        if (garage.IsEntityTouching(*found[static_cast<size_t>(i)])) {
            return true;
        }
    }
    return false;
}

// Closed has no case, so a shut door waits for its state to be changed from elsewhere.
void UpdateAutomaticDoor(CGarage& garage) {
    switch (garage.state) {
    case eGarageState::Open:
        if (!AnythingTouches(garage)) {
            garage.state = eGarageState::Closing;
        }
        break;
    case eGarageState::Closing:
        if (CloseStep(garage)) {
            garage.state = eGarageState::Closed;
        }
        // Runs after the closing step and may override the Closed just set, so the door doesn't
        // stay shut on something that touches it.
        if (AnythingTouches(garage)) {
            garage.state = eGarageState::Opening;
        }
        break;
    case eGarageState::Opening:
        garage.StepOpen(garage.OpeningSpeed());
        break;
    default:
        break;
    }
}

// Shared by ParkingGarage and LockUp. Unlike a drop-off, it takes the car with the player still in
// it, so FinishDelivery is told to keep it.
void UpdateParking(CGarage& garage) {
    switch (garage.state) {
    case eGarageState::Closed:
        if (PlayerBringsTarget(garage, kParkingNearSquared)) {
            garage.state = eGarageState::Opening;
        }
        break;
    case eGarageState::Open:
        garage.PlaceDoors();
        if (PlayerToCentreSquared(garage) <= kPlayerAwaySquared && garage.targetCar != nullptr) {
            if (garage.targetCar.Get() == GetCurrentPlayerVehicle() && garage.IsPlayerCarParked() &&
                !garage.AnyCarStickingOut()) {
                CGarageSystem::HoldPlayerControls(garage, false);
                garage.state = eGarageState::Closing;
                garage.closeEmpty = false;
            }
        } else {
            // Also reached with the player close by when no target is set, as after a delivery.
            // IdleClose still waits until no car touches the garage.
            IdleClose(garage);
        }
        break;
    case eGarageState::Closing:
        if (garage.targetCar != nullptr) {
            garage.PushOtherCarsOut(garage.targetCar);
        }
        if (CloseStep(garage)) {
            FinishDelivery(garage, true);
        }
        break;
    case eGarageState::Opening:
        garage.StepOpen(garage.OpeningSpeed());
        break;
    case eGarageState::CarKept:
        // A ParkingGarage shut at 10000 ms reopens on the first update after 12000 so the player
        // can leave. A LockUp stays in CarKept.
        if (garage.type == eGarageType::ParkingGarage && CFrameTimer::gameTime > garage.timer) {
            garage.state = eGarageState::Opening;
        }
        break;
    default:
        break;
    }
}

void UpdateGate(CGarage& garage) {
    switch (garage.state) {
    case eGarageState::Closed:
        if (PlayerBringsTarget(garage, kNearSquared)) {
            garage.state = eGarageState::Opening;
        }
        break;
    case eGarageState::Open:
        // The target must exist and be outside, so a gate without a target stays open. Closing
        // doesn't clear the target, and bringing it back opens the gate again.
        if (PlayerToCentreSquared(garage) > kPlayerAwaySquared && garage.targetCar != nullptr &&
            garage.IsEntityOutside(*garage.targetCar, 0.0f)) {
            garage.state = eGarageState::Closing;
            garage.closeEmpty = true;
        }
        break;
    case eGarageState::Closing:
        if (garage.targetCar != nullptr) {
            garage.PushOtherCarsOut(garage.targetCar);
        }
        if (CloseStep(garage)) {
            garage.state = eGarageState::Closed;
        }
        break;
    case eGarageState::Opening:
        garage.StepOpen(garage.OpeningSpeed());
        break;
    default:
        break;
    }
}

void UpdateShutIn(CGarage& garage) {
    switch (garage.state) {
    case eGarageState::Open: {
        // For a driver this is his vehicle. If he sits in the target, it can't be inside and
        // outside at once, so he has to get out before the door closes.
        const CEntity* player = PlayerEntity();
        if (garage.targetCar != nullptr && garage.IsEntityInside(*garage.targetCar, 0.0f) &&
            !garage.AnyCarStickingOut() && player != nullptr && garage.IsEntityOutside(*player, 0.0f)) {
            CGarageSystem::HoldPlayerControls(garage, true);
            garage.state = eGarageState::Closing;
            garage.closeEmpty = false;
        }
        break;
    }
    case eGarageState::Closing:
        if (CloseStep(garage)) {
            garage.state = eGarageState::Closed;
            // The pad is freed even when the script closed the door without a car inside.
            CPad::PadByIndex(0).DisableMask.Clear(PadDisabler::Garage);
            // The hold is undone by hand here and not through ReleasePlayerControls, so both
            // markers have to be reset along with the pad mask.
            garage.controlsHeld = false;
            garage.padOnlyHold = false;
        }
        break;
    case eGarageState::Opening:
        garage.StepOpen(garage.OpeningSpeed());
        break;
    default:
        break;
    }
}

// These doors start moving only when their state is set from elsewhere. The type is tested before
// CloseStep, so a OneWayDoor set to Closing doesn't move at all.
void UpdateCommandedDoor(CGarage& garage) {
    if (garage.state == eGarageState::Opening) {
        garage.StepOpen(garage.OpeningSpeed());
    } else if (garage.state == eGarageState::Closing && garage.type == eGarageType::ScriptDoor && CloseStep(garage)) {
        garage.state = eGarageState::Closed;
    }
}

} // namespace

// Types without a case, such as those with their own update method, pass through with no effect.
void CGarage::UpdateMissionGarage() {
    switch (type) {
    case eGarageType::MissionDropOff:
        UpdateDropOff(*this);
        break;
    case eGarageType::AutomaticDoor:
        UpdateAutomaticDoor(*this);
        break;
    case eGarageType::ParkingGarage:
    case eGarageType::LockUp:
        UpdateParking(*this);
        break;
    case eGarageType::OneWayDoor:
    case eGarageType::ScriptDoor:
        UpdateCommandedDoor(*this);
        break;
    case eGarageType::TargetCarGate:
        UpdateGate(*this);
        break;
    case eGarageType::ShutIn:
        UpdateShutIn(*this);
        break;
    default:
        break;
    }
}
