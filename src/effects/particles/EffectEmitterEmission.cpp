/*
 * Turns one emission of an emitter into calls to the particle pool. EmitParticles picks a routine
 * by the emitter's type, and types without a routine of their own fall to the generic one. Most
 * routines only read the emitter's position, direction, colour and size; the two attached ones
 * also store a particle in it, so what they make depends on earlier calls. Timing, skipping and
 * expiry are settled by the caller, so each call here emits at once, unless a spout is too near
 * the camera.
 */
#include "effects/particles/EffectEmitterEmission.h"

#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/particles/EffectEmitters.h"
#include "effects/particles/ParticlePool.h"

#include <array>

namespace {

constexpr float kSpoutQuietDistance = 5.0f; ///< Nearer to the camera, a spout makes nothing.
constexpr int32_t kSprayLifeMs = 300;
constexpr int32_t kDropLifeMs = 1000;
constexpr RgbaColour kFoam{255, 255, 255, 196};

struct Corner {
    float x = 1.0f;
    float y = 1.0f;
};

// Sign pairs that mirror one offset into the four quadrants around the emitter. With an offset of
// (2, 1) they give (2, 1), (2, -1), (-2, 1) and (-2, -1).
constexpr std::array<Corner, 4> kCorners = {{{1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}}};

eParticleType System(int32_t index) {
    return static_cast<eParticleType>(index);
}

float R() {
    return Random_Float();
}

// The argument is a table step, not a degree: step k stands for the angle k * 2π / kTableSize. The
// modulo keeps any step inside the table.
float Cos(size_t step) {
    return CParticlePool::CosTable[step % CParticlePool::kTableSize];
}

float Sin(size_t step) {
    return CParticlePool::SinTable[step % CParticlePool::kTableSize];
}

// Varies the direction by up to the emitter's spread, for draws from 0 to 1. With a spread of
// 0.02, a draw of 0.75 adds 0.01 to a component.
CVector Spread(const CEffectEmitter& e) {
    CVector velocity = e.direction;
    if (e.spread != 0.0f) {
        for (float* component : {&velocity.x, &velocity.y, &velocity.z}) {
            // A component of exactly zero stays zero, so an emitter aimed straight up varies in
            // speed but doesn't lean sideways.
            if (*component != 0.0f) {
                *component += (2.0f * R() - 1.0f) * e.spread;
            }
        }
    }
    return velocity;
}

void EmitGeneric(const CEffectEmitter& e) {
    for (int i = 0; i < e.perEmission; ++i) {
        CParticlePool::AddParticleFull(System(e.particleSystem), e.position, Spread(e), e.colour, {.size = e.size});
    }
}

void EmitSpout(const CEffectEmitter& e) {
    // Distance is measured in all three axes here, unlike the ground-plane test that puts emitters
    // to sleep. The return comes before both loops, so neither the spray nor the main stream
    // appears.
    if ((e.position - gCamera.GetPosition()).Length() <= kSpoutQuietDistance) {
        return;
    }
    const CVector& p = e.position;
    const CVector& d = e.direction;
    for (const Corner& c : kCorners) {
        // Sin(0) is 0, so the corners differ only in x: they give two points, 0.01 to either side
        // of the centre, and each point gets two sprays.
        const CVector at(p.x + c.x * 0.01f * Cos(0), p.y + c.y * 0.01f * Sin(0), p.z);
        const float lift = 0.004f + 0.004f * R();
        const float size = 0.005f + 0.0025f * R();
        CParticlePool::AddParticleFull(eParticleType::WaterSplash, at, {d.x, d.y, d.z + lift, d.w}, e.colour,
                                       {.size = size, .lifetimeMs = kSprayLifeMs, .startFrame = 1});
    }
    // The main stream uses the type's own particle system, and its count comes from perEmission;
    // the four sprays above are made whatever that count is.
    for (int i = 0; i < e.perEmission; ++i) {
        CParticlePool::AddParticleFull(System(e.particleSystem), p, d, e.colour);
    }
}

void EmitWideSplash(const CEffectEmitter& e) {
    const CVector& p = e.position;
    const CVector& d = e.direction;
    // Drawn once per call, so every puff of foam in one splash has the same size.
    const float foamSize = 1.0f + 1.5f * R();
    // Three rings of four corners make 12 points, each with one puff of foam and one splash that
    // share a velocity. perEmission plays no part, which is why the type can leave it at 0.
    for (const size_t k : {0u, 90u, 180u}) {
        for (const Corner& c : kCorners) {
            const CVector at(p.x + c.x * 2.0f * Cos(k), p.y + c.y * 2.0f * Sin(k), p.z, p.w);
            const float vx = d.x + c.x * (R() - 0.5f) * Cos(k);
            const float vy = d.y + c.y * (R() - 0.5f) * Sin(k);
            const float vz = d.z + 0.01f + 0.02f * R();
            const CVector velocity(vx, vy, vz, d.w);
            CParticlePool::AddParticleFull(eParticleType::TyreSmoke, at, velocity, kFoam, {.size = foamSize});
            CParticlePool::AddParticleFull(eParticleType::WaterSplash, at, velocity, e.colour);
        }
    }
    // Four more splashes without foam start closer in, at 1.25 instead of 2.0, and rise much
    // faster: at least 0.26 is added to the upward speed, against 0.01 in the rings.
    for (const Corner& c : kCorners) {
        const CVector at(p.x + c.x * 1.25f * Cos(180), p.y + c.y * 1.25f * Sin(180), p.z);
        const float vx = d.x + c.x * (0.2f * R() - 0.1f) * Cos(180);
        const float vy = d.y + c.y * (0.2f * R() - 0.1f) * Sin(180);
        const float vz = d.z + 0.26f + 0.27f * R();
        const CVector velocity(vx, vy, vz);
        CParticlePool::AddParticleFull(eParticleType::WaterSplash, at, velocity, e.colour);
    }
}

// Has the same layout as the wide splash with smaller radii, but the sideways speed in the rings
// is fixed at 0.05 per corner and the size is drawn anew for each particle.
void EmitSmallSplash(const CEffectEmitter& e) {
    const CVector& p = e.position;
    const CVector& d = e.direction;
    for (const size_t k : {0u, 90u, 180u}) {
        for (const Corner& c : kCorners) {
            const CVector at(p.x + c.x * 0.75f * Cos(k), p.y + c.y * 0.75f * Sin(k), p.z, p.w);
            const CVector velocity(d.x + c.x * 0.05f * Cos(k), d.y + c.y * 0.05f * Sin(k), d.z + 0.04f + 0.04f * R(),
                                   d.w);
            CParticlePool::AddParticleFull(eParticleType::TyreSmoke, at, velocity, kFoam, {.size = 0.1f + 0.7f * R()});
            CParticlePool::AddParticleFull(eParticleType::WaterSplash, at, velocity, e.colour,
                                           {.size = 0.1f + 0.4f * R()});
        }
    }
    for (const Corner& c : kCorners) {
        const CVector at(p.x + c.x * 0.5f * Cos(180), p.y + c.y * 0.5f * Sin(180), p.z);
        const float vx = d.x + c.x * (0.5f * R() - 0.25f) * Cos(180);
        const float vy = d.y + c.y * (0.5f * R() - 0.25f) * Sin(180);
        const float vz = d.z + 0.05f + 0.2f * R();
        const CVector velocity(vx, vy, vz);
        CParticlePool::AddParticleFull(eParticleType::WaterSplash, at, velocity, e.colour, {.size = 0.4f + 0.6f * R()});
    }
}

void EmitRipple(const CEffectEmitter& e) {
    const CVector& p = e.position;
    for (int i = 0; i < e.perEmission; ++i) {
        // The size serves as half the side of a square around the emitter, not as the size of a
        // particle. With a size of 3 and a draw of 0.5 the offset is 0, and a draw of 0.75 moves
        // it by 1.5.
        const float x = p.x + (2.0f * R() - 1.0f) * e.size;
        const float y = p.y + (2.0f * R() - 1.0f) * e.size;
        const CVector at(x, y, p.z, p.w);
        // One random bit chooses both the particle type and its size, so the two must be decided
        // from the same draw.
        const bool odd = (Random_Next() & 1) != 0;
        CParticlePool::AddParticleFull(odd ? eParticleType::RainSplash : eParticleType::RainSplashUp, at,
                                       {0.0f, 0.0f, 0.0f, 1.0f}, e.colour, {.size = odd ? 0.1f : 0.12f});
    }
}

void EmitPuff(const CEffectEmitter& e, bool big) {
    const CVector& p = e.position;
    const CVector& d = e.direction;
    const float s = e.size;
    // The big puff's factors are 0.7 times the small one's. For a size of 2 and a draw of 0 the
    // flame rises at 0.025, or at 0.0175 when big. This value replaces the direction's z for the
    // flame, while the smoke keeps the whole direction.
    const float rise = big ? (0.00875f + 0.06125f * R()) * s : (0.0125f + 0.0875f * R()) * s;
    CParticlePool::AddParticle(eParticleType::EmitterFlame, p, {d.x, d.y, rise}, {.size = big ? 0.8f * s : s});
    const int smokes = big ? 4 : 1;
    const float reach = big ? 2.875f : 1.875f;
    for (int i = 0; i < smokes; ++i) {
        const float x = p.x + (1.25f * R() - 0.625f) * s;
        const float y = p.y + (1.25f * R() - 0.625f) * s;
        // Smoke starts above the flame, at least 0.625 sizes up; reach stretches that to 2.5 sizes
        // for a small puff and 3.5 for a big one when the draw is 1.
        const float z = p.z + (0.625f + reach * R()) * s;
        const CVector at(x, y, z);
        CParticlePool::AddParticle(eParticleType::FireSmoke, at, d);
    }
}

void EmitCluster(const CEffectEmitter& e) {
    const CVector& p = e.position;
    const CVector& d = e.direction;
    for (const size_t k : {0u, 180u}) {
        // The same offsets u and v serve for position and for velocity, so each drop moves away
        // from the centre on the side where it starts.
        const float u = 0.015f * Cos(k);
        const float v = 0.015f * Sin(k);
        for (const Corner& c : kCorners) {
            const CVector at(p.x + c.x * u, p.y + c.y * v, p.z, p.w);
            const CVector velocity(d.x + c.x * u, d.y + c.y * v, d.z + 0.004f + 0.004f * R(), d.w);
            CParticlePool::AddParticleFull(eParticleType::WaterSpout, at, velocity, e.colour,
                                           {.size = 0.001f + 0.004f * R(), .lifetimeMs = kDropLifeMs, .startFrame = 1});
        }
    }
}

void EmitFineDrops(const CEffectEmitter& e) {
    // The count and the size are fixed here; the emitter's own perEmission and size are not used.
    for (int i = 0; i < 3; ++i) {
        CParticlePool::AddParticleFull(eParticleType::WaterSplash, e.position, e.direction, e.colour,
                                       {.size = 0.001f, .lifetimeMs = kDropLifeMs, .startFrame = 1});
    }
}

void EmitJittered(const CEffectEmitter& e) {
    for (int i = 0; i < e.perEmission; ++i) {
        const CVector velocity = Spread(e);
        // Maps a 31-bit draw to a whole turn speed from -6 to 5: 0 gives -6, 2^30 gives 0 and 2^31
        // - 1 gives 5. The widening to 64 bits must come before the multiplication by 12, which
        // would overflow 32 bits.
        const auto turn = static_cast<int16_t>(static_cast<int64_t>(Random_Next()) * 12 / (int64_t{1} << 31) - 6);
        CParticlePool::AddParticle(System(e.particleSystem), e.position, velocity,
                                   {.size = e.size, .rotationSpeed = turn});
    }
}

/// The particle that the emitter started, while it lives; null once its record has gone to another particle.
CParticleInstance* LiveAttached(CEffectEmitter& e) {
    // The pool reuses its records, so the pointer alone can't tell whether the particle is still
    // the one that was started; the generation stored by Attach can. The null test comes first, so
    // a cleared link stays cleared.
    if (e.attached != nullptr && CParticlePool::GenerationOf(e.attached) != e.attachedGeneration) {
        e.attached = nullptr;
    }
    return e.attached;
}

// Pointer and generation must be stored together, because LiveAttached drops the link as soon as
// they disagree.
void Attach(CEffectEmitter& e, CParticleInstance* particle) {
    e.attached = particle;
    e.attachedGeneration = CParticlePool::GenerationOf(particle);
}

void EmitAttachedStream(CEffectEmitter& e) {
    const CVector& d = e.direction;
    // The first emission, and the first after the flame is gone, only starts a flame. Smoke begins
    // with the next one.
    if (LiveAttached(e) == nullptr) {
        Attach(e, CParticlePool::AddParticle(eParticleType::ExplosionFlame, e.position,
                                             {1.2f * d.x, 1.2f * d.y, 1.2f * d.z, 1.0f}, {.size = 1.2f * e.size}));
        return;
    }
    // Declared outside the loop, so the changes add up from one particle to the next. Each change
    // is scaled by the direction, so a zero component stays zero.
    CVector velocity = d;
    for (int i = 0; i < e.perEmission; ++i) {
        velocity.x += (0.7f * R() - 0.35f) * d.x;
        velocity.y += (0.7f * R() - 0.35f) * d.y;
        velocity.z += (0.7f * R() - 0.35f) * d.z;
        CParticlePool::AddParticle(eParticleType::EmitterSmoke, e.position, velocity, {.size = e.size});
    }
}

void EmitAttachedTrail(CEffectEmitter& e) {
    const CVector& d = e.direction;
    const CParticleInstance* attached = LiveAttached(e);
    if (attached == nullptr) {
        Attach(e, CParticlePool::AddParticle(eParticleType::ExplosionFlame, e.position, d, {.size = e.size}));
        return;
    }
    for (int i = 0; i < e.perEmission; ++i) {
        // Smoke is left where the flame is now, not at the emitter, and drifts back against the
        // emitter's direction at 0.8 of its speed.
        CParticlePool::AddParticle(eParticleType::EmitterSmoke, attached->position,
                                   {-0.8f * d.x, -0.8f * d.y, -0.8f * d.z, d.w}, {.size = 1.5f * e.size});
    }
}

} // namespace

void EmitParticles(CEffectEmitter& emitter) {
    switch (emitter.type) {
    case EmitterType::HydrantSpout:
        return EmitSpout(emitter);
    case EmitterType::CarSplash:
        return EmitWideSplash(emitter);
    case EmitterType::PedSplash:
        return EmitSmallSplash(emitter);
    case EmitterType::Ripple:
        return EmitRipple(emitter);
    case EmitterType::Puff:
        return EmitPuff(emitter, false);
    case EmitterType::BigPuff:
        return EmitPuff(emitter, true);
    case EmitterType::Fountain:
        return EmitCluster(emitter);
    case EmitterType::FineDrops:
        return EmitFineDrops(emitter);
    case EmitterType::Flames:
        return EmitJittered(emitter);
    case EmitterType::AttachedStream:
        return EmitAttachedStream(emitter);
    case EmitterType::AttachedTrail:
        return EmitAttachedTrail(emitter);
    default:
        // Serves the plain smoke, steam, dust, hydrant spray and spark types, whose differences
        // lie wholly in the fields that were set when the emitter was created.
        return EmitGeneric(emitter);
    }
}
