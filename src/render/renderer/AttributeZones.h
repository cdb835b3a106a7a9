#pragma once

#include <cstdint>

struct CVector;

/// Masks in the flags of an attribute zone.
namespace ZoneAttribute {
enum Mask : uint32_t {
    Underground = 0x80, ///< The tunnels are seen from here.
};
} // namespace ZoneAttribute

/// Boxes of the map that change how the camera and the renderer behave inside them.
class CAttributeZones {
public:
    static bool IsPlayerSheltered();
    static bool IsCameraSheltered();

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
