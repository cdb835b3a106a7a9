// Floating, splashing and drowning.

#include <cmath>

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "effects/TimeCycle.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/particles/ParticlePool.h"
#include "effects/water/WaterSurface.h"
#include "peds/Ped.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/BuoyancyProbe.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"

namespace {

// Lift when wholly under water, as a multiple of the weight.
constexpr float kLivingBuoyancy = 1.1f;
// Being above the living factor, this makes a body rise harder: wholly under water its net upward
// push is 0.8 of its weight, against 0.1 for a living ped.
constexpr float kBodyBuoyancy = 1.8f;

// How deep it is in, told by the speed that the water adds in a time step.
constexpr float kWadingLift = 0.002f;
constexpr float kWaistDeepLift = 0.0032f;
// Past this the water adds more upward speed per step than gravity takes away, so it carries the
// whole weight.
constexpr float kAfloatLift = kGravity;
constexpr float kMouthHeight = 0.6f;

// Raised to the power of the time step, so slowing does not depend on frame length: two steps of 1
// give 0.9 * 0.9 = 0.81, the same as one step of 2.
constexpr float kWaterDrag = 0.9f;
constexpr float kDrowningDamage = 3.0f;
constexpr float kClimbAshoreDamage = 15.0f;
// Lies above the damage itself, so a hit taken in full still leaves more than 5 health.
constexpr float kMinHealthToHurtAshore = 20.0f;

// What follows a splash is shared by all pedestrians; 0 when nothing is due.
uint32_t g_rippleTime = 0;
uint32_t g_sprayTime = 0;

// A burnt-out boat does not count as a deck. `below` is only read once the probe has reported a
// hit, so the probe must stay first in the condition.
bool IsAboveBoat(const CPed& ped) {
    CCollisionContact contact;
    CEntity* below = nullptr;
    return CWorldGrid::ProbeVertical(ped.GetPosition(), ped.GetPosition().z - 3.0f, contact, below,
                                     {.vehicles = true}) &&
           below->IsVehicle() && below->AsVehicle()->IsBoat() && !below->flags.Test(EntityFlag::Scorched);
}

RgbaColour DrawSplashColour() {
    const CVector light =
        gTimeCycle != nullptr ? (gTimeCycle->ambient + gTimeCycle->directional * 0.5f) * 127.5f : CVector();
    return {SaturatingCast<uint8_t>(light.x), SaturatingCast<uint8_t>(light.y), SaturatingCast<uint8_t>(light.z),
            static_cast<uint8_t>(48 + Random_Scaled(48))};
}

// The flag is cleared before the attempt, so each setting of it buys one try. On false the caller
// goes on to treat the ped as still in the water.
bool ClimbAshore(CPed& ped, RgbaColour colour) {
    ped.pedFlags.Clear(PedFlag::MayClimbAshore);
    if (!ped.PlaceOnShore()) {
        return false;
    }
    if (ped.health > kMinHealthToHurtAshore) {
        ped.ApplyWeaponDamage(nullptr, WeaponType::Drowning, HitPart::Torso, HitQuadrant::Front, kClimbAshoreDamage);
    }
    if (ped.pedFlags.Test(PedFlag::Falling)) {
        SetAssocsBlendDelta(ped.GetElementGroup(), {AssocFlag::Partial}, -kInstantBlend);
        ped.pedFlags.Clear(PedFlag::Falling);
    }
    CEffectEmitters::Create(EmitterType::PedSplash, ped.GetPosition() - CVector(0.0f, 0.0f, 0.8f), {}, 50, colour, true,
                            0.0f);
    // Also discards the lift that `ProcessWater` added just before this call.
    ped.moveSpeed = {};
    ped.SetState(ePedState::Idle);
    return true;
}

// Runs once per step while the ped is deep, with damage scaled by the step: a step of 2 costs 6.
// The drag here covers the vertical speed too.
void Drown(CPed& ped) {
    ped.moveSpeed *= std::pow(kWaterDrag, CFrameTimer::timeStep);
    ped.pedFlags.Clear(PedFlag::OnGround);
    ped.pedFlags.Set(PedFlag::Drowning);
    ped.ApplyWeaponDamage(nullptr, WeaponType::Drowning, HitPart::Torso, HitQuadrant::Front,
                          kDrowningDamage * CFrameTimer::timeStep);
}

// Slows a sinking ped in two bands: -0.07 becomes -0.02 quietly, while -0.3 becomes -0.01 with a
// splash. The near-stop also keeps the next step from splashing again.
void BreakFall(CPed& ped, float level, RgbaColour colour) {
    if (ped.moveSpeed.z >= -0.1f) {
        if (ped.moveSpeed.z < -0.04f) {
            ped.moveSpeed.z = -0.02f;
        }
        return;
    }
    ped.moveSpeed.z = -0.01f;
    CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::PedSplash);
    const CVector point(ped.GetPosition().XY() + ped.moveSpeed.XY() * 2.2f, level);
    CEffectEmitters::Create(EmitterType::PedSplash, point, {0.0f, 0.0f, 0.1f}, 200, colour, true, 0.0f);
    g_rippleTime = CFrameTimer::gameTime + 80;
    g_sprayTime = CFrameTimer::gameTime + 100;
}

// Zeroing the time makes the effect fire once. A ripple set for 1080 is not due at 1080 but is at
// 1081, and whichever ped asks first takes it.
bool TakeIfDue(uint32_t& time) {
    const bool due = time != 0 && CFrameTimer::gameTime > time;
    if (due) {
        time = 0;
    }
    return due;
}

void FollowUpSplash(const CVector& surface, RgbaColour colour) {
    if (TakeIfDue(g_sprayTime)) {
        for (int i = 0; i < 4; ++i) {
            const CVector scatter{Random_Between(-0.75f, 0.75f), Random_Between(-0.75f, 0.75f), 0.0f};
            CParticlePool::AddParticleFull(eParticleType::WaterRipple, surface + scatter, {}, colour);
        }
    }
    if (TakeIfDue(g_rippleTime)) {
        CEffectEmitters::Create(EmitterType::Ripple, surface + CVector(0.0f, 0.0f, 0.25f), {}, 1500, colour, true,
                                4.5f);
    }
}

} // namespace

void CPed::ProcessWater() {
    if (inVehicle) {
        return;
    }
    CVector point;
    CVector force;
    const bool floating = CBuoyancyProbe::Process(
        *this, point, force, mass * kGravity * (IsDyingOrDead() ? kBodyBuoyancy : kLivingBuoyancy));
    flags.Set(EntityFlag::Floating, floating);
    if (!floating) {
        return;
    }
    if (IsAboveBoat(*this)) {
        physicsFlags.Clear(PhysicsFlag::InWater);
        return;
    }

    const RgbaColour colour = DrawSplashColour();
    physicsFlags.Set(PhysicsFlag::InWater);
    // Must precede the drag and the fall limits below, which work on the speed that already
    // includes this lift.
    AddMoveForceClamped(force);
    // Force over mass is the speed gained this step. With mass 70, a lift of 0.42 and a step of 1
    // it is 0.006, which passes both the wading and the waist-deep limits.
    const auto liftsMoreThan = [&](float lift) { return force.z / mass > lift * CFrameTimer::timeStep; };
    if (pedFlags.Test(PedFlag::MayClimbAshore) && !IsDyingOrDead() && liftsMoreThan(kWaistDeepLift) &&
        ClimbAshore(*this, colour)) {
        return;
    }

    // Starts at the ped's own height, so if the lookup writes nothing the depth test on the level
    // fails.
    float level = GetPosition().z;
    const bool hasLevel = CWaterSurface::GetWaterLevel(level, true, GetPosition());
    const bool deep = liftsMoreThan(kAfloatLift) || level > GetPosition().z + kMouthHeight;
    if (deep) {
        Drown(*this);
    }
    if (liftsMoreThan(kWadingLift)) {
        // `Drown` has already slowed a deep ped; a second drag would count twice. A wader keeps
        // its vertical speed for `BreakFall` to judge.
        if (!deep) {
            moveSpeed = {moveSpeed.XY() * std::pow(kWaterDrag, CFrameTimer::timeStep), moveSpeed.z};
        }
        BreakFall(*this, level, colour);
    }
    if (hasLevel) {
        FollowUpSplash({GetPosition().XY(), level}, colour);
    }
}
