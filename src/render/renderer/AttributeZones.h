#pragma once

#include <cstdint>

struct CVector;

/// Masks in the flags of an attribute zone.
namespace ZoneAttribute {
enum Mask : uint32_t {
    Underground = 0x80, ///< The tunnels are seen from here.
};
} // namespace ZoneAttribute

/// One box of the map, in whole units. Its bounds lie outside it.
struct CAttributeZone {
    int16_t minX = 0;
    int16_t maxX = 0;
    int16_t minY = 0;
    int16_t maxY = 0;
    int16_t minZ = 0;
    int16_t maxZ = 0;
    uint16_t flags = 0; ///< `ZoneAttribute` masks.
    int16_t extra = 0;  ///< Read when a crime is charged.
};

/// Boxes of the map that change how the camera and the renderer behave inside them.
class CAttributeZones {
public:
    static bool IsPlayerSheltered();
    static bool IsCameraSheltered();
    /// The player is where the camera must stay close.
    static bool PlayerBit0();
    /// The player is in a zone with a fixed camera.
    static bool PlayerBit1();
    /// The player is under a low roof.
    static bool PlayerBit2();
    /// The first zone with a fixed camera that holds the player, or null.
    static const CAttributeZone* FindPlayerZoneWithBit1();

    static void Init();
    static void Update();

    static void AddZone(float minX, float maxX, float minY, float maxY, float minZ, float maxZ, int flags, int extra);
    /// The flags of all zones that hold the point. `extra` receives the largest of their extra values.
    static uint32_t GetFlagsAt(const CVector& point, int32_t* extra = nullptr);
    static bool PlayerBit4();
    static bool PlayerBit8();
    /// The percentage by which crimes count less where the player is.
    static int32_t GetPlayerExtra();
};
