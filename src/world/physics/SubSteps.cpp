/*
 * Decides into how many sub-steps a body's move is divided, so that fast bodies do not jump past
 * what they should hit. The body's type picks the rule, which divides the travel of this time step
 * by a stride and rounds up. Peds and vehicles have rules of their own, while objects choose a
 * fineness by the way they respond to collisions. Nothing is changed on the body.
 */
#include "world/physics/SubSteps.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "peds/Ped.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>

namespace {

struct Fineness {
    float minTravelSquared = 0.0f; ///< A shorter move is not divided.
    float stepsPerUnit = 0.0f;
};

// The steps per unit are the inverse of a stride: 0.3 here, 0.15 for fine and 0.09 for finest. A
// coarse move of 0.7 gives 2.33, hence 3 steps.
constexpr Fineness kCoarse = {0.09f, 3.3333333f};
constexpr Fineness kFine = {0.0225f, 6.6666665f};
constexpr Fineness kFinest = {0.009f, 11.111111f};

constexpr int kMinPedSteps = 2;
constexpr int kMinCarriedPlayerSteps = 4;

// The longest travel of a vehicle between two tests, in world units.
constexpr float kPlayerVehicleStride = 0.3f;
constexpr float kVehicleStride = 0.4f;
/// With fewer sub-steps, a test of the whole move would save nothing.
constexpr int kMinStepsForWholeMove = 3;
constexpr float kBikeTravelMargin = 1.5f;

int RoundUpSteps(float steps) {
    // Saturating before the clamp keeps a huge speed from overflowing the integer. No travel at
    // all still gives one step.
    return std::clamp(SaturatingCast<int>(std::ceil(steps)), 1, SubStepPlan::kMaxCount);
}

bool IsFastEnough(float speedSquared, const Fineness& fineness) {
    return Square(CFrameTimer::timeStep) * speedSquared >= fineness.minTravelSquared;
}

SubStepPlan PlanForPed(const CPed& ped) {
    const float travel = ped.moveSpeed.Length() * std::abs(CFrameTimer::timeStep);
    if (ped.IsPlayer()) {
        // A player standing on another entity gets more steps even when its own speed is low.
        const int least = ped.ground.entity != nullptr ? kMinCarriedPlayerSteps : kMinPedSteps;
        const int count = std::max(RoundUpSteps(travel * kFine.stepsPerUnit), least);
        // Contact with something static doubles the count: a travel of 0.5 needs 4 steps, or 8
        // when touching, up to the maximum.
        return {.count =
                    std::min(ped.flags.Test(EntityFlag::TouchingStatic) ? count * 2 : count, SubStepPlan::kMaxCount)};
    }
    if (!IsFastEnough(ped.moveSpeed.LengthSquared(), kCoarse)) {
        return {};
    }
    // A travel of just 0.3 would round to a single step, so the minimum raises it to 2.
    return {.count = std::max(RoundUpSteps(travel * kCoarse.stepsPerUnit), kMinPedSteps), .doubleElasticity = true};
}

bool TravelsLessThanItsSize(const CVehicle& vehicle) {
    const float step = CFrameTimer::timeStep;
    // Turned into the vehicle's own axes, since the box is measured along those.
    const CVector speed = RotateVectorByTranspose(vehicle.moveSpeed, vehicle.matrix);
    const CVector size = vehicle.GetColModel().boundingBox.Size();
    // The largest share of the box crossed along one axis. Below 1, the box at the end of the move
    // still overlaps the one at its start.
    float travel = std::max(
        {std::abs(speed.x) * step / size.x, std::abs(speed.y) * step / size.y, std::abs(speed.z) * step / size.z});
    if (vehicle.GetHandlingClass() == eHandlingClass::Bike) {
        // A bike passes only while it travels less than two thirds of its size.
        travel *= kBikeTravelMargin;
    }
    return travel < 1.0f;
}

SubStepPlan PlanForVehicle(const CVehicle& vehicle) {
    const float stride = vehicle.status == EntityStatus::Player ? kPlayerVehicleStride : kVehicleStride;
    // A travel of 1 gives 4 steps for the player's vehicle and 3 for others, enough for either to
    // try the whole move first if it is also short for its size.
    const int count = RoundUpSteps(vehicle.moveSpeed.Length() * CFrameTimer::timeStep / stride);
    return {.count = count, .tryWholeMoveFirst = count >= kMinStepsForWholeMove && TravelsLessThanItsSize(vehicle)};
}

SubStepPlan PlanForSpeed(float speedSquared, const Fineness& fineness) {
    if (!IsFastEnough(speedSquared, fineness)) {
        return {};
    }
    return {.count = RoundUpSteps(std::abs(CFrameTimer::timeStep) * fineness.stepsPerUnit * std::sqrt(speedSquared))};
}

/// The ends of a falling pole move much faster than its middle.
float FasterEndSpeedSquared(const CObject& pole) {
    const CBox3D& box = pole.GetColModel().boundingBox;
    // A pole that turns at 0.1 about its position, with an end 5 units away, moves there at 0.5
    // even if its own move speed is zero.
    return std::max(pole.GetPointSpeed(pole.GetUp() * box.max.z).LengthSquared(),
                    pole.GetPointSpeed(pole.GetUp() * box.min.z).LengthSquared());
}

SubStepPlan PlanForObject(const CObject& object) {
    // Temporary objects are never divided, however fast they are.
    if (object.ownerKind == ObjectOwnerKind::Temporary) {
        return {};
    }
    switch (object.specialResponse) {
    case CollisionResponseKind::Pole:
        return PlanForSpeed(FasterEndSpeedSquared(object), kCoarse);
    case CollisionResponseKind::Small:
    case CollisionResponseKind::FencePart:
        return PlanForSpeed(object.moveSpeed.LengthSquared(), kFine);
    case CollisionResponseKind::Thrown:
        return PlanForSpeed(object.moveSpeed.LengthSquared(), kFinest);
    default:
        return PlanForSpeed(object.moveSpeed.LengthSquared(), kCoarse);
    }
}

} // namespace

SubStepPlan PlanSubSteps(const CPhysical& body) {
    switch (body.type) {
    case EntityType::Ped:
        return PlanForPed(*body.AsPed());
    case EntityType::Vehicle:
        return PlanForVehicle(*body.AsVehicle());
    case EntityType::Object:
        return PlanForObject(*body.AsObject());
    default:
        return {};
    }
}
