// The forces between a car and the road: springs, drive, brakes and tyres.

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Cheats.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/sky/WeatherCycle.h"
#include "gameplay/garages/GarageSystem.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/automobile/CarControlStep.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/SurfaceGripTable.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kContactMemory = 4.0f; ///< Time steps for which a wheel counts as down after it last touched.
constexpr float kLockingBrake = 20000.0f;
constexpr float kRollingSpeed = 0.01f;

/// How each wheel meets the ground in this frame; points are relative to the car's position.
struct WheelMotion {
    CAutomobile::PerWheel<CVector> points{};
    CAutomobile::PerWheel<CVector> speeds{};       ///< Of the contact, over the ground under it.
    CAutomobile::PerWheel<CVector> groundSpeeds{}; ///< Of that ground where the wheel stands; zero on still ground.
};

/// What the engine, the brakes and the tyres have to give, as accelerations.
struct Effort {
    float drive = 0.0f;
    float brake = 0.0f;
    float traction = 0.0f;
};

bool IsDriven(const CAutomobile& car, int wheel) {
    // Asks whether the car is driven by the other axle alone, so that four-wheel drive passes for
    // both axles.
    return car.handling->gearBox.driveType != (CarWheel::IsFront(wheel) ? eDriveType::Rear : eDriveType::Front);
}

bool IsBurst(const CAutomobile& car, int wheel) {
    return car.damageState.GetWheelStatus(wheel) == eWheelStatus::Burst;
}

/// The share of its radius by which the wheel sits lower: on a flapping tyre's rim, in sand, or both.
float WheelSinkage(const CAutomobile& car, int wheel) {
    const float speed = std::abs(car.ForwardSpeed());
    float sinkage = 0.0f;
    // At rest the range is 98, so the random number is always below 100 and the tyre stays down on
    // its rim. At a speed of 1 the range is 138, and the wheel is down in about 72% of the frames,
    // which makes it flap.
    if (IsBurst(car, wheel) && Random_Scaled(98 + SaturatingCast<int16_t>(speed * 40.0f)) < 100) {
        sinkage += 0.3f;
    }
    if (car.modelIndex != FixedModel::Tank &&
        CSurfaceGripTable::GripGroup(car.wheelContacts[wheel].surfaceB) == AdhesionGroup::Sand) {
        // Dry sand takes 0.35 of the radius at rest. Speed and rain firm it up, but the floor of
        // 0.4 leaves at least 0.14, which is reached at a speed of about 0.26 in dry weather.
        sinkage += 0.35f * std::max(1.0f - 2.3333333f * speed - 0.7f * CWeatherCycle::wetness, 0.4f);
    }
    return sinkage;
}

/// Turns the place of the ground along the whole line into a place within the spring's travel.
void MeasureSpring(CAutomobile& car, int wheel) {
    // The ratio is converted in place, so this may run only once for each new contact; a second
    // pass would convert the result again.
    float& ratio = car.springRatio[wheel];
    if (car.damageState.GetWheelStatus(wheel) == eWheelStatus::Missing) {
        ratio = 1.0f;
        return;
    }
    const float length = car.suspensionLineLength[wheel];
    const float travel = car.suspensionTravel[wheel];
    // The line's length beyond the travel is the wheel's radius. With length 1.0, travel 0.6 and a
    // ratio of 0.7, the compression is 0.3 and the new ratio 0.5. A burst tyre with a sinkage of
    // 0.3 takes off 0.12, which leaves 0.18 and a ratio of 0.7.
    const float compression = (1.0f - ratio) * length - WheelSinkage(car, wheel) * (length - travel);
    // Only the upper end is capped: ground closer than the full travel gives a ratio below 0,
    // which makes the spring push harder. EaseWheelHeights has to cap it for display.
    ratio = std::min(1.0f - compression / travel, 1.0f);
}

void NoteGroundKind(CAutomobile& car, int wheel) {
    const SurfaceKind ground = car.wheelContacts[wheel].surfaceB;
    const bool sand = IsAnyOf(ground, SurfaceKind::Sand, SurfaceKind::Beach);
    const bool earth = IsAnyOf(ground, SurfaceKind::Grass, SurfaceKind::Mud);
    car.wheelOnSoftGround[wheel] = sand;
    car.wheelSkidKind[wheel] = sand ? eSkidKind::Sand : (earth ? eSkidKind::Mud : eSkidKind::Rubber);
}

/// The axle's share of something that the front has `frontShare` of.
float AxleShare(float frontShare, int wheel) {
    // With a front share of 0.6, the rear gets 0.4. Callers that want a factor around 1 double the
    // result.
    return CarWheel::IsFront(wheel) ? frontShare : 1.0f - frontShare;
}

/// Reads once how fast the vehicles and objects under the wheels move there, and lets go of them: the collision
/// finds them again for the next frame. The springs and the tyres both work against the ground's own speed, so
/// that a car stands still on a moving deck.
CarGroundMotion MeasureGroundSpeeds(CAutomobile& car, WheelMotion& motion) {
    CarGroundMotion carrier;
    int wheelsOnCarrier = 0;
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        WatchedPtr<CEntity>& ground = car.wheelGroundEntity[wheel];
        // The average covers only wheels that stand on a physical body. Two wheels on a deck
        // moving at 0.2 and two on the road give a carrier speed of 0.2, not 0.1.
        if (const CPhysical* body = ground ? ground->AsPhysical() : nullptr) {
            motion.groundSpeeds[wheel] = body->GetPointSpeed(car.wheelGroundOffset[wheel]);
            carrier.speed += motion.groundSpeeds[wheel];
            carrier.spin += body->turnSpeed.z;
            ++wheelsOnCarrier;
        }
        ground = nullptr;
    }
    if (wheelsOnCarrier > 0) {
        carrier.speed /= static_cast<float>(wheelsOnCarrier);
        carrier.spin /= static_cast<float>(wheelsOnCarrier);
    }
    return carrier;
}

// Has to run again whenever a force has changed the car's own speed, as the results are copies.
void MeasureContactSpeeds(const CAutomobile& car, WheelMotion& motion) {
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        motion.speeds[wheel] = car.GetPointSpeed(motion.points[wheel]) - motion.groundSpeeds[wheel];
    }
}

// The springs of all wheels push first, and the dampers work afterwards on the speeds that result.
// The impulses array carries each spring's push over to its damper. The speeds are then measured
// once more, so that the tyres see the car as the dampers left it.
WheelMotion ApplySuspension(CAutomobile& car, CarGroundMotion& carrier) {
    const CHandlingData& handling = *car.handling;
    const CVector down = -car.GetUp();
    WheelMotion motion;
    CAutomobile::PerWheel<float> impulses{};
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        MeasureSpring(car, wheel);
        CCollisionContact& contact = car.wheelContacts[wheel];
        if (car.springRatio[wheel] < 1.0f) {
            motion.points[wheel] = contact.point - car.GetPosition();
            car.ApplySpringCollision(down, motion.points[wheel], contact.normal, impulses[wheel],
                                     handling.suspensionForce, car.springRatio[wheel],
                                     AxleShare(handling.suspensionBias, wheel));
            NoteGroundKind(car, wheel);
        }
    }
    carrier = MeasureGroundSpeeds(car, motion);
    MeasureContactSpeeds(car, motion);
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        if (car.springRatio[wheel] < 0.99999f) {
            const CVector& normal = car.wheelContacts[wheel].normal;
            // On ground steeper than this the damper works along the car's own down direction
            // instead of against the contact normal, so a wall does not push the car sideways
            // through its springs.
            car.ApplySpringDampening(normal.z > 0.35f ? -normal : down, motion.points[wheel], motion.speeds[wheel],
                                     handling.suspensionDamping, impulses[wheel]);
        }
    }
    MeasureContactSpeeds(car, motion);
    return motion;
}

void CountWheelsOnGround(CAutomobile& car) {
    // Kept before the count is reset, so that others can see whether the driven wheels have just
    // landed or left the ground.
    car.prevDrivenWheelsOnGround = car.drivenWheelsOnGround;
    car.wheelsOnGround = 0;
    car.drivenWheelsOnGround = 0;
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        float& timer = car.wheelContactTimer[wheel];
        // With a time step of 1.5, a wheel that leaves the ground goes from 4 to 2.5, 1 and 0, and
        // so still counts as down for two frames. Small bumps therefore do not cut the drive.
        timer = car.springRatio[wheel] < 1.0f ? kContactMemory : std::max(timer - CFrameTimer::timeStep, 0.0f);
        if (timer > 0.0f) {
            ++car.wheelsOnGround;
            car.drivenWheelsOnGround += IsDriven(car, wheel) ? 1 : 0;
        }
    }
}

Effort WorkOutEffort(CAutomobile& car, float forwardSpeed, CatchUp catchUp) {
    CHandlingData& handling = *car.handling;
    const bool boosted = catchUp != CatchUp::None || CCheats::strongGripOn;
    // This also updates the gear, the revs and the clutch, so it must run just once a frame, and
    // after CountWheelsOnGround has found out whether a driven wheel is down.
    const float engine = handling.gearBox.ProcessGear(car.gasPedal, car.currentGear, forwardSpeed, &car.revsRatio,
                                                      &car.clutchFactor, car.drivenWheelsOnGround != 0,
                                                      boosted ? eEngineBoost::CatchUp : eEngineBoost::None);
    Effort effort;
    effort.drive = car.HasFlightFlag() ? 0.0f : engine / car.accelerationDivisor;
    // The sum grows while the engine drives in either direction and starts again from zero as soon
    // as there is no drive.
    car.driveForceSum = effort.drive == 0.0f ? 0.0f : car.driveForceSum + std::abs(effort.drive);
    effort.brake = handling.brakeDeceleration * car.brakePedal * CFrameTimer::timeStep;
    effort.traction = handling.tractionMultiplier * 0.001f / car.accelerationDivisor;
    if (car.status == EntityStatus::Physics) {
        effort.traction *= car.tractionScale;
    }
    if (CCheats::strongGripOn) {
        effort.traction *= 4.0f;
    }
    // The player's own car gets the fourfold grip of the cheat but not these factors. Another car
    // under the cheat gets 4 times 1.56, or 6.24 times the grip, and 1.96 times the drive.
    if (boosted && GetCurrentPlayerVehicle() != &car) {
        const bool strong = catchUp == CatchUp::StrongBoost || CCheats::strongGripOn;
        effort.traction *= strong ? 1.56f : 1.2f;
        effort.drive *= strong ? 1.96f : 1.4f;
    }
    return effort;
}

void ArmFittedBomb(CAutomobile& car) {
    constexpr uint16_t kTimerFuseMs = 7000;
    constexpr uint32_t kMessageMs = 3000;
    // Each kind changes to its armed form, so a further press falls through to the return and
    // neither restarts the fuse nor repeats the message.
    if (car.bombType == eBombType::Ignition) {
        car.bombType = eBombType::IgnitionArmed;
        CSoundFrontEnd::AddEntityEvent(car.audioHandle, eSoundEvent::IgnitionBombArmed);
    } else if (car.bombType == eBombType::Timer) {
        car.bombType = eBombType::TimerArmed;
        car.bombTimer = kTimerFuseMs;
        car.bombCulprit = GetCurrentPlayerPed();
        CSoundFrontEnd::AddEntityEvent(car.audioHandle, eSoundEvent::TimerBombArmed);
    } else {
        return;
    }
    CGarageSystem::ShowMessage("GA_12", -1, kMessageMs, -1);
}

/// At speed the player gets no more lock than the tyres can use, unless he is catching or starting a slide.
void LimitSteering(CAutomobile& car, float forwardSpeed, float traction) {
    // The left wheels stand for their axles here; the right ones are not asked.
    const bool onGround =
        car.wheelContactTimer[CarWheel::FrontLeft] > 0.0f || car.wheelContactTimer[CarWheel::RearLeft] > 0.0f;
    const float sideSpeed = DotProduct(car.moveSpeed, car.GetRight());
    // A positive steering angle turns left, so opposite signs mean steering towards the side to
    // which the car slides, as when sliding and steering right.
    const bool counterSteering = std::abs(sideSpeed) > 0.05f && sideSpeed * car.steerAngle < 0.0f;
    if (car.status != EntityStatus::Player || forwardSpeed <= kRollingSpeed || !onGround || counterSteering ||
        car.vehicleFlags.Test(VehicleFlag::Handbrake)) {
        return;
    }
    const float grip = CSurfaceGripTable::SurfaceGrip(SurfaceKind::TyreTread, SurfaceKind::Road);
    // If the product is 0.08, a speed of 0.4 gives 0.5 and so 30 degrees; with a steering lock of
    // 40 the angle is scaled by 0.75. At 0.2 the value is 2 and is clamped to 1, which limits
    // nothing. Without the clamp the arcsine would be undefined there.
    const float useful = std::asin(std::clamp(16.0f * traction * grip / Square(forwardSpeed), -1.0f, 1.0f));
    // Scaling rather than cutting off keeps the whole range of the stick useful. The angle is
    // changed in place, so this has to come before the tyres read it.
    car.steerAngle *= std::min(useful / DegToRad(car.handling->steeringLock), 1.0f);
}

float TyreGrip(const CAutomobile& car, int wheel, float traction) {
    const CHandlingData& handling = *car.handling;
    const CCollisionContact& contact = car.wheelContacts[wheel];
    float grip = CSurfaceGripTable::SurfaceGrip(contact) * traction;
    if (car.status == EntityStatus::Player) {
        // The player's tyres feel the weather and the weight that is on them.
        const float load = 8.0f * AxleShare(handling.suspensionBias, wheel) * (1.0f - car.springRatio[wheel]) *
                           handling.suspensionForce;
        grip *= CSurfaceGripTable::WetGripFactor(contact.surfaceB) * std::min(load, 2.0f);
    }
    return IsBurst(car, wheel) ? grip * car.damageState.burstTyreGrip : grip;
}

void ApplyTyreFriction(CAutomobile& car, int wheel, const Effort& effort, const WheelMotion& motion) {
    const CHandlingData& handling = *car.handling;
    CCollisionContact& contact = car.wheelContacts[wheel];
    // Set before TyreGrip passes the contact to the grip table, which looks up the pair of
    // surfaces.
    contact.surfaceA = SurfaceKind::TyreTread;
    // The car's forward direction is laid flat on the ground under the wheel, so that drive and
    // brakes push along the slope and not into it.
    const CVector ahead =
        (car.GetForward() - contact.normal * DotProduct(car.GetForward(), contact.normal)).Normalised();
    const CVector across = CrossProduct(ahead, contact.normal).Normalised();
    const float steer = CarWheel::IsFront(wheel) ? car.steerAngle : 0.0f;
    const float sine = std::sin(steer);
    const float cosine = std::cos(steer);
    // Cars with this flag get equal brakes and grip on both axles unless a player steers them. For
    // the others a bias of 0.7 gives factors of 1.4 in front and 0.6 behind, and 0.5 gives 1 for
    // both.
    const bool even = handling.Has(HandlingFlag::AiIgnoresBias) &&
                      !IsAnyOf(car.status, EntityStatus::Player, EntityStatus::RemoteControlled);
    const WheelLoad load{
        .forward = ahead * cosine - across * sine,
        .right = ahead * sine + across * cosine,
        .contactSpeed = motion.speeds[wheel],
        .contactPoint = motion.points[wheel],
        .wheelsOnGround = car.wheelsOnGround,
        .wheel = wheel,
        .drive = effort.drive,
        .brake = effort.brake * (even ? 1.0f : 2.0f * AxleShare(handling.brakeBias, wheel)),
        .grip = TyreGrip(car, wheel, effort.traction) * (even ? 1.0f : 2.0f * AxleShare(handling.tractionBias, wheel)),
        .burst = IsBurst(car, wheel),
    };
    eWheelState& state = car.wheelState[wheel];
    car.ProcessWheel(load, state);
    // WarmRearTyres, SpinLoadOf and RollWheels read this state later, so none of them sees a
    // driven wheel spin while the pedal asks for reverse.
    if (state == eWheelState::Spinning && IsDriven(car, wheel) && car.gasPedal < 0.0f) {
        state = eWheelState::Rolling;
    }
}

void SpinFreely(CAutomobile& car, int wheel, float drive) {
    float& rate = car.wheelSpinRate[wheel];
    // A negative rate turns the wheel forwards. From rest it takes about ten calls to reach -1 but
    // twenty to reach 1 in reverse, and without drive the wheel loses 5% of its rate on each call.
    if (drive == 0.0f) {
        rate *= 0.95f;
    } else if (drive > 0.0f && rate > -1.0f) {
        rate -= 0.1f;
    } else if (drive < 0.0f && rate < 1.0f) {
        rate += 0.05f;
    }
    car.wheelRotation[wheel] += rate * CFrameTimer::timeStep;
}

/// The handbrake locks the rear wheels; a burn-out lets them go, and swings the tail round as the player steers.
void AdjustRearEffort(CAutomobile& car, Effort& effort, const WheelMotion& motion) {
    // The cases exclude each other, with the handbrake first: while it locks the moving wheels, a
    // burn-out has no effect. Below the rolling speed it does not count, so a burn-out can start
    // with it pulled.
    if (car.vehicleFlags.Test(VehicleFlag::Handbrake) && std::abs(car.ForwardSpeed()) > kRollingSpeed) {
        effort.brake = kLockingBrake;
    } else if (IsDriven(car, CarWheel::RearLeft) && car.burnoutInput) {
        const float swing = -0.003f * std::min(car.turnMass, CAutomobile::kMaxAssistedTurnMass) * car.steerAngle;
        car.AddTurnForceAtPoint(motion.points[CarWheel::RearLeft], car.GetRight() * swing);
        effort.brake = 0.0f;
        effort.traction = 0.0f;
    } else if (IsDriven(car, CarWheel::RearLeft)) {
        effort.traction *= car.rearGripRecovery;
    }
}

/// A burn-out warms the tyres, which then grip better for a while.
void WarmRearTyres(CAutomobile& car) {
    const bool spinning = car.wheelState[CarWheel::RearLeft] == eWheelState::Spinning ||
                          car.wheelState[CarWheel::RearRight] == eWheelState::Spinning;
    if (car.burnoutInput && spinning && IsDriven(car, CarWheel::RearLeft)) {
        // Going from 1 to the limit of 3 takes 2000 time steps of wheelspin. Afterwards the part
        // above 1 halves about every 138 time steps. AdjustRearEffort uses the result only on the
        // next frame, as it runs before this.
        car.rearGripRecovery = std::min(car.rearGripRecovery + 0.001f * CFrameTimer::timeStep, 3.0f);
    } else if (car.rearGripRecovery > 1.0f) {
        car.rearGripRecovery = 1.0f + (car.rearGripRecovery - 1.0f) * std::pow(0.995f, CFrameTimer::timeStep);
    }
}

// The effort is taken by value, so what is zeroed or scaled for one axle does not reach the other.
void ApplyAxleFriction(CAutomobile& car, bool front, Effort effort, const WheelMotion& motion) {
    const int left = front ? CarWheel::FrontLeft : CarWheel::RearLeft;
    const int right = front ? CarWheel::FrontRight : CarWheel::RearRight;
    if (!IsDriven(car, left)) {
        effort.drive = 0.0f;
    }
    if (!front) {
        AdjustRearEffort(car, effort, motion);
    }
    // An axle wholly off the ground is left as it is: its wheels keep their spin until one of them lands.
    if (car.wheelContactTimer[left] <= 0.0f && car.wheelContactTimer[right] <= 0.0f) {
        return;
    }
    for (const int wheel : {left, right}) {
        if (car.wheelContactTimer[wheel] > 0.0f) {
            ApplyTyreFriction(car, wheel, effort, motion);
        }
    }
    // Needs the wheel states that the tyres of this frame have just set.
    if (!front) {
        WarmRearTyres(car);
    }
    for (const int wheel : {left, right}) {
        // Here the other wheel of the axle is down, and this one spins in the air. A helicopter is
        // left out, as its rotors use these wheel places.
        if (car.wheelContactTimer[wheel] <= 0.0f && !car.handling->Has(HandlingFlag::Heli)) {
            SpinFreely(car, wheel, effort.drive);
        }
    }
}

void EaseWheelHeights(CAutomobile& car) {
    const CCollisionArray<CCollisionLine>& lines = car.GetActiveColModel().lines;
    for (size_t wheel = 0; wheel < std::min<size_t>(lines.size(), CarWheel::Count); ++wheel) {
        // Relies on MeasureSpring having turned the ratio into a share of the travel. The floor of
        // 0 keeps the wheel from rising above the start of its line when the spring is pressed
        // beyond its end.
        const float target =
            lines[wheel].start.z - std::max(car.springRatio[wheel], 0.0f) * car.suspensionTravel[wheel];
        // Three quarters of the gap close on each call: 0.4 becomes 0.1, then 0.025.
        car.wheelHeight[wheel] = Lerp(car.wheelHeight[wheel], target, 0.75f);
    }
}

/// How hard the wheel makes the engine race.
float SpinLoadOf(const CAutomobile& car, int wheel) {
    // A driven wheel in the air meets no resistance, so it counts ten times as much as one that
    // spins on the ground.
    if (car.wheelContactTimer[wheel] == 0.0f && std::abs(car.gasPedal) > 0.5f && IsDriven(car, wheel)) {
        return 10.0f;
    }
    return car.wheelState[wheel] == eWheelState::Spinning ? 1.0f : 0.0f;
}

} // namespace

// Expects spring ratios and contacts fresh from the collision, and must run before
// FinishWheelContacts clears the ratios. Springs come first because they decide which wheels are
// down; the count decides the engine's effort, and the effort limits the steering that the tyres
// then use. The result is the motion of whatever carries the car, or zero on still ground.
CarGroundMotion ApplyWheelForces(CAutomobile& car, CatchUp catchUp) {
    CarGroundMotion carrier;
    const WheelMotion motion = ApplySuspension(car, carrier);
    const float forwardSpeed = car.ForwardSpeed();
    CountWheelsOnGround(car);
    const Effort effort = WorkOutEffort(car, forwardSpeed, catchUp);
    if (GetCurrentPlayerVehicle() == &car && CPad::Player().VehicleGunPressed()) {
        ArmFittedBomb(car);
    }
    LimitSteering(car, forwardSpeed, effort.traction);
    // The flag only swaps the order; both axles are handled in either case, and with the same
    // contact speeds.
    const bool frontFirst = !car.handling->Has(HandlingFlag::RearAxleFirst);
    ApplyAxleFriction(car, frontFirst, effort, motion);
    ApplyAxleFriction(car, !frontFirst, effort, motion);
    EaseWheelHeights(car);
    return carrier;
}

void FinishWheelContacts(CAutomobile& car, bool sliding) {
    const float speedSquared = car.moveSpeed.LengthSquared();
    const bool isPlayers = GetCurrentPlayerVehicle() == &car;
    float bump = 0.0f;
    float rumble = 0.0f;
    float spinLoad = 0.0f;
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        // Positive when the spring has been pressed in since the last frame: from 0.9 to 0.7 gives
        // 0.2, which is above 0.1 and heard as a bump if the car is faster than 0.2.
        const float jolt = car.prevSpringRatio[wheel] - car.springRatio[wheel];
        if (jolt > 0.1f && speedSquared > 0.04f && !sliding) {
            const eSoundEvent sound = IsBurst(car, wheel) ? eSoundEvent::FlatTyreBump : eSoundEvent::WheelBump;
            CSoundFrontEnd::AddEntityEvent(car.audioHandle, sound, jolt);
            bump = std::max(bump, jolt);
        }
        rumble = CWheeledVehicle::RaiseRumble(rumble, car.wheelContacts[wheel].surfaceB);
        if (isPlayers) {
            gCamera.m_suspensionWorking = std::abs(jolt) > 0.05f;
        }
        spinLoad += SpinLoadOf(car, wheel);
    }
    // Saved before the reset, as the next frame's jolts are measured against it. A ratio of 1
    // means no contact, so a wheel that the collision does not find again counts as off the
    // ground.
    car.prevSpringRatio = car.springRatio;
    car.springRatio.fill(1.0f);

    // Averages over the driven wheels: four spinning wheels with four-wheel drive give 1, and so
    // do two on a single driven axle.
    const float load = spinLoad * (car.handling->gearBox.driveType == eDriveType::FourWheel ? 0.25f : 0.5f);
    // The load rises slowly and falls fast. In one time step it goes from 0 to 0.05 towards 1, but
    // from 1 down to 0.7 towards 0.
    car.engineLoad = Lerp(load, car.engineLoad, std::pow(load >= car.engineLoad ? 0.95f : 0.7f, CFrameTimer::timeStep));
    if (car.status == EntityStatus::Player && speedSquared > 0.01f && !sliding && (bump > 0.0f || rumble > 0.0f)) {
        car.VibratePad(bump, rumble);
    }
}

void RollWheels(CAutomobile& car) {
    // The scale is the wheel's diameter. Without a radius, no rate of turn can be worked out from
    // the speed.
    const float radius = car.GetVehicleInfo().wheelScale * 0.5f;
    if (radius <= 0.0f) {
        return;
    }
    const CVector steered = car.matrix.RotateVector(DirectionOfHeading(car.steerAngle));
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        const bool front = CarWheel::IsFront(wheel);
        // A helicopter keeps its rotors in the rear wheels' places.
        if (car.wheelContactTimer[wheel] > 0.0f && (front || !car.handling->Has(HandlingFlag::Heli))) {
            const CVector speed = car.GetPointSpeed(car.wheelContacts[wheel].point - car.GetPosition());
            car.wheelSpinRate[wheel] =
                CVehicle::WheelRotationStep(car.wheelState[wheel], front ? steered : car.GetForward(), speed, radius);
            car.wheelRotation[wheel] += car.wheelSpinRate[wheel];
        }
    }
}
