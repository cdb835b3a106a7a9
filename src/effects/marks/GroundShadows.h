#pragma once

#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "effects/OwnerKey.h"

#include <cstddef>
#include <cstdint>
#include <span>

class CVehicle;
class CEntity;
class CPed;
class SceneTexture;
struct SunShadowVectors;

enum class ShadowType : uint8_t { Dark = 1, LightPool = 2 };

/// In the order of the shadow texture names.
enum class ShadowTexture : uint8_t {
    Car = 0,
    Ped = 1,
    Heli = 2,
    Bike = 3,
    Plane = 4,
    Explosion = 5,
    Headlight = 6,
    Outline1 = 7,
    Outline2 = 8,
    Outline3 = 9,
    BloodPool = 10,
    WalkSignal = 11,
    LampPost = 12,
};

/// Kinds 3 and 4 use the aircraft texture; 3 keeps its strength at any distance and 4 is drawn bigger.
enum class VehicleShadowKind : uint8_t { Car = 0, Bike = 1, Heli = 2, Plane = 3, BigPlane = 4 };

/// A corner of a projected polygon: texture position, then world position.
struct ShadowVertex {
    float u = 0.0f;
    float v = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

/// Vertices that one projection can produce.
constexpr size_t kShadowVertexArea = 2048;

/// A rectangle that is projected down onto the ground.
struct ShadowShape {
    ShadowType type = ShadowType::Dark;
    SceneTexture* texture = nullptr;
    CVector position;        ///< Its centre.
    CVector2D front;         ///< From the centre to one edge.
    CVector2D side;          ///< From the centre to the next edge.
    RgbaColour colour;       ///< The alpha is the intensity.
    float depth = 0.0f;      ///< How far below the centre it reaches.
    float scale = 1.0f;      ///< First shader parameter.
    float fade = 0.0f;       ///< Second shader parameter.
    bool wideFilter = false; ///< Also falls on buildings that take no ordinary shadows.
    bool secondPass = false; ///< Drawn twice when it has a fade.
};

/// How long a projected shadow is kept.
struct ShadowCaching {
    float drawDistance = 0.0f;  ///< From the camera.
    float moveTolerance = 0.0f; ///< How far its centre may move before it is projected again.
    bool linger = false;        ///< Outlives a frame in which its owner does not renew it.
};

/// Shadows and pools of light on the ground.
class CGroundShadows {
public:
    static void Init();
    /// Lets go of the textures and the cached polygons, at exit.
    static void Shutdown();
    static void UpdateTimed();
    static void UpdateCache();
    static void RenderFrameShadows();
    static void RenderCachedShadows();

    static SceneTexture* GetTexture(ShadowTexture which);

    static SunShadowVectors CalcShadowVectors(const CVector& sunDirection);

    /// Lays the rectangle onto the collision triangles of the buildings below it, as triangles, and returns how many
    /// vertices it wrote. Only whole polygons are written; what does not fit is left out.
    static size_t Project(const ShadowShape& shape, std::span<ShadowVertex> out);

    /// Projects the shape once and keeps it while its owner renews it. False when it falls on nothing.
    static bool StoreShadow(OwnerKey owner, const ShadowShape& shape, const ShadowCaching& caching);
    /// For this frame only.
    static void StoreLightShadow(const ShadowShape& shape);
    /// The sun's shadow of a pole that stands at `offset` in the entity's model.
    static void StorePoleShadow(const CEntity& entity, int lightIndex, const CVector& offset, float height,
                                float width);
    /// Nothing for a hidden or seated ped, or while the time cycle has no shadows.
    static void StorePedShadowIfVisible(const CPed& ped, const SunShadowVectors& sun);
    /// Nothing from 13 units on; fades from 6.5 units.
    static void StorePedShadow(const CPed& ped, const CVector2D& offset, const CVector2D& front, const CVector2D& side);
    static void StoreVehicleShadow(const CVehicle& vehicle, VehicleShadowKind kind);
    /// Sets the type, intensity, depth and filter itself. Skipped more than `behindMargin` behind the camera.
    static void StoreCarLightPool(const CVehicle& vehicle, const ShadowShape& shape, float behindMargin);
    /// A mark that stays, and fades in the last quarter of its life.
    static void AddTimedShadow(const ShadowShape& shape, uint32_t lifetimeMs);
    static void ClearTimedShadows();
    /// The shadows that nearby lamps cast of the player's vehicle.
    static void StorePlayerVehicleLightShadows();
};
