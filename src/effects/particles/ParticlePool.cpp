// The fixed pool of particles: its free list, and how a particle is started.
#include "effects/particles/ParticlePool.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/particles/ParticlePoolState.h"
#include "host/GraphicsSettings.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionContact.h"

#include <algorithm>
#include <iterator>

namespace particles {

// Hands out particles from a fixed array of records, each threaded on the free list or on its
// system's live list. AddParticleFull checks type, live limit, free room and camera distance,
// fills the record at the head of the free list, and moves it to the live list after the last step
// that can fail. Kill takes a record back and raises its generation, so that a holder of the
// pointer can notice. The code shares gPool and the type table, so Init has to run before
// particles are added.
PoolState gPool;

// The 20 entries run from about -1 to 0.9, so the average lies slightly below 0. A draw whose low
// 16 bits are 47 picks entry 7, about -0.3. Before BuildSpreadTable has run it returns 0.
float RandomSpread() {
    return gPool.spread[static_cast<size_t>(Random_Next() & 0xFFFF) % kSpreadEntries];
}

// Overwrites `next` with the free list link, so a caller that walks the live list must read the
// following particle first. `particle` must lie in gPool.records, since its index there is found
// by subtracting pointers.
void Kill(CParticleInstance* particle, CParticleInstance* previous, CParticleSystemInfo& system) {
    uint16_t& count = gPool.liveCounts[system.id];
    // Stops at 0, because an unsigned 16-bit count would otherwise wrap to 65535 and hold a
    // limited system at its limit.
    count = count > 0 ? static_cast<uint16_t>(count - 1) : uint16_t{0};
    (previous ? previous->next : system.liveList) = particle->next;
    ++gPool.generations[static_cast<size_t>(particle - gPool.records.data())];
    particle->next = gPool.freeList;
    gPool.freeList = particle;
}

} // namespace particles

using namespace particles;

namespace {

// Compared for equality in Admits, so GetLiveLimit has to return exactly this value for an
// unlimited system.
constexpr float kNoLimit = -1.0f;
constexpr float kGroundProbeRise = 0.5f;     ///< Units above the start point.
constexpr float kGroundProbeFloor = -100.0f; ///< Height at which the probe gives up.
// The nonzero alpha makes StartColour take this colour instead of the system's; how opaque the
// particle is still comes from the system's startAlpha.
constexpr RgbaColour kExplosionSmokeColour{240, 240, 240, 255};

// Leaves the systems' liveList heads alone; Init and Reset both run the type table's Init just
// before it.
void RebuildFreeList() {
    gPool.freeList = nullptr;
    // Counts down so that record 0 ends up at the head of the list and the records are handed out
    // in array order.
    for (size_t index = kPoolSize; index-- > 0;) {
        gPool.records[index] = {};
        gPool.records[index].next = gPool.freeList;
        gPool.freeList = &gPool.records[index];
    }
    gPool.liveCounts.fill(0);
    // Every record counts as ended here, so a generation noted before the rebuild no longer
    // matches.
    for (uint32_t& generation : gPool.generations) {
        ++generation;
    }
}

void BuildSpreadTable() {
    float entry = -1.0f;
    for (float& value : gPool.spread) {
        value = entry;
        entry += 0.1f;
    }
}

// A negative type turns into a huge size_t and fails the range test too. ParticleSystem is used
// only after this check, which also covers a table that has not been set.
bool IsValidSystem(eParticleType type) {
    return static_cast<size_t>(type) < kNumParticleTypes && gParticleTypeTable;
}

// Whole-number division drops the rest: 7 over 2 gives a step of 3, and 1 over 2 gives 0, which
// means no fade at all. A divisor of 0 takes the full amount at each update.
int16_t StepOf(int16_t amount, uint16_t divisor) {
    return divisor == 0 ? amount : static_cast<int16_t>(amount / divisor);
}

// `factor` is a percentage of the channel itself: 200 with a factor of -20 becomes about 160. The
// sum is clamped, so a bright channel stops at 255 instead of wrapping to dark.
uint8_t SpreadChannel(uint8_t channel, int32_t factor) {
    return SaturatingCast<uint8_t>(channel + SaturatingCast<int32_t>(0.01f * static_cast<float>(factor) * channel));
}

void StartColour(CParticleInstance& particle, const CParticleSystemInfo& system, RgbaColour colour) {
    // A caller's colour gets neither the random spread nor an end time, so colourEndTime stays 0
    // and the colour holds for the particle's life.
    if (colour.alpha != 0) {
        particle.colour = colour;
        return;
    }
    particle.colour = system.startColour;
    if (system.colourChangeMs != 0) {
        particle.colourEndTime = CFrameTimer::gameTime + system.colourChangeMs;
    }
    if (system.colourSpreadPercent != 0) {
        const int64_t spread = system.colourSpreadPercent;
        // One factor serves all three channels, so the brightness varies but the hue roughly
        // stays. With a spread of 20, a draw of 0 gives -20 and a draw of 2^30 gives 0. The
        // product is 64 bits wide so that it cannot overflow before the shift.
        const auto factor = static_cast<int32_t>(((int64_t{Random_Next()} * spread) >> 30) - spread);
        particle.colour.red = SpreadChannel(particle.colour.red, factor);
        particle.colour.green = SpreadChannel(particle.colour.green, factor);
        particle.colour.blue = SpreadChannel(particle.colour.blue, factor);
    }
}

void StartMotion(CParticleInstance& particle, const CParticleSystemInfo& system, const ParticleOptions& options) {
    particle.angle = options.angle;
    particle.rotationSpeed = options.rotationSpeed != 0 ? options.rotationSpeed : system.rotationSpeed;
    // Half of the particles turn the other way, including those whose speed came from the options.
    if (Random_Next() & 1) {
        particle.rotationSpeed = static_cast<int16_t>(-particle.rotationSpeed);
    }
    const bool inHeight = (system.flags & kParticleSpreadsInHeight) != 0;
    if (const float spread = system.positionSpread; spread != 0.0f) {
        particle.position.x += RandomSpread() * spread;
        particle.position.y += RandomSpread() * spread;
        if (inHeight) {
            particle.position.z += RandomSpread() * spread;
        }
    }
    if (const float spread = system.velocitySpread; spread != 0.0f) {
        particle.velocity.x += RandomSpread() * spread;
        particle.velocity.y += RandomSpread() * spread;
        if (inHeight) {
            particle.velocity.z += RandomSpread() * spread;
        }
    }
    // A streak keeps a screen coordinate in `growth`, so it gets no random growth. For the others
    // the addition runs from 0 to 1.9 times the spread: 0.2 adds between 0 and about 0.38.
    if (system.growthSpread != 0.0f && (system.flags & kParticleStreak) == 0) {
        particle.growth += system.growthSpread + RandomSpread() * system.growthSpread;
    }
    // Wide, so that a spread from the file near either end of its range cannot overflow when doubled.
    if (const int64_t spread = system.rotationSpeedSpread; spread != 0) {
        // A spread of 10 gives whole numbers from -10 to 9.
        const int64_t turn = int64_t{Random_Next() & 0xFFFF} % (2 * spread) - spread;
        particle.rotationSpeed = static_cast<int16_t>(particle.rotationSpeed + turn);
    }
}

/// Signed, so that a shortened lifetime cannot wrap into a huge one.
void StretchLifetime(CParticleInstance& particle, const CParticleSystemInfo& system) {
    if (system.lifetimeSpread == 0) {
        return;
    }
    const float entry = RandomSpread();
    const float change = entry * static_cast<float>(system.lifetimeMs);
    const float factor = static_cast<float>(system.lifetimeSpread);
    const int32_t delta = SaturatingCast<int32_t>(entry > 0.0f ? change * factor : change / factor);
    particle.endTime = static_cast<uint32_t>(static_cast<int64_t>(particle.endTime) + delta);
}

/// `start` is the point the caller gave, before any spread.
bool FindGroundBelow(CParticleInstance& particle, const CVector& start) {
    // Particles started one after another from exactly the same point share one probe.
    if (gPool.cacheValid && start.x == gPool.cachedStart.x && start.y == gPool.cachedStart.y &&
        start.z == gPool.cachedStart.z) {
        particle.groundHeight = gPool.cachedGround;
        return true;
    }
    // Cleared before the probe, so that a failed one leaves no height behind for the next particle
    // to reuse.
    gPool.cacheValid = false;
    CCollisionContact contact;
    CEntity* entity = nullptr;
    // Starting higher lets the probe meet a surface just above the start point, which then counts
    // as a failure. From a height of 10 it begins at 10.5: a hit at 10.2 refuses the particle, a
    // hit at 9.8 becomes its ground.
    const CVector from = start + CVector(0.0f, 0.0f, kGroundProbeRise);
    if (!CWorldGrid::ProbeVertical(from, kGroundProbeFloor, contact, entity,
                                   {.buildings = true, .vehicles = true, .dummies = true}) ||
        contact.point.z >= start.z) {
        return false;
    }
    particle.groundHeight = contact.point.z;
    gPool.cachedStart = start;
    gPool.cachedGround = contact.point.z;
    gPool.cacheValid = true;
    return true;
}

// Systems that do not seek the ground take the height last found by one that does, and cannot fail
// here. A failed search leaves that height unchanged.
bool KeepGroundHeight(CParticleInstance& particle, const CParticleSystemInfo& system, const CVector& start) {
    if (system.flags & kParticleSeeksGround) {
        bool found = false;
        const float ground = CWorldGrid::GroundHeightBelow(start, &found);
        if (!found) {
            return false;
        }
        gPool.keptGround = ground;
    }
    particle.groundHeight = gPool.keptGround;
    return true;
}

// Runs after the general start values and spreads, because it scales or replaces them; a size from
// the options is applied later and wins.
void ApplySystemStart(CParticleInstance& particle, eParticleType type) {
    switch (type) {
    case eParticleType::Litter:
        particle.velocity.z *= 0.5f + 2.5f * Random_Float();
        break;
    case eParticleType::ExplosionFlame:
    case eParticleType::ExplosionSpark: {
        if (Random_Next() & 1) {
            // Clamped at 0: an intensity of 20 becomes 0 instead of wrapping to 246.
            particle.intensity = SaturatingCast<uint8_t>(particle.intensity - 30);
        }
        // Begins up to 7 updates into the first frame, so that flames started together do not
        // change frames in step.
        particle.frameTimer = static_cast<int16_t>(Random_Next() & 7);
        const bool flame = type == eParticleType::ExplosionFlame;
        particle.size = flame ? 0.3f + 0.5f * Random_Float() : 0.8f + 0.6f * Random_Float();
        particle.position.z += flame ? 0.1f - 0.2f * Random_Float() : 0.3f - 0.6f * Random_Float();
        break;
    }
    case eParticleType::HiddenSplash:
        particle.position.z += 20.0f * ParticleSystem(type).positionSpread * RandomSpread();
        break;
    default:
        break;
    }
}

// The type must already have passed IsValidSystem. True also promises a free record, which
// AddParticleFull takes without a further test.
bool Admits(eParticleType type, const CVector& position) {
    const float limit = CParticlePool::GetLiveLimit(type);
    // Compares the count before the new particle is added: with a limit of 5 a sixth is still let
    // in and a seventh refused.
    if (limit != kNoLimit && static_cast<float>(gPool.liveCounts[static_cast<size_t>(type)]) > limit) {
        return false;
    }
    if (!gPool.freeList) {
        return false;
    }
    const float reach = ParticleSystem(type).drawDistanceSquared;
    return reach == 0.0f || (position - gCamera.GetPosition()).LengthSquared() <= reach;
}

} // namespace

void CParticlePool::Init() {
    CParticleTypeTable::Init(gParticleTypeTable);
    RebuildFreeList();
    CEffectEmitters::Init();
    BuildSpreadTable();
    AssignTextures();
}

// Unlike Init, keeps the emitters, the spread table and the assigned textures.
void CParticlePool::Reset() {
    CParticleTypeTable::Init(gParticleTypeTable);
    RebuildFreeList();
}

float CParticlePool::GetLiveLimit(eParticleType type) {
    if (!IsSmokeOfVehicles(type)) {
        return kNoLimit;
    }
    constexpr float kLimits[] = {5.0f, 50.0f, 100.0f}; // at each render quality
    const auto level = static_cast<int32_t>(gGraphicsSettings.renderQuality);
    // A quality outside the table means no limit rather than a read past its end.
    return level >= 0 && level < std::ssize(kLimits) ? kLimits[level] : kNoLimit;
}

CParticleInstance* CParticlePool::AddParticleFull(eParticleType type, const CVector& position, const CVector& velocity,
                                                  RgbaColour colour, const ParticleOptions& options) {
    if (!IsValidSystem(type) || !Admits(type, position)) {
        return nullptr;
    }
    CParticleSystemInfo& system = ParticleSystem(type);
    CParticleInstance& particle = *gPool.freeList;
    // Saved because clearing the record wipes the link. It is put back at once, so the free list
    // stays whole if a ground search below gives up.
    CParticleInstance* const next = particle.next;
    const uint32_t now = CFrameTimer::gameTime;
    particle = {};
    particle.next = next;
    particle.size = system.startSize;
    particle.growth = system.growth;
    const int64_t lifetime = options.lifetimeMs != 0 ? options.lifetimeMs : int64_t{system.lifetimeMs};
    particle.endTime = static_cast<uint32_t>(now + lifetime);
    particle.intensity = system.startIntensity;
    particle.intensityStep = StepOf(system.intensityFadeAmount, system.intensityFadeDivisor);
    particle.alpha = system.startAlpha;
    particle.alphaStep = StepOf(system.alphaFadeAmount, system.alphaFadeDivisor);
    particle.frame = options.startFrame != 0 ? options.startFrame : system.firstFrame;
    particle.position = position;
    particle.velocity = velocity;
    particle.position.w = 1.0f;
    particle.velocity.w = 1.0f;
    StartColour(particle, system, colour);
    StartMotion(particle, system, options);
    StretchLifetime(particle, system);
    // The searches get the caller's point, not the spread one, so particles from one point can
    // share the cached height.
    if ((system.flags & kParticleFindsGround) && !FindGroundBelow(particle, position)) {
        return nullptr;
    }
    if ((system.flags & kParticleKeepsGround) && !KeepGroundHeight(particle, system, position)) {
        return nullptr;
    }
    ApplySystemStart(particle, type);
    if (options.size != 0.0f) {
        particle.size = options.size;
    }
    // From here on nothing can fail. The new particle becomes the head of its live list, so the
    // particles there run from newest to oldest.
    gPool.freeList = next;
    particle.next = system.liveList;
    system.liveList = &particle;
    ++gPool.liveCounts[system.id];
    return &particle;
}

CParticleInstance* CParticlePool::AddParticle(eParticleType type, const CVector& position, const CVector& velocity,
                                              const ParticleOptions& options) {
    return AddParticleFull(type, position, velocity, {0, 0, 0, 0}, options);
}

void CParticlePool::AddParticleLine(eParticleType type, const CVector& from, const CVector& to, const CVector& velocity,
                                    float spacing, const ParticleOptions& options) {
    const float distance = Distance(from, to);
    // A spacing of 0 or less, or one that is not a number, gives a single particle.
    const float ratio = spacing > 0.0f ? distance / spacing : 1.0f;
    // The fraction is dropped and the gaps widen to fit: 10 units at a spacing of 3 give 3
    // particles, at 0, 3.33 and 6.67. Equal end points give one particle.
    const int count = SaturatingCast<int>(std::max(ratio, 1.0f));
    constexpr int kMostInLine = static_cast<int>(kPoolSize);
    // A count above the pool size stops after 750 particles. Since `t` still divides by the full
    // count, the gaps stay as asked and the far part of the line is left empty.
    for (int index = 0; index < std::min(count, kMostInLine); ++index) {
        const float t = static_cast<float>(index) / static_cast<float>(count);
        AddParticle(type, from + (to - from) * t, velocity, options);
    }
}

void CParticlePool::AddExplosionSmoke(const CVector& position, float amount, float size) {
    // Drawn in separate statements because C++ leaves the order of function arguments open, which
    // could hand the random numbers to different axes.
    const float stepX = 1.6f * Random_Float() - 0.8f;
    const float stepY = 1.6f * Random_Float() - 0.8f;
    const float stepZ = 0.2f + 0.4f * Random_Float();
    const CVector step(stepX, stepY, stepZ);
    CVector point = position;
    // An amount of 2.5 gives 10 puffs of three particles each; anything below 1 counts as 1 and
    // gives 4.
    const int puffs = SaturatingCast<int>(std::max(amount, 1.0f) * 4.0f);
    for (int puff = 0; puff < puffs; ++puff) {
        const auto drift = [](float across, float up, float base) {
            const float x = across * Random_Float() - across / 2.0f;
            const float y = across * Random_Float() - across / 2.0f;
            return CVector(x, y, up * Random_Float() + base);
        };
        AddParticleFull(eParticleType::ExplosionFireball, point, drift(0.04f, 0.02f, -0.02f), kExplosionSmokeColour,
                        {.size = size});
        for (int extra = 0; extra < 2; ++extra) {
            AddParticleFull(eParticleType::ExplosionFireball, point, drift(0.08f, 0.07f, 0.0f), kExplosionSmokeColour,
                            {.size = size});
        }
        point += step;
    }
}

// `previous` is trusted to be the real predecessor; a wrong one would link the list past other
// particles.
void CParticlePool::RemoveParticle(CParticleInstance* particle, CParticleInstance* previous, eParticleType type) {
    if (particle && IsValidSystem(type)) {
        Kill(particle, previous, ParticleSystem(type));
    }
}

void CParticlePool::RemoveAllOfSystem(eParticleType type) {
    if (!IsValidSystem(type)) {
        return;
    }
    CParticleSystemInfo& system = ParticleSystem(type);
    // Takes the head each time, which is why no previous particle is needed.
    while (system.liveList) {
        Kill(system.liveList, nullptr, system);
    }
}

int CParticlePool::LiveCount(eParticleType type) {
    return static_cast<size_t>(type) < kNumParticleTypes ? gPool.liveCounts[static_cast<size_t>(type)] : 0;
}

int CParticlePool::FreeCount() {
    int count = 0;
    for (const CParticleInstance* particle = gPool.freeList; particle; particle = particle->next) {
        ++count;
    }
    return count;
}

// Null or a pointer outside the records gives 0. Init raises each counter from its initial 0, so a
// started particle does not normally have that value.
uint32_t CParticlePool::GenerationOf(const CParticleInstance* particle) {
    const CParticleInstance* first = gPool.records.data();
    if (particle < first || particle >= first + kPoolSize) {
        return 0;
    }
    return gPool.generations[static_cast<size_t>(particle - first)];
}
