// A boat's step of a frame: floating, the propeller and rudder, the keel, spray, damage and the anchor.
#include "vehicles/Boat.h"

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Cheats.h"
#include "control/camera/Camera.h"
#include "effects/TimeCycle.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/particles/ParticlePool.h"
#include "effects/water/WaterSurface.h"
#include "gameplay/RemoteVehicle.h"
#include "gameplay/weapons/WeaponSlot.h"
#include "peds/Ped.h"
#include "peds/SpeechPhrase.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/BuoyancyProbe.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Up.z is the cosine of the tilt, so -0.6 means leaning about 127 degrees or more. Past it the
// player loses the controls, and a floating boat starts to drown its driver.
constexpr float kCapsizedUpZ = -0.6f;
// Taken once per update while the boat is scorched, so the buoyancy halves in about 69 updates.
constexpr float kWreckSinkShare = 0.99f;
constexpr uint32_t kSirenPauseMs = 4500;
constexpr float kCollisionDamageFrom = 25.0f;
constexpr float kSpeechDamage = 60.0f;
constexpr float kSmokeHealth = 460.0f;
constexpr float kHeavySmokeHealth = 391.0f;
constexpr float kSmokeCameraRange = 200.0f;
constexpr float kBurnMsPerStep = 20.0f;
// At 20 ms for each time step the fire lasts 250 time steps before the boat blows up.
constexpr float kBurnOutMs = 5000.0f;
constexpr float kFarAbandoned = 150.0f;
constexpr float kMapEdge = 1900.0f;
constexpr float kSprayRange = 70.0f;
constexpr float kSprayHeight = 3.0f;
constexpr float kWakeFrom = 0.05f; ///< Of throttle or of speed, in units per time step.

// The first colour goes to foam and to the splash on entering the water, the second to the water
// splash particles.
struct SprayColours {
    RgbaColour a;
    RgbaColour b;
};

// Spray has to match the light of the hour, so both colours are mixed from the time cycle. With an
// ambient part of 0.4 and a directional part of 0.6 the first gives (0.4 + 0.3) * 127.5 = 89.
// Without a time cycle the lights count as zero and the colours are black.
SprayColours MakeSprayColours() {
    const CVector l1 = gTimeCycle != nullptr ? gTimeCycle->ambient : CVector();
    const CVector l2 = gTimeCycle != nullptr ? gTimeCycle->directional : CVector();
    const CVector l3 = gTimeCycle != nullptr ? gTimeCycle->objectAmbient : CVector();
    const auto level = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f)); };
    const CVector a = (l1 + l2 * 0.5f) * 127.5f;
    const CVector b = (l3 + l2 * 0.85f) * 229.5f;
    return {{level(a.x), level(a.y), level(a.z), static_cast<uint8_t>(160 + Random_Below(36))},
            {level(b.x), level(b.y), level(b.z), static_cast<uint8_t>(Random_Below(64) - 60)}};
}

// Relies on live points standing before spent ones: the first timer that runs out ends the scan,
// and its index becomes the new count. If no timer has run out, the count stays as it was.
void AgeWake(CBoat& boat) {
    for (int k = 0; k < CBoat::kMaxWakePoints; ++k) {
        float& timer = boat.wakeTimers[static_cast<size_t>(k)];
        if (timer > 0.0f) {
            timer -= CFrameTimer::timeStep;
        }
        if (timer <= 0.0f) {
            timer = 0.0f;
            boat.wakeCount = static_cast<uint16_t>(k);
            return;
        }
    }
}

void SoundPoliceSiren(CBoat& boat) {
    if (boat.modelIndex != FixedModel::PoliceBoat) {
        return;
    }
    const CPlayerPed* player = GetCurrentPlayerPed();
    const CVehicle* playerVehicle = GetCurrentPlayerVehicle();
    const eDrivingMission mission = boat.drivingAI.mission;
    // The range test leans on the order of the enumerators, so a mission inserted between these
    // two counts as a chase too.
    const bool chasing =
        (mission >= eDrivingMission::RamPlayerByRoad && mission <= eDrivingMission::BlockPlayerDirect) ||
        mission == eDrivingMission::PoliceBoatChase;
    if (player == nullptr || player->wanted.level <= 0 || playerVehicle == nullptr || !playerVehicle->IsBoat() ||
        !chasing || CFrameTimer::gameTime < boat.timeNextSiren) {
        return;
    }
    CSoundFrontEnd::AddEntityEvent(boat.audioHandle, eSoundEvent::BoatLoudspeaker);
    // The random part keeps several police boats from calling out in step; the pause runs from 4.5
    // to about 8.6 seconds.
    boat.timeNextSiren = CFrameTimer::gameTime + kSirenPauseMs + static_cast<uint32_t>(Random_Below(4096));
}

/// False when nothing more happens to the boat in this frame.
bool ControlByStatus(CBoat& boat) {
    switch (boat.status) {
    case EntityStatus::Player:
        boat.anchored = false;
        // Forgetting the heading makes HoldAnchor record a new one the next time the boat is
        // anchored.
        boat.anchorHeading = CBoat::kNoAnchorHeading;
        // An overturned boat ignores its player but still returns true, so it goes on floating,
        // drowning and burning.
        if (boat.GetUp().z >= kCapsizedUpZ) {
            boat.ProcessPlayerControls(0);
            if (boat.modelIndex == FixedModel::PoliceBoat) {
                CWeaponSlot::BoatGunsControl(boat);
            }
            if (CRemoteVehicle::fixedStepMode != 1) {
                CWeaponSlot::DriveByFromBoat(boat);
            }
        }
        return true;
    case EntityStatus::Simple:
        boat.anchored = false;
        CDrivingAI::Update(boat);
        // The qualified call runs just the base step; an unqualified one would come back into
        // CBoat::UpdateControl. Float does not run for this status, so the two water flags are set
        // by hand below.
        boat.CPhysical::UpdateControl();
        boat.waterFlags.Set({BoatWaterFlag::Floating, BoatWaterFlag::PropellerInWater});
        return false;
    case EntityStatus::Physics:
        boat.anchored = false;
        CDrivingAI::Update(boat);
        CDrivingAI::ProcessPhysicsControl(boat);
        return true;
    case EntityStatus::Abandoned:
    case EntityStatus::Wrecked: {
        boat.waterFlags.Set({BoatWaterFlag::Floating, BoatWaterFlag::PropellerInWater});
        boat.steerAngle = 0.0f;
        boat.vehicleFlags.Clear(VehicleFlag::Handbrake);
        boat.gasPedal = 0.0f;
        boat.brakePedal = 0.9f;
        // Far from the player's focus point a boat without a driver at work is frozen: clearing
        // both speeds keeps it from drifting on once its updates stop here.
        if ((GetCurrentPlayerFocusPoint() - boat.GetPosition()).Length() > kFarAbandoned) {
            boat.moveSpeed = {};
            boat.turnSpeed = {};
            return false;
        }
        return true;
    }
    default:
        return true;
    }
}

// Only the part of the impulse above 25 costs health. A scaled impulse of 65 takes 40 * 0.35 = 14
// from the player's boat, 10 from another, and a third of that if the boat is armoured. Boats
// already burning lose nothing here, as the burn timer decides their end.
void TakeCollisionDamage(CBoat& boat) {
    const float d = boat.damageImpulse * boat.handling->collisionDamageMultiplier;
    if (d <= kCollisionDamageFrom || boat.IsWrecked() || boat.health < CVehicle::kBurningHealth) {
        return;
    }
    float factor = boat.status == EntityStatus::Player ? -0.35f : -0.25f;
    if (boat.vehicleFlags.Test(VehicleFlag::Armoured)) {
        factor /= 3.0f;
    }
    if (boat.status != EntityStatus::Player && d > kSpeechDamage && boat.driver) {
        boat.driver->RequestSpeech(SpeechPhrase::AnnoyedDriver);
    }
    boat.health += (d - kCollisionDamageFrom) * factor;
    // A collision alone does not destroy the boat. Health stops at 1 and the other party is
    // remembered, so that SmokeAndBurn can name it to BlowUp when the fire has run its time.
    if (boat.health <= 0.0f) {
        boat.health = 1.0f;
        boat.fireCulprit = boat.damageEntity.Get();
    }
}

// Offsets in the boat's own space: x to the right, y towards the bow, z up. The caller has to
// transform them into the world.
CVector EnginePoint(const CBoat& boat) {
    switch (boat.modelIndex) {
    case FixedModel::WorkBoat:
        return {-2.1f, -2.0f, 0.6f};
    case FixedModel::SpeedBoat:
        return {0.4f, -2.4f, 0.8f};
    default:
        return {-1.5f, -0.5f, 1.2f};
    }
}

// Works in stages as health falls: steam at 460 or less, added smoke below 391, and flames with a
// running burn timer below the burning limit.
void SmokeAndBurn(CBoat& boat) {
    const CVector camera = gCamera.GetPosition();
    // The range is a square around the camera, so 190 units off on both axes still counts.
    // Returning here also stops the burn timer, so a boat out of range does not burn down.
    if (boat.health > kSmokeHealth || boat.IsWrecked() ||
        std::fabs(camera.x - boat.GetPosition().x) > kSmokeCameraRange ||
        std::fabs(camera.y - boat.GetPosition().y) > kSmokeCameraRange) {
        return;
    }
    const CVector engine = boat.matrix.TransformPoint(EnginePoint(boat));
    CVector velocity = boat.moveSpeed * 0.8f;
    // The smoke drifts to the side on which EnginePoint puts the engine: left for the work boat
    // and the default, right for the speed boat.
    if (boat.modelIndex == FixedModel::WorkBoat) {
        velocity += boat.GetRight() * -0.07f;
    } else if (boat.modelIndex == FixedModel::SpeedBoat) {
        velocity += boat.GetRight() * 0.05f;
        velocity.z += 0.2f * boat.moveSpeed.z;
    } else {
        velocity += boat.GetRight() * -0.08f;
    }
    if (boat.health < CVehicle::kBurningHealth) {
        CParticlePool::AddParticle(eParticleType::Flame, engine, {0.0f, 0.0f, 0.01125f + Random_Float() * 0.07875f},
                                   {.size = 0.9f});
        const CVector jitter{Random_Between(-0.5625f, 0.5625f), Random_Between(-0.5625f, 0.5625f),
                             Random_Between(0.5625f, 2.25f)};
        CParticlePool::AddParticle(eParticleType::EngineSmokeThick, engine + jitter, velocity);
        boat.burnTime += CFrameTimer::timeStep * kBurnMsPerStep;
        if (boat.burnTime > kBurnOutMs) {
            boat.BlowUp(boat.fireCulprit.Get());
        }
    }
    // Steam shows only below a speed of 0.5 units per time step, and on odd frames to halve the
    // particles.
    if (boat.moveSpeed.LengthSquared() < 0.25f && (CFrameTimer::frameCounter & 1) != 0) {
        CParticlePool::AddParticle(eParticleType::EngineSteam, engine, velocity);
        if (boat.health < kHeavySmokeHealth) {
            CParticlePool::AddParticle(eParticleType::EngineSmoke, engine, velocity * 1.25f);
        }
    }
}

bool IsUpright(const CBoat& boat) {
    return boat.GetUp().z > 0.0f;
}

// Sets the flags on which the rest of Float depends, so it has to run before the propeller, the
// bow lift and the damping.
void UpdateFloating(CBoat& boat, const CVector& force) {
    // The limit scales with mass and time step, so a hull that barely touches the water is not
    // taken as floating. For a mass of 2000 and a step of 1 the upward force must exceed 1.6.
    const bool floating = force.z > boat.mass * 0.0008f * CFrameTimer::timeStep;
    boat.waterFlags.Set(BoatWaterFlag::Floating, floating);
    boat.physicsFlags.Set(PhysicsFlag::InWater, floating);
    const bool capsized = floating && boat.GetUp().z < kCapsizedUpZ;
    // Written on each call, so the flag also goes away when the boat rights itself or leaves the
    // water.
    boat.stateFlags.Set(VehicleStateFlag::Drowning, capsized);
    if (capsized && boat.driver) {
        boat.driver->flags.Set(EntityFlag::Floating);
        // Using the time step as the damage makes the driver drown at the same pace at any frame
        // rate.
        boat.driver->ApplyWeaponDamage(nullptr, WeaponType::Drowning, HitPart::None, HitQuadrant::Front,
                                       CFrameTimer::timeStep);
    }
}

// Raises the hull as it gains speed under forward throttle. The lift grows with the square of the
// speed but is capped in proportion to mass, so a fast boat cannot be thrown out of the water by
// this term alone.
void LiftBow(CBoat& boat, const CVector& force) {
    const CBoatHandlingData& data = *boat.boatHandling;
    if (boat.gasPedal <= 0.05f) {
        return;
    }
    const float step = CFrameTimer::timeStep;
    const float lift =
        std::min(boat.gasPedal * 0.5f * boat.moveSpeed.LengthSquared() * step * force.z * data.bowLiftFactor,
                 data.bowLiftLimit * 0.008f * boat.mass * step);
    const CVector push = boat.GetUp() * lift;
    boat.AddMoveForceClamped(push);
    // A positive bowLiftOffset moves the point of attack behind the centre of buoyancy, so the
    // same push also pitches the boat.
    boat.AddTurnForceAtPoint(push, boat.buoyancyPoint - boat.GetForward() * data.bowLiftOffset);
}

// Share of the steering angle that still works, from 0 to 1. With a forward speed of 0.5 and a
// tractionBias of 0.8 the loss is 0.4 and the result 0.6; the handbrake halves the loss and gives
// 0.8. Boats not driven by the player keep full steering.
float RudderEfficiency(const CBoat& boat) {
    if (boat.status != EntityStatus::Player) {
        return 1.0f;
    }
    float loss = boat.ForwardSpeed() * boat.handling->tractionBias;
    if (boat.vehicleFlags.Test(VehicleFlag::Handbrake)) {
        loss *= 0.5f;
    }
    return std::clamp(1.0f - loss, 0.0f, 1.0f);
}

/// Foam and splash from one point; the propeller throws the foam first, the bow the splash.
void Spray(const CVector& point, const CVector& velocity, const SprayColours& colours, bool splashFirst) {
    if (splashFirst) {
        CParticlePool::AddParticleFull(eParticleType::WaterSplash, point, velocity, colours.b);
    }
    CParticlePool::AddParticleFull(eParticleType::WaterFoam, point, velocity, colours.a);
    if (!splashFirst) {
        CParticlePool::AddParticleFull(eParticleType::WaterSplash, point, velocity, colours.b);
    }
}

void Thrust(CBoat& boat, const CVector& p, float immersion, float s, bool beached, const SprayColours& colours) {
    const CBoatHandlingData& data = *boat.boatHandling;
    const float steer = std::fabs(boat.steerAngle);
    // With s at zero the push runs straight ahead. A positive s pushes the stern to the right,
    // which swings the bow left; negative throttle reverses the whole vector.
    CVector thrust = boat.matrix.RotateVector({-std::sin(-s), std::cos(s), -steer}) *
                     (immersion * 40.0f * boat.gasPedal * boat.handling->gearBox.engineAcceleration * boat.mass);
    if (thrust.z > 0.2f) {
        thrust.z = 0.2f + (1.2f - thrust.z) * (1.2f - thrust.z);
    }
    if (beached) {
        // Reversing off a beach gets five times the horizontal push, and no downward part that
        // would press the hull into the ground.
        if (boat.gasPedal < 0.0f) {
            thrust = {thrust.x * 5.0f, thrust.y * 5.0f, std::max(thrust.z, 0.0f)};
        }
        boat.AddMoveForceClamped(thrust);
    } else {
        boat.AddMoveForceClamped(thrust);
        boat.AddTurnForceAtPoint(thrust, p - boat.GetPosition() - boat.GetUp() * data.thrustPointDepth);
        // Leans the boat into the sideways part of the thrust: with a positive tractionMultiplier
        // a push to the right presses the right side down.
        const float roll = -boat.handling->tractionMultiplier * DotProduct(boat.GetRight(), thrust);
        boat.AddTurnForceAtPoint(boat.GetUp() * roll, boat.GetRight());
    }
    const bool drivenForward = boat.gasPedal > 0.0f && boat.status != EntityStatus::Player;
    if (drivenForward && boat.IsVisibleAndOnScreen() && (CFrameTimer::frameCounter & 1) != 0 &&
        (p - gCamera.GetPosition()).Length() < kSprayRange * gCamera.m_lodMultiplier) {
        // The foam leaves against the thrust, at 0.14 of its size, with a small fixed rise.
        CVector velocity = thrust * (-0.04f * 3.5f);
        velocity.z = 0.015f;
        Spray(p, velocity, colours, false);
    }
}

// Lets a boat that coasts, or runs on little throttle, still answer the rudder. At half throttle
// or more the steered thrust does this alone.
void RudderDrag(CBoat& boat, const CVector& p, float immersion, float s, float e) {
    const float gas = boat.gasPedal;
    if (std::fabs(gas) >= 0.5f) {
        return;
    }
    float v = std::min(boat.ForwardSpeed() * boat.handling->tractionLoss, boat.turnMass * 0.01f);
    if (std::fabs(gas) > 0.01f) {
        // The effect fades as the throttle opens. For the player a throttle of 0.2 gives 0.35 *
        // 1.3 = 0.455, while just under 0.5 only about 0.065 is left. The next line gives the
        // result the direction of the throttle instead of that of the motion.
        v *= (0.55f - std::fabs(gas)) * (boat.status == EntityStatus::Player ? 1.3f : 2.5f);
        v = std::copysign(v, gas);
    }
    const CVector side = boat.matrix.RotateVector({-v * std::sin(-s), 0.0f, 0.0f}) * immersion;
    boat.AddTurnForceAtPoint(side, p - boat.GetPosition());
    boat.AddMoveForceClamped(side);
    // A rudder that has no grip left turns the boat no more.
    if (e > 0.0f) {
        // s already holds the factor e, so dividing by e nearly restores the full angle: a
        // steering angle of 0.4 with e at 0.5 gives sin(0.2) / 0.5, about 0.397.
        const float yaw = std::max(CFrameTimer::timeStep, 0.5f) * v * std::sin(-s) * -0.75f / e;
        boat.AddTurnForceAtPoint(boat.GetUp() * yaw, boat.GetRight());
    }
}

void Propeller(CBoat& boat, bool beached, const SprayColours& colours) {
    if (boat.stateFlags.Test(VehicleStateFlag::Drowning)) {
        return;
    }
    const float speed = boat.moveSpeed.Length2D();
    // An idle boat at rest leaves here before the water test, so its PropellerInWater flag keeps
    // the last value.
    if (std::fabs(boat.gasPedal) <= 0.05f && speed <= 0.01f) {
        return;
    }
    const bool underWay = std::fabs(boat.gasPedal) > kWakeFrom || speed > kWakeFrom;
    if (underWay && boat.waterFlags.Test(BoatWaterFlag::Floating)) {
        boat.AddWakePoint(boat.GetPosition());
    }
    const float e = RudderEfficiency(boat);
    const CBox3D& box = boat.GetColModel().boundingBox;
    const CBoatHandlingData& data = *boat.boatHandling;
    // The propeller sits at the stern and the bottom of the bounding box, moved by the two scales
    // of the boat's handling data.
    const CVector p =
        boat.matrix.TransformPoint({0.0f, box.min.y * data.propellerScaleY, box.min.z * data.propellerScaleZ});
    const float s = boat.steerAngle * e;
    float level = p.z;
    if (!CWaterSurface::GetWaterLevel(level, false, p) || level <= p.z - 0.5f) {
        boat.waterFlags.Clear(BoatWaterFlag::PropellerInWater);
        return;
    }
    boat.waterFlags.Set(BoatWaterFlag::PropellerInWater);
    const float depth = level - p.z + 0.5f;
    // The push fades in over one unit of height: nothing at half a unit above the water, 0.25 at
    // the surface, and full from half a unit below it.
    const float immersion = depth <= 1.0f ? depth * depth : 1.0f;
    if (std::fabs(boat.gasPedal) > 0.01f) {
        Thrust(boat, p, immersion, s, beached, colours);
    }
    if (!beached) {
        RudderDrag(boat, p, immersion, s, e);
    }
}

// Resists sideways slip, in proportion to mass and submerged volume. The strength comes from
// suspensionBias, and zero turns the keel off.
void Keel(CBoat& boat) {
    const float keel = boat.handling->suspensionBias;
    if (keel == 0.0f) {
        return;
    }
    const CVector side = CrossProduct(boat.GetForward(), {0.0f, 0.0f, 1.0f});
    // Tilts the sideways axis about 17 degrees towards the bow: for a boat facing +y, d is (1,
    // 0.3, 0). The force along d therefore also takes a little of the forward speed.
    const CVector d{side.x - 0.3f * side.y, side.y + 0.3f * side.x, side.z};
    boat.AddMoveForceClamped(
        d * (keel * -0.1f * DotProduct(d, boat.moveSpeed) * boat.mass * boat.submergedVolume * CFrameTimer::timeStep));
}

void Handbrake(CBoat& boat) {
    const float forward = boat.ForwardSpeed();
    if (boat.status != EntityStatus::Player || !boat.vehicleFlags.Test(VehicleFlag::Handbrake) || forward <= 0.0f) {
        return;
    }
    // The submerged volume is a factor, so a hull that has left the water is not braked.
    boat.AddMoveForceClamped(boat.GetForward() * (forward * -0.1f * boat.handling->suspensionLowerLimit * boat.mass *
                                                  boat.submergedVolume * CFrameTimer::timeStep));
}

// Limits the speed so that one step can at most reach the edge. At x = 1895 with a step of 1 the
// speed is held to 5; at x = 1910 it is forced to -0.1 or lower, which eases the boat back.
void HoldInsideMap(CBoat& boat) {
    const CVector& position = boat.GetPosition();
    // The lower bound keeps a zero time step from dividing by zero.
    const float step = std::max(CFrameTimer::timeStep, 0.01f);
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = axis == 0 ? boat.moveSpeed.x : boat.moveSpeed.y;
        const float coordinate = axis == 0 ? position.x : position.y;
        const float limitUp = (kMapEdge - coordinate) / step;
        const float limitDown = (-kMapEdge - coordinate) / step;
        // Past the edge, the way back in is a hundredth of the distance a step.
        speed = std::min(speed, coordinate > kMapEdge ? limitUp * 0.01f : limitUp);
        speed = std::max(speed, coordinate < -kMapEdge ? limitDown * 0.01f : limitDown);
    }
}

void DampTurning(CBoat& boat) {
    const CBoatHandlingData& data = *boat.boatHandling;
    const float step = CFrameTimer::timeStep;
    CVector local = RotateVectorByTranspose(boat.turnSpeed, boat.matrix);
    local.y *= std::pow(data.turnDamping.y, step);
    local.z *= std::pow(data.turnDamping.z, step);
    const float x = local.x;
    // This is the change in pitch speed, not the new speed. The squared term brakes fast pitching
    // much harder: with x at 0.05 and a damping of 1 it is 0.05 / 3.5 - 0.05, about -0.036.
    const float damped = x * std::pow(data.turnDamping.x, step) / (1.0f + 1000.0f * x * x) - x;
    boat.turnSpeed = boat.matrix.RotateVector({0.0f, local.y, local.z});
    // Pitch goes back undamped, because the force below takes the change away; damping it here as
    // well would count it twice.
    boat.turnSpeed += boat.matrix.RotateVector({x, 0.0f, 0.0f});
    boat.AddTurnForceAtPoint(boat.GetUp() * (boat.turnMass * damped),
                             boat.matrix.RotateVector(boat.centreOfMass) + boat.GetForward());
}

// Answers a sudden dive of the hull. The unit is a ten-thousandth of the submerged volume, so 200
// means a gain of 0.02 in one step. The sound has its own factor and can play when the push does
// not.
void SlamBow(CBoat& boat) {
    const float change = static_cast<float>(boat.volumeChange);
    if (!IsUpright(boat)) {
        return;
    }
    if (boat.boatHandling->splashSoundFactor * change > 200.0f) {
        CSoundFrontEnd::AddEntityEvent(boat.audioHandle, eSoundEvent::HullSplash,
                                       boat.boatHandling->splashSoundFactor * change);
    }
    if (change <= 200.0f) {
        return;
    }
    const float f = boat.ForwardSpeed();
    const float e = change * -0.01f * boat.handling->brakeBias;
    CVector slam = boat.GetForward() * (e * f * boat.mass);
    float rise = change * 0.001f * boat.moveSpeed.LengthSquared();
    // The upward kick may raise the vertical speed to brakeDeceleration but not past it: with a
    // limit of 0.05 and a speed of 0.02, 0.03 is left.
    if (rise + boat.moveSpeed.z > boat.handling->brakeDeceleration) {
        rise = boat.handling->brakeDeceleration - boat.moveSpeed.z;
    }
    slam.z = std::max(rise, 0.0f) * boat.mass;
    boat.AddMoveForceClamped(slam);
    boat.AddTurnForceAtPoint(slam, boat.buoyancyPoint);
}

void BowSpray(CBoat& boat, const SprayColours& colours) {
    const float speed = boat.moveSpeed.Length();
    if (speed <= 0.05f || !IsUpright(boat) || gCamera.IsLookingForwardInCloseView() || !boat.IsVisibleAndOnScreen()) {
        return;
    }
    // Cruising boats skip two frames out of each four to save particles.
    if (boat.drivingAI.mission == eDrivingMission::Cruise && (CFrameTimer::frameCounter & 2) != 0) {
        return;
    }
    const bool work = boat.modelIndex == FixedModel::WorkBoat;
    const float ahead = (work ? 0.75f : 0.9f) * boat.GetColModel().boundingBox.max.y;
    const float sideways = work ? 1.3f : 0.5f;
    const float fast = work ? 0.5f : 0.35f;
    const float slow = work ? 0.15f : 0.25f;
    for (const float side : {-1.0f, 1.0f}) {
        const CVector point = boat.matrix.TransformPoint({side * sideways, ahead, 0.0f});
        float level = point.z;
        if (!CWaterSurface::GetWaterLevel(level, false, point) || point.z - level >= kSprayHeight ||
            (point - gCamera.GetPosition()).Length() >= kSprayRange * gCamera.m_lodMultiplier) {
            // Only this side is dropped; the other may still be near enough to the water and the
            // camera.
            continue;
        }
        const CVector onWater{point.x, point.y, level + 0.1f};
        const CVector out = boat.GetRight() * (side * speed * fast) + boat.moveSpeed * slow;
        Spray(onWater, out, colours, true);
    }
}

/// False where there is no water at all.
bool Float(CBoat& boat, const SprayColours& colours) {
    const bool noTurn = boat.flags.Test(EntityFlag::TouchingStatic);
    CVector point;
    CVector force;
    if (!CBuoyancyProbe::ProcessBoat(boat, point, force, noTurn, boat.buoyancy)) {
        boat.waterFlags.Clear({BoatWaterFlag::Floating, BoatWaterFlag::PropellerInWater});
        return false;
    }
    UpdateFloating(boat, force);
    // The probe leaves the volume in a static, so it has to be read before another body is probed.
    boat.submergedVolume = CBuoyancyProbe::volume;
    boat.buoyancyPoint = point;
    boat.AddMoveForceClamped(force);
    if (!noTurn) {
        boat.AddTurnForceAtPoint(force * 0.4f, point);
    }
    const bool floating = boat.waterFlags.Test(BoatWaterFlag::Floating);
    // Beached means a contact whose surface faces at least slightly upwards, such as a shore; a
    // hit against a wall does not count.
    const bool beached = boat.flags.Test(EntityFlag::Collided) && boat.damageNormal.z > 0.1f;
    if (!beached && floating && IsUpright(boat)) {
        LiftBow(boat, force);
    }
    Propeller(boat, beached, colours);
    Keel(boat);
    Handbrake(boat);
    HoldInsideMap(boat);
    if (!noTurn) {
        if (!beached && floating) {
            boat.ApplyWaterResistance();
        }
        DampTurning(boat);
    }
    // Must be taken before prevSubmergedVolume is renewed at the end. A rise from 0.30 to 0.33
    // gives 300, and larger jumps stop at the limits of the 16-bit type.
    boat.volumeChange = SaturatingCast<int16_t>((boat.submergedVolume - boat.prevSubmergedVolume) * 10000.0f);
    if (!beached && floating) {
        SlamBow(boat);
    }
    BowSpray(boat, colours);
    // Holds only in the step in which a dry hull first touches water, so the entry splash is made
    // once.
    if (boat.prevSubmergedVolume == 0.0f && boat.submergedVolume > 0.0f) {
        float level = boat.GetPosition().z;
        CWaterSurface::GetWaterLevel(level, false, boat.GetPosition());
        CEffectEmitters::Create(EmitterType::CarSplash, {boat.GetPosition().x, boat.GetPosition().y, level}, {}, 75,
                                colours.a, true, 0.0f);
    }
    boat.prevSubmergedVolume = boat.submergedVolume;
    return true;
}

// Only the horizontal speed is cleared, so an anchored boat still bobs. The first anchored step
// records the heading, and later ones turn the boat back to it.
void HoldAnchor(CBoat& boat) {
    if (!boat.anchored) {
        return;
    }
    boat.moveSpeed.x = 0.0f;
    boat.moveSpeed.y = 0.0f;
    const CVector& forward = boat.GetForward();
    if (boat.anchorHeading == CBoat::kNoAnchorHeading) {
        boat.anchorHeading = std::atan2(-forward.x, forward.y);
        return;
    }
    // Headings are zero towards +y and grow counter-clockwise. With 1.0 recorded and 1.05 now, the
    // boat is turned by -0.05 about the vertical.
    const float turn = boat.anchorHeading - std::atan2(-forward.x, forward.y);
    const CMatrix about = CMatrix::RotationZ(turn);
    const CVector position = boat.matrix.position;
    boat.matrix.right = about.RotateVector(boat.matrix.right);
    boat.matrix.forward = about.RotateVector(boat.matrix.forward);
    boat.matrix.up = about.RotateVector(boat.matrix.up);
    boat.matrix.position = position;
}

} // namespace

void CBoat::UpdateControl() {
    // Only a model without a handling record, which the game never builds as a boat, lacks these.
    if (handling == nullptr || boatHandling == nullptr) {
        CPhysical::UpdateControl();
        return;
    }
    AgeWake(*this);
    if (flags.Test(EntityFlag::Scorched)) {
        buoyancy *= kWreckSinkShare;
    }
    SoundPoliceSiren(*this);
    const SprayColours colours = MakeSprayColours();
    UpdateFade();
    UpdateAlarmTimer();
    if (!ControlByStatus(*this)) {
        return;
    }
    // Damage comes before smoke, so a hit shows in the same frame and its culprit is known if the
    // boat blows up.
    TakeCollisionDamage(*this);
    SmokeAndBurn(*this);
    CPhysical::UpdateControl();
    if (Float(*this, colours) && CCheats::flyingBoatsOn) {
        FlyingControl(eFlightModel::Plane);
    }
    // Comes after the water forces, which would otherwise push the anchored boat along.
    HoldAnchor(*this);
    UpdateBombTimer();
}

void CBoat::ApplyWaterResistance() {
    const CBoatHandlingData& data = *boatHandling;
    const float forward = ForwardSpeed();
    // The added 1 keeps the divisor away from zero and makes k exactly 1 when nothing is
    // submerged. With volume 0.5, suspensionForce 1, mass 2000 and forward speed 0.5 the divisor
    // is 1.15 and k about 0.87.
    const float k = 1.0f / std::fabs(submergedVolume * submergedVolume * handling->suspensionForce * 0.001f * mass *
                                         (forward * forward + 0.05f) +
                                     1.0f);
    const float half = CFrameTimer::timeStep * 0.5f;
    const CVector factor{std::pow(k * data.waterResistance.x, half), std::pow(k * data.waterResistance.y, half),
                         std::pow(k * data.waterResistance.z, half)};
    CVector local = RotateVectorByTranspose(moveSpeed, matrix);
    const float before = local.y;
    local.x *= factor.x;
    local.y *= factor.y;
    local.z *= factor.z;
    const float r = factor.y;
    // Applies the forward loss below the centre, so the drag on the hull dips the bow.
    AddTurnForceAtPoint(GetForward() * (before * r * (r - 1.0f) * mass), -GetUp());
    moveSpeed = matrix.RotateVector(local);
    // Sinking is damped half as much as rising: a factor of 0.8 leaves 0.8 of an upward speed but
    // 0.9 of a downward one.
    moveSpeed.z *= moveSpeed.z > 0.0f ? factor.z : (1.0f + factor.z) / 2.0f;
}
