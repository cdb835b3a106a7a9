// The road and footpath graph as play reads it: nodes by position, links and lanes.

#include "traffic/RoadGraph.h"

#include "base/Convert.h"
#include "traffic/DrivingAI.h"
#include "vehicles/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr float kLocalRadius = 100.0f;       ///< First pass of the nearest-node searches.
constexpr float kAheadFarRadius = 99999.0f;  ///< Second pass of the search ahead.
constexpr float kAheadStartScore = 10000.0f; ///< Nothing farther counts as ahead.
constexpr float kAheadTurnPenalty = 20.0f;   ///< Score added for a node straight behind, halved for one abeam.
constexpr float kExactScore = 0.01f;         ///< A node this close ends the search.
constexpr float kNoLinkScore = 100000000.0f;
constexpr float kDegreesPerRadian = 57.295776f;
// One fortieth: a cell is 40 units wide. RawCellIndex adds 50, so coordinate 0 falls at the start
// of cell 50 and -2000 at the start of cell 0.
constexpr float kUnitsPerCellIndex = 0.025f;
constexpr float kLaneShift = 2.5f;            ///< From the median's edge to the middle of the first lane.
// Width is in eighths and half of it is wanted, hence one sixteenth. A median of width 16 is 2
// units wide and gives 1 unit from the centre to its edge.
constexpr float kMedianStepToUnits = 0.0625f; ///< Half the median's width, from eighths of a unit.
constexpr float kSpreadFactor = 0.00775f;
constexpr int kSpreadCentre = 7;
constexpr float kLaneOffsetPerWidth = 0.0125f;

// Created by the first call of Data() and then kept. Init and Adopt overwrite its contents instead
// of replacing the object, because callers hold pointers into the arrays.
std::unique_ptr<CRoadGraphData> gGraph;

// The three skip flags exclude nodes, but the second network is matched for equality: a search
// sees either the ordinary nodes or those of the second network, never both.
bool Passes(const CRoadGraphNode& node, const RoadNodeFilter& filter) {
    return !(filter.skipSwitchedOff && node.Has(RoadNodeFlag::SwitchedOff)) &&
           !(filter.skipAvoid && node.Has(RoadNodeFlag::Avoid)) &&
           !(filter.skipTaken && node.Has(RoadNodeFlag::Taken)) &&
           node.Has(RoadNodeFlag::SecondNetwork) == filter.secondNetwork;
}

// Distance summed along the axes, with height counted three times so that a node on another level
// loses to one on the same level. A node 10 units east and 5 up scores 25, behind a level one 20
// units east.
float Score(const CRoadGraphNode& node, const CVector& position) {
    const CVector delta = node.GetPosition() - position;
    return std::abs(delta.x) + std::abs(delta.y) + 3.0f * std::abs(delta.z);
}

// The result may lie outside 0 to 99. ForEachNodeNear relies on that to recognise a square that
// misses the map, so clamping belongs there and not here.
int RawCellIndex(float coordinate) {
    return SaturatingCast<int>(coordinate * kUnitsPerCellIndex + 50.0f);
}

/// Visits the network's nodes in the cells that the square touches, y outermost; stops when `visit` returns true.
/// Only the low end is raised to the grid and only the high end lowered, so a square wholly off the map visits no
/// cell at all.
template <typename Visit>
void ForEachNodeNear(float x, float y, float range, RoadNetwork network, Visit&& visit) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    constexpr int kLastCell = CRoadGraphData::kNumCells - 1;
    const int lowX = std::max(RawCellIndex(x - range), 0);
    const int highX = std::min(RawCellIndex(x + range), kLastCell);
    const int lowY = std::max(RawCellIndex(y - range), 0);
    const int highY = std::min(RawCellIndex(y + range), kLastCell);
    for (int cellY = lowY; cellY <= highY; ++cellY) {
        for (int cellX = lowX; cellX <= highX; ++cellX) {
            const CRoadGraphCell& cell = graph.cells[cellX][cellY];
            const bool cars = network == RoadNetwork::Cars;
            const int first = cars ? cell.firstCarNode : cell.firstPedNode;
            const int count = cars ? cell.numCarNodes : cell.numPedNodes;
            // Whole cells are visited, so nodes somewhat outside the square reach the visitor too.
            // A visitor that needs an exact limit must test the position itself, as
            // CollectNodesInSquare does.
            for (int i = first; i < first + count; ++i) {
                if (visit(static_cast<int>(graph.cellNodes[i]))) {
                    return;
                }
            }
        }
    }
}

int FarNode(int link) {
    return CRoadGraph::Data().links[link] & CRoadGraphLink::kNodeMask;
}

int SearchNearest(const CVector& position, RoadNetwork network, float radius, const RoadNodeFilter& filter) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    float best = radius * radius;
    int found = -1;
    ForEachNodeNear(position.x, position.y, radius, network, [&](int index) {
        const CRoadGraphNode& node = graph.nodes[index];
        if (!Passes(node, filter)) {
            return false;
        }
        const float score = Score(node, position);
        // On equal scores the node visited first stays.
        if (score >= best) {
            return false;
        }
        // Must be worked out before `found` is overwritten: the early stop needs an earlier
        // candidate, so the first accepted node does not end the search, however close it is.
        const bool exact = found >= 0 && score < kExactScore;
        best = score;
        found = index;
        return exact;
    });
    return found;
}

int SearchAhead(const CVector& position, RoadNetwork network, float radius, CVector2D direction) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    float best = kAheadStartScore;
    int found = -1;
    ForEachNodeNear(position.x, position.y, radius, network, [&](int index) {
        const CRoadGraphNode& node = graph.nodes[index];
        const float distance = Score(node, position);
        // The turn penalty cannot be negative for directions of length 1, so a node that already
        // loses on distance is dropped before the costlier normalisation.
        if (distance < best) {
            const CVector2D towards = (node.GetPosition() - position).XY().Normalised();
            // With a direction of length 1 the term adds 0 for a node straight ahead, 20 for one
            // abeam and 40 for one straight behind. A node 30 units ahead scores 30 and beats one
            // 15 units behind, which scores 55.
            const float score = distance + kAheadTurnPenalty * (1.0f - DotProduct(direction, towards));
            if (score < best) {
                best = score;
                found = index;
            }
        }
        return false;
    });
    return found;
}

// Turns counter-clockwise from +y: (0, 1) gives 0, (-1, 0) gives 90 and (1, 0) gives -90. A zero
// direction gives 0.
float HeadingDegrees(CVector2D direction) {
    if (direction.x == 0.0f && direction.y == 0.0f) {
        return 0.0f;
    }
    return std::atan2(-direction.x, direction.y) * kDegreesPerRadian;
}

/// Whether the link from the node to that neighbour has a stretch with traffic lights.
bool HasLightsTowards(int node, int neighbour) {
    const int link = CRoadGraph::FindLink(node, neighbour);
    const CRoadGraphData& graph = CRoadGraph::Data();
    const int carLink = link >= 0 ? graph.linkCarLink[link] : -1;
    // Links without a road record carry -1 and count as having no lights. The upper check keeps an
    // index beyond the records in use from being read.
    return carLink >= 0 && carLink < graph.numCarLinks &&
           (graph.carLinks[carLink].state & CRoadCarLink::kLightKindMask) != 0;
}

} // namespace

CRoadGraphData& CRoadGraph::Data() {
    if (!gGraph) {
        gGraph = std::make_unique<CRoadGraphData>();
    }
    return *gGraph;
}

void CRoadGraph::Adopt(const CRoadGraphData& built) {
    Data() = built; // Copied, so that the arrays stay where node pointers expect them.
}

void CRoadGraph::Init() {
    // The arrays are reused from level to level, so that node pointers kept elsewhere never dangle.
    CRoadGraphData& graph = Data();
    graph.nodes.fill({});
    graph.carLinks.fill({});
    graph.links.fill(0);
    graph.linkLengths.fill(0);
    // 0 is the index of a real record, so "none" has to be written as -1. Value initialisation of
    // the array alone would leave 0 and tie each link to the first record.
    graph.linkCarLink.fill(-1);
    // Zeroing the runs is enough to empty the cells. `cellNodes` keeps its old entries, but
    // ForEachNodeNear reads no more of them than a cell's counts allow.
    for (auto& column : graph.cells) {
        column.fill({});
    }
    graph.buckets.fill({});
    graph.numNodes = 0;
    graph.numCarNodes = 0;
    graph.numPedNodes = 0;
    graph.numLinks = 0;
    graph.numCarLinks = 0;
    graph.componentCount = {};
    graph.numVisited = 0;
}

int CRoadGraph::FindNearestNode(const CVector& position, RoadNetwork network, float radius,
                                const RoadNodeFilter& filter) {
    // A hit within 100 units is returned without widening the search, which spares a scan of the
    // whole grid when the caller passes a huge radius such as kAnyDistance. A radius of 100 or
    // less takes a single pass.
    if (radius > kLocalRadius) {
        const int local = SearchNearest(position, network, kLocalRadius, filter);
        if (local >= 0) {
            return local;
        }
    }
    return SearchNearest(position, network, radius, filter);
}

int CRoadGraph::FindNthNearestNode(const CVector& position, RoadNetwork network, int n, float radius,
                                   const RoadNodeFilter& filter) {
    CRoadGraphData& graph = Data();
    const int first = network == RoadNetwork::Cars ? 0 : graph.numCarNodes;
    const int end = network == RoadNetwork::Cars ? graph.numCarNodes : graph.numNodes;
    // Marks from the previous call are still set and would hide nodes from this one. Car nodes
    // come first in the array, so each network is one contiguous range and the other network's
    // marks stay untouched.
    for (int i = first; i < end; ++i) {
        graph.nodes[i].Set(RoadNodeFlag::Taken, false);
    }
    RoadNodeFilter untaken = filter;
    untaken.skipTaken = true;
    // Each round finds and marks the nearest node not yet taken. For n = 2 the two nearest get
    // marked and the final search returns the third; with fewer than n + 1 matching nodes the
    // result is -1.
    for (int i = 0; i < n; ++i) {
        const int nearer = FindNearestNode(position, network, radius, untaken);
        if (nearer < 0) {
            return -1;
        }
        graph.nodes[nearer].Set(RoadNodeFlag::Taken);
    }
    return FindNearestNode(position, network, radius, untaken);
}

int CRoadGraph::CollectNodesInSquare(float x, float y, RoadNetwork network, std::span<uint16_t> out, float halfSize,
                                     const RoadNodeFilter& filter) {
    const CRoadGraphData& graph = Data();
    size_t count = 0;
    // The visitor stores a node before it checks whether the span is full, so an empty span must
    // be turned away first.
    if (out.empty()) {
        return 0;
    }
    ForEachNodeNear(x, y, halfSize, network, [&](int index) {
        const CRoadGraphNode& node = graph.nodes[index];
        const CVector position = node.GetPosition();
        if (Passes(node, filter) && std::abs(position.x - x) < halfSize && std::abs(position.y - y) < halfSize) {
            out[count++] = static_cast<uint16_t>(index);
        }
        // Stops as soon as the span is full. What it then holds are the first matches in cell
        // order, not the nearest ones.
        return count == out.size();
    });
    return static_cast<int>(count);
}

// Takes no filter, so switched-off nodes and those of the second network are candidates too. The
// direction should have length 1, since the turn penalty is scaled by it.
int CRoadGraph::FindNearestNodeAhead(const CVector& position, RoadNetwork network, float dirX, float dirY) {
    const int near = SearchAhead(position, network, kLocalRadius, {dirX, dirY});
    return near >= 0 ? near : SearchAhead(position, network, kAheadFarRadius, {dirX, dirY});
}

RoadLinkFound CRoadGraph::FindNearestLink(const CVector& position, RoadNetwork network, float minLength, float radius,
                                          const RoadNodeFilter& filter) {
    const CRoadGraphData& graph = Data();
    RoadNodeFilter nodeFilter = filter;
    // FindNthNearestNode leaves its marks behind, and they must not hide nodes from this search.
    nodeFilter.skipTaken = false;
    RoadNodeFilter farFilter = nodeFilter;
    RoadLinkFound best;
    float bestScore = kNoLinkScore;
    ForEachNodeNear(position.x, position.y, radius, network, [&](int index) {
        const CRoadGraphNode& node = graph.nodes[index];
        const float score = Score(node, position);
        if (!Passes(node, nodeFilter) || node.NumLinks() == 0 || score >= bestScore) {
            return false;
        }
        for (int link = node.firstLink; link < node.firstLink + node.NumLinks(); ++link) {
            const CRoadGraphNode& far = graph.nodes[FarNode(link)];
            // Set to the far node's own network, so that the equality test in Passes holds and a
            // link between the two networks is accepted. Just the skip flags can reject the far
            // node.
            farFilter.secondNetwork = far.Has(RoadNodeFlag::SecondNetwork);
            if (Passes(far, farFilter) && Distance(far.GetPosition(), node.GetPosition()) > minLength) {
                best.node = index;
                best.neighbour = FarNode(link);
                // Lowered only once a link qualifies, so a near node whose links are all too short
                // does not shut out a farther one. If several links of the node qualify, the last
                // one is kept.
                bestScore = score;
            }
        }
        return false;
    });
    if (best.node < 0 || bestScore >= radius * radius) {
        return {};
    }
    const CVector2D direction =
        (graph.nodes[best.node].GetPosition() - graph.nodes[best.neighbour].GetPosition()).XY().NormalisedOr({});
    best.heading = HeadingDegrees(direction);
    return best;
}

const CRoadGraphNode* CRoadGraph::GetNode(int node) {
    const CRoadGraphData& graph = Data();
    return node >= 0 && node < graph.numNodes ? &graph.nodes[node] : nullptr;
}

// Valid only for a reference into the graph's own array. A copy of a node has no index, so pass
// nodes on by reference.
int CRoadGraph::IndexOf(const CRoadGraphNode& node) {
    return static_cast<int>(&node - Data().nodes.data());
}

CVector CRoadGraph::NodePosition(int node) {
    const CRoadGraphNode* found = GetNode(node);
    return found != nullptr ? found->GetPosition() : CVector();
}

float CRoadGraph::FirstLinkHeading(int node) {
    const CRoadGraphNode* found = GetNode(node);
    if (found == nullptr || found->NumLinks() == 0) {
        return 0.0f;
    }
    // Points from the node to its neighbour, the reverse of the heading that FindNearestLink
    // reports.
    const CVector2D direction = (NodePosition(FarNode(found->firstLink)) - found->GetPosition()).XY().Normalised();
    return HeadingDegrees(direction);
}

const CRoadGraphNode* CRoadGraph::FirstNeighbour(int node) {
    const CRoadGraphNode* found = GetNode(node);
    return found != nullptr && found->NumLinks() > 0 ? GetNode(FarNode(found->firstLink)) : nullptr;
}

CVector CRoadGraph::NodeLanePosition(int node) {
    const CRoadGraphNode* found = GetNode(node);
    if (found == nullptr) {
        return {};
    }
    CVector position = found->GetPosition();
    // Without a median or a link the node's own position is returned unshifted.
    if (found->width != 0 && found->NumLinks() > 0) {
        CVector2D along = (NodePosition(FarNode(found->firstLink)) - position).XY().Normalised();
        // The first link may lead either way along the road. Turning it towards +x makes the shift
        // below go to the same side in both cases.
        if (along.x < 0.0f) {
            along = -along;
        }
        // A median of width 16 gives 1 + 2.5 = 3.5 units. For a road along +x the position moves
        // by that much towards +y.
        const float shift = found->width * kMedianStepToUnits + kLaneShift;
        position.x -= shift * along.y;
        position.y += shift * along.x;
    }
    return position;
}

CVector CRoadGraph::NodeSpreadPosition(const CRoadGraphNode& node, uint8_t spread) {
    CVector position = node.GetPosition();
    SpreadBetweenNodes(node, node, spread, position.x, position.y);
    return position;
}

void CRoadGraph::SpreadBetweenNodes(const CRoadGraphNode& a, const CRoadGraphNode& b, uint8_t spread, float& x,
                                    float& y) {
    const float width = std::min(a.width, b.width);
    // The low four bits of the byte move x and the high four move y, each as a step from -7 to 8
    // along the world axes. Byte 0x77 leaves the point in place; with width 16, byte 0xF0 moves x
    // by -0.868 and y by 0.992.
    x += width * static_cast<float>((spread & 15) - kSpreadCentre) * kSpreadFactor;
    y += width * static_cast<float>((spread >> 4) - kSpreadCentre) * kSpreadFactor;
}

float CRoadGraph::CarLinkLaneOffset(int carLink) {
    const CRoadGraphData& graph = Data();
    if (carLink < 0 || carLink >= graph.numCarLinks) {
        return 0.5f;
    }
    const CRoadCarLink& record = graph.carLinks[carLink];
    const int lanesA = record.LanesA();
    const int lanesB = record.LanesB();
    // Lanes run both ways, so the first one lies half a lane beyond the median's edge: width 16
    // gives 0.5 + 0.2 = 0.7.
    if (lanesA != 0 && lanesB != 0) {
        return 0.5f + record.width * kLaneOffsetPerWidth;
    }
    // On a one-way stretch the lanes are centred on the road: one lane gives 0, two give -0.5 and
    // three give -1.
    return 0.5f - 0.5f * static_cast<float>(lanesA + lanesB);
}

int CRoadGraph::FindLink(int from, int to) {
    const CRoadGraphNode* node = GetNode(from);
    if (node == nullptr) {
        return -1;
    }
    for (int link = node->firstLink; link < node->firstLink + node->NumLinks(); ++link) {
        if (FarNode(link) == to) {
            return link;
        }
    }
    return -1;
}

bool CRoadGraph::IsLinkLightControlled(const CRoadGraphNode& from, const CRoadGraphNode& to) {
    const int link = FindLink(IndexOf(from), IndexOf(to));
    // The mark sits in the entry for this direction, so swapping `from` and `to` reads another
    // entry. HasLightsTowards instead reads the record that both directions share.
    return link >= 0 && (Data().links[link] & CRoadGraphLink::kLightControlled) != 0;
}

bool CRoadGraph::IsLinkCrossing(const CRoadGraphNode& from, const CRoadGraphNode& to) {
    const int link = FindLink(IndexOf(from), IndexOf(to));
    return link >= 0 && (Data().links[link] & CRoadGraphLink::kCrossing) != 0;
}

bool CRoadGraph::IsCarOnLightControlledLink(const CVehicle& vehicle) {
    const CDrivingAI& ai = vehicle.drivingAI;
    // Index 0 means "no node" in the car's route fields, here and in the two tests below.
    if ((vehicle.status != EntityStatus::Simple && vehicle.status != EntityStatus::Physics) || ai.currentNode == 0) {
        return false;
    }
    if (ai.nextNode != 0 && HasLightsTowards(ai.currentNode, ai.nextNode)) {
        return true;
    }
    return ai.previousNode != 0 && HasLightsTowards(ai.currentNode, ai.previousNode);
}

// A link entry holds the far node in its low 14 bits, beneath the two marks. An index above 16383
// would spill into the traffic-light mark.
static_assert(CRoadGraphData::kMaxNodes <= CRoadGraphLink::kNodeMask);
