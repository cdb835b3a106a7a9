#pragma once

/// The map of the whole city in the pause menu.
class CMapView {
public:
    bool waypointSet = false;
    float waypointX = 0.0f; ///< World units.
    float waypointY = 0.0f;
};

/// Null until the radar's sprites are loaded.
inline CMapView* gMapView = nullptr;
