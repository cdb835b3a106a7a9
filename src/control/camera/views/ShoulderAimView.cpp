// Aiming, seen over the player's right shoulder.

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraObstruction.h"
#include "frontend/text/DrawSettings.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerPed.h"

using namespace CameraMath;

namespace {

constexpr float kBaseDistance = 2.5f;
constexpr float kStartPitch = 0.24f;
constexpr float kMostPitchUp = DegToRad(45.0f);
constexpr float kMostPitchDown = DegToRad(10.0f);
constexpr float kRifleFov = 50.0f;
constexpr CVector2D kMeleeOffset{DegToRad(20.0f), DegToRad(3.0f)};

struct AimTuning {
    float levelDistance; ///< Units added while the view is level.
    float shoulderRaise; ///< Units.
};

const AimTuning& TuningOf(const CPed& ped) {
    static constexpr AimTuning kFirearm{1.6f, 0.0f};
    static constexpr AimTuning kMelee{0.7f, 0.15f};
    return ped.CurrentWeapon().IsMelee() ? kMelee : kFirearm;
}

bool HoldsFirearm(const CPed& ped) {
    return CWeaponData::Get(ped.CurrentWeapon().type).fireType != WeaponFireType::MELEE;
}

// While the camera interpolates, the field of view is left alone. A reset takes the wanted width
// at once; otherwise it moves by one degree per time step.
void NarrowFovForRifle(CCameraView& view, WeaponType weapon) {
    if (!gCamera.m_interpolating) {
        const float wanted = weapon == WeaponType::M4 || weapon == WeaponType::Ruger ? kRifleFov : kDefaultFov;
        view.fov = view.resetPending ? wanted : MoveTowards(view.fov, wanted, CFrameTimer::timeStep);
    }
}

/// The heading (x) and pitch (y) between the middle of the picture and where the target is to be seen.
CVector2D UpdateOffsetAngles(CCameraView& view, const CPed& ped) {
    if (HoldsFirearm(ped)) {
        // Turns the crosshair's place in the picture into angles. With a width of 1.4, a crosshair
        // at 0.53 lies 0.042 radians to the right, and one at 0.5 gives 0. The vertical term is
        // reversed because picture coordinates grow downwards.
        const float width = 2.0f * TanHalfFov(view.fov);
        return {std::atan((gCamera.m_crosshairX - 0.5f) * width),
                std::atan((0.5f - gCamera.m_crosshairY) * width / CDrawSettings::aspectRatio)};
    }
    if (view.resetPending) {
        view.meleeOffset = kMeleeOffset;
    } else if (!gCamera.m_interpolating) {
        view.meleeOffset = Lerp(kMeleeOffset, view.meleeOffset, Decay(0.96f));
    }
    return view.meleeOffset;
}

// Needs an attack target. The result is stored in the view as well as returned, so that during a
// fight the next frame can blend from it and the victim's quick moves do not shake the camera.
CVector UpdateAimTargetPoint(CCameraView& view, const CPed& ped, float shoulderHeight) {
    const CEntity& victim = *ped.attack.target;
    CVector point = victim.GetPosition();
    if (!HoldsFirearm(ped)) {
        point.z += shoulderHeight * 0.75f;
    } else if (victim.IsPed()) {
        point = victim.AsPed()->GetBonePosition(PedBodyPart::Torso);
    }
    if (!view.resetPending && ped.state == ePedState::Fight) {
        point = Lerp(point, view.aimTargetPoint, Decay(0.9f));
    }
    return view.aimTargetPoint = point;
}

void TurnToTarget(CCameraView& view, const CPlayerPed& ped, const CVector& shoulder, float shoulderHeight,
                  CVector2D offset) {
    const CVector toTarget = UpdateAimTargetPoint(view, ped, shoulderHeight) - shoulder;
    float wantedHeading = HeadingBehind(toTarget);
    float wantedPitch = PitchOf(toTarget);
    // For a firearm the offset grows with the lens's distance behind the shoulder: 2.5 behind and
    // a target 5 ahead give a factor of 1.5. A target exactly at the shoulder skips this, as it
    // would divide by zero.
    if (!HoldsFirearm(ped)) {
        wantedPitch *= std::cos(offset.x);
    } else if (!toTarget.IsZero()) {
        // The camera turns about the shoulder, which is nearer to the target than the lens is.
        offset *= 1.0f + std::min(Distance(shoulder, view.source), kBaseDistance) / toTarget.Length();
    }
    if (!ped.targeting.freeAim) {
        wantedHeading += offset.x;
        wantedPitch -= offset.y;
    }
    // On a reset the full circle lets the view reach the target in one frame; after that it turns
    // by at most 0.1 radians per time step.
    const float mostTurn = view.resetPending ? kTwoPi : 0.1f * CFrameTimer::timeStep;
    view.pitch = MoveTowards(view.pitch, WrapRadiansClamped(wantedPitch), mostTurn);
    view.heading = MoveTowards(view.heading, WrapNear(wantedHeading, view.heading), mostTurn);
    // Clears what the stick left behind, so the view does not drift on once the target is gone.
    view.headingRate = view.pitchRate = 0.0f;
}

void TurnWithStick(CCameraView& view) {
    const int x = CPad::Player().AimX();
    const int y = CPad::Player().AimY();
    // Motion fades more slowly while the stick is in use than after it is let go, which gives
    // smooth turns and a quick stop.
    const float kept = Decay(std::abs(x) >= 2 || std::abs(y) >= 2 ? 0.8f : 0.5f);
    // The time step is already part of the rates here, unlike in the chase view, so they are added
    // to the angles as they are.
    const float scale = view.fov * CFrameTimer::timeStep;
    view.headingRate = Lerp(SignedSquare(-x) * kStickHeadingRate * scale, view.headingRate, kept);
    view.pitchRate = Lerp(SignedSquare(y) * kStickPitchRate * scale, view.pitchRate, kept);
    view.heading += view.headingRate;
    view.pitch += view.pitchRate;
}

void PlaceBehindShoulder(CCameraView& view, const CPed& ped, const CVector& shoulder) {
    // Looking up or down brings the camera closer. With a firearm it stands 4.1 units back when
    // level and about 3.6 at 45 degrees.
    const float distance = kBaseDistance + TuningOf(ped).levelDistance * std::cos(std::min(view.pitch, kHalfPi));
    view.front = OrbitFront(view.heading, view.pitch);
    view.source = shoulder - view.front * distance;
    view.lookAt = shoulder;
    if (const std::optional<CVector> normal = view.PullInToLineOfSight(shoulder, distance, kAllThatHidesAPed)) {
        // A small step off the surface that was hit, so that the camera does not lie in it.
        view.source += *normal * 0.025f;
    }
    view.ApplyHeightFloor(shoulder.z);
    view.ShrinkNearClipUntilClear(0.1f);
    view.front = shoulder - view.source;
    view.RebuildUpVector();
}

} // namespace

CVector CCameraView::GetShoulderAimPoint(const CPed& ped) const {
    // Narrowing the view shifts the shoulder point up and outwards, by at most 0.1 each. For a
    // firearm and a view 10 degrees narrower than the default, the height is 0.65 and the side
    // about 0.58. A wider view counts as no zoom.
    const float zoom = std::max(kDefaultFov - fov, 0.0f);
    const float height = 0.6f + TuningOf(ped).shoulderRaise + std::min(zoom / 20.0f, 1.0f) * 0.1f;
    const float side = 0.55f + std::min(zoom / 35.0f, 1.0f) * 0.1f;
    const CVector point = Raised(ped.GetPosition(), height) + ped.GetRight() * side;
    // Beside a wall the shoulder point could lie behind it, so the line from the ped is tested and
    // the point stops 0.1 short of the surface.
    const std::optional<CCameraHit> hit = FindCameraHit(ped.GetPosition(), point, kBuildingsOnly);
    return hit ? hit->point + hit->normal * 0.1f : point;
}

void CCameraView::AimOverShoulder(const CVector& point) {
    if (!target->IsPed() || !target->AsPed()->IsPlayer()) {
        return;
    }
    const auto& ped = static_cast<const CPlayerPed&>(*target);
    const bool hasTarget = ped.attack.target != nullptr;
    // The field of view must be settled first, because both the offset angles and the shoulder
    // point depend on it.
    NarrowFovForRifle(*this, ped.CurrentWeapon().type);
    const CVector2D offset = UpdateOffsetAngles(*this, ped);
    if (resetPending) {
        probeThisFrame = true;
        headingRate = pitchRate = 0.0f;
        pitch = kStartPitch;
        // With a target the heading is left to `TurnToTarget`, which can swing all the way round
        // on a reset.
        if (!hasTarget) {
            heading = HeadingBehind(ped.GetForward()) + offset.x;
        }
    }

    const CVector shoulder = GetShoulderAimPoint(ped);
    if (hasTarget) {
        TurnToTarget(*this, ped, shoulder, shoulder.z - point.z, offset);
    } else {
        TurnWithStick(*this);
    }
    heading = WrapHeading(heading);
    if (!ped.targeting.freeAim) {
        pitch = std::clamp(pitch, -kMostPitchDown, kMostPitchUp);
    }

    PlaceBehindShoulder(*this, ped, shoulder);
    gCamera.m_behindPlayerRequest = false;
    HidePedAtLens();
    // Cleared last, because the helpers above still read it to decide whether to jump or to blend.
    resetPending = false;
}
