// Films the player's arrest from beside or behind the cop, or from the top of a lamp post.

#include "base/Random.h"
#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraObstruction.h"
#include "peds/CopPed.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ModelIndices.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"

#include <vector>

using namespace CameraMath;

namespace {

// In degrees, and set again on each frame of the view.
constexpr float kArrestFov = 45.0f;
constexpr float kHeightOverGround = 0.7f;
constexpr float kTrackSpeed = 0.1f; ///< Units per time step.

/// The ped itself, or the player who drives that vehicle; null for any other vehicle.
const CPed* FindSuspect(const CEntity& target) {
    const CVehicle* vehicle = target.AsVehicle();
    if (vehicle == nullptr) {
        return target.AsPed();
    }
    return vehicle->driver != nullptr && vehicle->driver->IsPlayer() ? vehicle->driver.Get() : nullptr;
}

CPed* LinkedCop() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr ? player->arrestingCop.Get() : nullptr;
}

// The cop linked to the player takes precedence. Otherwise the first ped near the suspect who is
// making an arrest is used, and without a suspect there is nobody to search around.
CPed* FindCop(const CPed* suspect) {
    if (LinkedCop() != nullptr || suspect == nullptr) {
        return LinkedCop();
    }
    for (CPed* ped : suspect->nearbyPeds) {
        if (ped != nullptr && ped->state == ePedState::Arresting) {
            return ped;
        }
    }
    return nullptr;
}

bool IsStandingPost(const CEntity& entity) {
    using enum ModelEntry;
    // An up vector with z above 0.9 leans less than about 26 degrees, which leaves out posts that
    // have been knocked over.
    return entity.GetUp().z > 0.9f && entity.IsStatic() &&
           CModelIndices::IsAnyOf(entity.modelIndex,
                                  {TrafficLight, TrafficLightPost, TrafficLightWalk, TrafficSignal1, LampPost1,
                                   LampPost2, LampPost3, DoubleStreetLight, StreetLamp1, StreetLamp2});
}

std::optional<CVector> FindArrestedShotPost(const CVector& point) {
    constexpr float kReach = 30.0f;
    constexpr float kBestDistance = 17.0f;

    // No more than 15 entities are looked at, posts or not.
    std::array<CEntity*, 15> nearby{};
    const int count = CWorldGrid::CollectEntitiesNearPoint(point, kReach, {.objects = true, .dummies = true}, nearby);
    // How far the level distance is from the ideal. Of two posts at 10 and 22 units the errors are
    // 7 and 5, so the farther one wins.
    const auto error = [&](const CVector& top) { return std::abs(Distance2D(top, point) - kBestDistance); };
    std::optional<CVector> best;
    for (const CEntity* post : std::span(nearby).first(count)) {
        const CVector top = post->matrix.TransformPoint(post->GetColModel().boundingBox.max);
        // The line test comes last, so that it runs just for posts that would improve on the best.
        // It stops 1 unit short of the suspect.
        if (IsStandingPost(*post) && (!best || error(top) < error(*best)) &&
            CWorldGrid::TestLineOfSight(top, point + (top - point).Normalised(), kBuildingsOnly)) {
            best = top;
        }
    }
    return best;
}

// Leaves the height alone if there is no ground below.
void SetOnGround(CVector& source) {
    bool found = false;
    const float ground = CWorldGrid::GroundHeightBelow(source, &found);
    if (found) {
        source.z = ground + kHeightOverGround;
    }
}

CVector ArrestedShotBesideCop(const CPed& cop, const CVector& point) {
    const CVector away = Flattened(point - cop.GetPosition());
    // 5 units past the suspect as seen from the cop, and 10 to the right. The raise of 5 lets the
    // ground search start above rising terrain; SetOnGround then brings the camera down.
    CVector source = Raised(point + away * 5.0f + CrossProduct(away, kWorldUp) * 10.0f, 5.0f);
    SetOnGround(source);
    return source;
}

CVector ArrestedShotBehindCop(const CPed& cop, const CVector& point) {
    constexpr float kLeastDistance = 8.0f;
    const CVector toSuspect = point - cop.GetPosition();
    // The pitch is held between 45 degrees down and level. Stepping back along this direction
    // therefore never puts the camera below the cop, even if the suspect stands higher.
    const CVector sight = Direction(HeadingOf(toSuspect), std::clamp(PitchOf(toSuspect), -kQuarterPi, 0.0f));
    const CVector offset = cop.GetPosition() - sight * 5.0f + UnitCross(toSuspect, kWorldUp) * 3.0f - point;
    // Pushes the camera out along the same line if it is too close. With the cop 1 unit from the
    // suspect on level ground, the offset is 6 back and 3 aside, about 6.7 units, and is stretched
    // to 8.
    return point + offset.Normalised() * std::max(offset.Length(), kLeastDistance);
}

std::vector<eArrestShot> DrawShotOrder(bool inVehicle) {
    using enum eArrestShot;
    std::vector<eArrestShot> order;
    // Gives the view from behind a chance to come first, a smaller one in a vehicle. It then
    // appears twice in the order, the second entry being reached if the earlier ones fail.
    if (LinkedCop() != nullptr && Random_Float() > (inVehicle ? 0.65f : 0.5f)) {
        order.push_back(BehindCop);
    }
    if (inVehicle) {
        order.insert(order.end(), {FromPost, BesideCop, BehindCop});
    } else {
        order.insert(order.end(), {BesideCop, BehindCop, FromPost});
    }
    return order;
}

bool TryShot(CCameraView& view, eArrestShot shot, CPed* cop, const CVector& point) {
    // BesideCop and the four tracking shots, which must keep consecutive values.
    constexpr int32_t kNumShotsBesideCop = 5;

    if (shot == eArrestShot::FromPost) {
        const std::optional<CVector> top = FindArrestedShotPost(point);
        if (!top) {
            return false;
        }
        view.source = *top;
    } else if (cop == nullptr) {
        // The remaining shots are placed relative to a cop, so without one just the post can
        // succeed.
        return false;
    } else if (shot == eArrestShot::BesideCop) {
        view.source = ArrestedShotBesideCop(*cop, point);
        // The draw is added to BesideCop: 0 keeps the still shot, and 3 gives value 5, TrackLeft.
        // All of them start from the same place.
        shot = static_cast<eArrestShot>(ToUnderlying(shot) + Random_Scaled(kNumShotsBesideCop));
    } else {
        view.source = ArrestedShotBehindCop(*cop, point);
        // Remembered because this shot moves along with the cop in ContinueShot.
        view.arrestCop = cop;
    }
    view.arrestShot = shot;
    return true;
}

void ChooseShot(CCameraView& view, const CEntity& target, const CVector& point) {
    view.arrestShot = eArrestShot::None;
    for (const eArrestShot shot : DrawShotOrder(target.IsVehicle())) {
        if (TryShot(view, shot, FindCop(FindSuspect(target)), point)) {
            // Cleared on success alone, so that a frame without a possible shot is followed by
            // another attempt.
            view.resetPending = false;
            return;
        }
    }
}

/// False when something is in the way.
bool Track(CCameraView& view, const CVector& direction) {
    // Probes a sphere half a unit ahead, letting the camera's target and peds pass, before any
    // movement is made.
    if (CWorldGrid::FindEntityTouchingSphere(view.source + direction * 0.5f, 0.4f, gCamera.m_target, kAllButPeds)) {
        return false;
    }
    view.source += direction * (kTrackSpeed * CFrameTimer::timeStep);
    return true;
}

void ContinueShot(CCameraView& view, const CVector& point) {
    using enum eArrestShot;
    const eArrestShot shot = view.arrestShot;
    // Worked out anew each frame, so that steps to the side bend into a circle round the suspect.
    const CVector right = UnitCross(point - view.source, kWorldUp);
    // If the cop has gone, no branch applies and the camera stays where it is. BesideCop likewise
    // stands still.
    if (shot == BehindCop && view.arrestCop != nullptr) {
        const float highest = view.source.z + kTrackSpeed * CFrameTimer::timeStep;
        view.source = ArrestedShotBehindCop(*view.arrestCop, point);
        // Limits the climb to the tracking speed, while a drop takes effect at once.
        view.source.z = std::min(view.source.z, highest);
    } else if (shot == FromPost) {
        Track(view, Flattened(point + right * 10.0f - view.source));
    } else if (shot >= TrackRight) {
        // Blocked to the side, the shot still rises or keeps to the ground.
        Track(view, shot >= TrackLeft ? -right : right);
        if (shot == TrackRightRising || shot == TrackLeftRising) {
            view.source.z += 0.05f * CFrameTimer::timeStep;
        } else {
            SetOnGround(view.source);
        }
    }
}

} // namespace

// Chooses a shot on the first frame and moves it on later ones. Without a target, just the field
// of view is set.
void CCameraView::ArrestedView() {
    fov = kArrestFov;
    const CEntity* arrested = gCamera.m_target;
    if (arrested == nullptr) {
        return;
    }
    const CPed* suspect = FindSuspect(*arrested);
    lookAt = suspect != nullptr ? suspect->GetBonePosition(PedBodyPart::Torso) : arrested->GetPosition();
    if (resetPending) {
        ChooseShot(*this, *arrested, lookAt);
    } else {
        ContinueShot(*this, lookAt);
    }
    // The corrected place is stored, so the next frame's movement continues from it.
    source = gCamera.AvoidObstructions(source, lookAt, fov);
    // Not yet of unit length; RebuildUpVector normalises it.
    front = lookAt - source;
    RebuildUpVector();
}
