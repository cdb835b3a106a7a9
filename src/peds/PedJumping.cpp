// The moment at which a jump leaves the ground, or meets a wall.

#include <algorithm>

#include "control/camera/Camera.h"
#include "effects/marks/GroundShadows.h"
#include "peds/PedBehaviour.h"
#include "peds/player/PlayerPed.h"
#include "streaming/anim/AnimAssoc.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionModel.h"

namespace {

constexpr float kWallProbeRadius = 0.25f;
constexpr size_t kHeadSphere = 2;
constexpr float kPlayerJumpImpulse = 8.5f;
constexpr float kJumpImpulse = 4.5f;
constexpr uint32_t kBloodPerJump = 40;

bool IsJumpBlocked(const CPed& ped) {
    const auto& spheres = ped.GetColModel().spheres;
    const float head = spheres.size() > kHeadSphere ? spheres[kHeadSphere].centre.z : 0.0f;
    const auto touches = [&](float ahead, float above) {
        const CVector centre = ped.GetPosition() + ped.GetForward() * ahead + CVector(0.0f, 0.0f, head + above);
        return CWorldGrid::FindEntityTouchingSphere(centre, kWallProbeRadius, nullptr,
                                                    {.buildings = true, .vehicles = true, .objects = true}) != nullptr;
    };
    return touches(0.09f, 0.35f) || touches(0.24f, 0.5f);
}

float GetJumpSpeed(const CPed& ped) {
    if (const CAnimAssoc* sprint = ped.FindAnim(AnimId::Sprint)) {
        return 0.17f + 0.05f * sprint->blendAmount;
    }
    const CAnimAssoc* run = ped.FindAnim(AnimId::Run);
    return 0.1f + (run != nullptr ? 0.07f * run->blendAmount : 0.0f);
}

void Launch(CPed& ped) {
    const bool keepsUpWithPlayer = ped.IsPlayer() || (ped.objective.ped != nullptr && ped.objective.ped->IsPlayer());
    ped.AddMoveForceClamped({0.0f, 0.0f, keepsUpWithPlayer ? kPlayerJumpImpulse : kJumpImpulse});

    const float speed = GetJumpSpeed(ped);
    const CPhysical* carrier = ped.ground.entity;
    if (carrier == nullptr && ped.moveSpeed.Length2D() >= speed) {
        return;
    }
    float heading = ped.heading;
    if (CPlayerPed* player = ped.AsPlayer();
        player != nullptr && carrier == nullptr && gCamera.ActiveView().IsFollowingPlayer()) {
        heading += player->ReadWalkDirection();
    }
    const CVector2D carried = carrier != nullptr ? carrier->moveSpeed.XY() : CVector2D();
    ped.moveSpeed = {DirectionOfHeading(heading).XY() * speed + carried, ped.moveSpeed.z};
}

void LeaveBloodyPrints(CPed& ped) {
    for (const PedBodyPart foot : {PedBodyPart::LeftFoot, PedBodyPart::RightFoot}) {
        CGroundShadows::AddTimedShadow(
            {.texture = CGroundShadows::GetTexture(ShadowTexture::BloodPool),
             .position = ped.GetBonePosition(foot) + ped.GetForward() * 0.2f - CVector(0.0f, 0.0f, 0.1f),
             .front = ped.GetForward().XY() * 0.26f,
             .side = ped.GetRight().XY() * 0.14f,
             .colour = {255, 0, 0, 255},
             .depth = 4.0f},
            3000);
    }
    uint32_t& blood = ped.injuries.bloodyFootprints;
    blood -= std::min(blood, kBloodPerJump);
    ped.pedFlags.Set(PedFlag::BloodyFootprints, blood > 0);
}

} // namespace

void CPed::JumpTakeOffAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    if (ped.state != ePedState::Jump) {
        return;
    }
    if (IsJumpBlocked(ped)) {
        if (assoc != nullptr) {
            assoc->flags.Set(AssocFlag::FreeWhenFaded);
        }
        CAnimAssoc* bump = ped.BlendAnim(AnimId::HitWall, 8.0f);
        if (bump != nullptr) {
            bump->flags.Clear(AssocFlag::FadeOutAtEnd);
        }
        ped.pedFlags.Set(PedFlag::Landing);
        ped.FinishAnimWith(bump, JumpBlockedAnimDone);
        return;
    }
    Launch(ped);
    ped.pedFlags.Set(PedFlag::Falling);
    ped.pedFlags.Clear(PedFlag::OnGround);
    if (assoc != nullptr) {
        assoc->blendDelta = -kInstantBlend;
    }
    ped.AddAnim(AnimId::JumpGlide);
    if (ped.pedFlags.Test(PedFlag::BloodyFootprints)) {
        LeaveBloodyPrints(ped);
    }
}

void CPed::JumpBlockedAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    if (assoc != nullptr) {
        assoc->FadeOut(-4.0f);
    }
    if (ped.state == ePedState::Jump) {
        ped.RevertState();
    }
    ped.pedFlags.Clear(PedFlag::Landing);
}

void CPed::PlayerLandAnimDone(CAnimAssoc* assoc, void* data) {
    CPed& ped = *static_cast<CPed*>(data);
    ped.pedFlags.Clear(PedFlag::Landing);
    ped.pedFlags.Set(PedFlag::RollLanded);
    if (assoc != nullptr) {
        assoc->blendDelta = -kInstantBlend;
    }
}
