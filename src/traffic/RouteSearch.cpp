// Shortest routes over the graph, the short route lists that cars and people follow, and footpath choice by compass.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Vector.h"
#include "traffic/DrivingAI.h"
#include "traffic/RoadCurve.h"
#include "traffic/RoadGraph.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Lower references name bucket heads. Sharing one number range lets a list run from its head
// through the nodes with no special case at the front.
constexpr int kNodeReference = CRoadGraphData::kNumBuckets; ///< List references from here up name nodes.
constexpr int kNoReference = -1;
constexpr float kShortCarSearchRadius = 170.0f;
constexpr int kShortCarDistance = 180;
constexpr float kShortPedSearchRadius = 50.0f;
constexpr int kShortPedDistance = 100;
constexpr float kWanderRejoinDistance = 7.0f; ///< Farther from its node, a pedestrian looks for the nearest.
constexpr float kWanderSearchRadius = 100.0f;
constexpr float kNoScore = -999999.0f;
constexpr float kDegreesPerDirection = 45.0f;
constexpr float kSightLift = 1.0f;
constexpr float kLaneWidth = 5.0f;
constexpr float kMinSpeed = 0.01f; ///< Units per second.
constexpr int32_t kMinCurveMs = 10;
constexpr int kMaxGlobalRoute = 32;

/// The last route of the short-route test, kept for whoever asks next.
std::array<const CRoadGraphNode*, kMaxGlobalRoute> gShortRoute = {};
int16_t gShortRouteCount = 0;

int16_t& NextOf(int reference) {
    CRoadGraphData& graph = CRoadGraph::Data();
    return reference >= kNodeReference ? graph.nodes[reference - kNodeReference].next : graph.buckets[reference].next;
}

int16_t& PrevOf(int reference) {
    CRoadGraphData& graph = CRoadGraph::Data();
    return reference >= kNodeReference ? graph.nodes[reference - kNodeReference].prev : graph.buckets[reference].prev;
}

// The entry carries flag bits beside the node index, so it is masked before use.
int FarNode(int link) {
    return CRoadGraph::Data().links[link] & CRoadGraphLink::kNodeMask;
}

int EndpointNode(RoadNetwork network, int given, const CVector& position, float radius) {
    if (given >= 0) {
        return given < CRoadGraph::Data().numNodes ? given : -1;
    }
    return CRoadGraph::FindNearestNode(position, network, radius);
}

/// The next bucket that holds a node, from `bucket` on round the ring; -1 when all are empty.
int NextFullBucket(int bucket) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    // One turn covers everything. Ring order is also distance order, but only while each link
    // length stays below kNumBuckets, so that the waiting distances never span a full turn.
    for (int step = 0; step < CRoadGraphData::kNumBuckets; ++step) {
        const int index = (bucket + step) % CRoadGraphData::kNumBuckets;
        if (graph.buckets[index].next != kNoReference) {
            return index;
        }
    }
    return -1;
}

// Offers each neighbour of q the way through q. With q at 40 and a link of 15, a neighbour at 60
// moves to 55, while one at 50 stays.
void RelaxLinks(int q) {
    CRoadGraphData& graph = CRoadGraph::Data();
    const CRoadGraphNode& node = graph.nodes[q];
    for (int link = node.firstLink; link < node.firstLink + node.NumLinks(); ++link) {
        CRoadGraphNode& far = graph.nodes[FarNode(link)];
        const int distance = node.distance + graph.linkLengths[link];
        if (distance >= far.distance) {
            continue; // Also keeps every distance below the mark of a node without one.
        }
        // A neighbour that can still get a shorter way is waiting in a bucket, as lengths of 0 or
        // more cannot improve a finished node. It has to leave the old bucket before BucketInsert
        // overwrites its list references.
        if (far.distance != CRoadGraphNode::kNoDistance) {
            CRoadGraph::BucketRemove(FarNode(link));
        } else {
            graph.visited[graph.numVisited++] = static_cast<uint16_t>(FarNode(link));
        }
        CRoadGraph::BucketInsert(FarNode(link), distance);
    }
}

/// Spreads distances out from the destination until the start's bucket is done; false when the start is never met.
bool SpreadDistances(int destination, int start) {
    CRoadGraphData& graph = CRoadGraph::Data();
    for (CRoadGraphData::BucketHead& head : graph.buckets) {
        head.next = kNoReference;
    }
    graph.numVisited = 0;
    // The destination does not go into the visited list, which is why ClearSearch has to clear it
    // separately.
    CRoadGraph::BucketInsert(destination, 0);
    for (int bucket = 0;;) {
        bucket = NextFullBucket(bucket);
        if (bucket < 0) {
            return false;
        }
        bool reachedStart = false;
        // The head is read afresh on each pass, because a link of length 0 puts its far node into
        // this same bucket.
        while (graph.buckets[bucket].next != kNoReference) {
            const int q = graph.buckets[bucket].next - kNodeReference;
            RelaxLinks(q);
            // Nodes put in front of q meanwhile do no harm, since BucketInsert has updated its
            // prev. The distance of q stays, for ListRoute to follow.
            CRoadGraph::BucketRemove(q);
            reachedStart = reachedStart || q == start;
        }
        // Nodes still waiting at this point are farther from the destination than the start is, so
        // ListRoute, which never goes upwards, cannot step onto one of their unfinished distances.
        if (reachedStart) {
            return true;
        }
        bucket = (bucket + 1) % CRoadGraphData::kNumBuckets;
    }
}

bool IsListed(std::span<const CRoadGraphNode*> route, int count, const CRoadGraphNode& node) {
    return std::find(route.begin(), route.begin() + count, &node) != route.begin() + count;
}

/// The neighbour one step nearer the destination: a real step first, then one across a link of length 0 to a node
/// not yet listed, so that such links never make the list go round in a circle.
const CRoadGraphNode* NextOnRoute(const CRoadGraphNode& node, std::span<const CRoadGraphNode*> route, int count) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    const CRoadGraphNode* level = nullptr;
    for (int link = node.firstLink; link < node.firstLink + node.NumLinks(); ++link) {
        const CRoadGraphNode& far = graph.nodes[FarNode(link)];
        // From a node at 40, a link of 15 counts only if it leads to a neighbour at 25. The search
        // added the length stored with the neighbour's own link, so both directions must store the
        // same length for the route to be found again.
        if (far.distance != node.distance - graph.linkLengths[link]) {
            continue;
        }
        if (graph.linkLengths[link] > 0) {
            return &far;
        }
        if (level == nullptr && !IsListed(route, count, far)) {
            level = &far;
        }
    }
    return level;
}

int ListRoute(int start, int destination, std::span<const CRoadGraphNode*> route) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    if (route.empty()) {
        return 0;
    }
    const CRoadGraphNode* current = &graph.nodes[start];
    route[0] = current;
    int count = 1;
    // A route with more nodes than the span holds loses its far end; the nodes nearest the start
    // are kept.
    while (count < std::ssize(route) && current != &graph.nodes[destination]) {
        current = NextOnRoute(*current, route, count);
        if (current == nullptr) {
            break;
        }
        route[count++] = current;
    }
    return count;
}

// Has to follow each search, even one that failed: RelaxLinks takes any distance left behind as a
// sign that the node sits in a bucket.
void ClearSearch(int destination) {
    CRoadGraphData& graph = CRoadGraph::Data();
    const auto clear = [&](int index) {
        CRoadGraphNode& node = graph.nodes[index];
        node.distance = CRoadGraphNode::kNoDistance;
        node.prev = kNoReference;
        node.next = kNoReference;
    };
    for (int i = 0; i < graph.numVisited; ++i) {
        clear(graph.visited[i]);
    }
    clear(destination);
    graph.numVisited = 0;
    for (CRoadGraphData::BucketHead& head : graph.buckets) {
        head = {};
    }
}

// Codes run clockwise from 0 at +y, so +x is 2 and -x is 6. A direction belongs to an axis when
// one part is more than twice the other, otherwise to a diagonal: (0.6, 0.8) gives 1 and (-0.9,
// 0.3) gives 6. A zero vector ends up as 3.
uint8_t CompassCode(CVector2D direction) {
    const float ux = direction.x;
    const float uy = direction.y;
    if (ux >= 0.0f) {
        if (ux > 2.0f * std::abs(uy)) {
            return 2;
        }
        if (uy > 2.0f * ux) {
            return 0;
        }
        if (uy >= -2.0f * ux) {
            return uy > 0.0f ? 1 : 3;
        }
        return 4;
    }
    if (2.0f * std::abs(uy) < -ux) {
        return 6;
    }
    if (uy > -2.0f * ux) {
        return 0;
    }
    if (uy >= 2.0f * ux) {
        return uy > 0.0f ? 7 : 5;
    }
    return 4;
}

bool IsLineClear(const CVector& from, const CVector& to) {
    const CVector lift(0.0f, 0.0f, kSightLift);
    return CWorldGrid::TestLineOfSight(from + lift, to + lift, {.buildings = true});
}

/// The centre of the lane on the stretch, and the direction of travel along it.
struct LanePoint {
    CVector position;
    CVector direction;
};

LanePoint LaneOn(int carLink, int sign, int lane) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    if (carLink < 0 || carLink >= graph.numCarLinks) {
        return {};
    }
    const CRoadCarLink& record = graph.carLinks[carLink];
    // Lane 0 lies 2.5 units from the middle and lane 1 lies 7.5. On a stretch pointing to +y, sign
    // 1 moves the point to x + 2.5 and sign -1 to x - 2.5, which is the right-hand side of travel
    // both times.
    const float across = (static_cast<float>(lane) + 0.5f) * kLaneWidth * static_cast<float>(sign);
    const CVector2D middle = record.Midpoint();
    return {{middle.x + across * record.dirY / 100.0f, middle.y - across * record.dirX / 100.0f, 0.0f},
            CVector(record.dirX / 100.0f, record.dirY / 100.0f, 0.0f) * static_cast<float>(sign)};
}

} // namespace

// Spreads from the destination back to the start, so distances fall along the route and it can be
// listed from the start, which becomes route[0]. No nodes listed can mean failure, an empty span
// or both ends on one node; the distance tells them apart, being kUnreachable on failure and 0 for
// a shared node.
int CRoadGraph::FindRoute(RoadNetwork network, const CVector& start, int startNode, const CVector& destination,
                          std::span<const CRoadGraphNode*> route, float searchRadius, int* distance,
                          int destinationNode) {
    int ignored = 0;
    int& found = distance != nullptr ? *distance : ignored;
    found = kUnreachable;
    const int to = EndpointNode(network, destinationNode, destination, searchRadius);
    const int from = EndpointNode(network, startNode, start, searchRadius);
    if (to < 0 || from < 0) {
        return 0;
    }
    if (to == from) {
        found = 0;
        return 0;
    }
    const CRoadGraphData& graph = Data();
    // Without this test, an unreachable start would cost a spread over everything the destination
    // connects to.
    if (graph.nodes[to].component != graph.nodes[from].component) {
        return 0;
    }
    int count = 0;
    if (SpreadDistances(to, from)) {
        // Distance and list both have to be taken before ClearSearch wipes the nodes.
        found = graph.nodes[from].distance;
        count = ListRoute(from, to, route);
    }
    ClearSearch(to);
    return count;
}

void CRoadGraph::BucketInsert(int node, int distance) {
    CRoadGraphNode& entry = Data().nodes[node];
    entry.distance = static_cast<int16_t>(distance);
    // The mask matches the % used on the same ring elsewhere only while kNumBuckets is a power of
    // two.
    const int bucket = distance & (CRoadGraphData::kNumBuckets - 1);
    const int16_t self = static_cast<int16_t>(node + kNodeReference);
    // The first node has its bucket's number as prev, so BucketRemove unhooks it like any other
    // node.
    entry.prev = static_cast<int16_t>(bucket);
    entry.next = NextOf(bucket);
    if (entry.next != kNoReference) {
        PrevOf(entry.next) = self;
    }
    NextOf(bucket) = self;
}

void CRoadGraph::BucketRemove(int node) {
    CRoadGraphNode& entry = Data().nodes[node];
    if (entry.prev != kNoReference) {
        NextOf(entry.prev) = entry.next;
    }
    if (entry.next != kNoReference) {
        PrevOf(entry.next) = entry.prev;
    }
}

float CRoadGraph::DropPassedRouteNode(const CVector& position, std::span<const CRoadGraphNode*> route, int16_t& count) {
    if (count < 2 || std::ssize(route) < count) {
        return 0.0f;
    }
    // Negative once the position lies between the two nodes. At x = 5, with nodes at x = 0 and x =
    // 20, the product is -5 * 15 = -75 and the first node goes. A last single node is never
    // dropped here.
    const float dot = DotProduct2D(route[0]->GetPosition() - position, route[1]->GetPosition() - position);
    if (dot < 0.0f) {
        std::copy(route.begin() + 1, route.begin() + count, route.begin());
        --count;
    }
    return dot;
}

void CDrivingAI::DropFirstRouteNode(CDrivingAI& ai) {
    if (ai.routeLength <= 0) {
        return;
    }
    std::copy(ai.route.begin() + 1, ai.route.begin() + ai.routeLength, ai.route.begin());
    --ai.routeLength;
}

bool CRoadGraph::IsRouteShort(const CVector& destination, RoadNetwork network, const CVector& start) {
    int distance = kUnreachable;
    if (network == RoadNetwork::Cars) {
        // A route of more than kMaxGlobalRoute nodes is cut in the list, but the distance compared
        // below still covers all of it.
        gShortRouteCount = static_cast<int16_t>(
            FindRoute(network, start, -1, destination, gShortRoute, kShortCarSearchRadius, &distance));
        return distance < kShortCarDistance;
    }
    // With an empty span only the distance is worked out, and the kept car route stays as it was.
    FindRoute(network, start, -1, destination, {}, kShortPedSearchRadius, &distance);
    return distance < kShortPedDistance;
}

// `current` is replaced when it is null or too far away, so the caller's node changes too. When no
// link qualifies, `chosen` becomes `current` itself; it is null only if no node is near.
void CRoadGraph::ChooseLinkByDirection(RoadNetwork network, const CVector& position, const CRoadGraphNode*& current,
                                       const CRoadGraphNode*& chosen, int direction, uint8_t& chosenDirection) {
    if (current == nullptr || Distance(current->GetPosition(), position) > kWanderRejoinDistance) {
        current = GetNode(FindNearestNode(position, network, kWanderSearchRadius));
        if (current == nullptr) {
            chosenDirection = 0;
            chosen = nullptr;
            return;
        }
    }
    // Direction 2 is 90 degrees and gives (1, 0). Sine comes first so that the numbering agrees
    // with CompassCode.
    const float angle = static_cast<float>(direction) * kDegreesPerDirection * std::numbers::pi_v<float> / 180.0f;
    const CVector2D wanted(std::sin(angle), std::cos(angle));
    const CRoadGraphData& graph = Data();
    float best = kNoScore;
    chosen = nullptr;
    CVector2D chosenAlong;
    for (int link = current->firstLink; link < current->firstLink + current->NumLinks(); ++link) {
        const CRoadGraphNode& far = graph.nodes[FarNode(link)];
        // From a node that is itself switched off such links stay open, so a pedestrian there can
        // still leave.
        if (far.Has(RoadNodeFlag::SwitchedOff) && !current->Has(RoadNodeFlag::SwitchedOff)) {
            continue;
        }
        if (!IsLineClear(position, far.GetPosition())) {
            continue;
        }
        const CVector2D along = (far.GetPosition() - current->GetPosition()).XY().Normalised();
        const float score = DotProduct(along, wanted);
        // The starting score is below any cosine, so even a link leading straight back wins if it
        // is the only one. Of equal scores the later link wins.
        if (score >= best) {
            best = score;
            chosen = &far;
            chosenAlong = along;
        }
    }
    if (chosen == nullptr) {
        chosenDirection = 0;
        chosen = current;
        return;
    }
    chosenDirection = CompassCode(chosenAlong);
}

// Fits the curve's timing to a new speed without moving the car along it: the share already
// covered is kept and the start time shifted to match. Halfway through a curve of 1000 ms that now
// takes 2000 ms, the start becomes now - 1000.
void CDrivingAI::RecalcLinkTiming(CDrivingAI& ai, float speed) {
    ai.currentSpeed = std::max(speed, kMinSpeed);
    const LanePoint from = LaneOn(ai.incomingLink, ai.incomingDirection, ai.incomingLane);
    const LanePoint to = LaneOn(ai.outgoingLink, ai.outgoingDirection, ai.outgoingLane);
    const float length = CRoadCurve::Length(from.position, to.position, from.direction, to.direction);
    const int32_t duration = std::max(SaturatingCast<int32_t>(length * (1000.0f / ai.currentSpeed)), kMinCurveMs);
    // Curves may have started before time 0, so times are compared by wrapping subtraction.
    const uint32_t now = CFrameTimer::gameTime;
    const auto elapsed = static_cast<int32_t>(now - ai.curveStartTime);
    // Uses the old duration, so it has to come before curveDuration is overwritten. The lower
    // bound keeps a duration of 0 from dividing.
    const float covered = static_cast<float>(elapsed) / static_cast<float>(std::max(ai.curveDuration, kMinCurveMs));
    ai.curveStartTime = now - static_cast<uint32_t>(SaturatingCast<int32_t>(covered * static_cast<float>(duration)));
    ai.curveDuration = duration;
}
