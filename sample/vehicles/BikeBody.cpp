#include "sample/vehicles/BikeBody.h"

#include "base/MathUtil.h"
#include "sample/vehicles/CarTextures.h"
#include "vehicles/VehicleTypes.h"

#include <cmath>

namespace sample::vehicles {
namespace {

const Material kFirstPaint{kPaintTexture, {60, 255, 0}, 0.2f};
const Material kSecondPaint{kPaintTexture, {255, 0, 175}, 0.2f};

constexpr float kWheelSag = 0.04f; ///< How far a wheel hangs below its mounting at rest.
constexpr float kTyreHalfWidth = 0.07f;
constexpr int kTyreCorners = 12;

/// Model space has its origin one wheel size above the road, as a car's does.
struct BikeLayout : BikeBody {
    explicit BikeLayout(const BikeBody& body) : BikeBody(body) {}

    float Hub() const { return wheelSize / 2.0f + kWheelSag - wheelSize; }
    float FromRoad(float height) const { return height - wheelSize; }
    /// Where the steering head sits: above and behind the front hub, along the rake.
    CVector Head() const {
        const float rise = FromRoad(tank) - Hub();
        return {0.0f, frontAxle - rise * std::tan(DegToRad(forkRake)), FromRoad(tank)};
    }
    CVector SwingPivot() const { return {0.0f, -0.12f, Hub() + 0.12f}; }
};

Mesh& UseTrim(Mesh& mesh, Trim trim) {
    return mesh.Use({kTrimTexture}).MapTo(GetTrimArea(trim));
}

Mesh& UsePaint(Mesh& mesh, const Material& paint) {
    return mesh.Use(paint).MapTo({});
}

Mesh BuildBikeWheel(float size) {
    Mesh mesh;
    const float radius = size / 2.0f;
    UseTrim(mesh, Trim::Rubber).AddCylinder({-kTyreHalfWidth, 0, 0}, {kTyreHalfWidth, 0, 0}, radius, kTyreCorners);
    for (const float side : {-1.0f, 1.0f}) {
        std::vector<CVector> face;
        for (int corner = 0; corner < kTyreCorners; ++corner) {
            const float angle = side * kTwoPi * static_cast<float>(corner) / kTyreCorners;
            face.push_back(
                {side * (kTyreHalfWidth + 0.005f), 0.7f * radius * std::cos(angle), 0.7f * radius * std::sin(angle)});
        }
        UseTrim(mesh, Trim::Hub).AddFace(face);
    }
    return mesh;
}

Mesh BuildFrame(const BikeLayout& bike) {
    Mesh mesh;
    const CVector head = bike.Head();
    const float seat = bike.FromRoad(bike.seat);
    // Tank, saddle and tail, in the first paint.
    UsePaint(mesh, kFirstPaint).AddBox({-0.16f, head.y - 0.5f, seat - 0.02f}, {0.16f, head.y - 0.04f, head.z + 0.04f});
    UsePaint(mesh, kSecondPaint).AddBox({-0.14f, bike.rearAxle + 0.12f, seat - 0.06f}, {0.14f, head.y - 0.5f, seat});
    UseTrim(mesh, Trim::Seat).AddBox({-0.13f, bike.rearAxle + 0.3f, seat}, {0.13f, head.y - 0.48f, seat + 0.07f});
    // Engine and exhaust.
    UseTrim(mesh, Trim::Steel).AddBox({-0.15f, -0.2f, bike.Hub() - 0.02f}, {0.15f, 0.3f, seat - 0.04f});
    UseTrim(mesh, Trim::Steel)
        .AddCylinder({0.18f, 0.2f, bike.Hub()}, {0.18f, bike.rearAxle - 0.05f, bike.Hub() + 0.1f}, 0.045f, 6);
    // Head lamp and tail lamp.
    UseTrim(mesh, Trim::Headlamp)
        .AddBox({-0.08f, head.y + 0.02f, head.z - 0.02f}, {0.08f, head.y + 0.1f, head.z + 0.1f});
    UseTrim(mesh, Trim::RedLamp)
        .AddBox({-0.06f, bike.rearAxle + 0.08f, seat - 0.02f}, {0.06f, bike.rearAxle + 0.13f, seat + 0.03f});
    return mesh;
}

Mesh BuildFrontForks(const BikeLayout& bike) {
    Mesh mesh;
    const CVector head = bike.Head();
    const CVector hub{0.0f, bike.frontAxle - head.y, bike.Hub() - head.z};
    for (const float side : {-1.0f, 1.0f}) {
        UseTrim(mesh, Trim::Steel).AddCylinder({side * 0.1f, 0.0f, 0.0f}, {side * 0.1f, hub.y, hub.z}, 0.03f, 6);
    }
    return mesh;
}

Mesh BuildSwingArm(const BikeLayout& bike) {
    Mesh mesh;
    const CVector pivot = bike.SwingPivot();
    const CVector hub{0.0f, bike.rearAxle - pivot.y, bike.Hub() - pivot.z};
    for (const float side : {-1.0f, 1.0f}) {
        UseTrim(mesh, Trim::Steel).AddCylinder({side * 0.1f, 0.0f, 0.0f}, {side * 0.1f, hub.y, hub.z}, 0.03f, 6);
    }
    return mesh;
}

Mesh BuildMudguard(const BikeLayout& bike) {
    Mesh mesh;
    const float top = bike.wheelSize / 2.0f + 0.04f;
    UsePaint(mesh, kSecondPaint).AddBox({-0.09f, -0.2f, top}, {0.09f, 0.22f, top + 0.03f});
    return mesh;
}

Mesh BuildHandlebars() {
    Mesh mesh;
    UseTrim(mesh, Trim::Steel).AddCylinder({-0.34f, 0.0f, 0.0f}, {0.34f, 0.0f, 0.0f}, 0.02f, 6);
    UseTrim(mesh, Trim::Rubber).AddCylinder({-0.36f, 0.0f, 0.0f}, {-0.26f, 0.0f, 0.0f}, 0.03f, 6);
    UseTrim(mesh, Trim::Rubber).AddCylinder({0.26f, 0.0f, 0.0f}, {0.36f, 0.0f, 0.0f}, 0.03f, 6);
    return mesh;
}

void AddMarkers(Model& model, const BikeLayout& bike) {
    const CVector head = bike.Head();
    const float seat = bike.FromRoad(bike.seat);
    const std::pair<const char*, CVector> markers[] = {
        {"headlights", {0.0f, head.y + 0.1f, head.z + 0.04f}},
        {"taillights", {0.0f, bike.rearAxle + 0.13f, seat}},
        {"ped_frontseat", {0.0f, head.y - 0.62f, seat + 0.07f}},
        {"ped_backseat", {0.0f, bike.rearAxle + 0.42f, seat + 0.07f}},
        {"exhaust", {0.18f, bike.rearAxle - 0.05f, bike.Hub() + 0.1f}},
    };
    for (const auto& [name, position] : markers) {
        model.AddFrame(name, Model::kRootFrame, CMatrix::Translation(position));
    }
}

} // namespace

Model BuildBike(const std::string& name, const BikeBody& body) {
    const BikeLayout bike(body);
    Model model(name);
    const int chassis = model.AddPart("chassis_dummy", BuildFrame(bike));
    const CVector head = bike.Head();
    const int forks = model.AddPart("forks_front", BuildFrontForks(bike), chassis, CMatrix::Translation(head));
    const CVector frontHub{0.0f, bike.frontAxle - head.y, bike.Hub() - head.z};
    model.AddPart("wheel_front", BuildBikeWheel(bike.wheelSize), forks, CMatrix::Translation(frontHub));
    model.AddPart("mudguard", BuildMudguard(bike), forks, CMatrix::Translation(frontHub));
    model.AddPart("handlebars", BuildHandlebars(), chassis, CMatrix::Translation(head + CVector(0.0f, -0.06f, 0.1f)));
    const CVector pivot = bike.SwingPivot();
    const int swing = model.AddPart("forks_rear", BuildSwingArm(bike), chassis, CMatrix::Translation(pivot));
    const CVector rearHub{0.0f, bike.rearAxle - pivot.y, bike.Hub() - pivot.z};
    model.AddPart("wheel_rear", BuildBikeWheel(bike.wheelSize), swing, CMatrix::Translation(rearHub));
    AddMarkers(model, bike);
    return model;
}

CollisionShape BuildBikeCollision(const BikeBody& body) {
    const BikeLayout bike(body);
    CollisionShape shape;
    const float radius = 0.32f;
    const float height = bike.FromRoad(bike.seat) - 0.1f;
    for (const float y : {bike.frontAxle - 0.15f, 0.0f, bike.rearAxle + 0.15f}) {
        shape.AddSphere({0.0f, y, height}, radius, SurfaceKind::VehicleBody, VehiclePiece::Body);
    }
    return shape;
}

} // namespace sample::vehicles
