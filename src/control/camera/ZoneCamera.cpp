// The fixed camera that watches a garage or a marked zone from outside.

#include "control/camera/Camera.h"
#include "control/camera/CameraMath.h"
#include "control/camera/CameraSituation.h"
#include "gameplay/garages/Garage.h"
#include "gameplay/garages/GarageSystem.h"
#include "render/renderer/AttributeZones.h"
#include "world/WorldGrid.h"

#include <utility>

using namespace CameraMath;

namespace {

constexpr float kHeightAboveGround = 3.1f;

const CAttributeZone* FindCameraZone() {
    return CAttributeZones::IsPlayerInFixedCameraZone() ? CAttributeZones::FindPlayerFixedCameraZone() : nullptr;
}

// Without ground below, a height just under the position stands in for it.
float GroundUnder(const CVector& position) {
    bool found = false;
    const float ground = CWorldGrid::GroundHeightBelow(position, &found);
    return found ? ground : position.z - 0.2f;
}

/// Outside the zone, on the side where the camera is, unless that is far off.
CVector2D PlaceForZone(const CAttributeZone& zone, const CVector& target, const CVector& source) {
    constexpr float kFarOff = 15.0f;
    // Whole-number division drops the fraction: limits of 10 and 15 give 12.
    const int middleX = (zone.minX + zone.maxX) / 2;
    const int middleY = (zone.minY + zone.maxY) / 2;
    const CVector2D centre(static_cast<float>(middleX), static_cast<float>(middleY));
    const auto size = static_cast<float>(std::max(zone.maxX - zone.minX, zone.maxY - zone.minY));

    CVector2D side = source.XY();
    if (Distance(centre, side) > kFarOff) {
        // Level with the target and twice the zone's longer side away from it. For a zone 20 units
        // long the candidates lie 40 units off, one on either side.
        const CVector outwards((target.XY() - centre).Normalised() * (2.0f * size), 0.0f);
        // The side away from the centre is tried first. If buildings hide both, `side` remains the
        // camera's own position, however distant.
        for (const CVector& candidate : {target + outwards, target - outwards}) {
            if (CWorldGrid::TestLineOfSight(target, candidate, {.buildings = true})) {
                side = candidate.XY();
                break;
            }
        }
    }
    // `side` supplies just the direction. A size of 20 gives 17.75 units from the centre, which
    // clears the corner of a square zone at about 14.1.
    return centre + (side - centre).Normalised() * (0.7f * size + 3.75f);
}

CVector2D PlaceBeforeDoor(const CGarage& garage, const CVector& target) {
    constexpr float kDistance = 13.0f;
    // The target's position stands in for a missing door.
    const CVector2D door = garage.door1 != nullptr ? garage.door1ClosedPosition : target.XY();
    return door + (door - garage.rectangle.Centre()).Normalised() * kDistance;
}

/// Out beyond the corner that is nearest to the target, to see the vehicle at a slant.
CVector2D PlaceOffCorner(const CGarage& garage, const CVector& target) {
    const CVector2D centre = garage.rectangle.Centre();
    // Giving each half the sign of the target's offset selects the nearest corner.
    const CVector2D half(std::copysign(garage.rectangle.Width() / 2.0f, target.x - centre.x),
                         std::copysign(garage.rectangle.Height() / 2.0f, target.y - centre.y));
    const CVector2D corner = centre + half;
    const CVector2D alongX = centre + CVector2D(-half.x, half.y);
    const CVector2D alongY = centre + CVector2D(half.x, -half.y);
    const CVector2D neighbour = Distance(alongX, target.XY()) < Distance(alongY, target.XY()) ? alongX : alongY;
    // For a 10 by 6 garage centred on the origin and a target at (3, 1), the corner is (5, 3) and
    // the nearer neighbour (5, -3). Going 8 units outwards and 0.7 of that side further gives
    // about (11.9, 11.3).
    return corner + half.Normalised() * 8.0f + (corner - neighbour) * 0.7f;
}

// Needs a target, and a zone whenever there is no garage. If both are present, the garage decides.
CVector PlaceZoneCamera(const CCamera& camera, const CAttributeZone* zone) {
    const CVector& target = camera.m_target->GetPosition();
    const float ground = GroundUnder(target);
    if (camera.m_garage == nullptr) {
        return {PlaceForZone(*zone, target, camera.ActiveView().source), ground + kHeightAboveGround};
    }
    if (camera.m_target->IsVehicle() && camera.m_garage->type == eGarageType::Respray) {
        // Half the height of the near plane. Adding it keeps the lower edge of a level view 0.3
        // units above the ground.
        const float lensHeight = camera.m_nearClipOverrideValue * TanHalfFov(camera.ActiveView().fov);
        return {PlaceOffCorner(*camera.m_garage, target), ground + 0.3f + lensHeight};
    }
    return {PlaceBeforeDoor(*camera.m_garage, target), ground + kHeightAboveGround};
}

} // namespace

bool IsPlayerInCameraZone() {
    return FindCameraZone() != nullptr;
}

bool UpdateZoneCamera(CCamera& camera) {
    const CAttributeZone* zone = FindCameraZone();
    bool on = false;
    if (zone == nullptr && !CGarageSystem::IsPointInAnyGarageLoose(camera.m_target->GetPosition())) {
        // Forgets the place once the player's surroundings are left, so that the next visit
        // chooses a new one.
        camera.m_zoneSourceValid = false;
    } else if (camera.m_playerControlled && camera.m_garageBlockingZoneCamera == nullptr &&
               (zone != nullptr || camera.m_garage != nullptr)) {
        // The place is chosen once per visit and then kept, although the target goes on moving.
        if (!camera.m_zoneSourceValid) {
            camera.SetFixedSource(PlaceZoneCamera(camera, zone), {});
            camera.m_zoneSourceValid = true;
        }
        // Near a garage but not inside it, the place is already prepared while the camera stays
        // off.
        on = zone != nullptr || CGarageSystem::IsPlayerInGarage();
    }
    // True just for the call in which the camera goes from on to off; `exchange` hands back the
    // old state while storing the new one.
    camera.m_zoneCameraEnded = std::exchange(camera.m_zoneCameraActive, on) && !on;
    return on;
}
