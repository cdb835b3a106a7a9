// Closing and opening stretches of road and footpath while the game runs.

#include "traffic/RoadGraph.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kJunctionLinks = 3; ///< A node with this many links or more stops a switch from spreading.

struct NodeRange {
    int first = 0;
    int end = 0;
};

// Car nodes come first in the node array and footpath nodes follow: with 100 car and 40 footpath
// nodes the ranges are 0 to 99 and 100 to 139.
NodeRange NodesOf(bool carNetwork) {
    const CRoadGraphData& data = CRoadGraph::Data();
    return carNetwork ? NodeRange{0, data.numCarNodes}
                      : NodeRange{data.numCarNodes, data.numCarNodes + data.numPedNodes};
}

bool InBox(const CVector& p, float xMin, float xMax, float yMin, float yMax, float zMin, float zMax) {
    return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax && p.z >= zMin && p.z <= zMax;
}

int LinkedNode(const CRoadGraphNode& node, int i) {
    const CRoadGraphData& data = CRoadGraph::Data();
    return data.links[node.firstLink + i] & CRoadGraphLink::kNodeMask;
}

void SwitchNodesInBox(bool carNetwork, bool switchOff, float xMin, float xMax, float yMin, float yMax, float zMin,
                      float zMax) {
    CRoadGraphData& data = CRoadGraph::Data();
    const NodeRange range = NodesOf(carNetwork);
    for (int i = range.first; i < range.end; ++i) {
        const CRoadGraphNode& node = data.nodes[i];
        // The flag is read afresh for each node, so a node that an earlier spread has already
        // reached is skipped here.
        if (InBox(node.GetPosition(), xMin, xMax, yMin, yMax, zMin, zMax) &&
            node.Has(RoadNodeFlag::SwitchedOff) != switchOff) {
            CRoadGraph::DisableNodeAndNeighbours(i, switchOff);
        }
    }
}

} // namespace

void CRoadGraph::SwitchCarNodesInBox(bool switchOff, float xMin, float xMax, float yMin, float yMax, float zMin,
                                     float zMax) {
    SwitchNodesInBox(true, switchOff, xMin, xMax, yMin, yMax, zMin, zMax);
}

void CRoadGraph::SwitchPedNodesInBox(bool switchOff, float xMin, float xMax, float yMin, float yMax, float zMin,
                                     float zMax) {
    SwitchNodesInBox(false, switchOff, xMin, xMax, yMin, yMax, zMin, zMax);
}

// Sets one node and walks on along its stretch until a junction. On a chain A, B, C, J, where J
// has three links, a start at A changes A, B and C and leaves J alone.
void CRoadGraph::DisableNodeAndNeighbours(int node, bool switchedOff) {
    CRoadGraphData& data = Data();
    if (node < 0 || node >= data.numNodes) {
        return;
    }
    CRoadGraphNode& current = data.nodes[node];
    // The flag is set before the neighbours are visited. That keeps the walk from coming back to
    // this node, and ends it on a closed ring as well.
    current.Set(RoadNodeFlag::SwitchedOff, switchedOff);
    const int numLinks = current.NumLinks();
    // A junction given directly, for example because it lies in the box, gets its own flag but
    // passes nothing on.
    if (numLinks < 1 || numLinks >= kJunctionLinks) {
        return;
    }
    for (int i = 0; i < numLinks; ++i) {
        const int far = LinkedNode(current, i);
        const CRoadGraphNode& next = data.nodes[far];
        // A neighbour already in the wanted state ends the walk in that direction, so nodes beyond
        // it are not reached through it.
        if (next.Has(RoadNodeFlag::SwitchedOff) != switchedOff && next.NumLinks() < kJunctionLinks) {
            DisableNodeAndNeighbours(far, switchedOff);
        }
    }
}

void CRoadGraph::SwitchNodesInAngledArea(bool carNetwork, bool switchOn, float x1, float y1, float z1, float x2,
                                         float y2, float z2, float width) {
    const float length = std::hypot(x2 - x1, y2 - y1);
    // Two ends at the same place give no direction, and the division below needs a length above
    // zero.
    if (length <= 0.0f) {
        return;
    }
    const CVector2D u{(x2 - x1) / length, (y2 - y1) / length};
    // The line from point 1 to point 2 is one edge of the area, which extends `width` to the left
    // of it. From (0, 0) to (10, 0) with width 4 it covers x from 0 to 10 and y from 0 to 4.
    const CVector2D v{-u.y, u.x};
    const float zMin = std::min(z1, z2);
    const float zMax = std::max(z1, z2);
    CRoadGraphData& data = Data();
    const NodeRange range = NodesOf(carNetwork);
    for (int i = range.first; i < range.end; ++i) {
        const CVector p = data.nodes[i].GetPosition();
        const float along = (p.x - x1) * u.x + (p.y - y1) * u.y;
        const float across = (p.x - x1) * v.x + (p.y - y1) * v.y;
        // `switchOn` has the opposite sense of the stored flag: when it is true, the nodes marked
        // SwitchedOff are the ones taken, and the call below clears them.
        if (along >= 0.0f && along <= length && across >= 0.0f && across <= width && p.z >= zMin && p.z <= zMax &&
            data.nodes[i].Has(RoadNodeFlag::SwitchedOff) != !switchOn) {
            DisableNodeAndNeighbours(i, !switchOn);
        }
    }
}

void CRoadGraph::SetAvoidInBox(float xMin, float xMax, float yMin, float yMax, float zMin, float zMax) {
    CRoadGraphData& data = Data();
    for (int i = 0; i < data.numCarNodes; ++i) {
        const CRoadGraphNode& node = data.nodes[i];
        if (InBox(node.GetPosition(), xMin, xMax, yMin, yMax, zMin, zMax) && !node.Has(RoadNodeFlag::Avoid)) {
            SetAvoidAndNeighbours(i);
        }
    }
}

// The same walk as `DisableNodeAndNeighbours`, with the mark itself showing where the walk has
// been.
void CRoadGraph::SetAvoidAndNeighbours(int node) {
    CRoadGraphData& data = Data();
    if (node < 0 || node >= data.numNodes) {
        return;
    }
    CRoadGraphNode& current = data.nodes[node];
    current.Set(RoadNodeFlag::Avoid);
    const int numLinks = current.NumLinks();
    if (numLinks < 1 || numLinks >= kJunctionLinks) {
        return;
    }
    for (int i = 0; i < numLinks; ++i) {
        const int far = LinkedNode(current, i);
        const CRoadGraphNode& next = data.nodes[far];
        if (!next.Has(RoadNodeFlag::Avoid) && next.NumLinks() < kJunctionLinks) {
            SetAvoidAndNeighbours(far);
        }
    }
}

void CRoadGraph::SetCarLinksBlockedInRect(bool blocked, float xMin, float xMax, float yMin, float yMax) {
    CRoadGraphData& data = Data();
    for (int i = 0; i < data.numCarLinks; ++i) {
        CRoadCarLink& link = data.carLinks[i];
        const CVector2D mid = link.Midpoint();
        // The bounds are exclusive, unlike those of `InBox`, so a midpoint exactly on an edge is
        // left out. Height is not tested: where one road passes over another, both are changed.
        if (mid.x > xMin && mid.x < xMax && mid.y > yMin && mid.y < yMax) {
            // Other bits of `state` are kept in both cases.
            link.state = static_cast<uint8_t>(blocked ? link.state | CRoadCarLink::kBlocked
                                                      : link.state & ~CRoadCarLink::kBlocked);
        }
    }
}
