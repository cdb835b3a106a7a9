// A pedestrian moves by its animations: the gait picks one, and the travel of its root becomes the body's speed.

#include <algorithm>
#include <cmath>

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/scene/SceneQuat.h"
#include "render/scene/SceneSkin.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "vehicles/Vehicle.h"

namespace {

/// Below this time step the root motion is taken as it is.
constexpr float kMinDividingStep = 0.5f;
/// How far off his heading the stick can steer the player's steps.
constexpr float kMaxSidestep = DegToRad(50.0f);

// The grip of the soles on a moving vehicle: the most speed gained in a time step.
constexpr float kFootGrip = 0.01f;
// A fifth of `kFootGrip`, so a ped dying on a vehicle is carried along less firmly.
constexpr float kDyingGrip = 0.002f;
constexpr float kSlopeSlideSpeed = 0.02f;

// ---- The move animation ----

/// Gives a stance up for the plain idle. True when the move animation has to wait for that.
bool WaitsForStance(CPed& ped, CAnimAssoc& stance, AnimGroupId group, float delta) {
    // A positive blend delta means that the idle is already on its way in. Blending it again on
    // each call is needless; the move animation just goes on waiting.
    if (const CAnimAssoc* idle = ped.FindAnim(AnimId::Idle); idle != nullptr && idle->blendDelta > 0.0f) {
        return true;
    }
    stance.flags.Set(AssocFlag::FreeWhenFaded);
    return ped.BlendAnim(AnimId::Idle, delta, group) != nullptr;
}

// True while a stance keeps the gait from changing. The crouch is looked for only when there is no
// fight stance. In the `Fight` state the stance is kept as it is; otherwise it is blended into the
// idle first. The tired idle is likewise kept while the ped is stuck or catching its breath.
bool IsHeldByStance(CPed& ped, AnimGroupId group) {
    CAnimAssoc* stance = ped.FindAnim(AnimId::FightIdle);
    if (stance == nullptr) {
        stance = ped.FindAnim(AnimId::WeaponCrouchReload);
    }
    if (stance != nullptr && (ped.state == ePedState::Fight || WaitsForStance(ped, *stance, group, 8.0f))) {
        return true;
    }
    CAnimAssoc* tired = ped.FindAnim(AnimId::IdleTired);
    return tired != nullptr && (ped.waitKind == ePedTimedWait::Stuck || ped.waitKind == ePedTimedWait::CatchBreath ||
                                WaitsForStance(ped, *tired, group, 4.0f));
}

/// Setting off ends any aim at once, even one that was already being let go.
void EndAimToMove(CPed& ped) {
    ped.pedFlags.Clear(PedFlag::Aiming);
    ped.pedFlags.Set(PedFlag::AimEnding);
    ped.ik.flags.Clear(PedIKFlag::AimWithArm);
    ped.look.holdEnd = 0;
    if (CPlayerPed* player = ped.AsPlayer()) {
        player->targeting.aimPitch = 0.0f;
    }
}

void DropPosesToMove(CPed& ped) {
    for (CAnimAssoc* assoc = GetFirstAssoc(ped.GetElementGroup()); assoc != nullptr; assoc = assoc->GetNext()) {
        // Partial animations that will fade by themselves at their end are left to do so.
        if (assoc->IsPartial() && !assoc->flags.Test(AssocFlag::FadeOutAtEnd)) {
            assoc->FadeOut(-2.0f);
        }
    }
    EndAimToMove(ped);
    ped.ClearLookAt();
}

CAnimAssoc* BlendGaitAnim(CPed& ped, AnimGroupId group) {
    switch (ped.gait) {
    case ePedGait::Still:
        return ped.BlendAnim(AnimId::Idle, 4.0f, group);
    case ePedGait::Walk:
        return ped.BlendAnim(AnimId::Walk, 1.0f, group);
    case ePedGait::Run:
        return ped.BlendAnim(AnimId::Run, ped.state == ePedState::FleeFromEntity ? 3.0f : 1.0f, group);
    case ePedGait::Sprint:
        return ped.BlendAnim(AnimId::Sprint, 1.0f, group);
    default:
        return nullptr;
    }
}

/// A follower keeps its leader's pace.
float GetMoveAnimSpeed(const CPed& ped) {
    // The first of walk, run and sprint found on the leader counts. If it plays none of them, the
    // follower falls back on its own speed below.
    if (ped.leader != nullptr) {
        for (const AnimId anim : {AnimId::Walk, AnimId::Run, AnimId::Sprint}) {
            if (const CAnimAssoc* pace = ped.leader->FindAnim(anim)) {
                return pace->speed;
            }
        }
    }
    // Mission peds play at exactly 1.0. The seed spreads the others so that a crowd does not walk
    // in step: 0 gives 1.2, 2^30 gives 1.0, and values near 2^31 approach 0.8.
    return !ped.IsNotMissionPed() ? 1.0f : 1.2f - static_cast<float>(ped.randomSeed) * 0.4f / 0x1p31f;
}

// ---- The heading ----

void TurnTowardsTargetHeading(CPed& ped) {
    // The heading has to be wrapped before the target is set again, since `SetTargetHeading`
    // places the target within half a turn of it. Only then is the gap below the short way round.
    ped.heading = WrapRadiansClamped(ped.heading);
    ped.SetTargetHeading(ped.targetHeading);
    const float step = DegToRad(ped.headingRate) * CFrameTimer::timeStep;
    const float gap = ped.targetHeading - ped.heading;
    // Within one step of the target the heading lands exactly on it, so it does not swing to and
    // fro around it.
    ped.heading = std::abs(gap) <= step ? ped.targetHeading : ped.heading + std::copysign(step, gap);
}

bool MaySidestep(ePedState state) {
    switch (state) {
    case ePedState::None:
    case ePedState::Idle:
    case ePedState::FleeFromPoint:
    case ePedState::FleeFromEntity:
    case ePedState::Attack:
    case ePedState::Fight:
    case ePedState::AimGun:
    case ePedState::Jump:
        return true;
    default:
        return false;
    }
}

bool IsStandingAbout(const CPed& ped) {
    const CAnimAssoc* idle = ped.FindAnim(AnimId::Idle);
    if (idle == nullptr) {
        idle = ped.FindAnim(AnimId::WeaponCrouchReload);
    }
    // An idle that is still below half its blend does not count as standing.
    return ped.FindAnim(AnimId::FightIdle) != nullptr || (idle != nullptr && idle->blendAmount >= 0.5f);
}

/// Bends the player's steps, and his legs with them, towards a stick that points nearly ahead or nearly behind.
void Sidestep(CPlayerPed& player) {
    const float direction = player.ReadWalkDirection();
    float offset = WrapRadiansClamped(direction);
    // Folds a backward direction onto the forward one, so that the legs twist only a little: 170
    // degrees becomes -10. A direction of 120 becomes -60, which is past the limit, and the steps
    // stay as they were.
    if (std::abs(offset) > kHalfPi) {
        offset -= std::copysign(kPi, offset);
    }
    if (std::abs(offset) >= kMaxSidestep) {
        return;
    }
    const float stepSpeed = player.animMoveSpeed.Length();
    // Uses the unfolded direction, so with the stick at 170 degrees he really steps backwards
    // while his thighs turn by just -10. The length of the speed is kept.
    player.animMoveSpeed = DirectionOfHeading(player.heading + direction).XY() * stepSpeed;
    gCamera.ActiveView().playerStepSpeed = stepSpeed;
    if (IsStandingAbout(player)) {
        return;
    }
    for (const PedBodyPart thigh : {PedBodyPart::LeftThigh, PedBodyPart::RightThigh}) {
        player.TurnBone(thigh, {-1.0f, 0.0f, 0.0f}, offset, SceneCombine::PreMultiply);
    }
}

// ---- The speed ----

CVector2D GetSpeedChangeOnCarrier(CPed& ped, const CPhysical& carrier) {
    const bool onBoat = carrier.IsVehicle() && carrier.AsVehicle()->IsBoat();
    // The speed of a point on a turning body is the body's own speed plus its turn speed crossed
    // with the point's offset.
    CVector carried = carrier.moveSpeed + CrossProduct(carrier.turnSpeed, ped.ground.offset);
    if (onBoat && !ped.IsPlayer()) {
        const CVector feet = ped.GetPosition() - CVector(0.0f, 0.0f, kPedFeetOffset);
        carried = carrier.moveSpeed + CrossProduct(carrier.turnSpeed, feet - carrier.GetPosition());
        ped.moveSpeed.z = carried.z;
    }
    const float turn = carrier.turnSpeed.z * CFrameTimer::timeStep;
    // Both headings turn by the same amount, so a turn in progress keeps its remaining gap.
    ped.heading += turn;
    ped.targetHeading += turn;

    const CVector2D change = ped.animMoveSpeed + carried.XY() - ped.moveSpeed.XY();
    const bool dyingOnVehicle = ped.state == ePedState::Dying && carrier.IsVehicle();
    // Here the ped takes on the full change at once. On other carriers, and for one dying on a
    // boat, the grip limits it.
    if (carrier.status == EntityStatus::Abandoned || (onBoat && !dyingOnVehicle)) {
        return change;
    }
    const float grip = (dyingOnVehicle ? kDyingGrip : kFootGrip) * CFrameTimer::timeStep;
    const float length = change.Length();
    // Shortens the change to the grip but keeps its direction. With a time step of 2 the foot grip
    // is 0.02, so a change of 0.05 is scaled by 0.4 and the ped slips when the vehicle speeds up
    // or brakes hard.
    return length > grip ? change * (grip / length) : change;
}

/// It slides off a slope that is too steep, and cannot walk up it.
CVector2D GetSpeedChangeOnSlope(CPed& ped) {
    const CVector2D downhill = ped.damageNormal.XY().Normalised();
    // With the horizontal speed cleared, the change that is returned becomes the whole new
    // horizontal speed.
    ped.moveSpeed = {0.0f, 0.0f, -0.001f};
    const CVector2D wanted = ped.animMoveSpeed + downhill * kSlopeSlideSpeed;
    // Takes away whatever part still points uphill. Walking straight up at 0.05 gives -0.05 + 0.02
    // = -0.03 along the downhill direction, which is cancelled to 0; movement across the slope
    // remains.
    return wanted - downhill * std::min(DotProduct(wanted, downhill), 0.0f);
}

} // namespace

// In radians: 0 for a negative y alone, a quarter turn for a negative x alone. With the stick
// centred the last direction is returned, so the steps do not jump when it is let go.
float CPlayerPed::ReadWalkDirection() {
    const auto x = static_cast<float>(CPad::Player().WalkX());
    const auto y = static_cast<float>(CPad::Player().WalkY());
    if (x != 0.0f || y != 0.0f) {
        lastWalkDirection = std::atan2(-x, -y);
    }
    return lastWalkDirection;
}

void CPed::SelectMoveAnim() {
    // `animGait` is the gait last put into effect. The waiting return further down leaves it
    // unchanged, so a held-up change is tried again on the next call.
    if (gait == animGait || !IsAliveAndActive() || attachment.entity != nullptr) {
        return;
    }
    if (gait == ePedGait::None) {
        animGait = ePedGait::None;
        return;
    }
    const bool walksLikePlayer = leader != nullptr && leader->IsPlayer() && !pedFlags.Test(PedFlag::KeepsOwnAnimGroup);
    const AnimGroupId group = walksLikePlayer ? AnimGroupId::Player : animGroup;
    if (FindAssocByFlags(GetElementGroup(), {AssocFlag::BlocksMovement}) != nullptr || IsHeldByStance(*this, group)) {
        return;
    }

    animGait = gait;
    if (IsMovingGait(gait)) {
        DropPosesToMove(*this);
    }
    if (CAnimAssoc* assoc = BlendGaitAnim(*this, group)) {
        assoc->speed = GetMoveAnimSpeed(*this);
    }
}

// Keeps the target within half a turn of the heading, provided that the heading is itself wrapped.
// With a heading of 3.0, a wanted -3.0 becomes about 3.28, a turn of 0.28 instead of -6.0. The
// target may therefore lie outside the usual range.
void CPed::SetTargetHeading(float wanted) {
    targetHeading = WrapRadiansClamped(wanted);
    if (targetHeading > heading + kPi) {
        targetHeading -= kTwoPi;
    } else if (targetHeading < heading - kPi) {
        targetHeading += kTwoPi;
    }
}

void CPed::UpdateHeading() {
    if (IsAliveAndActive()) {
        TurnTowardsTargetHeading(*this);
    }
    const CVector2D forward = DirectionOfHeading(heading).XY();
    // Turns the root's travel from the ped's own frame into the world's: x goes to its right, y
    // ahead. Dividing by the time step then makes a speed of it, so 0.1 travelled in a step of 2
    // becomes 0.05.
    animMoveSpeed = CVector2D(forward.y, -forward.x) * rootMotion.x + forward * rootMotion.y;
    if (CFrameTimer::timeStep >= kMinDividingStep) {
        animMoveSpeed /= CFrameTimer::timeStep;
    }
    if (this == GetCurrentPlayerPed() && gCamera.ActiveView().IsFollowingPlayer() && MaySidestep(state)) {
        Sidestep(*GetCurrentPlayerPed());
    }
}

void CPed::SetHeadingMatrix() {
    if (IsAliveAndActive()) {
        SetHeading(heading);
    }
}

// Relies on the `animMoveSpeed` that `UpdateHeading` has worked out. What carries the ped takes
// precedence over a steep slope.
void CPed::ApplyAnimMoveSpeed() {
    if (!pedFlags.Test(PedFlag::OnGround) || attachment.entity != nullptr) {
        return;
    }
    SetHeading(heading);
    CVector2D change = animMoveSpeed - moveSpeed.XY();
    if (ground.entity != nullptr) {
        change = GetSpeedChangeOnCarrier(*this, *ground.entity);
    } else if (groundSurface == SurfaceKind::SteepSlope && damageNormal.LengthSquared2D() > 0.0f) {
        change = GetSpeedChangeOnSlope(*this);
    }
    moveSpeed += CVector(change, 0.0f);
}
