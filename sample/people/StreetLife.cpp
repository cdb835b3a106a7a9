/*
 * Gives pedestrians things to do in the street: a cash machine, a bus stop, a rain shelter and
 * seats on the benches. Each builder returns a Furniture with mesh, collision and attractor points
 * in the model's own space. AddFurniture registers it and returns the model number, which
 * PlaceByTheMarket then needs to set it down in the town. AddStreetLife runs these steps in order
 * and also supplies the ped group data.
 */
#include "sample/people/StreetLife.h"

#include "base/MathUtil.h"
#include "peds/attractors/PedAttractorRegistry.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/city/Palette.h"
#include "sample/city/Props.h"
#include "sample/city/Textures.h"
#include "sample/city/Town.h"
#include "sample/writers/CollisionWriter.h"
#include "sample/writers/ModelWriter.h"

#include <string>
#include <vector>

namespace sample {
namespace {

using namespace city;

constexpr RgbaColour kMachineGreen{46, 96, 84};
constexpr RgbaColour kScreenBlue{120, 170, 190};
constexpr RgbaColour kStopYellow{224, 186, 52};
constexpr RgbaColour kGlass{150, 190, 205};
constexpr float kPavementZ = 3.15f; ///< Of the lower town.

struct Furniture {
    // Shared by the definition, the model and the collision, which belong together through it.
    std::string name;
    Mesh mesh{PackedMeshKind::Coloured};
    CollisionShape collision;
    std::vector<CModelEffect> effects;
};

// Describes a spot where peds stop, relative to the model's origin. One vector is the way the
// queue extends, the other the way a ped faces while using it.
CModelEffect Attractor(eAttractorType kind, const CVector& position, const CVector& queue, const CVector& use) {
    CModelEffect effect;
    effect.position = {position.x, position.y, position.z, 1.0f};
    effect.type = ModelEffectType::PedAttractor;
    effect.attractor = {.queueDirection = queue, .useDirection = use, .kind = static_cast<uint8_t>(kind)};
    return effect;
}

/// A cash machine set in a green cabinet, with its screen on the +x face. People queue along +y and face -x to use
/// it.
Furniture CashMachine() {
    Furniture machine;
    machine.name = "cash_machine";
    machine.mesh.Use({texture::kPlain});
    machine.mesh.Tint(kMachineGreen).AddBox({-0.3f, -0.45f, 0.0f}, {0.3f, 0.45f, 1.9f});
    // Starts at the cabinet's front, x 0.3, and stands out by 0.02, so the two faces do not
    // coincide.
    machine.mesh.Tint(kScreenBlue).AddBox({0.3f, -0.25f, 1.1f}, {0.32f, 0.25f, 1.5f});
    machine.collision.AddBox({-0.3f, -0.45f, 0.0f}, {0.3f, 0.45f, 1.9f}, SurfaceKind::MetalPost);
    // The spot lies at x 0.9, which is 0.6 in front of the cabinet, leaving room to stand outside
    // its collision box.
    machine.effects.push_back(
        Attractor(eAttractorType::CashMachine, {0.9f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}));
    return machine;
}

/// A pole with a sign; people wait on its +x side, queueing along +y.
Furniture BusStop() {
    Furniture stop;
    stop.name = "bus_stop";
    stop.mesh.Use({texture::kPlain});
    stop.mesh.Tint(kIron).AddCylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.6f}, 0.05f, 6);
    stop.mesh.Tint(kStopYellow).AddBox({-0.03f, -0.3f, 2.2f}, {0.03f, 0.3f, 2.7f});
    // Covers the pole only; the sign, 0.6 wide, has no collision of its own.
    stop.collision.AddBox({-0.06f, -0.06f, 0.0f}, {0.06f, 0.06f, 2.7f}, SurfaceKind::MetalPost);
    // Unlike at the cash machine, the use direction is +x, so people look away from the pole.
    stop.effects.push_back(
        Attractor(eAttractorType::BusStop, {0.8f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}));
    return stop;
}

/// A glass roof on four posts, 5 by 4, open on every side.
Furniture RainShelter() {
    Furniture shelter;
    shelter.name = "rain_shelter";
    shelter.mesh.Use({texture::kPlain});
    // Two x values times two y values give the four posts, each with its own collision box, so
    // people can walk between them.
    for (const float x : {-2.4f, 2.4f}) {
        for (const float y : {-1.9f, 1.9f}) {
            shelter.mesh.Tint(kIron).AddCylinder({x, y, 0.0f}, {x, y, 2.6f}, 0.06f, 6);
            shelter.collision.AddBox({x - 0.07f, y - 0.07f, 0.0f}, {x + 0.07f, y + 0.07f, 2.6f},
                                     SurfaceKind::MetalPost);
        }
    }
    // Overhangs the post centres by 0.1 on each side and rests on their tops at 2.6. It is mesh
    // only, without a collision box.
    shelter.mesh.Tint(kGlass).AddBox({-2.5f, -2.0f, 2.6f}, {2.5f, 2.0f, 2.7f});
    shelter.effects.push_back(
        Attractor(eAttractorType::Shelter, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}));
    return shelter;
}

// Takes its own copy, because shading works on the mesh and widens the collision bounds.
int AddFurniture(Level& level, Furniture furniture) {
    // One pass does two jobs: it lights every vertex and stretches the collision bounds around it,
    // so that parts without a collision box, such as the shelter's roof, are within them. It has
    // to come before the collision is written.
    furniture.mesh.Shade([&furniture](const MeshVertex& vertex) {
        furniture.collision.IncludeInBounds(vertex.position);
        return InDaylight(vertex);
    });
    const int model = level.definitions.Add(ObjectDefinition{{level.NewMapModel(), furniture.name, kDictionary}});
    level.AddStreamedModel(furniture.name, WriteModel(Model::Simple(furniture.name, furniture.mesh)));
    level.AddCollision(CollisionWriter().Add(furniture.name, furniture.collision).GetBytes());
    // Effects refer to their object by model number, so the definition must be added first.
    for (const CModelEffect& effect : furniture.effects) {
        level.definitions.Add(EffectDefinition{model, effect});
    }
    return model;
}

/// Two places on every bench, facing away from its back.
void AddBenchSeats(Level& level) {
    // Seats are added to the bench model itself, so every bench placed in the town gets them.
    const int bench = level.GetModel(prop::kBench);
    for (const float x : {-0.5f, 0.5f}) {
        // The seat's z is 0.45 below the bench's origin, whereas the furniture above has its
        // origin at the foot.
        level.definitions.Add(EffectDefinition{
            bench, Attractor(eAttractorType::Seat, {x, 0.45f, -0.45f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f})});
    }
}

/// By the clock market, on the pavement west of the street along x 1060, where the game starts.
void PlaceByTheMarket(Level& level, int machine, int stop, int shelter) {
    // The models stand on z 0, so the pavement's height can be used directly.
    level.placements.Add(Placement{machine, {1048.4f, -966.0f, kPavementZ}});
    level.placements.Add(Placement{stop, {1050.8f, -936.0f, kPavementZ}});
    level.placements.Add(Placement{shelter, {1050.2f, -926.0f, kPavementZ}});
}

} // namespace

void AddStreetLife(Bundle& bundle, Level& level) {
    // Copied into the bundle as it is, under the path given first.
    bundle.AddFile("Data/PEDGRP.DAT", bundle.ReadSource("sample/data/pedgrp.dat"));
    AddBenchSeats(level);
    // Each call returns the number needed for placing, so all three must come before
    // PlaceByTheMarket.
    const int machine = AddFurniture(level, CashMachine());
    const int stop = AddFurniture(level, BusStop());
    const int shelter = AddFurniture(level, RainShelter());
    PlaceByTheMarket(level, machine, stop, shelter);
}

} // namespace sample
