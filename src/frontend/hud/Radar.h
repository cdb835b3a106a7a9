#pragma once

#include "base/Vector.h"

#include <array>
#include <cstdint>

enum class BlipKind : int32_t { Free = 0, Vehicle = 1, Ped = 2, Object = 3, Coordinate = 4, ContactPoint = 5 };

/// A square of the map, 500 units across. Its dictionary comes in with the world geometry.
struct CRadarTile {
    int32_t dictionarySlot = -1; ///< -1 when the bundle has no picture for it.
    bool requested = false;      ///< Holds a reference on the slot.
};

/// The map in the corner of the screen, and its blips.
class CRadar {
public:
    static constexpr int32_t kTilesPerSide = 8;
    static constexpr int32_t kNumTiles = kTilesPerSide * kTilesPerSide;

    /// Finds the slots "RADAR00" to "RADAR63", none of them requested. Part of the radar's initialisation.
    static void FindTileDictionaries();
    /// Each requests three by three tiles and releases the others.
    static void StreamTilesAtPosition(const CVector& position);
    static void StreamTilesAround(int32_t column, int32_t row);

    static std::array<CRadarTile, kNumTiles> tiles; ///< Row by row, from the north-west.

    static void Initialise();
    static void LoadSprites();
    static void ReleaseAllTiles();

    static void AddWaypointBlip(const CVector& position);
    static void RemoveEntityBlips(BlipKind kind, int32_t entityHandle);
};
