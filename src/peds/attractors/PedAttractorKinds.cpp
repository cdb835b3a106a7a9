// The six kinds of attractor, the rain shelter's places, and the effects made up around ice-cream vans.

#include "peds/attractors/PedAttractorKinds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/MathUtil.h"
#include "base/Matrix.h"
#include "base/Random.h"
#include "peds/Ped.h"
#include "vehicles/Vehicle.h"

namespace {

using Tuning = CPedAttractor::Tuning;

// By `eAttractorType`.
constexpr Tuning kTunings[kNumAttractorTypes] = {
    {.maxPeds = 5, .arrivalRadius = 0.2f, .headingTolerance = 0.15f},  // cash machine
    {.maxPeds = 1, .arrivalRadius = 0.125f, .headingTolerance = 0.1f}, // seat
    {.maxPeds = 5, .arrivalRadius = 0.2f, .headingTolerance = 0.1f},   // bus stop
    {.maxPeds = 5, .arrivalRadius = 0.2f, .headingTolerance = 0.1f},   // pizza stand
    {.maxPeds = 5, .arrivalRadius = 0.5f, .headingTolerance = 6.28f},  // rain shelter
    {.maxPeds = 1, .arrivalRadius = 0.2f, .headingTolerance = 0.3f},   // ice-cream van
};

// Indexes by the enum's value, so the table's rows must stay in the order of `eAttractorType`.
const Tuning& TuningOf(eAttractorType type) {
    return kTunings[static_cast<size_t>(type)];
}

// A cash machine pays out 20 for each of 1 to 50 notes.
constexpr int32_t kCashNote = 20;
constexpr int32_t kMaxExtraNotes = 50;
constexpr uint16_t kPizzaPrice = 10;

constexpr float kShelterRadius = 2.0f;   ///< World units from the effect to the farthest place.
constexpr float kShelterPlaceGap = 1.0f; ///< Least distance between two places.

// One list serves every shelter, so they share the same pattern of places for the whole run. It is
// created on first use.
std::vector<CVector>& ShelterOffsets() {
    static std::vector<CVector> offsets;
    return offsets;
}

// Throws random points and keeps those far enough from the ones already kept. It loops until the
// list is full, so radius and gap must leave room for `kNumPlaces`; with too wide a gap it would
// not end. Once full, later calls return at once.
void DrawShelterOffsets() {
    std::vector<CVector>& offsets = ShelterOffsets();
    while (offsets.size() < CPedShelterAttractor::kNumPlaces) {
        const float angle = Random_Float() * kTwoPi;
        // Drawing the distance evenly, and not the area, makes places near the centre more likely.
        const float reach = Random_Float() * kShelterRadius;
        const CVector drawn{reach * std::cos(angle), reach * std::sin(angle), 0.0f, 1.0f};
        const bool crowded = std::any_of(offsets.begin(), offsets.end(), [&](const CVector& taken) {
            // With a place at (0, 0), a draw at (0.6, 0.6) is about 0.85 away and is thrown out.
            return Distance2D(taken, drawn) < kShelterPlaceGap;
        });
        if (!crowded) {
            offsets.push_back(drawn);
        }
    }
}

} // namespace

CPedAtmAttractor::CPedAtmAttractor(const CModelEffect* effect, const CMatrix& placement)
    : CPedAttractor(effect, placement, TuningOf(eAttractorType::CashMachine)) {}

void CPedAtmAttractor::ApplyUseEffect(CPed& ped) {
    const int32_t notes = 1 + Random_Scaled(kMaxExtraNotes);
    // Three notes add 60. The sum is kept to the 16 bits of the field.
    ped.cash = static_cast<uint16_t>((ped.cash + kCashNote * notes) & 0xFFFF);
}

CPedSeatAttractor::CPedSeatAttractor(const CModelEffect* effect, const CMatrix& placement)
    : CPedAttractor(effect, placement, TuningOf(eAttractorType::Seat)) {}

CPedStopAttractor::CPedStopAttractor(const CModelEffect* effect, const CMatrix& placement)
    : CPedAttractor(effect, placement, TuningOf(eAttractorType::BusStop)) {}

CPedPizzaAttractor::CPedPizzaAttractor(const CModelEffect* effect, const CMatrix& placement)
    : CPedAttractor(effect, placement, TuningOf(eAttractorType::Pizza)) {}

void CPedPizzaAttractor::ApplyUseEffect(CPed& ped) {
    // The comparison keeps the unsigned amount from wrapping below zero: 25 leaves 15, while 7
    // leaves 0.
    ped.cash = ped.cash > kPizzaPrice ? static_cast<uint16_t>(ped.cash - kPizzaPrice) : 0;
}

CPedShelterAttractor::CPedShelterAttractor(const CModelEffect* effect, const CMatrix& placement)
    : CPedAttractor(effect, placement, TuningOf(eAttractorType::Shelter)) {}

// Fills the list before reading it, so the first caller need not prepare anything. An index past
// the end gets the last place.
CVector CPedShelterAttractor::GetShelterOffset(int index) {
    DrawShelterOffsets();
    return ShelterOffsets()[static_cast<size_t>(std::clamp(index, 0, kNumPlaces - 1))];
}

// Shelter places lie around the effect and not in a line, so the queue direction and spacing play
// no part.
void CPedShelterAttractor::GetQueuePosition(int index, CVector& point) const {
    const CVector offset = GetShelterOffset(index);
    point = {worldPosition.x + offset.x, worldPosition.y + offset.y, worldPosition.z, 1.0f};
}

// Any way of facing will do, which fits the full-turn heading tolerance in this kind's tuning.
void CPedShelterAttractor::GetQueueHeading(int, float& heading) const {
    heading = Random_Float() * kTwoPi;
}

// Differs from the base version in that nobody steps up: the places are scattered, so those who
// stay keep standing where they are. Only the walkers are sent again, to match the shorter queue.
bool CPedShelterAttractor::RemovePedFromQueue(CPed* ped) {
    const auto place = std::find(queue.begin(), queue.end(), ped);
    if (place == queue.end()) {
        return false;
    }
    const size_t index = static_cast<size_t>(place - queue.begin());
    CVector2D away{-queueDirection.x, -queueDirection.y};
    // Tested before the case for the middle, so a lone ped leaves along the queue direction.
    if (index == 0) {
        away = {queueDirection.x, queueDirection.y};
    } else if (index + 1 < queue.size()) {
        away = {-queueDirection.y, -queueDirection.x};
    }
    ReleasePed(*ped, away, true);
    queue.erase(place);
    ResendApproaching();
    return true;
}

CPedIceCreamVanAttractor::CPedIceCreamVanAttractor(const CModelEffect* effect, const CMatrix& placement)
    : CPedAttractor(effect, placement, TuningOf(eAttractorType::IceCreamVan)) {}

// The effects are dropped only if no listed attractor uses the set. This one must therefore be off
// the registry's list by now; otherwise it counts as a user itself and the set stays.
CPedIceCreamVanAttractor::~CPedIceCreamVanAttractor() {
    CPedAttractorRegistry::Instance().RemoveVanEffects(effect);
}

// The object comes from `new` and passes to the caller. A value outside the enum gives null.
CPedAttractor* CreatePedAttractor(eAttractorType type, const CModelEffect* effect, const CMatrix& placement) {
    switch (type) {
    case eAttractorType::CashMachine:
        return new CPedAtmAttractor(effect, placement);
    case eAttractorType::Seat:
        return new CPedSeatAttractor(effect, placement);
    case eAttractorType::BusStop:
        return new CPedStopAttractor(effect, placement);
    case eAttractorType::Pizza:
        return new CPedPizzaAttractor(effect, placement);
    case eAttractorType::Shelter:
        return new CPedShelterAttractor(effect, placement);
    case eAttractorType::IceCreamVan:
        return new CPedIceCreamVanAttractor(effect, placement);
    }
    return nullptr;
}

// ---- Ice-cream vans ----

namespace {

// Given relative to the van, so one table fits any van wherever it stands.
struct VanEffectLayout {
    CVector position;
    CVector direction; ///< Both the queue and the use direction.
};

// Left front, right front, left back, right back, in the van's frame.
constexpr VanEffectLayout kVanEffects[4] = {
    {{-2.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}},
    {{2.0f, 1.0f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f, 1.0f}},
    {{-2.0f, -0.5f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}},
    {{2.0f, -0.5f, 0.0f, 1.0f}, {-1.0f, 0.0f, 0.0f, 1.0f}},
};

// The values index both the layout table and a set's effects, so their order must match the rows
// above.
enum class VanSide : uint8_t { LeftFront = 0, RightFront = 1, LeftBack = 2, RightBack = 3 };

// Builds the four effects that a van's model would otherwise have to supply. The loop runs over
// the set's array, whose size must not exceed the layout table's.
std::unique_ptr<CPedAttractorRegistry::VanEffectSet> MakeVanEffectSet(CVehicle* van) {
    auto set = std::make_unique<CPedAttractorRegistry::VanEffectSet>();
    set->van = van;
    for (size_t i = 0; i < set->effects.size(); ++i) {
        CModelEffect& effect = set->effects[i];
        effect.position = kVanEffects[i].position;
        effect.colour = {};
        effect.type = ModelEffectType::PedAttractor;
        effect.attractor.queueDirection = kVanEffects[i].direction;
        effect.attractor.useDirection = kVanEffects[i].direction;
        effect.attractor.kind = static_cast<uint8_t>(eAttractorType::IceCreamVan);
    }
    return set;
}

// Membership goes by address: the pointer must lie inside the set's own array. That works because
// sets live behind `unique_ptr`, so growth of the vector moves the pointers to them and not the
// effects that attractors refer to.
bool HoldsEffect(const CPedAttractorRegistry::VanEffectSet& set, const CModelEffect* effect) {
    return effect >= set.effects.data() && effect < set.effects.data() + set.effects.size();
}

} // namespace

// An attractor at any one of the sides keeps the whole set in use, as the effects are stored and
// freed together.
bool CPedAttractorRegistry::IsEffectInUse(const VanEffectSet& set) const {
    const std::vector<CPedAttractor*>& vans = attractors[static_cast<size_t>(eAttractorType::IceCreamVan)];
    return std::any_of(vans.begin(), vans.end(),
                       [&](const CPedAttractor* attractor) { return HoldsEffect(set, attractor->effect); });
}

// Both conditions are needed: a set whose van has gone must stay while an attractor still points
// into it.
void CPedAttractorRegistry::PruneVanEffects() {
    std::erase_if(vanSets, [&](const std::unique_ptr<VanEffectSet>& set) { return !set->van && !IsEffectInUse(*set); });
}

// Finds or makes the van's set and picks the effect on the ped's side. The result points into the
// set and lasts only as long as it does.
const CModelEffect* CPedAttractorRegistry::GetVanEffect(CVehicle* van, const CVector& pedPosition) {
    if (van == nullptr) {
        return nullptr;
    }
    // A set whose van has gone is never handed to another vehicle that takes its slot.
    PruneVanEffects();
    // Searched after the pruning, which may erase sets and so invalidate iterators.
    auto found = std::find_if(vanSets.begin(), vanSets.end(),
                              [&](const std::unique_ptr<VanEffectSet>& set) { return set->van.Get() == van; });
    if (found == vanSets.end()) {
        vanSets.push_back(MakeVanEffectSet(van));
        // Taken afresh because `push_back` may have moved the vector's storage.
        found = vanSets.end() - 1;
    }
    // The signs along the van's axes choose the quarter: 3 units to the right and 1 behind gives
    // `RightBack`, index 3. Exactly 0 counts as left or back.
    const CVector offset = pedPosition - van->GetPosition();
    const bool right = DotProduct(offset, van->matrix.right) > 0.0f;
    const bool front = DotProduct(offset, van->matrix.forward) > 0.0f;
    VanSide side = front ? VanSide::LeftFront : VanSide::LeftBack;
    if (right) {
        side = front ? VanSide::RightFront : VanSide::RightBack;
    }
    return &(*found)->effects[static_cast<size_t>(side)];
}

// Null has two meanings here: the effect is in no set, or its van has gone. `IsVanEffectOrphaned`
// tells them apart.
CVehicle* CPedAttractorRegistry::GetVanForEffect(const CModelEffect* effect) const {
    for (const std::unique_ptr<VanEffectSet>& set : vanSets) {
        if (HoldsEffect(*set, effect)) {
            return set->van;
        }
    }
    return nullptr;
}

// True only for an effect that some set holds, so one placed by an ordinary model is not taken for
// an orphan.
bool CPedAttractorRegistry::IsVanEffectOrphaned(const CModelEffect* effect) const {
    return std::any_of(vanSets.begin(), vanSets.end(), [&](const std::unique_ptr<VanEffectSet>& set) {
        return HoldsEffect(*set, effect) && !set->van;
    });
}

void CPedAttractorRegistry::RemoveVanEffects(const CModelEffect* effect) {
    const auto found = std::find_if(vanSets.begin(), vanSets.end(), [&](const std::unique_ptr<VanEffectSet>& set) {
        return HoldsEffect(*set, effect);
    });
    // Another attractor at a different side of the same van may still need the set, in which case
    // it is left for a later call.
    if (found != vanSets.end() && !IsEffectInUse(**found)) {
        vanSets.erase(found);
    }
}
