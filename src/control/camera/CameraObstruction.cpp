// Keeps the lens out of walls, objects and people.

#include "control/camera/CameraObstruction.h"

#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "effects/water/WaterSurface.h"
#include "frontend/text/DrawSettings.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "world/WorldGrid.h"

using namespace CameraMath;

namespace {

// Keeps the lens clear in two ways: by moving it towards what it looks at, and by lowering the
// near clip so that close surfaces are not cut open. AvoidObstructions does this for the camera as
// a whole and leaves a push for others to apply, while the CCameraView methods correct the source
// of one view. They all share the camera's near clip, so an earlier step sets the size of the
// sphere that a later one tests. Sphere tests leave their contact in CWorldGrid::sphereContacts,
// which has to be read before the next test.
constexpr float kLeastNearClip = 0.15f;
constexpr float kNearClipShrink = 0.75f;

/// A part of the map where the camera could otherwise sink through the floor.
constexpr CRect2D kRaisedFloorArea(11.0f, -680.0f, 91.0f, -600.0f);
constexpr float kRaisedFloorHeight = 24.4f;

/// The area's edges are outside it.
bool IsOverRaisedFloor(const CVector& point) {
    const CRect2D& area = kRaisedFloorArea;
    return point.x > area.left && point.x < area.right && point.y > area.top && point.y < area.bottom;
}

void StepAside(CCamera& camera, const CVector& source, const CVector& normal) {
    constexpr float kPressedNearClip = 0.3f;
    // Matters only for a ped with the near clip already pressed below 0.3, that is, with something
    // close to the lens.
    if (camera.m_target == nullptr || !camera.m_target->IsPed() || camera.GetNearClip() >= kPressedNearClip) {
        return;
    }
    const float facing = DotProduct(camera.m_target->GetForward(), normal);
    // Facing against the surface builds the amount up, facing clearly along it builds it down, and
    // between 0 and 0.5 it holds. The amount of the other sign is dropped at once: from -3, a time
    // step of 1 gives 1 and not -2.
    if (facing < 0.0f) {
        camera.m_sideStepAmount = std::max(camera.m_sideStepAmount, 0.0f) + CFrameTimer::timeStep;
    } else if (facing > 0.5f) {
        camera.m_sideStepAmount = std::min(camera.m_sideStepAmount, 0.0f) - CFrameTimer::timeStep;
    }
    // The side is chosen once and then kept, or the lens would swing from one side to the other
    // while it slides along a wall.
    if (camera.m_sideStepSign == 0.0f) {
        camera.m_sideStepSign = CrossProduct(camera.m_target->GetPosition() - source, normal).z > 0.0f ? -1.0f : 1.0f;
    }
}

/// Sets the push that would free the lens. False when nothing touches it.
bool PushLensClear(CCamera& camera, const CVector& source, const CVector& direction, float fov) {
    const float nearClip = camera.GetNearClip();
    // LensRadius covers the height of the near plane. The aspect ratio widens the sphere to reach
    // its sides too.
    const float radius = LensRadius(fov, nearClip) * CDrawSettings::aspectRatio;
    const CVector centre = source + direction * nearClip;
    if (CWorldGrid::FindEntityTouchingSphere(centre, radius, nullptr, {.buildings = true, .objects = true}) ==
        nullptr) {
        return false;
    }
    const CCollisionContact& contact = CWorldGrid::sphereContacts[0];
    // How far ahead of the source the contact lies. Less than 0.15, or behind the source, sets the
    // near clip to 0.15; a contact further out can only lower it, never raise it.
    const float depth = DotProduct(contact.point - source, direction);
    if (depth < kLeastNearClip) {
        camera.SetNearClip(kLeastNearClip);
    } else if (depth > kLeastNearClip && depth < kDefaultNearClip && depth < nearClip) {
        camera.SetNearClip(depth);
    }

    const CVector toContact = (contact.point - centre).Normalised();
    CVector normal = contact.normal.Normalised();
    // The normal has to point from the surface towards the lens, whichever face the test reported,
    // or the push would drive the lens deeper.
    if (DotProduct(toContact, normal) > 0.0f) {
        normal = -normal;
    }
    const float penetration = radius - Distance(contact.point, centre);
    // The product is negative after the flip, so the sum comes out positive. With a radius of 0.5
    // and a contact 0.3 straight ahead, the penetration is 0.2 and the push is 0.2 along the
    // normal.
    camera.m_pushVector = normal * (-penetration * DotProduct(toContact, normal));
    StepAside(camera, source, normal);
    return true;
}

// The view's own target never counts as a touch. FindRoomForLens relies on the contact that this
// test leaves behind.
bool LensTouchesBuilding(const CCameraView& view, const CVector& centre, float radius) {
    return CWorldGrid::FindEntityTouchingSphere(centre, radius, view.target, kBuildingsOnly) != nullptr;
}

/// Slides the lens off the buildings that it touches. False when it finds no room, or only beyond a wall.
bool FindRoomForLens(const CCameraView& view, CVector& centre, float radius) {
    constexpr int kMostMoves = 4;
    // Each move may bring the lens against another wall, so it is tested again after each one. A
    // touch that remains after four moves means a corner too tight for this radius.
    for (int moves = 0; LensTouchesBuilding(view, centre, radius); ++moves) {
        if (moves == kMostMoves) {
            return false;
        }
        const CCollisionContact& contact = CWorldGrid::sphereContacts[0];
        // The extra hundredth keeps the lens from touching the same surface again at exactly its
        // radius.
        centre = contact.point + contact.normal * (radius + 0.01f);
    }
    // A free line to the last clear place proves that the lens is still on the same side. If a
    // building lies between, it must show its front to the lens, and the point looked at must be
    // visible.
    const std::optional<CCameraHit> hit = FindCameraHit(centre, view.clearSource, kBuildingsOnly);
    // A thin wall shows its far face to a lens that has slipped through, so the normal alone does not tell.
    return !hit || (DotProduct(hit->normal, hit->point - centre) <= 0.0f &&
                    CWorldGrid::TestLineOfSight(view.lookAt, centre, kBuildingsOnly));
}

} // namespace

std::optional<CCameraHit> FindCameraHit(const CVector& from, const CVector& to, const CWorldFilter& filter,
                                        const CEntity* ignore) {
    // The ignored entity applies only while the scope lives, so this call cannot affect later line
    // tests.
    const CLineOptionsScope scope({.ignoreEntity = ignore});
    CCollisionContact contact;
    CEntity* entity = nullptr;
    if (!CWorldGrid::FindFirstHitOnLine(from, to, contact, entity, filter)) {
        return {};
    }
    return CCameraHit{contact.point, contact.normal.Normalised(), entity};
}

CVector CCamera::AvoidObstructions(const CVector& wanted, const CVector& lookAt, float fov) {
    // When both points coincide there is no direction to take, so the level forward of the camera
    // is used.
    const CVector direction = (lookAt - wanted).NormalisedOr(Flattened(m_matrix.forward));
    // Tested outwards from the point looked at, so the hit is the obstruction nearest to it and
    // everything beyond is left out of the picture.
    const std::optional<CCameraHit> hit =
        FindCameraHit(lookAt, wanted, {.buildings = true, .objects = true, .onlySolidObjects = true}, m_target);
    const CVector source = hit ? hit->point : wanted;

    // Half a unit is kept for the player. With the lens 0.9 away the near clip is lowered to 0.4,
    // and at 0.55 it stops at 0.15 instead of 0.05. This comes before PushLensClear, which sizes
    // its sphere by the near clip.
    const float roomBeforePlayer = Distance(lookAt, source) - 0.5f;
    if (GetCurrentPlayerPed() != nullptr && roomBeforePlayer < GetNearClip()) {
        SetNearClip(std::max(roomBeforePlayer, kLeastNearClip));
    }

    // PushLensClear writes a push only on contact, so an old one has to be cleared first.
    m_pushVector = {};
    const float contact = PushLensClear(*this, source, direction, fov) ? 1.0f : 0.0f;
    m_sideStepAmount *= Decay(0.9f);
    // The weight creeps towards 1 during contact and towards 0 without, so the push grows over
    // several frames instead of jerking the lens on the first touch.
    ApproachRate(m_contactWeight, m_contactWeightRate, (contact - m_contactWeight) * 0.2f, 0.05f);
    m_pushVector *= m_contactWeight;
    m_pushActive = true;
    return source;
}

void CCamera::NearClipForNearbyPed() {
    constexpr float kReach = 1.25f;
    const CPlayerPed* player = GetCurrentPlayerPed();
    if (player == nullptr) {
        return;
    }
    // The first living ped in the list is taken as the nearest, and no later one is looked at.
    const auto nearest = std::find_if(player->nearbyPeds.begin(), player->nearbyPeds.end(),
                                      [](const CPed* ped) { return ped != nullptr && ped->state != ePedState::Dead; });
    if (nearest == player->nearbyPeds.end()) {
        return;
    }
    const CVector offset = (*nearest)->GetPosition() - m_matrix.position;
    // Measured on the ground plane, ahead of the lens only. A ped 0.8 away gives a near clip of
    // 0.45, and from 0.4 inwards it stays at 0.05.
    if (DotProduct2D(offset, m_matrix.forward) > 0.0f && offset.Length2D() < kReach) {
        SetNearClip(std::max(offset.Length2D() - kPedRadius, kNearestClip));
    }
}

// Returns true when it had to go back to the last clear place. The caller must keep keptNearClip
// from call to call, because it belongs to clearSource.
bool CCameraView::SettleNearPlane(const CVector& point, bool keepDirection, float& keptNearClip) {
    constexpr float kFarthest = 8.0f;

    const CVector wanted = source;
    CVector centre;
    bool settled = false;
    for (;;) {
        const float nearClip = gCamera.GetNearClip();
        centre = source + front * nearClip;
        settled = FindRoomForLens(*this, centre, LensRadius(fov, nearClip));
        // A smaller near clip means a smaller sphere, which may fit where the last did not. From
        // 0.3 it tries 0.225 and 0.169, then stops, as 0.127 would be below the least. The negated
        // comparison also ends the loop on a value that is not a number.
        if (settled || !(nearClip * kNearClipShrink >= kLeastNearClip)) {
            break;
        }
        gCamera.SetNearClip(nearClip * kNearClipShrink);
    }
    // A zero clearSource means that no place has been remembered yet. The last centre tried is
    // then used and remembered.
    const bool fellBack = !settled && !clearSource.IsZero();
    if (fellBack) {
        centre = clearSource;
        // The loop has shrunk the near clip in vain, so the one that fitted at the clear place
        // comes back with it.
        gCamera.SetNearClip(keptNearClip);
    } else {
        clearSource = centre;
        keptNearClip = gCamera.GetNearClip();
    }

    front = point - (keepDirection ? source : centre);
    RebuildUpVector();
    // Set back from the centre so that the near plane, and not the eye, lies at the place found.
    // It needs the new front and therefore comes last.
    source = centre - front * gCamera.GetNearClip();
    // A result more than 8 units from the point is given up for the wanted source, and the
    // remembered place with it, so the next call does not fall back there.
    if (Distance(source, point) > kFarthest) {
        source = clearSource = wanted;
    }
    return fellBack;
}

// The source stays where it is and only the near plane moves. The minimum limits the clips that
// are tested, not the result: from 0.5 with a minimum of 0.3 it may go to 0.375 and end at 0.281.
void CCameraView::ShrinkNearClipUntilClear(float minimum) {
    for (float nearClip = gCamera.GetNearClip();
         nearClip >= minimum && LensTouchesBuilding(*this, source + front * nearClip, LensRadius(fov, nearClip));) {
        nearClip *= kNearClipShrink;
        gCamera.SetNearClip(nearClip);
    }
}

void CCameraView::HidePedAtLens() {
    CEntity* ped = CWorldGrid::FindEntityTouchingSphere(source, 1.0f, nullptr, {.peds = true});
    // Any other ped within 1 unit of the lens is hidden. The player's own is spared until he comes
    // within 0.1 of the near plane, where he would be cut open.
    if (ped == nullptr || (ped == GetCurrentPlayerPed() &&
                           Distance(CWorldGrid::sphereContacts[0].point, source) >= gCamera.GetNearClip() + 0.1f)) {
        return;
    }
    ped->flags.Clear(EntityFlag::Visible);
    ped->flags.Set(EntityFlag::HiddenByCamera);
}

std::optional<CVector> CCameraView::PullInToLineOfSight(const CVector& point, float wantedDistance,
                                                        const CWorldFilter& filter) {
    std::optional<CCameraHit> hit = FindCameraHit(point, source, filter, target);
    if (!hit) {
        return {};
    }
    // How far before the wanted lens position the hit lies. With a wanted distance of 5 and a hit
    // 2 from the point, that is 3.
    const float beforeLens = wantedDistance - Distance(point, hit->point);
    if (hit->entity->IsPed() && beforeLens > 1.0f) {
        const std::optional<CCameraHit> beyondPed = FindCameraHit(hit->point, source, filter, hit->entity);
        // Only a ped is in the way and he stands well before the lens, so the lens stays and the
        // near clip is kept short of him. The normal is returned even though the source did not
        // move.
        if (!beyondPed) {
            gCamera.SetNearClip(NearClipShortOfPed(beforeLens));
            LowerNearClipCloseTo(point, source);
            return hit->normal;
        }
        // Something else stands behind the ped, and the lens moves in to that instead.
        hit = beyondPed;
    }
    source = hit->point;
    LowerNearClipCloseTo(point, hit->point);
    return hit->normal;
}

void CCameraView::LowerNearClipCloseTo(const CVector& point, const CVector& obstruction) const {
    const float distance = Distance(point, obstruction);
    // Leaves 0.3 before the point: at a distance of 1 the near clip becomes 0.7, and very close it
    // stops at 0.05.
    if (distance < 1.2f) {
        gCamera.SetNearClip(std::max(distance - 0.3f, kNearestClip));
    }
}

void CCameraView::ApplyHeightFloor(float targetHeight) {
    constexpr float kSunkHeight = -2.0f;
    // Inside the area a lens at height 20 is lifted to 24.4; one already higher is not moved.
    if (IsOverRaisedFloor(source)) {
        source.z = std::max(source.z, kRaisedFloorHeight);
    }
    float water = 0.0f;
    // A target deeper than 2 units below zero may be followed under water, so the surface no
    // longer holds the lens up.
    if (targetHeight >= kSunkHeight && CWaterSurface::GetWaterLevelNoWaves(water, source.x, source.y)) {
        source.z = std::max(source.z, water);
    }
}
