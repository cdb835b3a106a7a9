// The view behind the player on foot. The camera trails a tow point, as if on a string.

#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraObstruction.h"
#include "control/touch/TouchscreenControls.h"
#include "gameplay/weapons/WeaponData.h"
#include "host/LevelState.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"

#include <utility>

using namespace CameraMath;

namespace {

constexpr float kLookHeight = 0.6f; ///< Units above the ped's origin.
constexpr float kPitchOffset = 0.15f;
constexpr float kLeastHeldDistance = 2.0f;
constexpr float kMostPitchChange = 0.1f; ///< Per time step, like the next.
constexpr float kMostRate = 0.1f;
constexpr float kRateSmoothing = 0.8f;
constexpr float kMostPitchUp = DegToRad(45.0f);
constexpr float kLongGunSwing = 2.5f; ///< Times the speed of a plain re-centring.

/// The interior that is seen with clip planes of its own.
constexpr int32_t kCrampedArea = 1;

struct OnFootTuning {
    float distance;    ///< Units, before the zoom's.
    float towDistance; ///< Units.
    float pitchSmoothing;
    float turnGain;
    float mostTurn; ///< Per time step.
    float mostPitchDown;
};

constexpr OnFootTuning kOutdoors{2.0f, 4.0f, 0.8f, 0.1f, 0.02f, DegToRad(85.0f)};
constexpr OnFootTuning kIndoors{1.6f, 3.0f, 0.9f, 0.3f, 0.03f, DegToRad(45.0f)};

// The view keeps one copy of these, whichever view runs it, and a reset of the camera leaves them alone.
float whiskerNudge = 0.0f;             ///< Turn per frame away from a wall that the whiskers feel.
int32_t whiskerHold = 0;               ///< Frames for which the whiskers rest.
bool dropWhiskerNudge = false;         ///< The lens had to fall back on the last clear place.
bool recentring = false;               ///< The camera is swinging behind the player.
float previousWantedDistance = 0.0f;   ///< Units.
float keptNearClip = kDefaultNearClip; ///< The near clip that went with the last clear place.
CAngleSteadier steadier;

bool IsDragged() {
    return gTouchControls != nullptr && gTouchControls->cameraDragActive;
}

bool IsSteeredByPlayer() {
    const CPad& pad = CPad::Player();
    return pad.IsHeld(&CPadState::LeftShoulder1) || pad.LookX() != 0 || pad.LookY() != 0 || IsDragged();
}

void SetClipPlanesOfArea() {
    if (gCurrentArea == kCrampedArea) {
        gCamera.SetNearClip(0.3f);
        gCamera.SetFarClip(1000.0f);
    }
}

bool FiresLongGun(const CPed& ped) {
    const CWeaponSlot& weapon = ped.CurrentWeapon();
    return weapon.IsLongGun() && CPad::Player().AttackValue() != 0 &&
           (weapon.type == WeaponType::FlameThrower ||
            CWeaponData::Get(weapon.type).fireType == WeaponFireType::INSTANT_HIT);
}

float SpeedOverGround(const CPed& ped) {
    const CPhysical* ground = ped.ground.entity != nullptr ? ped.ground.entity->AsPhysical() : nullptr;
    return (ground != nullptr ? ped.moveSpeed - ground->moveSpeed : ped.moveSpeed).Length();
}

/// One frame of the view.
class OnFootFrame {
public:
    OnFootFrame(CCameraView& view, const CPed& ped, const CVector& point)
        : view(view), ped(ped), pedPosition(point), lookPoint(Raised(point, kLookHeight)) {}

    void Run() {
        SetClipPlanesOfArea();
        const bool steered = IsSteeredByPlayer();
        const bool lineInDoubt = FeelWithWhiskers(steered);
        SetDistances();
        const bool restarting = view.resetPending || gCamera.HasSwingRequest();
        RelaxFov(restarting);
        if (restarting) {
            StartBehindPed();
        }
        HoldDistance();
        FollowTowPoint();
        Turn();
        PlaceCamera();
        if (lineInDoubt) {
            PullIn();
        }
        view.ApplyHeightFloor(lookPoint.z);
        view.front = lookPoint - view.source;
        view.RebuildUpVector();
        view.onFootResult = view.source;
        view.resetPending = false;
        gCamera.ClearSwingRequests();

        dropWhiskerNudge |= view.SettleNearPlane(lookPoint, steered, keptNearClip);
        if (!CPad::Player().LookBackOnFootHeld()) {
            view.HidePedAtLens();
        }
        SetClipPlanesOfArea();
    }

private:
    /// Turns the camera away from a wall that hides part of the ped. True when that cannot help, or was not tried.
    bool FeelWithWhiskers(bool steered) {
        constexpr int kWhiskersEachSide = 2;
        constexpr float kSpacing = 0.17f;
        constexpr float kNudge = 0.03f;

        if (std::exchange(dropWhiskerNudge, false)) {
            whiskerNudge = 0.0f;
        }
        bool allBlocked = true;
        if (whiskerHold > 0) {
            --whiskerHold;
        } else if (!steered) {
            const CVector middle = pedPosition - view.front * 0.3f;
            const CVector left = UnitCross(view.up, view.front);
            for (int whisker = -kWhiskersEachSide; whisker <= kWhiskersEachSide; ++whisker) {
                const auto side = static_cast<float>(whisker);
                const auto hit = FindCameraHit(middle + left * (kSpacing * side), view.source, kBuildingsOnly);
                if (!hit || Distance(hit->point, view.source) <= gCamera.GetNearClip()) {
                    allBlocked = false;
                } else if (!ped.moveSpeed.IsZero()) {
                    whiskerNudge += kNudge * side;
                }
            }
        }
        if (allBlocked) {
            whiskerNudge = 0.0f;
        }
        view.heading += whiskerNudge;
        whiskerNudge *= 0.95f;
        return allBlocked;
    }

    void SetDistances() {
        distance = gCamera.m_onFootZoomDist + tuning.distance;
        towDistance = std::max(distance, tuning.towDistance);
        if (gCamera.m_onFootZoom >= OnFootZoom::Near && gCamera.m_onFootZoom <= OnFootZoom::Far) {
            pitchOffset += view.zoomPitchOffset[gCamera.m_onFootZoom - OnFootZoom::Near];
        }
    }

    void RelaxFov(bool restarting) {
        // A view that has never run has nothing to hold during a blend.
        if (!gCamera.m_interpolating || view.fov == 0.0f) {
            view.fov = restarting ? kDefaultFov : MoveTowards(view.fov, kDefaultFov, step);
        }
    }

    void StartBehindPed() {
        recentring = false;
        view.probeThisFrame = true;
        view.headingRate = view.pitchRate = 0.0f;
        if (!gCamera.m_zoneCameraEnded) {
            view.heading = HeadingBehind(ped.GetForward()) + (gCamera.m_frontRequest ? kPi : 0.0f);
            view.pitch = -pitchOffset;
        }
        SetOrbit(view.pitch);
        view.resetTimeMs = CFrameTimer::gameTime;
    }

    void SetOrbit(float pitch) {
        const CVector front = OrbitFront(view.heading, pitch);
        view.orbitNear = lookPoint - front * towDistance;
        view.orbitFar = lookPoint - front * distance;
    }

    /// The string goes slack when the ped walks towards the camera.
    void HoldDistance() {
        const bool zoomingOut = distance > std::exchange(previousWantedDistance, distance);
        const float held = Distance(lookPoint, view.orbitFar);
        if (held < distance && distance > kLeastHeldDistance && !zoomingOut) {
            distance = std::max(kLeastHeldDistance, held);
        }
    }

    void UpdateRecentring(float turnToPed, bool firing) {
        recentring |= firing;
        if (CPad::Player().TargetBlockHeld()) {
            recentring = true;
        } else if (ped.moveSpeed.LengthSquared() > 0.001f || std::abs(turnToPed) < 0.01f) {
            recentring = false;
        }
    }

    /// Keeps a ped who runs at the camera from passing under it.
    float LevelledPitch(float pitch, float turnToPed) const {
        if (std::abs(turnToPed) <= kHalfPi || ped.moveSpeed.LengthSquared() <= 0.002f) {
            return pitch;
        }
        const float towardsCamera = std::min((std::abs(turnToPed) - kHalfPi) / DegToRad(75.0f), 1.0f);
        const float limit = kHalfPi - DegToRad(70.0f) * towardsCamera;
        return Lerp(ClampSize(pitch, limit), pitch, Decay(0.9f, step));
    }

    /// Works out the heading and pitch that the tow point and the ped's facing ask for.
    void FollowTowPoint() {
        const CVector towed = (lookPoint - view.orbitNear).Normalised();
        const float towedHeading = WrapRadiansClamped(HeadingBehind(towed));
        const float turnToPed = WrapRadiansClamped(HeadingBehind(ped.GetForward()) - towedHeading);
        const bool firing = FiresLongGun(ped);
        UpdateRecentring(turnToPed, firing);
        const float towedPitch = LevelledPitch(SafeAsin(towed.z), turnToPed);

        float share = 0.0f;
        float mostTurn = tuning.mostTurn * step;
        if (recentring || firing) {
            const float swing = firing ? kLongGunSwing : 1.0f;
            share = std::min(tuning.turnGain * step, 1.0f) * swing;
            mostTurn *= 2.0f * swing;
        } else if (std::abs(turnToPed) < DegToRad(170.0f)) {
            share = std::min(SpeedOverGround(ped) * tuning.turnGain * step, 1.0f);
        }
        wantedHeading = WrapNear(towedHeading + ClampSize(share * turnToPed, mostTurn), view.heading);

        wantedPitch = towedPitch - pitchOffset;
        if (recentring && ped.pedFlags.Test(PedFlag::OnGround)) {
            wantedPitch += ClampSize(-std::min(share, 1.0f) * towedPitch, 4.0f * mostTurn);
        }
        wantedPitch = std::clamp(wantedPitch, -tuning.mostPitchDown, kMostPitchUp);
    }

    void Turn() {
        const bool inTrain = GetCurrentPlayerTrain() != nullptr;
        const float stickX = inTrain ? 0.0f : SignedSquare(-CPad::Player().LookX()) * kStickHeadingRate * view.fov;
        const float stickY = inTrain ? 0.0f : SignedSquare(CPad::Player().LookY()) * kStickPitchRate * view.fov;
        const float kept = Decay(kRateSmoothing, step);

        const float wantedRate = ClampSize((wantedHeading - view.heading) / std::max(step, 1.0f) + stickX, kMostRate);
        view.headingRate = DropTinyRate(Lerp(wantedRate, view.headingRate, kept));
        if (!view.IsFollowingPlayer()) {
            view.heading += view.headingRate * step;
        }
        view.heading = WrapHeading(view.heading);

        // The pitch answers the stick more sharply than the heading, so the weights are the other way round.
        view.pitchRate = DropTinyRate(ClampSize(Lerp(view.pitchRate, stickY, kept), kMostRate));
        view.pitch += ClampSize((wantedPitch - view.pitch) * (1.0f - Decay(tuning.pitchSmoothing, step)),
                                kMostPitchChange * step);
        view.LimitPitch(tuning.mostPitchDown, kMostPitchUp);
        steadier.Steady(view.pitch, view.heading);
    }

    void PlaceCamera() {
        view.source = lookPoint - OrbitFront(view.heading, view.pitch) * distance;
        view.lookAt = lookPoint;
        SetOrbit(wantedPitch + pitchOffset + view.pitchRate * step);
    }

    void PullIn() {
        std::optional<CCameraHit> hit = FindCameraHit(lookPoint, view.source, kAllThatHidesAPed, &ped);
        if (!hit) {
            return;
        }
        whiskerHold = kWhiskerRest;
        const float beforeLens = distance - Distance(lookPoint, hit->point);
        if (hit->entity->IsPed() && beforeLens > 1.0f) {
            view.source = gCurrentArea == kCrampedArea
                              ? view.source + (lookPoint - view.source).Normalised()
                              : hit->point + hit->normal * (LensRadius(view.fov, gCamera.GetNearClip()) + 0.01f);
            hit = FindCameraHit(hit->point, view.source, kAllThatHidesAPed, hit->entity);
            if (!hit) {
                gCamera.SetNearClip(NearClipShortOfPed(beforeLens));
                return;
            }
        }
        view.source = hit->point + (lookPoint - hit->point).Normalised() * 0.004f;
        // Measured to the surface itself, not to the lens set just short of it.
        view.LowerNearClipCloseTo(lookPoint, hit->point);
    }

    CCameraView& view;
    const CPed& ped;
    const CVector pedPosition;
    const CVector lookPoint;
    const OnFootTuning& tuning = gCurrentArea == kOutdoorArea ? kOutdoors : kIndoors;
    /// Slow motion does not slow a finger.
    const float step = IsDragged() ? CFrameTimer::unscaledStep : CFrameTimer::timeStep;

    float distance = 0.0f; ///< Units from the look point to the camera.
    float towDistance = 0.0f;
    float pitchOffset = kPitchOffset; ///< By which the camera rides above the line to the tow point.
    float wantedHeading = 0.0f;
    float wantedPitch = 0.0f;
};

} // namespace

void CCameraView::FollowPedOnFoot(const CVector& point) {
    const CPed* ped = target->AsPed();
    if (ped != nullptr && ped->IsPlayer()) {
        OnFootFrame(*this, *ped, point).Run();
    }
}
