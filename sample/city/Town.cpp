/*
 * Divides the town into sites, gathers meshes and collision in them, and turns each site into
 * models for the level. The Town constructor makes the sites in a fixed order, and SiteAt computes
 * an index from that order. Builders then lay ground or work through Mason, which picks the site
 * at its position and converts its own coordinates to that site's. Complete comes last: it bakes
 * light into the vertex colours and writes the models, so shapes added afterwards would be missing
 * from them.
 */
#include "sample/city/Town.h"

#include "base/Convert.h"
#include "base/StringUtil.h"
#include "sample/Level.h"
#include "sample/city/Props.h"
#include "sample/writers/ModelWriter.h"

#include <algorithm>
#include <cmath>

namespace sample::city {
namespace {

constexpr const char* kCollisionArea = "town";
constexpr const char* kDistrictCollisionArea = "gullhaven";
/// The bridge is cut into spans, so that each is drawn in detail only near by. Its collision stays in memory, because
/// the player is on it while one level gives way to the other. The town keeps its end, under the railway.
constexpr CRect2D kBridgeSites{kDistrictIsland.right - 10.0f, kBridgeRow - kBuildingLine, 714.0f,
                               kBridgeRow + kBuildingLine};
constexpr float kBridgeSpan = 51.0f;
constexpr float kShellDistance = 100.0f;
constexpr float kDistantShellDistance = 1200.0f;
constexpr float kTrimDistance = 70.0f;
constexpr float kNearLightsDistance = 70.0f;
constexpr float kLightsDistance = 220.0f;
constexpr float kHarbourMiddle = kIsland.top - 15.0f;
constexpr float kSmallestDistantWall = 22.0f; ///< Square units.
constexpr ShownHours kLitHours{19, 6};

// Finds the span between neighbouring lines that holds the coordinate. The outer lines are left
// out of the search, so a point beyond them falls into the first or last span. With lines at 0,
// 100, 200 and 300, both 100 and 150 give 1, and -20 gives 0. The lines must ascend.
template <size_t Count>
size_t SpanAt(const std::array<float, Count>& lines, float coordinate) {
    return static_cast<size_t>(std::upper_bound(lines.begin() + 1, lines.end() - 1, coordinate) - lines.begin() - 1);
}

float WholeRepeats(float length, float repeat) {
    return std::max(std::round(length / repeat), 1.0f);
}

/// Undersides, kerbs and the like.
bool IsLostInDistance(const MeshStrip& strip) {
    const std::vector<MeshVertex>& corners = strip.vertices;
    if (corners.size() != 4) {
        return false;
    }
    // The cross product of two vectors from one corner is the whole area of a rectangle. An
    // upright face of 0.2 by 100 has 20 square units and is dropped; one of 4 by 6 has 24 and
    // stays.
    const float area =
        CrossProduct(corners[1].position - corners[0].position, corners[2].position - corners[0].position).Length();
    return corners[0].normal.z < -0.9f || (corners[0].normal.z == 0.0f && area < kSmallestDistantWall);
}

/// The shell in few draws: walls with windows share one texture, and all else is plain colour.
Mesh SimplifyForDistance(const Mesh& shell) {
    Mesh distant(PackedMeshKind::Coloured);
    distant.materials = {{texture::kPlain}, {texture::kPlasterBay}, {texture::kOfficeBay}};
    for (MeshStrip strip : shell.strips) {
        if (IsLostInDistance(strip)) {
            continue;
        }
        const StandIn standIn = GetStandIn(shell.materials[strip.material].texture);
        // The index is looked up in the list above, so GetStandIn must answer with one of those
        // three textures; another would give 3, past the end.
        strip.material = static_cast<size_t>(std::ranges::find(distant.materials, standIn.texture, &Material::texture) -
                                             distant.materials.begin());
        for (MeshVertex& vertex : strip.vertices) {
            vertex.colour = Filtered(vertex.colour, standIn.tint);
        }
        distant.strips.push_back(std::move(strip));
    }
    return distant;
}

/// The night's dim light falls on the glow too, so from near by it is laid on twice.
Model MakeLights(const Mesh& lights) {
    Model model("lights");
    // The nearer part holds the panes twice. Mason leaves the last pane's placement set on this
    // mesh, so the copy's is cleared before the second set, already in site coordinates, is added.
    model.AddPart("lights_l0", Mesh(lights).Place({}).Add(lights));
    model.AddPart("lights_l1", lights);
    return model;
}

/// Walls are darker at their foot, which stands in for the light that the street keeps from them.
void BakeLight(Mesh& mesh, const CVector& origin) {
    // Vertices are relative to the site, so the origin is added before they are compared with the
    // ground. Colours change in place: a second call would darken the mesh again.
    mesh.Shade([&origin](const MeshVertex& vertex) {
        const bool atFoot =
            vertex.normal.z < 0.5f && origin.z + vertex.position.z < GroundHeight(origin.y + vertex.position.y) + 0.5f;
        return Scaled(InDaylight(vertex), atFoot ? 0.8f : 1.0f);
    });
}

void AddModel(Level& level, const Site& site, const std::string& name, const Bytes& file, ObjectDefinition definition,
              const CollisionShape& collision) {
    definition.id = {level.NewMapModel(), name, kDictionary};
    level.placements.Add(Placement{level.definitions.Add(definition), site.origin});
    level.AddStreamedModel(name, file);
    const Bytes records = CollisionWriter().Add(name, collision).GetBytes();
    if (site.collisionArea != nullptr) {
        level.AddStreamedCollision(site.collisionArea, records);
    } else {
        level.AddCollision(records);
    }
}

size_t CountBridgeSites() {
    return static_cast<size_t>(std::ceil(kBridgeSites.Width() / kBridgeSpan));
}

// The light is baked first, so that the distant copy made from the shell inherits it. Only the
// near shell carries the real collision; the other models get its bounds alone, so that nothing is
// solid twice. Trim and lights are left out when empty.
void AddSite(Level& level, Site& site, const std::string& number) {
    CollisionShape boundsOnly;
    const CBox3D bounds = site.collision.GetBoundingBox();
    boundsOnly.IncludeInBounds(bounds.min).IncludeInBounds(bounds.max);
    const auto write = [](Mesh mesh) { return WriteModel(Model::Simple("site", std::move(mesh))); };
    BakeLight(site.shell, site.origin);
    BakeLight(site.trim, site.origin);

    // The game pairs a model with its distant stand-in by all but the first three letters of their names.
    AddModel(level, site, "twn_site" + number, write(site.shell), {.drawDistances = {kShellDistance}}, site.collision);
    AddModel(level, site, "far_site" + number, write(SimplifyForDistance(site.shell)),
             {.drawDistances = {kDistantShellDistance}}, boundsOnly);
    if (!site.trim.strips.empty()) {
        AddModel(level, site, "twn_trim" + number, write(site.trim), {.drawDistances = {kTrimDistance}}, boundsOnly);
    }
    if (!site.lights.strips.empty()) {
        ObjectDefinition lights{.drawDistances = {kNearLightsDistance, kLightsDistance}, .hours = kLitHours};
        lights.flags.Set(ObjectDefinitionFlag::Additive);
        AddModel(level, site, "twn_glow" + number, WriteModel(MakeLights(site.lights)), lights, boundsOnly);
    }
}

} // namespace

// SiteAt depends on this order: town blocks row by row, one harbour site for each column, district
// blocks, bridge spans. Each Mason holds a reference to its site, so the vector must not grow
// after construction.
Town::Town(Level& level) : level(level) {
    const auto addSite = [this](CVector2D centre, const char* area) {
        Site& site = sites.emplace_back();
        site.origin = OnRoad(centre);
        site.collisionArea = area;
    };
    for (const city::Block& block : ListBlocks()) {
        addSite(block.plot.Centre(), kCollisionArea);
    }
    for (int column = 0; column < kBlocksAcross; ++column) {
        addSite({(kColumns[column] + kColumns[column + 1]) / 2.0f, kHarbourMiddle}, kCollisionArea);
    }
    firstDistrictSite = sites.size();
    for (const city::Block& block : ListBlocks(kDistrictPlan)) {
        addSite(block.plot.Centre(), kDistrictCollisionArea);
    }
    firstBridgeSite = sites.size();
    for (size_t span = 0; span < CountBridgeSites(); ++span) {
        addSite({kBridgeSites.left + kBridgeSpan * (static_cast<float>(span) + 0.5f), kBridgeRow}, nullptr);
    }
}

// The bridge is asked first, because its rectangle begins 10 units inside the district's east edge
// and would otherwise lose that part to the district.
Site& Town::SiteAt(CVector2D point) {
    if (kBridgeSites.Contains(point.x, point.y)) {
        const auto span = static_cast<size_t>((point.x - kBridgeSites.left) / kBridgeSpan);
        // A point on the far edge of an exactly divided bridge would give one span too many, hence
        // the limit.
        return sites[firstBridgeSite + std::min(span, CountBridgeSites() - 1)];
    }
    if (point.x <= kDistrictIsland.right) {
        const size_t row = SpanAt(kDistrictRows, point.y);
        return sites[firstDistrictSite + row * kDistrictPlan.BlocksAcross() + SpanAt(kDistrictColumns, point.x)];
    }
    // The harbour's sites follow the last row of blocks.
    const size_t row = point.y < kRows.front() - kBuildingLine ? kBlocksUp : SpanAt(kRows, point.y);
    return sites[row * kBlocksAcross + SpanAt(kColumns, point.x)];
}

void Town::Lay(const CRect2D& area, const Ground& ground) {
    LayPatch(area, ground, Compass::North, WholeRepeats(area.Width(), ground.finish.repeat));
}

void Town::LayRoad(const CRect2D& area, const Ground& ground, Compass direction) {
    LayPatch(area, ground, direction, 1.0f);
}

// Cuts the area where the slope changes, so that each piece is one flat quad, and gives each piece
// to the site at its own centre. The map gets a single patch for the whole area.
void Town::LayPatch(const CRect2D& area, const Ground& ground, Compass direction, float repeatsAcross) {
    map.push_back({area, ground.onMap});
    const std::vector<float> breaks = SlopeBreaks(area.top, area.bottom);
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        const CVector centre(area.Centre().x, (breaks[i] + breaks[i + 1]) / 2.0f, 0.0f);
        const auto corner = [&](float x, float y) { return CVector(x, y, GroundHeight(y) + ground.lift) - centre; };
        std::array corners = {corner(area.left, breaks[i]), corner(area.right, breaks[i]),
                              corner(area.right, breaks[i + 1]), corner(area.left, breaks[i + 1])};
        // The corners start in the south-west and run anticlockwise, and the texture's length goes
        // from the second to the third: northwards when nothing is rotated, westwards after one
        // step.
        std::rotate(corners.begin(), corners.begin() + ToUnderlying(direction), corners.end());

        Mason mason(*this, centre);
        const float repeatsAlong = WholeRepeats(Distance(corners[1], corners[2]), ground.finish.repeat);
        mason.Shell(ground.finish)
            .MapTo({{}, {repeatsAcross, repeatsAlong}})
            .AddQuad(corners[0], corners[1], corners[2], corners[3]);
        mason.CollideQuad(corners, ground.surface);
    }
}

void Town::Put(std::string_view prop, CVector2D point, float heading, float lift) {
    const CVector position = OnPavement(point) + CVector(0.0f, 0.0f, lift + GetPropOriginHeight(prop));
    level.placements.Add(Placement{level.GetModel(prop), position, heading});
}

void Town::Complete() {
    for (size_t i = 0; i < sites.size(); ++i) {
        AddSite(level, sites[i], FormatString("%02zu", i));
    }
}

// The local axes are right, forward and up. For a mason facing south, +x points west and +y south.
// All that it builds goes to the one site at its position, even where it reaches over the edge.
Mason::Mason(Town& town, const CVector& position, Compass forward)
    : town(town), site(town.SiteAt(position.XY())),
      toSite({DirectionOf(TurnLeft(forward, -1)), 0.0f}, {DirectionOf(forward), 0.0f}, {0.0f, 0.0f, 1.0f},
             position - site.origin) {}

Mesh& Mason::Prepare(Mesh& mesh, const Finish& finish) const {
    return mesh.Use({finish.texture}).Tint(finish.tint).Tile(finish.repeat, finish.repeat).Place(toSite);
}

void Mason::Block(const CVector& min, const CVector& max, const Finish& finish, SurfaceKind surface) {
    Shell(finish).AddBox(min, max);
    Collide(min, max, surface);
}

// A turn can swap the corners: facing south, x from -1 to 1 and y from 0 to 5 become 1 to -1 and 0
// to -5, which Between puts in order. Heights are not sorted, so min must be the lower.
void Mason::Collide(const CVector& min, const CVector& max, SurfaceKind surface) {
    const CVector a = toSite.TransformPoint(min);
    const CVector b = toSite.TransformPoint(max);
    const CRect2D base = Between(a.XY(), b.XY());
    site.collision.AddBox({base.left, base.top, a.z}, {base.right, base.bottom, b.z}, surface);
}

void Mason::CollideQuad(const std::array<CVector, 4>& corners, SurfaceKind surface) {
    const auto at = [&](size_t index) { return toSite.TransformPoint(corners[index]); };
    // The corners are handed over backwards, as collision quads take the opposite winding to a
    // mesh's.
    site.collision.AddQuad(at(3), at(2), at(1), at(0), surface);
}

void Mason::Glow(const CVector& from, const CVector& to, RgbaColour colour, const UvRect& area) {
    Mesh& mesh = Prepare(site.lights, {texture::kWindowGlow, colour}).MapTo(area);
    mesh.AddQuad(from, {to.XY(), from.z}, to, {from.XY(), to.z});
}

void Mason::MarkOnMap(CVector2D min, CVector2D max, RgbaColour colour) {
    town.map.push_back({Between(ToWorld(min), ToWorld(max)), colour});
}

CVector2D Mason::ToWorld(CVector2D point) const {
    return (toSite.TransformPoint({point, 0.0f}) + site.origin).XY();
}

// The normal decides the light: a north wall gets 0.84 - 0.17 = 0.67, an east wall 0.73, a west
// wall 0.95, and a flat roof 1.04, which is capped at 1.
RgbaColour InDaylight(const MeshVertex& vertex) {
    const CVector& normal = vertex.normal;
    const float light = 0.84f + 0.2f * normal.z - 0.11f * normal.x - 0.17f * normal.y;
    return Scaled(vertex.colour, std::min(light, 1.0f));
}

} // namespace sample::city
