#include "sample/vehicles/BoatBody.h"

#include "sample/vehicles/CarTextures.h"
#include "vehicles/VehicleTypes.h"

#include <vector>

namespace sample::vehicles {
namespace {

const Material kFirstPaint{kPaintTexture, {60, 255, 0}, 0.2f};
const Material kSecondPaint{kPaintTexture, {255, 0, 175}, 0.2f};
const Material kGlass{"", {70, 96, 112, 150}};

constexpr float kDeckThickness = 0.04f;
constexpr float kStandingHeight = 1.04f; ///< Of a standing helmsman's origin above his feet.

Mesh& UseTrim(Mesh& mesh, Trim trim) {
    return mesh.Use({kTrimTexture}).MapTo(GetTrimArea(trim));
}

Mesh& UsePaint(Mesh& mesh, const Material& paint) {
    return mesh.Use(paint).MapTo({});
}

/// The hull's plan at one height: square at the stern, pointed at the bow, anticlockwise seen from above.
std::vector<CVector> Outline(const BoatBody& boat, float width, float length, float z, float bowZ) {
    const float x = boat.halfBeam * width;
    const float y = boat.halfLength * length;
    return {{-x, -boat.halfLength, z}, {x, -boat.halfLength, z},      {x, 0.25f * y, z}, {0.55f * x, 0.75f * y, bowZ},
            {0.0f, y, bowZ},           {-0.55f * x, 0.75f * y, bowZ}, {-x, 0.25f * y, z}};
}

float Deck(const BoatBody& boat) {
    return boat.gunwale - 0.3f;
}

Mesh BuildHull(const BoatBody& boat) {
    Mesh mesh;
    UsePaint(mesh, kFirstPaint)
        .AddSolid(Outline(boat, 0.6f, 0.8f, boat.keel, boat.keel + 0.2f),
                  Outline(boat, 1.0f, 1.0f, boat.gunwale, boat.gunwale + boat.bowRise));
    // The deck, in the second colour, with a rubbing strake along the sides.
    const float deck = Deck(boat);
    UsePaint(mesh, kSecondPaint)
        .AddBox({-boat.halfBeam + 0.15f, -boat.halfLength + 0.1f, deck},
                {boat.halfBeam - 0.15f, boat.console + 0.6f, boat.gunwale + kDeckThickness});
    UseTrim(mesh, Trim::Rubber)
        .AddBox({-boat.halfBeam - 0.04f, -boat.halfLength, boat.gunwale - 0.08f},
                {boat.halfBeam + 0.04f, 0.25f * boat.halfLength, boat.gunwale});
    return mesh;
}

Mesh BuildFittings(const BoatBody& boat) {
    Mesh mesh;
    const float floor = boat.gunwale + kDeckThickness;
    // Console with its screen, and the bench behind it.
    UseTrim(mesh, Trim::Steel).AddBox({-0.4f, boat.console - 0.25f, floor}, {0.4f, boat.console + 0.25f, floor + 0.7f});
    mesh.Use(kGlass).AddQuad({-0.42f, boat.console + 0.2f, floor + 0.7f}, {0.42f, boat.console + 0.2f, floor + 0.7f},
                             {0.42f, boat.console - 0.05f, floor + 1.05f},
                             {-0.42f, boat.console - 0.05f, floor + 1.05f});
    UseTrim(mesh, Trim::Seat)
        .AddBox({-0.75f, boat.console - 1.55f, floor}, {0.75f, boat.console - 1.15f, floor + 0.45f});
    // The outboard motor hangs off the transom.
    UseTrim(mesh, Trim::Rubber)
        .AddBox({-0.22f, -boat.halfLength - 0.4f, boat.keel - 0.25f}, {0.22f, -boat.halfLength + 0.05f, floor + 0.3f});
    UseTrim(mesh, Trim::Steel)
        .AddCylinder({0.0f, -boat.halfLength - 0.5f, boat.keel - 0.15f},
                     {0.0f, -boat.halfLength - 0.25f, boat.keel - 0.15f}, 0.12f, 6);
    // A rail round the bow.
    const float railZ = boat.gunwale + boat.bowRise + 0.35f;
    const float tipY = boat.halfLength - 0.25f;
    for (const float side : {-1.0f, 1.0f}) {
        UseTrim(mesh, Trim::Steel)
            .AddCylinder({side * 0.5f * boat.halfBeam, 0.55f * boat.halfLength, railZ}, {0.0f, tipY, railZ}, 0.025f, 5);
        UseTrim(mesh, Trim::Steel)
            .AddCylinder({side * 0.5f * boat.halfBeam, 0.55f * boat.halfLength, boat.gunwale + boat.bowRise},
                         {side * 0.5f * boat.halfBeam, 0.55f * boat.halfLength, railZ}, 0.025f, 5);
    }
    return mesh;
}

} // namespace

Model BuildBoat(const std::string& name, const BoatBody& body) {
    Model model(name);
    const int hull = model.AddPart("chassis_hi", BuildHull(body));
    model.AddMesh(hull, BuildFittings(body));
    const float floor = body.gunwale + kDeckThickness;
    model.AddFrame("ped_frontseat", Model::kRootFrame,
                   CMatrix::Translation({0.0f, body.console - 0.6f, floor + kStandingHeight}));
    return model;
}

CollisionShape BuildBoatCollision(const BoatBody& body) {
    CollisionShape shape;
    const float radius = body.halfBeam * 0.85f;
    const float middle = (body.keel + body.gunwale) / 2.0f;
    for (const float y : {-0.6f, 0.0f, 0.55f}) {
        shape.AddSphere({0.0f, y * body.halfLength, middle}, radius, SurfaceKind::VehicleBody, VehiclePiece::Body);
    }
    // The floating takes the hull's depth and length from the box.
    return shape.IncludeInBounds({-body.halfBeam, -body.halfLength, body.keel})
        .IncludeInBounds({body.halfBeam, body.halfLength, body.gunwale + body.bowRise});
}

} // namespace sample::vehicles
