// Clearing away the traffic that the player can no longer see or reach, so that the vehicle pool stays free.

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "frontend/menus/Options.h"
#include "gameplay/CarCranes.h"
#include "gameplay/garages/GarageSystem.h"
#include "peds/player/PlayerInfo.h"
#include "peds/population/PedPopulation.h"
#include "render/renderer/RenderVisibility.h"
#include "traffic/PoliceRoadblocks.h"
#include "traffic/TrafficLightControl.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

namespace {

constexpr float kFarLimit = 190.0f;
constexpr float kCloseViewLimit = 142.5f; ///< In a vehicle, seen from the seat or the bonnet.
constexpr float kUnseenLimit = 60.0f;     ///< Out of sight while the camera is zoomed in.
constexpr float kTopDownLimit = 70.0f;
constexpr float kBoatFactor = 1.5f;
constexpr float kSteepCameraZ = -0.9f;
constexpr uint32_t kStuckTime = 5000; ///< Ms without moving.
constexpr float kStuckMinDistance = 22.0f;
constexpr uint32_t kWreckTime = 60000; ///< Ms a wreck stays.
constexpr float kWreckMinDistanceSquared = 42.25f;
constexpr uint32_t kPoolCheckMask = 7;  ///< The pool is checked on one frame in eight...
constexpr uint32_t kPoolCheckFrame = 2; ///< ...this one.
constexpr int kMinFreeSlots = 8;
constexpr int kAmbulanceModel = 147;
constexpr int kFireEngineModel = 138;

// The difference is read as signed so that the test survives the wrap of the millisecond clock: at
// gameTime 5, a time of 0xFFFFFFF0 gives 21 and counts as passed. This holds while the two lie
// less than 2^31 ms apart.
bool HasPassed(uint32_t time) {
    return static_cast<int32_t>(CFrameTimer::gameTime - time) >= 0;
}

CVector FocusPoint() {
    return GetPlayerFocusPoint(kCurrentPlayerIndex);
}

// The grid must let go of the vehicle before it is deleted, or it would keep a pointer to freed
// memory. The reference is dead afterwards, so callers return at once.
void Remove(CVehicle& vehicle) {
    CWorldGrid::RemoveEntity(&vehicle);
    delete &vehicle;
}

bool MayBeCleared(const CVehicle& vehicle) {
    return !CTrafficManager::IsRecentPlayerVehicle(&vehicle) && !vehicle.vehicleFlags.Test(VehicleFlag::KeptByScript) &&
           vehicle.IsRemovable();
}

bool IsInHideout(const CVehicle& vehicle) {
    return CGarageSystem::IsPointInHideout(vehicle.GetPosition());
}

bool CameraLooksSteeplyDown() {
    return gCamera.m_matrix.forward.z < kSteepCameraZ;
}

/// Whether the far-car rule may use its short limit for a vehicle out of sight.
bool MayGoEarly(const CVehicle& vehicle) {
    const CCameraView& view = gCamera.ActiveView();
    const bool lookingAround = view.lookingBehind || view.lookingLeft || view.lookingRight;
    return !vehicle.IsOnScreen() && !lookingAround && gCamera.GetLookDirection() != eLookDirection::Behind &&
           vehicle.creationType != eVehicleCreationType::Parked && vehicle.modelIndex != kFireEngineModel &&
           vehicle.modelIndex != kAmbulanceModel && !vehicle.vehicleFlags.Test(VehicleFlag::Pursuer) &&
           !vehicle.stateFlags.Test(VehicleStateFlag::KeptAtShortRange) && HasPassed(vehicle.timeVisibleUntil);
}

// Later rules override earlier ones. The LOD multiplier scales the limit of 190 or 142.5 but not
// the short one of 60, a steep camera replaces either with 70, and the extended range is applied
// last. An unseen boat that may go early gets 60 * 1.5 = 90, or 105 under a steep camera. Spawning
// accepts unseen vehicles up to the same 60 and 90, so change the two together.
float FarLimit(const CVehicle& vehicle) {
    float limit = kFarLimit;
    if (GetCurrentPlayerVehicle() != nullptr && !gOptions.wideScreen &&
        gCamera.ActiveMode() == eCamMode::CloseVehicle) {
        limit = kCloseViewLimit;
    }
    if (MayGoEarly(vehicle)) {
        limit = kUnseenLimit;
    } else {
        limit *= gCamera.m_rawLodMultiplier;
    }
    if (CameraLooksSteeplyDown()) {
        limit = kTopDownLimit;
    }
    // The bit is set on boats put on the water and on road-block cars alike.
    if (vehicle.vehicleFlags.Test(VehicleFlag::ExtendedRange)) {
        limit *= kBoatFactor;
    }
    return limit;
}

/// True when the vehicle was removed.
bool CullFar(CVehicle& vehicle) {
    if (!MayBeCleared(vehicle) || CCarCranes::IsCarOnCrane(vehicle)) {
        return false;
    }
    // A fade already begun is finished here without looking at the distance again. Alpha 0 alone
    // is not enough, since newly spawned traffic also starts at 0 and would be removed at once.
    if (vehicle.vehicleFlags.Test(VehicleFlag::FadingOut) &&
        CRenderVisibility::GetGroupAlpha(vehicle.renderObject) == 0) {
        Remove(vehicle);
        return true;
    }
    if (Distance2D(vehicle.GetPosition(), FocusPoint()) <= FarLimit(vehicle) || IsInHideout(vehicle)) {
        return false;
    }
    // A visible car is only marked here. It goes on a later pass, once its alpha is 0 or it has
    // left the screen while still too far away.
    if (vehicle.IsOnScreen()) {
        vehicle.vehicleFlags.Set(VehicleFlag::FadingOut);
        return false;
    }
    Remove(vehicle);
    return true;
}

bool IsStuckStyle(const CVehicle& vehicle) {
    const eDrivingStyle style = vehicle.drivingAI.style;
    return vehicle.status == EntityStatus::Simple ||
           (vehicle.status == EntityStatus::Physics &&
            (style == eDrivingStyle::Careful || style == eDrivingStyle::CarefulIgnoresLights));
}

// A car held by a light or a blocked link is waiting rather than stuck, so it stays however long
// it has stood.
bool CullStuck(CVehicle& vehicle) {
    if (!IsStuckStyle(vehicle) || CFrameTimer::gameTime - vehicle.drivingAI.moveTimer <= kStuckTime ||
        !HasPassed(vehicle.timeVisibleUntil) || vehicle.IsOnScreen() ||
        Distance2D(vehicle.GetPosition(), FocusPoint()) <= kStuckMinDistance || !MayBeCleared(vehicle) ||
        CTrafficLightControl::CarMustStop(&vehicle, true) || CTrafficLightControl::NextLinkBlocked(vehicle) ||
        IsInHideout(vehicle)) {
        return false;
    }
    Remove(vehicle);
    return true;
}

// The distance here includes height and is compared squared: 42.25 stands for 6.5 units. A wreck
// whose timeBlownUp is 0 is left alone by this rule.
bool CullWreck(CVehicle& vehicle) {
    if (vehicle.status != EntityStatus::Wrecked || vehicle.timeBlownUp == 0 ||
        CFrameTimer::gameTime - vehicle.timeBlownUp <= kWreckTime || !HasPassed(vehicle.timeVisibleUntil) ||
        vehicle.IsOnScreen() || (vehicle.GetPosition() - FocusPoint()).LengthSquared() <= kWreckMinDistanceSquared ||
        IsInHideout(vehicle)) {
        return false;
    }
    Remove(vehicle);
    return true;
}

// Clearing the flag keeps a later pass from placing the officers a second time.
void PlaceRoadBlockCrew(CVehicle& vehicle) {
    if (vehicle.vehicleFlags.Test(VehicleFlag::RoadBlockCrewPending) &&
        Distance2D(vehicle.GetPosition(), FocusPoint()) < CPedPopulation::GetRemovalRange()) {
        CPoliceRoadblocks::PlaceOfficers(vehicle, vehicle.roadBlockPlayerOnLeft ? 1 : 0);
        vehicle.vehicleFlags.Clear(VehicleFlag::RoadBlockCrewPending);
    }
}

} // namespace

void CTrafficManager::CullFarCars() {
    CFixedPool<CVehicle>& pool = *CPools::VehiclePool;
    for (int slot = pool.GetCapacity() - 1; slot >= 1; --slot) {
        if (CVehicle* vehicle = pool.GetAt(slot)) {
            CullOne(*vehicle);
        }
        // The slot is read again because CullOne may have deleted the vehicle, which leaves the
        // earlier pointer dangling.
        if (CVehicle* vehicle = pool.GetAt(slot)) {
            PlaceRoadBlockCrew(*vehicle);
        }
    }
}

void CTrafficManager::CullOne(CVehicle& vehicle) {
    // A true result means the vehicle is gone, so no further rule may touch it.
    if (CullFar(vehicle) || CullStuck(vehicle)) {
        return;
    }
    CullWreck(vehicle);
}

// Runs on frames 2, 10, 18 and so on, and removes at most one vehicle per run. Unlike the distance
// rules it does not ask whether the vehicle is on screen, and it measures from the camera, not
// from the player's focus point.
void CTrafficManager::KeepPoolSlotsFree() {
    if ((CFrameTimer::frameCounter & kPoolCheckMask) != kPoolCheckFrame) {
        return;
    }
    CFixedPool<CVehicle>& pool = *CPools::VehiclePool;
    if (pool.GetCapacity() <= 1 || pool.CountFree() >= kMinFreeSlots) {
        return;
    }
    CVehicle* farthest = nullptr;
    // Starts below any real distance, so that even a vehicle exactly at the camera can be chosen.
    float farthestDistance = -1.0f;
    for (int slot = pool.GetCapacity() - 1; slot >= 1; --slot) {
        CVehicle* vehicle = pool.GetAt(slot);
        if (vehicle == nullptr || !MayBeCleared(*vehicle) || CCarCranes::IsCarOnCrane(*vehicle)) {
            continue;
        }
        const float distance = Distance(vehicle->GetPosition(), gCamera.GetPosition());
        if (distance > farthestDistance) {
            farthest = vehicle;
            farthestDistance = distance;
        }
    }
    if (farthest != nullptr) {
        Remove(*farthest);
    }
}
