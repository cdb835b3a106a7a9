// The resting states, idling and wandering, and the way back to them from an interruption.

#include <algorithm>

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "peds/Ped.h"
#include "traffic/RoadGraph.h"

namespace {

// An idle spell lasts 2000 ms plus a random part below 2000, so 2000 to 3999 ms.
constexpr uint32_t kMinIdleMs = 2000;
constexpr int32_t kIdleSpreadMs = 2000;
/// An interrupted wanderer walks on to its node while that is nearer than this.
constexpr float kResumeWanderRange = 7.0f;
/// Direction 0 searches from 0 up to a random stop of 1 to this, which it does not search.
constexpr int32_t kShortSearchStops = 6;

// The default case relies on the order of ePedState: a state numbered after LastOnFoot is not
// stored for a return.
bool IsWorthReturningTo(ePedState state) {
    switch (state) {
    case ePedState::Idle:
    case ePedState::LookAtEntity:
    case ePedState::ScopeAim:
    case ePedState::Attack:
    case ePedState::Fight:
    case ePedState::AimGun:
    case ePedState::EvasiveStep:
        return false;
    default:
        return state <= ePedState::LastOnFoot;
    }
}

/// False when the state is one that idling does not replace.
bool StandStill(CPed& ped) {
    if (ped.state == ePedState::Idle || ped.state == ePedState::FleeFromEntity || ped.state == ePedState::Harass) {
        return false;
    }
    if (ped.state == ePedState::AimGun) {
        ped.ClearFightAndAim();
    }
    ped.SetGait(ePedGait::Still);
    ped.SetState(ePedState::Idle);
    return true;
}

void ResumeWandering(CPed& ped) {
    // Read before SetState overwrites the state. A ped that was following a route keeps its wander
    // direction if a new search is needed.
    const bool wasOnRoute = ped.state == ePedState::FollowRoute;
    ped.SetState(ePedState::Wander);
    ped.pedFlags.Clear(PedFlag::Hurrying);
    if (ped.pedFlags.Test(PedFlag::ResumeWander) && ped.wander.nextNode != nullptr &&
        Distance(ped.SpreadPositionOf(*ped.wander.nextNode), ped.GetPosition()) < kResumeWanderRange) {
        ped.SetGait(ePedGait::Walk);
    } else {
        ped.StartWandering(wasOnRoute ? ped.wander.direction : Random_Scaled(kNumWanderDirections));
    }
}

void ReturnToStoredState(CPed& ped) {
    if (ped.storedState == ePedState::Idle || (ped.storedState == ePedState::Wander && ped.IsPlayer())) {
        ped.GoIdle();
    } else if (ped.storedState == ePedState::Wander) {
        ResumeWandering(ped);
    } else {
        // LeaveRoute acts only while the current state is FollowRoute, and is skipped when that is
        // also the state to return to, so the route survives.
        if (ped.storedState != ePedState::FollowRoute) {
            ped.LeaveRoute();
        }
        ped.state = ped.storedState;
        ped.SetGait(ped.storedGait);
    }
    // Cleared last because the branches above read it, and because GoIdle leaves it set when
    // StandStill refuses.
    ped.storedState = ePedState::None;
}

} // namespace

void CPed::SetState(ePedState newState) {
    // LeaveRoute tests the old state, so it must run before the assignment.
    LeaveRoute();
    state = newState;
}

void CPed::LeaveRoute() {
    if (state == ePedState::FollowRoute) {
        route.aroundEntity = nullptr;
        ClearRoute();
    }
}

void CPed::StorePreviousState() {
    // The first interruption wins: a wanderer that is interrupted again while Wander is stored
    // still returns to Wander.
    if (storedState != ePedState::None || !IsWorthReturningTo(state)) {
        return;
    }
    if (state == ePedState::Wander) {
        pedFlags.Set(PedFlag::ResumeWander);
        gait = std::max(gait, ePedGait::Walk);
    }
    storedState = state;
    storedGait = std::max(storedGait, gait);
}

void CPed::ReplaceStoredState() {
    if (IsWorthReturningTo(state)) {
        // StorePreviousState refuses while a state is held, so the old one is emptied first.
        storedState = ePedState::None;
        StorePreviousState();
    }
}

void CPed::RevertState() {
    if (!IsNotDeadOrHeld() || state == ePedState::KnockedDown ||
        (state == ePedState::GettingUp && !pedFlags.Test(PedFlag::GetUpStarted))) {
        return;
    }
    if (OccupiedVehicle() != nullptr) {
        SetState(ePedState::InVehicle);
        storedState = ePedState::None;
    } else if (storedState != ePedState::None) {
        ReturnToStoredState(*this);
    } else if (IsPlayer() || !IsNotMissionPed() || objective.current != ePedObjective::None ||
               !StartWandering(Random_Scaled(kNumWanderDirections))) {
        // Reached by players, mission peds, peds with an objective, and those for whom
        // StartWandering fails. After a failed node search the ped is already idle, so this at
        // most draws a new idle time.
        GoIdle();
    }
}

void CPed::GoIdle() {
    // The stored state is forgotten only if the ped came to a stand just now; one already idle,
    // fleeing or harassing keeps it.
    if (StandStill(*this)) {
        storedState = ePedState::None;
    }
    RestartIdleTimer();
}

void CPed::RestartIdleTimer() {
    // While a timed wait runs, waitEnd is left alone.
    if (waitKind == ePedTimedWait::None) {
        waitEnd = CFrameTimer::gameTime + kMinIdleMs + Random_Scaled(kIdleSpreadMs);
    }
}

bool CPed::StartWandering(int direction) {
    if (IsPlayer()) {
        return false;
    }
    // Callers may pass 8 to 15: the node search reads any value round the compass, and only 0 itself asks for
    // the short search.
    if (!IsAliveAndActive()) {
        wander.direction = static_cast<uint8_t>(direction);
        pedFlags.Set(PedFlag::WanderPending);
        return false;
    }
    if (pedFlags.Test(PedFlag::StaysPut)) {
        // Unlike GoIdle, this leaves storedState as it was.
        StandStill(*this);
        RestartIdleTimer();
        return false;
    }

    wander.direction = static_cast<uint8_t>(direction);
    // For direction 0, a draw of 3 gives 4 tries, directions 0 to 3. Any other direction gets the
    // full count, wrapping past the last one to 0.
    const int tries = direction == 0 ? 1 + Random_Scaled(kShortSearchStops) : kNumWanderDirections;
    int tried = direction;
    for (int i = 0; i < tries; ++i, tried = (tried + 1) % kNumWanderDirections) {
        uint8_t taken = 0;
        CRoadGraph::ChooseLinkByDirection(RoadNetwork::Peds, GetPosition(), wander.previousNode, wander.nextNode, tried,
                                          taken);
        if (wander.nextNode != nullptr) {
            // The link found may lead another way than the one tried, so the direction stored is
            // the one reported back.
            wander.direction = taken;
            SetState(ePedState::Wander);
            SetGait(ePedGait::Walk);
            pedFlags.Clear(PedFlag::Hurrying);
            return true;
        }
    }
    // StandStill refuses a fleeing ped, so the state is first reset to None; GoIdle then makes it
    // Idle.
    ResetToNoState();
    GoIdle();
    return false;
}

CVector CPed::SpreadPositionOf(const CRoadGraphNode& node) const {
    // The low byte of randomSeed picks the spot, so a ped gets the same one at a node as long as
    // its seed stays the same.
    return CRoadGraph::NodeSpreadPosition(node, static_cast<uint8_t>(randomSeed));
}

void CPed::ResetToNoState() {
    if (!IsAliveAndActive() && state != ePedState::Dead) {
        return;
    }
    SetState(ePedState::None);
    SetGait(ePedGait::None);
    seek.entity = nullptr;
    seek.point = {};
    flee.point = {};
    flee.entity = nullptr;
    flee.endTime = 0;
    flee.afterGettingUp = nullptr;
    lastCollider = nullptr;
    flags.Set(EntityFlag::Collidable);
    ClearFightAndAim();
    pedFlags.Clear({PedFlag::GunRaised, PedFlag::KnockedIntoAir, PedFlag::KnockedOffBike});
    pedFlags.Set(PedFlag::DrawnInVehicle);
}

void CPed::HoldLook(uint32_t durationMs) {
    // A hold still running is neither extended nor cut short by a new request.
    if (CFrameTimer::gameTime > look.holdEnd) {
        // A hold without end must not wrap round into the past.
        look.holdEnd = durationMs == kPedNoEndTime ? kPedNoEndTime : CFrameTimer::gameTime + durationMs;
    }
}

bool CPed::LooksWithHeadOnly() const {
    return state == ePedState::InVehicle || state == ePedState::PulledOut || pedFlags.Test(PedFlag::Ducking) ||
           animGroup == AnimGroupId::Woman || animGroup == AnimGroupId::SexyWoman;
}
