#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"
#include "world/PointerWatch.h"

class CEntity;

/// One fire: on a vehicle or a ped, which it follows and hurts, or at a point on the ground.
class CFire {
public:
    /// Also clears the burning entity's pointer to it. Script ownership stays.
    void PutOut();
    void Tick();

    bool active = false;                      ///< It burns.
    bool script = false;                      ///< Owned by the mission script: never ends by time, never reused.
    bool sound = true;                        ///< The audio plays its crackle.
    CVector position{0.0f, 0.0f, 0.0f, 1.0f}; ///< Follows the burning entity.
    WatchedPtr<CEntity> burning;              ///< The vehicle or ped on fire; null for a fire at a point.
    WatchedPtr<CEntity> source;               ///< Who set it; the offender of its damage and events.
    uint32_t endTime = 0;                     ///< Game ms at which it dies by itself.
    uint32_t nextEffectTime = 0;              ///< Game ms of the next flame and smoke.
    float size = 0.8f;                        ///< Scale of its flames.
    float strength = 1.0f;                    ///< Lowered by water jets, 0 to 1; it goes out below 0.6.
    bool hosed = false;                       ///< A water jet hit it; the audio hisses and clears this.
};

/// Every fire that burns.
class CFires {
public:
    static constexpr int kMaxFires = 40;
    static constexpr int kNoScriptFire = -1;
    /// What `ClosestFire` reports when nothing burns.
    static constexpr float kNoFireDistance = 999999.0f;

    static void TickAll();

    /// A fire on the ground that lasts 6 s; nothing when no record is free.
    static void StartFire(const CVector& position, float size);
    /// Sets a vehicle or a ped alight; null when it does not catch or no fire is free.
    static CFire* IgniteEntity(CEntity* entity, CEntity* source, float size);
    /// Weakens the first fire in reach; false when there is none.
    static bool HoseFiresInRadius(const CVector& point, float radius);
    /// Distances are on the ground plane. The script's fires do not count.
    static CFire* FarthestFireInBand(const CVector& point, float nearest, float farthest);
    /// Null when nothing burns, with the distance `kNoFireDistance`.
    static CFire* ClosestFire(const CVector& point, float& distance);
    /// The script's fires go out too.
    static void ExtinguishInRadius(const CVector& point, float radius);

    // The mission script's own fires. An index outside the table names no fire.
    /// The record's index, or `kNoScriptFire` when none is free.
    static int StartScriptFire(const CVector& position, CEntity* entity, float size);
    static bool IsScriptFireOut(int index);
    static void RemoveScriptFire(int index);
    static void RemoveAllScriptFires();

    static int NumActive() { return s_numActive; }
    static CFire& Get(int index) { return s_fires[index]; }

private:
    friend class CFire;

    static CFire* FindFreeRecord();

    static inline int32_t s_numActive = 0;
    static inline std::array<CFire, kMaxFires> s_fires{};
};
