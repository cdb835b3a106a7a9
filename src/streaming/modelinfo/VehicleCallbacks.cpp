// How each mesh of a vehicle's model is drawn follows from the name of its frame.

#include "render/renderer/RenderVisibility.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "vehicles/HandlingData.h"

#include <algorithm>

namespace {

using Visibility = CRenderVisibility;

/// The one boat that is drawn as far out as trains and planes.
constexpr std::string_view kLargeBoatGameName = "TRAWLER";

/// In place of a callback: this kind of vehicle has no use for the mesh.
constexpr SceneRenderCallback kDiscard = nullptr;

// An empty name fails all of these tests. "_vlo" does not contain "_lo", so a mesh named
// "chassis_vlo" is very low detail and not low detail as well.
struct Mesh {
    bool NameHas(std::string_view part) const { return name.find(part) != std::string_view::npos; }
    bool IsExtra() const { return name.starts_with("extra"); }
    bool IsHighDetail() const { return NameHas("_hi"); }
    bool IsLowDetail() const { return NameHas("_lo"); }
    bool IsVeryLowDetail() const { return NameHas("_vlo"); }

    std::string_view name;
    bool transparent = false;
};

// A mesh without a frame keeps the empty name, and the choice below then falls through to plain
// SceneElement::Render for every type of vehicle.
Mesh Describe(const SceneElement& element) {
    Mesh mesh;
    if (element.GetFrame() != nullptr) {
        mesh.name = GetFrameName(element.GetFrame());
    }
    if (const SceneGeometry* geometry = element.GetGeometry()) {
        // One material with an alpha other than 255 makes the whole mesh transparent. A geometry
        // without materials counts as opaque.
        mesh.transparent =
            std::any_of(geometry->materials.begin(), geometry->materials.end(),
                        [](const SceneMaterial* material) { return material->GetColour().alpha != 255; });
    }
    return mesh;
}

// Serves cars and bikes. The rotor names are tested first, since a rotor whose name also holds
// "_hi" would otherwise be drawn as an ordinary high-detail part. Without the handling flag a
// rotor name means nothing special.
SceneRenderCallback CarCallback(const Mesh& mesh, bool hasRotors) {
    if (hasRotors && mesh.name.starts_with("toprotor")) {
        return Visibility::RenderTopRotor;
    }
    if (hasRotors && mesh.name.starts_with("rearrotor")) {
        return Visibility::RenderRearRotor;
    }
    if (mesh.IsHighDetail() || mesh.IsExtra()) {
        // A windscreen is sorted even when its materials are opaque. This is reached only by names
        // with "_hi" or the prefix "extra".
        const bool sorted = mesh.transparent || mesh.name.starts_with("windscreen");
        return sorted ? Visibility::RenderVehiclePartHiDetailAlpha : Visibility::RenderVehiclePartHiDetail;
    }
    if (mesh.IsLowDetail()) {
        return kDiscard;
    }
    return mesh.IsVeryLowDetail() ? Visibility::RenderVehicleVeryLowDetail : SceneElement::Render;
}

// The test for the exact name "boat_hi" has to precede the one for "_hi" anywhere. The hull and
// the extras get the boat callbacks, while "boat_rudder_hi" goes on to the callback that cars use.
SceneRenderCallback BoatCallback(const Mesh& mesh, bool large) {
    if (mesh.name == "boat_hi" || mesh.IsExtra()) {
        return large ? Visibility::RenderIfNear : Visibility::RenderBoatHiDetail;
    }
    if (mesh.IsHighDetail()) {
        return Visibility::RenderVehiclePartHiDetail;
    }
    if (mesh.IsLowDetail()) {
        return kDiscard;
    }
    if (mesh.IsVeryLowDetail()) {
        return large ? Visibility::RenderFarWithAlpha : Visibility::RenderBoatLowDetail;
    }
    return SceneElement::Render;
}

SceneRenderCallback FarOrAlways(const Mesh& mesh) {
    return mesh.IsVeryLowDetail() ? Visibility::RenderIfFar : SceneElement::Render;
}

// Unlike cars and boats, planes keep their "_lo" meshes, so this never answers kDiscard.
SceneRenderCallback PlaneCallback(const Mesh& mesh) {
    if (mesh.IsHighDetail() || mesh.IsExtra()) {
        return mesh.transparent ? Visibility::RenderPlanePartHiDetailAlpha : Visibility::RenderPlanePartHiDetail;
    }
    if (mesh.IsLowDetail()) {
        return mesh.transparent ? Visibility::RenderPlanePartLowDetailAlpha : Visibility::RenderPlanePartLowDetail;
    }
    return FarOrAlways(mesh);
}

SceneRenderCallback TrainCallback(const Mesh& mesh) {
    if (mesh.IsHighDetail()) {
        return mesh.transparent ? Visibility::RenderBigVehiclePartHiDetailAlpha
                                : Visibility::RenderBigVehiclePartHiDetail;
    }
    return FarOrAlways(mesh);
}

// A name that holds both "_hi" and "_lo" counts as high detail, the same precedence that
// PlaneCallback gets from the order of its tests.
SceneRenderCallback FerryCallback(const Mesh& mesh) {
    if (mesh.IsLowDetail() && !mesh.IsHighDetail()) {
        return mesh.transparent ? Visibility::RenderPlanePartLowDetailAlpha : Visibility::RenderPlanePartLowDetail;
    }
    return TrainCallback(mesh);
}

SceneRenderCallback ChooseCallback(const CVehicleModelInfo& model, const Mesh& mesh, bool hasRotors) {
    switch (model.vehicleType) {
    case eVehicleType::Car:
    case eVehicleType::Bike:
        return CarCallback(mesh, hasRotors);
    case eVehicleType::Boat:
        return BoatCallback(mesh, model.gameName == kLargeBoatGameName);
    case eVehicleType::Plane:
        return PlaneCallback(mesh);
    case eVehicleType::Train:
        return TrainCallback(mesh);
    case eVehicleType::Ferry:
        return FerryCallback(mesh);
    case eVehicleType::Heli:
        // This type has no rules by name: its meshes are all drawn plainly, and none is discarded.
        break;
    }
    return SceneElement::Render;
}

void MarkDamageState(SceneElement* element, const Mesh& mesh) {
    // "_dam" is tested first, so a name with both marks counts as damaged. Only a damaged mesh
    // loses the flags it had; a name with neither mark leaves the element untouched.
    if (mesh.NameHas("_dam")) {
        element->flags = 0;
        Visibility::SetElementFlags(element, PartVisibility::Damaged);
    } else if (mesh.NameHas("_ok")) {
        Visibility::SetElementFlags(element, PartVisibility::Intact);
    }
}

} // namespace

// Needs the element group and the handling flags to be in place already. Meshes are removed for
// good here, so code that runs later finds no "_lo" part of a car, bike or boat unless an earlier
// name test kept it.
void CVehicleModelInfo::SetElementCallbacks() {
    const bool hasRotors = HasHandlingFlag(HandlingFlag::Heli);
    group->ForAllElements([&](SceneElement* element) {
        const Mesh mesh = Describe(*element);
        const SceneRenderCallback callback = ChooseCallback(*this, mesh, hasRotors);
        if (callback == kDiscard) {
            SceneElement::Destroy(element);
            // Leaves only the lambda; the walk goes on with the next element. The destroyed
            // element must not be touched below.
            return;
        }
        element->SetRenderCallback(callback);
        if (vehicleType != eVehicleType::Heli) {
            MarkDamageState(element, mesh);
        }
    });
}
