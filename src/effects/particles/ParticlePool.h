#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "effects/particles/ParticleType.h"

class SceneTexture;

/// One live or free particle.
struct CParticleInstance {
    CVector position{0.0f, 0.0f, 0.0f, 1.0f}; ///< World point, or a screen point for screen systems.
    CVector velocity{0.0f, 0.0f, 0.0f, 1.0f}; ///< Units per time step.
    uint32_t endTime = 0;                     ///< Game milliseconds after which it dies.
    uint32_t colourEndTime = 0;               ///< Game milliseconds; 0 = the colour stays.
    float groundHeight = 0.0f;                ///< Ground or water below its start; streaks keep the last screen x.
    uint8_t intensity = 255;                  ///< Multiplied into the colour.
    uint8_t alpha = 255;                      ///< It dies at 0.
    float size = 0.2f;                        ///< World units.
    float growth = 0.0f;                      ///< Size change per time step; streaks keep the last screen y.
    int16_t intensityStep = 0;                ///< Taken off every update.
    int16_t alphaStep = 0;                    ///< Taken off every update.
    int16_t frameTimer = 0;                   ///< Updates spent on the present frame.
    int16_t rotationSpeed = 0;                ///< Degrees per update.
    int16_t angle = 0;                        ///< Degrees.
    uint8_t frame = 0;                        ///< Index into the system's textures.
    RgbaColour colour{0, 0, 0, 0};            ///< Red, green and blue as drawn.
    CParticleInstance* next = nullptr;        ///< In the free list, or in its system's live list.
};

/// How one particle differs from its system. A zero keeps the system's own value.
///
///     CParticlePool::AddParticle(eParticleType::Flame, point, velocity, {.size = 0.9f});
struct ParticleOptions {
    float size = 0.0f;
    int32_t lifetimeMs = 0;
    int16_t rotationSpeed = 0; ///< Degrees per update.
    int16_t angle = 0;         ///< Degrees at the start.
    uint8_t startFrame = 0;    ///< Index into the system's textures.
};

/// Every live particle of the game. Velocities are in units per time step.
class CParticlePool {
public:
    static constexpr size_t kTableSize = 1024; ///< Steps of a turn.
    static const std::array<float, kTableSize> SinTable;
    static const std::array<float, kTableSize> CosTable;
    static size_t TableIndexOf(float radians);

    // Textures that other effects borrow.
    static SceneTexture* GetRainTexture();
    static SceneTexture* GetGlowTexture();
    static SceneTexture* GetHoseTexture();

    static void Init();
    static void Reset();
    /// Lets go of the textures; at exit, while the display library still runs.
    static void Shutdown();
    static void AssignTextures();
    static void Update();
    static void Render();

    /// Null when the pool or the system is full, or the point is too far from the camera.
    static CParticleInstance* AddParticle(eParticleType type, const CVector& position, const CVector& velocity,
                                          const ParticleOptions& options = {});
    /// The same in a colour of its own; an alpha of 0 keeps the system's colour.
    static CParticleInstance* AddParticleFull(eParticleType type, const CVector& position, const CVector& velocity,
                                              RgbaColour colour, const ParticleOptions& options = {});
    /// Particles `spacing` units apart, from `from` up to but not including `to`.
    static void AddParticleLine(eParticleType type, const CVector& from, const CVector& to, const CVector& velocity,
                                float spacing, const ParticleOptions& options = {});
    /// A trail of fire that leaves the point in a random direction; `amount` sets its length.
    static void AddExplosionSmoke(const CVector& position, float amount, float size);
    static void RemoveAllOfSystem(eParticleType type);
    /// Unlinks a live particle of `type` that follows `previous` (null at the head) and frees it.
    static void RemoveParticle(CParticleInstance* particle, CParticleInstance* previous, eParticleType type);
    /// Live particles that the system may have beyond this number and one more; -1 for no limit.
    static float GetLiveLimit(eParticleType type);
    static int LiveCount(eParticleType type);
    static int FreeCount();
    /// Changes whenever the particle in that record ends, so that a holder can tell a reused record from its own.
    static uint32_t GenerationOf(const CParticleInstance* particle);
};
