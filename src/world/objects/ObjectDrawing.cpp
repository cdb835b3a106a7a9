/*
 * Draws a world object after two preparations that depend on its kind: a temporary part passes its
 * colours to the source vehicle's model, and the two yacht models throw up spray. The spray is
 * added while drawing, so an object flagged as not drawn raises none. One colour serves a whole
 * call, and a spray point is dropped on its own if no water is found there.
 */
#include "base/Convert.h"
#include "base/Random.h"
#include "effects/TimeCycle.h"
#include "effects/particles/ParticlePool.h"
#include "effects/water/WaterSurface.h"
#include "streaming/ModelIndices.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/Object.h"

namespace {

constexpr float kBowSprayHeight = 0.75f;
constexpr float kBowSpraySizePerSpeed = 1.2f;
constexpr float kSternSprayHeight = 0.55f;
constexpr float kSternSpraySize = 0.9f;

constexpr float kSprayBrightness = 165.75f;
constexpr float kSpraySunShare = 0.8f;
constexpr int kMinSprayAlpha = 196;
constexpr int kMaxSprayAlpha = 210;

// Needs a non-null time cycle, which ThrowUpSpray checks first. A light sum of 1.0 in a channel
// gives about 165, and from about 1.54 up the cast holds it at 255.
RgbaColour SprayColour() {
    const CVector light = (gTimeCycle->ambient + gTimeCycle->directional * kSpraySunShare) * kSprayBrightness;
    return {SaturatingCast<uint8_t>(light.x), SaturatingCast<uint8_t>(light.y), SaturatingCast<uint8_t>(light.z),
            static_cast<uint8_t>(kMinSprayAlpha + Random_Scaled(kMaxSprayAlpha - kMinSprayAlpha + 1))};
}

void AddSpray(const CVector& point, float height, const CVector& velocity, RgbaColour colour, float size) {
    if (float level = 0.0f; CWaterSurface::GetWaterLevel(level, true, point)) {
        CParticlePool::AddParticleFull(eParticleType::WaterFoam, {point.XY(), level + height}, velocity, colour,
                                       {.size = size});
    }
}

void ThrowUpSpray(const CObject& object) {
    const float speed = object.moveSpeed.Length();
    if (!(speed > 0.0f) || gTimeCycle == nullptr) {
        return;
    }
    // Mirrors the across offsets below, so the same numbers serve both models on opposite sides.
    const CVector side =
        CModelIndices::Is(object.modelIndex, ModelEntry::YachtBody) ? object.GetRight() : -object.GetRight();
    const CVector& forward = object.GetForward();
    const CBox3D& box = object.GetColModel().boundingBox;
    // Moving straight ahead at 0.4, the spray gets 0.4 - 0.5 = -0.1 along the hull, so it drifts
    // astern, and it rises at 0.02.
    const CVector wake = object.moveSpeed - forward * 0.5f + CVector(0.0f, 0.0f, 0.05f * speed);
    const RgbaColour colour = SprayColour();
    const auto pointAt = [&](float across, float along) {
        return object.GetPosition() + side * across + forward * along;
    };

    AddSpray(pointAt(2.25f, 0.85f * box.max.y), kBowSprayHeight, wake + side * 0.3f, colour,
             kBowSpraySizePerSpeed * speed);
    for (const CVector& point :
         {pointAt(4.5f, box.min.y), pointAt(2.25f, 1.1f * box.min.y), pointAt(-0.05f, 1.1f * box.min.y)}) {
        AddSpray(point, kSternSprayHeight, wake, colour, kSternSpraySize);
    }
}

} // namespace

void CObject::Draw() {
    if (flags.Test(EntityFlag::NotDrawn)) {
        return;
    }
    if (ownerKind == ObjectOwnerKind::Temporary && objectFlags.Test(ObjectFlag::UsesVehicleColours)) {
        // The colours are set on the model, not on this object, so this has to come right before
        // the drawing that uses them.
        if (CVehicleModelInfo* source = CModelInfoStore::GetVehicle(colourSourceModel)) {
            source->SetVehicleColour(primaryColour, secondaryColour);
        }
    }
    if (CModelIndices::IsAnyOf(modelIndex, {ModelEntry::YachtBody, ModelEntry::SpareYachtPart})) {
        ThrowUpSpray(*this);
    }
    CEntity::Draw();
}
