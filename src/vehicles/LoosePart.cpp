// Pieces that an exploding boat or a crashing helicopter loses.
#include "vehicles/LoosePart.h"

#include "base/FrameTimer.h"
#include "render/scene/SceneElement.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/CarFrames.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

namespace {

constexpr float kMass = 10.0f;
constexpr float kTurnMass = 25.0f;
constexpr float kAirResistance = 0.99f;
constexpr float kElasticity = 0.1f;
constexpr float kBuoyancy = 0.1066667f;

} // namespace

// The vehicle's own part is hidden last, after the object has entered the world, so each early
// return leaves the vehicle looking as it did.
CObject* ThrowOffPart(CVehicle& vehicle, SceneFrame* frame, uint32_t lifeMs) {
    SceneElement* element = FindVisiblePartObject(frame);
    if (element == nullptr) {
        return nullptr;
    }
    auto* object = new CObject();
    if (object == nullptr) {
        return nullptr;
    }
    // The wheel model serves for every part, as no instance is made from it and the shape that is
    // drawn is the clone attached below.
    object->SetModelIndexNoInstance(FixedModel::LooseWheel);
    object->SetColourSourceModel(vehicle.modelIndex);
    object->objectFlags.Set(ObjectFlag::UsesVehicleColours);
    object->primaryColour = vehicle.primaryColour;
    object->secondaryColour = vehicle.secondaryColour;
    SceneFrame* placed = SceneFrame::Create();
    // The part's world matrix replaces the new frame's own, so the clone starts exactly where the
    // part was, without the vehicle's frame hierarchy.
    placed->Transform(frame->GetWorldMatrix(), SceneCombine::Replace);
    SceneElement* copy = element->Clone();
    copy->SetFrame(placed);
    copy->SetRenderCallback(nullptr);
    object->matrix = placed->GetWorldMatrix().ToMatrix();
    object->AttachRenderObject(copy);
    object->mass = kMass;
    object->turnMass = kTurnMass;
    object->airResistance = kAirResistance;
    object->elasticity = kElasticity;
    object->buoyancy = kBuoyancy;
    object->ownerKind = ObjectOwnerKind::Temporary;
    object->removalTime = CFrameTimer::gameTime + lifeMs;
    if (!CWorldGrid::AddEntity(object)) {
        delete object;
        return nullptr;
    }
    // Counted only once the world has taken the object, so the failure path above has no count to
    // undo.
    ++CObject::numTemporaryObjects;
    HideFirstElement(frame);
    return object;
}
