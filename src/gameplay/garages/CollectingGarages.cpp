// Garages that take cars out of the world: the collectors of wanted models, and the crushers.

#include "gameplay/garages/GarageSystem.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/Stats.h"
#include "frontend/hud/ScreenMessages.h"
#include "frontend/text/Text.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "script/ScriptEngine.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs two state machines over the state of a garage, with targetCar as the link between their
// steps. A collector opens for the player, remembers the wanted car he drives, and closes once he
// has left it inside and walked out; when the door is shut, the model is marked in the shared mask
// and the car destroyed. A crusher catches a car while open, holds it for a moment, lowers its
// arm, pays for the wreck, rests, and raises the arm again. A targetCar that is null at closing
// time means that nothing is taken.
constexpr float kDoorApproachSquared = 64.0f;
constexpr float kPlayerReach = 40.0f;
constexpr float kPlayerOutsideMargin = 2.0f;
constexpr uint8_t kWornOutEngine = 225;
constexpr float kArmSpeed = 0.005f;
constexpr float kArmReleaseAngle = 1.2566371f;
constexpr float kHeldSpeedKept = 0.8f;
constexpr uint32_t kHoldMs = 3000;
constexpr uint32_t kRestMs = 3000;
constexpr uint32_t kCrushMessageMs = 5000;
constexpr uint32_t kCrushCheckMask = 31;
constexpr uint32_t kCrushCheckFrame = 23;
constexpr float kCrushDamage = 300.0f;
constexpr float kRewardPerValueHealth = 0.000002f;
constexpr float kBaseReward = 25.0f;
constexpr float kMaxReward = 125.0f;
constexpr int kSlicesOfPool = 8;

bool IsListedKind(eGarageType type) {
    return type == eGarageType::CollectListed1 || type == eGarageType::CollectListed2;
}

/// A model of the list that the shared mask does not hold yet.
bool IsWanted(const CVehicle* vehicle) {
    if (vehicle == nullptr) {
        return false;
    }
    const int bit = CGarageSystem::CollectModelBit(vehicle->modelIndex);
    // A model outside the list gives a negative bit, which must be ruled out before the shift. Bit
    // 3, for example, tests the value 8 in the mask.
    return bit >= 0 && (CGarageSystem::Mask(CGarageSystem::CollectionMask::Listed) & (1u << bit)) == 0;
}

float DistanceToDoorsSquared(const CGarage& garage, const CVector& position) {
    const CVector2D point = position.XY();
    if (garage.door1 != nullptr || garage.door2 != nullptr) {
        float best = 1.0e30f;
        if (garage.door1 != nullptr) {
            // Measured to where the door stands when closed, so the distance does not change while
            // the door moves.
            best = std::min(best, (point - garage.door1ClosedPosition).LengthSquared());
        }
        if (garage.door2 != nullptr) {
            best = std::min(best, (point - garage.door2ClosedPosition).LengthSquared());
        }
        return best;
    }
    const CVector2D middle = garage.baseCorner.XY() + (garage.side1Direction + garage.side2Direction) * 0.5f;
    // Halving the square widens the reach for a garage without doors: against the limit of 64 the
    // vehicle may be about 11.3 units from this point, where a door allows 8.
    return (point - middle).LengthSquared() * 0.5f;
}

bool IsTakeable(const CVehicle& vehicle) {
    if (vehicle.IsWrecked()) {
        return false;
    }
    if (const CAutomobile* car = vehicle.AsCar()) {
        // An engine status of up to 225 is accepted; a burning engine is refused whatever its
        // status. A vehicle that is neither car nor bike falls through to false.
        return car->damageState.GetEngineStatus() <= kWornOutEngine && car->engineFireTimer == 0.0f;
    }
    if (const CBike* bike = vehicle.AsBike()) {
        return !bike->bikeFlags.Test(BikeFlag::OnFire) && bike->engineFireTimer == 0.0f;
    }
    return false;
}

void UpdateClosedCollector(CGarage& garage) {
    if (CScriptEngine::IsOnMission()) {
        return;
    }
    const CPlayerPed* player = GetCurrentPlayerPed();
    // A player who is not fully outside gets the door opened in any kind of collector, with or
    // without a car, so he cannot stay shut in.
    if (player != nullptr && !garage.IsEntityOutside(*player, 0.0f)) {
        garage.state = eGarageState::Opening;
    }
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    // The car must be within 8 units (64 squared) and below the garage's top, so one passing
    // overhead does not open the door. Mission vehicles do not open it either.
    if (vehicle != nullptr && DistanceToDoorsSquared(garage, vehicle->GetPosition()) < kDoorApproachSquared &&
        vehicle->GetPosition().z < garage.topHeight && IsListedKind(garage.type) && IsWanted(vehicle) &&
        vehicle->creationType != eVehicleCreationType::Mission) {
        garage.state = eGarageState::Opening;
    }
    garage.targetCar = nullptr;
}

void UpdateOpenCollector(CGarage& garage) {
    CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    // Once he gets out, playerVehicle is null and this test fails, so the target stays the last
    // wanted car he drove. The check for taking it, below, depends on that.
    if (IsListedKind(garage.type) && IsWanted(playerVehicle)) {
        garage.targetCar = playerVehicle;
    }
    const CVector player = GetCurrentPlayerPosition();
    const CVector2D centre = garage.rectangle.Centre();
    // A square reaching 40 units to either side of the centre, not a circle, and closed off above
    // but not below.
    const bool near = std::abs(player.x - centre.x) < kPlayerReach && std::abs(player.y - centre.y) < kPlayerReach &&
                      player.z <= garage.topHeight;
    if (!near) {
        garage.state = eGarageState::Closing;
        // With the target dropped, the closing that follows shuts an empty garage and destroys
        // nothing.
        garage.targetCar = nullptr;
        return;
    }
    const CPlayerPed* ped = GetCurrentPlayerPed();
    CVehicle* target = garage.targetCar;
    // The player must be on foot and clear of the garage by the margin before the door moves, with
    // the car inside and still fit to take. Otherwise the garage stays open and asks again at the
    // next update.
    if (target != nullptr && playerVehicle == nullptr && ped != nullptr && garage.IsEntityInside(*target, 0.0f) &&
        garage.IsEntityOutside(*ped, kPlayerOutsideMargin) && IsTakeable(*target)) {
        CGarageSystem::HoldPlayerControls(garage, false);
        garage.state = eGarageState::Closing;
        gCamera.RequestFrontOfPlayer();
    }
}

void UpdateClosingCollector(CGarage& garage) {
    CVehicle* target = garage.targetCar;
    if (target != nullptr) {
        garage.PushOtherCarsOut(target);
    }
    if (garage.StepClose(garage.ClosingSpeed())) {
        garage.state = eGarageState::Closed;
        CGarageSystem::PlayDoorSound(false);
        if (target != nullptr) {
            const int bit = CGarageSystem::CollectModelBit(target->modelIndex);
            if (IsListedKind(garage.type) && bit >= 0) {
                // Marked when the door is fully shut and not when closing starts, so a closing
                // that is broken off leaves the model wanted.
                CGarageSystem::Mask(CGarageSystem::CollectionMask::Listed) |= 1u << bit;
            }
            // The garage lets go of the car before it is destroyed, so it is not left holding a
            // vehicle that is gone.
            garage.targetCar = nullptr;
            target->DestroyWithOccupants();
        }
    }
    // Whatever ended this closing, the player gets his controls back with the door shut.
    if (garage.state != eGarageState::Closing && garage.controlsHeld) {
        CGarageSystem::ReleasePlayerControls(garage);
    }
    garage.PlaceDoors();
}

float RewardMultiplier() {
    const float score = gStats.activityScores[0];
    // The limits themselves belong to the lower step: 20 gives 1, 25 and 30 give 4, 31 gives 8.
    return score > 30.0f ? 8.0f : score > 20.0f ? 4.0f : 1.0f;
}

void CatchCars(CGarage& garage) {
    CFixedPool<CVehicle>& pool = *CPools::VehiclePool;
    const int32_t count = pool.GetCapacity();
    const auto slice = static_cast<int32_t>(CFrameTimer::frameCounter % kSlicesOfPool);
    // Each frame looks at an eighth of the pool, so a full pass takes eight frames. With 100
    // slots, slice 0 covers 1 to 11, slice 1 covers 12 to 24 and slice 7 covers 87 to 99.
    const int32_t first = std::max(count * slice / kSlicesOfPool, 1);
    const int32_t last = count * (slice + 1) / kSlicesOfPool - 1;
    for (int32_t index = first; index <= last; ++index) {
        CVehicle* vehicle = pool.GetAt(index);
        if (vehicle != nullptr && (vehicle->IsCar() || vehicle->IsBike()) && garage.IsEntityInside(*vehicle, 0.0f)) {
            // The loop does not stop at a find, so of several vehicles inside, the last one in the
            // slice becomes the target.
            garage.targetCar = vehicle;
            garage.catchTime = CFrameTimer::gameTime;
            garage.state = eGarageState::CrusherHolding;
        }
    }
}

void Crush(CGarage& garage, CVehicle& target) {
    // Taken while the vehicle still exists; the handle stays behind as the record of what was
    // crushed.
    CGarageSystem::crushedCarHandle = CPools::GetVehicleHandle(&target);
    const float value =
        target.handling != nullptr ? static_cast<float>(static_cast<uint32_t>(target.handling->value)) : 0.0f;
    // Health 1,000 and value 20,000 give 40 + 25 = 65. The cap of 125 applies before the
    // multiplier, so the payment can reach 1,000. A vehicle without handling data still earns the
    // base 25.
    const float reward = std::trunc(std::min(target.health * value * kRewardPerValueHealth + kBaseReward, kMaxReward));
    const auto money = static_cast<int32_t>(reward * RewardMultiplier());
    GetCurrentPlayerInfo().money += money;
    MessageNumbers numbers = kNoMessageNumbers;
    numbers[0] = money;
    CScreenMessages::AddMessageWithNumber(CText::LookupGlobal("CRUSHED"), kCrushMessageMs, 1, numbers);
    garage.targetCar = nullptr;
    target.DestroyWithOccupants();
    ++gStats.carsCrushed;
    garage.state = eGarageState::CrusherResting;
    garage.timer = CFrameTimer::gameTime + kRestMs;
    CGarageSystem::PlayDoorSound(false);
}

void LowerArm(CGarage& garage) {
    CVehicle* target = garage.targetCar;
    // The car may be gone before the arm is down; the arm then goes back up and nothing is paid.
    if (target == nullptr) {
        garage.state = eGarageState::Opening;
        return;
    }
    garage.doorPosition = std::max(garage.doorPosition - kArmSpeed * CFrameTimer::timeStep, 0.0f);
    // The arm starts near pi/2, about 1.571, and sinks 0.005 per time step. It passes the release
    // angle after some 63 steps and lies flat after about 314. Until the release angle the car is
    // merely slowed, to 0.8 of its speed per step.
    if (garage.doorPosition >= kArmReleaseAngle) {
        const float kept = std::pow(kHeldSpeedKept, CFrameTimer::timeStep);
        target->moveSpeed = target->moveSpeed * kept;
    } else {
        target->flags.Clear(EntityFlag::Collidable);
        // Gravity goes off together with collision, because a car that no longer collides would
        // otherwise drop through the floor while the arm passes into it.
        target->physicsFlags.Clear(PhysicsFlag::Gravity);
        target->moveSpeed = {0.0f, 0.0f, 0.0f, 1.0f};
    }
    if (garage.doorPosition <= 0.0f) {
        Crush(garage, *target);
    }
    garage.PlaceCrusherArm();
}

void RaiseArm(CGarage& garage) {
    garage.doorPosition = std::min(garage.doorPosition + kArmSpeed * CFrameTimer::timeStep, CGarage::kHalfPi);
    if (garage.doorPosition >= CGarage::kHalfPi) {
        // CatchCars runs in the Open state, so a car that drives in under the rising arm is not
        // caught until the arm is fully up.
        garage.state = eGarageState::Open;
        CGarageSystem::PlayDoorSound(true);
    }
    garage.PlaceCrusherArm();
}

void HurtPlayerUnderArm(const CGarage& garage) {
    CPlayerPed* player = GetCurrentPlayerPed();
    // True in one frame out of 32, such as 23, 55 and 87, so the heavy damage does not land in
    // every frame.
    if ((CFrameTimer::frameCounter & kCrushCheckMask) != kCrushCheckFrame || player == nullptr) {
        return;
    }
    const CVector position = GetCurrentPlayerPosition();
    const CRect2D& r = garage.rectangle;
    if (position.x > r.left && position.x < r.right && position.y > r.top && position.y < r.bottom &&
        position.z > garage.baseCorner.z - 1.0f && position.z < garage.topHeight) {
        player->ApplyWeaponDamage(nullptr, WeaponType::HitByVehicle, HitPart::Torso, HitQuadrant::Front, kCrushDamage);
    }
}

} // namespace

void CGarage::UpdateCollecting() {
    switch (state) {
    case eGarageState::Closed:
        UpdateClosedCollector(*this);
        break;
    case eGarageState::Open:
        UpdateOpenCollector(*this);
        break;
    case eGarageState::Closing:
        UpdateClosingCollector(*this);
        break;
    case eGarageState::Opening:
        if (IsListedKind(type) && IsWanted(GetCurrentPlayerVehicle())) {
            // The closed state clears the target, so the car that made the door open is picked up
            // again here while the door moves.
            targetCar = GetCurrentPlayerVehicle();
        }
        StepOpen(OpeningSpeed());
        break;
    default:
        break;
    }
}

void CGarage::UpdateCrusher() {
    switch (state) {
    case eGarageState::Open:
        if (CPools::VehiclePool != nullptr) {
            CatchCars(*this);
        }
        break;
    case eGarageState::CrusherHolding:
        if (targetCar == nullptr) {
            state = eGarageState::Opening;
        } else if (CFrameTimer::gameTime - catchTime > kHoldMs) {
            state = eGarageState::Closing;
        }
        break;
    case eGarageState::Closing:
        LowerArm(*this);
        break;
    case eGarageState::CrusherResting:
        if (CFrameTimer::gameTime > timer) {
            state = eGarageState::Opening;
        }
        break;
    case eGarageState::Opening:
        RaiseArm(*this);
        break;
    default:
        break;
    }
    // Runs after the switch in whatever state the crusher is, so standing inside its bounds hurts
    // even while the arm is up.
    HurtPlayerUnderArm(*this);
}
