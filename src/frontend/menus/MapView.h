#pragma once

#include "frontend/text/TextString.h"

#include <cstdint>
#include <memory>

class CScreenSprite;

/// The map of the whole city in the pause menu: dragged and pinched with the fingers, or panned with a pad's cursor.
class CMapView {
public:
    static constexpr int32_t kNoTouch = -1;

    CMapView();
    ~CMapView();

    std::unique_ptr<CScreenSprite> zoneSprite; ///< Released when the map closes.
    bool active = false;                       ///< The map is open.
    bool closeRequest = false;                 ///< The map closes at its next update.
    int32_t touchA = kNoTouch;                 ///< The touches that drag and pinch.
    int32_t touchB = kNoTouch;
    float touchAPos[2] = {0.0f, 0.0f}; ///< Touch-layer pixels.
    float touchBPos[2] = {0.0f, 0.0f};
    float centreX = 280.0f;              ///< Of the picture, virtual-screen units; the front end's at the start.
    float centreY = 244.0f * 0.9955556f; ///< The front end's, from its 225ths to 224ths.
    float zoom = 1.5f;                   ///< 1 to 3.
    bool waypointSet = false;
    float holdTime = 0.0f;  ///< Seconds since the current press.
    float waypointX = 0.0f; ///< World units.
    float waypointY = 0.0f;
    bool justOpened = false; ///< Until the first release, a press does not restart `holdTime`.
    float cursorX = 320.0f;  ///< The pad's cursor, virtual-screen units.
    float cursorY = 224.0f;
    const TextChar* zoneText = nullptr; ///< Name of the zone under the finger or cursor.
    bool legendWasPressed = false;      ///< The two map controls, as they were in the last update.
    bool closeWasPressed = false;
};

/// How far the map is zoomed in, 0 to 1; the radar scales its sprites by it.
inline float MapView_GetSpriteZoom(const CMapView& view) {
    return view.zoom * 0.5f - 0.5f;
}

/// Null until the radar's sprites are loaded.
inline CMapView* gMapView = nullptr;

/// Opens the map.
void MapView_Reset(CMapView& view);
void MapView_Pan(CMapView& view, float dx, float dy, bool withCursor);
/// The touch controls call these two while the map is open.
void MapView_Update(CMapView& view, float seconds);
void MapView_Draw(CMapView& view);
