/*
 * Decides each frame whether a car floats, wades, sinks or drives, and lets its wheels stand on a
 * water surface. The buoyancy probe picks the path: without lift the car is treated as on land,
 * and with lift it is slowed, pushed up, perhaps drowned, and given its splash. FindGroundOnWater
 * writes the water surface into the wheel contacts, and the land path reads that mark to throw up
 * spray. The two splash times belong to the whole file, not to a car, so a new splash replaces
 * what was still to come from an earlier one.
 */
#include "audio/SoundFrontEnd.h"
#include "audio/device/SampleManager.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Cheats.h"
#include "effects/TimeCycle.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/particles/ParticlePool.h"
#include "effects/water/WaterSurface.h"
#include "peds/Ped.h"
#include "vehicles/BuoyancyProbe.h"
#include "vehicles/automobile/Automobile.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Compared with the height of the car's up vector, so a car passes until it leans by about 84
// degrees.
constexpr float kUprightEnough = 0.1f;
constexpr float kMaxSinkSpeed = 0.1f;
constexpr float kMaxEntrySpeed = 0.2f;
constexpr float kFadingHealth = 30.0f; ///< The radio fades as the driver's health falls below this.

// What follows the last car's splash; 0 once it has been shown.
uint32_t rippleTime = 0;
uint32_t foamTime = 0;

// The two flags change together here. The physics flag is also the one that sets off the toy car
// in CheckRemoteDetonation.
void SetSinking(CAutomobile& car, bool sinking) {
    car.physicsFlags.Set(PhysicsFlag::InWater, sinking);
    car.stateFlags.Set(VehicleStateFlag::Drowning, sinking);
}

void SprayFromWheel(CAutomobile& car, const CCollisionContact& contact) {
    const CVector point = contact.point + car.GetUp() * 0.3f;
    const CVector velocity = car.GetPointSpeed(point - car.GetPosition());
    const float speed = velocity.Length2D();
    if (speed <= 0.05f) {
        return;
    }
    // Slow wheels make much finer spray: a speed of 0.1 gives a size of 0.025, but 0.2 gives 0.15.
    // The cap of 0.6 is reached at a speed of 0.8.
    const float size = std::min(speed * (speed < 0.15f ? 0.25f : 0.75f), 0.6f);
    const CVector2D thrown = (velocity + car.GetRight() * speed).XY();
    const float rise = speed * 0.2f * car.GetRight().z;
    const auto rotationSpeed = SaturatingCast<int16_t>(Random_Between(0.0f, 10.0f));
    const auto angle = SaturatingCast<int16_t>(Random_Between(0.0f, 90.0f));
    CParticlePool::AddParticleFull(eParticleType::WheelSplash, point, {thrown * -0.1f, rise * -0.5f},
                                   {155, 155, 185, 196},
                                   {.size = size, .rotationSpeed = rotationSpeed, .angle = angle, .startFrame = 1});
    CParticlePool::AddParticleFull(eParticleType::TyreSmoke, point, {thrown * -0.12f, rise * -0.6f},
                                   {255, 255, 255, 255}, {.size = size});
    // The sound is asked for only on every sixteenth frame, while the particles come on each call.
    if (CFrameTimer::frameCounter % 16 == 0) {
        CSoundFrontEnd::AddEntityEvent(car.audioHandle, eSoundEvent::HullSplash, speed * 2000.0f);
    }
}

void DriveOnLand(CAutomobile& car) {
    SetSinking(car, false);
    car.flags.Clear(EntityFlag::Floating);
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        if (car.springRatio[wheel] < 1.0f && car.wheelContacts[wheel].surfaceB == SurfaceKind::Water) {
            SprayFromWheel(car, car.wheelContacts[wheel]);
        }
    }
}

/// `immersion` is the lift as a share of the car's weight.
bool IsSinking(const CAutomobile& car, float immersion, bool rotorDrowned) {
    // The cheat outranks everything below, even a drowned rotor, but only for the player's car and
    // only while it is roughly upright.
    if (CCheats::waterDrivingOn && car.status == EntityStatus::Player && car.GetUp().z > kUprightEnough) {
        return false;
    }
    const bool wading = std::ranges::all_of(car.springRatio, [](float ratio) { return ratio < 1.0f; });
    // With all four wheels on the ground, a car at 0.8 of its weight still wades; with one wheel
    // free it sinks. Above 1.0 it sinks in either case.
    return rotorDrowned || immersion > 1.0f || (immersion > 0.6f && !wading);
}

void DrownOccupants(CAutomobile& car) {
    car.ForEachOccupant([&car](CPed& ped) {
        ped.flags.Set(EntityFlag::Floating);
        // The flag spares other occupants but never the player. The damage equals the time step,
        // so drowning takes equally long at high and low frame rates.
        if (ped.IsPlayer() || !car.autoFlags.Test(AutoFlag::OccupantsCannotDrown)) {
            ped.ApplyWeaponDamage(nullptr, WeaponType::Drowning, HitPart::None, HitQuadrant::Front,
                                  CFrameTimer::timeStep);
        }
    });
    if (car.driver && car.driver->health < kFadingHealth) {
        // The saturating cast stops the fade at 0; a plain cast would turn 3 - 4 into 255 and
        // bring the radio back at full volume.
        CSampleManager::SetMusicFadeVolume(SaturatingCast<uint8_t>(CSampleManager::GetMusicFadeVolume() - 4));
    }
}

void Splash(CAutomobile& car, bool wide) {
    const CVector direction(0.0f, 0.0f, Random_Between(0.15f, 0.45f));
    // Without a time cycle (no level yet) the spray is dark, as at night.
    const CVector light =
        gTimeCycle != nullptr ? (gTimeCycle->ambient + gTimeCycle->directional * 0.5f) * 114.75f : CVector();
    const RgbaColour colour = RgbaColour::FromLevels(light, static_cast<uint8_t>(128 + Random_Scaled(64)));
    const auto splashAt = [&](const CVector& point) {
        CEffectEmitters::Create(EmitterType::CarSplash, point, direction, 75, colour, true, 0.0f);
    };
    splashAt(car.GetPosition());
    // The ripples follow 60 ms after the splash and the foam 300 ms after it; FollowUpSplash shows
    // them when their time has come.
    rippleTime = CFrameTimer::gameTime + 60;
    foamTime = CFrameTimer::gameTime + 300;
    if (wide) {
        const CVector side = CrossProduct(car.GetForward(), {0.0f, 0.0f, 1.0f});
        splashAt(car.GetPosition() + side);
        splashAt(car.GetPosition() - side);
    }
    // The water breaks the fall: downward speed is limited to 0.2, while upward speed stays as it
    // is.
    car.moveSpeed.z = std::max(car.moveSpeed.z, -kMaxEntrySpeed);
    CSoundFrontEnd::AddEntityEvent(car.audioHandle, eSoundEvent::VehicleSplash);
}

void FollowUpSplash(const CAutomobile& car) {
    const auto isDue = [](uint32_t time) { return time != 0 && CFrameTimer::gameTime >= time; };
    const CVector& position = car.GetPosition();
    float level = position.z;
    CWaterSurface::GetWaterLevel(level, false, position);
    // A time that is due but fails the level test is not cleared, so it is tried again on the next
    // call.
    if (isDue(rippleTime) && level != 0.0f) {
        rippleTime = 0;
        for (int i = 0; i < 4; ++i) {
            const float x = position.x + Random_Between(-2.5f, 2.5f);
            const float y = position.y + Random_Between(-2.5f, 2.5f);
            CParticlePool::AddParticle(eParticleType::WaterRipple, {x, y, level + 1.0f}, {});
        }
    }
    if (isDue(foamTime) && level >= 0.0f) {
        foamTime = 0;
        CEffectEmitters::Create(EmitterType::Ripple, {position.XY(), level + 0.5f}, {}, 2500, {}, true, 6.5f);
    }
}

} // namespace

void CAutomobile::UpdateInWater() {
    CVector point;
    CVector lift;
    if (!CBuoyancyProbe::Process(*this, point, lift, buoyancy)) {
        DriveOnLand(*this);
        return;
    }
    flags.Set(EntityFlag::Floating);
    const float gravity = physicsFlags.Test(PhysicsFlag::Heavy) ? kGravity / 3.0f : kGravity;
    // The lift is an impulse for the whole step, so the weight is multiplied by the step as well.
    // The floor of 0.5 keeps the divisor away from zero on very short steps.
    const float immersion = lift.z / (mass * gravity * std::max(CFrameTimer::timeStep, 0.5f));
    // At an immersion of 1 and a time step of 2, the car keeps 0.95 squared, or about 0.90, of its
    // speed. The floor of zero matters above an immersion of 20, where a negative base could make
    // the power undefined.
    const float speedKept = std::pow(std::max(1.0f - 0.05f * immersion, 0.0f), CFrameTimer::timeStep);
    moveSpeed *= speedKept;
    turnSpeed *= speedKept;

    const bool rotorInWater = handling->Has(HandlingFlag::Heli) && RotorSpeed() > kFlyingRotorSpeed;
    if (rotorInWater) {
        // The water holds on to a helicopter's skids, and stops its rotor once it is too deep.
        const float grip = std::max(immersion * 8.0f, 1.0f);
        AddMoveForceClamped(lift * (-2.0f / grip));
        AddTurnForceAtPoint(lift * (-1.0f / grip), point);
        // In shallow water the step ends here, without the upward lift, the sinking test or the
        // splash.
        if (immersion <= 0.9f) {
            return;
        }
        // The flag above was worked out before the rotor stops, so this call still counts it as
        // drowned and makes the wide splash. On the next call the speed of zero fails the test.
        RotorSpeed() = 0.0f;
    }
    AddMoveForceClamped(lift);
    AddTurnForceAtPoint(lift, point);

    const bool sinking = IsSinking(*this, immersion, rotorInWater);
    SetSinking(*this, sinking);
    if (sinking) {
        moveSpeed.z = std::max(moveSpeed.z, -kMaxSinkSpeed);
        DrownOccupants(*this);
    }
    // A sinking car has just been limited to this very speed, so the second test can pass only for
    // a car that does not sink yet. A drowned rotor splashes at any speed.
    if (rotorInWater || (immersion > 0.3f && moveSpeed.z < -kMaxSinkSpeed)) {
        Splash(*this, rotorInWater);
    }
    FollowUpSplash(*this);
}

void CAutomobile::FindGroundOnWater() {
    const CCollisionArray<CCollisionLine>& lines = GetColModel().lines;
    if (GetUp().z < kUprightEnough || lines.size() < CarWheel::Count) {
        return;
    }
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        const CVector top = matrix.TransformPoint(lines[wheel].start);
        const CVector bottom = matrix.TransformPoint(lines[wheel].end);
        CCollisionContact& contact = wheelContacts[wheel];
        // A wheel without contact gets a ground far below, so that water at ordinary heights
        // counts as above it.
        const float ground = springRatio[wheel] < 1.0f ? contact.point.z : -100.0f;
        float level = 0.0f;
        if (!CWaterSurface::GetWaterLevel(level, false, bottom) || level <= ground || level <= bottom.z - 1.0f) {
            continue;
        }
        // With the line's top at 2 and its bottom at 1, water at 1.25 gives a ratio of 0.75. Water
        // up to 1 below the bottom gives just under 1: the wheel counts as touching, but its
        // spring carries almost nothing. Water above the top gives 0.
        springRatio[wheel] = level <= bottom.z ? 0.99999f : std::max((top.z - level) / (top.z - bottom.z), 0.0f);
        contact.point = {Lerp(top, bottom, springRatio[wheel]).XY(), level};
        contact.normal = {0.0f, 0.0f, 1.0f};
        // This mark makes DriveOnLand throw up spray from the wheel.
        contact.surfaceB = SurfaceKind::Water;
    }
}
