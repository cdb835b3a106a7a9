// The dead in the street, for the ambulances to come for.

#include "traffic/AccidentList.h"

#include "gameplay/GameEventList.h"
#include "peds/Ped.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionContact.h"

#include <array>

namespace {

constexpr float kNoDistance = 999999.0f;
constexpr float kRoofProbeDrop = 2.0f; ///< Below the victim, where something solid means a roof or a bridge.
constexpr float kRoofProbeEnd = -100.0f;
constexpr float kMaxClimbPerDistance = 0.5f; ///< A victim higher above the medic than this share of the way is left.
constexpr int kTreatedOnce = 1;

// A fixed array, so the slot pointers stored in peds stay valid. An entry is free when its ped is
// null.
std::array<CAccident, CAccidentList::kMaxAccidents> gAccidents;

bool IsListed(const CPed& ped) {
    for (const CAccident& accident : gAccidents) {
        if (accident.ped.Get() == &ped) {
            return true;
        }
    }
    return false;
}

/// Lying on something built over the ground, out of the medics' reach.
bool LiesAboveGround(const CPed& ped) {
    CCollisionContact contact;
    CEntity* hit = nullptr;
    // The probe starts 2 units under the victim so that it misses the surface directly below. For
    // a victim at height 10 it runs from 8 down to -100 and looks for buildings only.
    return CWorldGrid::ProbeVertical(ped.GetPosition() - CVector(0.0f, 0.0f, kRoofProbeDrop), kRoofProbeEnd, contact,
                                     hit, {.buildings = true});
}

// The world probe stands last, so it runs only for peds that pass all the cheaper tests. The list
// test keeps a ped from taking two slots.
bool MayBeListed(const CPed& ped) {
    return !ped.IsPlayer() && ped.IsNotMissionPed() && !ped.flags.Test(EntityFlag::Scorched) &&
           ped.pedFlags.Test(PedFlag::MedicsMayAttend) && !ped.pedFlags.Test(PedFlag::HeadRemoved) &&
           !ped.physicsFlags.Test(PhysicsFlag::InWater) && !IsListed(ped) && !ped.inVehicle && !LiesAboveGround(ped);
}

CAccident* ClosestWithTreatments(const CVector& position, int treatments, float& distance) {
    CAccident* best = nullptr;
    distance = kNoDistance;
    for (CAccident& accident : gAccidents) {
        const CPed* ped = accident.ped;
        if (ped == nullptr || !ped->IsNotMissionPed() || ped->health != 0.0f || accident.treatments != treatments) {
            continue;
        }
        const float away = Distance2D(ped->GetPosition(), position);
        // At 10 units away a victim must be less than 5 units higher than `position`; one that
        // lies lower always passes this test. With no match, `distance` stays at 999999.
        if (ped->GetPosition().z - position.z < kMaxClimbPerDistance * away && away < distance) {
            distance = away;
            best = &accident;
        }
    }
    return best;
}

} // namespace

// Takes at most one dying event per call. It is marked as handled even when the ped no longer
// exists or is not listed.
void CAccidentList::Update() {
    int index = -1;
    if (!CGameEventList::FirstOfKind(GameEventKind::PedDying, index)) {
        return;
    }
    if (CPed* ped = CPools::GetPedFromHandle(CGameEventList::Get(index).entityHandle)) {
        AddInjuredPed(ped);
    }
    CGameEventList::MarkHandled(index);
}

void CAccidentList::AddInjuredPed(CPed* ped) {
    if (ped == nullptr || !MayBeListed(*ped)) {
        return;
    }
    CAccident* slot = FindFreeSlot();
    // With every slot taken the victim is left out, and nothing here queues it for later.
    if (slot == nullptr) {
        return;
    }
    slot->ped = ped;
    // A reused slot still holds the counts of its former victim, so both are reset.
    slot->medics = 0;
    slot->treatments = 0;
    ped->accidentSlot = slot;
}

CAccident* CAccidentList::FindFreeSlot() {
    for (CAccident& accident : gAccidents) {
        if (accident.ped == nullptr) {
            return &accident;
        }
    }
    return nullptr;
}

// Goes by treatments, not by the number of medics. An untreated victim wins even when one treated
// once is nearer, and two or more treatments rule a victim out. The second search sets `distance`
// anew.
CAccident* CAccidentList::ClosestUnattended(const CVector& position, float& distance) {
    CAccident* untreated = ClosestWithTreatments(position, 0, distance);
    return untreated != nullptr ? untreated : ClosestWithTreatments(position, kTreatedOnce, distance);
}

int CAccidentList::CountListed() {
    int count = 0;
    for (const CAccident& accident : gAccidents) {
        count += accident.ped != nullptr ? 1 : 0;
    }
    return count;
}

// Looks at the medics count alone, so health, treatments and reach play no part: a true answer
// does not promise that ClosestUnattended finds a victim.
bool CAccidentList::AnyUnattended() {
    for (const CAccident& accident : gAccidents) {
        if (accident.ped != nullptr && accident.medics == 0) {
            return true;
        }
    }
    return false;
}
