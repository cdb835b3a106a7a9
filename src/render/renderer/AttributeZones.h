#pragma once

#include <cstdint>
#include <span>

struct CVector;

/// Masks in the flags of an attribute zone.
namespace ZoneAttribute {
enum Mask : uint32_t {
    CloseCamera = 0x1, ///< The camera keeps near to the player.
    FixedCamera = 0x2, ///< The zone places the camera itself.
    LowRoof = 0x4,
    Sheltered = 0x8, ///< Out of the rain.
    NoPolice = 0x10,
    Underground = 0x80, ///< The tunnels are seen from here.
    PoliceOnFoot = 0x100,
    Echoing = 0x200,
};
} // namespace ZoneAttribute

struct CAttributeZone {
    /// The faces are outside.
    bool Contains(const CVector& point) const;

    int16_t minX = 0;
    int16_t maxX = 0;
    int16_t minY = 0;
    int16_t maxY = 0;
    int16_t minZ = 0;
    int16_t maxZ = 0;
    uint16_t flags = 0; ///< `ZoneAttribute` masks.
    int16_t extra = 0;  ///< The percentage by which crimes count less in it.
};

/// Boxes of the map that change how the game behaves inside them. The flags at the player and at the camera are each
/// refreshed once in eight frames.
class CAttributeZones {
public:
    static constexpr int kMaxZones = 900;

    /// Starts with no zones, or with a copy of those of a game-data snapshot.
    static void Init(std::span<const CAttributeZone> stored = {});
    /// The zones as the level files left them, for a game-data snapshot.
    static std::span<const CAttributeZone> GetZones();
    static void AddZone(float minX, float maxX, float minY, float maxY, float minZ, float maxZ, int flags, int extra);
    static void Update();

    /// The flags of all zones that hold the point. `extra` receives the largest of their extra values.
    static uint32_t GetFlagsAt(const CVector& point, int32_t* extra = nullptr);
    /// The first fixed-camera zone that the player is in, or null.
    static const CAttributeZone* FindPlayerFixedCameraZone();

    static bool IsPlayerInCloseCameraZone() { return (playerFlags & ZoneAttribute::CloseCamera) != 0; }
    static bool IsPlayerInFixedCameraZone() { return (playerFlags & ZoneAttribute::FixedCamera) != 0; }
    static bool IsPlayerUnderLowRoof() { return (playerFlags & ZoneAttribute::LowRoof) != 0; }
    static bool IsPlayerSheltered() { return (playerFlags & ZoneAttribute::Sheltered) != 0; }
    static bool IsPlayerInNoPoliceZone() { return (playerFlags & ZoneAttribute::NoPolice) != 0; }
    static bool IsPlayerInPoliceOnFootZone() { return (playerFlags & ZoneAttribute::PoliceOnFoot) != 0; }
    static bool IsCameraSheltered() { return (cameraFlags & ZoneAttribute::Sheltered) != 0; }
    static bool IsCameraInEchoingZone() { return (cameraFlags & ZoneAttribute::Echoing) != 0; }
    static int32_t GetPlayerExtra() { return playerExtra; }

    static inline bool cameraOverChannel = false; ///< Within a strip of the map that has ambient sound of its own.

private:
    static void SetMarkedEntitiesVisible(bool visible);

    static inline uint32_t playerFlags = 0;
    static inline uint32_t cameraFlags = 0;
    static inline int32_t playerExtra = 0;
    static inline bool wasAboveGround = false; ///< False at the start, so that the first refresh up here acts.
};
