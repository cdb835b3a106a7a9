// The queue of one attractor: peds walking to its end, peds standing in line, and moving up.

#include <algorithm>
#include <cmath>

#include "base/MathUtil.h"
#include "base/Matrix.h"
#include "base/Random.h"
#include "peds/Ped.h"
#include "peds/attractors/PedAttractorRegistry.h"

using enum ePedObjective;

namespace {

bool Contains(const std::vector<CPed*>& list, const CPed* ped) {
    return std::find(list.begin(), list.end(), ped) != list.end();
}

// The others keep their order, which matters for the queue's kind of list, and an absent ped
// changes nothing.
void Erase(std::vector<CPed*>& list, const CPed* ped) {
    list.erase(std::remove(list.begin(), list.end(), ped), list.end());
}

float Jitter(float range) {
    return Random_Between(-range, range);
}

CVector2D Reversed(const CVector& direction) {
    return {-direction.x, -direction.y};
}

} // namespace

// Position and directions are turned into world space once, here, so later movement of the
// placement is not followed. The effect is kept as a pointer, not copied.
CPedAttractor::CPedAttractor(const CModelEffect* servedEffect, const CMatrix& placement, const Tuning& kindTuning)
    : effect(servedEffect), tuning(kindTuning) {
    CPedAttractorRegistry::GetEffectPosition(*servedEffect, placement, worldPosition);
    queueDirection = placement.RotateVector(servedEffect->attractor.queueDirection);
    useDirection = placement.RotateVector(servedEffect->attractor.useDirection);
}

bool CPedAttractor::IsApproaching(const CPed* ped) const {
    return Contains(approaching, ped);
}

bool CPedAttractor::IsQueued(const CPed* ped) const {
    return Contains(queue, ped);
}

// Tells whether the ped is still here on the attractor's business. `ReleasePed` relies on it to
// leave alone a ped that has meanwhile been given something else to do.
bool CPedAttractor::IsOwnObjective(const CPed& ped) const {
    const ePedObjective current = ped.objective.current;
    switch (GetType()) {
    case eAttractorType::CashMachine:
        return current == UseCashMachine;
    case eAttractorType::Seat:
        return current == UseSeat;
    case eAttractorType::BusStop:
        return IsAnyOf(current, StandStill, GoToBusStop, WaitForBus);
    case eAttractorType::Pizza:
        return IsAnyOf(current, StandStill, BuyPizza);
    case eAttractorType::Shelter:
        return IsAnyOf(current, GoToShelter, WaitInShelter);
    case eAttractorType::IceCreamVan:
        return IsAnyOf(current, GoToIceCreamVan, WaitAtIceCreamVan);
    }
    return false;
}

// Index 0 is the head of the line. Places behind it are drawn with jitter, so sending a ped twice
// to the same index can give slightly different points.
void CPedAttractor::SendToPlace(CPed& ped, int index, float durationMs) const {
    CVector point;
    float placeHeading = 0.0f;
    GetQueuePosition(index, point);
    GetQueueHeading(index, placeHeading);
    ped.SetAttractorObjective(const_cast<CPedAttractor*>(this), point, index, placeHeading, durationMs);
}

// Those still walking aim for the first free place, whose index equals the queue's length. It must
// therefore run after each change to the queue.
void CPedAttractor::ResendApproaching() {
    for (CPed* ped : approaching) {
        SendToPlace(*ped, static_cast<int>(queue.size()), tuning.walkTimeMs);
    }
}

// True only for a newcomer who finds room. A ped already on its way is struck off the list and
// gets false.
bool CPedAttractor::AddPed(CPed* ped) {
    if (IsApproaching(ped)) {
        Erase(approaching, ped);
        return false;
    }
    if (IsFull()) {
        return false;
    }
    approaching.push_back(ped);
    SendToPlace(*ped, static_cast<int>(queue.size()), tuning.walkTimeMs);
    return true;
}

// Frees the ped's own fields only; taking it off a list is left to the caller.
void CPedAttractor::ReleasePed(CPed& ped, const CVector2D& away, bool used) {
    // Read before the objective is reset below, after which the answer would be lost.
    const bool onBusiness = IsOwnObjective(ped);
    ped.attractor = nullptr;
    ped.queueIndex = -1;
    ped.pedFlags.Set(PedFlag::LeftAttractor);
    if (onBusiness) {
        ped.SetObjective(None);
        ped.StartWandering(HeadingOctant(away.x, away.y));
        if (used) {
            ApplyUseEffect(ped);
        }
    } else if (IsAnyOf(ped.state, ePedState::None, ePedState::Idle)) {
        ped.StartWandering(HeadingOctant(-queueDirection.x, -queueDirection.y));
    }
}

// Covers only peds still on their way. They have not been served, so no use effect applies.
bool CPedAttractor::RemovePed(CPed* ped) {
    if (!IsApproaching(ped)) {
        return false;
    }
    ReleasePed(*ped, Reversed(queueDirection), false);
    Erase(approaching, ped);
    return true;
}

bool CPedAttractor::MovePedToQueue(CPed* ped) {
    if (IsQueued(ped)) {
        return false;
    }
    // The ped joins the queue and leaves the walkers before the rest are redirected, so they aim
    // behind it and it is not sent off again itself.
    queue.push_back(ped);
    Erase(approaching, ped);
    ResendApproaching();
    return true;
}

bool CPedAttractor::RemovePedFromQueue(CPed* ped) {
    const auto place = std::find(queue.begin(), queue.end(), ped);
    if (place == queue.end()) {
        return false;
    }
    const size_t index = static_cast<size_t>(place - queue.begin());
    // Runs before the erase, while the indices are still the old ones: when place 1 of four
    // leaves, 2 is sent to 1 and 3 to 2.
    for (size_t behind = index + 1; behind < queue.size(); ++behind) {
        SendToPlace(*queue[behind], static_cast<int>(behind) - 1, tuning.stepUpTimeMs);
    }
    CVector2D away = Reversed(queueDirection);
    // Tested first, so a ped alone in the queue walks on forwards like a served head and not back
    // like the last in line.
    if (index == 0) {
        away = {queueDirection.x, queueDirection.y};
    } else if (index + 1 < queue.size()) {
        away = {-queueDirection.y, -queueDirection.x};
    }
    ReleasePed(*ped, away, true);
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(index));
    // Needs the shortened queue; before the erase the walkers would be sent one place too far
    // back.
    ResendApproaching();
    return true;
}

bool CPedAttractor::IsPedAtQueueHead(const CPed* ped) const {
    return !queue.empty() && queue.front() == ped;
}

void CPedAttractor::GetQueuePosition(int index, CVector& point) const {
    // With a spacing of 1.5, index 2 stands 3 units behind the effect. The head stands exactly on
    // it, without jitter.
    const float back = tuning.spacing * static_cast<float>(index);
    point = worldPosition - queueDirection * back;
    point.w = 1.0f;
    if (index > 0) {
        point.x += Jitter(tuning.positionJitter);
        point.y += Jitter(tuning.positionJitter);
    }
}

// Headings count from the +y axis: direction (0, 1) gives 0 and (1, 0) gives minus a quarter turn.
// The head faces what it uses, the others look along the line.
void CPedAttractor::GetQueueHeading(int index, float& heading) const {
    if (index == 0) {
        heading = std::atan2(-useDirection.x, useDirection.y);
        return;
    }
    heading = std::atan2(-queueDirection.x, queueDirection.y) + Jitter(tuning.headingJitter);
}
