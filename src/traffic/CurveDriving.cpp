/*
 * Moves a car without physics along a curve between two road links and stands it on the ground
 * there. In a frame, the speed is eased first, which retimes the curve; a curve whose time is up
 * then gives way to the next node, and the share of time gone yields a point and a velocity. Two
 * probes under that point and a wheelbase behind it give the heights from which position and slope
 * are built. The ground caches and the matrix carry over between frames, so a step starts from
 * where the last one left the car.
 */
#include "traffic/DrivingAI.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "peds/player/PlayerInfo.h"
#include "streaming/ModelIndices.h"
#include "traffic/DrivingSupport.h"
#include "traffic/RoadCurve.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficLightControl.h"
#include "vehicles/Vehicle.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionTests.h"

#include <algorithm>
#include <cmath>

using namespace driving;

namespace {

constexpr float kSpeedUpPerStep = 0.05f; ///< Units per second gained in a time step.
constexpr float kSlowDownPerStep = 0.7f; ///< Units per second lost in a time step.
constexpr float kStopBelowSpeed = 0.1f;  ///< A car slower than this stops at once.
constexpr float kBendPerStep = 0.009f;   ///< Per unit of the car's own bend, on each axis of a curve direction.
constexpr float kCurveHeight = 15.0f;    ///< The curve point's height before the ground probes.
constexpr float kWheelBase = 3.0f;       ///< Between the two probed points.
constexpr float kRearProbeBack = 1.5f;   ///< How far back the rear point's direction is taken.
constexpr float kCacheProbeSpan = 3.0f;  ///< Above and below, against the cached triangle and the second probe.
constexpr float kFirstProbeUp = 1.5f;
constexpr float kFirstProbeDown = 2.0f;

/// The curve's end directions bend a little by the car, so that two cars on one lane do not share a path.
CVector2D BentDirection(const CVehicle& vehicle, int carLink, int direction) {
    // Link and seed alone choose the bend, so it does not change from frame to frame. With k = 13,
    // x gets (5 - 3) * 0.009 = 0.018 and y gets (1 - 3) * 0.009 = -0.018.
    const int k = carLink + vehicle.randomSeed;
    const CVector2D along = LinkDirection(carLink) * static_cast<float>(direction);
    const CVector2D bent(along.x + static_cast<float>((k % 8) - 3) * kBendPerStep,
                         along.y + static_cast<float>(((k / 8) % 8) - 3) * kBendPerStep);
    return bent.Normalised();
}

/// Refreshes `height` from the road under (x, y); keeps it when nothing is found.
void ProbeGround(CVehicle& vehicle, const CVector2D& point, CStoredTriangle& cache, float& height) {
    const float z = vehicle.GetPosition().z;
    const CVector top(point, z + kCacheProbeSpan);
    CVector hit;
    // The cached triangle spares a search of the world while the car is still over it;
    // `groundEntity` then stays as it was.
    if (cache.valid && CCollisionTests::VerticalSegmentHitsTriangle(top, z - kCacheProbeSpan, cache, hit)) {
        height = hit.z;
        return;
    }
    CCollisionContact contact;
    CEntity* ground = nullptr;
    const CWorldFilter filter{.buildings = true};
    // The short reach comes first so that a surface 2.5 above the car is not taken for the road;
    // the wider probe runs when this one finds nothing.
    bool found = CWorldGrid::ProbeVertical(CVector(point, z + kFirstProbeUp), z - kFirstProbeDown, contact, ground,
                                           filter, &cache);
    if (!found) {
        found = CWorldGrid::ProbeVertical(top, z - kCacheProbeSpan, contact, ground, filter, &cache);
    }
    if (!found) {
        return;
    }
    height = contact.point.z;
    vehicle.groundEntity = ground;
    // A moving deck must be probed again in the next frame.
    if (ground != nullptr &&
        CModelIndices::IsAnyOf(ground->modelIndex, {ModelEntry::BridgeLiftSection, ModelEntry::BridgeLiftRoad})) {
        cache.valid = false;
    }
}

/// Stopping at a light or before a closed stretch does not count as being stuck.
bool MustWait(CVehicle& vehicle) {
    if (CTrafficLightControl::CarMustStop(&vehicle, false) || CTrafficLightControl::NextLinkBlocked(vehicle)) {
        // Keeps the wait from adding up to the stuck time after which a car backs out.
        vehicle.drivingAI.stuckTimer = CFrameTimer::gameTime;
        return true;
    }
    return false;
}

} // namespace

void CDrivingAI::UpdateSteering(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    if (ai.tempAction == eTempAction::Wait) {
        vehicle.moveSpeed = {};
        // With no speed the curve must be retimed too, or its clock would run on while the car
        // stands.
        RecalcLinkTiming(ai, 0.0f);
        if (HasPassed(ai.tempActionEndTime)) {
            // Both timers start afresh, so the wait just ended is not taken for being stuck.
            ai.tempAction = eTempAction::None;
            ai.stuckTimer = CFrameTimer::gameTime;
            ai.moveTimer = CFrameTimer::gameTime;
        }
        return;
    }
    // Comes before the test for the curve's end, because a change of speed changes the curve's
    // duration.
    UpdateCruiseSpeed(vehicle);
    if (Since(ai.curveStartTime) >= ai.curveDuration) {
        AdvanceToNextNode(vehicle);
    }
    // A car that has physics by now is moved by its controls, so the curve must not place it.
    if (vehicle.status == EntityStatus::Physics) {
        return;
    }
    const LanePoint from = LaneOf(ai.incomingLink, ai.incomingDirection, ai.incomingLane);
    const LanePoint to = LaneOf(ai.outgoingLink, ai.outgoingDirection, ai.outgoingLane);
    const CVector d0(BentDirection(vehicle, ai.incomingLink, ai.incomingDirection), 0.0f);
    const CVector d1(BentDirection(vehicle, ai.outgoingLink, ai.outgoingDirection), 0.0f);
    // The lower bound keeps the division sound; 250 ms into a curve of 1000 ms gives a fraction of
    // 0.25.
    const float duration = static_cast<float>(std::max(ai.curveDuration, kMinCurveMs));
    const float fraction = static_cast<float>(Since(ai.curveStartTime)) / duration;
    CVector point;
    CVector velocity;
    CRoadCurve::PointOnCurve(CVector(from.position, 0.0f), CVector(to.position, 0.0f), d0, d1, duration, fraction,
                             point, velocity);
    point.z = kCurveHeight;
    PlaceOnGround(vehicle, point);
    // The curve's velocity is per second, the vehicle's per time step. The vertical part stays
    // zero because the probes set the height.
    vehicle.moveSpeed = CVector(velocity.x / kStepsToSeconds, velocity.y / kStepsToSeconds, 0.0f);
}

void CDrivingAI::UpdateCruiseSpeed(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    // A light or closed link settles the matter with zero, and obstacles are not looked at.
    const float wanted = MustWait(vehicle) ? 0.0f : ObstacleLimitedSpeed(vehicle);
    float speed = ai.currentSpeed;
    const float step = CFrameTimer::timeStep;
    if (wanted > speed) {
        // Pulling away is far gentler than braking: at a time step of 1, going from 0 to 10 takes
        // 200 steps and stopping from 10 takes 15. `min` and `max` keep the speed from passing the
        // wanted one.
        speed = std::min(speed + kSpeedUpPerStep * step, wanted);
    } else if (wanted < speed) {
        if (speed == 0.0f) {
            return;
        }
        speed = speed < kStopBelowSpeed ? 0.0f : std::max(speed - kSlowDownPerStep * step, wanted);
    } else {
        // An unchanged speed leaves the curve's timing as it is.
        return;
    }
    RecalcLinkTiming(ai, speed);
}

int CDrivingAI::AdvanceToNextNode(CVehicle& vehicle) {
    CDrivingAI& ai = vehicle.drivingAI;
    if (const CRoadGraphNode* next = CRoadGraph::GetNode(ai.nextNode)) {
        // Read before the node changes below, since the next node is about to become the current
        // one; a missing node keeps the old class.
        ai.speedClass = static_cast<uint8_t>(next->SpeedClass());
    }
    switch (ai.mission) {
    case eDrivingMission::GotoPointByRoad:
    case eDrivingMission::GotoPointExactByRoad:
        return NextNodeOnRoute(vehicle);
    case eDrivingMission::FollowByRoad:
    case eDrivingMission::EscortByRoad:
        if (ai.targetEntity) {
            const CVector target = ai.targetEntity->GetPosition();
            NextNodeTowards(vehicle, target.x, target.y);
        } else {
            // Without its target the car wanders on instead of stopping.
            NextNodeRandom(vehicle);
        }
        return 0;
    case eDrivingMission::RamPlayerByRoad:
    case eDrivingMission::BlockPlayerByRoad: {
        const CVector player = GetCurrentPlayerPosition();
        NextNodeTowards(vehicle, player.x, player.y);
        return 0;
    }
    default:
        NextNodeRandom(vehicle);
        return 0;
    }
}

void CDrivingAI::PlaceOnGround(CVehicle& vehicle, const CVector& point) {
    const CVector2D front = point.XY();
    ProbeGround(vehicle, front, vehicle.frontGroundCache, vehicle.frontGroundHeight);
    // Uses the position and heading of the last frame, so it must be read before the new position
    // is set. The rear is drawn after the front like a trailer, which turns the car gradually.
    const CVector2D behind = vehicle.GetPosition().XY() - vehicle.GetForward().XY() * kRearProbeBack;
    // The fallback direction serves when both points coincide and there is no direction to
    // normalise.
    const CVector2D rear = front + (behind - front).NormalisedOr({-1.0f, 0.0f}) * kWheelBase;
    ProbeGround(vehicle, rear, vehicle.rearGroundCache, vehicle.rearGroundHeight);

    const float rise = vehicle.frontGroundHeight - vehicle.rearGroundHeight;
    const CVector2D r = rear - front;
    // A front 0.3 higher than the rear gives atan(0.1), a climb of about 5.7 degrees.
    const float pitch = std::atan(rise / kWheelBase);
    CMatrix& matrix = vehicle.matrix;
    // `r` is 3 long, so dividing by the wheelbase gives unit vectors. With r = (0, -3) right is
    // (1, 0, 0) and forward points along y. Right has no z part, so the car pitches but does not
    // roll.
    matrix.right = CVector(-r.y / kWheelBase, r.x / kWheelBase, 0.0f);
    matrix.forward = CVector(-r.x / kWheelBase * std::cos(pitch), -r.y / kWheelBase * std::cos(pitch), std::sin(pitch));
    matrix.up = CrossProduct(matrix.right, matrix.forward);
    const float height = (vehicle.frontGroundHeight + vehicle.rearGroundHeight) * 0.5f + vehicle.GetHeightAboveRoad();
    // The car's centre lies midway between the probes, 1.5 behind the curve's point.
    vehicle.SetPosition(CVector((front + rear) * 0.5f, height));
}
