#pragma once

/// The map of the whole city in the pause menu.
class CMapView {
public:
    bool active = false; ///< The map is open.
    float zoom = 1.5f;   ///< 1 to 3.
    bool waypointSet = false;
    float waypointX = 0.0f; ///< World units.
    float waypointY = 0.0f;
};

/// How far the map is zoomed in, 0 to 1; the radar scales its sprites by it.
inline float MapView_GetSpriteZoom(const CMapView& view) {
    return view.zoom * 0.5f - 0.5f;
}

/// Null until the radar's sprites are loaded.
inline CMapView* gMapView = nullptr;

/// The touch controls call these two while the map is open.
void MapView_Update(CMapView& view, float seconds);
void MapView_Draw(CMapView& view);
