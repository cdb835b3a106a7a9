#pragma once

/// The routes that the script lays for pedestrians.
class CPedRouteTable {
public:
    static void Clear();
};
