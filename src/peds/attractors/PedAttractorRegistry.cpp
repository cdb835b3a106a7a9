// Which pedestrians are bound to which attractor, and the attractors' life from the first ped to the last.

#include "peds/attractors/PedAttractorRegistry.h"

#include <algorithm>

#include "base/Matrix.h"
#include "peds/Ped.h"
#include "peds/attractors/PedAttractorKinds.h"
#include "world/WorldGrid.h"

namespace {

/// A ped may use a bus stop or a seat from the side its use direction points to; a machine or a stall from the
/// side it faces.
bool FacesAwayFromUser(eAttractorType type) {
    // For these kinds IsEffectUsable reverses the use direction before it tests on which side the
    // ped stands.
    return type == eAttractorType::CashMachine || type == eAttractorType::Pizza || type == eAttractorType::IceCreamVan;
}

// For a use direction of unit length, 0.25 lets the ped stand up to about 75 degrees off it to
// either side.
constexpr float kMinFacing = 0.25f;        ///< Cosine between the use direction and the way to the ped.
constexpr float kMaxPathHeightStep = 2.0f; ///< World units, along the ground from the ped to the effect.

bool IsAttractorEffect(const CModelEffect& effect) {
    return effect.type == ModelEffectType::PedAttractor;
}

eAttractorType TypeOf(const CModelEffect& effect) {
    // The cast checks nothing: a kind of 6 or more becomes a value without an enumerator, so
    // IsKnownType has to pass before the result picks a list.
    return static_cast<eAttractorType>(effect.attractor.kind);
}

bool IsKnownType(const CModelEffect& effect) {
    // Kinds 0 to 5 have a list in `attractors`; this is the bounds check for indexing it.
    return effect.attractor.kind < kNumAttractorTypes;
}

} // namespace

CPedAttractorRegistry& CPedAttractorRegistry::Instance() {
    // Made on the first call and destroyed at program exit, which is when the attractors still in
    // use are deleted.
    static CPedAttractorRegistry registry;
    return registry;
}

CPedAttractorRegistry::~CPedAttractorRegistry() {
    // The van sets go first, so that a van attractor deleted below finds none to drop.
    vanSets.clear();
    for (std::vector<CPedAttractor*>& list : attractors) {
        // The list is emptied before its attractors are deleted, so whatever a destructor looks up
        // in the registry meets no pointer to an attractor already freed.
        std::vector<CPedAttractor*> owned;
        owned.swap(list);
        for (CPedAttractor* attractor : owned) {
            delete attractor;
        }
    }
}

void CPedAttractorRegistry::GetEffectPosition(const CModelEffect& effect, const CMatrix& placement, CVector& point) {
    point = placement.TransformPoint(effect.position);
}

std::vector<CPedAttractor*>* CPedAttractorRegistry::ArrayOf(const CModelEffect& effect) {
    // Null stands for both a non-attractor effect and an unknown kind; callers take it as "not
    // registered here".
    return IsAttractorEffect(effect) && IsKnownType(effect) ? &attractors[effect.attractor.kind] : nullptr;
}

const std::vector<CPedAttractor*>* CPedAttractorRegistry::ArrayOf(const CModelEffect& effect) const {
    return IsAttractorEffect(effect) && IsKnownType(effect) ? &attractors[effect.attractor.kind] : nullptr;
}

CPedAttractor* CPedAttractorRegistry::AddPedToAttractor(CPed* ped, const CModelEffect& effect,
                                                        const CMatrix& placement) {
    // A ped belongs to one attractor at a time, so one that is walking to or queuing at any
    // attractor is turned down. The kind is checked before TypeOf casts it.
    if (!IsAttractorEffect(effect) || HasPed(ped) || !IsKnownType(effect)) {
        return nullptr;
    }
    return CreateOrJoinAttractor(ped, effect, placement, TypeOf(effect));
}

CPedAttractor* CPedAttractorRegistry::CreateOrJoinAttractor(CPed* ped, const CModelEffect& effect,
                                                            const CMatrix& placement, eAttractorType type) {
    // This method can be called directly with any type, so it guards the index itself rather than
    // rely on AddPedToAttractor.
    if (static_cast<int>(type) >= kNumAttractorTypes) {
        return nullptr;
    }
    std::vector<CPedAttractor*>& list = attractors[static_cast<size_t>(type)];
    CVector position;
    GetEffectPosition(effect, placement, position);
    for (CPedAttractor* attractor : list) {
        // The effect's address alone is not enough, since entities of one model share it; the
        // world position tells them apart. The floats are compared exactly, so an entity that has
        // moved since gets a new attractor.
        if (attractor->effect == &effect && attractor->worldPosition.x == position.x &&
            attractor->worldPosition.y == position.y && attractor->worldPosition.z == position.z) {
            // A ped that was not added is not bound to the attractor, so it must not be told it joined.
            return IsEffectUsable(effect, placement, ped) && attractor->AddPed(ped) ? attractor : nullptr;
        }
    }
    // Tested before anything is allocated, so a ped on the wrong side leaves no trace in the list.
    if (!IsEffectUsable(effect, placement, ped)) {
        return nullptr;
    }
    // The new attractor is listed before the ped is added; taking it back with pop_back relies on
    // it still being the last entry after AddPed.
    CPedAttractor* created = CreatePedAttractor(type, &effect, placement);
    list.push_back(created);
    if (created->AddPed(ped)) {
        return created;
    }
    // Nobody came: the attractor has no reason to exist.
    list.pop_back();
    delete created;
    return nullptr;
}

bool CPedAttractorRegistry::HasPed(const CPed* ped) const {
    for (const std::vector<CPedAttractor*>& list : attractors) {
        for (const CPedAttractor* attractor : list) {
            // Walking there and standing in line both count as bound, whatever the attractor's
            // kind.
            if (attractor->IsApproaching(ped) || attractor->IsQueued(ped)) {
                return true;
            }
        }
    }
    return false;
}

bool CPedAttractorRegistry::DeregisterPed(CPed* ped, CPedAttractor* attractor) {
    if (attractor == nullptr || !IsAttractorEffect(*attractor->effect) || !HasPed(ped)) {
        return false;
    }
    std::vector<CPedAttractor*>* list = ArrayOf(*attractor->effect);
    // Only an attractor found by address in the list of its own kind is changed or deleted below.
    if (list == nullptr || std::find(list->begin(), list->end(), attractor) == list->end()) {
        return false;
    }
    // RemovePed handles a ped still on its way; when it returns false the ped is looked for in the
    // queue instead.
    if (!attractor->RemovePed(ped)) {
        attractor->RemovePedFromQueue(ped);
    }
    // The last ped to leave ends the attractor. It is unlisted before it is deleted, and a
    // caller's pointer to it is dead after this call.
    if (!attractor->HasPeds()) {
        list->erase(std::remove(list->begin(), list->end(), attractor), list->end());
        delete attractor;
    }
    return true;
}

bool CPedAttractorRegistry::ReleasePedAfterUse(CPed& ped) {
    CPedAttractorRegistry& registry = Instance();
    CPedAttractor* attractor = ped.attractor;
    if (attractor == nullptr || !IsAttractorEffect(*attractor->effect) || !registry.HasPed(&ped)) {
        return false;
    }
    std::vector<CPedAttractor*>* list = registry.ArrayOf(*attractor->effect);
    if (list == nullptr || std::find(list->begin(), list->end(), attractor) == list->end()) {
        return false;
    }
    // Only the queue is touched, without the RemovePed step of DeregisterPed, because a ped that
    // has used the attractor has already arrived. The call is virtual, so a shelter runs its own
    // removal.
    attractor->RemovePedFromQueue(&ped);
    if (!attractor->HasPeds()) {
        list->erase(std::remove(list->begin(), list->end(), attractor), list->end());
        delete attractor;
    }
    return true;
}

bool CPedAttractorRegistry::RegisterPedArrival(CPed* ped, CPedAttractor* attractor) {
    if (attractor == nullptr || !IsAttractorEffect(*attractor->effect) || !HasPed(ped)) {
        return false;
    }
    const std::vector<CPedAttractor*>* list = ArrayOf(*attractor->effect);
    if (list == nullptr || std::find(list->begin(), list->end(), attractor) == list->end()) {
        return false;
    }
    // Moves the ped from approaching to queued; a second report of the same arrival gives false.
    return attractor->MovePedToQueue(ped);
}

bool CPedAttractorRegistry::IsPedAtQueueHead(const CPed* ped, const CPedAttractor* attractor) const {
    if (attractor == nullptr) {
        return false;
    }
    const std::vector<CPedAttractor*>* list = ArrayOf(*attractor->effect);
    // Being listed is checked first because the last call is virtual, and a shelter answers true
    // for whatever ped it is asked about.
    return list != nullptr && std::find(list->begin(), list->end(), attractor) != list->end() &&
           attractor->IsPedAtQueueHead(ped);
}

bool CPedAttractorRegistry::IsPedInQueue(const CPed* ped, const CPedAttractor* attractor) const {
    if (attractor == nullptr) {
        return false;
    }
    const std::vector<CPedAttractor*>* list = ArrayOf(*attractor->effect);
    // A ped still walking to the end of the line is not in the queue yet and gives false.
    return list != nullptr && std::find(list->begin(), list->end(), attractor) != list->end() &&
           attractor->IsQueued(ped);
}

bool CPedAttractorRegistry::HasFreeSlot(const CModelEffect& effect) const {
    if (!IsAttractorEffect(effect)) {
        return false;
    }
    // A kind without a list has no attractor that could be full, hence true, although
    // AddPedToAttractor still refuses such an effect.
    if (!IsKnownType(effect)) {
        return true;
    }
    for (const CPedAttractor* attractor : attractors[effect.attractor.kind]) {
        if (attractor->effect == &effect) {
            return !attractor->IsFull();
        }
    }
    // Nobody uses the effect yet, so there is nothing to be full.
    return true;
}

bool CPedAttractorRegistry::IsEffectUsable(const CModelEffect& effect, const CMatrix& placement,
                                           const CPed* ped) const {
    CVector position;
    GetEffectPosition(effect, placement, position);
    const CVector pedPosition = ped->GetPosition();
    // A shelter can be entered from any side: it needs only a line of sight that no building
    // blocks, and neither the use direction nor the ground path matters.
    if (TypeOf(effect) == eAttractorType::Shelter) {
        return CWorldGrid::TestLineOfSight(pedPosition, position, {.buildings = true});
    }
    // A direction is only rotated; the placement's translation must not enter it.
    CVector use = placement.RotateVector(effect.attractor.useDirection);
    if (FacesAwayFromUser(TypeOf(effect))) {
        use = -use;
    }
    const CVector toPed = pedPosition - position;
    CVector towards = toPed;
    towards.Normalise();
    // With a use direction of (0, 1, 0), a ped at offset (3, 1, 0) has a cosine of about 0.32 and
    // passes, while one at (5, 1, 0) has about 0.20 and fails. The path query comes last, so it
    // runs only for peds on the right side.
    return DotProduct(toPed, use) > 0.0f && DotProduct(towards, use) > kMinFacing &&
           CWorldGrid::IsGroundPathClear(pedPosition, position, 0, kMaxPathHeightStep);
}
