// Keeping a target, and aiming without one.

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "gameplay/weapons/TargetMarker.h"
#include "gameplay/weapons/WeaponData.h"
#include "peds/player/PlayerPed.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMarkerSize = 0.8f;
constexpr RgbaColour kLockedColour(255, 0, 0, 225);
constexpr RgbaColour kFreeColour(255, 255, 255, 225);
// After a lost lock UpdateLock takes no new target until shiftFrames is down to 1.
constexpr uint8_t kRelockFrames = 6;
constexpr float kMaxAimTurn = DegToRad(110.0f);

/// Angles from straight up, in degrees.
struct Band {
    bool Holds(float value) const { return value >= low && value <= high; }
    /// A move that ends outside the band is still allowed when it leads back towards it.
    bool Allows(float from, float to) const { return Holds(to) || (to < low ? to > from : to < from); }

    float low;
    float high;
};
// Level is 90, so he may aim from 40 degrees above to 20 below. Under Allows a move from 108 to
// 112 is refused, but one from 115 to 112 passes because it leads back.
constexpr Band kAimElevation = {50.0f, 110.0f};
constexpr Band kSnapElevation = {45.0f, 124.0f};
constexpr Band kAimTurn = {-110.0f, 110.0f};

const CWeaponDataEntry& WeaponOf(const CPlayerPed& player) {
    return CWeaponData::Get(player.CurrentWeapon().type);
}

// Measured in the player's own frame. The clamp keeps a z that rounding pushed past 1 from making
// acos return NaN.
float ElevationOf(const CPlayerPed& player, const CVector& point) {
    return RadToDeg(std::acos(std::clamp(player.matrix.InverseTransformPoint(point).Normalised().z, -1.0f, 1.0f)));
}

// The input with the larger magnitude wins and keeps its sign: -40 and 30 give -40. On equal
// magnitudes b is taken.
float Stronger(int a, int b) {
    return static_cast<float>(std::abs(a) > std::abs(b) ? a : b);
}

void StartFreeAim(CPlayerPed& player) {
    // Taken before AimFreelyAt makes the marker the target, since GetAimPoint aims along the line
    // to the current target.
    const CVector point = player.GetAimPoint();
    const float bearing = (point - gCamera.GetPosition()).Heading();
    // Up to 110 degrees off he keeps his heading; beyond that his whole body turns to the point at
    // once.
    if (std::abs(WrapRadiansClamped(bearing - player.heading)) > kMaxAimTurn) {
        player.heading = bearing;
        player.targetHeading = bearing;
    }
    player.targeting.freeAim = true;
    player.pedFlags.Set(PedFlag::AimOnTarget);
    player.AimFreelyAt(point);
}

/// False when the target is lost and there is no other.
bool KeepTarget(CPlayerPed& player) {
    // The caller must have checked that there is a target. A target that is no ped, such as the
    // aim marker, skips both ped tests.
    const CPed* ped = player.attack.target->AsPed();
    if (ped != nullptr && ped->IsDyingOrDead()) {
        player.targeting.deadTargetSeen = true;
        player.targeting.deadTargetPosition = ped->GetPosition();
        // Another target is sought on one side, then on the other. If both fail, the caller's
        // StopTargeting also clears the deadTargetSeen set above.
        return player.ShiftTarget(true) || player.ShiftTarget(false);
    }
    // A ped inside a vehicle is given up as a target, while one on a bike can still be held.
    if (ped != nullptr && ped->OccupiedVehicle() != nullptr && !ped->vehicle->IsBike()) {
        return false;
    }
    // Free aim holds its marker at full weapon range or beyond, so the distance test applies to a
    // real target only.
    return player.targeting.freeAim ||
           Distance(player.attack.target->GetPosition(), player.GetPosition()) <= WeaponOf(player).range;
}

void FollowTarget(CPlayerPed& player, const CPad& pad) {
    if (!KeepTarget(player)) {
        player.StopTargeting();
        return;
    }
    player.LimitTurnToTarget();
    // With the free-aim marker as target both shift buttons are ignored.
    if (!player.IsTargetLocked() && pad.ShiftTargetLeftPressed()) {
        player.ShiftTarget(true);
    }
    if (!player.IsTargetLocked() && pad.ShiftTargetRightPressed()) {
        player.ShiftTarget(false);
    }
    gCamera.RequestPlayerMode(eCamMode::ShoulderAim);
    if (gCamera.ActiveMode() != eCamMode::FixedPoint) {
        gCamera.SetPlayerAimPoint(player.attack.target->GetPosition());
    }
}

} // namespace

void CPlayerPed::StopTargeting() {
    SetTargetEntity(nullptr);
    CTargetMarker::Clear();
    gCamera.ClearPlayerModeRequest();
    ClearFightAndAim();
    targeting.freeAim = false;
    targeting.deadTargetSeen = false;
}

// True when the target is his own aim marker, so this tells free aim from an ordinary target. With
// no target it is false, even if there is no marker either.
bool CPlayerPed::IsTargetLocked() const {
    return attack.target && attack.target.Get() == targeting.aimMarker.Get();
}

// Drops, keeps or finds the target for this step. Whatever bars targeting is tested first, then
// the pause after a shift or loss, then the switch to free aim, and last the target itself.
void CPlayerPed::UpdateLock(CPad& pad, bool targetPressed) {
    const CWeaponDataEntry& weapon = WeaponOf(*this);
    const bool fires = weapon.fireType != WeaponFireType::MELEE;
    if (!pad.TargetHeld() || selectedSlot != weapons.currentSlot || (gait == ePedGait::Sprint && fires) ||
        gCamera.IsAimingModeRequested() || !weapon.flags.Test(WeaponFlag::KeepsTarget)) {
        if (attack.target) {
            StopTargeting();
            targeting.shiftFrames = kRelockFrames;
        }
        return;
    }
    if (targeting.shiftFrames > 1) {
        return;
    }
    // The marker must exist, as AimFreelyAt does nothing without it. Once it is the target,
    // FollowTarget below handles it in the same step.
    if (pad.R1AndDPadDownHeld() && !targeting.freeAim && fires && gCamera.ActiveMode() != eCamMode::FixedPoint &&
        targeting.aimMarker) {
        StartFreeAim(*this);
    }
    if (attack.target) {
        FollowTarget(*this, pad);
    } else if (targetPressed || gCamera.m_forcedAim) {
        FindAutoTarget();
    }
}

void CPlayerPed::FaceTarget() {
    CEntity* target = attack.target;
    targeting.hasTarget = target != nullptr;
    if (target == nullptr) {
        return;
    }
    targeting.aimPoint = target->GetPosition();
    if (target->IsPed()) {
        target->AsPed()->GetBodyPartPosition(targeting.aimPoint, PedBodyPart::Torso);
    }
    // In free aim AimFreelyAt has set the marker in its own colour, which the locked one would
    // replace.
    if (!targeting.freeAim) {
        CTargetMarker::Set(targeting.aimPoint, kLockedColour, target, kMarkerSize);
    }
    const CWeaponDataEntry& weapon = WeaponOf(*this);
    const bool brawls = weapon.fireType == WeaponFireType::MELEE && IsAnyOf(state, ePedState::Attack, ePedState::Fight);
    if (brawls || !weapon.flags.Test(WeaponFlag::MovesWhileTargeting)) {
        targetHeading = (targeting.aimPoint - GetPosition()).Heading();
    }
}

// Lets the target sit up to 25 degrees to either side before the body follows. At 40 degrees the
// excess is 15, so both headings move by 15 and 25 remain; at 20 the excess is 0.
void CPlayerPed::LimitTurnToTarget() {
    constexpr float kSlack = DegToRad(25.0f);
    if (!attack.target) {
        return;
    }
    const float turn = WrapRadiansClamped((attack.target->GetPosition() - GetPosition()).Heading() - heading);
    const float excess = turn - std::clamp(turn, -kSlack, kSlack);
    heading += excess;
    targetHeading += excess;
}

// Lies at the weapon's full range from the right hand, so it may be well behind the target that
// gives the direction.
CVector CPlayerPed::GetAimPoint() const {
    const CVector hand = GetBonePosition(PedBodyPart::RightHand);
    const CVector direction = attack.target ? (attack.target->GetPosition() - hand).Normalised() : GetForward();
    return hand + direction * WeaponOf(*this).range;
}

void CPlayerPed::AimFreelyAt(CVector point) {
    if (CObject* marker = targeting.aimMarker) {
        marker->SetPosition(point);
        CTargetMarker::Set(point, kFreeColour, marker, kMarkerSize);
        SetTargetEntity(marker);
        SetAimWeapon(marker);
    }
}

// Moves the marker in three steps: up or down, then sideways, then back to whatever solid thing
// stands in the line. Each of the first two is dropped if it would leave its band.
void CPlayerPed::UpdateFreeAim() {
    if (!targeting.aimMarker) {
        return;
    }
    const CPad& pad = CPad::Player();
    // The camera's aim position for him: where its crosshair line passes him.
    CVector eye;
    CVector aimEnd;
    gCamera.GetAimRay(GetPosition(), eye, aimEnd, WeaponOf(*this).range);
    CVector point = targeting.aimMarker->GetPosition();

    // The step grows with the distance from the eye, so the same input turns the aim by about the
    // same angle. An input of 100 at distance 10 raises the point by 0.2.
    const CVector raised =
        point + CVector(0.0f, 0.0f, Stronger(pad.AimY(), pad.LookY()) * 0.0002f * Distance(point, eye));
    if (kAimElevation.Allows(ElevationOf(*this, point), ElevationOf(*this, raised))) {
        point = raised;
    }

    // Stretched back to full range in the camera's frame; otherwise a point pulled in by an
    // earlier hit would stay near.
    const CVector inView = RotateVectorByTranspose(point - eye, gCamera.m_matrix).Normalised() * WeaponOf(*this).range;
    const CMatrix swing = CMatrix::RotationZ(Stronger(pad.AimX(), pad.LookX()) * 0.0003f);
    const CVector swung = eye + gCamera.m_matrix.RotateVector(swing.RotateVector(inView));
    const float turn = WrapDegrees(RadToDeg((swung - eye).Heading() - heading));
    // freeAimTurn keeps the last accepted turn, in degrees from his heading, for Allows to compare
    // the next one with.
    if (kAimTurn.Allows(targeting.freeAimTurn, turn)) {
        point = swung;
        targeting.freeAimTurn = turn;
    }

    CCollisionContact contact;
    CEntity* hit = nullptr;
    const CWorldFilter solid{.buildings = true, .vehicles = true, .peds = true, .objects = true};
    // The hit band is wider than the aiming band, but a hit on himself or one too steep leaves the
    // point where it was.
    if (CWorldGrid::FindFirstHitOnLine(eye, point, contact, hit, solid) && hit != this &&
        kSnapElevation.Holds(ElevationOf(*this, contact.point))) {
        point = contact.point;
    }
    targeting.aimMarker->SetPosition(point);
}
