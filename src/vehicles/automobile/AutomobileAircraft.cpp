// The aircraft that are built on a car's body.

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Cheats.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/particles/ParticlePool.h"
#include "effects/water/RotorWash.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <cmath>

namespace {

// Flies helicopters and other airborne cars, fires the gunship's weapons and brings down crashing
// craft. The rotor has no fields of its own for speed and angle: they live in the rear wheels'
// spin and rotation values. The flight update picks one mode per call and speeds the rotor up or
// slows it down. The rotor update then turns that speed into blade angles, which the blade sound
// compares with the angle at which it last played.
constexpr int kMainRotorPart = CarPart::Bonnet;
constexpr int kUpAxis = 3;
constexpr float kCuttingRotorSpeed = 0.015f;
constexpr float kRotorSlowDown = 0.0005f; ///< For each frame.
constexpr uint32_t kRocketIntervalMs = 350;
constexpr uint32_t kCannonIntervalMs = 60;

bool IsRestingOnWater(const CAutomobile& craft) {
    const CVector& speed = craft.moveSpeed;
    // True only while all four wheels count as grounded, the craft floats, the controls are idle
    // and it moves at most 0.02 along each axis. Flight control is then held back even at full
    // rotor speed, until an input or some drift breaks one of these conditions.
    return craft.wheelsOnGround == CarWheel::Count && craft.flags.Test(EntityFlag::Floating) &&
           CPad::Player().AccelerateValue() == 0 && CPad::Player().VehicleGunY() <= 1 &&
           std::max({std::abs(speed.x), std::abs(speed.y), std::abs(speed.z)}) <= 0.02f;
}

void PowerRotor(CAutomobile& craft) {
    const bool isToy = IsToyHeliModel(craft.modelIndex);
    float& speed = craft.RotorSpeed();
    // The limit is checked before the step is added, so the speed can end slightly over it. At
    // 0.001 a call, a full-size rotor needs about 150 calls from rest to pass the flying speed of
    // 0.15; a toy needs about 50. In water the speed is held, not lowered.
    if (!craft.physicsFlags.Test(PhysicsFlag::InWater) && speed < CAutomobile::kFullRotorSpeed) {
        speed += isToy ? 0.003f : 0.001f;
    }
    if (speed > CAutomobile::kFlyingRotorSpeed && !IsRestingOnWater(craft)) {
        craft.FlyingControl(isToy ? eFlightModel::ToyRotor : eFlightModel::Rotor);
    }
    const SceneFrame* rotor = craft.partFrames[kMainRotorPart];
    // The blades cut from 0.015, a tenth of the flying speed, so they already hit things while the
    // craft stands on the ground. The rotor's frame is stored in the bonnet's slot.
    if (speed > kCuttingRotorSpeed && rotor != nullptr) {
        const float damageFactor = isToy ? 0.9f : (craft.modelIndex == FixedModel::Gunship ? 0.5f : 1.0f);
        craft.RotorBladeHitTest(rotor->localMatrix.position, craft.matrix, kUpAxis, isToy ? 0.72f : 6.15f,
                                damageFactor);
    }
}

void WindDownRotor(CAutomobile& craft) {
    craft.vehicleFlags.Clear(VehicleFlag::EngineOn);
    // A wreck's rotor stops at once. Otherwise a fixed amount comes off per call, so a rotor at
    // 0.22 takes about 440 calls to stop.
    craft.RotorSpeed() = craft.IsWrecked() ? 0.0f : std::max(craft.RotorSpeed() - kRotorSlowDown, 0.0f);
}

/// A slow rotor is heard blade by blade, as each one sweeps past the camera.
void SoundBladePass(CAutomobile& craft) {
    constexpr float kEarshot = 20.0f;
    const SceneFrame* rotor = craft.partFrames[kMainRotorPart];
    const CVector fromCamera = craft.GetPosition() - gCamera.GetPosition();
    // The sound needs a full-size rotor within the speed window, less than 20 units from the
    // camera, whose stored angle is more than 30 degrees from the last one sounded. That last
    // condition keeps one sweep from being heard several times.
    if (IsToyHeliModel(craft.modelIndex) || craft.RotorSpeed() <= 0.0044f || craft.RotorSpeed() >= 0.154f ||
        rotor == nullptr || fromCamera.LengthSquared() >= Square(kEarshot) ||
        std::abs(craft.rotorSoundAngle - craft.MainRotorAngle()) <= kPi / 6.0f) {
        return;
    }
    // True when the rotor's right axis lies within about 18 degrees of the line to the camera. The
    // absolute value lets either end of that axis count.
    if (std::abs(DotProduct(craft.matrix.RotateVector(rotor->localMatrix.right), fromCamera.Normalised())) > 0.95f) {
        CSoundFrontEnd::AddEntityEvent(craft.audioHandle, eSoundEvent::RotorBladePass);
        craft.rotorSoundAngle = craft.MainRotorAngle();
    }
}

void FallOutOfSky(CAutomobile& craft) {
    const float step = CFrameTimer::timeStep;
    const CVector& position = craft.GetPosition();
    craft.AddMoveForceClamped({0.0f, 0.0f, -2.0f * step});
    craft.turnSpeed.z -= 0.002f * step;
    craft.turnSpeed.x -= 0.0002f * step;
    CParticlePool::AddParticleFull(eParticleType::EngineSmoke, craft.matrix.TransformPoint({0.0f, -10.0f, 0.0f}), {},
                                   {84, 84, 84, 255}, {.size = 0.7f, .lifetimeMs = 3000});
    // The fall ends near a building or below height 0. Setting the scorched flag stops the caller
    // from coming here again, so there is one explosion per crash.
    if (CWorldGrid::FindEntityTouchingSphere(position, 10.0f, &craft, {.buildings = true}) != nullptr ||
        position.z < 0.0f) {
        CExplosionList::Add(&craft, nullptr, eExplosionType::CarBlast, position);
        craft.flags.Set(EntityFlag::Scorched);
    }
}

void FireRockets(CAutomobile& craft) {
    // Backward flight counts as 0, so the pods are only ever shifted forwards. At a forward speed
    // of 0.5 and a time step of 1 they move from 1.0 to 1.5 ahead of the centre.
    const float forwardSpeed = std::max(DotProduct(craft.moveSpeed, craft.GetForward()), 0.0f);
    // The launcher exists for this call only, so its rounds are not carried over and nothing is
    // used up between shots.
    CWeaponSlot launcher;
    launcher.Init(WeaponType::RocketLauncher, 100);
    for (const float side : {2.5f, -2.5f}) {
        const CVector pod = craft.matrix.TransformPoint({side, 1.0f + forwardSpeed * CFrameTimer::timeStep, -0.5f});
        launcher.FireProjectile(&craft, pod, 0.0f);
    }
}

void FireCannon(CAutomobile& craft) {
    // The craft's movement is in world space, so it is added after the muzzle has been
    // transformed.
    const CVector muzzle = craft.matrix.TransformPoint({0.0f, 4.8f, -1.3f}) + craft.moveSpeed * CFrameTimer::timeStep;
    CWeaponSlot cannon;
    cannon.Init(WeaponType::HeliCannon, 5000);
    cannon.FireInstantHit(&craft, muzzle);
    AddGunfireParticle(&craft, muzzle, {0.0f, 0.1f}, 0.025f);
}

} // namespace

void CAutomobile::AddRotorWash() const {
    const bool spinning =
        IsAnyOf(status, EntityStatus::Player, EntityStatus::Physics) && RotorSpeed() > kIdleRotorSpeed;
    // A helicopter in the simple state stirs the air whatever its rotor speed; under the player or
    // physics it must turn faster than idle.
    if (handling->Has(HandlingFlag::Heli) && (status == EntityStatus::Simple || spinning)) {
        CRotorWash::AddSource(GetPosition(), CRotorWash::Kind::Rotor);
    }
}

void CAutomobile::UpdateFlight() {
    const bool flown = IsAnyOf(status, EntityStatus::Player, EntityStatus::Physics, EntityStatus::RemoteControlled);
    const bool moving = flown && CFrameTimer::timeStep > 0.0f && !moveSpeed.IsZero();
    const bool isHeli = handling->Has(HandlingFlag::Heli);
    // The order of these branches sets the priority. With the flying-cars cheat on, a moving
    // helicopter is flown as a plane and its rotor is neither powered nor slowed in that call.
    // Standing still, it falls through to the normal rotor branch.
    if (moving && modelIndex == FixedModel::WingedCar) {
        FlyingControl(eFlightModel::WingedCar);
    } else if (moving && CCheats::flyingCarsOn) {
        FlyingControl(eFlightModel::Plane);
    } else if (isHeli && flown) {
        PowerRotor(*this);
    } else if (isHeli) {
        WindDownRotor(*this);
    }
    if (isHeli) {
        SoundBladePass(*this);
    }
}

void CAutomobile::UpdateGunshipWeapons() {
    if (modelIndex != FixedModel::Gunship || status != EntityStatus::Player) {
        return;
    }
    const uint32_t sinceLastShot = CFrameTimer::gameTime - timeLastFired;
    // Rockets come first, but a trigger held before they are ready falls through to the cannon.
    // Both share one timer: 100 ms after a shot, only the cannon can fire, and doing so restarts
    // the rockets' wait of 350 ms.
    if (CPad::Player().VehicleGunPressed() && sinceLastShot > kRocketIntervalMs) {
        FireRockets(*this);
    } else if (CPad::Player().HandbrakeHeld() && sinceLastShot > kCannonIntervalMs) {
        FireCannon(*this);
    } else {
        // Leaves before the sound and the timer, so a call without a shot does not delay the next
        // one.
        return;
    }
    CSoundFrontEnd::AddEntityEvent(audioHandle, eSoundEvent::WeaponFired);
    timeLastFired = CFrameTimer::gameTime;
}

void CAutomobile::UpdateRotorsAndCrash() {
    constexpr float kTailRotorGearing = -2.3f;
    if (!handling->Has(HandlingFlag::Heli)) {
        return;
    }
    if (autoFlags.Test(AutoFlag::Crashing) && !flags.Test(EntityFlag::Scorched)) {
        FallOutOfSky(*this);
    }
    const float turn = RotorSpeed() * CFrameTimer::timeStep;
    MainRotorAngle() = std::fmod(MainRotorAngle() + turn, kTwoPi);
    // The tail turns 2.3 times as fast and the other way: a main turn of 0.22 gives it -0.506.
    // `fmod` keeps the sign of its input, so this angle runs down towards minus two pi, not up
    // from 0.
    TailRotorAngle() = std::fmod(TailRotorAngle() + kTailRotorGearing * turn, kTwoPi);
}
