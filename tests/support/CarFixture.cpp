/*
 * Builds by hand what a car needs: a handling record, a frame hierarchy with meshes, and a
 * collision shape. UseHandling must run before a car is created, and DefineCar must have prepared
 * its model number. Both are static so that other fixtures can borrow the saloon.
 */
#include "support/CarFixture.h"

#include "render/scene/SceneElementGroup.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "support/ModelFixture.h"

#include <string>

namespace test {

namespace {

constexpr int kWheelModel = 250;
constexpr std::string_view kHandling =
    "CAR00 1400 3400 2.2 0 0 -0.25 75 0.85 0.85 0.48 5 170 22 10 R P 9 0.55 0 35 1.4 0.12 0 0.28 -0.15 0.5 0.3 "
    "0.25 0.6 18000 0 1 1\n";

// Positive x is right and positive y is forward. A part such as "bonnet" becomes a frame
// "bonnet_dummy" that carries two meshes, "bonnet_hi_ok" and "bonnet_hi_dam", for the whole and
// the damaged state.
SceneElementGroup* SaloonBody() {
    SceneElementGroup* group = NewGroup();
    SceneFrame* root = group->GetFrame();
    AddFrame(root, "wheel_lf_dummy", {-0.8f, 1.4f, -0.3f});
    AddFrame(root, "wheel_rf_dummy", {0.8f, 1.4f, -0.3f});
    AddFrame(root, "wheel_lb_dummy", {-0.8f, -1.4f, -0.3f});
    AddFrame(root, "wheel_rb_dummy", {0.8f, -1.4f, -0.3f});
    AddFrame(root, "ped_frontseat", {0.4f, 0.2f, 0.1f});
    AddFrame(root, "ped_backseat", {0.4f, -0.8f, 0.1f});
    AddFrame(root, "headlights", {0.6f, 2.2f, 0.0f});
    AddFrame(root, "taillights", {0.6f, -2.2f, 0.0f});
    const std::pair<std::string, CVector> parts[] = {
        {"bump_front", {0.0f, 2.2f, -0.2f}}, {"bump_rear", {0.0f, -2.2f, -0.2f}}, {"bonnet", {0.0f, 1.0f, 0.3f}},
        {"boot", {0.0f, -1.5f, 0.3f}},       {"door_lf", {-0.9f, 0.9f, 0.0f}},    {"door_rf", {0.9f, 0.9f, 0.0f}},
        {"door_lr", {-0.9f, -0.2f, 0.0f}},   {"door_rr", {0.9f, -0.2f, 0.0f}}};
    for (const auto& [name, place] : parts) {
        SceneFrame* frame = AddFrame(root, name + "_dummy", place);
        AddMesh(group, frame, name + "_hi_ok");
        AddMesh(group, frame, name + "_hi_dam");
    }
    return group;
}

// The three spheres all reach down to z = -0.4: 0.15 - 0.55 at the bumpers and 0.35 - 0.75 in the
// middle. The middle one is only 0.75 wide to each side, so two extra points widen the bounds to
// 0.9.
sample::CollisionShape SaloonShape() {
    return sample::CollisionShape()
        .AddSphere({0.0f, 1.7f, 0.15f}, 0.55f, SurfaceKind::VehicleBody, VehiclePiece::FrontBumper)
        .AddSphere({0.0f, 0.0f, 0.35f}, 0.75f, SurfaceKind::VehicleBody, VehiclePiece::Body)
        .AddSphere({0.0f, -1.7f, 0.15f}, 0.55f, SurfaceKind::VehicleBody, VehiclePiece::RearBumper)
        .IncludeInBounds({-0.9f, 0.0f, 0.0f})
        .IncludeInBounds({0.9f, 0.0f, 0.0f});
}

} // namespace

// The global keeps the address of the caller's table, so the table must stay alive until the
// global is cleared, as the fixtures' destructors do.
void CarFixture::UseHandling(CHandlingTable& table) {
    table.Parse(kHandling);
    gHandlingTable = &table;
    CVehicleModelInfo::InitColourBlock();
}

CarFixture::CarFixture() {
    UseHandling(handlingTable);
    DefineCar(kSaloon);
    world.AddGround(250.0f);
}

// Vehicles are destroyed while the handling table is still in place. The pad member is a
// reference, so the assignment clears the real player's pad.
CarFixture::~CarFixture() {
    CWorldGrid::DestroyAllMovers();
    gHandlingTable = nullptr;
    pad = {};
}

void CarFixture::DefineCar(int model) {
    CVehicleModelInfo* info = CModelInfoStore::AddVehicleModel(model);
    info->wheelModel = kWheelModel;
    info->wheelScale = 0.7f;
    info->SetElementGroup(SaloonBody());
    TestWorld::SetCollision(model, SaloonShape());
}

CAutomobile* CarFixture::AddCar(EntityStatus status, const CVector& ground, int model) {
    auto* car = new CAutomobile(model, eVehicleCreationType::Mission);
    car->status = status;
    // The height above the road is read from the new car, so it has to be constructed before it
    // can be placed.
    car->SetPosition(ground + CVector(0.0f, 0.0f, car->heightAboveRoad));
    CWorldGrid::AddEntity(car);
    car->UpdateRenderFrame();
    return car;
}

} // namespace test
