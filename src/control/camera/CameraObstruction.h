#pragma once

#include "base/Vector.h"
#include "control/camera/CameraMath.h"
#include "world/WorldGrid.h"

#include <optional>

// What the views share in feeling for obstructions.

inline constexpr float kNearestClip = 0.05f; ///< Units: the near clip with something right at the lens.
inline constexpr float kPedRadius = 0.35f;
/// Frames for which the on-foot view trusts its line of sight instead of its whiskers.
inline constexpr int32_t kWhiskerRest = 2;

inline constexpr CWorldFilter kBuildingsOnly{.buildings = true};
inline constexpr CWorldFilter kAllButPeds{.buildings = true, .vehicles = true, .objects = true};
inline constexpr CWorldFilter kAllThatHidesAPed{
    .buildings = true, .vehicles = true, .peds = true, .objects = true, .onlySolidObjects = true};

struct CCameraHit {
    CVector point;
    CVector normal; ///< Unit vector.
    CEntity* entity = nullptr;
};

std::optional<CCameraHit> FindCameraHit(const CVector& from, const CVector& to, const CWorldFilter& filter,
                                        const CEntity* ignore = nullptr);

/// Of a sphere about the middle of the near plane that reaches just past its top and bottom.
inline float LensRadius(float fov, float nearClip) {
    return CameraMath::TanHalfFov(fov) * nearClip * 1.15f;
}

/// The near clip that keeps whole a ped who stands that far before the lens.
inline float NearClipShortOfPed(float distance) {
    return std::min(distance - kPedRadius, kDefaultNearClip);
}
