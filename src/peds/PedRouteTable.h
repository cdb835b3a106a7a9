#pragma once

#include "base/Vector.h"

/// The routes that the script lays for pedestrians. The points of a route lie side by side, in the order added.
class CPedRouteTable {
public:
    static constexpr int kMaxPoints = 200;
    static constexpr int kNoRoute = -1;

    static void Clear();
    /// A point for which there is no room is dropped.
    static void AddPoint(int routeId, const CVector& position);
    static void RemoveRoute(int routeId);
    /// The index of the route's first point, or -1.
    static int FindRouteStart(int routeId);

    // An index outside the table reads as a free entry: at the origin, on no route.
    static CVector GetPointPosition(int index);
    static int GetPointRouteId(int index);
};
