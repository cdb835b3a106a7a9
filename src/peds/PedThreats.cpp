// The list of nearby pedestrians, and the search for something to be afraid of.

#include <algorithm>
#include <array>
#include <span>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "gameplay/GameEventList.h"
#include "peds/Ped.h"
#include "peds/PedTypeTable.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

namespace {

// Both are multiplied by the script's scan range factor.
constexpr float kNearbyRange = 30.0f;
// Sectors are gathered within 20 though the distance test allows 30, so a ped between the two is
// found only if its sector touches the smaller box.
constexpr float kNearbySectorReach = 20.0f;

constexpr uint32_t kRebuildPeriod = 16;
constexpr size_t kMaxCandidates = 49;
constexpr int kMaxDeadCandidates = 4;

constexpr float kThreatRange = 60.0f;
constexpr float kBodyRange = 20.0f;
constexpr float kDriverRange = 20.0f;
constexpr size_t kMaxVehiclesExamined = 6;
constexpr float kSightRange = 40.0f;
/// Set in the frame phase on the four frames in eight on which the nearby pedestrians are examined.
constexpr uint32_t kExaminePedsPhaseBit = 4;

// ---- The nearby list ----

float NearbyRangeSquared() {
    return Square(kNearbyRange * CPed::scanRangeFactor);
}

bool IsOutInTheOpen(const CPed& ped) {
    return !ped.inVehicle || (ped.vehicle != nullptr && ped.vehicle->IsBike());
}

// Closes the gaps left by peds that are gone or too far, keeping the order of the rest, and
// empties the freed slots so that numNearbyPeds marks where the nulls begin.
void PruneNearbyPeds(CPed& ped) {
    const auto end = ped.nearbyPeds.begin() + ped.numNearbyPeds;
    const auto kept = std::remove_if(ped.nearbyPeds.begin(), end, [&](const WatchedPtr<CPed>& other) {
        return !CPed::IsLivePedPointer(other) ||
               DistanceSquared2D(other->GetPosition(), ped.GetPosition()) > NearbyRangeSquared();
    });
    std::fill(kept, end, nullptr);
    ped.numNearbyPeds = static_cast<uint16_t>(kept - ped.nearbyPeds.begin());
}

// ---- Events ----

uint32_t RelationBitOf(const CPed& ped) {
    return CPedTypeTable::Get(ped.pedType).relationBit;
}

CEntity* GetEventEntity(const CGameEvent& event) {
    switch (event.entityKind) {
    case EventEntityKind::Ped:
        return CPools::GetPedFromHandle(event.entityHandle);
    case EventEntityKind::Vehicle:
        return CPools::GetVehicleFromHandle(event.entityHandle);
    case EventEntityKind::Object:
        return CPools::GetObjectFromHandle(event.entityHandle);
    default:
        return nullptr;
    }
}

/// The nearest event of the kind, provided that it is about a pedestrian.
const CGameEvent* FindPedEvent(const CPed& ped, GameEventKind kind) {
    int index = 0;
    if (!CGameEventList::ClosestOfKind(kind, ped.GetPosition(), index)) {
        return nullptr;
    }
    const CGameEvent& event = CGameEventList::Get(index);
    // Only the nearest event is considered: if it concerns a vehicle, a pedestrian's event farther
    // off is not looked for.
    return event.entityKind == EventEntityKind::Ped ? &event : nullptr;
}

// Returns the bit that ends the search in FindThreat, or 0 to let it go on. threat.ped is set
// separately, so a bit may come back without a threat.
uint32_t FindShooter(CPed& ped) {
    ped.pedFlags.Clear(PedFlag::FollowingEvent);
    const CGameEvent* shot = FindPedEvent(ped, GameEventKind::ShotsFired);
    CPed* shooter = shot != nullptr ? CPools::GetPedFromHandle(shot->entityHandle) : nullptr;
    const bool civilian = ped.pedType == ePedType::CivMale || ped.pedType == ePedType::CivFemale;
    // Its own shots are the nearest it hears, and are nothing to run from.
    if (shooter == nullptr || shooter == &ped || (shooter->pedType == ped.pedType && !civilian)) {
        return 0;
    }
    if (!ped.IsGangType()) {
        ped.threat.ped = shooter;
        return MaskOf(ePedRelationBit::Gun);
    }
    // A shot by anyone of another type ends a gang member's search, but only an enemy's shot (or, for one
    // gang, anybody's) makes the shooter its threat; otherwise the scan comes up empty.
    if (ped.pedType == ePedType::Gang5 || (ped.threat.mask & RelationBitOf(*shooter)) != 0) {
        ped.threat.ped = shooter;
    }
    // For a Gang1 ped whose mask holds only Gang2 besides Gun, a cop's shot returns 0x40 and
    // leaves threat.ped null, and ScanForThreats then discards it.
    return RelationBitOf(*shooter);
}

bool FindDeadBody(CPed& ped) {
    const CGameEvent* death = FindPedEvent(ped, GameEventKind::PedDead);
    ped.pedFlags.Set(PedFlag::FollowingEvent, death != nullptr);
    CPed* body = death != nullptr ? CPools::GetPedFromHandle(death->entityHandle) : nullptr;
    if (death == nullptr) {
        return false;
    }
    // A death ends the search even when the body lies too far off to be the threat.
    if (body != nullptr && Distance(body->GetPosition(), ped.GetPosition()) < kBodyRange) {
        ped.threat.eventEntity = body;
    }
    return true;
}

// ---- People ----

/// Picks the most pressing of the people whom a pedestrian fears: an attacker of its own first, then the nearest.
class FearedPedSearch {
public:
    explicit FearedPedSearch(CPed& searcher) : self(searcher) {}

    void ExamineNearbyPeds() {
        for (CPed* other : std::span(self.nearbyPeds).first(self.numNearbyPeds)) {
            // An ordinary ped does not fear those of the script, unless they are players; a
            // mission ped may fear both kinds.
            if (other == nullptr || (self.IsNotMissionPed() && !other->IsNotMissionPed() && !other->IsPlayer()) ||
                !Fears(*other)) {
                continue;
            }
            // HasClearViewOf also fails for people behind the searcher. Such a person may still
            // count when attacking, provided that the straight line is free and no attacker of its
            // own is in view.
            if (self.HasClearViewOf(other, ObjectsBlock())) {
                ExamineInView(*other);
            } else if (!attackerInView && other->state == ePedState::Attack && HasLineTo(*other)) {
                ExamineHiddenAttacker(*other);
            }
        }
    }

    void ExamineDrivers() {
        std::array<CEntity*, kMaxVehiclesExamined> vehicles{};
        const int count = CWorldGrid::CollectEntitiesNearPoint(self.GetPosition(), kDriverRange,
                                                               {.vehicles = true, .horizontalOnly = true}, vehicles);
        for (CEntity* vehicle : std::span(vehicles).first(count)) {
            CPed* driver = vehicle->AsVehicle()->driver;
            // bestDistance carries over from the people nearby, so a driver must be nearer than
            // the one already chosen: at 8 units he replaces somebody at 12.
            if (driver != nullptr && Fears(*driver) && self.HasClearViewOf(driver) &&
                DistanceTo(*driver) < bestDistance) {
                Take(*driver);
            }
        }
    }

    CPed* best = nullptr;
    uint32_t lastRelationBit = 0; ///< Of whoever was examined last.

private:
    bool ObjectsBlock() const { return self.pedFlags.Test(PedFlag::ObjectsBlockView); }
    float DistanceTo(const CPed& other) const { return Distance2D(other.GetPosition(), self.GetPosition()); }

    bool Fears(const CPed& other) {
        lastRelationBit = RelationBitOf(other);
        return (self.threat.mask & lastRelationBit) != 0 && other.health > 0.0f;
    }

    bool HasLineTo(const CPed& other) const {
        return CWorldGrid::TestLineOfSight(self.GetPosition(), other.GetPosition(),
                                           {.buildings = true, .objects = ObjectsBlock()});
    }

    void Take(CPed& other) {
        best = &other;
        bestDistance = DistanceTo(other);
    }

    bool TakeIfOwnAttacker(CPed& other) {
        // Measured against attackerLimit and not bestDistance: an attacker at 30 units displaces a
        // bystander at 10, and after that only an attacker nearer than 30 passes.
        if (other.objective.ped != &self || DistanceTo(other) >= attackerLimit) {
            return false;
        }
        Take(other);
        attackerLimit = bestDistance;
        return true;
    }

    void ExamineInView(CPed& other) {
        if (other.state == ePedState::Attack) {
            // The or-assignment keeps the flag once set, even when a later attacker is farther
            // away. Somebody in view who is attacking another person is not taken at all.
            attackerInView |= TakeIfOwnAttacker(other);
        } else if (!attackerInView && DistanceTo(other) < bestDistance) {
            Take(other);
        }
    }

    void ExamineHiddenAttacker(CPed& other) {
        if (TakeIfOwnAttacker(other)) {
            hiddenAttacker = true;
        } else if (!other.CurrentWeapon().IsMelee() && !hiddenAttacker && DistanceTo(other) < bestDistance) {
            // Somebody hidden who attacks another person counts only if his weapon is not a melee
            // one, and only until the first hidden attacker is found.
            Take(other);
            hiddenAttacker = true;
        }
    }

    CPed& self;
    float bestDistance = kThreatRange;
    float attackerLimit = kThreatRange;
    bool attackerInView = false;
    bool hiddenAttacker = false;
};

/// A threat is acted on only through the pedestrian or the entity behind it.
bool HasSource(const PedThreat& threat) {
    return threat.ped != nullptr || threat.eventEntity != nullptr;
}

} // namespace

void CPed::RebuildNearbyPeds() {
    struct Candidate {
        CPed* ped = nullptr;
        float distanceSquared = 0.0f;
    };
    std::array<Candidate, kMaxCandidates> candidates;
    size_t count = 0;
    int numDead = 0;

    const CVector centre = GetBoundCentre();
    const float reach = kNearbySectorReach * CPed::scanRangeFactor;
    const auto sectors = CSectorRange::Within(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach);
    CWorldGrid::ForEachSector(sectors, [&](CSector& sector) {
        for (CEntity* entity : sector[SectorList::Peds]) {
            CPed* other = entity->AsPed();
            // The order of the tests matters: the count of dead rises only for one that passed all
            // the others, so four dead within range are kept and a fifth is skipped. Once 49 are
            // gathered, further peds are passed over.
            if (other == this || count == candidates.size() || !IsOutInTheOpen(*other) ||
                DistanceSquared2D(other->GetPosition(), GetPosition()) >= NearbyRangeSquared() ||
                (other->state == ePedState::Dead && ++numDead > kMaxDeadCandidates)) {
                continue;
            }
            // Range was tested in the horizontal plane, but sorting uses the full distance, so
            // height can put a ped on another level behind one on the same level.
            candidates[count++] = {other, DistanceSquared(other->GetPosition(), GetPosition())};
        }
    });

    // Only the filled part is sorted; the unused entries, with distance 0, would otherwise come
    // first.
    std::ranges::sort(std::span(candidates).first(count), {}, &Candidate::distanceSquared);
    numNearbyPeds = static_cast<uint16_t>(std::min(count, nearbyPeds.size()));
    for (size_t i = 0; i < nearbyPeds.size(); ++i) {
        // Entries past count still hold null and clear the old slots. nearbyPeds must not have
        // more than 49 slots, or this reads past the candidates.
        nearbyPeds[i] = candidates[i].ped;
    }
}

void CPed::UpdateNearbyPeds() {
    // The rebuild runs on one phase in 16 and the pruning on each call, so departures show at once
    // and arrivals only at the next rebuild.
    if (FramePhase() % kRebuildPeriod == 0) {
        RebuildNearbyPeds();
    }
    PruneNearbyPeds(*this);
}

// Dangers are tried in a fixed order, explosion, gun, body, then people, and the first bit that is
// not 0 ends the search. Each of the first three is tried only if its bit is in threat.mask.
uint32_t CPed::FindThreat() {
    if (HasRelation(threat.mask, ePedRelationBit::Explosion) && FindExplosionThreat(threat.position)) {
        return MaskOf(ePedRelationBit::Explosion);
    }
    if (const uint32_t bit = HasRelation(threat.mask, ePedRelationBit::Gun) ? FindShooter(*this) : 0; bit != 0) {
        return bit;
    }
    if (HasRelation(threat.mask, ePedRelationBit::DeadPeds) && IsNotMissionPed() && FindDeadBody(*this)) {
        return MaskOf(ePedRelationBit::DeadPeds);
    }

    FearedPedSearch search(*this);
    if ((FramePhase() & kExaminePedsPhaseBit) != 0) {
        search.ExamineNearbyPeds();
    }
    search.ExamineDrivers();
    // Null when nobody was chosen. The bit returned may still be nonzero then, and ScanForThreats
    // relies on the missing source to tell.
    threat.ped = search.best;
    return search.lastRelationBit;
}

bool CPed::FindExplosionThreat(CVector2D& position) {
    pedFlags.Clear(PedFlag::FollowingEvent);
    int index = 0;
    // A damaged vehicle comes before a fire: fires are searched only when no such event is found,
    // and give a position but no eventEntity.
    if (CGameEventList::ClosestOfKind(GameEventKind::VehicleDamaged, GetPosition(), index)) {
        if (CEntity* source = GetEventEntity(CGameEventList::Get(index))) {
            threat.eventEntity = source;
            pedFlags.Set(PedFlag::FollowingEvent);
        }
    } else if (!CGameEventList::ClosestOfKind(GameEventKind::Fire, GetPosition(), index)) {
        return false;
    }
    position = CGameEventList::Get(index).position.XY();
    CGameEventList::MarkHandled(index);
    return true;
}

void CPed::ScanForThreats() {
    // An earlier threat stands until found is cleared, as ValidateThreats does when the source is
    // gone.
    if (threat.found != 0) {
        return;
    }
    // FindThreat may return without setting either pointer, so old ones must go first or HasSource
    // would accept them.
    threat.ped = nullptr;
    threat.eventEntity = nullptr;
    threat.found = FindThreat();
    if (!HasSource(threat)) {
        threat.found = 0;
    }
    threat.actTime = threat.found != 0 ? CFrameTimer::gameTime + threat.delay : 0;
}

void CPed::ValidateThreats() {
    if (threat.ped != nullptr && !IsLiveEntity(threat.ped)) {
        threat.ped = nullptr;
        threat.found = 0;
    }
    if (threat.eventEntity != nullptr && !IsLiveEntity(threat.eventEntity)) {
        threat.eventEntity = nullptr;
        threat.found = 0;
    }
    if (!HasSource(threat)) {
        threat.found = 0;
    }
}

bool CPed::HasClearViewOf(const CEntity* target, bool objectsBlock) const {
    const CVector2D offset = (target->GetPosition() - GetPosition()).XY();
    // A negative product puts the target behind; one exactly to the side still passes. A distance
    // of 40 itself is too far.
    if (DotProduct(offset, GetForward().XY()) < 0.0f || offset.LengthSquared() >= Square(kSightRange)) {
        return false;
    }
    const CVector eyeHeight(0.0f, 0.0f, 1.0f);
    CCollisionContact contact;
    CEntity* blocker = nullptr;
    return !CWorldGrid::FindFirstHitOnLine(GetPosition() + eyeHeight, target->GetPosition() + eyeHeight, contact,
                                           blocker, {.buildings = true, .objects = objectsBlock});
}
