// Standing about, and strolling from one footpath node to the next.

#include "base/MathUtil.h"
#include "peds/PedBehaviour.h"
#include "peds/PedStats.h"
#include "peds/population/PedPopulation.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"

namespace {

constexpr float kDoorwayRadius = 0.5f;
constexpr int kQuarterTurn = kNumWanderDirections / 4;
constexpr int kHalfTurn = kNumWanderDirections / 2;

struct PathChoice {
    const CRoadGraphNode* node = nullptr;
    uint8_t direction = 0;
};

// True while the ped stands at a vehicle door that is marked as in use for getting out.
// ProcessIdle then keeps it walking, so that it does not come to rest there.
bool BlocksDoorway(const CPed& ped) {
    CVehicle* vehicle = ped.vehicle;
    return vehicle != nullptr && (vehicle->doorsGettingOut & DoorUseBitOf(ped.doorId)) != 0 &&
           ped.objective.current != ePedObjective::AttackPedOnFoot &&
           Distance(CPed::GetVehicleDoorPosition(vehicle, ped.doorId, &ped), ped.GetPosition()) < kDoorwayRadius;
}

/// Now and then it takes a side street.
uint8_t ChooseDirection(const CPed& ped) {
    // The result runs from 0 to 99: 91 to 99 turn one way, 81 to 90 the other, and the rest go
    // straight on. The seed makes peds differ within the same frame.
    const uint32_t whim = (3 * CFrameTimer::frameCounter + ped.randomSeed) % 100;
    const int turn = whim > 90 ? -kQuarterTurn : (whim > 80 ? kQuarterTurn : 0);
    // Adding a full circle first keeps the sum from going negative when a quarter is taken from a
    // low direction.
    return static_cast<uint8_t>((ped.wander.direction + turn + kNumWanderDirections) % kNumWanderDirections);
}

/// Searches from the wander direction round the compass.
PathChoice ChoosePath(CPed& ped) {
    const int first = ped.wander.direction;
    const bool skates = ped.pedStats == &CPedStatTable::Get(PedStatIndex::Skater);
    PathChoice wayBack;
    for (int turn = 0; turn < kNumWanderDirections; ++turn) {
        PathChoice choice;
        CRoadGraph::ChooseLinkByDirection(RoadNetwork::Peds, ped.GetPosition(), ped.wander.previousNode, choice.node,
                                          (first + turn) % kNumWanderDirections, choice.direction);
        if (choice.node == nullptr || (skates && !CPedPopulation::IsOnWalkableSurface(choice.node->GetPosition()))) {
            continue;
        }
        // The way straight back is set aside and used if no other direction yields a node.
        if (turn != kHalfTurn) {
            return choice;
        }
        wayBack = choice;
    }
    return wayBack;
}

void StopAtDeadEnd(CPed& ped) {
    ped.StartTimedWait(ePedTimedWait::DeadEnd);
    ped.RequestSpeech(SpeechPhrase::Lost);
}

void LeaveNode(CPed& ped) {
    PedWander& path = ped.wander;
    const CRoadGraphNode* cameFrom = path.previousNode;
    const CRoadGraphNode* reached = path.nextNode;
    // Must be set before ChoosePath, which looks for links from previousNode.
    path.previousNode = reached;
    path.direction = ChooseDirection(ped);

    const PathChoice choice = ChoosePath(ped);
    path.nextNode = choice.node;
    if (choice.node == nullptr) {
        ped.ResetToNoState();
        ped.GoIdle();
        return;
    }
    path.direction = choice.direction;
    // The order matters: a lit or plain crossing wins over the dead end, so a ped sent back over a
    // crossing waits at the kerb first.
    if (choice.node == reached) {
        path.nextNode = cameFrom;
        StopAtDeadEnd(ped);
    } else if (CRoadGraph::IsLinkLightControlled(*reached, *choice.node)) {
        ped.StartTimedWait(ePedTimedWait::TrafficLight);
    } else if (CRoadGraph::IsLinkCrossing(*reached, *choice.node)) {
        ped.StartTimedWait(ePedTimedWait::BeforeCrossing);
    } else if (choice.node == cameFrom) {
        StopAtDeadEnd(ped);
    }
}

} // namespace

void CPed::ProcessIdle() {
    if (pedFlags.Test(PedFlag::TurnAroundWhenIdle)) {
        // Both headings are reversed; with the old target the ped would turn back again.
        heading = WrapRadiansClamped(heading + kPi);
        SetTargetHeading(targetHeading + kPi);
        pedFlags.Clear(PedFlag::TurnAroundWhenIdle);
    }
    if (BlocksDoorway(*this)) {
        SetGait(ePedGait::Walk);
        return;
    }
    if (!IsPlayer()) {
        SetGait(ePedGait::Still);
    }
    animMoveSpeed = {};
}

void CPed::ProcessWander() {
    if (wander.nextNode == nullptr) {
        GoIdle();
        return;
    }
    // A ped in a timed wait may have to stand still, so its gait is left alone.
    if (waitKind == ePedTimedWait::None && gait < ePedGait::Walk) {
        SetGait(ePedGait::Walk);
    }
    seek.point = SpreadPositionOf(*wander.nextNode) + CVector(0.0f, 0.0f, 1.0f);
    // The node is tested again, since seeking may have cleared it.
    if (ProcessSeek() && wander.nextNode != nullptr) {
        LeaveNode(*this);
    }
}

void CPed::GoIdleNow() {
    GoIdle();
    // Only faded: each stays on until its own end or the next blend of its kind frees it.
    SetAssocsBlendDelta(GetElementGroup(), {}, -kInstantBlend);
    // Added after the fade is set, so that the fade does not catch the new idle animation too.
    AddAnim(AnimId::Idle, animGroup);
    restMark = kRestMarkIdle;
    pedFlags.Clear({PedFlag::Falling, PedFlag::Landing});
}
