// Drawing a pedestrian, what it holds, and the effects on its body.

#include <algorithm>
#include <cmath>
#include <optional>

#include "audio/SoundFrontEnd.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/TimeCycle.h"
#include "effects/marks/GroundShadows.h"
#include "effects/particles/ParticlePool.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/RotorWash.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "platform/DetailSettings.h"
#include "render/renderer/AttributeZones.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneFrame.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"

namespace {

// Alters a pedestrian's bones and sends off blood and rain particles before the draw, then draws
// the body and whatever the right hand holds. BeforeDraw refreshes the bone matrices first, and
// the wind, the big head and the wound then scale those matrices in place, so none of them may
// move ahead of the refresh. Draw may skip the pedestrian altogether; otherwise it draws the body,
// then places the held weapon and the minigun's barrels by the hand's bone matrix. The barrels'
// spin angle carries over from draw to draw.
constexpr float kBigHeadScale = 2.5f;
/// A rider hears the wind above this speed.
constexpr float kWindNoiseSpeed = 0.4f;
/// Set in the frame counter on the four frames in eight on which a wound spurts.
constexpr uint32_t kSpurtFrameBit = 4;

// Rain is seen to bounce off people only in a downpour, under the open sky, from near by and at leisure.
constexpr float kDripRain = 0.3f;
constexpr float kDripHeadroom = 15.0f;
constexpr float kDripRange = 25.0f;
constexpr float kDripMaxPlayerSpeed = 0.05f;

// How the minigun's barrels sit in the hand: radians about, and units along, the hand's axes. The tilt is the
// barrels' three set angles, each -1, times a factor per axis.
constexpr CVector kBarrelAngles = {-1.0f, -1.0f, -1.0f};
constexpr CVector kBarrelTiltFactors = {-0.078138396f, 0.51890385f, 0.018570304f};
// Comes to about 0.078, -0.519 and -0.019 radians, since each set angle is -1.
constexpr CVector kBarrelTilt = {kBarrelAngles.x * kBarrelTiltFactors.x, kBarrelAngles.y* kBarrelTiltFactors.y,
                                 kBarrelAngles.z* kBarrelTiltFactors.z};
constexpr CVector kBarrelOffset = {0.829f, -0.001f, 0.226f};

void ScaleBone(CPed& ped, PedBodyPart part, const CVector& scale) {
    if (SceneMatrix* bone = ped.GetBoneMatrix(part)) {
        bone->Scale(scale, SceneCombine::PreMultiply);
    }
}

// ---- Wind ----

std::optional<float> FeelWind(const CPed& ped) {
    std::optional<float> wind;
    CVector2D push;
    if (ped.IsPlayer() && CRotorWash::GetPush(ped.GetPosition(), push.x, push.y) &&
        !CAttributeZones::IsCameraSheltered()) {
        // A push of length 1 gives no wind and one of 0.25 gives 0.75.
        wind = std::abs(push.Length() - 1.0f);
    }
    if (ped.state == ePedState::InVehicle && ped.vehicle != nullptr && ped.vehicle->IsBike()) {
        const float speed = DotProduct(ped.vehicle->GetForward(), ped.vehicle->moveSpeed);
        if (speed > kWindNoiseSpeed) {
            // The strength runs from 0 at the threshold to 1 at speed 1, so 0.7 gives 0.5.
            CSoundFrontEnd::AddEntityEvent(ped.audioHandle, eSoundEvent::RiderWind,
                                           (speed - kWindNoiseSpeed) / (1.0f - kWindNoiseSpeed));
        }
        // The stronger of the two winds counts. The 0 stands in for a missing one, and also keeps
        // a reversing bike, whose forward speed is negative, from giving negative wind.
        wind = std::max(wind.value_or(0.0f), speed);
    }
    return wind;
}

// One random scale is drawn for the whole list, so paired limbs swell and shrink alike. An amount
// of 0.1 keeps each axis between 0.9 and 1.1.
void Flutter(CPed& ped, std::initializer_list<PedBodyPart> parts, float amount) {
    const auto factor = [amount] { return Random_Between(1.0f - amount, 1.0f + amount); };
    const CVector scale{factor(), factor(), factor()};
    for (const PedBodyPart part : parts) {
        ScaleBone(ped, part, scale);
    }
}

void FlutterClothes(CPed& ped) {
    if (const auto wind = FeelWind(ped)) {
        Flutter(ped, {PedBodyPart::Neck}, 0.2f * *wind);
        Flutter(ped, {PedBodyPart::LeftClavicle, PedBodyPart::RightClavicle, PedBodyPart::Torso}, 0.1f * *wind);
        Flutter(ped, {PedBodyPart::LeftUpperArm, PedBodyPart::RightUpperArm}, 0.2f * *wind);
    }
}

// ---- Blood and rain ----

CVector GetSpurtVelocity(const CPed& ped) {
    switch (ped.injuries.removedPart) {
    case PedBodyPart::Head:
        return ped.GetUp() * 0.1f;
    case PedBodyPart::LeftUpperArm:
        return (ped.GetUp() - ped.GetRight()) * 0.04f;
    case PedBodyPart::RightUpperArm:
        return (ped.GetUp() + ped.GetRight()) * 0.04f;
    case PedBodyPart::LeftThigh:
    case PedBodyPart::RightThigh:
        return ped.GetUp() * 0.04f + ped.GetForward() * 0.05f;
    default:
        return {};
    }
}

void ShowWound(CPed& ped) {
    const PedBodyPart part = ped.injuries.removedPart;
    if (part == PedBodyPart::Head) {
        // A zero scale shrinks the head to a point, which hides it. Other parts are not scaled
        // here.
        ScaleBone(ped, part, {});
    }
    // The spurting ends with the death animation, when CPed::DeathAnimDone clears the flag.
    if (part != PedBodyPart::None && ped.pedFlags.Test(PedFlag::DeathAnimPlaying) &&
        (CFrameTimer::frameCounter & kSpurtFrameBit) != 0) {
        for (int i = 0; i < 4; ++i) {
            CParticlePool::AddParticle(eParticleType::BloodSpurt, ped.GetBonePosition(part), GetSpurtVelocity(ped));
        }
    }
}

bool ShowsRainDrips(const CPed& ped) {
    if (CWeatherCycle::rain <= kDripRain || gCamera.m_headroom <= kDripHeadroom ||
        Distance(gCamera.GetPosition(), ped.GetPosition()) >= kDripRange) {
        return false;
    }
    const CVector playerSpeed = GetCurrentPlayerVelocity();
    // Tests the larger of the x and y speeds, not their length: 0.04 on both axes passes, though
    // the length is about 0.057. Vertical speed is ignored.
    return std::max(std::abs(playerSpeed.x), std::abs(playerSpeed.y)) <= kDripMaxPlayerSpeed &&
           ped.state != ePedState::Attack && ped.state != ePedState::Fight && ped.state != ePedState::KnockedDown &&
           !ped.IsDyingOrDead() && ped.IsHeadAbove(0.3f) && ped.FindAnim(AnimId::IdleTired) == nullptr;
}

void AddRainDrips(const CPed& ped) {
    for (const CCollisionSphere& sphere : ped.GetColModel().spheres) {
        const auto part = static_cast<HitPart>(sphere.piece);
        if (part != HitPart::LeftArm && part != HitPart::RightArm && part != HitPart::Head) {
            continue;
        }
        // Added once the sphere's centre is in world space, so the lift is along world z however
        // the body lies: a radius of 0.2 raises the splash by 0.14.
        const CVector offset{Random_Between(-0.15f, 0.15f), Random_Between(-0.15f, 0.15f), 0.7f * sphere.radius};
        CParticlePool::AddParticle(eParticleType::RainSplashUp, ped.matrix.TransformPoint(sphere.centre) + offset, {},
                                   {.startFrame = static_cast<uint8_t>(Random_Below(2))});
    }
}

// ---- The draw ----

bool IsHiddenByVehicle(const CPed& ped) {
    const CVehicle* vehicle = ped.OccupiedVehicle();
    // A rider on a bike, a player and a ped on its way out skip both the flag and the range below.
    if (vehicle == nullptr || vehicle->IsBike() || ped.IsPlayer() || ped.state == ePedState::PulledOut ||
        ped.state == ePedState::GetOut) {
        return false;
    }
    const CPopulationTier& tier = CDetailSettings::GetPopulationTier();
    const float range = vehicle->IsBoat() ? tier.pedInBoatDrawDistance : tier.pedInVehicleDrawDistance;
    // Without the flag the ped is hidden at any distance. Squares are compared, which saves a
    // square root.
    return !ped.pedFlags.Test(PedFlag::DrawnInVehicle) ||
           DistanceSquared(gCamera.GetPosition(), ped.GetPosition()) > Square(range);
}

void DrawHeld(SceneElement& element, const SceneMatrix& placement) {
    element.GetFrame()->localMatrix = placement;
    // The matrix was written directly, so the frame has to be marked before the callback renders
    // with it.
    element.GetFrame()->MarkDirty();
    element.renderCallback(&element);
}

void DrawBarrels(PlayerBarrel& barrel, const SceneMatrix& hand) {
    barrel.spinAngle += CFrameTimer::timeStep * barrel.spinSpeed;
    // Takes off one turn at most: 6.4 becomes about 0.117.
    if (barrel.spinAngle > kTwoPi) {
        barrel.spinAngle -= kTwoPi;
    }
    // The spin applies first, about the barrels' own x axis, and the tilt then leans the spinning
    // set.
    CMatrix inHand =
        CMatrix::Rotation(kBarrelTilt.x, kBarrelTilt.y, kBarrelTilt.z) * CMatrix::RotationX(barrel.spinAngle);
    // Set after the product, so neither rotation swings the offset round.
    inHand.position = kBarrelOffset;
    DrawHeld(*barrel.instance, SceneMatrix::From(hand.ToMatrix() * inHand));
}

} // namespace

void CPed::BeforeDraw() {
    if (gTimeCycle != nullptr) {
        CGroundShadows::StorePedShadowIfVisible(*this, gTimeCycle->GetSunShadow());
    }
    UpdateBoneMatrices();
    FlutterClothes(*this);
    if (bigHeads) {
        ScaleBone(*this, PedBodyPart::Head, {kBigHeadScale, kBigHeadScale, kBigHeadScale});
    }
    // The flag lets through a wound to any part ShowWound handles, not to the head alone.
    if (pedFlags.Test(PedFlag::HeadRemoved)) {
        ShowWound(*this);
    }
    if (ShowsRainDrips(*this)) {
        AddRainDrips(*this);
    }
}

void CPed::Draw() {
    if ((gShadowPassActive && pedType == ePedType::Extra) || IsHiddenByVehicle(*this)) {
        return;
    }
    CPhysical::Draw();

    const SceneMatrix* hand = GetBoneMatrix(PedBodyPart::RightHand);
    if (hand == nullptr) {
        return;
    }
    if (weapons.handInstance != nullptr) {
        DrawHeld(*weapons.handInstance, *hand);
    }
    if (CPlayerPed* player = AsPlayer(); player != nullptr && player->barrel.instance != nullptr) {
        DrawBarrels(player->barrel, *hand);
    }
}
