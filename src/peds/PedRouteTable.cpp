/*
 * Keeps the points of all routes in one fixed array, with the used entries at the front and the
 * free ones, marked kNoRoute, behind them. Adding takes the first free entry and removal closes
 * the gap, so the order of the points survives, but an index from FindRouteStart may be stale
 * after a removal.
 */
#include "peds/PedRouteTable.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

struct RoutePoint {
    int16_t routeId = CPedRouteTable::kNoRoute;
    CVector position = {0.0f, 0.0f, 0.0f, 1.0f};
};

std::array<RoutePoint, CPedRouteTable::kMaxPoints> g_points;

auto FindFirstPoint(int routeId) {
    return std::ranges::find(g_points, static_cast<int16_t>(routeId), &RoutePoint::routeId);
}

RoutePoint PointAt(int index) {
    return index >= 0 && index < CPedRouteTable::kMaxPoints ? g_points[index] : RoutePoint{};
}

} // namespace

void CPedRouteTable::Clear() {
    g_points = {};
}

void CPedRouteTable::AddPoint(int routeId, const CVector& position) {
    if (const auto free = FindFirstPoint(kNoRoute); free != g_points.end()) {
        *free = {static_cast<int16_t>(routeId), {position.x, position.y, position.z, 1.0f}};
    }
}

void CPedRouteTable::RemoveRoute(int routeId) {
    const auto first = FindFirstPoint(routeId);
    const auto after =
        std::find_if(first, g_points.end(), [&](const RoutePoint& point) { return point.routeId != first->routeId; });
    if (first != after) {
        // With entries 5, 5, 7, 7, removing route 5 leaves 7, 7 and frees the last two.
        std::fill(std::move(after, g_points.end(), first), g_points.end(), RoutePoint{});
    }
}

int CPedRouteTable::FindRouteStart(int routeId) {
    const auto first = FindFirstPoint(routeId);
    return first != g_points.end() ? static_cast<int>(first - g_points.begin()) : -1;
}

CVector CPedRouteTable::GetPointPosition(int index) {
    return PointAt(index).position;
}

int CPedRouteTable::GetPointRouteId(int index) {
    return PointAt(index).routeId;
}
