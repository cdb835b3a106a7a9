// Moving, fading, animating and ending the live particles, once a world update.
#include "audio/PositionalSound.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/GameClock.h"
#include "effects/marks/GroundShadows.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/particles/ParticlePool.h"
#include "effects/particles/ParticlePoolState.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/WaterSurface.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionContact.h"

#include <algorithm>
#include <cmath>

using namespace particles;

namespace {

// Each edge lies 10 units outside the screen, so 448 becomes 458, and a particle is past the
// visible edge before it ends. Only systems with kParticleDiesOffScreen are held to these limits.
constexpr float kScreenLeft = -10.0f; ///< Screen units of the 640 x 448 screen, with a margin.
constexpr float kScreenRight = 650.0f;
constexpr float kScreenTop = -10.0f;
constexpr float kScreenBottom = 458.0f;
constexpr float kBirdCeiling = 40.0f;       ///< World height above which a distant bird goes.
constexpr float kBirdNearestCamera = 60.0f; ///< World units.
constexpr float kLandingRise = 0.05f;       ///< Units above the ground for what a landing adds.
constexpr uint32_t kFountainHour = 23;
constexpr CVector kFountainPoint{557.029f, -4.0f, 151.464f};

// The share of speed kept over this update for each percentage the table may name. It is computed
// once and shared by all systems, which saves a power for every particle.
struct DampingFactors {
    float half = 1.0f;
    float eighty = 1.0f;
    float ninety = 1.0f;
    float ninetyFive = 1.0f;
    float ninetySix = 1.0f;
    float ninetyNine = 1.0f;

    float For(uint32_t percent) const {
        switch (percent) {
        case 50:
            return half;
        case 80:
            return eighty;
        case 90:
            return ninety;
        case 95:
            return ninetyFive;
        case 96:
            return ninetySix;
        case 99:
            return ninetyNine;
        default:
            return 1.0f;
        }
    }
};

/// What one step of a particle's update decided.
enum class Fate : uint8_t { Lives, Dies };

// Raising to the power of the time step makes damping independent of the update rate: at 50
// percent, one step of 2 keeps 0.25, as do two steps of 1. The values must follow the order of the
// members.
DampingFactors ComputeDamping() {
    const float step = CFrameTimer::timeStep;
    return {std::pow(0.5f, step),  std::pow(0.8f, step),  std::pow(0.9f, step),
            std::pow(0.95f, step), std::pow(0.96f, step), std::pow(0.99f, step)};
}

// Acts while the minute is 0, 15, 30 or 45 of that hour, and adds one splash on every update for
// as long as that minute lasts.
void RunNightFountain() {
    const uint32_t minute = CGameClock::minutes;
    if (CGameClock::hours != kFountainHour || minute % 15 != 0) {
        return;
    }
    CParticlePool::AddParticleFull(eParticleType::WaterSplash, kFountainPoint, {0.0f, 0.0f, 2.5f}, {255, 255, 255, 255},
                                   {.size = 2.0f, .lifetimeMs = 1000, .startFrame = 1});
}

// Sets the velocity afresh from the angle, which UpdateParticle turns by the rotation speed, so
// the bird's path bends with it. The tests for ending use the position before this update's move.
Fate SteerBird(CParticleInstance& particle, const CVector& position) {
    // Turns degrees into one of 1024 table steps (1024 / 360 = 2.844). The mask wraps full turns
    // and negative angles: 460 degrees gives step 1308, which becomes 284, the same as 100
    // degrees.
    const size_t step = static_cast<size_t>(SaturatingCast<int32_t>(particle.angle * 2.8444443f)) & 1023;
    const float cosine = CParticlePool::CosTable[step];
    particle.velocity = {0.5f * cosine, cosine, 0.25f * CParticlePool::SinTable[step], 1.0f};
    const bool tooNear = (position - gCamera.GetPosition()).LengthSquared() < Square(kBirdNearestCamera);
    return position.z > kBirdCeiling || tooNear ? Fate::Dies : Fate::Lives;
}

/// Returns the length of the wind's push.
float BlowInWind(CParticleInstance& particle, const CParticleSystemInfo& system, const CVector& move) {
    const float wind = CWeatherCycle::wind;
    // A particle that did not move is not blown either, so one at rest stays where it is.
    if (wind <= 0.0f || (move.x == 0.0f && move.y == 0.0f && move.z == 0.0f)) {
        return 0.0f;
    }
    const float step = CFrameTimer::timeStep;
    const float sensitivity = system.windSensitivity;
    const float pushX = (0.75f + 0.5f * Random_Float()) * wind * sensitivity * 0.002f * step;
    const float pushY = (0.75f + 0.5f * Random_Float()) * wind * sensitivity * 0.002f * step;
    // The move of this update is already computed, so the push first shows in the next one. The
    // returned length lets Grow react to the wind at once.
    particle.velocity.x -= pushX;
    particle.velocity.y -= pushY;
    return std::sqrt(pushX * pushX + pushY * pushY);
}

bool SinksInWater(eParticleType type, const CParticleInstance& particle, const CVector& position) {
    if (type != eParticleType::WaterSplash && type != eParticleType::WaterFoam) {
        return false;
    }
    float level = 0.0f;
    // Where no water is found the level counts as 0, whatever the call left in the variable.
    if (!CWaterSurface::GetWaterLevelNoWaves(level, position.x, position.y)) {
        level = 0.0f;
    }
    // Size is added to the height, so the particle ends only when it is wholly under: with size
    // 0.5 and level 0 it lives at z -0.4 and ends at -0.6.
    return particle.size + position.z < level;
}

void ChangeColour(CParticleInstance& particle, const CParticleSystemInfo& system) {
    // An end time of 0 marks a particle without a colour change.
    if (particle.colourEndTime == 0) {
        return;
    }
    const uint32_t now = CFrameTimer::gameTime;
    // The signed difference stays right when the millisecond counter wraps. The test for a zero
    // duration also protects the division below.
    if (static_cast<int32_t>(now - particle.colourEndTime) >= 0 || system.colourChangeMs == 0) {
        particle.colour = {system.endColour.red, system.endColour.green, system.endColour.blue, particle.colour.alpha};
        return;
    }
    // With 250 of 1000 ms left, t is 0.75, and a channel going from 200 to 100 stands at 125.
    const float t = 1.0f - static_cast<float>(particle.colourEndTime - now) / static_cast<float>(system.colourChangeMs);
    const auto channel = [t](uint8_t from, uint8_t to) {
        return SaturatingCast<uint8_t>(from + SaturatingCast<int32_t>(static_cast<float>(to - from) * t));
    };
    particle.colour.red = channel(system.startColour.red, system.endColour.red);
    particle.colour.green = channel(system.startColour.green, system.endColour.green);
    particle.colour.blue = channel(system.startColour.blue, system.endColour.blue);
}

// Growing particles swell faster the faster they move or are blown; shrinking ones change by a
// fixed amount per update and end once their size falls below zero.
Fate Grow(CParticleInstance& particle, eParticleType type, float windPush, const CVector& move) {
    if (ParticleSystem(type).flags & kParticleStreak) {
        return Fate::Lives;
    }
    if (particle.growth > 0.0f) {
        float motion = std::max(windPush, move.Length());
        if (type == eParticleType::EngineSteam || type == eParticleType::ExhaustFumes) {
            motion *= 2.0f;
        }
        const bool water = type == eParticleType::WaterSplash || type == eParticleType::WaterFoam;
        // Above 1.2 the water shrinks and drops instead of growing. With growth 0.1 and motion
        // 0.5, a size of 1.3 becomes 1.15, and from there it grows again, so it hovers around 1.2.
        if (water && particle.size > 1.2f) {
            particle.size += particle.growth * (-1.0f - motion);
            particle.velocity.z -= 0.15f;
        } else {
            particle.size += particle.growth * (motion + 1.0f);
        }
    } else {
        particle.size += particle.growth;
    }
    return particle.size < 0.0f ? Fate::Dies : Fate::Lives;
}

// The two axes are equally long and at right angles, so the pool is square to the world axes.
void AddTimedBloodPool(const CVector& position, float reach, uint32_t lifetimeMs) {
    ShadowShape shape;
    shape.type = ShadowType::Dark;
    shape.texture = CGroundShadows::GetTexture(ShadowTexture::BloodPool);
    shape.position = {position.x, position.y, position.z + 1.0f};
    shape.front = {reach, 0.0f};
    shape.side = {0.0f, -reach};
    shape.colour = {255, 0, 0, 255};
    shape.depth = 4.0f;
    CGroundShadows::AddTimedShadow(shape, lifetimeMs);
}

/// The rules of particles that look for the ground at their start. Dies when a rule applied.
Fate Land(CParticleInstance& particle, eParticleType type, const CVector& position) {
    // Uses the stored ground height, because the particle itself has already sunk below it when
    // this runs.
    const CVector onGround(position.x, position.y, particle.groundHeight + kLandingRise);
    const auto splash = [&onGround](bool up) {
        CParticlePool::AddParticle(up ? eParticleType::RainSplashUp : eParticleType::RainSplash, onGround, {});
    };
    switch (type) {
    case eParticleType::Blood:
    case eParticleType::BloodDrop: {
        // One counter serves all blood particles. Of every eight landings the one at 2 leaves a
        // large pool for 8000 to 12095 ms and the one at 5 a small pool for 2000 to 6095 ms; the
        // other six leave none.
        const uint32_t counter = ++gPool.landingCounter & 7;
        if (counter == 2) {
            AddTimedBloodPool(position, 0.2f, 8000 + (Random_Next() & 0xFFF));
        } else if (counter == 5) {
            AddTimedBloodPool(position, 0.1f, 2000 + (Random_Next() & 0xFFF));
        }
        return Fate::Dies;
    }
    case eParticleType::Raindrop:
    case eParticleType::ThinRaindrop:
        splash((Random_Next() & 1) != 0);
        return Fate::Dies;
    // Unlike rain, it leaves a splash only about every second time.
    case eParticleType::SpareSmokeA:
        if (Random_Next() & 1) {
            splash(Random_Below(5) != 0);
        }
        return Fate::Dies;
    // Other types have no landing rule and go on until their time, alpha or another test ends
    // them.
    default:
        return Fate::Lives;
    }
}

// A bounce ends the shell and adds a new particle of the next system: first shell or shell, then
// first bounce, then second bounce, then nothing. Each stage so takes its behaviour from its own
// line of the table, while the size is handed on.
Fate BounceShell(CParticleInstance& particle, eParticleType type, const CVector& position) {
    const CVector onGround(position.x, position.y, particle.groundHeight + kLandingRise);
    switch (type) {
    case eParticleType::GunShellFirst:
    case eParticleType::GunShell: {
        // Separate statements fix the order of the random draws, which the arguments of a single
        // call would not.
        const float driftX = 0.04f * Random_Float() - 0.02f;
        const float driftY = 0.04f * Random_Float() - 0.02f;
        const float rise = 0.05f * Random_Float() + 0.05f;
        const CVector velocity(driftX, driftY, rise);
        CParticlePool::AddParticle(eParticleType::GunShellFirstBounce, onGround, velocity,
                                   {.size = particle.size, .rotationSpeed = particle.rotationSpeed});
        CPositionalSound::Create(ePositionalSoundId::ShellFirstBounce, position);
        return Fate::Dies;
    }
    case eParticleType::GunShellFirstBounce:
        // Goes straight up, with smaller factors than the first bounce, and does not hand on the
        // spin.
        CParticlePool::AddParticle(eParticleType::GunShellSecondBounce, onGround,
                                   {0.0f, 0.0f, 0.03f * Random_Float() + 0.03f}, {.size = particle.size});
        CPositionalSound::Create(ePositionalSoundId::ShellSecondBounce, position);
        return Fate::Dies;
    case eParticleType::GunShellSecondBounce:
        return Fate::Dies;
    default:
        return Fate::Lives;
    }
}

/// The first hit straight down from the particle's old point to its new height, at or above that height.
bool HitBelow(const CVector& from, float newHeight, bool vehicles, float& hitHeight) {
    CCollisionContact contact;
    CEntity* entity = nullptr;
    if (!CWorldGrid::ProbeVertical(from, newHeight, contact, entity,
                                   {.buildings = true, .vehicles = vehicles, .dummies = true}) ||
        contact.point.z < newHeight) {
        return false;
    }
    hitHeight = contact.point.z;
    return true;
}

// The sign of gravity picks the case: falling, rising or flying straight. The velocity changed
// here moves the particle in the next update; `position` is this update's result and may be lifted
// to the surface that was hit. When falling, the ground flags are tested in order and the first
// one set decides.
Fate Fall(CParticleInstance& particle, eParticleType type, const CParticleSystemInfo& system, const CVector& old,
          CVector& position) {
    const float gravity = system.gravity;
    const float step = CFrameTimer::timeStep;
    if (gravity > 0.0f) {
        // Limits the fall: gravity 0.01 is no longer added once the speed is at or below -0.5.
        if (particle.velocity.z > -50.0f * gravity) {
            particle.velocity.z -= gravity * step;
        }
        float hitHeight = 0.0f;
        if (system.flags & kParticleFindsGround) {
            // Compares the height before this move, so a particle that passes the ground now lands
            // in the next update.
            return old.z < particle.groundHeight ? Land(particle, type, {position.x, position.y, old.z}) : Fate::Lives;
        }
        if (system.flags & kParticleCollides) {
            if (HitBelow(old, position.z, true, hitHeight)) {
                position.z = hitHeight;
                // Loses a fifth of its sideways speed and bounces with 0.4 of its fall: -0.1
                // becomes 0.04. A rebound below 0.005, such as 0.004 from -0.01, is set to 0 so
                // the bouncing comes to rest.
                if (type == eParticleType::Gore) {
                    particle.velocity.x *= 0.8f;
                    particle.velocity.y *= 0.8f;
                    particle.velocity.z *= -0.4f;
                    if (particle.velocity.z < 0.005f) {
                        particle.velocity.z = 0.0f;
                    }
                }
            }
            return Fate::Lives;
        }
        if (system.flags & kParticleKeepsGround) {
            return old.z < particle.groundHeight ? BounceShell(particle, type, position) : Fate::Lives;
        }
        return Fate::Lives;
    }
    if (gravity < 0.0f) {
        // Negative gravity lifts, up to five times its size: -0.01 stops adding speed at 0.05.
        if (particle.velocity.z < -5.0f * gravity) {
            particle.velocity.z -= gravity * step;
        }
        return Fate::Lives;
    }
    float hitHeight = 0.0f;
    // Without gravity, vehicles are left out of the probe, unlike in the falling case above.
    if ((system.flags & kParticleCollides) && HitBelow(old, position.z, false, hitHeight)) {
        position.z = hitHeight;
        if (type == eParticleType::Tracer) {
            // Placed after the height is corrected, so the puff appears on the surface and not
            // below it.
            CParticlePool::AddParticle(eParticleType::TracerPuff, position, {0.0f, 0.0f, 0.05f}, {.size = 0.2f});
            return Fate::Dies;
        }
    }
    return Fate::Lives;
}

// Only alpha can end the particle; one whose intensity reaches 0 stays alive. A negative step
// brightens instead of fading.
Fate Fade(CParticleInstance& particle) {
    if (particle.intensityStep != 0) {
        particle.intensity = SaturatingCast<uint8_t>(particle.intensity - particle.intensityStep);
    }
    if (particle.alphaStep != 0) {
        particle.alpha = SaturatingCast<uint8_t>(particle.alpha - particle.alphaStep);
        if (particle.alpha == 0) {
            return Fate::Dies;
        }
    }
    return Fate::Lives;
}

void Animate(CParticleInstance& particle, const CParticleSystemInfo& system) {
    if (system.framePeriod == 0) {
        return;
    }
    // With a period of 2 the timer climbs 0, 1, 2, 3 and the frame changes on the fourth update,
    // hence period + 2.
    if (particle.frameTimer <= static_cast<int32_t>(system.framePeriod)) {
        ++particle.frameTimer;
        return;
    }
    particle.frameTimer = 0;
    ++particle.frame;
    if (particle.frame > system.lastFrame) {
        particle.frame = (system.flags & kParticleLoopsFrames) ? system.firstFrame : system.lastFrame;
    }
}

// Works on a copy of the position and stores it only if the particle survives every test. The
// order matters: steering sets the velocity the move uses, wind acts after the move because it
// needs it, and growth needs the push of the wind.
Fate UpdateParticle(CParticleInstance& particle, eParticleType type, const CParticleSystemInfo& system,
                    const DampingFactors& damping) {
    const CVector old = particle.position;
    CVector position = old;
    if (type == eParticleType::DistantBird && SteerBird(particle, position) == Fate::Dies) {
        return Fate::Dies;
    }
    const CVector move = particle.velocity * CFrameTimer::timeStep;
    position += move;
    const float windPush = BlowInWind(particle, system, move);
    if (SinksInWater(type, particle, position)) {
        return Fate::Dies;
    }
    // The signed difference copes with a wrapped counter; at exactly the end time the particle
    // still lives.
    if (static_cast<int32_t>(CFrameTimer::gameTime - particle.endTime) > 0 || particle.alpha == 0) {
        return Fate::Dies;
    }
    ChangeColour(particle, system);
    const bool offScreen =
        position.x < kScreenLeft || position.x > kScreenRight || position.y < kScreenTop || position.y > kScreenBottom;
    if ((system.flags & kParticleDiesOffScreen) && offScreen) {
        return Fate::Dies;
    }
    if (Grow(particle, type, windPush, move) == Fate::Dies) {
        return Fate::Dies;
    }
    // Comes after the move and before Fall, so the gravity added in this update is not damped
    // until the next.
    const float keep = damping.For(system.dampingPercent);
    particle.velocity.x *= keep;
    particle.velocity.y *= keep;
    particle.velocity.z *= keep;
    // A particle ended by Fall skips the fade, and Animate runs only for survivors.
    if (Fall(particle, type, system, old, position) == Fate::Dies || Fade(particle) == Fate::Dies) {
        return Fate::Dies;
    }
    Animate(particle, system);
    particle.angle = static_cast<int16_t>(particle.angle + particle.rotationSpeed);
    particle.position = position;
    return Fate::Lives;
}

void UpdateSystem(CParticleSystemInfo& system, const DampingFactors& damping) {
    const auto type = static_cast<eParticleType>(system.id);
    CParticleInstance* previous = nullptr;
    CParticleInstance* particle = system.liveList;
    while (particle) {
        // Read before the update, because Kill may take the particle out of the list.
        CParticleInstance* const next = particle->next;
        if (UpdateParticle(*particle, type, system, damping) == Fate::Dies) {
            Kill(particle, previous, system);
        } else {
            // Advances only past survivors, so after a death it still names the particle before
            // the next one, which Kill needs.
            previous = particle;
        }
        particle = next;
    }
}

} // namespace

// Emitters and the fountain add their particles before any system is moved. Each system's live
// list is then walked in id order, and every particle is steered, moved, coloured, resized,
// damped, dropped, faded and animated, or ended at the first test it fails.
void CParticlePool::Update() {
    const DampingFactors damping = ComputeDamping();
    CEffectEmitters::ProcessAll();
    RunNightFountain();
    if (!gParticleTypeTable) {
        // Without a table there are no live lists to walk.
        return;
    }
    for (CParticleSystemInfo& system : gParticleTypeTable->systems) {
        UpdateSystem(system, damping);
    }
}
