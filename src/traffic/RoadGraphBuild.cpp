// Turning the level's path segments into the graph: nodes, merged connectors, links, lanes, cells and components.

#include "base/Convert.h"
#include "base/Log.h"
#include "traffic/RoadGraph.h"
#include "traffic/RoadSegments.h"
#include "world/Entity.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr float kMergeTolerance = 1.0f; ///< Connectors closer than this on x and on y meet.
constexpr int kMaxMergeRecords = 5000;
// The link count sits in the low bits of the node's flags, so a node can hold no more links than
// that mask. One more would carry into the flag bits above it.
constexpr int kMaxLinksPerNode = CRoadGraphNode::kLinkCountMask;
// Lengths are kept in a uint8_t for each link, so anything longer is stored as 255.
constexpr int kMaxLinkLength = 255;
// Marks a lane count that no connector has supplied yet. It has to survive the lane mask in
// PackLanes, and a real count of 7 would be read as unknown.
constexpr uint8_t kUnknownLanes = 7;
constexpr int kMaxLanePasses = 12;
/// The road piece's node with this index sits at a fixed height.
constexpr int kSunkenNode = 1024;
constexpr float kSunkenNodeHeight = -18.0f;
// A unit vector's components scaled by 100 stay within -100 to 100, which fits an int8_t.
constexpr float kDirectionScale = 100.0f;
constexpr uint8_t kMaxComponents = 255;
// Shared by every component after the 255th, and also the number of the ordinary 128th one. Nodes
// numbered 128 are therefore not sure to be connected once a network has more than 255 components.
constexpr uint8_t kOverflowComponent = 128;

// A record is opened by one connector and closed by a second one. Only OneEnd records can be
// matched, and only BothEnds records become links.
enum class MergeState : uint8_t { Empty = 0, OneEnd = 1, BothEnds = 2 };

// The meeting of two connectors. Until the state is BothEnds, `second` and the direction still
// hold their zero defaults and mean nothing, since 0 is also a valid node index.
struct MergeRecord {
    CVector position;
    int8_t dirX = 0; ///< From the second node to the first, x 100.
    int8_t dirY = 0;
    int16_t first = 0;
    int16_t second = 0;
    uint8_t lanesA = 0;
    uint8_t lanesB = 0;
    uint8_t width = 0;
    bool crossing = false;
    MergeState state = MergeState::Empty;
};

/// What the build of one network works on.
struct Build {
    RoadNetwork network = RoadNetwork::Cars;
    CRoadSegmentDef* modelSegments = nullptr;
    CRoadSegmentDef* placedSegments = nullptr;
    int numPlaced = 0;
    int firstNode = 0; ///< Of this network.
    int firstLink = 0;
    MergeRecord* merges = nullptr;
    int numMerges = 0;
    // The complement keeps the two kinds apart even at zero: road piece 0 is 0 and placed segment
    // 0 is -1. Equal neighbouring values mark nodes of the same segment.
    int16_t* sources = nullptr; ///< Per node: road piece k, or ~k for placed segment k.
    // It only silences further reports and does not stop the build, so a smaller segment that
    // comes later can still be added. Each network has its own Build, hence at most one message
    // per network.
    bool full = false;          ///< A limit has been met and reported.
};

/// The working tables, which live only while the graph is built.
std::unique_ptr<MergeRecord[]> gMerges;
std::unique_ptr<int16_t[]> gSources;

CRoadGraphData& Graph() {
    return CRoadGraph::Data();
}

bool IsCars(const Build& build) {
    return build.network == RoadNetwork::Cars;
}

void ReportFull(Build& build, const char* what) {
    if (!build.full) {
        LogError("Road graph: too many %s; the rest of the paths are left out", what);
        build.full = true;
    }
}

int8_t DirectionByte(float component) {
    return SaturatingCast<int8_t>(component * kDirectionScale);
}

/// Unit 2-D vector x 100 from `from` to `to`; a zero length counts as 1.
std::pair<int8_t, int8_t> DirectionBytes(const CVector& from, const CVector& to) {
    // For a delta of (3, 4) the length is 5 and the scale 0.2, giving about (60, 80). Two points
    // at the same place give (0, 0) without a division by zero.
    const CVector2D delta = (to - from).XY();
    const float length = delta.Length();
    const float scale = length > 0.0f ? 1.0f / length : 1.0f;
    return {DirectionByte(delta.x * scale), DirectionByte(delta.y * scale)};
}

// Coordinates beyond the int16_t range stick at its limit instead of wrapping round to the far
// side of the map.
int16_t ToSteps(float coordinate) {
    return SaturatingCast<int16_t>(coordinate * CRoadGraphNode::kStepsPerUnit);
}

// Undoes the encoding in Build::sources; ~source turns -1 back into placed segment 0. The model
// index was range-checked in AddAllSegments before the source was recorded.
const CRoadSegmentDef* SegmentOfSource(const Build& build, int source) {
    if (source >= 0) {
        return &build.modelSegments[RoadSegments().roadPieces[source]->modelIndex];
    }
    return &build.placedSegments[~source];
}

int CountNodes(const CRoadSegmentDef& segment) {
    return static_cast<int>(std::ranges::count(segment.nodes, RoadSegmentNodeType::Node, &CRoadSegmentNode::type));
}

// Here the connector's `next` is the slot of the node it hangs on, as MatchLinks leaves it. A
// connector whose `next` is still negative is dropped.
void AddConnector(Build& build, const CRoadSegmentNode& node, const CVector& position, int segmentFirst,
                  int segmentNodes) {
    CRoadSegmentStore& store = RoadSegments();
    if (node.next < 0 || node.next >= segmentNodes) {
        return; // Hangs on no node of its segment.
    }
    if (store.numConnectors >= CRoadSegmentStore::kMaxConnectors) {
        ReportFull(build, "connectors");
        return;
    }
    // Adding the slot to the segment's first graph index is right only if the segment's Node
    // entries fill its first slots, with connectors after them. With the first node at 48, a
    // `next` of 2 means graph node 50.
    store.connectors[store.numConnectors++] = {position,    static_cast<int16_t>(segmentFirst + node.next),
                                               node.lanesA, node.lanesB,
                                               node.width,  node.Has(SegmentNodeFlag::Crossing)};
}

// Appends without a bounds check, because AddSegment has already made room for the whole segment.
// The flags are assigned whole, which also leaves the link count at zero.
void AddNode(Build& build, const CRoadSegmentNode& segmentNode, CVector position, int source) {
    CRoadGraphData& graph = Graph();
    const int index = graph.numNodes++;
    // The index counts nodes over the whole graph, so changing the order in which segments are
    // added changes which node is lowered. Nodes of placed segments are exempt.
    if (source >= 0 && index == kSunkenNode) {
        position.z = kSunkenNodeHeight;
    }
    CRoadGraphNode& node = graph.nodes[index];
    node = {};
    node.x = ToSteps(position.x);
    node.y = ToSteps(position.y);
    node.z = ToSteps(position.z);
    node.width = segmentNode.width;
    node.spawnRate = segmentNode.spawnRate;
    node.flags = static_cast<uint16_t>((segmentNode.speedClass & 3) << CRoadGraphNode::kSpeedClassShift);
    node.Set(RoadNodeFlag::RoadBlockSite, segmentNode.Has(SegmentNodeFlag::RoadBlockSite));
    node.Set(RoadNodeFlag::SwitchedOff, segmentNode.Has(SegmentNodeFlag::SwitchedOff));
    node.Set(RoadNodeFlag::SecondNetwork, segmentNode.Has(SegmentNodeFlag::SecondNetwork));
    node.Set(RoadNodeFlag::Avoid, segmentNode.Has(SegmentNodeFlag::Avoid));
    build.sources[index] = static_cast<int16_t>(source);
}

/// The nodes and connectors of one segment; a segment whose nodes do not all fit is left out whole.
void AddSegment(Build& build, const CRoadSegmentDef& segment, const CEntity* piece, int source) {
    // Counting before adding keeps a segment's nodes together in one run. AddSegmentLinks depends
    // on that run to work out which slot a node came from.
    const int count = CountNodes(segment);
    const int first = Graph().numNodes;
    if (first + count > CRoadGraphData::kMaxNodes) {
        ReportFull(build, "nodes");
        return;
    }
    for (const CRoadSegmentNode& node : segment.nodes) {
        // A road piece's segment is stored relative to its model and has to be moved to where the
        // piece stands. Placed segments come with no piece and are used as they are.
        const CVector position = piece != nullptr ? TransformPiecePoint(*piece, node.position) : node.position;
        if (node.type == RoadSegmentNodeType::Connector) {
            AddConnector(build, node, position, first, count);
        } else if (node.type == RoadSegmentNodeType::Node) {
            AddNode(build, node, position, source);
        }
    }
}

// Road pieces come first, then placed segments. A piece whose model index lies outside the model
// table is skipped but keeps its k, so sources still index roadPieces directly.
void AddAllSegments(Build& build) {
    const CRoadSegmentStore& store = RoadSegments();
    for (int k = 0; k < store.numRoadPieces; ++k) {
        const int model = store.roadPieces[k]->modelIndex;
        if (model >= 0 && model < store.numModels) {
            AddSegment(build, build.modelSegments[model], store.roadPieces[k], k);
        }
    }
    for (int k = 0; k < build.numPlaced; ++k) {
        AddSegment(build, build.placedSegments[k], nullptr, ~k);
    }
}

/// The waiting record nearest to the point on both axes, or null.
MergeRecord* FindOpenMerge(Build& build, const CVector& position) {
    MergeRecord* best = nullptr;
    float bestOffset = kMergeTolerance;
    for (int i = 0; i < build.numMerges; ++i) {
        MergeRecord& record = build.merges[i];
        const float dx = std::abs(record.position.x - position.x);
        const float dy = std::abs(record.position.y - position.y);
        if (record.state == MergeState::OneEnd && dx < kMergeTolerance && dy < kMergeTolerance &&
            std::max(dx, dy) < bestOffset) {
            best = &record;
            bestOffset = std::max(dx, dy);
        }
    }
    return best;
}

// Joins the second connector to an open record. Both nodes must already be in the graph, since the
// direction is taken from their stored positions.
void CloseMerge(const Build& build, MergeRecord& record, const CRoadConnector& connector) {
    record.state = MergeState::BothEnds;
    record.second = connector.node;
    // The record moves to the point halfway between the two connectors. Both ends later read this
    // one position, so their links find the same stretch.
    record.position = (record.position + connector.position) * 0.5f;
    const CVector firstAt = Graph().nodes[record.first].GetPosition();
    const CVector secondAt = Graph().nodes[record.second].GetPosition();
    std::tie(record.dirX, record.dirY) = DirectionBytes(secondAt, firstAt);
    record.width = std::max(record.width, connector.width);
    record.crossing = record.crossing || connector.crossing;
    const bool oneWayConnector = connector.lanesA == 0 || connector.lanesB == 0;
    // If the record says two-way but the second connector says one-way, the one-way reading wins.
    // The counts are swapped because the second connector sees the road from the other side: a
    // record of 2/2 closed by a connector of 0/1 becomes 1/0.
    if (IsCars(build) && record.lanesA != 0 && record.lanesB != 0 && oneWayConnector) {
        record.lanesA = connector.lanesB;
        record.lanesB = connector.lanesA;
    }
}

// Pairs connectors in the order they were added. Closed records are no longer matched, so a third
// connector at the same spot opens a new record. When the table is full, unmatched connectors are
// dropped, but later ones can still close records that are open.
void MergeConnectors(Build& build) {
    const CRoadSegmentStore& store = RoadSegments();
    for (int i = 0; i < store.numConnectors; ++i) {
        const CRoadConnector& connector = store.connectors[i];
        if (MergeRecord* record = FindOpenMerge(build, connector.position)) {
            CloseMerge(build, *record, connector);
        } else if (build.numMerges < kMaxMergeRecords) {
            MergeRecord& added = build.merges[build.numMerges++];
            added = {.position = connector.position,
                     .first = connector.node,
                     .width = connector.width,
                     .crossing = connector.crossing,
                     .state = MergeState::OneEnd};
            // Footpath records keep both lane counts at zero.
            if (IsCars(build)) {
                added.lanesA = connector.lanesA;
                added.lanesB = connector.lanesB;
            }
        } else {
            ReportFull(build, "merged connectors");
        }
    }
}

/// What a new link's stretch of road looks like.
struct Stretch {
    int16_t x = 0;
    int16_t y = 0;
    int8_t dirX = 0;
    int8_t dirY = 0;
    uint8_t lanes = 0;
    uint8_t width = 0;
};

// The links of a road's two directions share one record: the first adds it and the second finds it
// by exact comparison. `node` is used only when a record is added, and it fixes the end that
// LanesA leads towards.
int FindOrAddCarLink(Build& build, const Stretch& stretch, int node) {
    CRoadGraphData& graph = Graph();
    for (int i = 0; i < graph.numCarLinks; ++i) {
        const CRoadCarLink& record = graph.carLinks[i];
        if (record.dirX == stretch.dirX && record.dirY == stretch.dirY && record.x == stretch.x &&
            record.y == stretch.y) {
            return i;
        }
    }
    if (graph.numCarLinks >= CRoadGraphData::kMaxCarLinks) {
        ReportFull(build, "stretches of road");
        // The link itself is still added, with -1 as its stretch, and PassLaneCounts passes over
        // nodes that have such a link.
        return -1;
    }
    graph.carLinks[graph.numCarLinks] = {.x = stretch.x,
                                         .y = stretch.y,
                                         .node = static_cast<int16_t>(node),
                                         .dirX = stretch.dirX,
                                         .dirY = stretch.dirY,
                                         .lanes = static_cast<uint8_t>(stretch.lanes & ~CRoadCarLink::kLaneSpareBit),
                                         .state = 0,
                                         .width = stretch.width};
    return graph.numCarLinks++;
}

uint8_t PackLanes(int lanesA, int lanesB) {
    return static_cast<uint8_t>((lanesA & CRoadCarLink::kLaneMask) |
                                ((lanesB & CRoadCarLink::kLaneMask) << CRoadCarLink::kLanesBShift));
}

// Appends to the global link array and to the count of `from`. A node's links must form one run
// starting at firstLink, so all links of one node have to be added before the next node's.
void AddLink(Build& build, int from, int to, bool crossing, const Stretch* stretch) {
    CRoadGraphData& graph = Graph();
    CRoadGraphNode& node = graph.nodes[from];
    if (node.NumLinks() >= kMaxLinksPerNode || graph.numLinks >= CRoadGraphData::kMaxLinks) {
        ReportFull(build, "links");
        return;
    }
    const int link = graph.numLinks++;
    const float length = Distance(node.GetPosition(), graph.nodes[to].GetPosition());
    // The far node's index and the crossing bit share one 16-bit value, so readers must mask with
    // kNodeMask before using it as an index.
    graph.links[link] = static_cast<uint16_t>(to | (crossing ? CRoadGraphLink::kCrossing : 0));
    graph.linkLengths[link] = static_cast<uint8_t>(std::min(SaturatingCast<int>(length), kMaxLinkLength));
    graph.linkCarLink[link] = stretch != nullptr ? static_cast<int16_t>(FindOrAddCarLink(build, *stretch, from)) : -1;
    // The link count is the lowest field of the flags, so adding one raises just the count. The
    // limit check above prevents a carry.
    ++node.flags;
}

// Each closed record is met once from either end as AddLinks goes over the nodes, which yields one
// link in each direction. Records with only one end lead nowhere and are passed over.
void AddConnectorLinks(Build& build, int m) {
    for (int i = 0; i < build.numMerges; ++i) {
        const MergeRecord& record = build.merges[i];
        if (record.state != MergeState::BothEnds || (record.first != m && record.second != m)) {
            continue;
        }
        const int other = record.first == m ? record.second : record.first;
        const Stretch stretch{.x = ToSteps(record.position.x),
                              .y = ToSteps(record.position.y),
                              .dirX = record.dirX,
                              .dirY = record.dirY,
                              .lanes = PackLanes(record.lanesA, record.lanesB),
                              .width = record.width};
        AddLink(build, m, other, record.crossing, IsCars(build) ? &stretch : nullptr);
    }
}

// The ends are ordered by index, not by argument, so that (7, 9) and (9, 7) both give a direction
// from node 9 to node 7. Otherwise the two directions of one road would end up with separate
// stretches.
Stretch SegmentStretch(int m, int other) {
    const CRoadGraphData& graph = Graph();
    const CRoadGraphNode& a = graph.nodes[m];
    const CRoadGraphNode& b = graph.nodes[other];
    const CVector high = m > other ? a.GetPosition() : b.GetPosition();
    const CVector low = m > other ? b.GetPosition() : a.GetPosition();
    // Segment nodes carry no lane counts, unlike connectors, so both sides start as unknown and
    // are filled in by SpreadLaneCounts.
    const CVector middle = (a.GetPosition() + b.GetPosition()) * 0.5f;
    const auto [dirX, dirY] = DirectionBytes(high, low);
    return {.x = ToSteps(middle.x),
            .y = ToSteps(middle.y),
            .dirX = dirX,
            .dirY = dirY,
            .lanes = PackLanes(kUnknownLanes, kUnknownLanes),
            .width = std::max(a.width, b.width)};
}

void AddSegmentLinks(Build& build, int m) {
    const int numNodes = Graph().numNodes;
    const int source = build.sources[m];
    int position = 0; // m's place in its segment.
    // Counts back over neighbours with the same source. The stop at firstNode matters on the
    // second network, whose piece numbers start again from 0 and could equal those of the network
    // before it.
    while (m - position - 1 >= build.firstNode && build.sources[m - position - 1] == source) {
        ++position;
    }
    const CRoadSegmentDef& segment = *SegmentOfSource(build, source);
    // A segment has at most kNodesPerRoadSegment nodes, so its other nodes lie inside this window.
    // The bounds also keep the search within this network.
    for (int b = std::max(m - kNodesPerRoadSegment, build.firstNode); b < std::min(numNodes, m + kNodesPerRoadSegment);
         ++b) {
        // Turns a graph index into a slot. If node 50 is slot 2, the segment begins at 48, and b =
        // 49 gives slot 1.
        const int other = position + b - m;
        if (b == m || build.sources[b] != source || other < 0 || other >= kNodesPerRoadSegment) {
            continue;
        }
        const CRoadSegmentNode& mine = segment.nodes[position];
        const CRoadSegmentNode& theirs = segment.nodes[other];
        // One of the two nodes naming the other is enough, and if both do, still only one link is
        // added from m. A `next` of -1 matches nothing, as slots are never negative here.
        if (mine.next != other && theirs.next != position) {
            continue;
        }
        // The crossing flag belongs to the node that names the link. On the car network only
        // connector links can be crossings.
        const CRoadSegmentNode& naming = mine.next == other ? mine : theirs;
        const bool crossing = !IsCars(build) && naming.Has(SegmentNodeFlag::Crossing);
        const Stretch stretch = SegmentStretch(m, b);
        AddLink(build, m, b, crossing, IsCars(build) ? &stretch : nullptr);
    }
}

// Needs the complete node list and all closed merges, because a link can lead to a node with a
// higher index.
void AddLinks(Build& build) {
    CRoadGraphData& graph = Graph();
    for (int m = build.firstNode; m < graph.numNodes; ++m) {
        graph.nodes[m].flags &= static_cast<uint16_t>(~CRoadGraphNode::kLinkCountMask);
        // Set just before the node's own links are appended, which makes firstLink plus the count
        // describe exactly its run.
        graph.nodes[m].firstLink = graph.numLinks;
        AddConnectorLinks(build, m);
        AddSegmentLinks(build, m);
    }
}

/// (Count towards this node, count away from it) on the stretch.
struct LanePair {
    uint8_t in = 0;
    uint8_t out = 0;
};

// LanesA counts traffic towards record.node. A record with node 5, A = 2 and B = 1 reads as in 2,
// out 1 from node 5, and as in 1, out 2 from the other end.
LanePair LanesSeenFrom(const CRoadCarLink& record, int node) {
    return record.node == node ? LanePair{static_cast<uint8_t>(record.LanesA()), static_cast<uint8_t>(record.LanesB())}
                               : LanePair{static_cast<uint8_t>(record.LanesB()), static_cast<uint8_t>(record.LanesA())};
}

// The reverse of LanesSeenFrom; both must agree on which end is A. Bits outside the two counts are
// preserved.
void StoreLanesSeenFrom(CRoadCarLink& record, int node, LanePair pair) {
    const uint8_t spare =
        record.lanes &
        static_cast<uint8_t>(~(CRoadCarLink::kLaneMask | (CRoadCarLink::kLaneMask << CRoadCarLink::kLanesBShift)));
    record.lanes = static_cast<uint8_t>(
        spare | (record.node == node ? PackLanes(pair.in, pair.out) : PackLanes(pair.out, pair.in)));
}

/// One pass over the nodes between two stretches; returns whether any count is still unknown, and sets `changed`.
bool PassLaneCounts(const Build& build, bool& changed) {
    CRoadGraphData& graph = Graph();
    bool unknown = false;
    for (int m = build.firstNode; m < graph.numNodes; ++m) {
        const CRoadGraphNode& node = graph.nodes[m];
        // Only a node with exactly two links passes counts on. At a junction, nothing tells how
        // the traffic divides.
        if (node.NumLinks() != 2) {
            continue;
        }
        const int r0 = graph.linkCarLink[node.firstLink];
        const int r1 = graph.linkCarLink[node.firstLink + 1];
        if (r0 < 0 || r1 < 0) {
            continue;
        }
        LanePair p0 = LanesSeenFrom(graph.carLinks[r0], m);
        LanePair p1 = LanesSeenFrom(graph.carLinks[r1], m);
        const LanePair before0 = p0;
        const LanePair before1 = p1;
        // Traffic arriving on one stretch leaves by the other.
        p0.in = p0.in == kUnknownLanes ? p1.out : p0.in;
        // Known counts are never overwritten. With the first stretch at in 2, out 1 and the second
        // unknown, the second becomes in 1, out 2. If both sides are unknown, the value stays 7
        // for a later pass.
        p0.out = p0.out == kUnknownLanes ? p1.in : p0.out;
        p1.in = p1.in == kUnknownLanes ? p0.out : p1.in;
        p1.out = p1.out == kUnknownLanes ? p0.in : p1.out;
        StoreLanesSeenFrom(graph.carLinks[r0], m, p0);
        StoreLanesSeenFrom(graph.carLinks[r1], m, p1);
        changed =
            changed || p0.in != before0.in || p0.out != before0.out || p1.in != before1.in || p1.out != before1.out;
        const auto isUnknown = [](LanePair pair) { return pair.in == kUnknownLanes || pair.out == kUnknownLanes; };
        unknown = unknown || isUnknown(p0) || isUnknown(p1);
    }
    return unknown;
}

// Within a pass, counts can run far along rising node numbers, but against them they move about
// one stretch at a time, which is why several passes are made. The loop ends early only after a
// pass that changed nothing and met no unknown count.
void SpreadLaneCounts(const Build& build, int firstCarLink) {
    for (int pass = 0; pass < kMaxLanePasses; ++pass) {
        bool changed = false;
        const bool unknown = PassLaneCounts(build, changed);
        if (!changed && !unknown) {
            break;
        }
    }
    CRoadGraphData& graph = Graph();
    // Whatever is still unknown becomes 0, so the marker value does not remain in the finished
    // records.
    for (int i = firstCarLink; i < graph.numCarLinks; ++i) {
        CRoadCarLink& record = graph.carLinks[i];
        const int lanesA = record.LanesA() == kUnknownLanes ? 0 : record.LanesA();
        const int lanesB = record.LanesB() == kUnknownLanes ? 0 : record.LanesB();
        record.lanes = static_cast<uint8_t>((record.lanes & CRoadCarLink::kLaneSpareBit) | PackLanes(lanesA, lanesB));
    }
}

// Marks nodes with at most one link to an unmarked node, and repeats because each mark can close
// off the next node. In a side road 1-2-3 leading to a junction, 1 is marked, then 2, then 3.
// Loops stay open, while a chain joined to nothing is marked entirely. Marks are never taken back,
// so the loop must end.
void MarkDeadEnds(const Build& build) {
    CRoadGraphData& graph = Graph();
    for (bool marked = true; marked;) {
        marked = false;
        for (int m = build.firstNode; m < graph.numNodes; ++m) {
            CRoadGraphNode& node = graph.nodes[m];
            if (node.Has(RoadNodeFlag::DeadEnd)) {
                continue;
            }
            int open = 0;
            for (int link = node.firstLink; link < node.firstLink + node.NumLinks(); ++link) {
                open += graph.nodes[graph.links[link] & CRoadGraphLink::kNodeMask].Has(RoadNodeFlag::DeadEnd) ? 0 : 1;
            }
            if (open <= 1) {
                node.Set(RoadNodeFlag::DeadEnd);
                marked = true;
            }
        }
    }
}

/// Footpath nodes that nothing reaches go, and the later ones move down.
void RemoveUnlinkedNodes(const Build& build) {
    // Runs after AddLinks, since Build::sources no longer matches the node numbers once nodes have
    // moved. Car nodes are not touched, so the node numbers held in the car stretches stay valid.
    CRoadGraphData& graph = Graph();
    std::unique_ptr<int16_t[]> renumbered = std::make_unique<int16_t[]>(CRoadGraphData::kMaxNodes);
    int kept = build.firstNode;
    for (int m = build.firstNode; m < graph.numNodes; ++m) {
        // If nodes 10, 11 and 12 are checked and 11 has no links, 12 moves to 11. The target is
        // never above m, so no node is overwritten before it has been read.
        renumbered[m] = static_cast<int16_t>(kept);
        if (graph.nodes[m].NumLinks() > 0) {
            graph.nodes[kept++] = graph.nodes[m];
        }
    }
    // Only the far ends need new numbers. The link array itself is not packed, so each moved
    // node's firstLink remains correct.
    for (int link = build.firstLink; link < graph.numLinks; ++link) {
        const int far = graph.links[link] & CRoadGraphLink::kNodeMask;
        graph.links[link] = static_cast<uint16_t>((graph.links[link] & ~CRoadGraphLink::kNodeMask) | renumbered[far]);
    }
    for (int m = kept; m < graph.numNodes; ++m) {
        graph.nodes[m] = {};
    }
    graph.numNodes = kept;
}

// A counting sort of the nodes into grid cells. It needs the final node numbers and numCarNodes,
// which separates car nodes from footpath nodes.
void FileNodesInCells() {
    CRoadGraphData& graph = Graph();
    for (auto& column : graph.cells) {
        column.fill({});
    }
    const auto cellOf = [&](int m) -> CRoadGraphCell& {
        const CRoadGraphNode& node = graph.nodes[m];
        const float factor = 1.0f / (CRoadGraphNode::kStepsPerUnit * 40.0f);
        const auto index = [&](int16_t steps) {
            // Cells are 40 units wide and coordinate 0 falls in cell 50, so x = 80 gives 80 / 40 +
            // 50 = 52. Nodes beyond the grid are filed in its edge cells.
            return std::clamp(SaturatingCast<int>(steps * factor + 50.0f), 0, CRoadGraphData::kNumCells - 1);
        };
        return graph.cells[index(node.x)][index(node.y)];
    };
    // Count, lay out the runs (all car runs first), then fill them in index order.
    for (int m = 0; m < graph.numNodes; ++m) {
        CRoadGraphCell& cell = cellOf(m);
        ++(m < graph.numCarNodes ? cell.numCarNodes : cell.numPedNodes);
    }
    uint16_t start = 0;
    for (auto& column : graph.cells) {
        for (CRoadGraphCell& cell : column) {
            cell.firstCarNode = start;
            start = static_cast<uint16_t>(start + cell.numCarNodes);
            // The count goes back to zero to serve as the fill position below, and reaches its old
            // value again once all nodes are filed. Car counts of 2, 0 and 3 give runs starting at
            // 0, 2 and 2.
            cell.numCarNodes = 0;
        }
    }
    for (auto& column : graph.cells) {
        for (CRoadGraphCell& cell : column) {
            cell.firstPedNode = start;
            start = static_cast<uint16_t>(start + cell.numPedNodes);
            cell.numPedNodes = 0;
        }
    }
    for (int m = 0; m < graph.numNodes; ++m) {
        CRoadGraphCell& cell = cellOf(m);
        const bool car = m < graph.numCarNodes;
        const int slot = car ? cell.firstCarNode + cell.numCarNodes++ : cell.firstPedNode + cell.numPedNodes++;
        graph.cellNodes[slot] = static_cast<uint16_t>(m);
    }
}

/// Gives every node reachable from `start` the number, walking with a stack threaded through the nodes' next field.
void LabelFrom(int start, uint8_t number) {
    CRoadGraphData& graph = Graph();
    graph.nodes[start].component = number;
    graph.nodes[start].next = -1;
    int top = start;
    while (top >= 0) {
        CRoadGraphNode& node = graph.nodes[top];
        // The rest of the stack has to be read from the node before its next field is cleared.
        // Every node thus ends with next at -1.
        top = node.next;
        node.next = -1;
        for (int link = node.firstLink; link < node.firstLink + node.NumLinks(); ++link) {
            const int far = graph.links[link] & CRoadGraphLink::kNodeMask;
            if (graph.nodes[far].component == 0) {
                graph.nodes[far].component = number;
                graph.nodes[far].next = static_cast<int16_t>(top);
                top = far;
            }
        }
    }
}

void LabelComponents(RoadNetwork network) {
    CRoadGraphData& graph = Graph();
    const int first = network == RoadNetwork::Cars ? 0 : graph.numCarNodes;
    const int end = network == RoadNetwork::Cars ? graph.numCarNodes : graph.numNodes;
    for (int m = first; m < end; ++m) {
        // All numbers of the network are cleared first, because LabelFrom treats any other value
        // as visited.
        graph.nodes[m].component = 0;
    }
    uint8_t& count = graph.componentCount[ToUnderlying(network)];
    count = 0;
    for (int m = first; m < end; ++m) {
        if (graph.nodes[m].component == 0) {
            // The count stops at 255, the most its uint8_t can hold.
            const uint8_t number = count < kMaxComponents ? ++count : kOverflowComponent;
            LabelFrom(m, number);
        }
    }
}

} // namespace

// Turns round the reference between a node and its connector: a node naming connector c stops
// naming it, and the connector names the node instead, which is the form AddConnector reads.
// Connectors that already name a node are skipped, so a second call leaves them alone.
void CRoadGraph::MatchLinks(CRoadSegmentDef& segment) {
    for (int c = 0; c < kNodesPerRoadSegment; ++c) {
        CRoadSegmentNode& connector = segment.nodes[c];
        if (connector.type != RoadSegmentNodeType::Connector || connector.next >= 0) {
            continue;
        }
        for (int n = 0; n < kNodesPerRoadSegment; ++n) {
            CRoadSegmentNode& node = segment.nodes[n];
            if (node.type == RoadSegmentNodeType::Node && node.next == c) {
                connector.next = static_cast<int8_t>(n);
                node.next = -1;
                // The flag describes the link, so it moves to the side that now names it. The two
                // flags are exchanged, not copied, and AddConnector later reads the connector's.
                const bool crossing = node.Has(SegmentNodeFlag::Crossing);
                node.Set(SegmentNodeFlag::Crossing, connector.Has(SegmentNodeFlag::Crossing));
                connector.Set(SegmentNodeFlag::Crossing, crossing);
            }
        }
    }
}

// Appends one network to whatever the graph already holds. The working tables must be allocated
// beforehand. The steps depend on each other: merging reads node positions, linking needs all
// merges closed, and the final clean-up reads the links.
void CRoadGraph::BuildRuntimeGraphForType(RoadNetwork network) {
    CRoadSegmentStore& store = RoadSegments();
    CRoadGraphData& graph = Data();
    const bool cars = network == RoadNetwork::Cars;
    Build build{.network = network,
                .modelSegments = cars ? store.modelCars.get() : store.modelPeds.get(),
                .placedSegments = cars ? store.placedCars.get() : store.placedPeds.get(),
                .numPlaced = cars ? store.numPlacedCars : store.numPlacedPeds,
                .firstNode = graph.numNodes,
                .firstLink = graph.numLinks,
                .merges = gMerges.get(),
                .sources = gSources.get()};
    const int firstCarLink = graph.numCarLinks;
    // The connector table is shared by both networks, so it is emptied before each one.
    store.numConnectors = 0;
    AddAllSegments(build);
    MergeConnectors(build);
    AddLinks(build);
    if (IsCars(build)) {
        SpreadLaneCounts(build, firstCarLink);
        MarkDeadEnds(build);
    } else {
        RemoveUnlinkedNodes(build);
    }
}

// Builds cars first and footpaths after them, so every car node has a lower index than any
// footpath node. The source tables are released at the end, so another call returns early and
// keeps the graph, unless they have been allocated again.
void CRoadGraph::BuildRuntimeGraph() {
    CRoadSegmentStore& store = RoadSegments();
    if (!store.modelCars || !store.modelPeds || !store.placedCars || !store.placedPeds || !store.connectors) {
        return;
    }
    CRoadGraphData& graph = Data();
    gMerges = std::make_unique<MergeRecord[]>(kMaxMergeRecords);
    gSources = std::make_unique<int16_t[]>(CRoadGraphData::kMaxNodes);
    graph.numLinks = 0;
    graph.numNodes = 0;
    graph.numCarLinks = 0;
    BuildRuntimeGraphForType(RoadNetwork::Cars);
    // Must be set before the footpaths are added, while numNodes still counts car nodes alone. The
    // cells and component ranges rely on it.
    graph.numCarNodes = graph.numNodes;
    // Each network merges its own connectors.
    gMerges = std::make_unique<MergeRecord[]>(kMaxMergeRecords);
    BuildRuntimeGraphForType(RoadNetwork::Peds);
    graph.numPedNodes = graph.numNodes - graph.numCarNodes;
    gMerges.reset();
    gSources.reset();
    // Cells and components are made only now, because removing unlinked footpath nodes changes
    // their indices.
    FileNodesInCells();
    LabelComponents(RoadNetwork::Cars);
    LabelComponents(RoadNetwork::Peds);
    store.modelCars.reset();
    store.modelPeds.reset();
    store.placedCars.reset();
    store.placedPeds.reset();
    store.connectors.reset();
    store.numRoadPieces = 0;
}
