#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "frontend/text/ScreenSprite.h"

#include <array>
#include <cstdint>

class CEntity;

enum class BlipKind : int32_t {
    Free = 0,
    Vehicle = 1,
    Ped = 2,
    Object = 3,
    Coordinate = 4,
    ContactPoint = 5, ///< A coordinate hidden while a mission runs, with a marker on the ground.
    Unshown = 6,      ///< Passed over by every drawing.
};

/// What a blip shows: nothing, a marker in the world, a mark on the radar, or both.
enum class BlipDisplay : int16_t { Hidden = 0, MarkerOnly = 1, RadarOnly = 2, Both = 3 };

/// The shapes of a blip without a sprite, by its height against the player.
enum class BlipShape : int32_t { Above = 0, Below = 1, Level = 2 };

/// One mark on the radar, of an entity or of a place.
struct CRadarBlip {
    uint32_t colour = 0; ///< 0 to 7 a palette colour; anything else is 0xRRGGBBAA.
    BlipKind kind = BlipKind::Free;
    int32_t entityHandle = 0; ///< Pool handle for vehicles, peds and objects; 0 for places.
    float x = 0.0f;           ///< Of a place.
    float y = 0.0f;
    float z = 0.0f;
    CVector coords;       ///< As it was given.
    uint16_t counter = 1; ///< The upper half of the handle; rises with each use of the record.
    bool bright = true;
    bool inUse = false;
    bool shortRange = false; ///< Left off when it lies beyond the radar's edge.
    int16_t size = 1;        ///< Half the shape's size, in screen units before scaling.
    BlipDisplay display = BlipDisplay::Hidden;
    int16_t sprite = 0; ///< Radar sprite; 0 draws a shape.
    bool hidden = false;
};

/// A line of the pause map's legend.
struct RadarLegendEntry {
    static constexpr int16_t kPlaceShape = -1;
    static constexpr int16_t kEntityShape = -2;

    int16_t sprite = 0; ///< A radar sprite, or one of the two shapes.
    RgbaColour colour{0, 0, 0, 0};
};

/// A square of the map, 500 units across. Its dictionary comes in with the world geometry.
struct CRadarTile {
    int32_t dictionarySlot = -1; ///< -1 when the bundle has no picture for it.
    bool requested = false;      ///< Holds a reference on the slot.
};

/// The map in the corner of the screen, its blips, and the same drawn over the pause map. Main thread only.
class CRadar {
public:
    static constexpr int32_t kTilesPerSide = 8;
    static constexpr int32_t kNumTiles = kTilesPerSide * kTilesPerSide;
    static constexpr int kNumBlips = 75;
    static constexpr int kNumSprites = 63;
    static constexpr int kLegendSize = 75;
    static constexpr int32_t kNoBlip = -1;

    // ---- Tiles ----

    /// Finds the slots "RADAR00" to "RADAR63", none of them requested. Part of the radar's initialisation.
    static void FindTileDictionaries();
    /// Each requests three by three tiles and releases the others.
    static void StreamTilesAtPosition(const CVector& position);
    static void StreamTilesAround(int32_t column, int32_t row);
    static void ReleaseAllTiles();

    // ---- Life cycle ----

    static void Initialise();
    static void LoadSprites();

    // ---- Blips. Handles are the record's index with its counter above; -1 and stale handles are ignored ----

    static int32_t AddCoordBlip(BlipKind kind, const CVector& position, uint32_t colour, BlipDisplay display);
    static int32_t AddShortRangeCoordBlip(BlipKind kind, const CVector& position, uint32_t colour, BlipDisplay display);
    static int32_t AddWaypointBlip(const CVector& position);
    static int32_t AddEntityBlip(BlipKind kind, int32_t entityHandle, uint32_t colour, BlipDisplay display);
    static void RemoveBlip(int32_t handle);
    static void RemoveEntityBlips(BlipKind kind, int32_t entityHandle);
    static void SetBlipColour(int32_t handle, uint32_t colour);
    static void SetBlipDisplay(int32_t handle, BlipDisplay display);
    /// 1 makes it dim; anything else bright.
    static void SetBlipBrightness(int32_t handle, int32_t value);
    static void SetBlipScale(int32_t handle, int16_t size);
    /// A sprite also takes away every other blip that would look exactly the same.
    static void SetBlipSprite(int32_t handle, int32_t sprite);
    /// The record's index, or -1.
    static int32_t GetBlipIndex(int32_t handle);
    /// The entity's flag that says it has a blip.
    static void SetBlipEntityFlag(int32_t index, bool on);

    // ---- Drawing ----

    static void DrawRadar();
    static void DrawAllBlips();
    static void PlaceBlipMarkers();
    static void BeginMapScreen();
    static void DrawMapKey(float x, float y, int32_t entry);

    // ---- Coordinates. A radar point is 1 long at the radar's edge ----

    static CVector2D WorldToRadar(CVector2D world);
    static CVector2D RadarToWorld(CVector2D radar);
    static CVector2D RadarToScreen(CVector2D radar);
    static CVector2D MapScreenToRadar(CVector2D screen);
    /// Four points in, up to eight out, clipped to the square just inside the radar's edge. Returns the count.
    static int ClipToRadarSquare(const std::array<CVector2D, 4>& in, std::array<CVector2D, 8>& out);

    // ---- Steps of the drawing ----

    static void UpdateRotation();
    static void DrawTileMap();
    static void DrawCircularMask();
    static void DrawTile(int32_t column, int32_t row);
    static void DrawOneBlip(int index);
    static void DrawBlipIcon(int index);
    static void DrawBlipShape(RgbaColour colour, BlipShape shape, float x, float y, int16_t size);
    static void DrawSprite(int sprite, uint8_t alpha, RgbaColour tint, float x, float y);
    static void DrawMapPlayerArrow(float x, float y, float heading);
    static void AddToLegend(int16_t sprite, RgbaColour colour, bool checkDuplicate);

    static std::array<CRadarTile, kNumTiles> tiles; ///< Row by row, from the north-west.
    static inline std::array<CRadarBlip, kNumBlips> blips;
    static inline std::array<CScreenSprite, kNumSprites> sprites; ///< Sprite 0 stays empty.
    static inline float radarRange = 280.0f;                      ///< World units from the centre to the edge.
    static inline float radarCentreX = 0.0f;
    static inline float radarCentreY = 0.0f;
    static inline float radarAngle = 0.0f; ///< Radians.
    static inline float radarSin = 0.0f;
    static inline float radarCos = 1.0f;
    static inline uint8_t radarAlpha = 0; ///< The HUD's alpha, taken when the radar is drawn.
    static inline std::array<RadarLegendEntry, kLegendSize> legend;
    static inline uint16_t legendCount = 0;
    static inline RgbaColour legendCoordColour{0, 0, 0, 0};
    static inline RgbaColour legendEntityColour{0, 0, 0, 0};
    static inline int32_t legendShape = 0;      ///< The BlipShape that the legend shows now.
    static inline uint32_t legendShapeTime = 0; ///< Real time of its last change, ms.
    static inline bool playerArrowShown = true; ///< The map's player arrow blinks.
    static inline uint32_t playerArrowTime = 0; ///< Real time of its last change, ms.
    static inline bool tilesFound = false;      ///< The tiles' slots have been looked up once.
};
