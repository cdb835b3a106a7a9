/*
 * Keeps the list of attribute zones and caches the combined flags of those that hold the camera
 * and the player. Update spreads its work over an eight-frame cycle, so the cached answers may be
 * some frames old, while GetFlagsAt and FindPlayerFixedCameraZone search the list afresh. When the
 * camera enters or leaves an underground zone, Update also switches the visibility of tunnel
 * buildings and trains.
 */
#include "render/renderer/AttributeZones.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "vehicles/Train.h"
#include "world/Building.h"
#include "world/Pools.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float kStreetLevel = 5.0f;

std::vector<CAttributeZone> zones;

// The point must lie on the same side of all four edges, or on an edge, where the product is 0.
// Starting from the last corner closes the outline.
bool IsOverChannel(const CVector2D& point) {
    constexpr CVector2D kCorners[] = {{400.0f, -1644.4f}, {751.9f, 1267.8f}, {971.9f, 1216.2f}, {840.0f, -1744.0f}};
    CVector2D from = kCorners[std::size(kCorners) - 1];
    for (const CVector2D& to : kCorners) {
        if (CrossProduct2D(point - from, to - from) < 0.0f) {
            return false;
        }
        from = to;
    }
    return true;
}

template <class Pool>
void ShowUnderground(const Pool& pool, bool visible) {
    for (CEntity* entity : pool.Descending()) {
        if (entity->flags.Test(EntityFlag::Underground)) {
            entity->flags.Set(EntityFlag::Visible, visible);
        }
    }
}

} // namespace

bool CAttributeZone::Contains(const CVector& point) const {
    return point.x > minX && point.x < maxX && point.y > minY && point.y < maxY && point.z > minZ && point.z < maxZ;
}

void CAttributeZones::Init(std::span<const CAttributeZone> stored) {
    zones.assign(stored.begin(), stored.end());
    playerFlags = 0;
    cameraFlags = 0;
    playerExtra = 0;
    wasAboveGround = false;
    cameraOverChannel = false;
}

// The span points into the list, so Init or AddZone may invalidate it.
std::span<const CAttributeZone> CAttributeZones::GetZones() {
    return zones;
}

void CAttributeZones::AddZone(float minX, float maxX, float minY, float maxY, float minZ, float maxZ, int flags,
                              int extra) {
    // Saturating keeps an oversized bound at the limit of int16_t instead of letting it wrap to
    // the other side of the map.
    constexpr auto narrow = SaturatingCast<int16_t, float>;
    // Zones beyond the limit are dropped silently.
    if (zones.size() < kMaxZones) {
        zones.push_back({narrow(minX), narrow(maxX), narrow(minY), narrow(maxY), narrow(minZ), narrow(maxZ),
                         static_cast<uint16_t>(flags), SaturatingCast<int16_t>(extra)});
    }
}

void CAttributeZones::Update() {
    const uint32_t phase = CFrameTimer::frameCounter % 8;
    if (phase == 2) {
        cameraFlags = GetFlagsAt(gCamera.GetPosition());
        const bool aboveGround = (cameraFlags & ZoneAttribute::Underground) == 0;
        // The pools are walked only when the state changes, not at each refresh.
        if (aboveGround != std::exchange(wasAboveGround, aboveGround)) {
            // Outside the underground zones, a camera at height 3 still shows the tunnels, being
            // below 5, while one at height 12 hides them.
            SetMarkedEntitiesVisible(!aboveGround || gCamera.GetPosition().z < kStreetLevel);
        }
    } else if (phase == 4) {
        cameraOverChannel = IsOverChannel(gCamera.GetPosition().XY());
    }
    // A pending restore refreshes the player's flags at once, whatever the phase.
    if (phase == 6 || gCamera.m_restorePending) {
        playerFlags = GetFlagsAt(GetCurrentPlayerPosition(), &playerExtra);
    }
}

uint32_t CAttributeZones::GetFlagsAt(const CVector& point, int32_t* extra) {
    uint32_t flags = 0;
    // Starting from 0 means that negative extra values never show in the result.
    int32_t largest = 0;
    for (const CAttributeZone& zone : zones) {
        if (zone.Contains(point)) {
            flags |= zone.flags;
            largest = std::max<int32_t>(largest, zone.extra);
        }
    }
    if (extra != nullptr) {
        *extra = largest;
    }
    return flags;
}

const CAttributeZone* CAttributeZones::FindPlayerFixedCameraZone() {
    // The player's position is captured once for the whole search. The pointer returned leads into
    // the list and lasts only until the list changes.
    const auto found = std::ranges::find_if(zones, [position = GetCurrentPlayerPosition()](const CAttributeZone& zone) {
        return (zone.flags & ZoneAttribute::FixedCamera) != 0 && zone.Contains(position);
    });
    return found != zones.end() ? &*found : nullptr;
}

void CAttributeZones::SetMarkedEntitiesVisible(bool visible) {
    ShowUnderground(*CPools::BuildingPool, visible);
    ShowUnderground(*CPools::TreadablePool, visible);
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        // Trains are picked by their track, not by the Underground flag.
        if (vehicle->IsTrain() && vehicle->AsTrain()->onTrackB) {
            vehicle->flags.Set(EntityFlag::Visible, visible);
        }
    }
}
