#include "sample/vehicles/WingedCarBody.h"

#include "base/MathUtil.h"
#include "sample/vehicles/CarTextures.h"
#include "vehicles/VehicleTypes.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sample::vehicles {
namespace {

// The game repaints the materials that have these two colours: the body takes the first, the flying surfaces the
// second.
const Material kFirstPaint{kPaintTexture, {60, 255, 0}, 0.2f};
const Material kSecondPaint{kPaintTexture, {255, 0, 175}, 0.2f};
const Material kGlass{"", {70, 96, 112, 150}};

// Lengths are in units from the middle of the body, heights above the road; y points ahead.
constexpr float kSides[] = {-1.0f, 1.0f};
constexpr float kSill = 0.32f;
constexpr float kBelt = 0.95f;
constexpr float kBodyHalfWidth = 0.78f;
constexpr float kTail = -1.8f; ///< The body's back, where the boom starts.
constexpr float kNose = 1.55f; ///< The body's front, where the engine's cowl starts.
constexpr float kDoorBack = -0.45f;
constexpr float kDoorFront = 0.65f;
constexpr float kPanel = 0.06f;

constexpr float kNoseAxle = 1.45f;
constexpr float kNoseTrack = 0.45f; ///< Of the pair of nose wheels that the game makes into one.
constexpr float kRearAxle = -0.95f;
constexpr float kRearTrack = 1.0f;
constexpr float kWheelSag = 0.06f; ///< How far a wheel hangs below its mounting when the car is at rest.
/// The rear wheels hang lower than the nose wheel, so that it sits nose down on the road: its wings then hold it less
/// and its tyres grip for longer on the take-off run, until the stick lifts the nose.
constexpr float kRearWheelDrop = 0.3f;

constexpr CVector kPropellerHub{0.0f, 2.18f, 0.95f};
/// Its tips clear the road by a tenth of a unit or so while the car sits nose down.
constexpr float kPropellerRadius = 0.72f;

constexpr float kWingBottom = 1.62f;
constexpr float kWingThickness = 0.1f;
constexpr float kWingBack = -0.55f;
constexpr float kWingFront = 0.75f;
constexpr float kWingRoot = 0.85f; ///< Where the outer panels meet the centre section.
constexpr float kWingTip = 4.2f;

constexpr float kBoomEnd = -4.3f;
constexpr float kTailplaneHeight = 1.05f;
constexpr float kRudderHinge = -4.25f;
constexpr float kRudderChord = 0.55f;
constexpr float kFinHeight = 1.0f;

constexpr float kSeat = 0.5f;
constexpr float kSeatSpacing = 0.36f;

/// The model's origin is a wheel's size above the road, as a car's is.
const CMatrix kFromRoad = CMatrix::Translation({0.0f, 0.0f, -kWingedCarWheelSize});

Mesh& UseTrim(Mesh& mesh, Trim trim) {
    return mesh.Use({kTrimTexture}).MapTo(GetTrimArea(trim));
}

Mesh& UsePaint(Mesh& mesh, const Material& paint = kFirstPaint) {
    return mesh.Use(paint).MapTo({});
}

/// The body's plan, anticlockwise seen from above, at one height.
std::vector<CVector> BodyOutline(float z) {
    const float w = kBodyHalfWidth;
    return {{-0.5f, kTail, z}, {0.5f, kTail, z},   {w, -1.3f, z}, {w, 0.9f, z},
            {0.45f, kNose, z}, {-0.45f, kNose, z}, {-w, 0.9f, z}, {-w, -1.3f, z}};
}

void AddCockpit(Mesh& mesh) {
    const float inside = kBodyHalfWidth - kPanel;
    UseTrim(mesh, Trim::Rubber).AddBox({-inside, kDoorBack - 0.05f, kBelt}, {inside, 0.85f, kBelt + 0.01f});
    UseTrim(mesh, Trim::Seat).AddBox({-inside, kDoorBack - 0.12f, kBelt}, {inside, kDoorBack, kBelt + 0.42f});
    mesh.Use(kGlass).AddQuad({-0.72f, 0.85f, kBelt}, {0.72f, 0.85f, kBelt}, {0.6f, 0.6f, kBelt + 0.42f},
                             {-0.6f, 0.6f, kBelt + 0.42f});
    // The struts that carry the wing's centre section over the cockpit.
    for (const float side : kSides) {
        for (const float y : {kDoorBack - 0.08f, 0.62f}) {
            UseTrim(mesh, Trim::Steel)
                .AddCylinder({side * 0.62f, y, kBelt}, {side * 0.7f, y - 0.05f, kWingBottom}, 0.03f, 4);
        }
    }
}

void AddTailplane(Mesh& mesh) {
    UsePaint(mesh).AddTube({{{0.0f, kTail + 0.1f, 0.7f}, 0.28f}, {{0.0f, kBoomEnd, kTailplaneHeight}, 0.1f}}, 6,
                           {0.0f, 0.0f, 1.0f});
    UsePaint(mesh, kSecondPaint)
        .AddBox({-1.5f, kBoomEnd - 0.3f, kTailplaneHeight - 0.03f}, {1.5f, kBoomEnd + 0.25f, kTailplaneHeight + 0.03f});
    // The fixed fin ahead of the rudder.
    mesh.AddBox({-0.03f, kRudderHinge, kTailplaneHeight}, {0.03f, kRudderHinge + 0.3f, kTailplaneHeight + 0.8f});
}

Mesh BuildChassis() {
    Mesh mesh;
    mesh.Place(kFromRoad);
    UsePaint(mesh).AddSolid(BodyOutline(kSill), BodyOutline(kBelt));
    AddCockpit(mesh);
    UsePaint(mesh, kSecondPaint)
        .AddBox({-kWingRoot, kWingBack, kWingBottom}, {kWingRoot, kWingFront, kWingBottom + kWingThickness});
    AddTailplane(mesh);
    // The axles: the rear one reaches out to the wheels, the nose leg down to its wheel.
    UseTrim(mesh, Trim::Steel)
        .AddCylinder({-kRearTrack, kRearAxle, 0.42f - kRearWheelDrop}, {kRearTrack, kRearAxle, 0.42f - kRearWheelDrop},
                     0.04f, 4)
        .AddCylinder({0.1f, kNoseAxle, 0.36f}, {0.1f, kNoseAxle - 0.1f, kSill + 0.1f}, 0.04f, 4);
    return mesh;
}

/// What is drawn from far away.
Mesh BuildOutline() {
    Mesh mesh;
    UsePaint(mesh.Place(kFromRoad)).AddBox({-kBodyHalfWidth, kTail, kSill}, {kBodyHalfWidth, kNose, kBelt});
    UsePaint(mesh, kSecondPaint)
        .AddBox({-kWingTip, kWingBack, kWingBottom}, {kWingTip, kWingFront, kWingBottom + kWingThickness})
        .AddBox({-0.1f, kBoomEnd, 0.8f}, {0.1f, kTail, 1.0f})
        .AddBox({-1.5f, kBoomEnd - 0.3f, kTailplaneHeight - 0.03f}, {1.5f, kBoomEnd + 0.25f, kTailplaneHeight});
    return mesh;
}

/// A part on a frame of its own, intact and damaged. `shape` and `hinge` are measured from the road.
void AddDamageable(Model& model, const std::string& name, const CVector& hinge, const Mesh& shape) {
    Mesh intact;
    intact.Place(CMatrix::Translation(-hinge)).Add(shape);
    const int frame = model.AddFrame(name + "_dummy", Model::kRootFrame, kFromRoad * CMatrix::Translation(hinge));
    model.AddPart(name + "_hi_ok", intact, frame);
    model.AddPart(name + "_hi_dam", Dented(intact), frame);
}

/// Hinged at its front edge, as a car's.
void AddDoor(Model& model, float side) {
    const float x = side * kBodyHalfWidth;
    Mesh door;
    UsePaint(door).AddBox({std::min(x, x - side * kPanel), kDoorBack + 0.012f, kSill + 0.03f},
                          {std::max(x, x - side * kPanel), kDoorFront - 0.012f, kBelt});
    AddDamageable(model, side < 0.0f ? "door_lf" : "door_rf", {x, kDoorFront, kBelt - 0.3f}, door);
}

/// An outer wing panel with the strut that braces it.
void AddWing(Model& model, float side) {
    Mesh wing;
    UsePaint(wing, kSecondPaint)
        .AddBox({std::min(side * kWingRoot, side * kWingTip), kWingBack, kWingBottom},
                {std::max(side * kWingRoot, side * kWingTip), kWingFront, kWingBottom + kWingThickness});
    UseTrim(wing, Trim::RedLamp)
        .AddBox({side * (kWingTip - 0.02f) - 0.03f, 0.0f, kWingBottom},
                {side * (kWingTip - 0.02f) + 0.03f, 0.3f, kWingBottom + kWingThickness + 0.02f});
    // From the rear axle's end, behind where a person stands at the door.
    UseTrim(wing, Trim::Steel)
        .AddCylinder({side * kRearTrack, kRearAxle, 0.42f - kRearWheelDrop}, {side * 2.4f, -0.3f, kWingBottom}, 0.035f,
                     4);
    AddDamageable(model, side < 0.0f ? "wing_lf" : "wing_rf", {side * kWingRoot, 0.1f, kWingBottom}, wing);
}

/// The engine's cowl, on the frame that a car gives its bonnet.
void AddCowl(Model& model) {
    Mesh cowl;
    UsePaint(cowl).AddTube({{{0.0f, kNose - 0.05f, 0.64f}, 0.45f, 0.31f},
                            {{0.0f, kNose + 0.4f, kPropellerHub.z}, 0.34f, 0.28f},
                            {{0.0f, kPropellerHub.y - 0.1f, kPropellerHub.z}, 0.12f}},
                           8);
    UseTrim(cowl, Trim::Grille)
        .AddBox({-0.2f, kNose + 0.44f, kPropellerHub.z - 0.3f}, {0.2f, kNose + 0.46f, kPropellerHub.z - 0.16f});
    AddDamageable(model, "bonnet", {0.0f, kNose, kBelt}, cowl);
}

/// The propeller turns about the frame's y axis, which runs along the car.
void AddPropeller(Model& model) {
    constexpr float kBladeWidth = 0.05f;
    const CVector along(kPropellerRadius, 0.0f, 0.0f);
    const CVector across(0.0f, 0.0f, kBladeWidth);
    const CVector twist(0.0f, 0.02f, 0.0f);
    Mesh propeller;
    UseTrim(propeller, Trim::Rubber)
        .AddQuad(-along - across - twist, along - across + twist, along + across - twist, -along + across + twist)
        .AddQuad(-along + across + twist, along + across - twist, along - across + twist, -along - across - twist);
    UseTrim(propeller, Trim::Steel).AddTube({{{0.0f, -0.05f, 0.0f}, 0.12f}, {{0.0f, 0.14f, 0.0f}, 0.02f}}, 6);
    Mesh placed;
    placed.Place(CMatrix::Translation(kPropellerHub)).Add(propeller);
    AddDamageable(model, "windscreen", kPropellerHub, placed);
}

/// The rudder swings about its hinge on the fin as the wheel is turned; it hangs on the frame a car gives its boot.
void AddRudder(Model& model) {
    Mesh rudder;
    UsePaint(rudder, kSecondPaint)
        .AddPrism({{0.0f, kRudderHinge, kTailplaneHeight},
                   {0.0f, kRudderHinge - kRudderChord, kTailplaneHeight + 0.1f},
                   {0.0f, kRudderHinge - kRudderChord + 0.2f, kTailplaneHeight + kFinHeight},
                   {0.0f, kRudderHinge, kTailplaneHeight + kFinHeight}},
                  {0.05f, 0.0f, 0.0f});
    Mesh centred;
    centred.Place(CMatrix::Translation({-0.025f, 0.0f, 0.0f})).Add(rudder);
    AddDamageable(model, "boot", {0.0f, kRudderHinge, kTailplaneHeight}, centred);
}

void AddMarkers(Model& model) {
    const float hub = kWingedCarWheelSize / 2.0f + kWheelSag;
    const std::pair<const char*, CVector> markers[] = {
        {"wheel_lf_dummy", {-kNoseTrack, kNoseAxle, hub}},
        {"wheel_rf_dummy", {kNoseTrack, kNoseAxle, hub}},
        {"wheel_lb_dummy", {-kRearTrack, kRearAxle, hub - kRearWheelDrop}},
        {"wheel_rb_dummy", {kRearTrack, kRearAxle, hub - kRearWheelDrop}},
        {"ped_frontseat", {kSeatSpacing, 0.1f, kSeat}},
        {"ped_backseat", {kSeatSpacing, -1.0f, kSeat}},
        {"headlights", {0.3f, kNose + 0.4f, 0.7f}},
        {"taillights", {0.0f, kBoomEnd - 0.3f, kTailplaneHeight}},
        {"exhaust", {0.42f, kNose + 0.1f, 0.5f}},
    };
    for (const auto& [name, position] : markers) {
        model.AddFrame(name, Model::kRootFrame, kFromRoad * CMatrix::Translation(position));
    }
}

} // namespace

Model BuildWingedCar(const std::string& name) {
    Model model(name);
    model.AddPart("chassis_hi", BuildChassis());
    model.AddPart("chassis_vlo", BuildOutline());
    for (const float side : kSides) {
        AddDoor(model, side);
        AddWing(model, side);
    }
    AddCowl(model);
    AddPropeller(model);
    AddRudder(model);
    AddMarkers(model);
    return model;
}

CollisionShape BuildWingedCarCollision() {
    using namespace VehiclePiece;
    CollisionShape shape;
    const auto add = [&](float x, float y, float z, float radius, Id piece) {
        shape.AddSphere(kFromRoad.TransformPoint({x, y, z}), radius, SurfaceKind::VehicleBody,
                        static_cast<uint8_t>(piece));
    };
    add(0.0f, kNose, 0.76f, 0.42f, Bonnet);
    add(0.0f, kTail + 0.35f, 0.7f, 0.38f, Body);
    for (const float side : kSides) {
        add(side * 0.38f, 0.4f, 0.7f, 0.4f, side < 0.0f ? DoorFrontLeft : DoorFrontRight);
        add(side * 0.38f, -0.75f, 0.7f, 0.4f, Body);
        // Only the wing's outer half: a person at the door stands under the inner half.
        for (const float x : {2.5f, 3.25f, 3.95f}) {
            add(side * x, 0.1f, kWingBottom + kWingThickness / 2.0f, 0.3f,
                side < 0.0f ? WingFrontLeft : WingFrontRight);
        }
    }
    add(0.0f, -2.7f, 0.88f, 0.22f, Body);
    add(0.0f, -3.5f, 0.97f, 0.2f, Body);
    add(0.0f, kRudderHinge - 0.15f, kTailplaneHeight + 0.35f, 0.35f, Boot);
    const CVector low = kFromRoad.TransformPoint({-kWingTip, kBoomEnd - 0.35f, 0.0f});
    const CVector high = kFromRoad.TransformPoint({kWingTip, kPropellerHub.y + 0.15f, kTailplaneHeight + kFinHeight});
    return shape.IncludeInBounds(low).IncludeInBounds(high);
}

} // namespace sample::vehicles
