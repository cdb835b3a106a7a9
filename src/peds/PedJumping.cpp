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
// Index of the collision sphere whose centre gives the height of the head.
constexpr size_t kHeadSphere = 2;
constexpr float kPlayerJumpImpulse = 8.5f;
constexpr float kJumpImpulse = 4.5f;
constexpr uint32_t kBloodPerJump = 40;
// The wall test before take-off: two spheres at the head, the second a little farther and higher.
constexpr float kWallProbeAhead = 0.09f;
constexpr float kWallProbeAbove = 0.35f;
constexpr float kWallProbeStep = 0.15f;
// Take-off speeds, per time step: sprinting, running, and from a standstill.
constexpr float kSprintJumpSpeed = 0.17f;
constexpr float kSprintJumpBonus = 0.05f;
constexpr float kStandingJumpSpeed = 0.1f;
constexpr float kRunJumpBonus = 0.07f;
// A bloody footprint: ahead of and below the foot bone, its length and width.
constexpr float kPrintAhead = 0.2f;
constexpr float kPrintBelow = 0.1f;
constexpr float kPrintLength = 0.26f;
constexpr float kPrintWidth = 0.14f;
constexpr uint32_t kPrintLifeMs = 3000;

bool IsJumpBlocked(const CPed& ped) {
    const auto& spheres = ped.GetColModel().spheres;
    // A model with fewer than three spheres is probed from the height of the ped's origin.
    const float head = spheres.size() > kHeadSphere ? spheres[kHeadSphere].centre.z : 0.0f;
    const auto touches = [&](float ahead, float above) {
        const CVector centre = ped.GetPosition() + ped.GetForward() * ahead + CVector(0.0f, 0.0f, head + above);
        // Peds are not asked for, so the jumper does not find itself.
        return CWorldGrid::FindEntityTouchingSphere(centre, kWallProbeRadius, nullptr,
                                                    {.buildings = true, .vehicles = true, .objects = true}) != nullptr;
    };
    return touches(kWallProbeAhead, kWallProbeAbove) ||
           touches(kWallProbeAhead + kWallProbeStep, kWallProbeAbove + kWallProbeStep);
}

// The blend amount scales the bonus, so speed follows how far the gait has faded in. Sprinting
// gives 0.17 to 0.22 and running 0.1 to 0.17, so the two ranges meet. A run at half blend gives
// 0.135. If both animations are present, the sprint decides.
float GetJumpSpeed(const CPed& ped) {
    if (const CAnimAssoc* sprint = ped.FindAnim(AnimId::Sprint)) {
        return kSprintJumpSpeed + kSprintJumpBonus * sprint->blendAmount;
    }
    const CAnimAssoc* run = ped.FindAnim(AnimId::Run);
    return kStandingJumpSpeed + (run != nullptr ? kRunJumpBonus * run->blendAmount : 0.0f);
}

// Adds the upward impulse first, then replaces only the horizontal velocity.
void Launch(CPed& ped) {
    // A ped whose objective concerns the player gets the player's impulse too, and so can clear
    // what he clears.
    const bool keepsUpWithPlayer = ped.IsPlayer() || (ped.objective.ped != nullptr && ped.objective.ped->IsPlayer());
    ped.AddMoveForceClamped({0.0f, 0.0f, keepsUpWithPlayer ? kPlayerJumpImpulse : kJumpImpulse});

    const float speed = GetJumpSpeed(ped);
    const CPhysical* carrier = ped.ground.entity;
    // Someone on firm ground who is already this fast keeps his velocity, so that a jump never
    // slows him down.
    if (carrier == nullptr && ped.moveSpeed.Length2D() >= speed) {
        return;
    }
    float heading = ped.heading;
    if (CPlayerPed* player = ped.AsPlayer();
        player != nullptr && carrier == nullptr && gCamera.ActiveView().IsFollowingPlayer()) {
        // With a following camera the player leaves in the direction of the stick, which may
        // differ from where the body faces.
        heading += player->ReadWalkDirection();
    }
    const CVector2D carried = carrier != nullptr ? carrier->moveSpeed.XY() : CVector2D();
    // The carrier's speed is added, so a jump from a moving roof does not leave the ped behind:
    // 0.17 forward on a vehicle doing 0.3 the same way gives 0.47. The vertical part is kept
    // because it already contains the impulse.
    ped.moveSpeed = {DirectionOfHeading(heading).XY() * speed + carried, ped.moveSpeed.z};
}

void LeaveBloodyPrints(CPed& ped) {
    for (const PedBodyPart foot : {PedBodyPart::LeftFoot, PedBodyPart::RightFoot}) {
        CGroundShadows::AddTimedShadow(
            {.texture = CGroundShadows::GetTexture(ShadowTexture::BloodPool),
             .position = ped.GetBonePosition(foot) + ped.GetForward() * kPrintAhead - CVector(0.0f, 0.0f, kPrintBelow),
             .front = ped.GetForward().XY() * kPrintLength,
             .side = ped.GetRight().XY() * kPrintWidth,
             .colour = {255, 0, 0, 255},
             .depth = 4.0f},
            kPrintLifeMs);
    }
    // The count is unsigned, and the minimum below keeps it from wrapping under zero. From 100,
    // one jump leaves 60; the next leaves 20, which is dropped to 0 and clears the flag.
    uint32_t& blood = ped.injuries.bloodyFootprints;
    // What is left after the jump is spent at once when it is no more than one more jump's worth.
    blood -= std::min(blood, kBloodPerJump);
    if (blood <= kBloodPerJump) {
        blood = 0;
        ped.pedFlags.Clear(PedFlag::BloodyFootprints);
    }
}

} // namespace

// Called when the take-off animation ends, with the ped as `data`. The ped may have been knocked
// down or otherwise interrupted meanwhile, hence the state test. Either the wall animation follows
// and JumpBlockedAnimDone finishes the jump, or the ped is launched into the glide.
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
            // The animation has to stay at its end until JumpBlockedAnimDone fades it out.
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
        // Removes the take-off pose at once, so that it does not mix with the glide.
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
    // Another state may have taken over during the bump, and must not be reverted. Landing is
    // cleared in either case.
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
