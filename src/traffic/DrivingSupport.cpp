/*
 * Answers the geometry, player and police questions that the driving files share, without changing
 * any vehicle. Lane points come from the road graph's links, and vehicle measures from the
 * collision model. A link out of range gives zero vectors and an absent player gives level 0 or
 * false, so callers cannot tell a missing player from one who is not wanted.
 */
#include "traffic/DrivingSupport.h"

#include "base/MathUtil.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "render/renderer/AttributeZones.h"
#include "traffic/RoadGraph.h"
#include "vehicles/Vehicle.h"
#include "world/collision/CollisionModel.h"

#include <cmath>
#include <numbers>

namespace driving {

namespace {
constexpr float kLinkDirectionScale = 0.01f; ///< The stored direction is the unit direction times 100.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
} // namespace

CVector2D LinkDirection(int carLink) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    if (carLink < 0 || carLink >= graph.numCarLinks) {
        return {};
    }
    const CRoadCarLink& record = graph.carLinks[carLink];
    return {record.dirX * kLinkDirectionScale, record.dirY * kLinkDirectionScale};
}

LanePoint LaneOf(int carLink, int direction, int lane) {
    const CRoadGraphData& graph = CRoadGraph::Data();
    if (carLink < 0 || carLink >= graph.numCarLinks) {
        return {};
    }
    const CRoadCarLink& record = graph.carLinks[carLink];
    const float offset = (static_cast<float>(lane) + CRoadGraph::CarLinkLaneOffset(carLink)) * kLaneWidth;
    const float sign = static_cast<float>(direction);
    const CVector2D middle = record.Midpoint();
    const CVector2D along = LinkDirection(carLink);
    return {{middle.x + offset * sign * along.y, middle.y - offset * sign * along.x}, along * sign};
}

float HeadingOf(const CVector2D& direction) {
    float heading = std::atan2(direction.y, direction.x);
    // Below the x axis atan2 is negative: (0, -1) gives -pi/2, which becomes 3 pi/2.
    if (heading < 0.0f) {
        heading += kTwoPi;
    }
    return heading;
}

float HeadingOf(const CVehicle& vehicle) {
    return HeadingOf(vehicle.GetForward().XY());
}

float Wrap(float radians) {
    return WrapRadiansClamped(radians);
}

CPed* PlayerPed() {
    return GetCurrentPlayerPed();
}

int WantedLevel() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr ? player->wanted.level : 0;
}

bool PlayerIgnoredByEveryone() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr && player->wanted.overrides.Test(WantedOverride::IgnoredByEveryone);
}

bool PlayerIgnoredByPolice() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr && player->wanted.overrides.Test(WantedOverride::IgnoredByPolice);
}

bool PlayerInNoPoliceZone() {
    return CAttributeZones::IsPlayerInNoPoliceZone();
}

bool IsPursuer(const CVehicle& vehicle) {
    return vehicle.vehicleFlags.Test(VehicleFlag::Pursuer);
}

float SpeedOf(const CVehicle& vehicle) {
    return vehicle.moveSpeed.Length();
}

// Measures from the model's origin to the box's +x side, so it is half the width only for a box
// centred there.
float HalfWidth(const CVehicle& vehicle) {
    return vehicle.GetColModel().boundingBox.max.x;
}

float FrontExtent(const CVehicle& vehicle) {
    return vehicle.GetColModel().boundingBox.max.y;
}

float RearExtent(const CVehicle& vehicle) {
    return vehicle.GetColModel().boundingBox.min.y;
}

float BoundingRadius(const CVehicle& vehicle) {
    return vehicle.GetColModel().boundingSphere.radius;
}

// Dropping z before normalising keeps unit length on slopes, so the dot product with another unit
// vector is a cosine.
CVector2D Forward2D(const CVehicle& vehicle) {
    return vehicle.GetForward().XY().Normalised();
}

CVector2D Right2D(const CVehicle& vehicle) {
    return vehicle.GetRight().XY().Normalised();
}

} // namespace driving
