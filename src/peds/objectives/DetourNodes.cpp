// A way round through the footpath network when the straight line to the sought point is blocked.

#include "base/MathUtil.h"
#include "peds/Ped.h"
#include "traffic/RoadGraph.h"
#include "world/WorldGrid.h"

namespace {

constexpr int kSearchDepth = 4; ///< Links from the nearest node.
constexpr float kNearestNodeRange = 999999.9f;

struct DetourSearch {
    CVector2D goal;
    int best = -1;
    float bestDistance = 0.0f;
    int second = -1;
    float secondDistance = 0.0f;

    void Consider(int node) {
        const CVector position = CRoadGraph::NodePosition(node);
        const float distance = (position.XY() - goal).Length();
        // The old best moves down to second before it is replaced. Distances 9, 4, 6 in that order
        // leave 4 as best and 6 as second. A stored distance means nothing while its index is -1.
        if (best == -1 || distance < bestDistance) {
            second = best;
            secondDistance = bestDistance;
            best = node;
            bestDistance = distance;
        } else if (second == -1 || distance < secondDistance) {
            second = node;
            secondDistance = distance;
        }
    }

    /// Never straight back along the link just taken.
    void Walk(int node, int cameFrom, int depth) {
        // The depth limit is what ends the recursion on looped paths, since visited nodes are not
        // remembered and may be weighed again.
        if (depth == 0) {
            return;
        }
        const CRoadGraphNode* record = CRoadGraph::GetNode(node);
        if (record == nullptr) {
            return;
        }
        const CRoadGraphData& data = CRoadGraph::Data();
        for (int i = 0; i < record->NumLinks(); ++i) {
            // The mask strips whatever else the link word carries besides the node index.
            const int next = data.links[static_cast<size_t>(record->firstLink + i)] & CRoadGraphLink::kNodeMask;
            if (next == cameFrom) {
                continue;
            }
            Consider(next);
            Walk(next, node, depth - 1);
        }
    }
};

} // namespace

bool CPed::FindDetourNode(CVector& point) {
    if (!pedFlags.Test(PedFlag::UsesPathNodes) || wander.nextNode != nullptr) {
        return false;
    }
    const CVector from = GetPosition();
    // The line ends one unit above the sought point. Only buildings and objects block it, so a
    // parked vehicle never starts a detour.
    const CVector to{seek.point.x, seek.point.y, seek.point.z + 1.0f};
    if (CWorldGrid::TestLineOfSight(from, to, {.buildings = true, .objects = true})) {
        return false;
    }
    const int nearest = CRoadGraph::FindNearestNode(from, RoadNetwork::Peds, kNearestNodeRange);
    if (nearest < 0) {
        // No footpath to go round by.
        return false;
    }
    DetourSearch search{.goal = seek.point.XY()};
    search.Walk(nearest, -1, kSearchDepth);
    const CRoadGraphNode* winner = CRoadGraph::GetNode(search.best);
    if (winner == nullptr) {
        return false;
    }
    const CVector spread = SpreadPositionOf(*winner);
    // The node must bring the ped nearer: with the goal 10 away, a node 12 from it is refused. The
    // spread position is measured because RouteViaNodes walks to that one.
    if (Distance2D(spread, seek.point) >= Distance2D(from, seek.point)) {
        return false;
    }
    // Once set, this makes further calls return false until the node is cleared. On failure
    // neither it nor the caller's point is touched.
    wander.nextNode = winner;
    point = CRoadGraph::NodePosition(search.best);
    return true;
}
