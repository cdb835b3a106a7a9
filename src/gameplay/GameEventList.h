#pragma once

#include "base/Vector.h"
#include "world/PointerWatch.h"

#include <cstdint>

class CEntity;

enum class GameEventKind : int32_t {
    None = 0,
    PedAssaulted = 1,
    Misdemeanour = 2,
    CopAssaulted = 3,
    ShotsFired = 4,
    PedDying = 5,
    PedDead = 6,
    Fire = 7,
    VehicleStolen = 8,
    PedRunOver = 9,
    CopRunOver = 10,
    PedShot = 11,
    CopShot = 12,
    VehicleDamaged = 13,
    PedSetOnFire = 14,
    CopSetOnFire = 15,
    VehicleSetOnFire = 16,
    PedStabbed = 17,
    CopStabbed = 18,
};

enum class EventEntityKind : int32_t { None = 0, Ped = 1, Vehicle = 2, Object = 3 };

/// An event that has been handled lasts through one more frame.
enum class GameEventState : int32_t { Active = 0, Spent = 1, Handled = 2 };

struct CGameEvent {
    GameEventKind kind = GameEventKind::None; ///< `None` marks a free record.
    EventEntityKind entityKind = EventEntityKind::None;
    int32_t entityHandle = 0;                 ///< In the pool of that kind.
    CVector position{0.0f, 0.0f, 0.0f, 1.0f}; ///< Where it happened.
    WatchedPtr<CEntity> offender;
    uint32_t expiryTime = 0; ///< Game time in milliseconds.
    GameEventState state = GameEventState::Active;
};

/// What has lately happened in the streets, for people and the police to react to.
class CGameEventList {
public:
    static void Clear();
    static void ExpireEvents();

    /// Adds or refreshes an event, and reports a crime when the offender is the player.
    static void AddEntityEvent(GameEventKind kind, EventEntityKind entityKind, CEntity* entity, CEntity* offender,
                               uint32_t durationMs);
    /// The nearest event of the kind within 60 units; false when there is none.
    static bool ClosestOfKind(GameEventKind kind, const CVector& position, int& index);
    static const CGameEvent& Get(int index);
    static void MarkHandled(int index);
    static void AddPositionEvent(GameEventKind kind, const CVector& position, uint32_t durationMs);
    static bool FirstOfKind(GameEventKind kind, int& index);
    /// Turns an event that the player caused into a crime.
    static void HandleCrimeReport(GameEventKind kind, CEntity* victim);
};
