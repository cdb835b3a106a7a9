/*
 * Supplies the control steps that cars and bikes share: pedals, falling asleep, waiting for moving
 * ground, leaving overlaps, headlights and pad vibration. Each is a separate stage that leaves its
 * result in the vehicle's fields and flags, and the caller puts them in order. Pedal input has to
 * be read before the held-controls check, which overrides it. The rest test reads the collision
 * results that skipping the physics clears, so it has to come first.
 */
#include "vehicles/WheeledVehicle.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/sky/WeatherCycle.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "traffic/TrafficManager.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>

namespace {

/// Below all three of these a vehicle counts as standing.
struct RestLimits {
    float moveSpeed;
    float turnSpeed;
    float distance;
};
constexpr RestLimits kAbandonedRest{0.003f, 0.0009f, 0.005f};
constexpr RestLimits kWreckedRest{0.006f, 0.0015f, 0.015f};
constexpr uint8_t kStepsToRest = 10;

constexpr int kMaxOverlapRetries = 5;
constexpr float kPedalRange = 255.0f;
constexpr int kHardPress = 151;
constexpr float kMaxHeldSpeed = 0.28f; ///< While the player has no control.

/// Drivers switch over one by one, during the hours of dusk and dawn.
bool IsNightFor(uint16_t seed, int dawnHour) {
    // A seed of 100 gives minute 36: the lights come on at 20:37 and go off at 36 minutes past the
    // dawn hour. Values of 60 to 63 lie beyond any clock minute, so those drivers wait until 21:00
    // and stay lit for the whole dawn hour.
    const int ownMinute = seed % 64;
    return CGameClock::HourInRange(21, dawnHour) ||
           (CGameClock::hours == dawnHour && ownMinute > CGameClock::minutes) ||
           (CGameClock::hours == 20 && ownMinute < CGameClock::minutes);
}

} // namespace

void CWheeledVehicle::ForgetWheelContact(const CEntity* entity) {
    // Goes through all the lines, since several wheels may stand on the same entity.
    for (WatchedPtr<CEntity>& ground : wheelGroundEntity) {
        if (ground.Get() == entity) {
            ground = nullptr;
        }
    }
}

void CWheeledVehicle::HoldBrakes() {
    vehicleFlags.Set(VehicleFlag::Handbrake);
    gasPedal = 0.0f;
    brakePedal = 1.0f;
}

void CWheeledVehicle::ReadPedals(const CPad& pad, float reverseStrength) {
    const int accelerate = pad.AccelerateValue();
    const int brake = pad.BrakeValue();
    // Full brake alone with a `reverseStrength` of 0.5 gives -0.5. Rolling forwards, that becomes
    // a brake of 0.5; standing, it becomes a gas pedal of -0.5, which reverses.
    const float push =
        static_cast<float>(accelerate - brake) / kPedalRange * (accelerate < brake ? reverseStrength : 1.0f);
    const float speed = ForwardSpeed();
    // The small margin lets a braking vehicle change over to reversing, as the signs need not
    // agree at a standstill.
    const bool standing = std::abs(speed) < 0.01f;
    if (standing && accelerate >= kHardPress && brake >= kHardPress) {
        gasPedal = static_cast<float>(accelerate) / kPedalRange;
        brakePedal = static_cast<float>(brake) / kPedalRange;
        // Only ever set here, so the caller must clear it before each reading.
        burnoutInput = true;
    } else if (standing || (speed >= 0.0f) == (push >= 0.0f)) {
        gasPedal = push;
        brakePedal = 0.0f;
    } else {
        gasPedal = 0.0f;
        brakePedal = std::abs(push);
    }
}

void CWheeledVehicle::StopIfControlsAreHeld() {
    if (!forceStop && CPad::Player().ControlsEnabled()) {
        return;
    }
    HoldBrakes();
    if (CPlayerPed* player = GetCurrentPlayerPed()) {
        player->MakeWay();
    }
    // Scales the vector, so the direction is kept: a speed of 0.56 is halved to 0.28.
    if (const float speed = moveSpeed.Length(); speed > kMaxHeldSpeed) {
        moveSpeed *= kMaxHeldSpeed / speed;
    }
}

bool CWheeledVehicle::ComeToRest(bool mayRest) {
    const RestLimits& limits = IsWrecked() ? kWreckedRest : kAbandonedRest;
    const float step = CFrameTimer::timeStep;
    // A vehicle with exactly no speed, no collision test and contact at its last line skips both
    // the motion test and the wait.
    const bool still =
        !stateFlags.Test(VehicleStateFlag::CollisionTested) && moveSpeed.IsZero() && prevSpringRatio.back() != 1.0f;
    averageMoveSpeed = (moveSpeed + averageMoveSpeed) * 0.5f;
    averageTurnSpeed = (turnSpeed + averageTurnSpeed) * 0.5f;
    if (!mayRest) {
        restCounter = 0;
        return false;
    }
    const bool moving = averageMoveSpeed.LengthSquared() > Square(limits.moveSpeed * step) ||
                        averageTurnSpeed.LengthSquared() > Square(limits.turnSpeed * step) ||
                        distanceMoved >= limits.distance;
    const bool pushed = damageImpulse > 0.0f && damageEntity && damageEntity->IsPed();
    if (!still && (moving || pushed)) {
        restCounter = 0;
        return false;
    }
    ++restCounter;
    // Otherwise it takes eleven quiet calls in a row, and any movement or a push from a ped starts
    // the count again.
    if ((!still && restCounter <= kStepsToRest) || CTrafficManager::IsInNoRestArea(GetPosition().x, GetPosition().y)) {
        return false;
    }
    // Held at 10, so the next quiet call reaches 11 and rests at once, and the `uint8_t` does not
    // wrap during a long rest.
    restCounter = std::min(restCounter, kStepsToRest);
    moveSpeed = turnSpeed = {};
    return true;
}

bool CWheeledVehicle::WaitsForMovingGround() {
    for (const WatchedPtr<CEntity>& ground : wheelGroundEntity) {
        if (!ground) {
            continue;
        }
        stateFlags.Set(VehicleStateFlag::OnMovingGround);
        // The second pass never postpones, so vehicles standing on each other cannot wait without
        // end.
        if (ground->flags.Test(EntityFlag::Moved) && !CWorldGrid::secondControlPass) {
            flags.Set(EntityFlag::ControlPostponed);
            return true;
        }
    }
    return false;
}

void CWheeledVehicle::SkipPhysics() {
    numTouched = 0;
    flags.Clear({EntityFlag::FrictionApplied, EntityFlag::Moved, EntityFlag::ControlPostponed, EntityFlag::Collided,
                 EntityFlag::TouchingStatic});
    // A leftover impulse from a ped would look like a new push to `ComeToRest` and keep the
    // vehicle awake.
    damageImpulse = 0.0f;
    damageEntity = nullptr;
    damagePiece = 0;
    stateFlags.Clear({VehicleStateFlag::CollisionTested, VehicleStateFlag::EngineRevving});
    moveFriction = turnFriction = {};
}

void CWheeledVehicle::FreeFromOverlaps() {
    const CMatrix start = matrix;
    flags.Clear({EntityFlag::FrictionApplied, EntityFlag::Stuck, EntityFlag::Moved, EntityFlag::ControlPostponed,
                 EntityFlag::TouchingStatic});
    distanceMoved = 0.0f;
    physicsFlags.Clear({PhysicsFlag::PairExcluded, PhysicsFlag::BeingShifted});
    AdvancePosition();
    AdvanceRotation();
    // Each try starts from the saved position, so the steps do not add up. After five retries the
    // last position stands, and the vehicle is marked as moved either way.
    for (int retries = 0; CheckCollisionInOwnSectors() && retries < kMaxOverlapRetries; ++retries) {
        matrix = start;
        matrix.WriteAttached();
        AdvancePosition();
        AdvanceRotation();
    }
    flags.Set(EntityFlag::Moved);
    flags.Clear(EntityFlag::Stuck);
}

void CWheeledVehicle::SwitchHeadlights(int dawnHour, float wetWeather) {
    constexpr float kUnseenDistance = 100.0f;
    // The seed sets each vehicle's own threshold: 10000 needs a gloom above 0.2, and 40000 one
    // above 0.8.
    const float gloomNeeded = static_cast<float>(randomSeed) * 0.00002f;
    const bool wanted =
        IsNightFor(randomSeed, dawnHour) || CWeatherCycle::fogginess > gloomNeeded || wetWeather > gloomNeeded;
    if (status == EntityStatus::Abandoned) {
        const CVector offset = GetPosition() - gCamera.GetPosition();
        // Abandoned vehicles are never switched on here, and go dark only out of view. The
        // distance is the sum of both axes, so 60 and 50 count as 110.
        if (!wanted && std::abs(offset.x) + std::abs(offset.y) > kUnseenDistance) {
            vehicleFlags.Clear(VehicleFlag::LightsOn);
        }
    } else if (!IsWrecked()) {
        vehicleFlags.Set(VehicleFlag::LightsOn, wanted);
    }
}

float CWheeledVehicle::RaiseRumble(float rumble, SurfaceKind ground) {
    // A line on rougher ground raises the level only from well below its own.
    struct Roughness {
        float level;
        float raisesFromBelow;
    };
    Roughness rough{0.0f, 0.0f};
    switch (ground) {
    case SurfaceKind::Gravel:
    case SurfaceKind::Water:
    case SurfaceKind::Foliage:
        rough = {0.3f, 0.2f};
        break;
    case SurfaceKind::Mud:
        rough = {0.2f, 0.1f};
        break;
    case SurfaceKind::Grass:
        rough = {0.1f, 0.05f};
        break;
    default:
        break;
    }
    // Feed each line's result into the next call. Gravel lifts 0.1 to 0.3 but leaves 0.2 alone, so
    // the order of the lines can matter.
    return rumble < rough.raisesFromBelow ? rough.level : rumble;
}

void CWheeledVehicle::VibratePad(float bump, float rumble) const {
    // Heavier vehicles shake less. At speed 0.2 and mass 1600 the scale is 50, so a bump of 1
    // gives a strength of 150.
    const float scale = 400000.0f * moveSpeed.Length() / mass;
    const float strength =
        bump > 0.0f ? std::min(bump * scale + 100.0f, 250.0f) : std::min(rumble * scale + 40.0f, 150.0f);
    // Stronger shakes are shorter: a strength of 150 from a bump lasts 133 per unit of time step.
    // The added 100 or 40 keeps the divisor above zero.
    const float duration = CFrameTimer::timeStep * (bump > 0.0f ? 20000.0f : 5000.0f) / strength;
    CPad::StartVibration(0, SaturatingCast<int16_t>(duration), SaturatingCast<uint8_t>(strength));
}
