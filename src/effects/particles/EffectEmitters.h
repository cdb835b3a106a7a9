#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"

#include <cstdint>

class CEntity;
struct CParticleInstance;

enum class EmitterType : int32_t {
    Smoke = 0,
    Steam = 1,
    SmokeB = 2, ///< As Smoke.
    SteamB = 3, ///< As Steam.
    DarkSmoke = 4,
    HydrantSpout = 5,
    HydrantSpray = 6,
    CarSplash = 7,
    PedSplash = 8,
    Ripple = 9,
    Puff = 10,
    BigPuff = 11,
    Dust = 12,
    SmokeC = 13,
    Fountain = 14,
    FineDrops = 15,
    Flames = 16,
    SmokeStream = 17,
    AttachedStream = 18,
    AttachedTrail = 19,
    SparkOnce = 20,
};

constexpr int32_t kNumEmitterTypes = 21;

/// Which of the three lists holds an emitter.
enum class EmitterList : uint16_t { None = 0, Active = 1, Dormant = 2, Free = 3 };

/// A point that keeps making particles.
struct CEffectEmitter {
    CVector position{0.0f, 0.0f, 0.0f, 1.0f};
    CEffectEmitter* next = nullptr; ///< In its list.
    CEffectEmitter* previous = nullptr;
    CParticleInstance* attached = nullptr; ///< Started by the attached stream and trail.
    uint32_t attachedGeneration = 0;       ///< Of `attached` when it was started; it has died once this differs.
    uint32_t endTime = 0;                  ///< Game milliseconds; 0 for never.
    EmitterType type = EmitterType::Smoke;
    int32_t particleSystem = 0; ///< Of the generic emission.
    uint8_t perEmission = 1;    ///< Particles each time; the ripple's are in its ring.
    uint8_t interval = 1;       ///< Frames between two chances to emit.
    uint16_t frameCounter = 0;  ///< Frames counted towards the interval.
    EmitterList list = EmitterList::None;
    CVector direction{0.0f, 0.0f, 0.0f, 1.0f}; ///< Velocity of the particles, units per time step.
    float spread = 0.0f;                       ///< Random part of the velocity.
    float size = 0.0f;                         ///< Of the particles; radius of the ripple, scale of the puffs.
    RgbaColour colour{0, 0, 0, 0};             ///< An alpha of 0 keeps the system's own colour.
    bool removeWhenFar = false;                ///< Freed rather than put to sleep far from the camera.
    int8_t skipDivisor = 0;                    ///< n > 0 drops a chance when a random number divides by n.
};

/// Standing sources of particles.
class CEffectEmitters {
public:
    static constexpr int kNumEmitters = 70;
    static constexpr int kNumAudioSlots = 8;

    /// Every emitter free.
    static void Init();
    /// Once a world update, inside the particles' update.
    static void ProcessAll();
    /// Frees every emitter that has an end time, and the sound of each spout among them.
    static void ReleaseTimed();

    /// A lifetime of 0 has no end, and a colour without alpha keeps the system's own. Null when all are in use or
    /// the type is unknown.
    static CEffectEmitter* Create(EmitterType type, const CVector& position, const CVector& direction,
                                  uint32_t lifetimeMs, RgbaColour colour, bool removeWhenFar, float size);
    static CEffectEmitter* CreateSimple(EmitterType type, const CVector& position, bool removeWhenFar);
    /// One for each particle effect of the entity's model.
    static void CreateFromModelEffects(CEntity& entity);
    /// Returns an active or sleeping emitter to the free list, with its sound.
    static void Free(CEffectEmitter* emitter);
    static void RemoveAudioOf(const CEffectEmitter* emitter);
    /// Frees every active or sleeping emitter in the box; the corners may come in any order, and the bounds count.
    static void RemoveInBox(const CVector& corner1, const CVector& corner2);

    static int CountIn(EmitterList list);
};
