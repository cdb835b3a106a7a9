// Orders for computer drivers, the road network's nodes, and the vehicles that the script takes from the traffic.

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Random.h"
#include "effects/water/WaterSurface.h"
#include "script/ClearPlace.h"
#include "script/CommandTable.h"
#include "script/ScriptEngine.h"
#include "script/commands/Spawning.h"
#include "script/commands/Topics.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficManager.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Turns script operands into node searches, driving orders and changes of ownership, with results
// handed back through reference operands. The two go-to orders write a target and a mission into
// the vehicle's driving state and then pass through StartDriving, which also revives a vehicle
// that StopVehicleAi left at cruise speed 0. Claiming moves a vehicle from Random to Mission
// creation, while parking builds a new Random one in stages: choose a model, construct, place,
// clear the spot, set the parked state, add to the world. The script is not told when parking
// gives up.
constexpr float kNodeSearchRadius = 800.0f;
constexpr int8_t kLowestGoToCruise = 1;
constexpr int8_t kCruiseBeforeGoTo = 2; ///< A slower cruise speed is raised to `kLowestGoToCruise`.
constexpr float kDegreesToRadians = 0.017453292f;
// Movement speed is stored per step, so a length of 0.4 is reported to the script as 20 per
// second.
constexpr float kStepsPerSecond = 50.0f;
/// What a parked car drives at once somebody takes it.
constexpr int8_t kParkedCruiseSpeed = 9;

// ---- Nodes ----

/// Zeros when there is no node near enough.
CVector NodePoint(int node, CVector (*where)(int)) {
    // The sign is tested first because a failed search gives a negative index, which must not
    // reach the lookup.
    return node >= 0 ? where(node) : CVector();
}

CVector StoredNodePosition(int node) {
    const CRoadGraphNode* found = CRoadGraph::GetNode(node);
    return found != nullptr ? found->GetPosition() : CVector();
}

int NearestRoadNode(const CVector& point) {
    // Car searches leave out nodes marked to be avoided as well as those switched off; the search
    // for peds leaves out only the latter.
    return CRoadGraph::FindNearestNode(point, RoadNetwork::Cars, kNodeSearchRadius,
                                       {.skipSwitchedOff = true, .skipAvoid = true});
}

void GetNearestPedPathNode(CVector point, CVector& node) {
    const int found =
        CRoadGraph::FindNearestNode(point, RoadNetwork::Peds, kNodeSearchRadius, {.skipSwitchedOff = true});
    node = NodePoint(found, StoredNodePosition);
}

void GetNearestVehiclePathNode(CVector point, CVector& node) {
    node = NodePoint(NearestRoadNode(point), CRoadGraph::NodeLanePosition);
}

void GetNearestVehicleNodeWithHeading(GroundPoint point, CVector& node, float& heading) {
    const int found = NearestRoadNode(point);
    node = NodePoint(found, CRoadGraph::NodeLanePosition);
    // A heading of 0 is also the answer when no node was found; the node then comes back as zeros
    // too.
    heading = found >= 0 ? CRoadGraph::FirstLinkHeading(found) : 0.0f;
}

void SwitchRoadsOffInAngledArea(CVector corner1, CVector corner2, float width) {
    CRoadGraph::SwitchNodesInAngledArea(true, false, corner1.x, corner1.y, corner1.z, corner2.x, corner2.y, corner2.z,
                                        width);
}

// ---- Orders ----

void StartDriving(CVehicle& vehicle) {
    vehicle.status = EntityStatus::Physics;
    vehicle.vehicleFlags.Set(VehicleFlag::EngineOn);
    // Speeds of 0 or below become 1 and a speed of 1 stays as it is, while 2 and above are kept.
    // After StopVehicleAi the vehicle therefore only crawls until SetVehicleCruiseSpeed gives it
    // more.
    if (vehicle.drivingAI.cruiseSpeed < kCruiseBeforeGoTo) {
        vehicle.drivingAI.cruiseSpeed = kLowestGoToCruise;
    }
}

void SetVehicleGoToPoint(CVehicle& vehicle, GroundPoint point) {
    CDrivingAI& ai = vehicle.drivingAI;
    // Read before the new mission is written, as the comparison at the end needs the old one.
    const eDrivingMission before = ai.mission;
    CVector target = RaiseOntoBase(vehicle, point);
    target.w = 1.0f;
    // A nonzero answer from the route search means that the point can be driven to directly; zero
    // means following the roads.
    const bool isShort = CDrivingAI::SetRouteToPoint(vehicle, target) != 0;
    ai.mission = isShort ? eDrivingMission::GotoPointExactDirect : eDrivingMission::GotoPointExactByRoad;
    StartDriving(vehicle);
    // A script may repeat the same order every frame. The stuck timer restarts only when the
    // mission changes, so repeating it does not keep putting off the moment when the driver counts
    // as stuck.
    if (ai.mission != before) {
        ai.stuckTimer = CFrameTimer::gameTime;
    }
}

/// A boat keeps to the water's surface when the script gives no height, and otherwise to height 0.
void SetBoatGoToPoint(CVehicle& vehicle, CVector point) {
    float height = 0.0f;
    if (point.z <= kScriptGroundZ && !CWaterSurface::GetWaterLevel(height, false, point)) {
        // The failed query had the height by reference, so it is set again rather than relied on.
        height = 0.0f;
    }
    vehicle.drivingAI.target = {point.x, point.y, height, 1.0f};
    vehicle.drivingAI.mission = eDrivingMission::GotoPointSimple;
    StartDriving(vehicle);
    // Unlike the order for road vehicles, this restarts the timer on every call, even when the
    // mission stays the same.
    vehicle.drivingAI.stuckTimer = CFrameTimer::gameTime;
}

void StopVehicleAi(CVehicle& vehicle) {
    vehicle.drivingAI.mission = eDrivingMission::None;
    vehicle.status = EntityStatus::Physics;
    vehicle.vehicleFlags.Clear(VehicleFlag::EngineOn);
    vehicle.drivingAI.cruiseSpeed = 0;
}

void SetVehicleCruiseSpeed(CVehicle& vehicle, float speed) {
    // The stored speed is a signed byte, so a request for 200 is held at 127. A later go-to order
    // raises anything below 1 to 1.
    vehicle.drivingAI.cruiseSpeed = SaturatingCast<int8_t>(speed);
}

// ---- Where it is going ----

/// 0 for a vehicle that points straight up or down.
float ForwardShare(const CVehicle& vehicle, float component) {
    // Dividing by the flat length takes the slope out: a forward of (0.6, 0, 0.8) has length 0.6
    // and gives x = 1, y = 0.
    const float length = vehicle.GetForward().Length2D();
    return length > 0.0f ? component / length : 0.0f;
}

/// The heading is kept within 0 to 2 pi, as the script's other headings are.
void TurnVehicleToFacePoint(CVehicle& vehicle, CVector2D point) {
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    constexpr float kQuarter = 0.5f * std::numbers::pi_v<float>;
    const CVector& position = vehicle.GetPosition();
    // This is the direction from the point to the vehicle, the reverse of where it should look.
    // Heading 0 looks along +y, so a quarter turn more gives the heading towards the point.
    float away = std::atan2(position.y - point.y, position.x - point.x);
    if (away < 0.0f) {
        away += kTwoPi;
    }
    // Taking off three quarters equals adding one and dropping a full turn. For a vehicle at (0,
    // 0) and a point at (-10, 10), away is -pi/4, raised to 7pi/4; a quarter more would pass 2 pi,
    // so the heading becomes pi/4.
    const float heading = away + kQuarter > kTwoPi ? away - 3.0f * kQuarter : away + kQuarter;
    vehicle.matrix.SetRotateZKeepPosition(heading);
}

// ---- Taking cars from the traffic ----

bool IsClaimableVehicle(const CVehicle& vehicle, int32_t model, CVector2D corner1, CVector2D corner2) {
    const eHandlingClass kind = vehicle.GetHandlingClass();
    // Boats and other classes are never taken, nor are pursuers. The Random test also keeps out
    // vehicles that already belong to a mission, including those claimed earlier.
    return (kind == eHandlingClass::Car || kind == eHandlingClass::Bike) &&
           !vehicle.vehicleFlags.Test(VehicleFlag::Pursuer) && (model < 0 || vehicle.modelIndex == model) &&
           vehicle.creationType == eVehicleCreationType::Random &&
           vehicle.InsideRect(corner1.x, corner1.y, corner2.x, corner2.y);
}

/// A negative model takes any; the highest slot wins.
void ClaimRandomVehicleInArea(CScriptThread& thread, CVector2D corner1, CVector2D corner2, int32_t model,
                              int32_t& result) {
    // Set before the search, so the script gets a definite "none" when nothing matches.
    result = kNoScriptHandle;
    for (CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        if (vehicle != nullptr && IsClaimableVehicle(*vehicle, model, corner1, corner2)) {
            CScriptEngine::SetCreationType(*vehicle, eVehicleCreationType::Mission);
            result = CPools::GetVehicleHandle(vehicle);
            // Only a mission's claim is put on the cleanup list; a vehicle claimed by another
            // thread is not listed here.
            if (thread.IsMission) {
                CScriptEngine::cleanupList.Add(CleanupKind::Vehicle, result);
            }
            return;
        }
    }
}

// ---- Parked cars ----

/// The models that may stand parked at the kerb.
constexpr int32_t kParkableModels[] = {132, 133, 135, 136, 141, 142, 144, 146, 149, 150,
                                       151, 153, 160, 167, 168, 205, 206, 207, 210};

bool IsParkableModel(int32_t model) {
    return std::find(std::begin(kParkableModels), std::end(kParkableModels), model) != std::end(kParkableModels);
}

/// From a random place in the ring of loaded vehicle models; the first bike met is passed over once. -1 for none.
int32_t ChooseParkedModel() {
    const std::span<const int32_t, CResourceStreamer::kVehicleRingSize> ring = CResourceStreamer::GetVehicleRing();
    constexpr int kRingSize = CResourceStreamer::kVehicleRingSize;
    const int first = Random_Scaled(kRingSize);
    bool bikeSkipped = false;
    for (int i = 0; i < kRingSize; ++i) {
        // The remainder wraps the walk past the end of the ring, so each slot is looked at once
        // whatever the starting place.
        const int32_t model = ring[static_cast<size_t>((first + i) % kRingSize)];
        if (model < 0) {
            continue;
        }
        // This comes before the test for parkable models, so even an unsuitable bike uses up the
        // one skip. With bike, bike, 135 in walking order, the first is passed over, the second is
        // tested against the list, and 135 is taken if that fails.
        if (CModelInfoStore::IsBikeModel(model) && !bikeSkipped) {
            bikeSkipped = true;
            continue;
        }
        if (IsParkableModel(model)) {
            return model;
        }
    }
    return -1;
}

// The vehicle returned is not in the world yet, and the caller must add it or delete it. Null
// means that nothing was built.
CVehicle* NewParkedVehicle(int32_t model) {
    if (!CVehicle::CanBeBuilt(model) || !IsModelReady(model)) {
        return nullptr;
    }
    if (CModelInfoStore::IsBikeModel(model)) {
        auto* bike = new CBike(model, eVehicleCreationType::Random);
        if (bike != nullptr) {
            bike->bikeFlags.Set(BikeFlag::OnStand);
        }
        return bike;
    }
    if (CModelInfoStore::IsBoatModel(model)) {
        return nullptr;
    }
    return new CAutomobile(model, eVehicleCreationType::Random);
}

// The position must be final before this call, since both the route's start and the level are
// found from it.
void LeaveParked(CVehicle& vehicle) {
    vehicle.status = EntityStatus::Abandoned;
    vehicle.vehicleFlags.Clear(VehicleFlag::KeptByScript);
    vehicle.stateFlags.Set(VehicleStateFlag::KeptAtShortRange);
    // Runs before the driving fields are written, so that the parked values below stand whatever
    // the route start put there.
    CDrivingAI::StartRouteFromNearestNode(vehicle);
    CDrivingAI& ai = vehicle.drivingAI;
    ai.mission = eDrivingMission::None;
    ai.tempAction = eTempAction::None;
    ai.style = eDrivingStyle::Careful;
    ai.currentSpeed = kParkedCruiseSpeed;
    ai.cruiseSpeed = kParkedCruiseSpeed;
    ai.incomingLane = 0;
    ai.outgoingLane = 0;
    vehicle.vehicleFlags.Clear(VehicleFlag::EngineOn);
    vehicle.level = static_cast<uint8_t>(CZoneTable::FindLevelAtPoint(vehicle.GetPosition()));
}

void CreateParkedRandomVehicle(GroundPoint point, float heading) {
    if (CTrafficManager::numRandomCars >= CTrafficManager::GetMaxRandomCars()) {
        return;
    }
    const int32_t model = ChooseParkedModel();
    CVehicle* vehicle = model >= 0 ? NewParkedVehicle(model) : nullptr;
    if (vehicle == nullptr) {
        return;
    }
    // The vehicle's origin lies above its wheels, so the point is raised by a height that only the
    // built vehicle can give.
    vehicle->SetPosition(point + CVector(0.0f, 0.0f, vehicle->GetHeightAboveRoad()));
    vehicle->SetHeading(heading * kDegreesToRadians);
    // Done while the new vehicle is still outside the world, and with its final position and
    // heading, so that the spot is free when it is added.
    RemoveEntitiesOverlapping(vehicle->GetPosition(), *vehicle);
    LeaveParked(*vehicle);
    if (!CWorldGrid::AddEntity(vehicle)) {
        // The world did not take the vehicle, so nothing else holds it and it has to be deleted
        // here.
        DeleteFromWorld(*vehicle);
    }
}

} // namespace

void AddDrivingCommands(ScriptCommandTable& table) {
    table.Add(709, "GetNearestPedPathNode", GetNearestPedPathNode);
    table.Add(710, "GetNearestVehiclePathNode", GetNearestVehiclePathNode);
    table.Add(984, "GetNearestVehicleNodeWithHeading", GetNearestVehicleNodeWithHeading);
    table.Add(926, "SwitchRoadsOffInAngledArea", SwitchRoadsOffInAngledArea);

    table.Add(711, "SetVehicleGoToPoint", SetVehicleGoToPoint);
    table.Add(728, "SetBoatGoToPoint", SetBoatGoToPoint);
    table.Add(729, "StopVehicleAi", StopVehicleAi);
    table.Add(736, "SetVehicleCruiseSpeed", SetVehicleCruiseSpeed);
    table.Add(817, "SetVehicleFollowVehicle",
              [](CVehicle& vehicle, CVehicle* target) { CDrivingAI::SetFollowTarget(vehicle, target); });

    table.Add(744, "GetVehicleSpeed",
              [](CVehicle& vehicle, float& speed) { speed = vehicle.moveSpeed.Length() * kStepsPerSecond; });
    table.Add(765, "GetVehicleForwardX",
              [](CVehicle& vehicle, float& x) { x = ForwardShare(vehicle, vehicle.GetForward().x); });
    table.Add(766, "GetVehicleForwardY",
              [](CVehicle& vehicle, float& y) { y = ForwardShare(vehicle, vehicle.GetForward().y); });
    table.Add(932, "TurnVehicleToFacePoint", TurnVehicleToFacePoint);

    table.Add(812, "ClaimRandomVehicleInArea", ClaimRandomVehicleInArea);
    table.Add(970, "CreateParkedRandomVehicle", CreateParkedRandomVehicle);
}
