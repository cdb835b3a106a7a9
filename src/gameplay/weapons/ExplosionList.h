#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"
#include "world/PointerWatch.h"

class CEntity;

enum class eExplosionType : int32_t {
    GrenadeBlast = 0,
    MolotovBurst = 1,
    RocketBlast = 2,
    CarBlast = 3,
    SpecialCarBlast = 4, ///< The toy car's.
    BoatBlast = 5,
    AircraftBlast = 6,
    LargeAircraftBlast = 7,
    MineBlast = 8,
    BarrelBlast = 9,
    CannonShellBlast = 10,
    SmallBlast = 11,
};

/// One explosion, from the bang until its flames and smoke have gone.
struct CExplosion {
    eExplosionType kind = eExplosionType::GrenadeBlast;
    CVector position{0.0f, 0.0f, 0.0f, 1.0f}; ///< The centre.
    float radius = 1.0f;                      ///< World units; grows by `expansion` each time step.
    float expansion = 0.0f;                   ///< Growth of the radius per time step.
    WatchedPtr<CEntity> creator;              ///< Who caused it; null for nobody.
    WatchedPtr<CEntity> victim;               ///< The vehicle or object that blew up; null for none.
    float endTime = 0.0f;                     ///< Game ms at which it ends.
    uint8_t counter = 0;                      ///< 0 while the slot is free; then 1, 2, ... up to 255 where it stays.
    bool soundPending = false;                ///< The bang has yet to be played; the audio clears it.
    bool noDebris = false;                    ///< A boat's blast: no flame bursts from the wreck.
    bool withSound = true;                    ///< The caller wants it heard.
    uint32_t nextSmokeTime = 0;               ///< Game ms of the wreck's next smoke puff.
    uint32_t delayTime = 0;                   ///< Game ms at which the push and damage happen; 0 for done.
    float force = 0.0f;                       ///< Of the push and the damage; 0 for a molotov.
    float groundHeight = 0.0f;                ///< Under a molotov's centre, found at its first update.

    bool IsActive() const { return counter != 0; }
};

/// Every explosion that is going on.
class CExplosionList {
public:
    static constexpr int kMaxExplosions = 48;

    /// Frees every record and makes the explosions' audio entity.
    static void Init();
    static void Update();

    /// `victim` is the thing that blew up and `creator` who caused it; either may be null. `big` doubles the radius
    /// and the force. False when the table is full or a molotov fell into water; the scorch mark stays either way.
    static bool Add(CEntity* victim, CEntity* creator, eExplosionType type, const CVector& position,
                    uint32_t delayMs = 0, bool withSound = true, bool big = false);
    /// The box's bounds count as inside.
    static bool AnyOfTypeInBox(eExplosionType type, const CVector& boxMin, const CVector& boxMax);
    static void RemoveInRadius(const CVector& centre, float radius);

    // For the audio, by slot. The index must be below `kMaxExplosions`.
    static eExplosionType GetKind(int index) { return s_explosions[index].kind; }
    static const CVector& GetPosition(int index) { return s_explosions[index].position; }
    static bool GetSoundFlag(int index) { return s_explosions[index].withSound; }
    static bool IsSoundPending(int index) { return s_explosions[index].soundPending; }
    static void ClearSoundPending(int index) { s_explosions[index].soundPending = false; }

    static const CExplosion& Get(int index) { return s_explosions[index]; }

private:
    static inline std::array<CExplosion, kMaxExplosions> s_explosions{};
    static inline int32_t s_audioEntity = -1; ///< Negative for none.
};
