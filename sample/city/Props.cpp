/*
 * Builds street furniture, trees, small items and doors in code and registers them with the level.
 * One table drives it all: each row names a builder, which fills an empty prop with mesh,
 * collision and lights about its origin, and says how far the prop is drawn and how it gives way.
 * The finished prop is written out as a definition, a model and a collision, with light effects
 * and physics where it has them, tied together by name or model number. Origin heights are looked
 * up in the same table, so a builder's lowest point and its row must change together.
 */
#include "sample/city/Props.h"

#include "sample/Level.h"
#include "sample/city/Town.h"
#include "sample/writers/ModelWriter.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace sample::city {
namespace {

/// A prop in the making, about its origin.
struct Prop {
    Prop() { mesh.Use({texture::kPlain}); }

    void Box(const CVector& min, const CVector& max, RgbaColour colour) { mesh.Tint(colour).AddBox(min, max); }
    /// A turned shape through rings of (radius, height).
    void Turn(std::initializer_list<CVector2D> profile, RgbaColour colour, int sides = 6, CVector2D at = {}) {
        // A profile point holds the radius in x and the height in y, so they trade places here.
        // The builders' profiles run from the lowest ring up.
        std::vector<TubeRing> rings;
        for (const CVector2D& ring : profile) {
            rings.push_back({{at, ring.y}, ring.x});
        }
        mesh.Tint(colour).AddTube(rings, sides);
    }
    /// The box stops others; the spheres in it let the prop itself tumble.
    void Solid(const CVector& min, const CVector& max, SurfaceKind surface) {
        const CVector size = max - min;
        // The sphere is as wide as the box's shortest side and is set in by its radius, so that it
        // touches the faces meeting at one corner. The street lamp's box of 0.28 by 0.28 by 6.8
        // gets a radius of 0.14 and centres at heights -3.36 and 3.16.
        const float radius = std::min({size.x, size.y, size.z}) / 2.0f;
        const CVector inset(radius, radius, radius);
        collision.AddBox(min, max, surface).AddSphere(min + inset, radius, surface);
        // In a cube such as the crate both centres coincide, and a second sphere would add
        // nothing.
        if (Distance(min + inset, max - inset) > radius / 2.0f) {
            collision.AddSphere(max - inset, radius, surface);
        }
    }
    void Light(const CVector& position, RgbaColour colour, const ModelLightEffect& light) {
        lights.push_back({.position = position, .colour = colour, .light = light});
    }

    Mesh mesh{PackedMeshKind::Coloured};
    CollisionShape collision;
    std::vector<CModelEffect> lights;
};

constexpr ModelLightEffect Lamp(float coronaSize, float poolSize) {
    return {.coronaDistance = 140.0f,
            .outerRange = 14.0f,
            .coronaSize = coronaSize,
            .innerRange = poolSize,
            .flash = LightFlashKind::SteadyAtNight,
            .wetReflection = 1,
            .shadowIntensity = 70};
}

void BuildStreetLamp(Prop& lamp) {
    lamp.Turn({{0.17f, -3.5f}, {0.09f, -2.4f}, {0.06f, 3.3f}}, kIron, 5);
    lamp.mesh.AddCylinder({0.0f, 0.0f, 3.2f}, {0.0f, 1.5f, 3.6f}, 0.05f, 3);
    lamp.Box({-0.2f, 1.3f, 3.48f}, {0.2f, 2.2f, 3.66f}, kIron);
    // The lit face hangs 0.02 below the head, so that the two don't lie in one plane, and its
    // corners run anticlockwise as seen from below.
    lamp.mesh.Tint(kWhite).AddFace(
        {{-0.16f, 1.4f, 3.46f}, {-0.16f, 2.1f, 3.46f}, {0.16f, 2.1f, 3.46f}, {0.16f, 1.4f, 3.46f}});
    lamp.Solid({-0.14f, -0.14f, -3.5f}, {0.14f, 0.14f, 3.3f}, SurfaceKind::MetalPost);
    lamp.Light({0.0f, 1.75f, 3.3f}, kLamplight.WithAlpha(200), Lamp(1.3f, 8.0f));
}

void BuildLantern(Prop& lamp) {
    lamp.Turn({{0.14f, -2.0f}, {0.06f, -1.2f}, {0.05f, 1.5f}}, kIron, 5);
    lamp.Turn({{0.14f, 1.5f}, {0.26f, 2.0f}}, {255, 244, 206}, 4);
    lamp.Turn({{0.34f, 2.0f}, {0.02f, 2.25f}}, kIron, 4);
    lamp.Solid({-0.12f, -0.12f, -2.0f}, {0.12f, 0.12f, 2.0f}, SurfaceKind::MetalPost);
    lamp.Light({0.0f, 0.0f, 1.75f}, kLamplight.WithAlpha(200), Lamp(1.1f, 6.0f));
}

void BuildBeacon(Prop& beacon) {
    beacon.Turn({{1.3f, 0.0f}, {1.3f, 2.0f}}, {255, 240, 190}, 8);
    beacon.Turn({{1.8f, 2.0f}, {0.05f, 3.4f}}, kOxblood, 8);
    // The box ends at the foot of the roof. It has no spheres, because the beacon has no mass and
    // doesn't tumble.
    beacon.collision.AddBox({-1.2f, -1.2f, 0.0f}, {1.2f, 1.2f, 2.0f}, SurfaceKind::Glass);
    beacon.Light({0.0f, 0.0f, 1.0f}, {255, 244, 210, 255},
                 {.coronaDistance = 400.0f, .coronaSize = 9.0f, .flash = LightFlashKind::SlowBlinkAtNight});
}

// The game lights the lamps and the walk sign, and scatters the pieces, at fixed places about the origin.
constexpr CVector kSignalPostAt{kTrafficLightPostOffset, 0.285f, 0.341f};
constexpr CVector kWalkSignAt{2.856f, 0.982f, -0.361f};
// The arm passes between the two housings: one spans y -0.435 to -0.075, the other 0.425 to 0.785,
// and the arm runs from 0.285 to 0.185.
constexpr CVector kSignalHeadsAt[] = {{-3.7f, -0.255f, 2.868f}, {-3.7f, 0.605f, 2.868f}};
constexpr float kSignalHeadDepth = 0.18f;
constexpr float kSignalLampSpacing = 0.4f;

void BuildSignalPost(Prop& post) {
    post.Turn({{0.16f, -3.35f}, {0.1f, 3.2f}}, kIron, 5);
    post.mesh.AddCylinder({0.0f, 0.0f, 2.9f}, {-6.7f, -0.1f, 2.6f}, 0.07f, 4);
    post.Solid({-0.15f, -0.15f, -3.35f}, {0.15f, 0.15f, 3.2f}, SurfaceKind::MetalPost);
}

void BuildWalkSign(Prop& sign) {
    sign.Box({-0.14f, -0.6f, -0.25f}, {0.14f, 0.32f, 0.3f}, kIron);
    sign.Solid({-0.14f, -0.3f, -0.25f}, {0.14f, 0.3f, 0.3f}, SurfaceKind::MetalFitting);
}

void BuildSignalHead(Prop& head) {
    head.Box({-0.26f, -kSignalHeadDepth, -0.68f}, {0.26f, kSignalHeadDepth, 0.68f}, kOchre);
    float z = kSignalLampSpacing;
    for (const RgbaColour lens : {RgbaColour(90, 24, 20), RgbaColour(96, 66, 16), RgbaColour(20, 74, 40)}) {
        // Each lens goes right through the housing and stands 0.02 proud of it at both ends, so
        // that it shows from front and back.
        const float depth = kSignalHeadDepth + 0.02f;
        head.Box({-0.16f, -depth, z - 0.16f}, {0.16f, depth, z + 0.16f}, lens);
        z -= kSignalLampSpacing;
    }
    head.Solid({-0.26f, -kSignalHeadDepth, -0.68f}, {0.26f, kSignalHeadDepth, 0.68f}, SurfaceKind::MetalFitting);
}

void BuildTrafficLight(Prop& light) {
    const auto add = [&light](void (*build)(Prop&), const CVector& at) {
        Prop piece;
        build(piece);
        // Only the mesh of a piece is kept; its collision is dropped with the piece. That is why
        // the post's box is added again below, and why the heads and the walk sign aren't solid in
        // the whole light.
        light.mesh.Place(CMatrix::Translation(at)).Add(piece.mesh);
    };
    add(BuildSignalPost, kSignalPostAt);
    add(BuildWalkSign, kWalkSignAt);
    // The first head faces -y and the second +y. Their lights sit on these outer faces, 0.02 in
    // front of the lenses, at y -0.475 and 0.825. The effects are stored head by head, from the
    // top lamp down.
    float outwards = -1.0f;
    for (const CVector& head : kSignalHeadsAt) {
        add(BuildSignalHead, head);
        for (const float rise : {kSignalLampSpacing, 0.0f, -kSignalLampSpacing}) {
            light.Light(head + CVector(0.0f, outwards * (kSignalHeadDepth + 0.04f), rise), kWhite,
                        {.flash = LightFlashKind::Off});
        }
        outwards = 1.0f;
    }
    // These corners repeat the box in BuildSignalPost, moved to where the post stands, so a change
    // to one must be made to both.
    light.Solid(kSignalPostAt - CVector(0.15f, 0.15f, 3.35f), kSignalPostAt + CVector(0.15f, 0.15f, 3.2f),
                SurfaceKind::MetalPost);
}

void AddTrunk(Prop& tree, float height) {
    // The texture stays in use for what the caller adds next, so the trunk has to come first for
    // the crown to get the leaves.
    tree.mesh.Use({texture::kLeaves});
    tree.Turn({{0.3f, -0.3f}, {0.18f, height}}, {132, 104, 80}, 5);
    // This is a box alone, without the spheres of Solid, since trees have no mass. The crown gets
    // no collision shape.
    tree.collision.AddBox({-0.25f, -0.25f, 0.0f}, {0.25f, 0.25f, height}, SurfaceKind::Timber);
}

void BuildBroadleaf(Prop& tree, RgbaColour leaves) {
    AddTrunk(tree, 4.0f);
    tree.mesh.Tint(Scaled(leaves, 1.2f)).AddEllipsoid({0.0f, 0.0f, 5.8f}, {2.3f, 2.3f, 2.3f}, 7, 4);
    tree.mesh.Tint(leaves).AddEllipsoid({1.2f, 0.6f, 4.5f}, {1.7f, 1.7f, 1.3f}, 5, 3);
    tree.mesh.Tint(Scaled(leaves, 1.1f)).AddEllipsoid({-1.1f, -0.7f, 4.7f}, {1.7f, 1.7f, 1.4f}, 5, 3);
}

void BuildPine(Prop& tree) {
    AddTrunk(tree, 2.5f);
    // The three skirts overlap in height, 2.2 to 5.2, 4.6 to 7.4 and 7 to 10, so that no gap shows
    // between them; the trunk itself ends at 2.5.
    tree.Turn({{2.6f, 2.2f}, {0.9f, 5.2f}}, kPine, 7);
    tree.Turn({{2.0f, 4.6f}, {0.6f, 7.4f}}, Scaled(kPine, 1.12f), 7);
    tree.Turn({{1.3f, 7.0f}, {0.02f, 10.0f}}, Scaled(kPine, 1.25f), 7);
}

void BuildHydrant(Prop& hydrant) {
    hydrant.Turn({{0.15f, -0.4f}, {0.15f, 0.26f}, {0.04f, 0.4f}}, kOxblood);
    hydrant.Box({-0.25f, -0.06f, 0.04f}, {0.25f, 0.06f, 0.16f}, kChalk);
    hydrant.Solid({-0.16f, -0.16f, -0.4f}, {0.16f, 0.16f, 0.4f}, SurfaceKind::MetalFitting);
}

void BuildBin(Prop& bin) {
    bin.Turn({{0.26f, -0.5f}, {0.32f, 0.36f}}, kPine);
    bin.Turn({{0.35f, 0.36f}, {0.22f, 0.5f}}, kIron);
    bin.Solid({-0.3f, -0.3f, -0.5f}, {0.3f, 0.3f, 0.5f}, SurfaceKind::HollowMetal);
}

void BuildPhoneBox(Prop& box) {
    box.Box({-0.08f, -0.3f, -1.1f}, {0.08f, -0.18f, 0.0f}, kIron);
    box.Box({-0.42f, -0.32f, -0.1f}, {0.42f, -0.2f, 0.95f}, kVerdigris);
    // Each value is the left edge of a panel 0.04 thick, which is why the two differ in size: the
    // panels span -0.46 to -0.42 and 0.42 to 0.46. The legs of the bench and the barrier are
    // placed in the same way.
    for (const float side : {-0.46f, 0.42f}) {
        box.Box({side, -0.32f, -0.1f}, {side + 0.04f, 0.25f, 0.95f}, kDuckEgg);
    }
    box.Box({-0.5f, -0.36f, 0.95f}, {0.5f, 0.32f, 1.12f}, kOchre);
    box.Box({-0.14f, -0.2f, 0.2f}, {0.14f, -0.06f, 0.65f}, kIron);
    box.Solid({-0.45f, -0.32f, -1.1f}, {0.45f, 0.2f, 1.1f}, SurfaceKind::HollowMetal);
}

void BuildPostBox(Prop& box) {
    box.Box({-0.07f, -0.07f, -0.7f}, {0.07f, 0.07f, 0.0f}, kIron);
    box.Box({-0.28f, -0.2f, 0.0f}, {0.28f, 0.2f, 0.7f}, kOchre);
    box.Box({-0.18f, 0.2f, 0.48f}, {0.18f, 0.22f, 0.54f}, kIron);
    box.Solid({-0.26f, -0.2f, -0.7f}, {0.26f, 0.2f, 0.7f}, SurfaceKind::HollowMetal);
}

void BuildBench(Prop& bench) {
    bench.Box({-1.0f, -0.22f, -0.04f}, {1.0f, 0.28f, 0.03f}, kTimber);
    bench.Box({-1.0f, -0.28f, 0.14f}, {1.0f, -0.22f, 0.45f}, kTimber);
    for (const float leg : {-0.85f, 0.78f}) {
        bench.Box({leg, -0.26f, -0.45f}, {leg + 0.07f, 0.24f, 0.15f}, kIron);
    }
    bench.Solid({-1.0f, -0.28f, -0.45f}, {1.0f, 0.28f, 0.3f}, SurfaceKind::ThinWood);
}

void BuildCone(Prop& cone) {
    constexpr RgbaColour kOrange{240, 116, 40};
    cone.Box({-0.22f, -0.22f, -0.3f}, {0.22f, 0.22f, -0.26f}, kOrange);
    cone.Turn({{0.16f, -0.26f}, {0.03f, 0.4f}}, kOrange);
    // The band must be a little wider than the cone under it, whose radius is about 0.109 at the
    // band's foot and 0.079 at its top, or it would vanish inside.
    cone.Turn({{0.115f, 0.0f}, {0.085f, 0.15f}}, kChalk);
    cone.Solid({-0.18f, -0.18f, -0.3f}, {0.18f, 0.18f, 0.35f}, SurfaceKind::Plastic);
}

void BuildBarrier(Prop& barrier) {
    for (int stripe = 0; stripe < 5; ++stripe) {
        // Five stripes of 0.5 fill the beam from -1.25 to 1.25, and the odd number gives both ends
        // the same red.
        const float left = -1.25f + 0.5f * static_cast<float>(stripe);
        barrier.Box({left, -0.04f, 0.2f}, {left + 0.5f, 0.04f, 0.5f}, stripe % 2 == 0 ? kOxblood : kChalk);
    }
    for (const float leg : {-1.1f, 1.02f}) {
        barrier.Box({leg, -0.25f, -0.55f}, {leg + 0.08f, 0.25f, 0.2f}, kStone);
    }
    barrier.Solid({-1.25f, -0.25f, -0.55f}, {1.25f, 0.25f, 0.5f}, SurfaceKind::ThinWood);
}

void BuildCrate(Prop& crate) {
    crate.mesh.Use({texture::kPlanks});
    crate.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Scaled(kTimber, 1.3f));
    crate.Solid({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, SurfaceKind::Crate);
}

/// A fold of green notes with a paper band.
void BuildMoney(Prop& money) {
    money.Box({-0.15f, -0.07f, -0.03f}, {0.15f, 0.07f, 0.03f}, {70, 140, 70});
    // The band stands 0.005 proud of the notes in y and z, so that their faces don't coincide and
    // flicker.
    money.Box({-0.03f, -0.075f, -0.035f}, {0.03f, 0.075f, 0.035f}, {235, 230, 210});
    money.Solid({-0.15f, -0.07f, -0.03f}, {0.15f, 0.07f, 0.03f}, SurfaceKind::Crate);
}

/// A parcel in brown paper, tied with string.
void BuildPackage(Prop& package) {
    package.Box({-0.2f, -0.15f, -0.12f}, {0.2f, 0.15f, 0.12f}, {150, 110, 70});
    package.Box({-0.21f, -0.02f, -0.125f}, {0.21f, 0.02f, 0.125f}, {225, 215, 185});
    package.Box({-0.02f, -0.155f, -0.125f}, {0.02f, 0.155f, 0.125f}, {225, 215, 185});
    package.Solid({-0.2f, -0.15f, -0.12f}, {0.2f, 0.15f, 0.12f}, SurfaceKind::Crate);
}

/// A black block marked in red, so that nobody takes it for a parcel.
void BuildRampageToken(Prop& token) {
    token.Box({-0.18f, -0.18f, -0.18f}, {0.18f, 0.18f, 0.18f}, {30, 30, 30});
    // The red boxes run through the block and come out 0.01 beyond it in y alone, so the mark
    // shows on two opposite sides.
    token.Box({-0.12f, -0.19f, -0.02f}, {0.12f, 0.19f, 0.14f}, {200, 30, 30});
    token.Box({-0.05f, -0.19f, -0.14f}, {0.05f, 0.19f, -0.04f}, {200, 30, 30});
    token.Solid({-0.18f, -0.18f, -0.18f}, {0.18f, 0.18f, 0.18f}, SurfaceKind::Crate);
}

/// A free-standing pane of 2 by 1.2 across x. The game draws it, so its mesh is only a stand-in; its two collision
/// triangles are the pane.
void BuildShopPane(Prop& pane) {
    pane.Box({-1.0f, -0.01f, -0.6f}, {1.0f, 0.01f, 0.6f}, {150, 190, 205});
    pane.collision.AddQuad({-1.0f, 0.0f, -0.6f}, {1.0f, 0.0f, -0.6f}, {1.0f, 0.0f, 0.6f}, {-1.0f, 0.0f, 0.6f},
                           SurfaceKind::Glass);
}

/// Four blades about a hub, hung high over the market; the game turns it.
void BuildMarketFan(Prop& fan) {
    fan.Turn({{0.25f, -0.2f}, {0.25f, 0.2f}}, kIron, 8);
    fan.Box({-1.6f, -0.12f, -0.03f}, {1.6f, 0.12f, 0.03f}, kTimber);
    fan.Box({-0.12f, -1.6f, -0.03f}, {0.12f, 1.6f, 0.03f}, kTimber);
    // Only the hub is solid; the blades, which reach out to 1.6, have no collision shape.
    fan.Solid({-0.3f, -0.3f, -0.2f}, {0.3f, 0.3f, 0.2f}, SurfaceKind::MetalPost);
}

/// A roller door of 8.3 by 4.4 across x, for a garage bay.
void BuildGarageDoor(Prop& door, RgbaColour paint) {
    door.Box({-4.15f, -0.1f, -2.2f}, {4.15f, 0.1f, 2.2f}, paint);
    for (int rib = 0; rib < 8; ++rib) {
        // The ribs' lower edges run from -2 to -2 + 7 * 0.55 = 1.85, so the last rib ends at 1.93,
        // inside the door's 2.2. They stand out on the -y face only.
        const float z = -2.0f + 0.55f * static_cast<float>(rib);
        door.Box({-4.15f, -0.14f, z}, {4.15f, -0.1f, z + 0.08f}, Scaled(paint, 0.8f));
    }
    door.Solid({-4.15f, -0.1f, -2.2f}, {4.15f, 0.1f, 2.2f}, SurfaceKind::HollowMetal);
}

/// How a prop gives way. Without mass it is part of the scenery.
struct Physics {
    // At zero AddProp writes no physics row, and the other values here go unread.
    float mass = 0.0f;
    float turnMass = 0.0f;
    float uprootLimit = 0.0f;
    DamageEffect damage = DamageEffect::None;
    CollisionResponseKind response = CollisionResponseKind::Ordinary;
};

struct PropKind {
    std::string_view name;
    // A plain function pointer lets the table be a constant. Builders that also want a colour are
    // wrapped in a lambda without captures, which converts to one.
    void (*build)(Prop&) = nullptr;
    // How far the origin lies above the prop's foot, such as 3.5 for the street lamp, whose mesh
    // starts at -3.5. The trees have 0 although their trunks start at -0.3, which sinks them a
    // little into the ground.
    float originHeight = 0.0f;
    float drawDistance = 0.0f;
    Physics physics = {};
    ObjectDefinitionFlags flags = {};
};

// Names must be unique, since the lookup takes the first match and what is written for a prop goes
// by its name.
constexpr PropKind kProps[] = {
    {prop::kStreetLamp,
     BuildStreetLamp,
     3.5f,
     100.0f,
     {600.0f, 4000.0f, 400.0f, DamageEffect::None, CollisionResponseKind::Pole}},
    {prop::kLantern,
     BuildLantern,
     2.0f,
     80.0f,
     {300.0f, 900.0f, 200.0f, DamageEffect::None, CollisionResponseKind::Pole}},
    {prop::kTrafficLight,
     BuildTrafficLight,
     3.0f,
     100.0f,
     {700.0f, 5000.0f, 500.0f, DamageEffect::FallApart, CollisionResponseKind::Pole}},
    {"tlight_post", BuildSignalPost, 3.35f, 60.0f},
    {"tlight_walk", BuildWalkSign, 0.25f, 60.0f},
    {"tlight_box1", BuildSignalHead, 0.68f, 60.0f},
    {"tlight_box2", BuildSignalHead, 0.68f, 60.0f},
    {prop::kLimeTree, [](Prop& tree) { BuildBroadleaf(tree, kLeaf); }, 0.0f, 90.0f},
    {prop::kMapleTree,
     [](Prop& tree) {
         BuildBroadleaf(tree, {190, 142, 60});
     },
     0.0f, 90.0f},
    {prop::kPineTree, BuildPine, 0.0f, 90.0f},
    {prop::kBeacon, BuildBeacon, 0.0f, 295.0f},
    {prop::kHydrant, BuildHydrant, 0.4f, 50.0f, {150.0f, 100.0f, 150.0f}},
    {prop::kBin, BuildBin, 0.5f, 50.0f, {25.0f, 20.0f, 0.0f, DamageEffect::None, CollisionResponseKind::Small}},
    // A building, not an object: the pay phones are found among the buildings.
    {prop::kPhoneBox, BuildPhoneBox, 1.1f, 60.0f},
    {prop::kPostBox, BuildPostBox, 0.7f, 50.0f, {120.0f, 100.0f, 100.0f}},
    {prop::kBench, BuildBench, 0.45f, 50.0f, {120.0f, 150.0f, 100.0f, DamageEffect::BrownDebris}},
    {prop::kCone, BuildCone, 0.3f, 50.0f, {8.0f, 8.0f, 0.0f, DamageEffect::None, CollisionResponseKind::Small}},
    {prop::kBarrier, BuildBarrier, 0.55f, 60.0f, {40.0f, 50.0f, 0.0f, DamageEffect::LargeStripedDebris}},
    {prop::kCrate, BuildCrate, 0.5f, 60.0f, {30.0f, 30.0f, 0.0f, DamageEffect::BrownDebris}},
    {prop::kMoney, BuildMoney, 0.03f, 40.0f},
    {prop::kPackage, BuildPackage, 0.12f, 40.0f},
    {prop::kRampageToken, BuildRampageToken, 0.18f, 40.0f},
    // Not immovable, so that a car driven hard into it breaks it; below the limit it only cracks.
    {prop::kShopPane, BuildShopPane, 0.6f, 60.0f, {500.0f, 500.0f, 150.0f}, {ObjectDefinitionFlag::WindowGlass}},
    {prop::kMarketFan, BuildMarketFan, 3.0f, 100.0f},
    {prop::kResprayDoor,
     [](Prop& door) {
         BuildGarageDoor(door, {70, 120, 170});
     },
     2.2f,
     120.0f,
     {ObjectRow::kImmovableMass, ObjectRow::kImmovableMass}},
    {prop::kHideoutDoor,
     [](Prop& door) {
         BuildGarageDoor(door, {95, 110, 80});
     },
     2.2f,
     120.0f,
     {ObjectRow::kImmovableMass, ObjectRow::kImmovableMass}},
};

void AddProp(Level& level, const PropKind& kind) {
    Prop prop;
    kind.build(prop);
    // One pass does two jobs: it gives each vertex its daylight colour and widens the collision's
    // bounds to take it in. It must run before the model and the collision are written. The lime
    // tree's trunk box, for example, ends at 4, but its crown reaches 8.1.
    prop.mesh.Shade([&prop](const MeshVertex& vertex) {
        prop.collision.IncludeInBounds(vertex.position);
        return InDaylight(vertex);
    });

    const std::string name(kind.name);
    const int model = level.definitions.Add(
        ObjectDefinition{{level.NewMapModel(), name, kDictionary}, {kind.drawDistance}, kind.flags});
    level.AddStreamedModel(name, WriteModel(Model::Simple(name, prop.mesh)));
    level.AddCollision(CollisionWriter().Add(name, prop.collision).GetBytes());
    for (const CModelEffect& light : prop.lights) {
        level.definitions.Add(EffectDefinition{model, light, "coronastar", "shad_exp"});
    }
    if (const Physics& physics = kind.physics; physics.mass > 0.0f) {
        level.objects.Add({.model = name,
                           .mass = physics.mass,
                           .turnMass = physics.turnMass,
                           .uprootLimit = physics.uprootLimit,
                           .damageEffect = physics.damage,
                           .response = physics.response});
    }
}

} // namespace

void AddProps(Level& level) {
    for (const PropKind& kind : kProps) {
        AddProp(level, kind);
    }
}

float GetPropOriginHeight(std::string_view name) {
    const PropKind* kind = std::ranges::find(kProps, name, &PropKind::name);
    // An unknown name throws instead of giving 0, because 0 is a real height, that of the trees
    // and the beacon.
    if (kind == std::end(kProps)) {
        throw std::invalid_argument("There is no prop '" + std::string(name) + "'");
    }
    return kind->originHeight;
}

} // namespace sample::city
