/*
 * Chooses the node that a car makes for next, and the lane and curve duration that go with it. The
 * state is a window that slides along the graph: the outgoing link joins `currentNode` to
 * `nextNode`, and the incoming link is the stretch before it. `StartRouteFromNearestNode` and
 * `SetRouteToPoint` set the nodes and let `PlanNextNodes` find the links. After that
 * `NextNodeRandom`, `NextNodeTowards` or `NextNodeOnRoute` picks a link entry at `nextNode`, and
 * `MoveOneNodeOn` shifts the window, chooses the lane and times the curve.
 */
#include "traffic/DrivingAI.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "traffic/DrivingSupport.h"
#include "traffic/RoadCurve.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionTests.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

using namespace driving;

namespace {

constexpr float kRouteSearchRadius = 100.0f;
constexpr float kLaneChangeLinkGapSquared = 49.0f;  ///< Midpoints farther apart than 7 units allow a change.
constexpr float kLaneChangeNodeGapSquared = 196.0f; ///< Cruising: nodes at least 14 units apart allow one.
constexpr int kLinkSlotsSearched = 12;
constexpr int kRandomPicks = 15;
// The cross product of two unit vectors is the sine of the angle between them, so 0.77 is a bend
// of about 50 degrees.
constexpr float kTurnCross = 0.77f; ///< Cross product beyond which a candidate is a turn.
constexpr float kNoDistance = 999999.9f;
constexpr float kNoAngle = 10.0f;

// The values are single bits so that `allowedTurns` can hold several of them; TurnNone is 0 and
// matches no mask.
enum TurnClass : uint8_t { TurnNone = 0, TurnStraight = 1, TurnRight = 2, TurnLeft = 4 };

/// When a lane change may happen; `NodesApart` is the cruising rule.
enum class LaneChange : uint8_t { Never, LinksApart, NodesApart };

const CRoadGraphData& Graph() {
    return CRoadGraph::Data();
}

int LinkCount(int node) {
    const CRoadGraphNode* record = CRoadGraph::GetNode(node);
    return record != nullptr ? record->NumLinks() : 0;
}

// A link entry is a position in the graph's link arrays, not a node or a car link. The same entry
// gives the far node here and the car link in `CarLinkOf`.
int FarNodeOf(int linkEntry) {
    return Graph().links[linkEntry] & CRoadGraphLink::kNodeMask;
}

int CarLinkOf(int linkEntry) {
    return Graph().linkCarLink[linkEntry];
}

// Gives null for an index out of range; the lane counts below then read as 0, so such a stretch
// counts as having no lanes.
const CRoadCarLink* CarLinkRecord(int carLink) {
    return carLink >= 0 && carLink < Graph().numCarLinks ? &Graph().carLinks[carLink] : nullptr;
}

/// Travel from `from` to `to` counts as +1 when `to` has the lower or the same index.
int8_t DirectionBetween(int from, int to) {
    return from < to ? int8_t{-1} : int8_t{1};
}

/// The count that bounds the lane of a car going `direction` on the stretch: cruising traffic reads count A for +1
/// and count B for -1, the lanes in its direction of travel; cars heading for a point or along a route read the
/// other count.
int LaneBound(int carLink, int direction, bool cruising) {
    const CRoadCarLink* record = CarLinkRecord(carLink);
    if (record == nullptr) {
        return 0;
    }
    return (direction > 0) == cruising ? record->LanesA() : record->LanesB();
}

/// Lanes on the stretch for travel away from `node`.
int LanesLeaving(int carLink, int node) {
    // Count A runs towards the record's own node and count B away from it. For a stretch between
    // nodes 5 and 9 whose record names node 5, with A = 2 and B = 1, one lane leaves 5 and two
    // leave 9.
    const CRoadCarLink* record = CarLinkRecord(carLink);
    if (record == nullptr) {
        return 0;
    }
    return record->node == node ? record->LanesB() : record->LanesA();
}

/// Lanes on the stretch for travel towards `node`.
int LanesArriving(int carLink, int node) {
    const CRoadCarLink* record = CarLinkRecord(carLink);
    if (record == nullptr) {
        return 0;
    }
    return record->node == node ? record->LanesA() : record->LanesB();
}

void SeedRoute(CVehicle& vehicle) {
    // Seed 0 leaves the generator as it is. Any other seed is used once and then raised by one, so
    // 41 serves this decision and 42 the next. It must run before the first random number of a
    // decision is drawn.
    if (vehicle.routeSeed != 0) {
        cMersenneTwister::Seed(vehicle.routeSeed);
        ++vehicle.routeSeed;
    }
}

/// Two random bits both 0, then a third for the way.
int RandomLaneStep() {
    // The lane stays the same three times in four; each side gets one chance in eight.
    if ((Random_Next() & 3) != 0) {
        return 0;
    }
    return (Random_Next() & 1) != 0 ? 1 : -1;
}

void ChooseOutgoingLane(CVehicle& vehicle, LaneChange change) {
    CDrivingAI& ai = vehicle.drivingAI;
    // The kind of change also tells which count to read: NodesApart stands for a cruising car.
    const int count = LaneBound(ai.outgoingLink, ai.outgoingDirection, change == LaneChange::NodesApart);
    // Starts from the lane the car is in, so `incomingLane` must already have been moved on.
    int lane = ai.incomingLane;
    bool mayChange = false;
    if (change == LaneChange::LinksApart) {
        const CRoadCarLink* in = CarLinkRecord(ai.incomingLink);
        const CRoadCarLink* out = CarLinkRecord(ai.outgoingLink);
        mayChange = in != nullptr && out != nullptr &&
                    (in->Midpoint() - out->Midpoint()).LengthSquared() > kLaneChangeLinkGapSquared;
    } else if (change == LaneChange::NodesApart) {
        // The window has shifted by now, so these two nodes are the ends of the new outgoing
        // stretch.
        mayChange = DistanceSquared2D(CRoadGraph::NodePosition(ai.currentNode),
                                      CRoadGraph::NodePosition(ai.nextNode)) >= kLaneChangeNodeGapSquared;
    }
    if (mayChange) {
        lane += RandomLaneStep();
    }
    // The random step comes before the limits, which bring it back into range: with 2 lanes, a
    // step from lane 1 to 2 ends at 1, and a step from 0 to -1 ends at 0. A count of 0 gives -1
    // here and lane 0 below.
    lane = std::min(lane, count - 1);
    if (lane < 1 || ai.flags.Test(DrivingFlag::KeepToFirstLane)) {
        lane = 0;
    }
    ai.outgoingLane = static_cast<uint8_t>(lane);
}

void TimeNewCurve(CDrivingAI& ai) {
    const LanePoint from = LaneOf(ai.incomingLink, ai.incomingDirection, ai.incomingLane);
    const LanePoint to = LaneOf(ai.outgoingLink, ai.outgoingDirection, ai.outgoingLane);
    const float length = CRoadCurve::Length(CVector(from.position, 0.0f), CVector(to.position, 0.0f),
                                            CVector(from.direction, 0.0f), CVector(to.direction, 0.0f));
    // The lower limit keeps a standing car from dividing by zero. A curve of 20 units at speed 10
    // takes 2000 ms, unless `kMinCurveMs` is longer.
    const float speed = std::max(ai.currentSpeed, kMinCurveSpeed);
    ai.curveDuration = std::max(SaturatingCast<int32_t>(length * 1000.0f / speed), kMinCurveMs);
}

/// The car passes the node it was making for and heads for `next` along the link entry `linkEntry`.
void MoveOneNodeOn(CVehicle& vehicle, int next, int linkEntry, LaneChange change) {
    CDrivingAI& ai = vehicle.drivingAI;
    // The window shifts oldest first, here and for links and directions below; in another order a
    // value would be overwritten before it was copied.
    ai.previousNode = ai.currentNode;
    ai.currentNode = ai.nextNode;
    ai.nextNode = next;
    // The new curve starts where the old one was due to end, not at the present time, so no time
    // is lost between curves. This needs the old duration, which `TimeNewCurve` replaces.
    ai.curveStartTime += static_cast<uint32_t>(ai.curveDuration);
    ai.earlierLink = ai.incomingLink;
    ai.incomingLink = ai.outgoingLink;
    ai.outgoingLink = CarLinkOf(linkEntry);
    ai.earlierDirection = ai.incomingDirection;
    ai.incomingDirection = ai.outgoingDirection;
    ai.outgoingDirection = DirectionBetween(ai.currentNode, next);
    ai.incomingLane = ai.outgoingLane;
    ChooseOutgoingLane(vehicle, change);
    TimeNewCurve(ai);
}

uint8_t TurnClassOf(int previous, int current, int candidate) {
    const CVector2D u = (CRoadGraph::NodePosition(current) - CRoadGraph::NodePosition(previous)).XY();
    const CVector2D v = (CRoadGraph::NodePosition(candidate) - CRoadGraph::NodePosition(current)).XY();
    // Nodes at the same place give no direction to normalise. TurnNone then makes `Strict` refuse
    // the candidate.
    if (u.LengthSquared() == 0.0f || v.LengthSquared() == 0.0f) {
        return TurnNone;
    }
    // A car going north (0, 1) with a candidate to the west (-1, 0) gives +1, a left turn. A way
    // straight back gives 0 and counts as straight, which is why the way back is excluded by its
    // index and not by its turn class.
    const float k = CrossProduct2D(u.Normalised(), v.Normalised());
    if (k > kTurnCross) {
        return TurnLeft;
    }
    return k < -kTurnCross ? TurnRight : TurnStraight;
}

/// What a candidate of a cruising car must pass.
struct CruiseChoice {
    // The names are seen from the junction ahead: `previous` is the car's `currentNode`, and
    // `current` is its `nextNode`, where the choice is made.
    const CRoadGraphNode* previous = nullptr;
    int current = 0;
    int previousIndex = 0;
    uint8_t allowedTurns = 0;
    bool incomingOneWay = false;
    bool avoidMarked = false;

    // A car already on a switched-off stretch may go on along it; one on an open road may not
    // enter.
    bool PassesSwitchOff(const CRoadGraphNode& candidate) const {
        return !candidate.Has(RoadNodeFlag::SwitchedOff) || previous->Has(RoadNodeFlag::SwitchedOff);
    }
    bool PassesAvoid(const CRoadGraphNode& candidate) const {
        return !avoidMarked || !candidate.Has(RoadNodeFlag::Avoid) || previous->Has(RoadNodeFlag::Avoid);
    }
    bool HasLanes(int linkEntry) const { return LanesLeaving(CarLinkOf(linkEntry), current) > 0; }
    bool IsOneWay(int linkEntry) const {
        const CRoadCarLink* record = CarLinkRecord(CarLinkOf(linkEntry));
        return record != nullptr && (record->LanesA() == 0 || record->LanesB() == 0);
    }

    // The first and tightest of three tests; `Loose` and then `Last` give up rules step by step.
    // All three keep the switched-off and avoid rules and ask for a lane leaving the junction.
    bool Strict(int linkEntry) const {
        const int index = FarNodeOf(linkEntry);
        const CRoadGraphNode& candidate = Graph().nodes[index];
        if ((TurnClassOf(previousIndex, current, index) & allowedTurns) == 0 || index == previousIndex) {
            return false;
        }
        // A dead end may be entered just by a car that is already in one.
        if (candidate.Has(RoadNodeFlag::DeadEnd) && !previous->Has(RoadNodeFlag::DeadEnd)) {
            return false;
        }
        if (!PassesSwitchOff(candidate) || !PassesAvoid(candidate)) {
            return false;
        }
        // A car coming from a one-way stretch does not take another one-way stretch at this level.
        return HasLanes(linkEntry) && !(incomingOneWay && IsOneWay(linkEntry));
    }
    // Gives up the lane's turn rule, the dead-end rule and the one-way rule, but still refuses the
    // way back.
    bool Loose(int linkEntry) const {
        const int index = FarNodeOf(linkEntry);
        const CRoadGraphNode& candidate = Graph().nodes[index];
        return index != previousIndex && PassesSwitchOff(candidate) && PassesAvoid(candidate) && HasLanes(linkEntry);
    }
    // Allows the way back as well, if a lane leads there.
    bool Last(int linkEntry) const {
        const CRoadGraphNode& candidate = Graph().nodes[FarNodeOf(linkEntry)];
        return HasLanes(linkEntry) && PassesSwitchOff(candidate) && PassesAvoid(candidate);
    }
};

CruiseChoice DescribeCruise(const CVehicle& vehicle) {
    const CDrivingAI& ai = vehicle.drivingAI;
    CruiseChoice choice;
    choice.previous = CRoadGraph::GetNode(ai.currentNode);
    choice.previousIndex = ai.currentNode;
    choice.current = ai.nextNode;
    choice.avoidMarked = ai.flags.Test(DrivingFlag::AvoidMarkedNodes);
    const int lanes = LanesArriving(ai.outgoingLink, ai.nextNode);
    const int opposite = LanesLeaving(ai.outgoingLink, ai.nextNode);
    choice.incomingOneWay = opposite == 0;
    // Lane 0 may turn left and the last lane right. With three lanes, lane 0 goes left, lane 1
    // straight on and lane 2 right. With two lanes both may also go straight on, and a single lane
    // may do all three.
    if (ai.outgoingLane == 0) {
        choice.allowedTurns |= TurnLeft;
    }
    if (ai.outgoingLane == lanes - 1) {
        choice.allowedTurns |= TurnRight;
    }
    if (choice.allowedTurns == 0 || lanes < 3) {
        choice.allowedTurns |= TurnStraight;
    }
    return choice;
}

/// The link entry of a cruising car's next node, or -1 when it must turn back.
int PickCruiseLink(const CruiseChoice& choice) {
    const CRoadGraphNode& node = Graph().nodes[choice.current];
    const int count = node.NumLinks();
    // The remainder below needs at least one link.
    if (count == 0) {
        return -1;
    }
    for (int pick = 0; pick < kRandomPicks; ++pick) {
        const int entry = node.firstLink + (Random_Next() % 65536) % count;
        if (choice.Strict(entry)) {
            return entry;
        }
    }
    for (int pick = 0; pick < kRandomPicks; ++pick) {
        const int entry = node.firstLink + (Random_Next() % 65536) % count;
        if (choice.Loose(entry)) {
            return entry;
        }
    }
    for (int entry = node.firstLink; entry < node.firstLink + count; ++entry) {
        if (choice.Last(entry)) {
            return entry;
        }
    }
    return -1;
}

// Returns the car to plain cruising under physics and restarts its two timers from now. The window
// of nodes is left to `MoveOneNodeOn`, which the caller runs next.
void TurnBack(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    vehicle.status = EntityStatus::Physics;
    ai.mission = eDrivingMission::Cruise;
    ai.tempAction = eTempAction::None;
    ai.stuckTimer = CFrameTimer::gameTime;
    ai.moveTimer = CFrameTimer::gameTime;
}

/// The link of `node` whose heading differs least from `heading`, skipping the way back when there is another.
int LinkByHeading(int node, int back, float heading) {
    const CRoadGraphNode& from = Graph().nodes[node];
    float best = kNoAngle;
    int chosen = -1;
    for (int entry = from.firstLink; entry < from.firstLink + from.NumLinks(); ++entry) {
        const int far = FarNodeOf(entry);
        // At a node with a single link the way back is the one choice, so it is not skipped there.
        if (far == back && from.NumLinks() >= 2) {
            continue;
        }
        const CVector2D along = (CRoadGraph::NodePosition(far) - from.GetPosition()).XY();
        // The difference is wrapped so that two headings on either side of the point where angles
        // start again still count as close.
        const float difference = std::abs(Wrap(HeadingOf(along) - heading));
        if (difference <= best) {
            best = difference;
            chosen = entry;
        }
    }
    return chosen;
}

int FindRouteNodes(const CVector& start, int startNode, const CVector& destination,
                   std::span<const CRoadGraphNode*> found) {
    return CRoadGraph::FindRoute(RoadNetwork::Cars, start, startNode, destination, found, kRouteSearchRadius);
}

void StoreRoute(CDrivingAI& ai, std::span<const CRoadGraphNode* const> found, int count) {
    // Node indices are stored, not pointers. `count` must not exceed the length of `found` or of
    // the car's route.
    ai.routeLength = static_cast<int16_t>(count);
    for (int i = 0; i < count; ++i) {
        ai.route[static_cast<size_t>(i)] = CRoadGraph::IndexOf(*found[static_cast<size_t>(i)]);
    }
}

/// The neighbour of `node` whose stretch passes nearest the point; -1 when it has no links.
int NearestNeighbour(int node, const CVector& point) {
    const CRoadGraphNode& from = Graph().nodes[node];
    float best = kNoDistance;
    int chosen = -1;
    for (int entry = from.firstLink; entry < from.firstLink + from.NumLinks(); ++entry) {
        // Measures to the stretch and not to its far node, so a long road that the car stands on
        // beats a short side road whose end is closer.
        const float distance =
            DistancePointToSegment(from.GetPosition(), CRoadGraph::NodePosition(FarNodeOf(entry)), point);
        if (distance < best) {
            best = distance;
            chosen = FarNodeOf(entry);
        }
    }
    return chosen;
}

} // namespace

void CDrivingAI::StartRouteFromNearestNode(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Cleared first, so a car that finds no road is left with every node and link at 0.
    ai.currentNode = ai.nextNode = ai.previousNode = 0;
    ai.incomingLink = ai.outgoingLink = ai.earlierLink = 0;
    const CVector position = vehicle.GetPosition();
    const int found =
        CRoadGraph::FindNearestNodeAhead(position, RoadNetwork::Cars, vehicle.GetForward().x, vehicle.GetForward().y);
    if (found < 0 || LinkCount(found) == 0) {
        return; // No road near: the car stays off the network.
    }
    const int neighbour = NearestNeighbour(found, position);
    const CVector2D along = (CRoadGraph::NodePosition(neighbour) - CRoadGraph::NodePosition(found)).XY();
    // Puts the two nodes in the order of travel: if the neighbour lies ahead, the car goes from
    // the found node to it, otherwise from the neighbour to the found node.
    const bool neighbourAhead = DotProduct(along, vehicle.GetForward().XY()) > 0.0f;
    ai.previousNode = 0;
    ai.currentNode = neighbourAhead ? found : neighbour;
    ai.nextNode = neighbourAhead ? neighbour : found;
    ai.routeLength = 0;
    PlanNextNodes(vehicle);
    ai.incomingLane = ai.outgoingLane = 0;
}

// Needs `currentNode` and `nextNode` to be set. The outgoing link is the entry that leads to
// `nextNode`; the incoming one is found by position, as the car has no earlier stretch to go by.
void CDrivingAI::PlanNextNodes(CVehicle& vehicle) {
    SeedRoute(vehicle);
    CDrivingAI& ai = vehicle.drivingAI;
    const CRoadGraphNode* current = CRoadGraph::GetNode(ai.currentNode);
    if (current == nullptr || current->NumLinks() == 0) {
        return;
    }
    const int slots = std::min(current->NumLinks(), kLinkSlotsSearched);
    // Stays -1 when none of the entries searched leads to `nextNode`; the outgoing link then keeps
    // its value, and the search below skips no entry.
    int toNext = -1;
    for (int entry = current->firstLink; entry < current->firstLink + slots; ++entry) {
        if (FarNodeOf(entry) == ai.nextNode) {
            toNext = entry;
            ai.outgoingLink = CarLinkOf(entry);
            ai.outgoingDirection = DirectionBetween(ai.currentNode, ai.nextNode);
            break;
        }
    }
    // The incoming stretch is the other one that passes nearest the car; a node with one link has only that.
    int incoming = current->NumLinks() == 1 ? current->firstLink : -1;
    float best = kNoDistance;
    for (int entry = current->firstLink; current->NumLinks() > 1 && entry < current->firstLink + current->NumLinks();
         ++entry) {
        if (entry == toNext) {
            continue;
        }
        const float distance = DistancePointToSegment(
            current->GetPosition(), CRoadGraph::NodePosition(FarNodeOf(entry)), vehicle.GetPosition());
        if (distance < best) {
            best = distance;
            incoming = entry;
        }
    }
    if (incoming >= 0) {
        ai.incomingLink = CarLinkOf(incoming);
        // Travel here runs from the far node to the current one, the reverse of the entry: coming
        // from 3 to 8 gives -1, as `DirectionBetween` would with 3 as the start.
        ai.incomingDirection = FarNodeOf(incoming) < ai.currentNode ? int8_t{-1} : int8_t{1};
    }
}

// Returns 0 when a route is set and 1 when fewer than two nodes remain. The target is stored in
// both cases, and `NextNodeOnRoute` uses it when it searches again.
int CDrivingAI::SetRouteToPoint(CVehicle& vehicle, const CVector& point) {
    CDrivingAI& ai = vehicle.drivingAI;
    ai.target = point;
    std::array<const CRoadGraphNode*, kMaxRouteNodes> found{};
    int16_t count = static_cast<int16_t>(FindRouteNodes(vehicle.GetPosition(), -1, point, found));
    CRoadGraph::DropPassedRouteNode(vehicle.GetPosition(), found, count);
    if (count < 2) {
        ai.currentNode = ai.nextNode = ai.previousNode = 0;
        ai.routeLength = 0;
        return 1;
    }
    StoreRoute(ai, found, count);
    ai.previousNode = 0;
    // The first two nodes go into the window and the rest stay in the route: 7, 12, 15, 20 makes 7
    // current and 12 next, and leaves 15 and 20. Each node must be read before it is dropped.
    ai.currentNode = ai.route[0];
    DropFirstRouteNode(ai);
    ai.nextNode = ai.route[0];
    DropFirstRouteNode(ai);
    PlanNextNodes(vehicle);
    ai.incomingLane = ai.outgoingLane = 0;
    return 0;
}

// Looks just one step ahead and searches again at each node, so the point may move between calls.
void CDrivingAI::NextNodeTowards(CVehicle& vehicle, float x, float y) {
    SeedRoute(vehicle);
    CDrivingAI& ai = vehicle.drivingAI;
    const int reached = ai.nextNode;
    const CRoadGraphNode* node = CRoadGraph::GetNode(reached);
    if (node == nullptr || node->NumLinks() == 0) {
        return; // Nowhere to go on from here.
    }
    std::array<const CRoadGraphNode*, 2> found{};
    const int count = FindRouteNodes(node->GetPosition(), reached, CVector(x, y, 0.0f), found);
    int chosen = -1;
    if (count == 1 || count == 2) {
        // The route may begin with the reached node itself or with its neighbour. In the first
        // case the second node is the one to make for.
        const int first = CRoadGraph::IndexOf(*found[0]);
        if (first != reached) {
            chosen = CRoadGraph::FindLink(reached, first);
        } else if (count == 2 && found[1] != found[0]) {
            chosen = CRoadGraph::FindLink(reached, CRoadGraph::IndexOf(*found[1]));
        }
    }
    // With no usable route, or a first node that is not linked to this one, the car takes the link
    // that points most nearly at the target.
    if (chosen < 0) {
        const CVector2D towards = CVector2D(x, y) - vehicle.GetPosition().XY();
        chosen = LinkByHeading(reached, ai.currentNode, HeadingOf(towards));
    }
    // On these missions the car makes no random lane change.
    const bool chasing = IsAnyOf(ai.mission, eDrivingMission::RamPlayerByRoad, eDrivingMission::BlockPlayerByRoad,
                                 eDrivingMission::FollowByRoad, eDrivingMission::EscortByRoad);
    MoveOneNodeOn(vehicle, FarNodeOf(chosen), chosen, chasing ? LaneChange::Never : LaneChange::LinksApart);
}

// Returns 0 after moving one node on. On 1 the window has not moved, and the caller must do
// without a next node.
int CDrivingAI::NextNodeOnRoute(CVehicle& vehicle) {
    SeedRoute(vehicle);
    CDrivingAI& ai = vehicle.drivingAI;
    if (ai.routeLength <= 0) {
        std::array<const CRoadGraphNode*, kMaxRouteNodes> found{};
        const int count = FindRouteNodes(vehicle.GetPosition(), ai.nextNode, ai.target, found);
        if (count < 2) {
            return 1;
        }
        StoreRoute(ai, found, count);
        // The search started at `nextNode`, so the first node found is taken to be that one and is
        // dropped; the one after it is the next to drive to.
        DropFirstRouteNode(ai);
    }
    const int next = ai.route[0];
    DropFirstRouteNode(ai);
    const int entry = CRoadGraph::FindLink(ai.nextNode, next);
    if (entry < 0) {
        // An empty route makes the next call search afresh.
        ai.routeLength = 0; // The route no longer starts here.
        return 1;
    }
    MoveOneNodeOn(vehicle, next, entry, LaneChange::LinksApart);
    return 0;
}

void CDrivingAI::NextNodeRandom(CVehicle& vehicle) {
    SeedRoute(vehicle);
    CDrivingAI& ai = vehicle.drivingAI;
    if (CRoadGraph::GetNode(ai.nextNode) == nullptr || CRoadGraph::GetNode(ai.currentNode) == nullptr ||
        LinkCount(ai.nextNode) == 0) {
        return;
    }
    const CruiseChoice choice = DescribeCruise(vehicle);
    int entry = PickCruiseLink(choice);
    if (entry < 0) {
        // When no link passes, the car goes back the way it came, or takes the first link if none
        // leads back.
        entry = CRoadGraph::FindLink(ai.nextNode, ai.currentNode);
        if (entry < 0) {
            entry = Graph().nodes[ai.nextNode].firstLink;
        }
    }
    const int next = FarNodeOf(entry);
    // Compared before `MoveOneNodeOn`, which overwrites `currentNode`.
    if (next == ai.currentNode) {
        TurnBack(vehicle);
    }
    MoveOneNodeOn(vehicle, next, entry, LaneChange::NodesApart);
}
