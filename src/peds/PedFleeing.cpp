// Running away from a point or an entity: along the footpaths while they lead away, else straight.

#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/PedBehaviour.h"
#include "traffic/RoadGraph.h"

namespace {

// A flight from an entity ends only at this distance or beyond, even when its time is up.
constexpr float kSafeDistance = 30.0f;
constexpr uint32_t kFleeOnMs = 5000;
constexpr uint32_t kRethinkMs = 2000;
// The octant difference that means straight back. With eight octants it is 4.
constexpr int kHalfTurn = kNumWanderDirections / 2;
/// Turns the avoid time that is left into the stage of a swerve, which runs from 2 down to 0.
constexpr float kSwerveStagePerMs = 0.0008f;

// Both setters call this once. ProcessFlee calls it again to follow a danger that moves.
void TurnAwayFrom(CPed& ped, const CVector2D& point) {
    ped.SetTargetHeading((ped.GetPosition().XY() - point).Heading());
}

/// Octants from the direction `from` clockwise to `to`.
int OctantsBetween(int from, int to) {
    // Adding the count before the remainder keeps the result from going negative: from 6 to 1 of
    // eight gives (1 - 6 + 8) % 8 = 3. Both arguments have to be valid octants.
    return (to - from + kNumWanderDirections) % kNumWanderDirections;
}

void StopFleeing(CPed& ped) {
    // Taken before the state is reverted, so that it tells how the flight itself was moving. It
    // picks the wait at the end.
    const bool ran = ped.gait > ePedGait::Walk;
    ped.pedFlags.Clear({PedFlag::ScreamDue, PedFlag::UsesPathNodes});
    if (ped.state == ePedState::FleeFromEntity) {
        // Going idle leaves this state alone, so it has to go first.
        ped.SetState(ePedState::None);
    }
    ped.RevertState();
    ped.glanceTime = 0;
    ped.flee.endTime = 0;
    if (IsAnyOf(ped.objective.current, ePedObjective::FleePedBriefly, ePedObjective::FleePed)) {
        ped.pedFlags.Clear(PedFlag::ChasedByCop);
        ped.RevertObjective();
    }
    if (IsAnyOf(ped.state, ePedState::Idle, ePedState::Wander) && Random_Below(2) != 0) {
        ped.StartTimedWait(ran ? ePedTimedWait::CatchBreath : ePedTimedWait::LookBothWays);
    }
}

// Signals its result through `path.nextNode`: null afterwards means that the node was reached or
// given up and FleeByNodes has to choose another.
void RunToNode(CPed& ped, int away) {
    PedWander& path = ped.wander;
    const int offCourse = OctantsBetween(away, path.direction);
    // With eight octants, 3 to 5 count as leading back. The glance time that FleeByNodes sets
    // gives a newly chosen node 2000 ms before this test applies.
    const bool leadsBack = HasPassed(ped.glanceTime) && offCourse >= kHalfTurn - 1 && offCourse <= kHalfTurn + 1;
    if (!leadsBack) {
        ped.seek.point = ped.SpreadPositionOf(*path.nextNode);
        if (ped.gait == ePedGait::Run) {
            ped.pedFlags.Set(PedFlag::Hurrying);
        }
    }
    if (leadsBack || ped.ProcessSeek()) {
        path.previousNode = path.nextNode;
        path.nextNode = nullptr;
    }
}

/// False when no footpath leads away.
bool FleeByNodes(CPed& ped, const CVector2D& from) {
    PedWander& path = ped.wander;
    const CVector2D offset = ped.GetPosition().XY() - from;
    const int away = HeadingOctant(offset.x, offset.y);
    const CRoadGraphNode* cameFrom = nullptr;
    if (path.nextNode != nullptr) {
        // While the pedestrian is still reacting or avoiding something, the node is kept but not
        // run to. True still ends ProcessFlee for this call.
        if (!HasPassed(ped.reactionTime) || !HasPassed(ped.avoid.endTime)) {
            return true;
        }
        // Saved first because RunToNode overwrites `previousNode` with the node just finished.
        // Without it the next choice could lead straight back to the node before that one.
        cameFrom = path.previousNode;
        RunToNode(ped, away);
        if (path.nextNode != nullptr) {
            return true;
        }
    }
    uint8_t direction = 0;
    CRoadGraph::ChooseLinkByDirection(RoadNetwork::Peds, ped.GetPosition(), path.previousNode, path.nextNode, away,
                                      direction);
    // Only an exact half turn is refused here, which is narrower than the three octants that
    // RunToNode gives up on later.
    if (path.nextNode == nullptr || path.nextNode == path.previousNode || path.nextNode == cameFrom ||
        OctantsBetween(direction, away) == kHalfTurn) {
        // A node that leads nowhere new, or back towards the danger, is not one to make for.
        path.nextNode = nullptr;
        return false;
    }
    path.direction = direction;
    ped.glanceTime = TimeFromNow(kRethinkMs);
    return true;
}

// A share of 0 gives `from` and 1 gives `to`. Wrapping the difference takes the short way round:
// halfway from 3.0 to -3.0 is about 3.14, not 0.
float BlendHeadings(float from, float to, float share) {
    return from + WrapRadiansClamped(to - from) * share;
}

/// First straight off the wall that it hit, then by degrees back to its own course.
void Swerve(CPed& ped) {
    // Needs `avoid.entity` set and `avoid.endTime` still ahead, which ProcessFlee checks. With
    // 2500 ms left the stage is 2, with 1250 ms it is 1.
    const float stage = static_cast<float>(ped.avoid.endTime - CFrameTimer::gameTime) * kSwerveStagePerMs;
    const float offWall = ped.damageNormal.Heading();
    const float offEntity = (ped.GetPosition() - ped.avoid.entity->GetPosition()).Heading();
    if (stage > 1.5f) {
        ped.SetTargetHeading(offWall);
    } else if (stage > 1.0f) {
        // The share falls from 1 at stage 1.5 to 0 at stage 1, so the heading moves from the
        // wall's normal to straight away from the entity.
        ped.SetTargetHeading(BlendHeadings(offEntity, offWall, 2.0f * (stage - 1.0f)));
    } else {
        // The weight of the swerve is the stage itself, so it fades to nothing as the avoid time
        // runs out.
        ped.SetTargetHeading(BlendHeadings(ped.targetHeading, BlendHeadings(offEntity, offWall, 0.5f), stage));
    }
}

bool MayFlee(const CPed& ped) {
    return ped.IsAliveAndActive() && !ped.pedFlags.Test(PedFlag::StaysPut);
}

} // namespace

void CPed::SetFleeFromEntity(CEntity* entity, int32_t durationMs) {
    if (entity == nullptr || !MayFlee(*this)) {
        return;
    }
    // A flight that returned to a flight would never end.
    if (!IsFleeing()) {
        StorePreviousState();
    }
    SetState(ePedState::FleeFromEntity);
    pedFlags.Set(PedFlag::UsesPathNodes);
    SetGait(ePedGait::Run);
    flee.entity = entity;
    // A duration of zero or less stores 0 instead of a time, the value that StopFleeing also
    // leaves.
    flee.endTime = durationMs > 0 ? TimeFromNow(durationMs) : 0;
    TurnAwayFrom(*this, entity->GetPosition().XY());
}

void CPed::SetFleeFromPoint(const CVector2D& point, int32_t durationMs) {
    if (CFrameTimer::gameTime < reactionTime || !MayFlee(*this)) {
        return;
    }
    if (!IsFleeing()) {
        StorePreviousState();
    }
    // A flight from an entity goes on as such. The point then only changes the heading, the route
    // and the end time.
    if (state != ePedState::FleeFromEntity) {
        SetState(ePedState::FleeFromPoint);
        SetGait(ePedGait::Run);
        flee.point = point;
    }
    pedFlags.Set(PedFlag::UsesPathNodes);
    // The old node was chosen for another danger, so the next ProcessFlee has to pick one that
    // leads away from this point.
    wander.nextNode = nullptr;
    flee.endTime = TimeFromNow(durationMs);
    TurnAwayFrom(*this, point);
}

void CPed::ProcessFlee(const CVector2D& from) {
    if (HasExpired(flee.endTime)) {
        if (state != ePedState::FleeFromEntity || Distance(GetPosition().XY(), from) >= kSafeDistance) {
            StopFleeing(*this);
            return;
        }
        // Still too near the entity, for example at 20 units, so the flight gets another 5000 ms
        // before the distance is tested again.
        flee.endTime = TimeFromNow(kFleeOnMs);
    }
    if (pedFlags.Test(PedFlag::ScreamDue) && FramePhase() % 8 == 0) {
        RequestSpeech(SpeechPhrase::Scream);
        pedFlags.Clear(PedFlag::ScreamDue);
    }
    if (pedFlags.Test(PedFlag::UsesPathNodes)) {
        if (FleeByNodes(*this, from)) {
            return;
        }
        // Once no footpath leads away, the run stays straight until one of the setters turns path
        // nodes on again.
        pedFlags.Clear(PedFlag::UsesPathNodes);
        SetGait(ePedGait::Run);
    }
    if (IsAnyOf(state, ePedState::OnFire, ePedState::FleeFromEntity) && HasPassed(reactionTime)) {
        TurnAwayFrom(*this, from);
    }
    // Comes after the turn away from the danger, because Swerve replaces that heading or blends
    // from it.
    if (avoid.entity != nullptr && !HasPassed(avoid.endTime)) {
        Swerve(*this);
    }
}

void CPed::AssignLeader(CPed* newLeader) {
    leader = newLeader;
    if (newLeader != nullptr) {
        newLeader->pedFlags.Set(PedFlag::IsLeader);
    }
}
