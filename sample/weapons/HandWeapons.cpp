/*
 * Makes the weapons that a person holds, from a table with a row for each. A row either names a
 * function that draws its weapon from boxes and cylinders or gives the measurements of a gun, from
 * which one shared routine draws it. AddHandWeaponModels walks the table, and each row's mesh is
 * built, shaded for daylight, and then handed to the level as a definition, a streamed model and a
 * collision shape, all three under the same name.
 */
#include "sample/weapons/HandWeapons.h"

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
using city::kOchre;
using city::kSlate;
using city::kStone;
using city::kTimber;

constexpr RgbaColour kGunMetal{44, 48, 52};
constexpr RgbaColour kBlade{206, 210, 214};
constexpr RgbaColour kRed{186, 52, 40};
// Also the default furniture of a GunShape, so a change here recolours the knife's and sword's
// handles along with the grips of the guns that name no other colour.
constexpr RgbaColour kGrip{70, 52, 40};

// Every weapon lies along +x from the hand, which holds it at the origin; z is up.

/// A firearm drawn from a few numbers, lengths in units.
struct GunShape {
    float body = 0.18f;       ///< Length of the receiver ahead of the hand.
    float bodyHeight = 0.05f; ///< Its height.
    float barrel = 0.08f;     ///< Length of the barrel beyond the receiver.
    float bore = 0.012f;      ///< Barrel radius.
    float stock = 0.0f;       ///< Length of the stock behind the hand; 0 for none.
    // It hangs between x 0.05 and 0.085, so a gun that has one needs a body longer than 0.085 to
    // cover its top.
    float magazine = 0.0f;    ///< Depth of the magazine under the receiver; 0 for none.
    // No row of the table sets it, so the guns drawn from numbers share this colour.
    RgbaColour metal = kGunMetal;
    RgbaColour furniture = kGrip; ///< Grip and stock.
};

// Builds outwards from the hand: the grip hangs below the origin, the receiver sits on top of it
// from x -0.03 to `body`, and the barrel carries on from there. The marksman's rifle, with body
// 0.3, barrel 0.3 and stock 0.25, thus runs from -0.28 at the butt to 0.6 at the muzzle.
void BuildGun(Mesh& mesh, const GunShape& gun) {
    // The barrel's axis lies at half the receiver's height: 0.0275 for the revolver, whose body is
    // 0.055 high.
    const float half = gun.bodyHeight * 0.5f;
    mesh.Tint(gun.furniture).AddBox({-0.02f, -0.012f, -0.09f}, {0.02f, 0.012f, 0.0f});
    mesh.Tint(gun.metal).AddBox({-0.03f, -0.015f, 0.0f}, {gun.body, 0.015f, gun.bodyHeight});
    mesh.Tint(gun.metal).AddCylinder({gun.body, 0.0f, half}, {gun.body + gun.barrel, 0.0f, half}, gun.bore, 6);
    if (gun.stock > 0.0f) {
        // Starts at the receiver's back face, x -0.03, and is level with its top but drops 0.04
        // below its underside.
        mesh.Tint(gun.furniture).AddBox({-0.03f - gun.stock, -0.013f, -0.04f}, {-0.03f, 0.013f, gun.bodyHeight});
    }
    if (gun.magazine > 0.0f) {
        mesh.Tint(gun.metal).AddBox({0.05f, -0.01f, -gun.magazine}, {0.085f, 0.01f, 0.0f});
    }
}

void BuildKnuckles(Mesh& mesh) {
    mesh.Tint(kOchre).AddBox({-0.01f, -0.045f, -0.015f}, {0.02f, 0.045f, 0.015f});
}

// The second cylinder is the side handle, which sticks out along +y from the shaft at the hand
// itself.
void BuildNightStick(Mesh& mesh) {
    mesh.Tint(kIron).AddCylinder({-0.1f, 0.0f, 0.0f}, {0.55f, 0.0f, 0.0f}, 0.018f, 6);
    mesh.Tint(kIron).AddCylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.12f, 0.0f}, 0.015f, 6);
}

void BuildKnife(Mesh& mesh) {
    mesh.Tint(kGrip).AddBox({-0.06f, -0.012f, -0.012f}, {0.05f, 0.012f, 0.012f});
    mesh.Tint(kBlade).AddBox({0.05f, -0.003f, -0.015f}, {0.22f, 0.003f, 0.02f});
}

// Handle, guard and blade meet end to end at x 0.1 and 0.115, so lengthening one means moving
// those ahead of it.
void BuildKatana(Mesh& mesh) {
    mesh.Tint(kGrip).AddBox({-0.12f, -0.014f, -0.014f}, {0.1f, 0.014f, 0.014f});
    mesh.Tint(kOchre).AddBox({0.1f, -0.035f, -0.035f}, {0.115f, 0.035f, 0.035f});
    mesh.Tint(kBlade).AddBox({0.115f, -0.003f, -0.012f}, {0.95f, 0.003f, 0.022f});
}

void BuildChainsaw(Mesh& mesh) {
    mesh.Tint(kRed).AddBox({-0.12f, -0.07f, -0.05f}, {0.15f, 0.07f, 0.12f});
    mesh.Tint(kBlade).AddBox({0.15f, -0.01f, -0.02f}, {0.65f, 0.01f, 0.07f});
    mesh.Tint(kIron).AddBox({-0.05f, -0.015f, 0.12f}, {0.05f, 0.015f, 0.18f});
}

void BuildLauncher(Mesh& mesh) {
    mesh.Tint(city::kPine).AddCylinder({-0.45f, 0.0f, 0.12f}, {0.55f, 0.0f, 0.12f}, 0.06f, 8);
    // The tube's axis is 0.12 up and its radius 0.06, which puts its underside at 0.06; the grip
    // goes on to 0.07 so that it ends inside the tube and leaves no gap.
    mesh.Tint(kGrip).AddBox({-0.02f, -0.012f, -0.09f}, {0.02f, 0.012f, 0.07f});
}

// Tank and nozzle share an axis 0.06 above the hand. As the tank's radius is also 0.06, its
// underside just touches the top of the grip at z 0.
void BuildFlameThrower(Mesh& mesh) {
    mesh.Tint(kRed).AddCylinder({-0.3f, 0.0f, 0.06f}, {0.1f, 0.0f, 0.06f}, 0.06f, 8);
    mesh.Tint(kIron).AddCylinder({0.1f, 0.0f, 0.06f}, {0.45f, 0.0f, 0.06f}, 0.02f, 6);
    mesh.Tint(kGrip).AddBox({-0.02f, -0.012f, -0.09f}, {0.02f, 0.012f, 0.0f});
}

// Only the body and the grip: the barrels are a model of their own, drawn by BuildMinigunBarrels.
void BuildMinigun(Mesh& mesh) {
    mesh.Tint(kSlate).AddBox({-0.25f, -0.07f, -0.02f}, {0.15f, 0.07f, 0.12f});
    mesh.Tint(kGrip).AddBox({-0.02f, -0.012f, -0.09f}, {0.02f, 0.012f, 0.0f});
}

// Measured from the same hand origin as BuildMinigun, so that the two models fit together when
// they are placed alike. The barrels start at x 0.15, the body's front face, and stand 0.03 to
// either side of the body's middle, y 0 and z 0.05. Move the body and these have to follow.
void BuildMinigunBarrels(Mesh& mesh) {
    for (const float y : {-0.03f, 0.03f}) {
        for (const float z : {0.02f, 0.08f}) {
            mesh.Tint(kGunMetal).AddCylinder({0.15f, y, z}, {0.7f, y, z}, 0.012f, 5);
        }
    }
}

void BuildDetonator(Mesh& mesh) {
    mesh.Tint(kStone).AddBox({-0.03f, -0.025f, -0.04f}, {0.05f, 0.025f, 0.04f});
    mesh.Tint(kRed).AddCylinder({0.0f, 0.0f, 0.04f}, {0.0f, 0.0f, 0.06f}, 0.012f, 6);
    mesh.Tint(kIron).AddCylinder({0.04f, 0.0f, 0.04f}, {0.04f, 0.0f, 0.16f}, 0.003f, 4);
}

void BuildCamera(Mesh& mesh) {
    mesh.Tint(kIron).AddBox({-0.03f, -0.06f, -0.02f}, {0.03f, 0.06f, 0.06f});
    mesh.Tint(kSlate).AddCylinder({0.03f, 0.0f, 0.02f}, {0.09f, 0.0f, 0.02f}, 0.025f, 8);
}

struct HandWeapon {
    int model = 0;
    // Ties together the definition, the streamed model and the collision, so it has to differ from
    // row to row.
    const char* name = "";
    /// The file of the animations that the weapon is used with, which comes in with its model; "null" for none.
    const char* animFile = "null";
    // Draws the weapon into the mesh it is given; null chooses BuildGun with the numbers in `gun`.
    void (*build)(Mesh& mesh) = nullptr;
    GunShape gun = {}; ///< Used when `build` is null.
};

// A gun's row lists just the numbers that differ from GunShape's defaults, and must list them in
// the order in which the struct declares them. The pistol's empty braces keep them all, which puts
// its muzzle at 0.18 + 0.08 = 0.26. Names and animation files are separate columns: "rifle" is the
// assault rifle's name and also the animation file that both it and the carbine use.
const HandWeapon kHandWeapons[] = {
    {FixedModel::BrassKnuckles, "knuckles", "null", BuildKnuckles},
    {FixedModel::NightStick, "baton", "baseball", BuildNightStick},
    {FixedModel::Knife, "blade", "knife", BuildKnife},
    {FixedModel::Sword, "sword", "knife", BuildKatana},
    {FixedModel::Chainsaw, "chainsaw", "chainsaw", BuildChainsaw},
    {FixedModel::Pistol, "pistol", "colt45", nullptr, {}},
    {FixedModel::Revolver,
     "revolver",
     "python",
     nullptr,
     {.body = 0.14f, .bodyHeight = 0.055f, .barrel = 0.14f, .bore = 0.014f}},
    {FixedModel::MarksmanRifle,
     "carbine",
     "rifle",
     nullptr,
     {.body = 0.3f, .barrel = 0.3f, .stock = 0.25f, .magazine = 0.08f, .furniture = kTimber}},
    {FixedModel::PumpShotgun,
     "pumpgun",
     "shotgun",
     nullptr,
     {.body = 0.3f, .barrel = 0.4f, .bore = 0.016f, .stock = 0.28f, .furniture = kTimber}},
    {FixedModel::CombatShotgun,
     "combatgun",
     "shotgun",
     nullptr,
     {.body = 0.35f, .bodyHeight = 0.06f, .barrel = 0.3f, .bore = 0.016f, .stock = 0.25f}},
    {FixedModel::StubbyShotgun,
     "sawnoff",
     "buddy",
     nullptr,
     {.body = 0.2f, .barrel = 0.2f, .bore = 0.018f, .furniture = kTimber}},
    {FixedModel::AssaultRifle,
     "rifle",
     "rifle",
     nullptr,
     {.body = 0.35f, .barrel = 0.3f, .stock = 0.25f, .magazine = 0.1f}},
    {FixedModel::MachinePistol, "machpistol", "tec", nullptr, {.body = 0.2f, .barrel = 0.05f, .magazine = 0.12f}},
    {FixedModel::SilencedSubmachineGun,
     "quietsmg",
     "uzi",
     nullptr,
     {.body = 0.16f, .barrel = 0.16f, .bore = 0.02f, .magazine = 0.1f}},
    {FixedModel::SubmachineGun, "smg", "uzi", nullptr, {.body = 0.2f, .barrel = 0.05f, .magazine = 0.1f}},
    {FixedModel::SniperRifle,
     "sniper",
     "sniper",
     nullptr,
     {.body = 0.4f, .barrel = 0.45f, .stock = 0.3f, .furniture = kTimber}},
    {FixedModel::LaserSniperRifle, "lasersniper", "sniper", nullptr, {.body = 0.4f, .barrel = 0.45f, .stock = 0.3f}},
    {FixedModel::RocketLauncher, "launcher", "rocketla", BuildLauncher},
    {FixedModel::FlameThrower, "flamer", "flame", BuildFlameThrower},
    {FixedModel::Minigun, "minigun", "m60", BuildMinigun},
    {FixedModel::MinigunBarrels, "minigunbarrel", "null", BuildMinigunBarrels},
    {FixedModel::Detonator, "detonator", "null", BuildDetonator},
    {FixedModel::PhotoCamera, "camera", "null", BuildCamera},
};

void AddHandWeapon(Level& level, const HandWeapon& weapon) {
    Mesh mesh{PackedMeshKind::Coloured};
    mesh.Use({city::texture::kPlain});
    if (weapon.build != nullptr) {
        weapon.build(mesh);
    } else {
        BuildGun(mesh, weapon.gun);
    }
    // Comes after the building, since it works on the vertices that the mesh has by then.
    mesh.Shade([](const MeshVertex& vertex) { return city::InDaylight(vertex); });
    const std::string name = weapon.name;
    level.definitions.Add(WeaponDefinition{{weapon.model, name, city::kDictionary}, weapon.animFile});
    level.AddStreamedModel(name, WriteModel(Model::Simple(name, mesh)));
    // One sphere serves for every weapon, whatever its length: it reaches from x -0.05 to 0.25.
    level.AddCollision(CollisionWriter().Add(name, CollisionShape().AddSphere({0.1f, 0.0f, 0.0f}, 0.15f)).GetBytes());
}

} // namespace

// A new weapon needs only a row in kHandWeapons, as the loop takes in the whole table.
void AddHandWeaponModels(Level& level) {
    for (const HandWeapon& weapon : kHandWeapons) {
        AddHandWeapon(level, weapon);
    }
}

} // namespace sample::weapons
