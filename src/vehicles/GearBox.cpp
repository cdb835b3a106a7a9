/*
 * Turns the gas pedal into drive through a table of speed ranges that the box holds, while the
 * gear and clutch values belong to the caller. `BuildGears` must run before the other two methods,
 * since both read its ranges. `ProcessGear` settles the gear first, then multiplies torque, boost,
 * pedal and time step, and lets the clutch and the gear's top speed cut the result. `ChooseGear`
 * shifts without working out any drive.
 */
#include "vehicles/GearBox.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kStandstillBand = -0.01f; ///< First gear and reverse swap at this speed.
constexpr float kTopGearTorque = 0.4f;
constexpr float kReverseTorque = 1.8f;

struct Boost {
    float force = 1.0f;
    float topSpeed = 1.0f;
    float clutchChange = 1.0f;
};

constexpr Boost BoostOf(eEngineBoost kind) {
    switch (kind) {
    case eEngineBoost::CatchUp:
        return {1.2f, 1.2f, 0.75f};
    case eEngineBoost::Double:
        return {2.0f, 1.0f, 0.5f};
    default:
        return {};
    }
}

/// +1, -1 or 0. The box only crosses between first gear and reverse when the pedal asks for it.
int WantedShift(const CGearBox& box, int gear, float speed, float gasPedal) {
    // Going from reverse to first needs a positive pedal and the way back a negative one. Between
    // forward gears, the shift-up speed lies above the next gear's shift-down speed. So no two
    // gears can pass the box back and forth, and the loop in `ProcessGear` ends.
    const bool inReverse = gear == CGearBox::kReverseGear;
    if (speed > box.gears[gear].changeUpVelocity) {
        return (inReverse && gasPedal <= 0.0f) || gear >= box.numGears ? 0 : 1;
    }
    return inReverse || speed >= box.gears[gear].changeDownVelocity || (gear == 1 && gasPedal >= 0.0f) ? 0 : -1;
}

float TorqueFactor(const CGearBox& box, int gear) {
    if (box.numGears == 1) {
        return kTopGearTorque;
    }
    if (gear == CGearBox::kReverseGear) {
        return kReverseTorque;
    }
    float steepness = 3.0f;
    if ((box.gearFlags & CGearBox::VerySteepTorque) != 0) {
        steepness = 5.0f;
    } else if ((box.gearFlags & CGearBox::SteepTorque) != 0) {
        steepness = 4.0f;
    }
    // With four gears and no flags the factor is 1.6, 0.93, 0.53 and 0.4 from first to fourth. A
    // single gear has returned above, because the divisor here would be 0.
    const float lowness = 1.0f - static_cast<float>(gear - 1) / static_cast<float>(box.numGears - 1);
    return kTopGearTorque + kTopGearTorque * Square(lowness) * steepness;
}

/// 0 at the bottom of the gear's range and 1 at its top.
float PlaceInGear(const CGearBox& box, int gear, float speed) {
    const CGearBox::Gear& range = box.gears[gear];
    // Keeps the result above 0 at standstill: with `maxVelocity` 1.6 and four gears, `idle` is
    // 0.133 and first gear starts at 0.133 / 0.5 = 0.27.
    const float idle = box.maxVelocity / box.numGears * 0.3333f;
    if (gear == 1) {
        return (idle + speed) / (idle + range.changeUpVelocity);
    }
    if (gear == CGearBox::kReverseGear) {
        return (idle - speed) / (idle - range.changeDownVelocity);
    }
    return (speed - range.changeDownVelocity) / (range.changeUpVelocity - range.changeDownVelocity);
}

/// The share of the drive that is left once the gear has run past its top speed.
float OverrunFactor(float speed, float gearTopSpeed) {
    const float excess = gearTopSpeed < 0.0f ? gearTopSpeed - speed : speed - gearTopSpeed;
    // Fades out over 0.05 units: 0.02 past the top leaves 0.6 of the drive.
    return 1.0f - std::clamp(20.0f * excess, 0.0f, 1.0f);
}

} // namespace

void CGearBox::BuildGears() {
    gears = {};
    const float base = maxVelocity / (2.0f * numGears);
    for (int gear = 1; gear <= numGears; ++gear) {
        // For 1.6 and four gears, `base` is 0.2 and the tops are 0.55, 0.9, 1.25 and 1.6. First
        // gear then shifts up above 0.367 and second shifts down below 0.231; the gap stops the
        // box from hunting.
        gears[gear].maxVelocity = base + static_cast<float>(gear) * (maxVelocity - base) / numGears;
        const float previous = gears[gear - 1].maxVelocity;
        const float range = gears[gear].maxVelocity - previous;
        if (gear < numGears) {
            gears[gear].changeUpVelocity = previous + 0.6667f * range;
            gears[gear + 1].changeDownVelocity = previous + 0.42f * range;
        } else {
            gears[gear].changeUpVelocity = maxVelocity;
        }
    }
    // Must follow the loop, which takes the cleared reverse entry's 0 as the bottom of first gear.
    gears[kReverseGear] = {reverseSpeed, kStandstillBand, reverseSpeed};
    gears[1].changeDownVelocity = kStandstillBand;
}

float CGearBox::ProcessGear(float gasPedal, uint8_t& gear, float forwardSpeed, float* clutchPosition,
                            float* clutchSmoothing, bool clutchEngaged, eEngineBoost boostKind) {
    // The negated test also refuses a NaN speed. Gear, clutch and `currentSpeed` then stay
    // untouched.
    if (!(forwardSpeed >= reverseSpeed && forwardSpeed <= maxVelocity)) {
        return 0.0f;
    }
    currentSpeed = forwardSpeed;
    gear = std::min(gear, numGears);
    bool shifted = false;
    while (const int shift = WantedShift(*this, gear, forwardSpeed, gasPedal)) {
        gear = static_cast<uint8_t>(gear + shift);
        shifted = true;
    }

    // A step that shifts gets neither boost nor clutch.
    const Boost boost = shifted ? Boost() : BoostOf(boostKind);
    const float step = CFrameTimer::timeStep;
    float force = TorqueFactor(*this, gear) * boost.force * engineAcceleration * gasPedal * step;
    if (!shifted && clutchPosition != nullptr && clutchSmoothing != nullptr) {
        if (clutchEngaged) {
            // Speeding the engine up takes drive from the wheels.
            const float place = PlaceInGear(*this, gear, forwardSpeed);
            const float change = (place - *clutchPosition) * boost.clutchChange;
            // A rise of 0.2 with inertia 2 gives 0.6, which pulls a smoothing of 1 down to 0.94. A
            // falling place gives 1, so it adds no drive.
            const float share = std::clamp(1.0f - change * engineInertia, 0.1f, 1.0f);
            *clutchSmoothing = 0.85f * *clutchSmoothing + 0.15f * share;
            *clutchPosition = place;
            force *= *clutchSmoothing;
        } else {
            *clutchPosition = std::min(*clutchPosition + std::abs(gasPedal) * 0.1f * step / engineInertia, 1.0f);
            *clutchSmoothing = 0.1f;
        }
    }
    return force * OverrunFactor(forwardSpeed, gears[gear].maxVelocity * boost.topSpeed);
}

void CGearBox::ChooseGear(uint8_t& gear, float speed) {
    currentSpeed = speed;
    gear = std::min(gear, numGears);
    if (speed > gears[gear].changeUpVelocity) {
        if (gear < numGears) {
            ++gear;
        }
    } else if (speed < gears[gear].changeDownVelocity && gear > kReverseGear) {
        --gear;
    }
}
