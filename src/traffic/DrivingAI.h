#pragma once

#include <array>
#include <cstdint>

#include "base/FlagSet.h"
#include "base/Vector.h"
#include "world/PointerWatch.h"

class CEntity;
class CVehicle;

/// What a computer driver has been told to do. A road phase follows the network until the target is near; the
/// direct phase then steers straight at it. The script may store any number; those without a name do nothing.
enum class eDrivingMission : uint8_t {
    None = 0,
    Cruise = 1,
    RamPlayerByRoad = 2,
    RamPlayerDirect = 3,
    BlockPlayerByRoad = 4,
    BlockPlayerDirect = 5,
    BlockPlayerWaiting = 6,
    Coast = 7, ///< Leaves the controls as they are.
    GotoPointByRoad = 8,
    GotoPointDirect = 9,
    EmergencyAtScene = 10,
    StoppedCrewOut = 11,
    GotoPointExactByRoad = 12,
    GotoPointExactDirect = 13,
    GotoPointSimple = 14,
    FollowByRoad = 15,
    FollowDirect = 16,
    EscortByRoad = 17,
    EscortDirect = 18,
    EscortWaiting = 19,
    HeliToPoint = 20,
    PoliceBoatChase = 21,
    PlaneToPoint = 22,
    DriveToPointThenApproach = 24,
    ApproachPlayer = 25,
    AlongsidePlayer = 26,
};

/// The four missions with which the police chase the player.
constexpr bool IsChaseMission(eDrivingMission mission) {
    return mission >= eDrivingMission::RamPlayerByRoad && mission <= eDrivingMission::BlockPlayerDirect;
}

/// A short manoeuvre that overrides the mission's steering until its end time.
enum class eTempAction : uint8_t {
    None = 0,
    Wait = 1,
    Reverse = 2,
    HandbrakeTurnLeft = 3,
    HandbrakeTurnRight = 4,
    HandbrakeStraight = 5,
    TurnLeft = 6,
    TurnRight = 7,
    GoStraight = 8,
    SwerveRight = 9,
    SwerveLeft = 10,
};

enum class eDrivingStyle : uint8_t {
    Careful = 0,              ///< Slows for what is ahead and stops at red lights.
    Hurried = 1,              ///< Slows half as much, and stops at red lights.
    Avoiding = 2,             ///< Steers round obstacles and ignores lights.
    Reckless = 3,             ///< Ignores everything.
    CarefulIgnoresLights = 4, ///< Slows for what is ahead, but ignores lights.
};

enum class DrivingFlag : uint8_t {
    SlowedForVehicle = 0, ///< In this frame.
    SlowedForPed = 1,     ///< In this frame.
    AvoidMarkedNodes = 2,
    KeepToFirstLane = 3,
    DriveDirectly = 4, ///< Stays in the direct phase at any distance.
};

/// The four control values that a computer driver writes into a vehicle with physics.
struct DrivingControls {
    float steer = 0.0f;     ///< Radians of wheel angle; positive turns left.
    float gas = 0.0f;       ///< -1 to 1; negative reverses.
    float brake = 0.0f;     ///< 0 to 1.
    bool handbrake = false; ///< Pulled.
};

class CEntityList;
struct CRect2D;

/// The driving state inside every vehicle, and the operations that drive a vehicle by it.
/// Times are game milliseconds; speeds are units per second.
struct CDrivingAI {
    static constexpr int kMaxRouteNodes = 8;

    // Missions.
    static void Update(CVehicle& vehicle);
    static int PoliceCruiseSpeed(const CVehicle& vehicle);
    static void PoliceCruiseSpeedByDistance(CVehicle& vehicle);
    static void CheckPursuitEnd(CVehicle& vehicle);
    static eDrivingMission PursuitMission();
    static eDrivingMission PoliceBoatMission();
    static void SetFollowTarget(CVehicle& vehicle, CEntity* entity);
    /// Both return the horizontal distance to the point.
    static float SetGotoCoords(CVehicle& vehicle, const CVector& point);
    static float SetGotoCoordsAndLeave(CVehicle& vehicle, const CVector& point);
    static void MakeOccupantsLeave(CVehicle& vehicle);
    static void MakeOccupantsFlee(CVehicle& vehicle);
    static void StampMoveTimer(CVehicle& vehicle);
    /// Also returns the vehicle to cruising, without a temporary action.
    static void ResetTimers(CVehicle& vehicle);
    static void ClearWayForSiren(CVehicle& vehicle);
    /// Sets a temporary action that ends `durationMs` from now.
    static void StartTempAction(CDrivingAI& ai, eTempAction action, uint32_t durationMs);
    /// Stores a cruise speed, saturated to 0-127.
    static void SetCruiseSpeed(CDrivingAI& ai, int speed);

    // Routes.
    static void StartRouteFromNearestNode(CVehicle& vehicle);
    static void PlanNextNodes(CVehicle& vehicle);
    /// 0 when a route was set up, 1 when there is none of two or more nodes.
    static int SetRouteToPoint(CVehicle& vehicle, const CVector& point);
    static void DropFirstRouteNode(CDrivingAI& ai);
    static void NextNodeTowards(CVehicle& vehicle, float x, float y);
    /// 0 when the vehicle moved on, 1 when there was no route.
    static int NextNodeOnRoute(CVehicle& vehicle);
    static void NextNodeRandom(CVehicle& vehicle);
    /// Times the present curve anew for the speed, keeping the share of it already driven.
    static void RecalcLinkTiming(CDrivingAI& ai, float speed);

    // Moving.
    /// Moves a vehicle without physics along its curve.
    static void UpdateSteering(CVehicle& vehicle);
    /// Eases the speed along the road towards what lights and obstacles allow, and times the curve anew.
    static void UpdateCruiseSpeed(CVehicle& vehicle);
    /// At the end of a curve: 1 when a vehicle that follows a route has none left, else 0.
    static int AdvanceToNextNode(CVehicle& vehicle);
    /// Sets the vehicle's matrix from a point of its curve and the road under its two ends.
    static void PlaceOnGround(CVehicle& vehicle, const CVector& point);
    /// Sets the steering, pedals and handbrake of a vehicle with physics.
    static void ProcessPhysicsControl(CVehicle& vehicle);
    static void SteerByMission(CVehicle& vehicle, DrivingControls& controls);
    static void FollowRoad(CVehicle& vehicle, DrivingControls& controls);
    static void SteerToPoint(CVehicle& vehicle, const CEntity* ignore, DrivingControls& controls, float x, float y);
    static void StandAtTarget(CVehicle& vehicle, DrivingControls& controls, float x, float y, float speedX,
                              float speedY);
    static void SteerToPointSimple(CVehicle& vehicle, DrivingControls& controls, float x, float y);
    static void PoliceBoatChase(CVehicle& vehicle, DrivingControls& controls);
    static void KeepLevelWithPlayer(CVehicle& vehicle, DrivingControls& controls);
    static void FlyHeliToPoint(CVehicle& vehicle);
    static void FlyPlaneToPoint(CVehicle& vehicle);

    // Obstacles.
    /// The wanted speed after the vehicles and people ahead, in units per second.
    static float ObstacleLimitedSpeed(CVehicle& vehicle);
    static void LimitForVehicles(const CEntityList& list, CVehicle& vehicle, float& limit, const CRect2D& area,
                                 float speed);
    static void LimitForPeds(const CEntityList& list, CVehicle& vehicle, float& limit, const CRect2D& area,
                             float speed);
    static void LimitForVehicleAhead(CVehicle& other, CVehicle& vehicle, float& limit, float speed);
    /// The share of a second, 0 to 1, after which a corner of `a` moving at `relative` first lies inside `b`.
    static float TimeToContact(const CVehicle& a, const CVehicle& b, const CVector2D& forwardB,
                               const CVector2D& forwardA, const CVector2D& relative);
    static void WarnPedsAhead(CVehicle& vehicle);
    /// A heading near `wanted` that passes the obstacles round the vehicle; radians.
    static float FindClearHeading(CVehicle& vehicle, const CEntity* ignore, float wanted, float current);

    // Place on the road network: the vehicle drives a curve from the incoming link to the outgoing one.
    int32_t currentNode = 0;      ///< The node about which the vehicle turns.
    int32_t nextNode = 0;         ///< At the far end of the outgoing link.
    int32_t previousNode = 0;     ///< At the far end of the incoming link.
    int32_t incomingLink = 0;     ///< Index of the car link between the previous and the current node.
    int32_t outgoingLink = 0;     ///< Index of the car link between the current and the next node.
    int32_t earlierLink = 0;      ///< The incoming link before the last change of node.
    int8_t incomingDirection = 1; ///< +1 towards the node with the lower index, else -1.
    int8_t outgoingDirection = 1; ///< Likewise on the outgoing link.
    int8_t earlierDirection = 0;  ///< Likewise on the earlier link.
    uint8_t incomingLane = 0;     ///< 0 is nearest the centre line.
    uint8_t outgoingLane = 0;     ///< Likewise on the outgoing link.
    uint32_t curveStartTime = 0;  ///< When the vehicle entered the curve.
    int32_t curveDuration = 1000; ///< Milliseconds for the whole curve at the current speed; at least 10.

    // Orders.
    eDrivingMission mission = eDrivingMission::None; ///< What it has been told to do; kept until a rule changes it.
    eDrivingStyle style = eDrivingStyle::Careful;    ///< How it treats lights and what is in its way.
    eTempAction tempAction = eTempAction::None;      ///< The manoeuvre that overrides the mission's steering.
    uint32_t tempActionEndTime = 0;                  ///< Game time at which that manoeuvre ends.
    FlagSet<DrivingFlag> flags;                      ///< `DrivingFlag` bits.

    // Speed.
    float currentSpeed = 10.0f;   ///< Along the road.
    int8_t cruiseSpeed = 10;      ///< Wanted, 0 to 127.
    uint8_t speedClass = 0;       ///< Of the current node, 0 to 3.
    float speedMultiplier = 1.0f; ///< Of the cruise speed; eases towards what the speed class allows.

    // Target.
    CVector target;                              ///< The point to drive to.
    WatchedPtr<CEntity> targetEntity;            ///< The entity to follow or escort.
    uint8_t targetRadius = 20;                   ///< Units within which the direct phase takes over.
    std::array<int32_t, kMaxRouteNodes> route{}; ///< The next nodes towards the target.
    int16_t routeLength = 0;                     ///< Valid entries of `route`.

    // Getting stuck.
    uint32_t stuckTimer = 0; ///< When the vehicle last moved or was free of contact.
    uint32_t moveTimer = 0;  ///< When the vehicle last moved.
};
