// Places on the roads and footpaths where new traffic and people may appear, just out of the player's view.

#include "base/FrameTimer.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "peds/population/PedPopulation.h"
#include "traffic/RoadGraph.h"
#include "world/WorldGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace {

constexpr int kMaxCarCandidates = 250;
constexpr int kMaxPedCandidates = 240;
constexpr uint32_t kCarRefreshMask = 31; ///< The car list is gathered anew every 32 frames.
constexpr uint32_t kPedRefreshMask = 63; ///< The footpath list every 64.
constexpr float kCarGatherHalfSize = 340.0f;
constexpr float kPedGatherMargin = 120.0f;
constexpr int kMaxCarStepsPerCall = 100;
constexpr int kMaxPedStepsPerCall = 150;
constexpr float kCarRingMargin = 70.0f;
constexpr float kCarRingFactor = 1.7f;
constexpr float kPedNodeMargin = 30.0f;
constexpr int kTriesPerFootpath = 5;
constexpr float kSpawnSphereRadius = 2.0f;
constexpr float kGroundProbeLift = 2.0f;
constexpr float kMaxGroundStep = 3.0f;

/// Nodes gathered on a refresh frame, in a shuffled order, and where the walk through them stands.
template <size_t Capacity>
struct CandidateList {
    std::array<uint16_t, Capacity> nodes{};
    int count = 0;
    int cursor = 0;
};

CandidateList<kMaxCarCandidates> gCarCandidates;
uint32_t gCarRefreshFrame = UINT32_MAX; ///< Frame counter of the last gathering.
CandidateList<kMaxPedCandidates> gPedCandidates;

template <size_t Capacity>
void Shuffle(CandidateList<Capacity>& list) {
    // Each slot swaps with itself or a later one, so finished slots are not touched again. The
    // condition is written as i + 1 < count so that an empty list passes through.
    for (int i = 0; i + 1 < list.count; ++i) {
        std::swap(list.nodes[i], list.nodes[i + Random_Scaled(list.count - i)]);
    }
    list.cursor = 0;
}

int FarNode(int link) {
    return CRoadGraph::Data().links[link] & CRoadGraphLink::kNodeMask;
}

/// Where the link from `node` to `far` crosses the ring, when it does.
bool CrossesRing(const CRoadGraphNode& node, const CRoadGraphNode& far, CVector2D centre, float radius,
                 RoadSpawnPoint& point) {
    const float d0 = Distance(node.GetPosition().XY(), centre);
    const float d1 = Distance(far.GetPosition().XY(), centre);
    // The factors differ in sign only when one end is inside the ring and the other outside. A
    // link with both ends outside is turned down even where it cuts across the ring. The negated
    // form also turns down NaN.
    if (!((d0 * d0 - radius * radius) * (d1 * d1 - radius * radius) < 0.0f)) {
        return false;
    }
    // The product is negative, so neither end lies on the ring and the sum is above 0.
    const float fraction = std::abs(d0 - radius) / (std::abs(d1 - radius) + std::abs(d0 - radius));
    // With distances of 80 and 130 and a radius of 100, the fraction is 20 / (30 + 20) = 0.4. For
    // a link that does not run straight outwards this is an estimate, near the ring but not
    // exactly on it.
    point.position = node.GetPosition() + (far.GetPosition() - node.GetPosition()) * fraction;
    point.position.w = 1.0f;
    point.fraction = fraction;
    return true;
}

// Takes the first link that crosses the ring on the wanted side. `found` is written only on
// success, so a failed node leaves the caller's value alone.
bool TryCarNode(int index, bool inFront, RoadSpawnPoint& found, bool allowSwitchedOffEnd, CVector2D centre,
                CVector2D direction, float radius, float dotThreshold) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    if (index >= graph.numCarNodes) {
        return false; // Gathered before the level changed.
    }
    const CRoadGraphNode& node = graph.nodes[index];
    // The fixed margin decides up to a radius of 100, the factor beyond it: 50 gives 120, 200
    // gives 340.
    const float reach = std::max(radius + kCarRingMargin, radius * kCarRingFactor);
    if (node.Has(RoadNodeFlag::SwitchedOff) || node.NumLinks() == 0 ||
        DistanceSquared(CVector(node.GetPosition().XY(), 0.0f), CVector(centre, 0.0f)) >= reach * reach) {
        return false;
    }
    for (int link = node.firstLink; link < node.firstLink + node.NumLinks(); ++link) {
        const CRoadGraphNode& far = graph.nodes[FarNode(link)];
        if (FarNode(link) == index || (far.Has(RoadNodeFlag::SwitchedOff) && !allowSwitchedOffEnd)) {
            continue;
        }
        RoadSpawnPoint point;
        if (!CrossesRing(node, far, centre, radius, point)) {
            continue;
        }
        const CVector2D out = (point.position.XY() - centre).Normalised();
        // With a direction of unit length the threshold is a cosine: at 0.5, points within 60
        // degrees of the direction count as in front. When `inFront` is false, exactly the other
        // points are accepted.
        if ((DotProduct(out, direction) > dotThreshold) == inFront) {
            point.node = index;
            point.neighbour = FarNode(link);
            found = point;
            return true;
        }
    }
    return false;
}

// Without a matrix the game camera's current view decides. A point counts as hidden only when the
// whole sphere around it is out of view.
bool IsHidden(const CVector& point, const CMatrix* view) {
    return view != nullptr ? !gCamera.SphereInFrustumOfMatrix(point, *view, kSpawnSphereRadius)
                           : !gCamera.SphereInView(point, kSpawnSphereRadius);
}

// Two distance bands around one centre: the visible band applies to points the camera can see, the
// hidden band to points it cannot.
struct PedRings {
    CVector2D centre;
    float visibleInner = 0.0f;
    float visibleOuter = 0.0f;
    float hiddenInner = 0.0f;
    float hiddenOuter = 0.0f;
};

/// 1 found, 0 try on, -1 give up.
int TryFootpath(int index, int far, const CMatrix* view, const PedRings& rings, RoadSpawnPoint& found) {
    const CVector from = CRoadGraph::NodePosition(index);
    const CVector to = CRoadGraph::NodePosition(far);
    for (int attempt = 0; attempt < kTriesPerFootpath; ++attempt) {
        // Runs from 0 to 255/256, so the near node can be hit exactly but the far one never.
        const float fraction = static_cast<float>(Random_Next() & 0xFF) / 256.0f;
        CVector point = from + (to - from) * fraction;
        const float distance = Distance(point.XY(), rings.centre);
        const bool hidden = IsHidden(point, view);
        const bool inSight = distance > rings.visibleInner && distance < rings.visibleOuter && !hidden;
        const bool outOfSight = distance > rings.hiddenInner && distance < rings.hiddenOuter && hidden;
        if (!inSight && !outOfSight) {
            continue;
        }
        // Written before the ground is checked, so `found` may hold a rejected point when the
        // result is 0 or -1. Callers may use it only after a 1.
        found = {point, index, far, fraction};
        bool onGround = false;
        const float ground = CWorldGrid::GroundHeightBelow(point + CVector(0.0f, 0.0f, kGroundProbeLift), &onGround);
        if (!onGround) {
            continue;
        }
        // Missing ground costs one try, but ground more than 3 units off the path ends the whole
        // search: the -1 passes through TryPedNode and makes FindPedSpawnPoint return false.
        if (std::abs(ground - point.z) > kMaxGroundStep) {
            return -1;
        }
        found.position.z = ground;
        return 1;
    }
    return 0;
}

/// 1 found, 0 try on, -1 give up.
int TryPedNode(int index, const CMatrix* view, const PedRings& rings, RoadSpawnPoint& found) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    // Car nodes fill the front of the node array, so a footpath index starts at numCarNodes.
    if (index < graph.numCarNodes || index >= graph.numNodes) {
        return 0; // Gathered before the level changed.
    }
    const CRoadGraphNode& node = graph.nodes[index];
    const float d0 = Distance(node.GetPosition().XY(), rings.centre);
    if (!(d0 < rings.visibleOuter + kPedNodeMargin)) {
        return 0;
    }
    for (int link = node.firstLink; link < node.firstLink + node.NumLinks(); ++link) {
        const CRoadGraphNode& far = graph.nodes[FarNode(link)];
        if ((graph.links[link] & CRoadGraphLink::kCrossing) != 0 || node.Has(RoadNodeFlag::SwitchedOff) ||
            far.Has(RoadNodeFlag::SwitchedOff)) {
            continue;
        }
        const float d1 = Distance(far.GetPosition().XY(), rings.centre);
        // A coarse choice by the end points alone; TryFootpath measures the actual point. With an
        // outer limit of 50 and a hidden inner limit of 20, ends at 60 and 40 pass, while ends at
        // 60 and 55, or 15 and 10, do not.
        const bool bothOutside = d0 >= rings.visibleOuter && d1 >= rings.visibleOuter;
        if (bothOutside || !(d0 > rings.hiddenInner || d1 > rings.hiddenInner)) {
            continue;
        }
        const int result = TryFootpath(index, FarNode(link), view, rings, found);
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

} // namespace

bool CRoadGraph::FindCarSpawnOnRing(bool inFront, RoadSpawnPoint& found, bool allowSwitchedOffEnd, float centreX,
                                    float centreY, float dirX, float dirY, float radius, float dotThreshold) {
    if (Data().numCarNodes == 0) {
        return false;
    }
    const uint32_t frame = CFrameTimer::frameCounter;
    // The first call in a refresh frame only gathers and reports nothing. Later calls in the same
    // frame see the stored number and walk the list as usual.
    if ((frame & kCarRefreshMask) == kCarRefreshMask && frame != gCarRefreshFrame) {
        gCarRefreshFrame = frame;
        gCarCandidates.count =
            CollectNodesInSquare(centreX, centreY, RoadNetwork::Cars, gCarCandidates.nodes, kCarGatherHalfSize,
                                 {.skipSwitchedOff = allowSwitchedOffEnd, .skipTaken = true});
        Shuffle(gCarCandidates);
        return false;
    }
    CandidateList<kMaxCarCandidates>& list = gCarCandidates;
    for (int step = 0; step < std::min(list.count, kMaxCarStepsPerCall); ++step) {
        // Moves on by 1 to 3 entries, so repeated walks do not stop at the same nodes. The cursor
        // lasts between calls, which lets a call carry on where the previous one ended.
        list.cursor += 1 + (Random_Next() & 0xFFFF) % 3;
        if (list.cursor >= list.count) {
            list.cursor = 0;
        }
        if (TryCarNode(list.nodes[list.cursor], inFront, found, allowSwitchedOffEnd, {centreX, centreY}, {dirX, dirY},
                       radius, dotThreshold)) {
            return true;
        }
    }
    return false;
}

// Takes each call in a refresh frame as a gathering one that finds nothing. In other frames it
// walks on from the last cursor, one entry at a time and at most once round the list.
bool CRoadGraph::FindPedSpawnPoint(RoadSpawnPoint& found, const CMatrix* view, float centreX, float centreY,
                                   float visibleInner, float visibleOuter, float hiddenInner, float hiddenOuter) {
    if (Data().numPedNodes == 0) {
        return false;
    }
    if ((CFrameTimer::frameCounter & kPedRefreshMask) == kPedRefreshMask) {
        gPedCandidates.count =
            CollectNodesInSquare(centreX, centreY, RoadNetwork::Peds, gPedCandidates.nodes,
                                 CPedPopulation::GetSpawnOuterRange() + kPedGatherMargin, {.skipSwitchedOff = true});
        Shuffle(gPedCandidates);
        return false;
    }
    const PedRings rings{{centreX, centreY}, visibleInner, visibleOuter, hiddenInner, hiddenOuter};
    CandidateList<kMaxPedCandidates>& list = gPedCandidates;
    for (int step = 0; step < std::min(list.count, kMaxPedStepsPerCall); ++step) {
        if (++list.cursor >= list.count) {
            list.cursor = 0;
        }
        const int result = TryPedNode(list.nodes[list.cursor], view, rings, found);
        // Both outcomes end the walk, but only 1 counts as a find.
        if (result != 0) {
            return result > 0;
        }
    }
    return false;
}
