#include "support/PlayDriver.h"

#include "base/MathUtil.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "support/GameFixture.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>

namespace test {
namespace {

constexpr float kStepsPerSecond = 50.0f; ///< Of the physics, in which speeds are given.
constexpr float kCruiseSpeed = 13.0f;    ///< Metres a second on a straight.
constexpr float kCorneringSpeed = 6.0f;
constexpr float kSharpTurn = 0.6f;      ///< Radians off course at which the car slows for a corner.
constexpr float kSteeringGain = 2.5f;   ///< Full lock at this many radians off course, inverted.
constexpr float kArrivalSlowing = 0.7f; ///< Metres a second less for each metre nearer the last point.
constexpr float kSpeedMargin = 2.0f;    ///< Above the wanted speed before the brake goes on.
constexpr float kStuckSpeed = 0.5f;
constexpr int kStuckFrames = 45;
constexpr int kReverseFrames = 40;
constexpr float kStillSpeed = 0.05f;

float HeadingTowards(CVector2D from, CVector2D to) {
    return (to - from).Heading();
}

float SpeedOf(const CVehicle& vehicle) {
    return vehicle.moveSpeed.Length() * kStepsPerSecond;
}

bool MovesForwards(const CVehicle& vehicle) {
    return DotProduct(vehicle.moveSpeed, vehicle.GetForward()) > 0.0f;
}

} // namespace

bool PlayDriver::GetIntoNearbyVehicle(int maxFrames) {
    game.Press(Desktop::Button::Y);
    return game.StepUntil([] { return GetCurrentPlayerVehicle() != nullptr; }, maxFrames);
}

bool PlayDriver::DriveThrough(std::span<const CVector2D> route, float radius, int maxFrames) {
    size_t next = 0;
    for (int frame = 0; frame < maxFrames && next < route.size(); ++frame) {
        const CVehicle* vehicle = GetCurrentPlayerVehicle();
        if (vehicle == nullptr) {
            Release();
            return false;
        }
        const float distance = (route[next] - vehicle->GetPosition().XY()).Length();
        if (distance < radius) {
            ++next;
            continue;
        }
        const bool last = next + 1 == route.size();
        const float speed = last ? std::min(kCruiseSpeed, distance * kArrivalSlowing + 1.0f) : kCruiseSpeed;
        SteerTowards(route[next], speed);
        game.Step();
    }
    return next == route.size() && StopVehicle();
}

bool PlayDriver::StopVehicle(int maxFrames) {
    game.SetStick(0.0f, 0.0f);
    for (int frame = 0; frame < maxFrames; ++frame) {
        const CVehicle* vehicle = GetCurrentPlayerVehicle();
        if (vehicle == nullptr) {
            break;
        }
        if (SpeedOf(*vehicle) < kStillSpeed) {
            Release();
            return true;
        }
        // Held on a standing car the brake would reverse it.
        Hold(false, MovesForwards(*vehicle));
        game.Step();
    }
    Release();
    return false;
}

void PlayDriver::Release() {
    game.SetStick(0.0f, 0.0f);
    Hold(false, false);
}

void PlayDriver::Hold(bool accelerate, bool brake) {
    if (accelerate != accelerating) {
        game.Post(Desktop::ButtonEvent{Desktop::Button::A, accelerate});
        accelerating = accelerate;
    }
    if (brake != braking) {
        game.Post(Desktop::ButtonEvent{Desktop::Button::X, brake});
        braking = brake;
    }
}

void PlayDriver::SteerTowards(CVector2D point, float speed) {
    const CVehicle& vehicle = *GetCurrentPlayerVehicle();
    const float offCourse =
        WrapRadiansClamped(HeadingTowards(vehicle.GetPosition().XY(), point) - vehicle.GetHeading());
    const float steer = std::clamp(-offCourse * kSteeringGain, -1.0f, 1.0f);
    const float now = SpeedOf(vehicle);

    if (reverseFrames > 0) {
        // Backing out: the wheels turn the other way.
        --reverseFrames;
        game.SetStick(-steer, 0.0f);
        Hold(false, true);
        return;
    }
    stuckFrames = accelerating && now < kStuckSpeed ? stuckFrames + 1 : 0;
    if (stuckFrames > kStuckFrames) {
        stuckFrames = 0;
        reverseFrames = kReverseFrames;
    }
    const float wanted = std::abs(offCourse) > kSharpTurn ? std::min(speed, kCorneringSpeed) : speed;
    game.SetStick(steer, 0.0f);
    Hold(now<wanted, now> wanted + kSpeedMargin && MovesForwards(vehicle));
}

} // namespace test
