/*
 * Turns the water cannon of a vehicle and simulates its water as rings of points. SprayFromVehicle
 * aims the cannon and, for the player, puts a point at the muzzle through AddPoint, which finds or
 * claims a jet by its owner. UpdateAll then moves the points under gravity, lets them act on fires
 * and pedestrians, and frees a jet once it has run dry. RenderAll draws a strip between
 * neighbouring points that are both valid. The jets array is the state that these steps share, and
 * a jet with a null owner is skipped by both update and drawing.
 */
#include "effects/water/WaterJets.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/EffectDrawing.h"
#include "effects/WorldSprite.h"
#include "effects/particles/ParticlePool.h"
#include "frontend/menus/Options.h"
#include "gameplay/Fires.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneImmediate.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"

#include <algorithm>
#include <cmath>

namespace {

/// A fire engine has no boot lid; its model keeps the cannon in that frame.
constexpr CarPart::Id kCannonPart = CarPart::Boot;

float gTextureScroll = 0.0f;

// The transposed rotation brings the world direction into the vehicle's own axes, in which the yaw
// is kept. A direction with no horizontal part has no heading, so it counts as straight ahead.
void TurnCannonTowards(CAutomobile& vehicle, const CVector& worldDirection, float ratePerStep) {
    const CVector local = RotateVectorByTranspose(worldDirection, vehicle.matrix);
    const float wanted = local.XY() == CVector2D() ? 0.0f : local.Heading();
    const float limit = ratePerStep * CFrameTimer::timeStep;
    // Wrapping the difference makes the cannon take the short way round. From a yaw of 3.0 to a
    // wanted -3.0 the plain difference is -6.0, but the wrapped one is about 0.28, so it turns on
    // past the rear.
    vehicle.cannonYaw += std::clamp(WrapRadiansClamped(wanted - vehicle.cannonYaw), -limit, limit);
}

void AimByPad(CAutomobile& vehicle, const CPad& pad) {
    const float step = CFrameTimer::timeStep;
    // Behind the vehicle the camera steers the yaw and the stick only the pitch; in other modes
    // the stick does both.
    if (gCamera.ActiveMode() == eCamMode::FollowVehicle) {
        TurnCannonTowards(vehicle, gCamera.ActiveView().front, 0.05f);
    } else {
        // A stick reading of 128 gives 0.05 radians per time step, the same rate as the turn
        // towards the camera.
        vehicle.cannonYaw -= step * 0.000390625f * static_cast<float>(pad.VehicleGunX());
    }
    const float raise = step * 0.00015625f * static_cast<float>(pad.VehicleGunY());
    vehicle.cannonYaw = WrapRadiansClamped(vehicle.cannonYaw);
    // The limits are in radians. They also pull back a pitch that the crew's sweep left above 0.3.
    vehicle.cannonPitch = std::clamp(vehicle.cannonPitch + (gOptions.invertLook ? raise : -raise), -0.06f, 0.3f);
}

void FeedJet(const CAutomobile& vehicle) {
    constexpr CVector kCannonPivot{0.0f, 1.05f, 2.02f};
    constexpr float kBarrelLength = 0.75f;
    // The muzzle is found from the yaw alone: 0.75 units out from the pivot at the same height,
    // however far the cannon is raised. The pitch goes only into the direction of the water.
    const CVector level = DirectionOfHeading(vehicle.cannonYaw);
    CVector direction =
        vehicle.matrix.RotateVector({level.XY() * std::cos(vehicle.cannonPitch), std::sin(vehicle.cannonPitch)});
    // The random lift of 0 to 0.015 keeps successive points from following exactly one path. The
    // direction doubles as the velocity, so the water leaves at about one unit per time step.
    direction.z += static_cast<float>(Random_Next() & 15) * 0.001f;
    CWaterJets::AddPoint(&vehicle, vehicle.matrix.TransformPoint(kCannonPivot + level * kBarrelLength), direction);
}

/// A crew only aims: no water comes out. The cannon sweeps up and down all the while, and turns to a fire in reach.
void AimAtFire(CAutomobile& vehicle) {
    constexpr uint32_t kSweepMs = 4096;
    if (const CFire* fire = CFires::FarthestFireInBand(vehicle.GetPosition(), 10.0f, 35.0f)) {
        TurnCannonTowards(vehicle, fire->position - vehicle.GetPosition(), 0.01f);
    }
    // The pitch comes straight from the clock, so it does not build on its last value. It runs
    // from 0 to 0.4: 1024 ms into the sweep the sine is 1 and the pitch 0.4, at 3072 ms it is 0.
    // Taking the remainder first keeps the number small enough for float precision.
    vehicle.cannonPitch =
        0.2f + 0.2f * std::sin(kTwoPi * static_cast<float>(CFrameTimer::gameTime % kSweepMs) / kSweepMs);
}

void KnockDown(CPed& ped, const CVector& waterVelocity) {
    constexpr int32_t kKnockedDownMs = 2000;
    constexpr float kFastestShove = 0.2f;
    const HitQuadrant side = ped.GetHitQuadrant(waterVelocity.XY());
    ped.physicsFlags.Clear(PhysicsFlag::Heavy);
    ped.AddMoveForceClamped({0.0f, 0.0f, 2.0f * CFrameTimer::timeStep});

    // The mean of the pedestrian's own speed and 0.6 of the water's. Someone standing still in
    // water that moves at 1 unit per step would get 0.3, which the limit cuts to 0.2.
    CVector2D shove = (ped.moveSpeed.XY() + waterVelocity.XY() * 0.6f) / 2.0f;
    if (shove.Length() > kFastestShove) {
        shove = shove.Normalised() * kFastestShove;
    }
    // Only the horizontal speed is replaced; the vertical part stays as the lift above left it.
    ped.moveSpeed = {shove, ped.moveSpeed.z};
    ped.SetKnockedDown(kKnockedDownMs, KnockDownAnim(side));

    CParticlePool::AddParticle(eParticleType::Steam, ped.GetPosition(), ped.moveSpeed * 0.3f, {.size = 0.5f});
    const auto spin = SaturatingCast<int16_t>(10.0f * Random_Float());
    const auto angle = SaturatingCast<int16_t>(90.0f * Random_Float());
    CParticlePool::AddParticle(eParticleType::WaterSplash, ped.GetPosition(),
                               CVector(0.0f, 0.0f, 0.5f) - ped.moveSpeed * 0.3f,
                               {.size = 0.5f, .rotationSpeed = spin, .angle = angle, .startFrame = 1});
}

/// Whether the jet has water on both sides of the point along every axis.
bool Surrounds(const WaterJet& jet, const CVector& point) {
    // The comparisons are strict and look at valid points only, so a jet with a single point
    // surrounds nothing: one point cannot lie on both sides.
    for (int axis = 0; axis < 3; ++axis) {
        const auto before = [&](const WaterJet::Point& water) {
            return water.valid && water.position[axis] < point[axis];
        };
        const auto beyond = [&](const WaterJet::Point& water) {
            return water.valid && water.position[axis] > point[axis];
        };
        if (std::ranges::none_of(jet.points, before) || std::ranges::none_of(jet.points, beyond)) {
            return false;
        }
    }
    return true;
}

void HitPedestrians(const WaterJet& jet) {
    // About 2.24 units, since distances are compared squared.
    constexpr float kReachSquared = 5.0f;
    for (CPed* ped : *CPools::PedPool) {
        const auto touches = [ped](const WaterJet::Point& water) {
            return water.valid && DistanceSquared(water.position, ped->GetPosition()) < kReachSquared;
        };
        // The search goes in slot order, not by age, so the velocity that shoves is that of the
        // first slot in reach. Being near one point is not enough: the pedestrian must also lie
        // within the extent of the whole jet.
        const auto water = std::find_if(jet.points.begin(), jet.points.end(), touches);
        if (water != jet.points.end() && Surrounds(jet, ped->GetPosition())) {
            KnockDown(*ped, water->velocity);
        }
    }
}

void DouseFires(const WaterJet& jet) {
    for (const WaterJet::Point& water : jet.points) {
        // The first point that reports a hit ends the search, so a jet gets at most one successful
        // call per update.
        if (water.valid && CFires::HoseFiresInRadius(water.position, 10.0f)) {
            return;
        }
    }
}

void UpdateJet(WaterJet& jet, uint32_t index) {
    constexpr uint32_t kMsPerPoint = 66;
    // The ring moves on at most once per update, however long the frame was. A point thus lives
    // for 16 steps of more than 66 ms each, a little over a second.
    if (CFrameTimer::gameTime - jet.lastStepTime > kMsPerPoint) {
        jet.head = (jet.head + 1) % WaterJet::kNumPoints;
        // The slot that becomes the head held the oldest point, which ends here. Unless AddPoint
        // fills it again it stays invalid, so a jet that is no longer fed empties slot by slot.
        jet.points[jet.head].valid = false;
        jet.lastStepTime = CFrameTimer::gameTime;
    }
    for (WaterJet::Point& water : jet.points) {
        if (water.valid) {
            water.velocity.z -= 0.009f * CFrameTimer::timeStep;
            water.position += water.velocity * CFrameTimer::timeStep;
        }
    }

    DouseFires(jet);
    // Adding the index spreads the pedestrian test over frames: each jet makes it every fourth
    // frame, and no two of the three in the same one.
    if ((CFrameTimer::frameCounter + index) % 4 == 0) {
        HitPedestrians(jet);
    }
    // Freeing waits for the last point, so water already in the air flies on after the spraying
    // stops, and its jet cannot be claimed by another vehicle before that.
    if (std::ranges::none_of(jet.points, &WaterJet::Point::valid)) {
        jet.owner = nullptr;
    }
}

const WaterJet::Point& PointOfAge(const WaterJet& jet, int age) {
    // Age 0 is the head. Adding the ring size first keeps the index from going negative: with head
    // 2, age 5 is slot 13. Ages must stay within 0 to 15.
    return jet.points[(jet.head + WaterJet::kNumPoints - age) % WaterJet::kNumPoints];
}

/// From the point of that age to the next older one. The jet widens and fades as it goes.
void DrawSegment(const WaterJet& jet, int age) {
    // The first six indices make the two triangles of the quad and the last six the same two
    // reversed, so the strip shows from either side.
    constexpr uint16_t kBothWindings[] = {0, 1, 2, 1, 3, 2, 0, 2, 1, 1, 2, 3};
    const CVector& newer = PointOfAge(jet, age).position;
    const CVector& older = PointOfAge(jet, age + 1).position;
    // Perpendicular to both the segment and the view direction, so the flat strip turns its width
    // to the camera.
    const CVector side = CrossProduct(older - newer, gCamera.m_matrix.forward).Normalised() * 0.05f;
    // Opacity falls with the square of the age and is then halved: 127 at age 0, 95 at age 8.
    const auto alpha = static_cast<uint8_t>(
        SaturatingCast<int>(255.0f - Square(static_cast<float>(age) / WaterJet::kNumPoints) * 255.0f) / 2);
    // The leading end of an unbroken run of water is transparent, so it does not start with a hard
    // edge. Age 0 must be tested first, because age -1 would wrap round to the oldest slot.
    const uint8_t newerAlpha = age == 0 || !PointOfAge(jet, age - 1).valid ? 0 : alpha;

    const auto vertex = [](const CVector& at, float u, float v, uint8_t opacity) {
        return SceneVertex3D{u - gTextureScroll, v, {127, 127, 127, opacity}, at.x, at.y, at.z};
    };
    // The older edge is one step wider than the newer one, which matches the width that the next
    // segment starts with.
    const auto width = static_cast<float>(age + 1);
    const SceneVertex3D quad[] = {vertex(newer - side * width, 0.0f, 0.0f, newerAlpha),
                                  vertex(newer + side * width, 0.0f, 1.0f, newerAlpha),
                                  vertex(older - side * (width + 1.0f), 1.0f, 0.0f, alpha),
                                  vertex(older + side * (width + 1.0f), 1.0f, 1.0f, alpha)};
    if (SceneImmediate3D::Transform(quad)) {
        SceneImmediate3D::DrawIndexed(ScenePrimitive::TriangleList, kBothWindings);
        SceneImmediate3D::End();
    }
}

void RenderJet(const WaterJet& jet) {
    BeginEffectStates({});
    BindEffectTexture(CParticlePool::GetHoseTexture());
    CWorldSprite::UseProjectedShader();
    const SceneFacingCull facingOnly; // Each segment holds both windings.
    for (int age = 0; age + 1 < WaterJet::kNumPoints; ++age) {
        // An invalid slot leaves a gap, so two bursts of one cannon are not joined by a strip.
        if (PointOfAge(jet, age).valid && PointOfAge(jet, age + 1).valid) {
            DrawSegment(jet, age);
        }
    }
    EndEffectStates();
}

WaterJet* FindJet(const CVehicle* owner) {
    auto& jets = CWaterJets::jets;
    const auto found =
        std::find_if(jets.begin(), jets.end(), [owner](const WaterJet& jet) { return jet.owner == owner; });
    return found != jets.end() ? &*found : nullptr;
}

} // namespace

void CWaterJets::Init() {
    // Every jet becomes free and loses its points.
    jets.fill({.lastStepTime = CFrameTimer::gameTime});
}

void CWaterJets::SprayFromVehicle(CAutomobile& vehicle) {
    if (&vehicle == GetCurrentPlayerVehicle() && CPad::Player().VehicleGunHeld()) {
        AimByPad(vehicle, CPad::Player());
        FeedJet(vehicle);
    } else if (vehicle.status == EntityStatus::Physics) {
        AimAtFire(vehicle);
    } else {
        return; // Nobody aims it: the cannon stays as it is.
    }

    // The model shows only the yaw; the pitch affects just the water. The new matrix is a pure
    // rotation, so the part's own offset is copied over to keep it in its place on the vehicle.
    if (SceneFrame* cannon = vehicle.partFrames[kCannonPart]) {
        CMatrix turned = CMatrix::RotationZ(vehicle.cannonYaw);
        turned.position = cannon->localMatrix.position;
        cannon->localMatrix = SceneMatrix::From(turned);
        cannon->MarkDirty();
    }
}

void CWaterJets::AddPoint(const CVehicle* vehicle, const CVector& position, const CVector& velocity) {
    WaterJet* jet = FindJet(vehicle);
    if (!jet) {
        // A null owner finds a free jet. With all three in use the point is dropped, and the
        // vehicle gets no water until a jet runs dry.
        jet = FindJet(nullptr);
        if (!jet) {
            return;
        }
        *jet = {.owner = vehicle, .lastStepTime = CFrameTimer::gameTime};
    }
    // Until UpdateJet moves the head on, further calls overwrite the same slot. Feeding every
    // frame therefore holds the newest point at the muzzle instead of using up the ring.
    jet->points[jet->head] = {position, velocity, true};
}

void CWaterJets::UpdateAll() {
    for (uint32_t i = 0; i < jets.size(); ++i) {
        if (jets[i].owner) {
            UpdateJet(jets[i], i);
        }
    }
}

void CWaterJets::RenderAll() {
    gTextureScroll = std::fmod(gTextureScroll + 0.12f * CFrameTimer::timeStep, 1.0f); // Once a frame, for all jets.
    for (const WaterJet& jet : jets) {
        if (jet.owner) {
            RenderJet(jet);
        }
    }
}
