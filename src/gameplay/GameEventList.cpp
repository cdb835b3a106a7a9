/*
 * Keeps a short-lived list of happenings in the world, such as fires, shots and assaults, and
 * turns the player's own deeds into crimes. AddEntityEvent and AddPositionEvent build a record and
 * hand it to AddOrRenew, which renews a matching one or fills a free one. ExpireEvents frees
 * records by time or by state, so an index from a search is good only until its record is freed. A
 * new entity event whose offender is the player goes on to HandleCrimeReport, which deals with his
 * wanted level.
 */
#include "gameplay/GameEventList.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/garages/GarageSystem.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "world/Pools.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kNumEvents = 64;
constexpr float kNoticeRadius = 60.0f;
constexpr float kWitnessRadius = 14.0f;
constexpr int32_t kCitizenReward = 50;

// CopStabbed has to stay the last kind, or RecordsOf would index past the end of the counters.
constexpr size_t kNumKinds = static_cast<size_t>(GameEventKind::CopStabbed) + 1;

std::array<CGameEvent, kNumEvents> events;
// AddOrRenew starts its search for a free record here. ExpireEvents must reset it, as it can free
// a record further down.
int firstFree = 0; ///< No record before this one has been freed since the last expiry pass.
/// How many records hold each kind, so that a search for a kind that is nowhere in the list ends at once.
std::array<int, kNumKinds> recordsOfKind = {};

// A count goes up when AddOrRenew fills a record and down when ExpireEvents frees one. Any other
// change of a record's kind would make ClosestOfKind miss events.
int& RecordsOf(GameEventKind kind) {
    return recordsOfKind[static_cast<size_t>(kind)];
}

int32_t HandleOf(EventEntityKind kind, const CEntity& entity) {
    switch (kind) {
    case EventEntityKind::Ped:
        return CPools::GetPedHandle(entity.AsPed());
    case EventEntityKind::Vehicle:
        return CPools::GetVehicleHandle(entity.AsVehicle());
    case EventEntityKind::Object:
        return CPools::GetObjectHandle(entity.AsObject());
    default:
        return 0;
    }
}

/// False when the event was there already, and has only been given more time.
template <class IsSame>
bool AddOrRenew(CGameEvent event, uint32_t durationMs, IsSame isSame) {
    event.expiryTime = CFrameTimer::gameTime + durationMs;
    for (CGameEvent& other : events) {
        if (other.kind == event.kind && other.entityKind == event.entityKind && isSame(other)) {
            // Only the expiry time changes; position, offender and state stay as first recorded.
            // The new time replaces the old even if it is earlier.
            other.expiryTime = event.expiryTime;
            return false;
        }
    }
    // A shot is heard in this frame and the next, however long it was given.
    event.state = event.kind == GameEventKind::ShotsFired ? GameEventState::Handled : GameEventState::Active;
    // With all 64 records taken the event is dropped, yet the result is still true, so a crime by
    // the player is reported all the same.
    for (int index = firstFree; index < kNumEvents; ++index) {
        if (events[index].kind == GameEventKind::None) {
            events[index] = event;
            ++RecordsOf(event.kind);
            firstFree = index;
            break;
        }
    }
    return true;
}

CrimeType CrimeOf(GameEventKind kind) {
    using Event = GameEventKind;
    constexpr std::pair<Event, CrimeType> kCrimes[] = {
        {Event::PedAssaulted, CrimeType::HitPed},
        {Event::Misdemeanour, CrimeType::Disturbance},
        {Event::CopAssaulted, CrimeType::HitCop},
        {Event::ShotsFired, CrimeType::ShotsFired},
        {Event::VehicleStolen, CrimeType::StealVehicle},
        {Event::PedRunOver, CrimeType::RunOverPed},
        {Event::CopRunOver, CrimeType::RunOverCop},
        {Event::PedShot, CrimeType::ShootPed},
        {Event::CopShot, CrimeType::ShootCop},
        {Event::VehicleDamaged, CrimeType::RamVehicle},
        {Event::PedSetOnFire, CrimeType::BurnPed},
        {Event::CopSetOnFire, CrimeType::BurnCop},
        {Event::VehicleSetOnFire, CrimeType::BurnVehicle},
        {Event::PedStabbed, CrimeType::StabPed},
        {Event::CopStabbed, CrimeType::StabCop},
    };
    // Kinds without a row, such as Fire, give None, and HandleCrimeReport then does nothing.
    const auto row = std::ranges::find(kCrimes, kind, &std::pair<Event, CrimeType>::first);
    return row != std::end(kCrimes) ? row->second : CrimeType::None;
}

/// Hitting somebody whom the police are chasing is no crime.
bool RewardCitizensArrest(const CPlayerPed& player, CPed* victim) {
    if (!CPed::IsPresentInWorld(victim) || player.wanted.level != 0 || !victim->pedFlags.Test(PedFlag::ChasedByCop)) {
        return false;
    }
    // Clearing the flag makes this a one-time favour: the next reported hit on the same ped is a
    // crime. A victim already dying earns no money, but the hit is still excused.
    victim->pedFlags.Clear(PedFlag::ChasedByCop);
    if (!victim->IsDyingOrDead()) {
        CGarageSystem::ShowMessage("GOODBOY", -1, 4000, -1);
        GetCurrentPlayerInfo().money += kCitizenReward;
    }
    return true;
}

} // namespace

void CGameEventList::Clear() {
    events = {};
    firstFree = 0;
    recordsOfKind = {};
}

void CGameEventList::ExpireEvents() {
    firstFree = 0;
    for (CGameEvent& event : events) {
        if (event.kind == GameEventKind::None) {
            continue;
        }
        // The time test is strict: an event added at 5000 for 1000 ms survives a pass at 6000 and
        // goes at 6001.
        if (CFrameTimer::gameTime > event.expiryTime || event.state == GameEventState::Spent) {
            // A freed record keeps its other fields until it is reused; only its watch on the offender goes.
            --RecordsOf(event.kind);
            event.kind = GameEventKind::None;
            event.state = GameEventState::Active;
            event.offender = nullptr;
        } else if (event.state == GameEventState::Handled) {
            event.state = GameEventState::Spent;
        }
    }
}

void CGameEventList::AddEntityEvent(GameEventKind kind, EventEntityKind entityKind, CEntity* entity, CEntity* offender,
                                    uint32_t durationMs) {
    CGameEvent event;
    event.kind = kind;
    event.entityKind = entityKind;
    // The entity is dereferenced here, so it must not be null; the offender may be.
    event.entityHandle = HandleOf(entityKind, *entity);
    event.position = entity->GetPosition();
    event.offender = offender;
    const auto isSame = [&event](const CGameEvent& other) { return other.entityHandle == event.entityHandle; };
    // Renewals report nothing, so repeated blows to one victim count as a single crime while the
    // record lasts.
    if (AddOrRenew(event, durationMs, isSame) && offender != nullptr && offender == GetCurrentPlayerPed()) {
        HandleCrimeReport(kind, entity);
    }
}

void CGameEventList::AddPositionEvent(GameEventKind kind, const CVector& position, uint32_t durationMs) {
    CGameEvent event;
    event.kind = kind;
    event.position = position;
    // Positions must match exactly; the slightest shift makes a new record. Events added this way
    // are never reported as crimes.
    AddOrRenew(event, durationMs, [&position](const CGameEvent& other) { return other.position == position; });
}

bool CGameEventList::FirstOfKind(GameEventKind kind, int& index) {
    // Finds the lowest record, which need not be the oldest event, since freed records are reused.
    // The index is left untouched on failure.
    const auto found = std::ranges::find(events, kind, &CGameEvent::kind);
    if (found == events.end()) {
        return false;
    }
    index = static_cast<int>(found - events.begin());
    return true;
}

bool CGameEventList::ClosestOfKind(GameEventKind kind, const CVector& position, int& index) {
    // Free records are of no kind, so a search for `None` looks at every record.
    if (kind != GameEventKind::None && RecordsOf(kind) == 0) {
        return false;
    }
    // Shrinks to the nearest match so far. It starts at 60 * 60 = 3600, so an event 60 units away
    // or more is not noticed and the index stays unwritten.
    float nearest = Square(kNoticeRadius);
    bool found = false;
    for (int candidate = 0; candidate < kNumEvents; ++candidate) {
        const CGameEvent& event = events[candidate];
        if (event.kind == kind && DistanceSquared(event.position, position) < nearest) {
            nearest = DistanceSquared(event.position, position);
            index = candidate;
            found = true;
        }
    }
    return found;
}

const CGameEvent& CGameEventList::Get(int index) {
    return events[index];
}

void CGameEventList::MarkHandled(int index) {
    // A Spent record must not go back to Handled, or marking it on every frame would keep it from
    // being freed.
    if (events[index].state != GameEventState::Spent) {
        events[index].state = GameEventState::Handled;
    }
}

void CGameEventList::HandleCrimeReport(GameEventKind kind, CEntity* victim) {
    const CrimeType crime = CrimeOf(kind);
    CPlayerPed* player = GetCurrentPlayerPed();
    // The arrest check comes last because it has side effects: it clears the chase flag and may
    // pay the player, and it should run only for HitPed.
    if (crime == CrimeType::None || player == nullptr ||
        (crime == CrimeType::HitPed && victim != nullptr && RewardCitizensArrest(*player, victim->AsPed()))) {
        return;
    }
    // Police within 14 units of the player make the crime a witnessed one, which raises the wanted
    // level at once; otherwise it is only recorded.
    if (CountPoliceNear(GetCurrentPlayerPosition(), kWitnessRadius) > 0) {
        player->wanted.AddCrime(crime, player->GetPosition(), victim);
        player->RaiseWantedLevel(1);
    } else {
        player->wanted.RecordCrime(crime, player->GetPosition(), victim);
    }
    // Attacks on cops raise the level even with no police near, on top of the step above.
    if (kind == GameEventKind::CopAssaulted) {
        player->RaiseWantedLevel(1);
    } else if (IsAnyOf(kind, GameEventKind::CopShot, GameEventKind::CopStabbed)) {
        player->RaiseWantedLevel(2);
    }
}
