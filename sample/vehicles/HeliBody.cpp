#include "sample/vehicles/HeliBody.h"

#include "base/MathUtil.h"
#include "sample/vehicles/CarTextures.h"
#include "vehicles/VehicleTypes.h"

namespace sample::vehicles {
namespace {

// The game repaints the materials that have these two colours.
const Material kFirstPaint{kPaintTexture, {60, 255, 0}, 0.2f};
const Material kSecondPaint{kPaintTexture, {255, 0, 175}, 0.2f};
const Material kGlass{"", {70, 96, 112, 150}};
/// What a turning rotor shows; the game fades it in as the blades speed up. Its texture is pale and mostly clear, so
/// that the sweep reads as a haze with the blade tips' track on it, not as a solid disc.
const Material kBlur{kRotorSweepTexture, {228, 230, 234, 90}};

constexpr float kSides[] = {-1.0f, 1.0f};
constexpr float kGround = -1.3f; ///< The skids' underside.
constexpr float kWheelSag = 0.06f;
constexpr float kSkidTrack = 1.05f;
constexpr float kSkidFront = 1.8f;
constexpr float kSkidBack = -1.5f;
constexpr float kCabinHalfWidth = 1.05f;
constexpr float kFloor = -0.75f;
constexpr CVector kMainRotor{0.0f, 0.2f, 1.55f};
constexpr float kMainRotorRadius = 4.4f;
constexpr CVector kTailRotor{0.22f, -6.35f, 0.85f};
constexpr float kTailRotorRadius = 0.75f;

Mesh& UseTrim(Mesh& mesh, Trim trim) {
    return mesh.Use({kTrimTexture}).MapTo(GetTrimArea(trim));
}

Mesh& UsePaint(Mesh& mesh, const Material& paint = kFirstPaint) {
    return mesh.Use(paint).MapTo({});
}

/// Blades about z (the main rotor) or about x (the tail rotor), both faces of each, for a blade has no thickness.
Mesh BuildBlades(float length, float width, int blades, bool aboutX) {
    Mesh mesh;
    for (int k = 0; k < blades; ++k) {
        const float angle = kPi * static_cast<float>(k) / static_cast<float>(blades);
        const CMatrix turn = aboutX ? CMatrix::RotationX(angle) : CMatrix::RotationZ(angle);
        const CVector along = turn.RotateVector(aboutX ? CVector{0.0f, length, 0.0f} : CVector{length, 0.0f, 0.0f});
        const CVector across = turn.RotateVector(aboutX ? CVector{0.0f, 0.0f, width} : CVector{0.0f, width, 0.0f});
        UseTrim(mesh, Trim::Rubber)
            .AddQuad(-along - across, along - across, along + across, -along + across)
            .AddQuad(-along + across, along + across, along - across, -along - across);
    }
    return mesh;
}

/// The disc that a fast rotor sweeps, seen from either side: a ring of sectors whose texture runs from the hub (v = 1)
/// to the tips (v = 0).
Mesh BuildSweep(float radius, bool aboutX) {
    constexpr int kSectors = 24;
    constexpr float kHub = 0.12f; ///< Of the radius; the hub itself covers it.
    const auto at = [&](float angle, float distance) {
        const float a = distance * std::cos(angle);
        const float b = distance * std::sin(angle);
        return aboutX ? CVector{0.0f, a, b} : CVector{a, b, 0.0f};
    };
    Mesh mesh;
    mesh.Use(kBlur).MapTo({});
    for (int sector = 0; sector < kSectors; ++sector) {
        const float from = kTwoPi * static_cast<float>(sector) / kSectors;
        const float to = kTwoPi * static_cast<float>(sector + 1) / kSectors;
        const CVector innerFrom = at(from, kHub * radius);
        const CVector innerTo = at(to, kHub * radius);
        const CVector outerFrom = at(from, radius);
        const CVector outerTo = at(to, radius);
        mesh.AddQuad(innerFrom, innerTo, outerTo, outerFrom).AddQuad(innerTo, innerFrom, outerFrom, outerTo);
    }
    return mesh;
}

Mesh BuildBody() {
    Mesh mesh;
    UsePaint(mesh).AddEllipsoid({0.0f, 0.2f, -0.1f}, {kCabinHalfWidth, 2.3f, 1.05f}, 10, 6);
    mesh.Use(kGlass).AddEllipsoid({0.0f, 1.25f, 0.15f}, {0.95f, 1.2f, 0.8f}, 8, 4);
    UsePaint(mesh, kSecondPaint).AddBox({-0.9f, -1.4f, -0.85f}, {0.9f, 1.6f, -0.55f});
    // The tail boom, its fin and the tailplane.
    UsePaint(mesh).AddCylinder({0.0f, -1.6f, 0.15f}, {0.0f, -6.6f, 0.5f}, 0.3f, 6);
    UsePaint(mesh, kSecondPaint).AddBox({-0.05f, -6.9f, 0.3f}, {0.05f, -6.1f, 1.7f});
    UsePaint(mesh, kSecondPaint).AddBox({-0.9f, -5.6f, 0.38f}, {0.9f, -5.1f, 0.44f});
    UseTrim(mesh, Trim::Steel).AddCylinder({0.0f, 0.2f, 0.9f}, kMainRotor, 0.18f, 6);
    UseTrim(mesh, Trim::Headlamp).AddBox({-0.18f, 2.3f, -0.75f}, {0.18f, 2.5f, -0.55f});
    for (const float side : kSides) {
        UseTrim(mesh, Trim::Steel)
            .AddCylinder({side * kSkidTrack, kSkidBack, kGround + 0.06f},
                         {side * kSkidTrack, kSkidFront, kGround + 0.06f}, 0.06f, 5)
            .AddCylinder({side * kSkidTrack, kSkidFront, kGround + 0.06f},
                         {side * kSkidTrack, kSkidFront + 0.3f, kGround + 0.3f}, 0.06f, 5);
        for (const float y : {-0.9f, 1.1f}) {
            UseTrim(mesh, Trim::Steel)
                .AddCylinder({side * kSkidTrack, y, kGround + 0.06f}, {side * 0.6f, y, kFloor}, 0.05f, 4);
        }
    }
    return mesh;
}

Mesh BuildOutline() {
    Mesh mesh;
    UsePaint(mesh).AddBox({-kCabinHalfWidth, -1.8f, -1.0f}, {kCabinHalfWidth, 2.3f, 0.9f});
    UsePaint(mesh).AddBox({-0.2f, -6.6f, 0.1f}, {0.2f, -1.8f, 0.6f});
    return mesh;
}

/// A side door, hinged at its front edge.
void AddDoor(Model& model, float side) {
    const CVector hinge(side * (kCabinHalfWidth - 0.1f), 1.55f, -0.1f);
    Mesh door;
    UsePaint(door, kSecondPaint).AddBox({-0.03f, -1.3f, -0.6f}, {0.03f, 0.0f, -0.1f});
    door.Use(kGlass).AddBox({-0.02f, -1.25f, -0.1f}, {0.02f, -0.05f, 0.55f});
    const std::string name = side < 0.0f ? "door_lf" : "door_rf";
    const int frame = model.AddFrame(name + "_dummy", Model::kRootFrame, CMatrix::Translation(hinge));
    model.AddPart(name + "_hi_ok", door, frame);
}

/// A rotor's solid blades on one frame and its blurred sweep on another, both at its hub.
void AddRotor(Model& model, const char* solidFrame, const char* blurFrame, const char* name, const CVector& hub,
              float radius, bool aboutX) {
    const int solid = model.AddFrame(solidFrame, Model::kRootFrame, CMatrix::Translation(hub));
    model.AddPart(name, BuildBlades(radius, aboutX ? 0.07f : 0.13f, 2, aboutX), solid);
    const int blurred = model.AddFrame(blurFrame, Model::kRootFrame, CMatrix::Translation(hub));
    // The main rotor's sweep is named apart from its blades: drawn as a see-through high-detail part, it stays out of
    // the sun's shadow pass, where it would lay a solid disc of shadow on the ground.
    model.AddPart(aboutX ? std::string(name) + "_blur" : std::string("sweep_hi"), BuildSweep(radius, aboutX), blurred);
}

void AddMarkers(Model& model) {
    const float hub = kGround + kHeliWheelSize / 2.0f + kWheelSag;
    const std::pair<const char*, CVector> markers[] = {
        {"wheel_lf_dummy", {-kSkidTrack, kSkidFront - 0.3f, hub}},
        {"wheel_rf_dummy", {kSkidTrack, kSkidFront - 0.3f, hub}},
        {"wheel_lb_dummy", {-kSkidTrack, kSkidBack + 0.3f, hub}},
        {"wheel_rb_dummy", {kSkidTrack, kSkidBack + 0.3f, hub}},
        {"ped_frontseat", {0.42f, 0.85f, -0.3f}},
        {"ped_backseat", {0.42f, -0.45f, -0.3f}},
        {"headlights", {0.18f, 2.45f, -0.65f}},
        {"taillights", {0.06f, -6.9f, 1.6f}},
        {"exhaust", {0.3f, -1.7f, 0.7f}},
    };
    for (const auto& [name, position] : markers) {
        model.AddFrame(name, Model::kRootFrame, CMatrix::Translation(position));
    }
}

} // namespace

Model BuildLightHeli(const std::string& name) {
    Model model(name);
    model.AddPart("chassis_hi", BuildBody());
    model.AddPart("chassis_vlo", BuildOutline());
    for (const float side : kSides) {
        AddDoor(model, side);
    }
    AddRotor(model, "bonnet_dummy", "windscreen_dummy", "toprotor", kMainRotor, kMainRotorRadius, false);
    AddRotor(model, "boot_dummy", "bump_rear_dummy", "rearrotor", kTailRotor, kTailRotorRadius, true);
    AddMarkers(model);
    return model;
}

CollisionShape BuildLightHeliCollision() {
    using namespace VehiclePiece;
    CollisionShape shape;
    shape.AddSphere({0.0f, 0.9f, -0.05f}, 0.95f, SurfaceKind::VehicleBody, Body);
    shape.AddSphere({0.0f, -0.6f, -0.05f}, 0.95f, SurfaceKind::VehicleBody, Body);
    for (const float y : {-3.2f, -5.4f}) {
        shape.AddSphere({0.0f, y, 0.4f}, 0.4f, SurfaceKind::VehicleBody, Body);
    }
    return shape.IncludeInBounds({-1.2f, -6.9f, kGround}).IncludeInBounds({1.2f, 2.6f, 1.7f});
}

} // namespace sample::vehicles
