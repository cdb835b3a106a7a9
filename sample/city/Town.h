#pragma once

#include "sample/city/Palette.h"
#include "sample/city/Plan.h"
#include "sample/city/Textures.h"
#include "sample/writers/CollisionWriter.h"
#include "sample/writers/Mesh.h"

#include <string_view>
#include <vector>

namespace sample::city {

/// What a face is covered with.
struct Finish {
    const char* texture = texture::kPlain;
    RgbaColour tint = kWhite;
    float repeat = 4.0f; ///< Units to one repeat of the texture.
};

/// A kind of ground.
struct Ground {
    Finish finish;
    SurfaceKind surface = SurfaceKind::Pavement;
    RgbaColour onMap;
    float lift = kKerbHeight; ///< Above the roads.
};

constexpr RgbaColour kMapLand{198, 192, 176};
constexpr RgbaColour kMapBuilding{160, 150, 136};
constexpr RgbaColour kMapRoad{66, 70, 80};

constexpr Ground kPavement{{texture::kPaving}, SurfaceKind::Pavement, kMapLand};
constexpr Ground kSetts{{texture::kPaving, {240, 222, 206}, 2.5f}, SurfaceKind::Pavement, {214, 196, 168}};
constexpr Ground kLawn{{texture::kGrass, kWhite, 6.0f}, SurfaceKind::Grass, {126, 168, 100}};
constexpr Ground kGravel{{texture::kLeaves, {250, 226, 180}, 2.0f}, SurfaceKind::Gravel, {214, 196, 168}};
constexpr Ground kHardstanding{{texture::kAsphalt, kWhite, 8.0f}, SurfaceKind::Road, {176, 174, 168}};

/// A block with the streets beside it, or a stretch of harbour: the unit in which the town is drawn and collided with.
struct Site {
    CVector origin;
    const char* collisionArea = nullptr;   ///< Without one its collision is in memory all the time.
    Mesh shell{PackedMeshKind::Coloured};  ///< Seen from any distance.
    Mesh trim{PackedMeshKind::Coloured};   ///< Seen from near by.
    Mesh lights{PackedMeshKind::Coloured}; ///< Added to the picture at night.
    CollisionShape collision;
};

struct MapPatch {
    CRect2D area;
    RgbaColour colour;
};

/// The town in the making.
class Town {
public:
    explicit Town(Level& level);

    Site& SiteAt(CVector2D point);

    /// Ground that follows the slope, with its collision and its patch on the map.
    void Lay(const CRect2D& area, const Ground& ground);
    /// The same with a texture that is as wide as the area and runs in that direction.
    void LayRoad(const CRect2D& area, const Ground& ground, Compass direction);
    /// Stands a prop on the pavement, or that far above it.
    void Put(std::string_view prop, CVector2D point, float heading = 0.0f, float lift = 0.0f);

    /// Hands the sites to the level as models.
    void Complete();

    Dice dice{7};
    std::vector<MapPatch> map; ///< Later patches cover earlier ones.

private:
    void LayPatch(const CRect2D& area, const Ground& ground, Compass direction, float repeatsAcross);

    Level& level;
    std::vector<Site> sites;
    size_t firstDistrictSite = 0;
    size_t firstBridgeSite = 0;
};

/// Builds in a space of its own: the origin is on the ground, and +y points in one of the four directions.
class Mason {
public:
    Mason(Town& town, const CVector& position, Compass forward = Compass::North);

    // The site's meshes, with the brush set.
    Mesh& Shell(const Finish& finish) { return Prepare(site.shell, finish); }
    Mesh& Trim(const Finish& finish) { return Prepare(site.trim, finish); }

    /// A box that is seen from afar and stops things.
    void Block(const CVector& min, const CVector& max, const Finish& finish,
               SurfaceKind surface = SurfaceKind::Default);
    void Collide(const CVector& min, const CVector& max, SurfaceKind surface = SurfaceKind::Default);
    /// The corners run anticlockwise seen from the front, like a mesh's.
    void CollideQuad(const std::array<CVector, 4>& corners, SurfaceKind surface = SurfaceKind::Default);
    /// A pane that shines at night, from its bottom left corner to its top right.
    void Glow(const CVector& from, const CVector& to, RgbaColour colour, const UvRect& area = {});
    void MarkOnMap(CVector2D min, CVector2D max, RgbaColour colour = kMapBuilding);

    CVector2D ToWorld(CVector2D point) const;

    Town& town;

private:
    Mesh& Prepare(Mesh& mesh, const Finish& finish) const;

    Site& site;
    CMatrix toSite;
};

/// The vertex's colour in daylight from the south-west.
RgbaColour InDaylight(const MeshVertex& vertex);

} // namespace sample::city
