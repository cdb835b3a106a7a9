// The particles and marks that a car in view gives off.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/marks/SkidTrails.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/WeatherCycle.h"
#include "peds/player/PlayerInfo.h"
#include "render/renderer/AttributeZones.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/automobile/CarFrames.h"
#include "vehicles/automobile/CarLooks.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives off the smoke, dirt, sparks, skid marks, splashes and fumes of a car that is about to be
// drawn. CAutomobile::BeforeDraw calls the entry points, and each of them checks for itself
// whether there is anything to show. For tyres, the wheel's state picks the smoke and the surface
// picks the dirt: AddWheelDirt reports whether the ground is dry and firm enough for burnout
// smoke, and a skid mark may follow. For the engine, falling health moves the car through bands of
// ever heavier smoke. Frame counters thin out many of the particles.
constexpr float kKmhPerUnitSpeed = 179.99986f;
constexpr CVector kSmokeLift(0.0f, 0.0f, 0.25f);

// Owner keys of the middle wheels' skid marks; the four others use their wheel's index.
constexpr int kLeftMiddleTrail = 5;
constexpr int kRightMiddleTrail = 6;

// The engine smokes more below each of these healths.
constexpr float kWispsHealth = 650.0f;
constexpr float kSteamHealth = 460.0f;
constexpr float kSmokeHealth = 390.0f;
constexpr float kThickSmokeHealth = 320.0f;

float ForwardKmh(const CAutomobile& car) {
    // Speed 0.5 is 90 km/h. Reversing gives a negative value, so callers that mean plain speed
    // take its absolute value.
    return car.ForwardSpeed() * kKmhPerUnitSpeed;
}

/// The frame counter, shifted so that cars do not all puff at once.
uint32_t OwnFrame(const CAutomobile& car) {
    return CFrameTimer::frameCounter + car.randomSeed;
}

void LeaveSkidMark(CAutomobile& car, int wheel, int trail, const CVector& point) {
    // The wheel supplies the contact and the kind of mark, the trail just the owner key, so a
    // middle wheel can draw its own mark from a rear wheel's state.
    if (car.wheelContactTimer[wheel] > 0.0f) {
        CSkidTrails::AddPoint(OwnerKeyOf(&car, trail), point, car.wheelSkidKind[wheel], car.skidTrailActive[wheel],
                              car.GetForward().XY());
    }
}

/// A car without physics has no contacts of its own.
void AssumeContactsUnderWheels(CAutomobile& car) {
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        const SceneFrame* frame = car.partFrames[kWheelParts[wheel]];
        const CVector2D hub = frame != nullptr ? frame->localMatrix.position.XY() : CVector2D();
        // Wheel height is measured from the car's origin, so half as much again reaches below the
        // hub: -0.4 becomes -0.6. A missing frame puts the point on the car's centre line.
        car.wheelContacts[wheel].point = car.matrix.TransformPoint({hub, 1.5f * car.wheelHeight[wheel]});
        car.wheelContacts[wheel].surfaceB = SurfaceKind::Default;
    }
}

void AddEffectsOfWheel(CAutomobile& car, int wheel) {
    const CCollisionContact& contact = car.wheelContacts[wheel];
    const CVector smoke = contact.point + kSmokeLift;
    const float kmh = std::abs(ForwardKmh(car));
    const bool moving = kmh > 5.0f;
    const bool slow = kmh < 90.0f;
    switch (car.wheelState[wheel]) {
    case eWheelState::Skidding:
        // Mere understeer leaves no trace.
        if (!IsAnyOf(eWheelState::Skidding, car.wheelState[CarWheel::RearLeft], car.wheelState[CarWheel::RearRight])) {
            return;
        }
        [[fallthrough]];
    case eWheelState::Locked:
        // Without speed there is no smoke or dirt, but the mark below is still added.
        if (moving) {
            car.AddWheelDirt(contact, slow);
            CParticlePool::AddParticle(eParticleType::TyreSmoke, smoke, {});
        }
        break;
    case eWheelState::Spinning:
        // No speed test here, since a wheel can spin on a standing car. The true result means
        // firm, dry ground, which earns two burnout puffs, one of them rising.
        if (car.AddWheelDirt(contact, slow)) {
            CParticlePool::AddParticle(eParticleType::BurnoutSmoke, smoke, {});
            CParticlePool::AddParticle(eParticleType::BurnoutSmoke, smoke, {0.0f, 0.0f, 0.05f});
        }
        CParticlePool::AddParticle(eParticleType::TyreSmoke, smoke, {});
        break;
    case eWheelState::Rolling:
        if (moving) {
            car.AddWheelDirt(contact, slow);
        }
        // A rolling wheel goes on to a mark just when its trail is already running or the ground
        // is soft.
        if (!car.skidTrailActive[wheel] && !car.wheelOnSoftGround[wheel]) {
            return;
        }
        break;
    }
    LeaveSkidMark(car, wheel, wheel, contact.point);
}

void AddRimSparks(const CAutomobile& car, int wheel) {
    const CCollisionContact& contact = car.wheelContacts[wheel];
    const float speedSquared = car.moveSpeed.LengthSquared();
    if (speedSquared <= 0.01f ||
        IsAnyOf(contact.surfaceB, SurfaceKind::Grass, SurfaceKind::Mud, SurfaceKind::Sand, SurfaceKind::Beach)) {
        return;
    }
    // Takes out the part of the motion that runs into the ground, so the sparks skim along it.
    // They also fly outwards from the car's side, at a quarter of the speed.
    const CVector along = car.moveSpeed - contact.normal * DotProduct(car.moveSpeed, contact.normal);
    const CVector velocity = (along + car.GetRight() * (CarWheel::IsLeft(wheel) ? -0.05f : 0.05f)) * 0.25f;
    // Speed 0.5 squares to 0.25 and gives 4 sparks, 0.3 gives 2, and 0.15 gives 1.
    const int count = speedSquared > 0.16f ? 4 : (speedSquared > 0.04f ? 2 : 1);
    for (int i = 0; i < count; ++i) {
        CParticlePool::AddParticle(eParticleType::ScrapeSpark, contact.point, velocity);
    }
}

void AddRoadWheelEffects(CAutomobile& car) {
    if (car.status == EntityStatus::Simple) {
        AssumeContactsUnderWheels(car);
    }
    // Depends on the order of EntityStatus: Abandoned and all values after it give off nothing, so
    // a new value's place in the enum matters.
    if (car.status >= EntityStatus::Abandoned) {
        return;
    }
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        // Skips wheels that were off the ground and those on water, where PoseWheel makes the
        // spray instead.
        if (car.prevSpringRatio[wheel] >= 1.0f || car.wheelContacts[wheel].surfaceB == SurfaceKind::Water) {
            continue;
        }
        AddEffectsOfWheel(car, wheel);
        if (car.damageState.GetWheelStatus(wheel) == eWheelStatus::Burst) {
            AddRimSparks(car, wheel);
        }
    }
}

void AddToyWheelSmoke(const CAutomobile& car) {
    for (int wheel = 0; wheel < CarWheel::Count; ++wheel) {
        if (car.wheelState[wheel] != eWheelState::Rolling) {
            // The toy's wheels are tiny, so the puff is smaller and starts at 0.05 above the
            // contact instead of the usual 0.25.
            const CVector point = car.wheelContacts[wheel].point + CVector(0.0f, 0.0f, 0.05f);
            CParticlePool::AddParticle(eParticleType::TyreSmoke, point, {}, {.size = 0.1f});
        }
    }
}

/// The middle wheels have no physics; they do as the rear ones do.
void AddMiddleWheelEffects(CAutomobile& car) {
    for (const int wheel : {CarWheel::RearLeft, CarWheel::RearRight}) {
        if (car.wheelState[wheel] != eWheelState::Rolling) {
            // The contact is taken as 2 units ahead of the rear wheel's. The separate trail keys
            // keep these marks from joining up with the rear ones.
            const CVector point = car.wheelContacts[wheel].point + car.GetForward() * 2.0f;
            CParticlePool::AddParticle(eParticleType::TyreSmoke, point + kSmokeLift, {});
            LeaveSkidMark(car, wheel, CarWheel::IsLeft(wheel) ? kLeftMiddleTrail : kRightMiddleTrail, point);
        }
    }
}

void ThrowClods(const CAutomobile& car, const CVector& point, RgbaColour colour, float minSize, float maxSize) {
    for (int i = 0; i < 4; ++i) {
        // A small share of the car's speed, reversed, makes the clods fall behind it.
        const CVector velocity(car.moveSpeed.XY() * -0.05f, Random_Between(0.03f, 0.06f));
        CParticlePool::AddParticleFull(eParticleType::WheelDirt, point, velocity, colour,
                                       {.size = Random_Between(minSize, maxSize)});
    }
}

void ThrowSand(const CAutomobile& car, const CVector& point) {
    const float wetness = CWeatherCycle::wetness;
    // Sand comes in two frames out of four. Wetness thins it further: at 0.2 about 63 percent of
    // the remaining frames are dropped, and from 0.5 practically all are.
    if ((CFrameTimer::frameCounter & 2) != 0 || (wetness > 0.0f && Random_Between(wetness, 1.01f) > 0.5f)) {
        return;
    }
    const CVector velocity(car.moveSpeed.XY() * 0.5f, Random_Between(0.02f, 0.055f));
    // The size grows with speed, so a wheel spinning on a standing car throws grains of size 0.
    CParticlePool::AddParticleFull(eParticleType::WheelSand, point, velocity, {170, 165, 140},
                                   {.size = 2.0f * car.moveSpeed.Length()});
}

void ThrowSpray(const CVector& point) {
    if (CFrameTimer::frameCounter % 2 != 0) {
        const CVector velocity(0.0f, 0.0f, Random_Between(0.005f, 0.04f));
        CParticlePool::AddParticle(eParticleType::WetRoadSpray, point + CVector(0.0f, 0.0f, 0.5f), velocity,
                                   {.size = Random_Between(0.1f, 0.5f)});
    }
}

CVector EngineSmokePoint(const CAutomobile& car) {
    const CBox3D& box = car.GetColModel().boundingBox;
    // Depends on the order of eDoorStatus: Swinging and each later value count as open, and the
    // smoke then starts further in and further back.
    const bool bonnetOpen = car.damageState.GetDoorStatus(CarDoor::Bonnet) >= eDoorStatus::Swinging;
    CVector point = car.GetVehicleInfo().positions[CarPosition::Headlights] -
                    (bonnetOpen ? CVector(0.5f, 0.3f, 0.0f) : CVector(0.1f, 0.1f, 0.0f));
    // The rear-engined car and helicopters do not smoke from behind the headlights, so the point
    // is replaced outright.
    if (car.modelIndex == FixedModel::RearEngineCar) {
        point = {0.3f, -1.5f, -0.1f};
    } else if (car.handling->Has(HandlingFlag::Heli)) {
        point = {0.4f * box.max.x, 0.2f * box.min.y, 0.3f * box.max.z};
    } else {
        // Airflow carries the start of the smoke up towards the box's top: at speed 0.5 it rises
        // by a fifth of the remaining height.
        point.z += car.ForwardSpeed() * 0.4f * (box.max.z - point.z);
    }
    return car.matrix.TransformPoint(point) + CVector(0.0f, 0.0f, 0.15f);
}

/// The sparks of a failing electric motor drift sideways. Drawn before the number of sparks.
CVector SparkVelocity(const CAutomobile& car) {
    // The sideways spread narrows with speed, reaches 0 at 0.5 and changes sides beyond that.
    const float drift = Random_Float() * (0.04f - 0.08f * car.moveSpeed.Length());
    return car.moveSpeed * 0.85f + car.GetRight() * drift + CVector(0.0f, 0.0f, 0.001f);
}

/// A failing electric motor: sparks, and a wisp of smoke once in `smokePeriod` frames.
void AddShortCircuit(const CAutomobile& car, const CVector& point, const CVector& velocity, int numSparks,
                     eParticleType smoke, uint32_t smokePeriod) {
    for (int i = 0; i < numSparks; ++i) {
        CParticlePool::AddParticle(eParticleType::ScrapeSpark, point, velocity);
    }
    if (OwnFrame(car) % smokePeriod == 0) {
        CParticlePool::AddParticle(smoke, point, car.moveSpeed * 0.8f, {.size = 0.1f, .lifetimeMs = 1000});
    }
}

/// A lightly damaged engine steams in fits.
void AddWisps(const CAutomobile& car, const CVector& point, bool electric) {
    constexpr struct { uint32_t first, last; } kFits[] = {{10, 25}, {70, 100}, {160, 175}, {200, 235}};
    // The four fits cover 99 of the 256 frames in a cycle.
    const uint32_t phase = OwnFrame(car) % 256;
    if (std::ranges::none_of(kFits, [phase](const auto& fit) { return phase >= fit.first && phase <= fit.last; })) {
        return;
    }
    constexpr ParticleOptions kWisp{.size = 0.1f, .lifetimeMs = 1000};
    const CVector carried = car.moveSpeed * 0.85f;
    if (electric) {
        const CVector sparks = SparkVelocity(car);
        // Masking with 2 leaves 0 or 2, so there are two or four sparks, not three.
        AddShortCircuit(car, point, sparks, 2 + (Random_Next() & 2), eParticleType::EngineSmoke, 16);
    } else if (gCamera.GetLookDirection() != eLookDirection::Forward) {
        const float rise = 0.05f * std::max(1.0f - 1.6f * car.moveSpeed.Length(), 0.0f);
        CParticlePool::AddParticle(eParticleType::EngineSteam, point, carried + CVector(0.0f, 0.0f, rise), kWisp);
    } else if (phase % 2 == 0) {
        CParticlePool::AddParticle(eParticleType::EngineSteam, point, carried, kWisp);
    }
}

} // namespace

void AddTyreEffects(CAutomobile& car) {
    if (car.modelIndex == FixedModel::ToyCar) {
        AddToyWheelSmoke(car);
    } else if (car.modelIndex != FixedModel::WingedCar) {
        AddRoadWheelEffects(car);
    }
    // The right middle wheel speaks for both: a model that has it is taken to have the left one
    // too.
    if (car.HasComponent(CarPart::WheelMiddleRight)) {
        AddMiddleWheelEffects(car);
    }
}

void AddRainSplashes(const CAutomobile& car) {
    if (CWeatherCycle::rain <= 0.02f || std::abs(ForwardKmh(car)) >= 20.0f || CAttributeZones::IsPlayerSheltered() ||
        CAttributeZones::IsCameraSheltered()) {
        return;
    }
    // Adding 1 gives each triangle at least one drop in light rain; rain 0.5 gives 2 + 1 = 3. The
    // total is this times the number of collision triangles, so detailed models cost more.
    const int dropsEach = SaturatingCast<int>(CWeatherCycle::rain * 4.5f) + 1;
    const CCollisionModel& model = car.GetColModel();
    for (const CCollisionTriangle& triangle : model.triangles) {
        const CVector sum = car.matrix.TransformPoint(model.vertices[triangle.a].Get()) +
                            car.matrix.TransformPoint(model.vertices[triangle.b].Get()) +
                            car.matrix.TransformPoint(model.vertices[triangle.c].Get());
        const CVector centre = sum * 0.3333f;
        for (int i = 0; i < dropsEach; ++i) {
            const CVector scatter{Random_Between(-0.4f, 0.4f), Random_Between(-0.4f, 0.4f), 0.0f};
            CParticlePool::AddParticle(eParticleType::RainSplashUp, centre + scatter, {},
                                       {.startFrame = static_cast<uint8_t>(Random_Below(2))});
        }
    }
}

void AddExhaustFumes(const CAutomobile& car) {
    const CVector& pipe = car.GetVehicleInfo().positions[CarPosition::Exhaust];
    const float kmh = ForwardKmh(car);
    // An exhaust position of zero marks a model without a pipe.
    if (!car.vehicleFlags.Test(VehicleFlag::EngineOn) || kmh >= 130.0f ||
        car.handling->Has(HandlingFlag::NoExhaustSmoke) || pipe.IsZero()) {
        return;
    }
    CVector velocity = car.moveSpeed;
    // Reversing is negative and so lands here at any speed. The fumes are then blown out
    // backwards, turned with the steering, instead of travelling along with the car.
    if (kmh < 10.0f) {
        velocity = car.matrix.RotateVector(DirectionOfHeading(car.steerAngle)) * Random_Between(-0.06f, -0.03f);
    }
    velocity.z = 0.0f;
    const auto puff = [&](bool secondPipe) {
        // For a car with a single pipe, asking for the second one does nothing.
        if (!secondPipe || car.handling->Has(HandlingFlag::TwinExhaust)) {
            const CVector point = car.matrix.TransformPoint({secondPipe ? -pipe.x : pipe.x, pipe.y, pipe.z});
            CParticlePool::AddParticle(eParticleType::ExhaustFumes, point, velocity);
        }
    };
    // More throttle, more fumes: with the pedal at 0 the random factor must exceed 1.82, which
    // happens about 59 percent of the time, while at full throttle the test passes every time.
    if ((car.gasPedal + 1.1f) * Random_Between(1.0f, 3.0f) > 2.0f) {
        puff(false);
        puff(true);
        if (car.gasPedal > 0.5f && car.currentGear < 3) {
            // Pulling hard in a low gear adds a puff from one pipe at random; with a single pipe,
            // half of these come to nothing.
            puff(Random_Below(2) != 0);
        }
    }
}

bool CAutomobile::AddWheelDirt(const CCollisionContact& contact, bool slow) {
    // Tested ahead of the speed limit, so sand flies at any speed while the other surfaces stay
    // still when the car is fast.
    if (IsAnyOf(contact.surfaceB, SurfaceKind::Sand, SurfaceKind::Beach)) {
        ThrowSand(*this, contact.point);
        return false;
    }
    if (!slow) {
        return false;
    }
    switch (contact.surfaceB) {
    case SurfaceKind::Grass:
        ThrowClods(*this, contact.point, {8, 24, 8}, 0.02f, 0.1f);
        return false;
    case SurfaceKind::Mud:
        ThrowClods(*this, contact.point, {64, 32, 16}, 0.02f, 0.06f);
        return false;
    case SurfaceKind::Gravel:
        ThrowClods(*this, contact.point, {64, 64, 64}, 0.04f, 0.09f);
        // Gravel throws clods and yet counts as firm, so a spinning wheel smokes there too.
        return true;
    default:
        // A dry, hard road throws nothing up and returns true; a wet one sprays and returns false,
        // which also suppresses the burnout smoke.
        if (CWeatherCycle::wetness <= 0.01f) {
            return true;
        }
        ThrowSpray(contact.point);
        return false;
    }
}

void CAutomobile::AddDamageSmoke() {
    const bool evenFrame = OwnFrame(*this) % 2 == 0;
    // The player's own car hides its smoke when he looks forward in a close view, where it would
    // cover the screen. Other cars smoke on every second frame.
    if (health >= kWispsHealth ||
        (GetCurrentPlayerVehicle() == this ? gCamera.IsLookingForwardInCloseView() : !evenFrame)) {
        return;
    }
    const CVector point = EngineSmokePoint(*this);
    const CVector velocity = moveSpeed * 0.85f;
    const bool electric = handling->gearBox.engineType == CGearBox::kElectricEngine;
    if (health >= kSteamHealth) {
        AddWisps(*this, point, electric);
    } else if (electric) {
        const CVector sparks = SparkVelocity(*this);
        // Below 320 there are 2 to 9 sparks with thick smoke every 8 frames. Otherwise, which
        // includes health of 1 or less, there are 1 to 4 with thin smoke every 16.
        if (health > 1.0f && health < kThickSmokeHealth) {
            AddShortCircuit(*this, point, sparks, Random_Below(8) + 2, eParticleType::EngineSmokeThick, 8);
        } else {
            AddShortCircuit(*this, point, sparks, Random_Below(4) + 1, eParticleType::EngineSmoke, 16);
        }
    } else if (health >= kSmokeHealth) {
        // Other cars have already lost their odd frames above, so this halves the steam of the
        // player's car alone.
        if (evenFrame) {
            CParticlePool::AddParticle(eParticleType::EngineSteam, point, velocity * 0.9f);
        }
    } else if (health >= kThickSmokeHealth) {
        // At health 350, for example, steam and smoke come together, at slightly different speeds
        // so that they draw apart.
        CParticlePool::AddParticle(eParticleType::EngineSteam, point, velocity * 0.75f);
        CParticlePool::AddParticle(eParticleType::EngineSmoke, point, velocity * 0.85f);
    } else if (health >= kBurningHealth) {
        CParticlePool::AddParticle(eParticleType::EngineSmokeThick, point, velocity * 0.8f);
    }
}
