// Short routes: along footpath nodes, or round the box of something that stands in the way.

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "base/MathUtil.h"
#include "peds/PedBehaviour.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"
#include "world/collision/CollisionTests.h"

namespace {

constexpr float kStopRadius = 0.5f;
constexpr float kDefaultArriveDistance = 20.0f;
/// A destination that has moved less than this keeps its route.
constexpr float kRebuildDistance = 1.0f;
constexpr float kClearance = 0.35f;
constexpr float kEdgeTolerance = 0.1f;
constexpr float kLegWidth = 0.5f;
constexpr int kNumCorners = 4;

void TakeRoute(CPed& ped) {
    ped.ReplaceStoredState();
    ped.state = ePedState::FollowRoute;
    ped.SetGait(ped.route.gait);
}

// True lets StartRouteTo ignore a repeated request. With an entity to follow, its present position
// is measured against the stored destination; without one, the requested point is. A route round
// the same obstacle with nothing to follow stands even if the point has moved far.
bool IsRouteStillGood(const CPed& ped, const CVector& point, const CEntity* around, const CEntity* follow) {
    const PedRoute& route = ped.route;
    if (ped.state != ePedState::FollowRoute || route.aroundEntity != around || route.followEntity != follow) {
        return false;
    }
    if (follow != nullptr) {
        return Distance(follow->GetPosition(), route.destination) < kRebuildDistance;
    }
    return around != nullptr || Distance(point, route.destination) < kRebuildDistance;
}

// ---- Along the footpaths ----

bool IsLastStretch(const PedRoute& route, const CVector& from) {
    return Distance(from, route.destination) < route.arriveDistance &&
           CWorldGrid::IsGroundPathClear(from, route.destination, 4, 0.5f);
}

void GoStraight(CPed& ped) {
    ped.RevertState();
    if (ped.objective.current == ePedObjective::None) {
        ped.SetObjectiveWithPoint(ped.route.gait == ePedGait::Run ? ePedObjective::RunToPoint
                                                                  : ePedObjective::WalkToPoint,
                                  ped.route.destination);
    }
    ped.SetState(ePedState::None);
}

// ---- Round an entity ----

/// The outline of an obstacle. Edge i runs from corner i to the next.
struct Outline {
    std::array<CVector, kNumCorners> corners;
    CVector centre;

    const CVector& Corner(int index) const { return corners[(index + kNumCorners) % kNumCorners]; }

    /// How far the point lies outside the edge.
    float Outside(int edge, const CVector& point) const {
        // The cross product tells on which side of the edge's line a point lies. Taking the sign
        // from the centre makes the result positive outside and negative inside, whichever way
        // round the corners run.
        const CVector2D along = (Corner(edge + 1) - Corner(edge)).XY().Normalised();
        const float side = CrossProduct2D(along, (point - Corner(edge)).XY());
        return CrossProduct2D(along, (centre - Corner(edge)).XY()) > 0.0f ? -side : side;
    }
};

struct Crossing {
    int entryEdge = -1;
    int exitEdge = -1;
};

/// One way round: the ped's position, up to four corners, and the destination.
struct Detour {
    std::array<CVector, kNumCorners + 2> points;
    int numPoints = 0;
    float length = 0.0f;
    const CEntity* blocker = nullptr;
    int blockedLeg = -1;

    void Add(const CVector& point) {
        length += numPoints > 0 ? Distance2D(points[numPoints - 1], point) : 0.0f;
        points[numPoints++] = point;
    }
};

Outline MeasureOutline(const CEntity& entity, float height) {
    const CBox3D& box = entity.GetColModel().boundingBox;
    float left = box.min.x - kClearance;
    float right = box.max.x + kClearance;
    // Upside down, the box's left and right change places on the ground; the swap keeps the
    // corners running round in the same sense as for an upright vehicle.
    if (entity.IsVehicle() && entity.AsVehicle()->IsOverturned()) {
        std::swap(left, right);
    }
    const auto toWorld = [&](float x, float y) {
        return CVector(entity.matrix.TransformPoint({x, y, 0.0f}).XY(), height);
    };
    const float rear = box.min.y - kClearance;
    const float front = box.max.y + kClearance;
    return {{toWorld(left, rear), toWorld(right, rear), toWorld(right, front), toWorld(left, front)},
            toWorld((left + right) / 2.0f, (rear + front) / 2.0f)};
}

/// Nothing unless the segment passes right through.
std::optional<Crossing> Clip(const Outline& outline, const CVector& from, const CVector& to) {
    // A point on an edge or less than kEdgeTolerance beyond it is pushed clear: 0 becomes 0.1 and
    // 0.05 becomes 0.15. So a ped that stands right against the outline counts as outside it.
    const auto outside = [&](int edge, const CVector& point) {
        const float distance = outline.Outside(edge, point);
        return distance >= 0.0f && distance < kEdgeTolerance ? distance + kEdgeTolerance : distance;
    };
    Crossing crossing;
    float enter = 0.0f;
    float leave = 1.0f;
    for (int edge = 0; edge < kNumCorners; ++edge) {
        const float start = outside(edge, from);
        const float end = outside(edge, to);
        // The outline is convex, so a segment with both ends beyond one edge cannot enter it.
        if (start > 0.0f && end > 0.0f) {
            return {};
        }
        // The fraction along the segment where it cuts the edge. From 2 outside to 6 inside gives
        // 2 / 8 = 0.25, an entry; from 6 inside to 2 outside gives -6 / -8 = 0.75, an exit. The
        // latest entry and the earliest exit bound the part that lies within all four edges.
        if (start > 0.0f && start / (start - end) >= enter) {
            enter = start / (start - end);
            crossing.entryEdge = edge;
        } else if (end > 0.0f && start / (start - end) <= leave) {
            leave = start / (start - end);
            crossing.exitEdge = edge;
        }
    }
    return crossing.entryEdge >= 0 && crossing.exitEdge >= 0 && enter <= leave ? std::optional(crossing) : std::nullopt;
}

/// A way that begins or ends inside the outline is drawn out to a circle round it.
std::optional<Crossing> FindCrossing(const Outline& outline, const CVector& from, const CVector& to) {
    if (const std::optional<Crossing> crossing = Clip(outline, from, to)) {
        return crossing;
    }
    // A tenth beyond the corners, the circle meets the line outside the outline, so the second
    // Clip can find both an entry and an exit edge.
    const CSphere3D sphere = {outline.centre, 1.1f * Distance(outline.centre, outline.corners[0])};
    CVector entry;
    CVector exit;
    if (!CCollisionTests::SphereRayHit(sphere, from, CVector((to - from).XY().Normalised(), 0.0f), entry, exit)) {
        return {};
    }
    return Clip(outline, entry, exit);
}

// The first thing hit on the line, or null when it need not count. The obstacle itself and the
// entity sought are passed over, and so is a ped that is not idle, does not face against the leg
// and has no objective on this ped: it should have moved on.
const CEntity* FindBlocker(const CPed& ped, const CVector& from, const CVector& to) {
    const CLineOptionsScope ignoreSelf({.ignoreEntity = &ped});
    CCollisionContact contact;
    CEntity* hit = nullptr;
    if (!CWorldGrid::FindFirstHitOnLine(from, to, contact, hit,
                                        {.buildings = true, .vehicles = true, .peds = true, .objects = true}) ||
        hit == ped.route.aroundEntity || hit == ped.seek.entity) {
        return nullptr;
    }
    const CPed* other = hit->AsPed();
    const bool willBeGone = other != nullptr && other->state != ePedState::Idle && other->objective.ped != &ped &&
                            DotProduct(other->GetForward(), to - from) >= 0.0f;
    return willBeGone ? nullptr : hit;
}

/// `step` is +1 for the corners in rising order and -1 for falling.
Detour PlanDetour(const CPed& ped, const Outline& outline, const Crossing& crossing, int step) {
    Detour detour;
    detour.Add(ped.GetPosition());
    // Edge i ends at corner i + 1, where the rising way leaves it; the falling way leaves it at
    // corner i. Entering by edge 0 and leaving by edge 2, rising adds corners 1 and 2, falling
    // adds 0 and 3.
    for (int edge = crossing.entryEdge; edge != crossing.exitEdge; edge = (edge + step + kNumCorners) % kNumCorners) {
        detour.Add(outline.Corner(step > 0 ? edge + 1 : edge));
    }
    detour.Add(ped.route.destination);

    for (int leg = 0; leg + 1 < detour.numPoints && detour.blocker == nullptr; ++leg) {
        const CVector& from = detour.points[leg];
        const CVector& to = detour.points[leg + 1];
        const CVector2D along = (to - from).XY().Normalised();
        const CVector right(along.y, -along.x, 0.0f);
        // The second probe runs kLegWidth to the side away from the obstacle's centre, so a wall
        // close beside the leg blocks it too.
        const CVector outwards = right * std::copysign(kLegWidth, DotProduct2D(right, from - outline.centre));
        detour.blocker = FindBlocker(ped, from, to);
        if (detour.blocker == nullptr) {
            detour.blocker = FindBlocker(ped, from + outwards, to + outwards);
        }
        detour.blockedLeg = detour.blocker != nullptr ? leg : -1;
    }
    return detour;
}

// A clear way beats a blocked one; of two blocked ways, one whose first leg is free beats one
// stopped at once. After that the shorter wins if both are clear or meet the same blocker,
// otherwise the one with the smaller blocker.
bool IsBetter(const Detour& a, const Detour& b) {
    if ((a.blocker == nullptr) != (b.blocker == nullptr)) {
        return a.blocker == nullptr;
    }
    if ((a.blockedLeg == 0) != (b.blockedLeg == 0)) {
        return b.blockedLeg == 0;
    }
    // Differing blockers are both non-null here, since the first test has settled the case where
    // one is null.
    return a.blocker == b.blocker ? a.length < b.length : a.blocker->GetBoundRadius() < b.blocker->GetBoundRadius();
}

float ToNodeSteps(float coordinate) {
    return std::trunc(coordinate * CRoadGraphNode::kStepsPerUnit) / CRoadGraphNode::kStepsPerUnit;
}

} // namespace

bool CPed::StartRouteTo(const CVector& point, ePedGait routeGait, CEntity* around, CEntity* follow, uint32_t durationMs,
                        float arriveDistance) {
    if (IsRouteStillGood(*this, point, around, follow)) {
        return false;
    }
    // A ped that is walking to a point keeps that point as the destination, and the argument is
    // passed over.
    if (state == ePedState::SeekPosition) {
        route.destination = seek.point;
    } else {
        route.destination = follow != nullptr && follow->IsPed() ? follow->GetPosition() : point;
    }
    route.endTime = durationMs != 0 ? TimeFromNow(durationMs) : 0;
    route.aroundEntity = around;
    route.followEntity = follow;
    route.arriveDistance = arriveDistance > 0.0f ? arriveDistance : kDefaultArriveDistance;
    route.gait = routeGait == ePedGait::Run ? ePedGait::Run : ePedGait::Walk;
    seek.radius = kStopRadius;
    return around != nullptr ? BuildRouteAroundEntity() : BuildNodeRoute();
}

void CPed::ProcessFollowRoute() {
    // Taken before ProcessSeek, which may move route.index to the end. It still tells a route
    // finished in this call, which is renewed, from one that had already run out, which is
    // dropped.
    const bool running = !HasExpired(route.endTime) && route.index < route.numStops;
    if (running) {
        seek.point = {route.stops[route.index].position.XY(), GetPosition().z};
        if (!ProcessSeek() || route.index < route.numStops) {
            return;
        }
    }
    // Leaving the state forgets the obstacle, which is behind it by now.
    RevertState();
    ClearRoute();
    if (!running) {
        route.endTime = 0;
        return;
    }
    // The time left passes on to the next route. It is at least 1, because 0 would turn a limit
    // that is just up into no limit.
    const uint32_t timeLeft = route.endTime != 0 ? std::max(route.endTime - CFrameTimer::gameTime, 1u) : 0;
    StartRouteTo(route.destination, route.gait, route.aroundEntity, route.followEntity, timeLeft, route.arriveDistance);
}

// route.currentNode is left standing: BuildNodeRoute compares it with the new nodes after this
// call.
void CPed::ClearRoute() {
    route.stops = {};
    route.numStops = 0;
    route.index = 0;
}

// Reaching a stop advances the index, but this call still returns the stop just reached; the
// following one comes with the next call. Nothing is returned once the last is reached, which is
// what lets ProcessSeek report arrival.
std::optional<CVector> CPed::NextRouteNode() {
    if (route.index >= route.numStops) {
        return {};
    }
    const CVector position = route.stops[route.index].position;
    if (Distance2D(position, GetPosition()) < seek.radius) {
        if (++route.index == route.numStops) {
            return {};
        }
        route.currentNode = route.stops[route.index].node;
    }
    return position;
}

bool CPed::BuildNodeRoute() {
    ClearRoute();
    std::array<const CRoadGraphNode*, kMaxPedRouteStops> found = {};
    const int count = IsLastStretch(route, GetPosition())
                          ? 0
                          : CRoadGraph::FindRoute(RoadNetwork::Peds, GetPosition(), -1, route.destination, found);
    // The nearest node may lie behind it, so it counts only when the ped is on its way there already.
    for (int i = found[0] == route.currentNode ? 0 : 1; i < count; ++i) {
        // Stops before the node the ped is heading for are stored but skipped. With nodes A, B, C
        // and the ped bound for C, the stops are B and C and the index starts at 1.
        if (found[i] == route.currentNode) {
            route.index = route.numStops;
        }
        route.stops[route.numStops++] = {found[i], found[i]->GetPosition()};
        if (IsLastStretch(route, found[i]->GetPosition())) {
            break;
        }
    }
    // No stops means that the way is short and clear, or that the search gave no node worth
    // walking to.
    if (route.numStops == 0) {
        GoStraight(*this);
    } else {
        route.currentNode = route.stops[route.index].node;
        TakeRoute(*this);
    }
    return true;
}

bool CPed::BuildRouteAroundEntity() {
    std::optional<Crossing> crossing;
    Outline outline;
    if (route.aroundEntity != nullptr) {
        outline = MeasureOutline(*route.aroundEntity, GetPosition().z);
        crossing = FindCrossing(outline, GetPosition(), route.destination);
    }
    if (!crossing) {
        route.endTime = 0;
        if (state == ePedState::FollowRoute) {
            RevertState();
        }
        return false;
    }
    const Detour falling = PlanDetour(*this, outline, *crossing, -1);
    const Detour rising = PlanDetour(*this, outline, *crossing, 1);
    const Detour& chosen = IsBetter(falling, rising) ? falling : rising;
    ClearRoute();
    // Point 0 is the ped's own position and is left out. Four points make three stops, the last of
    // them the destination.
    for (const CVector& point : std::span(chosen.points).subspan(1, chosen.numPoints - 1)) {
        route.stops[route.numStops++].position = {ToNodeSteps(point.x), ToNodeSteps(point.y), ToNodeSteps(point.z)};
    }
    TakeRoute(*this);
    return true;
}
