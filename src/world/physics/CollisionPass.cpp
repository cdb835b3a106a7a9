/*
 * Tests one body against the entities in the sectors that it occupies and passes touching pairs on
 * to the contact response. The full pass takes a new scan code and walks the body's sector links;
 * entities are stamped as they are tested, so one that spans several sectors is not tested again.
 * The simple pass covers only objects and vehicles, deals out no harm, and relies on its caller
 * for the scan code.
 */
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"
#include "world/physics/ContactResponse.h"
#include "world/physics/PairRules.h"
#include "world/physics/Physical.h"

#include <span>

namespace {

// FindContacts returns a view into one of these buffers, so its result lasts only until the next
// search with the same buffer. The simple pass has its own and leaves the full pass's contacts
// intact.
CContactBuffer passContacts;
CContactBuffer simplePassContacts;

// Stamps the entity before the test, so it counts as done even without a contact. A negative count
// from the test is treated as none.
std::span<CCollisionContact> FindContacts(CPhysical& body, CEntity& other, CContactBuffer& buffer) {
    CWorldGrid::Stamp(other);
    return std::span(buffer).first(std::max(body.CollideWithEntity(other, buffer), 0));
}

bool IsCandidate(const CPhysical& body, const CEntity& other) {
    return &other != &body && other.IsCollidable() && other.scanCode != CWorldGrid::scanCode;
}

bool ClearIfItIs(WatchedPtr<CEntity>& link, const CEntity& entity) {
    if (link != &entity) {
        return false;
    }
    link = nullptr;
    return true;
}

/// Two entities that have come apart stop ignoring each other, one link in each pass.
void ClearStaleIgnoreLink(CPhysical& body, CEntity& other) {
    const auto clearOfObject = [](CEntity& owner, const CEntity& partner) {
        return owner.IsObject() && ClearIfItIs(static_cast<CObject&>(owner).ignoredEntity, partner);
    };
    const auto clearOfPed = [](CEntity& owner, const CEntity& partner) {
        return owner.IsPed() && ClearIfItIs(static_cast<CPed&>(owner).lastCollider, partner);
    };
    // The short circuit stops at the first link that was cleared, with object links tried before
    // those of peds.
    if (!clearOfObject(body, other) && !clearOfObject(other, body) && !clearOfPed(body, other)) {
        clearOfPed(other, body);
    }
}

/// What came of testing one entity.
enum class Outcome : uint8_t { Clear, Answered, Found };

// The contacts are searched for even when the pair is not to respond: a test-only body needs to
// know of them, and the player's last collider is forgotten once there are none.
Outcome CollidePair(CPhysical& body, CEntity& other) {
    const PairResponse response = ChoosePairResponse(body, other);
    const std::span<CCollisionContact> contacts = FindContacts(body, other, passContacts);
    if (contacts.empty()) {
        if (response == PairResponse::None && &body == GetCurrentPlayerPed()) {
            ClearIfItIs(body.AsPed()->lastCollider, other);
        }
        return Outcome::Clear;
    }
    if (response == PairResponse::None) {
        return body.physicsFlags.Test(PhysicsFlag::TestOnly) ? Outcome::Found : Outcome::Clear;
    }
    if (response == PairResponse::Fixed) {
        return RespondToFixed(body, other, contacts) ? Outcome::Answered : Outcome::Clear;
    }
    CPhysical& partner = *other.AsPhysical();
    DealOutHarm(body, partner, RespondToMoving(body, partner, contacts));
    // Comes after the response and the harm, which therefore still see the partner's old status.
    HandOverToPhysics(partner);
    return Outcome::Answered;
}

} // namespace

bool CPhysical::CheckCollisionInOwnSectors() {
    flags.Clear(EntityFlag::GroundTested);
    CWorldGrid::AdvanceScanCode();
    for (const CSectorEntry* entry = sectorLinks.first; entry != nullptr; entry = entry->next) {
        if (CollideWithSectorLists(*entry->sector)) {
            return true;
        }
    }
    return false;
}

bool CPhysical::CollideWithSectorLists(CSector& sector) {
    const CVector centre = GetBoundCentre();
    const float radius = GetBoundRadius();
    bool collided = false;
    // An extra skips the first of the colliding lists.
    for (const CEntityList& list : sector.CollidingLists().subspan(type == EntityType::Extra ? 1 : 0)) {
        for (CEntity* other : CEntityListWalk(list)) {
            if (!IsCandidate(*this, *other)) {
                continue;
            }
            if (!other->BoundingSphereNearPoint(centre, radius)) {
                // The entity is not stamped here, so it may be looked at again in the next sector.
                ClearStaleIgnoreLink(*this, *other);
                continue;
            }
            const Outcome outcome = CollidePair(*this, *other);
            // The last shift pass answers every contact before its move is undone.
            if (outcome == Outcome::Found || (outcome == Outcome::Answered && !CWorldGrid::finalShiftPass)) {
                return true;
            }
            collided |= outcome == Outcome::Answered;
        }
    }
    return collided;
}

// Stops at the first entity touched. The four lists hold objects and vehicles, which is why
// AsPhysical is used without a null check.
bool CPhysical::CollideWithSectorSimple(CSector& sector) {
    if (!IsCollidable()) {
        return false;
    }
    const CVector centre = GetBoundCentre();
    const float radius = GetBoundRadius();
    for (const SectorList list :
         {SectorList::ObjectsOverlap, SectorList::Objects, SectorList::VehiclesOverlap, SectorList::Vehicles}) {
        for (CEntity* other : CEntityListWalk(sector[list])) {
            if (!IsCandidate(*this, *other) || !other->BoundingSphereNearPoint(centre, radius) ||
                (other->IsObject() && other->AsObject()->IsTippedFurniture())) {
                continue;
            }
            if (const auto contacts = FindContacts(*this, *other, simplePassContacts); !contacts.empty()) {
                RespondToMoving(*this, *other->AsPhysical(), contacts);
                HandOverToPhysics(*other->AsPhysical());
                return true;
            }
        }
    }
    return false;
}
