/*
 * Makes the models of four things that are thrown or fired. Each row of a table pairs a model with
 * the function that draws it, the radius of its collision sphere and the animations that come with
 * it. AddProjectileModels runs through the rows, and each mesh is built, shaded for daylight and
 * registered with the level as a definition, a streamed model and a collision shape under one
 * name.
 */
#include "sample/weapons/Projectiles.h"

#include "sample/Level.h"
#include "sample/city/Palette.h"
#include "sample/city/Textures.h"
#include "sample/city/Town.h"
#include "sample/writers/CollisionWriter.h"
#include "sample/writers/DefinitionWriter.h"
#include "sample/writers/Mesh.h"
#include "sample/writers/ModelWriter.h"
#include "streaming/modelinfo/FixedModels.h"

#include <string>

namespace sample::weapons {
namespace {

using city::kIron;
using city::kLeaf;
using city::kOchre;
using city::kSlate;
using city::kStone;

constexpr RgbaColour kOlive{92, 104, 60};
constexpr RgbaColour kBottleGreen{60, 120, 72};
constexpr RgbaColour kRag{214, 200, 170};

struct Projectile {
    int model = 0;
    const char* name = "";
    // Has to be set in every row, because AddProjectile calls it without a check.
    void (*build)(Mesh& mesh) = nullptr;
    float radius = 0.1f;           ///< Of its collision sphere.
    const char* animFile = "null"; ///< The animations of throwing it, which come in with its model.
};

/// A ribbed egg with a lever, about its centre; 0.12 units tall.
void BuildGrenade(Mesh& mesh) {
    mesh.Tint(kOlive).AddTube({{{0.0f, 0.0f, -0.06f}, 0.02f},
                               {{0.0f, 0.0f, -0.045f}, 0.045f},
                               {{0.0f, 0.0f, 0.02f}, 0.05f},
                               {{0.0f, 0.0f, 0.05f}, 0.025f}},
                              8);
    mesh.Tint(kIron).AddBox({-0.012f, -0.012f, 0.05f}, {0.012f, 0.012f, 0.07f});
    mesh.Tint(kStone).AddBox({0.012f, -0.008f, 0.0f}, {0.02f, 0.008f, 0.068f});
}

// The cap stands on the can's top at z 0.06, so the two heights go together.
void BuildTearGas(Mesh& mesh) {
    mesh.Tint(kSlate).AddCylinder({0.0f, 0.0f, -0.07f}, {0.0f, 0.0f, 0.06f}, 0.035f, 8);
    mesh.Tint(kOchre).AddCylinder({0.0f, 0.0f, 0.06f}, {0.0f, 0.0f, 0.075f}, 0.02f, 6);
}

/// A bottle with a burning rag in its neck.
void BuildMolotov(Mesh& mesh) {
    // Each entry is a ring's centre and radius: straight sides up to z 0.03, a shoulder that
    // narrows from 0.035 to 0.014, then a straight neck to 0.1, where the rag begins.
    mesh.Tint(kBottleGreen)
        .AddTube({{{0.0f, 0.0f, -0.11f}, 0.035f},
                  {{0.0f, 0.0f, 0.03f}, 0.035f},
                  {{0.0f, 0.0f, 0.06f}, 0.014f},
                  {{0.0f, 0.0f, 0.1f}, 0.014f}},
                 8);
    mesh.Tint(kRag).AddBox({-0.012f, -0.012f, 0.1f}, {0.012f, 0.012f, 0.14f});
}

/// A finned rocket that points along −y, as its placement has it in flight.
void BuildRocket(Mesh& mesh) {
    mesh.Tint(kStone).AddCylinder({0.0f, 0.25f, 0.0f}, {0.0f, -0.2f, 0.0f}, 0.045f, 8);
    // The nose starts with the body's own radius, 0.045, so that no step shows, and closes to a
    // point at radius 0.
    mesh.Tint(kOchre).AddTube({{{0.0f, -0.2f, 0.0f}, 0.045f}, {{0.0f, -0.32f, 0.0f}, 0.0f}}, 8);
    // Two flat boxes crossed on the axis make the four fins at the tail; each stands 0.11 - 0.045
    // = 0.065 clear of the body.
    mesh.Tint(kLeaf).AddBox({-0.11f, 0.16f, -0.006f}, {0.11f, 0.25f, 0.006f});
    mesh.Tint(kLeaf).AddBox({-0.006f, 0.16f, -0.11f}, {0.006f, 0.25f, 0.11f});
}

// The rocket is not thrown by hand and leaves the animation file at its default, "null".
constexpr Projectile kProjectiles[] = {
    {FixedModel::Grenade, "grenade", BuildGrenade, 0.06f, "grenade"},
    {FixedModel::TearGas, "teargas", BuildTearGas, 0.07f, "grenade"},
    {FixedModel::Molotov, "molotov", BuildMolotov, 0.09f, "grenade"},
    {FixedModel::Rocket, "missile", BuildRocket, 0.08f},
};

void AddProjectile(Level& level, const Projectile& projectile) {
    Mesh mesh{PackedMeshKind::Coloured};
    mesh.Use({city::texture::kPlain});
    projectile.build(mesh);
    // Needs the finished mesh, as it shades the vertices already in it.
    mesh.Shade([](const MeshVertex& vertex) { return city::InDaylight(vertex); });
    const std::string name = projectile.name;
    level.definitions.Add(WeaponDefinition{{projectile.model, name, city::kDictionary}, projectile.animFile});
    level.AddStreamedModel(name, WriteModel(Model::Simple(name, mesh)));
    level.AddCollision(CollisionWriter().Add(name, CollisionShape().AddSphere({}, projectile.radius)).GetBytes());
}

} // namespace

void AddProjectileModels(Level& level) {
    for (const Projectile& projectile : kProjectiles) {
        AddProjectile(level, projectile);
    }
}

} // namespace sample::weapons
