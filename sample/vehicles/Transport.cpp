#include "sample/vehicles/Transport.h"

#include "base/MathUtil.h"
#include "sample/Level.h"
#include "sample/vehicles/CarTextures.h"
#include "sample/writers/CollisionWriter.h"
#include "sample/writers/ModelWriter.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/VehicleTypes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sample::vehicles {
namespace {

/// The airliner's distant model, a simple model that stays loaded like the wheel.
constexpr int kFarAirlinerModel = 251;

// The town's transport livery: teal and cream, with a white airline and a navy police force.
constexpr RgbaColour kTeal{42, 136, 140};
constexpr RgbaColour kCream{226, 212, 176};
constexpr RgbaColour kSlate{92, 98, 108};
constexpr RgbaColour kWhiteHull{236, 236, 232};
constexpr RgbaColour kNavy{36, 56, 112};
constexpr RgbaColour kRust{150, 60, 44};
constexpr RgbaColour kDarkGrey{48, 50, 56};
const Material kGlass{"", {70, 96, 112, 150}};

Mesh& Paint(Mesh& mesh, RgbaColour colour) {
    return mesh.Use({kPaintTexture, colour, 0.2f}).MapTo({});
}

Mesh& Dull(Mesh& mesh, RgbaColour colour) {
    return mesh.Use({kPaintTexture, colour}).MapTo({});
}

Mesh& UseTrim(Mesh& mesh, Trim trim) {
    return mesh.Use({kTrimTexture}).MapTo(GetTrimArea(trim));
}

/// A flat panel facing along +x (or -x for `side` -1), from (y0, z0) to (y1, z1).
void AddSidePanel(Mesh& mesh, float x, float side, float y0, float y1, float z0, float z1) {
    const float a = side > 0.0f ? y0 : y1;
    const float b = side > 0.0f ? y1 : y0;
    mesh.AddQuad({x, a, z0}, {x, b, z0}, {x, b, z1}, {x, a, z1});
}

// ---- The railway carriage ----

struct CarriageSize {
    float halfWidth = 1.45f;
    float halfLength = 9.4f; ///< The carriages of a train stand 20 apart, rear to rear.
    float floor = 0.75f;     ///< Above the rails, where the model's origin lies.
    float waist = 1.7f;
    float eaves = 3.3f;
    float roof = 3.65f;
    float doorWidth = 0.8f; ///< Each door slides by its own width.
};

Mesh BuildCarriageBody(const CarriageSize& c) {
    Mesh mesh;
    Paint(mesh, kTeal).AddBox({-c.halfWidth, -c.halfLength, c.floor}, {c.halfWidth, c.halfLength, c.waist});
    Paint(mesh, kCream).AddBox({-c.halfWidth, -c.halfLength, c.waist}, {c.halfWidth, c.halfLength, c.eaves});
    Dull(mesh, kSlate)
        .AddBox({-c.halfWidth + 0.15f, -c.halfLength + 0.2f, c.eaves},
                {c.halfWidth - 0.15f, c.halfLength - 0.2f, c.roof});
    // A band of windows down each side, broken by the doorways, and one at each end.
    for (const float side : {-1.0f, 1.0f}) {
        const float x = side * (c.halfWidth + 0.01f);
        for (const auto& [from, to] : {std::pair{-c.halfLength + 0.6f, -c.doorWidth - 0.4f},
                                       std::pair{c.doorWidth + 0.4f, c.halfLength - 0.6f}}) {
            mesh.Use(kGlass);
            AddSidePanel(mesh, x, side, from, to, c.waist + 0.25f, c.eaves - 0.35f);
        }
        // The doorway, dark behind its sliding leaf: the left one ahead of the middle, the right one behind it.
        Dull(mesh, kDarkGrey);
        AddSidePanel(mesh, x, side, side < 0.0f ? -c.doorWidth : 0.0f, side < 0.0f ? 0.0f : c.doorWidth, c.floor,
                     c.eaves - 0.2f);
    }
    for (const float end : {-1.0f, 1.0f}) {
        const float y = end * (c.halfLength + 0.01f);
        const float l = end > 0.0f ? -1.1f : 1.1f;
        mesh.Use(kGlass).AddQuad({l, y, c.waist + 0.3f}, {-l, y, c.waist + 0.3f}, {-l, y, c.eaves - 0.3f},
                                 {l, y, c.eaves - 0.3f});
        UseTrim(mesh, end > 0.0f ? Trim::Headlamp : Trim::RedLamp)
            .AddBox({-1.15f, y - 0.02f * end, c.floor + 0.3f}, {-0.65f, y + 0.04f * end, c.floor + 0.6f})
            .AddBox({0.65f, y - 0.02f * end, c.floor + 0.3f}, {1.15f, y + 0.04f * end, c.floor + 0.6f});
    }
    // Two bogies under the floor.
    for (const float y : {-6.4f, 6.4f}) {
        UseTrim(mesh, Trim::Rubber).AddBox({-1.05f, y - 1.3f, 0.1f}, {1.05f, y + 1.3f, c.floor});
        for (const float axle : {-0.75f, 0.75f}) {
            UseTrim(mesh, Trim::Steel).AddCylinder({-1.1f, y + axle, 0.4f}, {1.1f, y + axle, 0.4f}, 0.38f, 6);
        }
    }
    return mesh;
}

/// A door leaf on the outside of the body, over its doorway; it slides along the side by its own width.
Mesh BuildCarriageDoor(const CarriageSize& c, float side) {
    Mesh mesh;
    const float x = side * (c.halfWidth + 0.03f);
    const float from = side < 0.0f ? -c.doorWidth : 0.0f;
    Paint(mesh, kTeal)
        .AddBox({std::min(x, x + side * 0.06f), from, c.floor + 0.05f},
                {std::max(x, x + side * 0.06f), from + c.doorWidth, c.eaves - 0.25f});
    mesh.Use(kGlass);
    AddSidePanel(mesh, x + side * 0.07f, side, from + 0.15f, from + c.doorWidth - 0.15f, c.waist + 0.25f,
                 c.eaves - 0.5f);
    return mesh;
}

Model BuildCarriage() {
    const CarriageSize c;
    Model model("train");
    model.AddPart("body", BuildCarriageBody(c));
    model.AddPart("door_lhs_dummy", BuildCarriageDoor(c, -1.0f));
    model.AddPart("door_rhs_dummy", BuildCarriageDoor(c, 1.0f));
    const std::pair<const char*, CVector> dummies[] = {
        {"light_front", {0.9f, c.halfLength + 0.05f, c.floor + 0.45f}},
        {"light_rear", {0.9f, -c.halfLength - 0.05f, c.floor + 0.45f}},
        {"ped_left_entry", {-c.halfWidth - 0.6f, 0.0f, c.floor}},
        {"ped_mid_entry", {0.0f, 0.0f, c.floor}},
        {"ped_right_entry", {c.halfWidth + 0.6f, 0.0f, c.floor}},
    };
    for (const auto& [name, place] : dummies) {
        model.AddFrame(name, Model::kRootFrame, CMatrix::Translation(place));
    }
    return model;
}

CollisionShape BuildCarriageCollision() {
    const CarriageSize c;
    CollisionShape shape;
    shape.AddBox({-c.halfWidth, -c.halfLength, 0.1f}, {c.halfWidth, c.halfLength, c.roof}, SurfaceKind::VehicleBody,
                 VehiclePiece::Body);
    return shape;
}

// ---- The car ferry, the same at both ends ----

struct FerrySize {
    float halfBeam = 6.5f;
    float halfLength = 24.0f; ///< The docks in the harbour are laid out for this length.
    float keel = -2.4f;
    float deck = 2.95f;    ///< The car deck, level with the quays when the ferry lies on the sea.
    float bulwark = 4.75f; ///< The top of the sides.
    float bridge = 8.55f;  ///< The floor of the wheelhouse that spans the deck.
    float rampLength = 5.5f;
    float rampThickness = 0.1f;
};

// The angles by which the game swings each ramp open, in radians.
constexpr float kFrontRampOpen = DegToRad(-190.0f);
constexpr float kBackRampOpen = DegToRad(190.0f);

std::vector<CVector> FerryOutline(const FerrySize& f, float width, float z) {
    const float x = f.halfBeam * width;
    const float y = f.halfLength;
    // Blunt at both ends, so that it can sail either way.
    return {{-0.7f * x, -y, z}, {0.7f * x, -y, z}, {x, -0.8f * y, z}, {x, 0.8f * y, z},
            {0.7f * x, y, z},   {-0.7f * x, y, z}, {-x, 0.8f * y, z}, {-x, -0.8f * y, z}};
}

Mesh BuildFerryHull(const FerrySize& f) {
    Mesh mesh;
    Dull(mesh, kRust).AddSolid(FerryOutline(f, 0.8f, f.keel), FerryOutline(f, 0.97f, 0.0f));
    Paint(mesh, kWhiteHull).AddSolid(FerryOutline(f, 0.97f, 0.0f), FerryOutline(f, 1.0f, f.deck));
    Dull(mesh, kSlate)
        .AddBox({-f.halfBeam + 1.0f, -f.halfLength + 0.3f, f.deck},
                {f.halfBeam - 1.0f, f.halfLength - 0.3f, f.deck + 0.05f});
    // The sides of the car deck, the casings that carry the wheelhouse, and the wheelhouse with its funnel.
    for (const float side : {-1.0f, 1.0f}) {
        const float inner = side * (f.halfBeam - 1.0f);
        const float outer = side * f.halfBeam;
        Paint(mesh, kWhiteHull)
            .AddBox({std::min(inner, outer), -0.8f * f.halfLength, f.deck},
                    {std::max(inner, outer), 0.8f * f.halfLength, f.bulwark});
        Paint(mesh, kTeal).AddBox({std::min(inner, outer), -3.0f, f.bulwark}, {std::max(inner, outer), 3.0f, f.bridge});
    }
    Paint(mesh, kWhiteHull).AddBox({-f.halfBeam, -3.5f, f.bridge}, {f.halfBeam, 3.5f, f.bridge + 2.6f});
    for (const float end : {-1.0f, 1.0f}) {
        const float y = end * 3.51f;
        const float l = end > 0.0f ? -f.halfBeam + 0.4f : f.halfBeam - 0.4f;
        mesh.Use(kGlass).AddQuad({l, y, f.bridge + 1.2f}, {-l, y, f.bridge + 1.2f}, {-l, y, f.bridge + 2.2f},
                                 {l, y, f.bridge + 2.2f});
    }
    Dull(mesh, kSlate).AddBox({-f.halfBeam - 0.3f, -4.0f, f.bridge + 2.6f}, {f.halfBeam + 0.3f, 4.0f, f.bridge + 2.9f});
    Paint(mesh, kTeal)
        .AddCylinder({-f.halfBeam + 1.2f, 0.0f, f.bridge + 2.9f}, {-f.halfBeam + 1.2f, 0.0f, f.bridge + 5.0f}, 0.9f, 8);
    Dull(mesh, kDarkGrey)
        .AddCylinder({-f.halfBeam + 1.2f, 0.0f, f.bridge + 5.0f}, {-f.halfBeam + 1.2f, 0.0f, f.bridge + 5.4f}, 0.95f,
                     8);
    return mesh;
}

/// A bow door, upright when closed; it folds down onto the deck.
Mesh BuildFerryDoor(const FerrySize& f) {
    Mesh mesh;
    Paint(mesh, kWhiteHull).AddBox({-f.halfBeam + 1.2f, -0.15f, 0.0f}, {f.halfBeam - 1.2f, 0.15f, f.bulwark - f.deck});
    return mesh;
}

/// A car ramp, stowed in the deck when closed; it swings out over the hinge by `openAngle` and then lies flat on the
/// quay, level with the car deck. `inboard` is -1 at the front end and 1 at the back.
Mesh BuildFerryRamp(const FerrySize& f, float inboard, float openAngle) {
    // Swung by the open angle, the stowed ramp must end up turned by exactly half a turn.
    const float halfTurn = openAngle < 0.0f ? -kPi : kPi;
    Mesh mesh;
    const float y = inboard * f.rampLength;
    UseTrim(mesh, Trim::Steel)
        .Place(CMatrix::RotationX(halfTurn - openAngle))
        .AddBox({-f.halfBeam + 2.0f, std::min(0.0f, y), -f.rampThickness},
                {f.halfBeam - 2.0f, std::max(0.0f, y), 0.0f});
    return mesh;
}

Model BuildFerry() {
    const FerrySize f;
    Model model("ferry");
    model.AddPart("hull", BuildFerryHull(f));
    const float hinge = f.halfLength - 0.4f;
    model.AddPart("door_front_dummy", BuildFerryDoor(f), Model::kRootFrame,
                  CMatrix::Translation({0.0f, hinge - 0.3f, f.deck}));
    model.AddPart("ramp_front_dummy", BuildFerryRamp(f, -1.0f, kFrontRampOpen), Model::kRootFrame,
                  CMatrix::Translation({0.0f, hinge, f.deck}));
    model.AddPart("door_back_dummy", BuildFerryDoor(f), Model::kRootFrame,
                  CMatrix::Translation({0.0f, -hinge + 0.3f, f.deck}));
    model.AddPart("ramp_back_dummy", BuildFerryRamp(f, 1.0f, kBackRampOpen), Model::kRootFrame,
                  CMatrix::Translation({0.0f, -hinge, f.deck}));
    const std::pair<const char*, CVector> dummies[] = {
        {"light_front", {2.5f, f.halfLength + 0.1f, f.bulwark}},
        {"light_rear", {2.5f, -f.halfLength - 0.1f, f.bulwark}},
        {"chim_left", {-f.halfBeam + 1.2f, 0.0f, f.bridge + 5.6f}},
        {"ped_point", {f.halfBeam - 2.0f, 8.0f, f.deck}},
        {"car1_dummy", {0.0f, 16.0f, f.deck}},
        {"car2_dummy", {0.0f, 6.0f, f.deck}},
        {"car3_dummy", {0.0f, -6.0f, f.deck}},
        {"car4_dummy", {0.0f, -16.0f, f.deck}},
    };
    for (const auto& [name, place] : dummies) {
        model.AddFrame(name, Model::kRootFrame, CMatrix::Translation(place));
    }
    return model;
}

CollisionShape BuildFerryCollision() {
    const FerrySize f;
    CollisionShape shape;
    shape.AddBox({-f.halfBeam, -f.halfLength, f.keel}, {f.halfBeam, f.halfLength, f.deck}, SurfaceKind::VehicleBody,
                 VehiclePiece::Body);
    for (const float side : {-1.0f, 1.0f}) {
        shape.AddBox({side > 0.0f ? f.halfBeam - 1.0f : -f.halfBeam, -0.8f * f.halfLength, f.deck},
                     {side > 0.0f ? f.halfBeam : -f.halfBeam + 1.0f, 0.8f * f.halfLength, f.bulwark},
                     SurfaceKind::VehicleBody, VehiclePiece::Body);
    }
    return shape;
}

// ---- The airliner, near and far ----

struct AirlinerSize {
    float halfLength = 19.0f;
    float radius = 2.1f;
    float span = 17.0f; ///< From the centre line to a wing tip.
    float finTop = 6.5f;
};

Mesh BuildAirliner(const AirlinerSize& a) {
    Mesh mesh;
    Paint(mesh, kWhiteHull)
        .AddCylinder({0.0f, -a.halfLength + 3.0f, 0.0f}, {0.0f, a.halfLength - 3.0f, 0.0f}, a.radius, 10)
        .AddEllipsoid({0.0f, a.halfLength - 3.0f, 0.0f}, {a.radius, 3.0f, a.radius}, 10, 4);
    Paint(mesh, kWhiteHull).AddEllipsoid({0.0f, -a.halfLength + 3.0f, 0.3f}, {a.radius, 3.5f, a.radius - 0.3f}, 10, 4);
    mesh.Use(kGlass).AddQuad({-1.2f, a.halfLength - 1.2f, 0.8f}, {1.2f, a.halfLength - 1.2f, 0.8f},
                             {0.9f, a.halfLength - 1.9f, 1.6f}, {-0.9f, a.halfLength - 1.9f, 1.6f});
    // A teal cheat line down each side.
    for (const float side : {-1.0f, 1.0f}) {
        Paint(mesh, kTeal);
        AddSidePanel(mesh, side * (a.radius + 0.02f), side, -a.halfLength + 4.0f, a.halfLength - 3.5f, 0.1f, 0.6f);
    }
    // Swept wings, tailplanes and the fin. Each wing is a slab from its root to its tip, anticlockwise from above.
    const auto wing = [&mesh](float root, float tip, float rootY, float sweep, float chord, float z) {
        for (const float side : {-1.0f, 1.0f}) {
            std::vector<CVector> plan = {{side * root, rootY, z},
                                         {side * tip, rootY - sweep, z},
                                         {side * tip, rootY - sweep + 0.4f * chord, z},
                                         {side * root, rootY + chord, z}};
            if (side < 0.0f) {
                std::reverse(plan.begin(), plan.end());
            }
            std::vector<CVector> top = plan;
            for (CVector& corner : top) {
                corner.z += 0.35f;
            }
            Paint(mesh, kCream).AddSolid(plan, top);
        }
    };
    wing(a.radius - 0.2f, a.span, -2.5f, 5.0f, 6.0f, -1.2f);
    wing(0.5f, 6.0f, -a.halfLength + 1.0f, 2.0f, 3.0f, 0.9f);
    Paint(mesh, kTeal).AddBox({-0.2f, -a.halfLength - 0.8f, 1.2f}, {0.2f, -a.halfLength + 4.0f, a.finTop});
    for (const float side : {-1.0f, 1.0f}) {
        Dull(mesh, kSlate).AddCylinder({side * 6.5f, 1.5f, -2.0f}, {side * 6.5f, -2.5f, -2.0f}, 0.9f, 8);
    }
    return mesh;
}

Mesh BuildFarAirliner(const AirlinerSize& a) {
    Mesh mesh;
    Paint(mesh, kWhiteHull).AddBox({-a.radius, -a.halfLength, -a.radius}, {a.radius, a.halfLength, a.radius});
    Paint(mesh, kCream).AddBox({-a.span, -4.0f, -1.2f}, {a.span, 1.0f, -0.9f});
    Paint(mesh, kTeal).AddBox({-0.2f, -a.halfLength, a.radius}, {0.2f, -a.halfLength + 4.0f, a.finTop});
    return mesh;
}

Model BuildAirlinerModel() {
    const AirlinerSize a;
    Model model("airliner");
    model.AddPart("fuselage", BuildAirliner(a));
    const std::pair<const char*, CVector> dummies[] = {
        {"light_left", {-a.radius - 0.3f, 2.5f, -1.0f}},
        {"light_right", {a.radius + 0.3f, 2.5f, -1.0f}},
        {"light_tailplane", {0.0f, -a.halfLength - 0.8f, a.finTop}},
    };
    for (const auto& [name, place] : dummies) {
        model.AddFrame(name, Model::kRootFrame, CMatrix::Translation(place));
    }
    return model;
}

CollisionShape BuildAirlinerCollision() {
    const AirlinerSize a;
    CollisionShape shape;
    for (const float y : {-12.0f, 0.0f, 12.0f}) {
        shape.AddSphere({0.0f, y, 0.0f}, a.radius + 1.0f, SurfaceKind::VehicleBody, VehiclePiece::Body);
    }
    return shape.IncludeInBounds({-a.span, -a.halfLength, -a.radius}).IncludeInBounds({a.span, a.halfLength, a.finTop});
}

// ---- The police helicopter ----

/// Blades that turn about z (the main rotor) or about x (the tail rotor), as the helicopter spins their frames.
Mesh BuildRotorBlades(float length, float width, int blades, bool aboutX) {
    Mesh mesh;
    for (int k = 0; k < blades; ++k) {
        const float angle = kPi * static_cast<float>(k) / static_cast<float>(blades);
        const CMatrix turn = aboutX ? CMatrix::RotationX(angle) : CMatrix::RotationZ(angle);
        const CVector along = turn.RotateVector(aboutX ? CVector{0.0f, length, 0.0f} : CVector{length, 0.0f, 0.0f});
        const CVector across = turn.RotateVector(aboutX ? CVector{0.0f, 0.0f, width} : CVector{0.0f, width, 0.0f});
        // Both faces, for a blade has no thickness.
        Dull(mesh, kDarkGrey)
            .AddQuad(-along - across, along - across, along + across, -along + across)
            .AddQuad(-along + across, along + across, along - across, -along - across);
    }
    return mesh;
}

Model BuildPoliceHeli() {
    Model model("policeheli");
    const int chassis = model.AddFrame("chassis_dummy");
    Mesh body;
    Paint(body, kNavy).AddEllipsoid({0.0f, 0.3f, 0.0f}, {1.25f, 2.4f, 1.25f}, 10, 6);
    Paint(body, kWhiteHull).AddBox({-1.0f, -1.2f, -0.6f}, {1.0f, 1.4f, -0.2f});
    body.Use(kGlass).AddEllipsoid({0.0f, 1.5f, 0.25f}, {1.1f, 1.2f, 0.9f}, 8, 4);
    UseTrim(body, Trim::Headlamp).AddBox({-0.2f, 2.4f, -0.9f}, {0.2f, 2.7f, -0.6f});
    model.AddPart("body", body, chassis);

    Mesh tail;
    Paint(tail, kNavy).AddCylinder({0.0f, -1.5f, 0.2f}, {0.0f, -7.0f, 0.5f}, 0.35f, 6);
    Paint(tail, kWhiteHull).AddBox({-0.06f, -7.3f, 0.3f}, {0.06f, -6.3f, 1.8f});
    model.AddPart("tail", tail, chassis);
    model.AddPart("backrotor", BuildRotorBlades(0.8f, 0.08f, 2, true), chassis,
                  CMatrix::Translation({0.15f, -6.9f, 0.9f}));

    Mesh hub;
    Dull(hub, kDarkGrey).AddCylinder({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.45f}, 0.25f, 6);
    model.AddPart("topknot", hub, chassis, CMatrix::Translation({0.0f, 0.2f, 1.15f}));
    model.AddPart("toprotor", BuildRotorBlades(4.6f, 0.14f, 2, false), chassis,
                  CMatrix::Translation({0.0f, 0.2f, 1.6f}));
    for (const float side : {-1.0f, 1.0f}) {
        Mesh skid;
        UseTrim(skid, Trim::Steel)
            .AddCylinder({0.0f, -1.6f, 0.0f}, {0.0f, 1.9f, 0.0f}, 0.07f, 5)
            .AddCylinder({0.0f, -0.9f, 0.0f}, {-side * 0.35f, -0.9f, 0.75f}, 0.05f, 4)
            .AddCylinder({0.0f, 1.0f, 0.0f}, {-side * 0.35f, 1.0f, 0.75f}, 0.05f, 4);
        model.AddPart(side < 0.0f ? "skid_left" : "skid_right", skid, chassis,
                      CMatrix::Translation({side * 1.15f, 0.0f, -1.55f}));
    }
    return model;
}

CollisionShape BuildHeliCollision() {
    CollisionShape shape;
    shape.AddSphere({0.0f, 0.3f, 0.0f}, 1.4f, SurfaceKind::VehicleBody, VehiclePiece::Body);
    shape.AddSphere({0.0f, -4.0f, 0.4f}, 0.6f, SurfaceKind::VehicleBody, VehiclePiece::Body);
    return shape.IncludeInBounds({-1.3f, -7.3f, -1.6f}).IncludeInBounds({1.3f, 2.7f, 1.8f});
}

struct Kind {
    int model;
    const char* name;
    const char* kind;
    const char* handling;
    const char* gameName;
    int wheelModel = -1; ///< The airliner's distant model.
};

} // namespace

void AddTransport(Level& level) {
    const AirlinerSize airliner;
    level.definitions.Add(ObjectDefinition{{kFarAirlinerModel, "airliner_far"}, {300.0f}});
    level.AddModelFile("airliner_far", WriteModel(Model::Simple("airliner_far", BuildFarAirliner(airliner))));

    const std::pair<Kind, std::pair<Model, CollisionShape>> kinds[] = {
        {{FixedModel::Train, "train", "train", "CAR13", "CARRIAG"}, {BuildCarriage(), BuildCarriageCollision()}},
        {{FixedModel::Ferry, "ferry", "ferry", "CAR14", "FERRY"}, {BuildFerry(), BuildFerryCollision()}},
        {{FixedModel::Airliner, "airliner", "plane", "FLYER0", "AIRLINR", kFarAirlinerModel},
         {BuildAirlinerModel(), BuildAirlinerCollision()}},
        {{FixedModel::PoliceHeli, "policeheli", "heli", "FLYER1", "POLHELI"},
         {BuildPoliceHeli(), BuildHeliCollision()}},
    };
    for (const auto& [kind, parts] : kinds) {
        level.definitions.Add(VehicleDefinition{.id = {kind.model, kind.name},
                                                .kind = kind.kind,
                                                .handling = kind.handling,
                                                .gameName = kind.gameName,
                                                .vehicleClass = "ignore",
                                                .wheelModelOrAngle = kind.wheelModel});
        level.AddStreamedModel(kind.name, WriteModel(parts.first));
        level.AddCollision(CollisionWriter().Add(kind.name, parts.second).GetBytes());
    }
}

} // namespace sample::vehicles
