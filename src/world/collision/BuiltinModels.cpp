/*
 * Builds collision models from a constant table of bounds and balls, for things that have no
 * collision file. The models sit in one block created on first access, so their addresses can be
 * handed out before InitBuiltinModels fills in the shapes. Build turns each table row into a
 * model; afterwards the ferry hull gains a box and the cutscene models get plain bounds. The
 * ownership check and the registration for images both go by address, not by content.
 */
#include "world/collision/BuiltinModels.h"

#include "base/Convert.h"
#include "base/RelocBlob.h"
#include "gameplay/weapons/WeaponType.h"
#include "world/collision/CollisionTests.h"

#include <algorithm>
#include <array>

namespace {

// The last enumerator, 13, plus one gives 14. An enumerator added after FerryHull must replace it
// here, or its index would lie past the end of the shared array.
constexpr size_t kNumBuiltinModels = ToUnderlying(BuiltinCollision::FerryHull) + 1;

struct BuiltinModels {
    std::array<CCollisionModel, kNumBuiltinModels> shared;
    std::array<CCollisionModel, kNumCutsceneCollisionModels> cutscene;
};

/// Never destroyed, so that entities and model information may refer to them until the very end.
BuiltinModels& Models() {
    static auto* const models = new BuiltinModels;
    return *models;
}

struct Ball {
    CVector centre;
    float radius = 0.0f; ///< 0 ends the list.
    HitPart piece = HitPart::None;
};

// One row of the table. A row left out of kShapes would take these defaults, count as Prop and,
// being built last, overwrite the bounds of the real Prop.
struct Shape {
    BuiltinCollision which = BuiltinCollision::Prop;
    CSphere3D boundingSphere;
    CBox3D boundingBox;
    SurfaceKind surface = SurfaceKind::Default;
    // Used balls must come first without gaps, as Build counts the positive radii and then takes
    // that many from the front. Four balls fill the array and need no end mark.
    Ball balls[4] = {};
};

constexpr CSphere3D kPropSphere = {{}, 2.0f};
constexpr CBox3D kPropBox = {{-2.0f, -2.0f, -2.0f}, {2.0f, 2.0f, 2.0f}};

// clang-format off
constexpr Shape kShapes[kNumBuiltinModels] = {
    {BuiltinCollision::Prop, kPropSphere, kPropBox},
    {BuiltinCollision::StandingPed, {{}, 1.25f}, {{-0.35f, -0.35f, -1.0f}, {0.35f, 0.35f, 0.9f}}, SurfaceKind::Flesh,
     {{{0.0f, 0.0f, -0.25f}, 0.35f}, {{0.0f, 0.0f, 0.15f}, 0.35f}, {{0.0f, 0.0f, 0.55f}, 0.35f}}},
    {BuiltinCollision::Weapon, {{}, 0.25f}, {{-0.25f, -0.25f, -0.25f}, {0.25f, 0.25f, 0.25f}}},
    {BuiltinCollision::CrouchedPed, {{}, 2.0f}, {{-0.7f, -0.7f, -1.2f}, {0.7f, 0.7f, 0.0f}}, SurfaceKind::Flesh,
     {{{0.0f, 0.35f, -0.9f}, 0.3f}, {{0.0f, 0.0f, -0.9f}, 0.4f}, {{0.0f, -0.35f, -0.9f}, 0.3f}}},
    {BuiltinCollision::LyingPed, {{}, 2.0f}, {{-0.4f, -1.0f, -1.25f}, {0.4f, 1.2f, -0.5f}}, SurfaceKind::Flesh,
     {{{0.0f, -0.4f, -0.9f}, 0.35f, HitPart::LeftLeg}, {{0.0f, -0.1f, -0.9f}, 0.35f, HitPart::Torso},
      {{0.0f, 0.25f, -0.9f}, 0.35f}, {{0.0f, 0.65f, -0.9f}, 0.3f, HitPart::Head}}},
    {BuiltinCollision::CarDoor, {{0.0f, -0.6f, 0.0f}, 1.5f}, {{-0.3f, -1.2f, -0.6f}, {0.3f, 0.0f, 0.6f}},
     SurfaceKind::VehiclePanel,
     {{{0.0f, -0.25f, -0.35f}, 0.15f}, {{0.0f, -0.95f, -0.35f}, 0.15f}, {{0.0f, -0.6f, 0.25f}, 0.25f}}},
    {BuiltinCollision::CarBumper, {{}, 2.2f}, {{-1.2f, -0.3f, -0.2f}, {1.2f, 0.3f, 0.2f}}, SurfaceKind::VehiclePanel,
     {{{0.85f, -0.05f, 0.0f}, 0.15f}, {{0.4f, 0.05f, 0.0f}, 0.15f},
      {{-0.4f, 0.05f, 0.0f}, 0.15f}, {{-0.85f, -0.05f, 0.0f}, 0.15f}}},
    {BuiltinCollision::CarPanel, {{}, 1.4f}, {{-0.3f, -0.6f, -0.15f}, {0.3f, 0.6f, 0.15f}}, SurfaceKind::VehiclePanel,
     {{{0.15f, 0.45f, 0.0f}, 0.15f}, {{0.15f, -0.45f, 0.0f}, 0.15f},
      {{-0.15f, -0.45f, 0.0f}, 0.15f}, {{-0.15f, 0.45f, 0.0f}, 0.15f}}},
    {BuiltinCollision::CarBonnet, {{0.0f, 0.5f, 0.0f}, 1.7f}, {{-0.7f, -0.2f, -0.3f}, {0.7f, 1.2f, 0.3f}},
     SurfaceKind::VehiclePanel,
     {{{-0.4f, 0.1f, 0.0f}, 0.2f}, {{-0.4f, 0.9f, 0.0f}, 0.2f}, {{0.4f, 0.1f, 0.0f}, 0.2f}, {{0.4f, 0.9f, 0.0f}, 0.2f}}},
    {BuiltinCollision::CarBoot, {{0.0f, -0.4f, 0.0f}, 1.4f}, {{-0.7f, -0.9f, -0.3f}, {0.7f, 0.2f, 0.3f}},
     SurfaceKind::VehiclePanel,
     {{{-0.4f, -0.1f, 0.0f}, 0.2f}, {{-0.4f, -0.6f, 0.0f}, 0.2f},
      {{0.4f, -0.1f, 0.0f}, 0.2f}, {{0.4f, -0.6f, 0.0f}, 0.2f}}},
    {BuiltinCollision::CarWheel, {{}, 1.4f}, {{-0.7f, -0.4f, -0.4f}, {0.7f, 0.4f, 0.4f}}, SurfaceKind::TyreTread,
     {{{-0.3f, 0.0f, 0.0f}, 0.35f}, {{0.3f, 0.0f, 0.0f}, 0.35f}}},
    {BuiltinCollision::BodyPartA, {{0.4f, 0.0f, 0.0f}, 0.8f}, {{-0.3f, -0.3f, -0.3f}, {1.1f, 0.3f, 0.3f}},
     SurfaceKind::Flesh, {{{}, 0.2f}, {{0.8f, 0.0f, 0.0f}, 0.2f}}},
    {BuiltinCollision::BodyPartB, {{0.25f, 0.0f, 0.0f}, 0.5f}, {{-0.2f, -0.2f, -0.2f}, {0.7f, 0.2f, 0.2f}},
     SurfaceKind::Flesh, {{{}, 0.15f}, {{0.5f, 0.0f, 0.0f}, 0.15f}}},
    {BuiltinCollision::FerryHull, {{}, 35.0f}, {{-6.3f, -22.78f, -2.0f}, {6.3f, 22.78f, 2.8f}}},
};
// clang-format on

void Build(CCollisionModel& model, const Shape& shape) {
    // Discards the arrays and cached planes of an earlier build, so that the same model can be
    // filled again.
    model.FreeData();
    model.boundingSphere = shape.boundingSphere;
    model.boundingBox = shape.boundingBox;
    // StandingPed lists three balls, so three spheres are allocated; Prop and Weapon list none and
    // keep only their bounds.
    model.spheres.Allocate(std::ranges::count_if(shape.balls, [](const Ball& ball) { return ball.radius > 0.0f; }));
    for (size_t i = 0; i < model.spheres.size(); ++i) {
        const Ball& ball = shape.balls[i];
        model.spheres[i].Set(ball.centre, ball.radius, shape.surface, ToUnderlying(ball.piece));
    }
}

} // namespace

void CCollisionTests::InitBuiltinModels() {
    for (const Shape& shape : kShapes) {
        Build(GetBuiltinCollisionModel(shape.which), shape);
    }
    // A table row has no place for boxes, so the hull's single box is made from its bounds, 12.6
    // by 45.56 by 4.8 units. This must follow the loop, because Build frees the arrays.
    CCollisionModel& hull = GetBuiltinCollisionModel(BuiltinCollision::FerryHull);
    hull.boxes.Allocate(1);
    hull.boxes[0].Set(hull.boundingBox.min, hull.boundingBox.max, SurfaceKind::SteelPlate, 0);

    for (CCollisionModel& model : Models().cutscene) {
        Build(model, {.boundingSphere = kPropSphere, .boundingBox = kPropBox});
    }
}

CCollisionModel& GetBuiltinCollisionModel(BuiltinCollision which) {
    return Models().shared[ToUnderlying(which)];
}

CCollisionModel& GetCutsceneCollisionModel(int index) {
    // An index of -1 gives model 0 and an index of 12 gives model 9.
    return Models().cutscene[std::clamp(index, 0, kNumCutsceneCollisionModels - 1)];
}

bool IsBuiltinCollisionModel(const CCollisionModel* model) {
    // Compares addresses, so a copy of a built-in model does not count as one, and null gives
    // false.
    const auto isIt = [model](const CCollisionModel& builtin) { return &builtin == model; };
    return isIt(CCollisionModel::Empty()) || std::ranges::any_of(Models().shared, isIt) ||
           std::ranges::any_of(Models().cutscene, isIt);
}

void RegisterBuiltinCollisionModels() {
    // The order is the empty model, the 14 shared ones by enumerator, then the 10 cutscene ones. A
    // new shared model therefore moves the place of every cutscene model, and images written
    // before that no longer match.
    cRegisteredObjects::Add(&CCollisionModel::Empty());
    for (const CCollisionModel& model : Models().shared) {
        cRegisteredObjects::Add(&model);
    }
    for (const CCollisionModel& model : Models().cutscene) {
        cRegisteredObjects::Add(&model);
    }
}
