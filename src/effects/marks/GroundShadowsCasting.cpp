// The shadows that vehicles, pedestrians, lamp posts and lights cast.
#include "control/camera/Camera.h"
#include "effects/TimeCycle.h"
#include "effects/marks/GroundShadowsState.h"
#include "effects/sky/DynamicLights.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "render/renderer/ShadowMap.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/FixedModels.h"
#include "vehicles/Vehicle.h"
#include "vehicles/bike/Bike.h"
#include "world/collision/CollisionModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNearLimit = 18.0f; ///< Of car and bike shadows, from the camera.
constexpr float kFarLimit = 144.0f; ///< Of aircraft shadows.
// Car and bike shadows start to fade at 13.5 of their 18 units, helicopter and big plane shadows
// at 108 of their 144.
constexpr float kFadeStart = 0.75f; ///< Of the limit.
constexpr float kVehicleDepth = 4.5f;
constexpr float kPedDepth = 4.0f;
constexpr float kPoolDepth = 6.0f;
constexpr float kPoleDepth = 15.0f;
constexpr float kPedLimit = 13.0f; ///< From the camera.
constexpr float kPedFadeStart = 6.5f;
constexpr float kPoolLimit = 27.0f; ///< Light pools of other vehicles, from the camera.
constexpr float kPoolFadeStart = 20.25f;
constexpr float kPoolFadeSpan = 9.0f; ///< Divides the distance left to the limit: a pool dims to 0.75 at the start.
constexpr uint8_t kPoolIntensity = 128;
constexpr float kPoleDrawDistance = 40.0f;
constexpr int kPoleOwnerOffset = 51; ///< Keeps the pole's key clear of the entity's own lights.
constexpr float kMinUprightZ = 0.5f;
constexpr float kLightShadowShift = 1.2f; ///< Units from the vehicle, away from the light.
constexpr float kBikeLeanWidening = 5.092958f;
constexpr float kBikeLyingWidening = 4.0f;
constexpr float kBikeSideOnZ = 0.6f;
constexpr float kHeliTiltZ = 0.57f;
constexpr float kSteepRightLength = 0.5f;

/// How a model's shadow differs from its collision box.
struct ShadowProportions {
    float length = 1.0f;
    float width = 1.0f;
    float centreFactor = 1.0f; ///< Of the offset that centres the shadow on the box.
};

// The model ranges rely on the order of the ids in FixedModel, so a model inserted between two
// bounds inherits that range's proportions. Models that match no test keep the size of their
// collision box and are centred on it fully.
ShadowProportions ProportionsOf(int model) {
    using namespace FixedModel;
    if (model == CruiserBikeA || (model >= CruiserBikeB && model <= DirtBikeB)) {
        return {1.5f, 1.0f, 0.03f};
    }
    if (model >= ScooterA && model <= ScooterC) {
        return {1.2f, 1.0f, 0.05f};
    }
    if (model == ToyHeliA || model == ToyHeliB) {
        return {1.5f, 2.0f, 0.2f};
    }
    if (model >= Gunship && model <= ArmedHeliB) {
        return {1.4f, 3.0f, 0.5f};
    }
    if (model == WingedCar) {
        return {0.9f, 0.4f, 1.0f};
    }
    return {};
}

// Height is left out, so a camera high above a shadow does not count as far from it.
float CameraDistance(const CVector& point) {
    return (point.XY() - gCamera.GetPosition().XY()).Length();
}

// The strength goes into alpha as well as the colour, because dark shadows are blended by their
// source alpha. Clamping comes before the cast so that 300 becomes 255 instead of wrapping to 44.
RgbaColour Grey(int intensity) {
    const auto level = static_cast<uint8_t>(std::clamp(intensity, 0, 255));
    return {level, level, level, level};
}

/// The strength of a vehicle's shadow at its distance; 0 beyond the limit.
float VehicleStrength(const CVehicle& vehicle, VehicleShadowKind kind) {
    // Aircraft get the longer limit, eight times that of cars and bikes.
    const bool aircraft =
        kind == VehicleShadowKind::Heli || kind == VehicleShadowKind::Plane || kind == VehicleShadowKind::BigPlane;
    const float limit = aircraft ? kFarLimit : kNearLimit;
    float distanceSquared = (vehicle.GetPosition().XY() - gCamera.GetPosition().XY()).LengthSquared();
    // In a cutscene the distance shrinks by twice the camera's multiplier. With a multiplier of 1,
    // a car 30 units away counts as 15 and still casts a shadow. The lower bound prevents a
    // division by zero.
    if (CutsceneRunning) {
        const float scale = gCamera.m_lodMultiplier;
        distanceSquared /= std::max(4.0f * scale * scale, 1e-6f);
    }
    const float distance = std::sqrt(distanceSquared);
    if (distance >= limit) {
        return 0.0f;
    }
    float strength = gTimeCycle->shadowStrength;
    // The fade is linear over the last quarter of the limit: a car at 15.75 units gets (18 -
    // 15.75) / 4.5, half its strength. Plain planes skip it and keep full strength right up to the
    // limit.
    if (distance >= kFadeStart * limit && kind != VehicleShadowKind::Plane) {
        strength *= (limit - distance) / ((1.0f - kFadeStart) * limit);
    }
    return strength;
}

/// Forward and right on the ground for a car or plane that may stand on its nose or its side.
void GuardSteep(const CVehicle& vehicle, float length, float width, float height, CVector2D& forward,
                CVector2D& right) {
    const CVector2D heading = vehicle.GetForward().XY().Normalised();
    // A vehicle on its nose has a forward vector with almost no extent on the ground, which would
    // flatten the shadow to a line. The replacement makes the shadow as long as the box is high:
    // with length 4 and height 1.5, a forward shorter than 0.375 is set to 0.375 along the
    // heading.
    if (length > 0.0f && forward.Length() < height / length) {
        forward = heading * (height / length);
    }
    // On its side the right vector collapses in the same way. The heading turned clockwise takes
    // its place, scaled so that the shadow becomes as wide as the box is high. The width test also
    // guards the division.
    if (width > 0.0f && right.Length() < kSteepRightLength) {
        right = CVector2D(heading.y, -heading.x) * (height / width);
    }
}

} // namespace

void CGroundShadows::StoreVehicleShadow(const CVehicle& vehicle, VehicleShadowKind kind) {
    // VehicleStrength reads the time cycle without a check of its own, so this test has to stay
    // ahead of that call.
    if (gTimeCycle == nullptr || gTimeCycle->shadowStrength == 0) {
        return;
    }
    const float strength = VehicleStrength(vehicle, kind);
    if (strength <= 0.0f) {
        return;
    }
    const CBox3D& box = vehicle.GetColModel().boundingBox;
    const ShadowProportions proportions = ProportionsOf(vehicle.modelIndex);
    // These sizes are full extents; they are halved when the shape is built, since front and side
    // reach from the centre to an edge.
    float length = (box.max.y - box.min.y) * proportions.length;
    float width = (box.max.x - box.min.x) * proportions.width;
    const float height = box.max.z - box.min.z;
    // Forward and right are copies because a tilted bike or helicopter swaps them for the up
    // vector below, while the vehicle itself stays unchanged.
    CVector forward = vehicle.GetForward();
    CVector right = vehicle.GetRight();
    const CVector& up = vehicle.GetUp();
    ShadowTexture texture = ShadowTexture::Car;
    switch (kind) {
    case VehicleShadowKind::Bike:
        texture = ShadowTexture::Bike;
        // A lean to either side widens the shadow alike: an angle of 0.2 gives about 2.02 times
        // the width. If AsBike yields null, the width stays as it is.
        if (const CBike* bike = vehicle.AsBike()) {
            width *= 1.0f + kBikeLeanWidening * std::fabs(bike->leanAngle);
        }
        // An abandoned bike grows wider the further it has tipped over, by up to 4 units when its
        // right vector is vertical.
        if (vehicle.status == EntityStatus::Abandoned) {
            width += kBikeLyingWidening * std::fabs(right.z);
        }
        // With right pointing steeply up or down, little of it is left on the ground. The up
        // vector then lies closer to level and gives a usable direction for the width.
        if (std::fabs(right.z) > kBikeSideOnZ) {
            right = up;
        }
        break;
    case VehicleShadowKind::Heli:
        texture = ShadowTexture::Heli;
        if (std::fabs(right.z) > kHeliTiltZ) {
            right = up;
        }
        if (std::fabs(forward.z) > kHeliTiltZ) {
            forward = up;
        }
        break;
    case VehicleShadowKind::BigPlane:
        // This enlargement comes on top of the model's proportions and before GuardSteep, whose
        // ratios therefore work with the enlarged size. The plane texture is then shared with the
        // smaller kind.
        length *= 1.5f;
        width *= 2.2f;
        [[fallthrough]];
    case VehicleShadowKind::Plane:
        texture = ShadowTexture::Plane;
        break;
    case VehicleShadowKind::Car:
        break;
    }
    CVector2D forward2D = forward.XY();
    CVector2D right2D = right.XY();
    // Bikes and helicopters are left out, as their steep poses were handled above with the up
    // vector.
    if (kind == VehicleShadowKind::Car || kind == VehicleShadowKind::Plane || kind == VehicleShadowKind::BigPlane) {
        GuardSteep(vehicle, length, width, height, forward2D, right2D);
    }
    // The box need not be centred on the vehicle's origin. For a box from -2.2 to 2.0 with
    // unscaled length, half the length is 2.1 and the shadow moves back 0.1, onto the middle of
    // the box. Models with a small centre factor stay close to the origin.
    const float back = (0.5f * length - box.max.y) * proportions.centreFactor;
    CVector2D side = right2D * (0.5f * width);
    // On its roof, a vehicle's right vector lies on the opposite side of forward when seen from
    // above. Negating it keeps the corners in their usual order and the texture unmirrored.
    if (up.z < 0.0f) {
        side = -side;
    }
    const int model = vehicle.modelIndex;
    // The wide filter lets the shadow fall on buildings flagged NoShadowsOnto as well, which
    // TakesShadow otherwise refuses.
    const bool wide = &vehicle == GetCurrentPlayerVehicle() || model == FixedModel::ToyCar ||
                      model == FixedModel::ToyHeliA || model == FixedModel::ToyHeliB;
    StoreLightShadow({.type = ShadowType::Dark,
                      .texture = GetTexture(texture),
                      .position = vehicle.GetPosition() - vehicle.GetForward() * back,
                      .front = forward2D * (0.5f * length),
                      .side = side,
                      .colour = Grey(static_cast<int>(strength)),
                      .depth = kVehicleDepth,
                      .wideFilter = wide});
}

// The caller supplies the placement, texture and colour. Type, alpha, depth and filter are
// overwritten here, so values given for those have no effect.
void CGroundShadows::StoreCarLightPool(const CVehicle& vehicle, const ShadowShape& given, float behindMargin) {
    ShadowShape shape = given;
    const eCamMode mode = gCamera.ActiveMode();
    const bool player = &vehicle == GetCurrentPlayerVehicle();
    // The distance and facing tests apply to other vehicles in the ordinary camera modes. The
    // player's own pool, top-down views and cutscenes go straight to the store at full colour.
    if (mode != eCamMode::TopDown && mode != eCamMode::TopDownOnFoot && !CutsceneRunning && !player) {
        const float distance = CameraDistance(shape.position);
        const CVector2D look = gCamera.m_forward2D;
        // Projecting onto the camera's look direction gives a signed distance. A pool 3 units
        // behind the camera survives a margin of 4 but not one of 2.
        const float ahead = DotProduct(shape.position.XY() - gCamera.GetPosition().XY(), look);
        if (distance >= kPoolLimit || ahead < -behindMargin) {
            return;
        }
        // Dimming the colour is what counts, because light pools are added to the scene without
        // regard to alpha. At 22.5 units the factor is 4.5 / 9, or 0.5.
        if (distance >= kPoolFadeStart) {
            const float factor = (kPoolLimit - distance) / kPoolFadeSpan;
            shape.colour = {static_cast<uint8_t>(shape.colour.red * factor),
                            static_cast<uint8_t>(shape.colour.green * factor),
                            static_cast<uint8_t>(shape.colour.blue * factor), shape.colour.alpha};
        }
    }
    shape.type = ShadowType::LightPool;
    shape.colour.alpha = kPoolIntensity;
    shape.depth = kPoolDepth;
    shape.wideFilter = player;
    StoreLightShadow(shape);
}

void CGroundShadows::StorePedShadowIfVisible(const CPed& ped, const SunShadowVectors& sun) {
    if (!ped.flags.Test(EntityFlag::Visible) || gTimeCycle == nullptr || gTimeCycle->shadowStrength == 0) {
        return;
    }
    // A ped with a vehicle casts no shadow of its own, except while being pulled out or getting
    // out.
    if (ped.vehicle.Get() != nullptr && ped.state != ePedState::PulledOut && ped.state != ePedState::GetOut) {
        return;
    }
    StorePedShadow(ped, sun.back, sun.front, sun.side);
}

void CGroundShadows::StorePedShadow(const CPed& ped, const CVector2D& offset, const CVector2D& front,
                                    const CVector2D& side) {
    const float distance = CameraDistance(ped.GetPosition());
    // The time cycle is tested again because this method can also be entered without going through
    // StorePedShadowIfVisible.
    if (gTimeCycle == nullptr || distance >= kPedLimit) {
        return;
    }
    // The player skips the view test, so the player's shadow is stored even when the body is off
    // screen.
    if (!ped.IsPlayer() && !gCamera.SphereInView(ped.GetBoundCentre(), ped.GetBoundRadius())) {
        return;
    }
    float strength = gTimeCycle->shadowStrength;
    // The factor equals 2 - distance / 6.5, so it starts at 1 without a jump, is 0.5 at 9.75 units
    // and reaches 0 at the limit.
    if (distance > kPedFadeStart) {
        strength *= 1.0f + (kPedFadeStart - distance) / kPedFadeStart;
    }
    CVector centre = ped.GetPosition();
    const ePedState state = ped.state;
    // During these states the shadow follows the torso bone instead of the entity's position, so
    // that it stays under the animated body.
    if (state == ePedState::BoardTrain || state == ePedState::LeaveTrain || state == ePedState::GetIn ||
        state == ePedState::GetOut) {
        centre = ped.GetBonePosition(PedBodyPart::Torso);
    }
    StoreLightShadow({.type = ShadowType::Dark,
                      .texture = GetTexture(ShadowTexture::Ped),
                      .position = centre + CVector(offset.x, offset.y, 0.0f),
                      .front = front,
                      .side = side,
                      .colour = Grey(static_cast<int>(strength)),
                      .depth = kPedDepth,
                      .wideFilter = ped.IsPlayer()});
}

// The shadow is stored under an owner key made from the entity and the light index, so several
// lamps on one entity keep separate shadows.
void CGroundShadows::StorePoleShadow(const CEntity& entity, int lightIndex, const CVector& offset, float height,
                                     float width) {
    // A pole leaning past this bound is dropped here, which also keeps the intensity below from
    // turning negative.
    if (gTimeCycle == nullptr || gTimeCycle->poleShadowStrength == 0 || entity.GetUp().z < kMinUprightZ) {
        return;
    }
    // The modulo keeps the slot inside the sun tables.
    const size_t sun = gTimeCycle->sunIndex % CTimeCycle::kNumSunSlots;
    const CVector2D sunward = gTimeCycle->sunDirections[sun].XY();
    // The centre moves half the shadow's length away from the sun, and front is the same vector
    // reversed. One edge thus stays at the pole's foot: with height 6 and a sunward of (0.5, 0),
    // the shadow runs from the base to 3 units along -x.
    const CVector2D shift = sunward * (-0.5f * height);
    const CVector base = entity.GetPosition() + entity.matrix.RotateVector(offset);
    // The strength grows with uprightness. At a strength of 90, an upright pole gets 60; with an
    // up.z of 0.75 the cast gives 45 and the result is 30.
    const int intensity =
        static_cast<int>((entity.GetUp().z - kMinUprightZ) * 2.0f * gTimeCycle->poleShadowStrength) * 2 / 3;
    StoreShadow(OwnerKeyOf(&entity, lightIndex + kPoleOwnerOffset),
                {.type = ShadowType::Dark,
                 .texture = GetTexture(ShadowTexture::LampPost),
                 .position = base + CVector(shift.x, shift.y, 0.0f),
                 .front = -shift,
                 .side = gTimeCycle->sunShadows[sun].side * width,
                 .colour = {0, 0, 0, static_cast<uint8_t>(std::clamp(intensity, 0, 255))},
                 .depth = kPoleDepth},
                {.drawDistance = kPoleDrawDistance});
}

void CGroundShadows::StorePlayerVehicleLightShadows() {
    const CVehicle* vehicle = GetCurrentPlayerVehicle();
    // The null test on the vehicle must come before the tests that read its fields;
    // short-circuiting protects them.
    if (gTimeCycle == nullptr || gTimeCycle->lightShadowStrength == 0 || vehicle == nullptr ||
        vehicle->modelIndex == FixedModel::ToyCar || vehicle->GetHandlingClass() == eHandlingClass::Bike ||
        vehicle->status == EntityStatus::PlayerRemote || vehicle->status == EntityStatus::Abandoned ||
        vehicle->status == EntityStatus::Wrecked) {
        return;
    }
    const CBox3D& box = vehicle->GetColModel().boundingBox;
    const float length = box.max.y - box.min.y;
    const float width = box.max.x - box.min.x;
    // Each light that passes the tests adds a shadow of its own, so a vehicle between two lamps
    // casts two.
    for (const CDynamicLight& light : CDynamicLights::GetLights()) {
        const float distance = (light.position - vehicle->GetPosition()).Length();
        const bool lit = light.colour.x > 0.0f || light.colour.y > 0.0f || light.colour.z > 0.0f;
        // A light with no positive colour channel is skipped, as is one whose range ends before
        // the vehicle's origin.
        if (light.type != LightType::Point || !light.castsShadows || !lit || distance >= light.range) {
            continue;
        }
        float strength = gTimeCycle->lightShadowStrength * 5.0f / 8.0f;
        // Full strength holds up to half the range, then falls linearly to 0 at its edge: at three
        // quarters of the range the factor is 2 - 1.5, or 0.5.
        if (distance > 0.5f * light.range) {
            strength *= 2.0f - 2.0f * distance / light.range;
        }
        // The height difference is dropped, so the shadow slides level with the ground plane,
        // however high the lamp hangs.
        const CVector2D away = (vehicle->GetPosition().XY() - light.position.XY()).Normalised();
        StoreLightShadow({.type = ShadowType::Dark,
                          .texture = GetTexture(ShadowTexture::Car),
                          .position = vehicle->GetPosition() + CVector(away.x, away.y, 0.0f) * kLightShadowShift,
                          .front = vehicle->GetForward().XY() * (0.5f * length),
                          .side = vehicle->GetRight().XY() * (0.5f * width),
                          .colour = Grey(static_cast<int>(strength)),
                          .depth = kVehicleDepth});
    }
}
