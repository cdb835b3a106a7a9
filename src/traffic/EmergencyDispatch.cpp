// Ambulances for the injured and fire engines for fires near the player.

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "gameplay/Fires.h"
#include "host/LevelState.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ResourceStreamer.h"
#include "traffic/AccidentList.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficSpawnSupport.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"

#include <array>
#include <cmath>

namespace {

constexpr int kAmbulanceModel = 147;
constexpr int kMedicModel = 5;
constexpr int kFireEngineModel = 138;
constexpr int kFiremanModel = 6;
constexpr int kMaxWantedLevel = 3; ///< Above it nobody is sent.
constexpr int kMaxTraffic = 30;    ///< Vehicles of the counters, above which nobody is sent.
constexpr int kMinAccidents = 2;
constexpr int kMinFires = 3;
constexpr float kIncidentRange = 30.0f; ///< Units from the player.
constexpr uint32_t kAmbulanceGap = 30000;
constexpr uint32_t kFireEngineGap = 35000;
constexpr int kMaxOfModel = 1; ///< Another is sent only while the pool holds at most this many.
constexpr int kSpawnTries = 4;
constexpr float kSpawnRadius = 140.0f;
constexpr float kDiagonal = 0.707f;
constexpr float kRoomRadius = 10.0f;
constexpr int8_t kDispatchSpeed = 25;

// Goes by model alone, so vehicles that are not on duty count too, unlike in the on-duty counters.
int CountInPool(int model) {
    int count = 0;
    for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        count += vehicle->modelIndex == model ? 1 : 0;
    }
    return count;
}

int WantedLevel() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr ? player->wanted.level : 0;
}

/// Requests the vehicle and its crew; true once both are there.
bool ModelsReady(int vehicleModel, int crewModel) {
    CResourceStreamer::RequestResource(vehicleModel, {ResourceFlag::Wanted});
    CResourceStreamer::RequestResource(crewModel, {ResourceFlag::KeptByGame});
    return traffic::IsModelLoaded(vehicleModel) && traffic::IsModelLoaded(crewModel);
}

// Needs two listed accidents, an unattended one with a ped within 30 units of the player, at most
// one ambulance in the pool and more than 30000 ms since the last dispatch. With fewer accidents
// it clears the medic model's keep flag, provided the ambulance model is not loaded.
void SendAmbulance() {
    if (CAccidentList::CountListed() < kMinAccidents) {
        if (!traffic::IsModelLoaded(kAmbulanceModel)) {
            CResourceStreamer::ClearKeepFlag1(kMedicModel);
        }
        return;
    }
    float distance = 0.0f;
    const CAccident* accident = CAccidentList::ClosestUnattended(GetCurrentPlayerPosition(), distance);
    // The unsigned subtraction still gives the right gap after the game time wraps.
    if (accident == nullptr || accident->ped == nullptr || distance >= kIncidentRange ||
        CountInPool(kAmbulanceModel) > kMaxOfModel ||
        CFrameTimer::gameTime - CTrafficManager::lastAmbulanceDispatch <= kAmbulanceGap) {
        return;
    }
    // Models are requested only after every other test has passed; if they are not loaded yet, a
    // later call does the sending. The time is stamped on success alone, so a failed spawn can be
    // tried again without waiting out the gap.
    if (ModelsReady(kAmbulanceModel, kMedicModel) &&
        CTrafficManager::DispatchEmergencyVehicle(kAmbulanceModel, accident->ped->GetPosition())) {
        CTrafficManager::lastAmbulanceDispatch = CFrameTimer::gameTime;
    }
}

// Works like SendAmbulance, but needs three active fires and heads for the fire itself. A gap of
// exactly 35000 ms is enough here, whereas the ambulance needs more than its 30000.
void SendFireEngine() {
    if (CFires::NumActive() < kMinFires) {
        if (!traffic::IsModelLoaded(kFireEngineModel)) {
            CResourceStreamer::ClearKeepFlag1(kFiremanModel);
        }
        return;
    }
    float distance = 0.0f;
    const CFire* fire = CFires::ClosestFire(GetCurrentPlayerPosition(), distance);
    if (fire == nullptr || distance >= kIncidentRange ||
        CFrameTimer::gameTime - CTrafficManager::lastFireEngineDispatch < kFireEngineGap ||
        CountInPool(kFireEngineModel) > kMaxOfModel) {
        return;
    }
    if (ModelsReady(kFireEngineModel, kFiremanModel) &&
        CTrafficManager::DispatchEmergencyVehicle(kFireEngineModel, fire->position)) {
        CTrafficManager::lastFireEngineDispatch = CFrameTimer::gameTime;
    }
}

bool IsOccupied(const CVector& centre) {
    // Two slots suffice, since only whether something was found matters.
    std::array<CEntity*, 2> found{};
    CWorldFilter filter;
    filter.vehicles = true;
    filter.peds = true;
    return CWorldGrid::CollectEntitiesTouchingSphere(centre, kRoomRadius, filter, found) > 0;
}

// Use spawn only when this returns true; after four failed tries it may hold a rejected point.
bool FindSpawnPoint(RoadSpawnPoint& spawn) {
    const CVector focus = GetPlayerFocusPoint(kCurrentPlayerIndex);
    for (int attempt = 0; attempt < kSpawnTries; ++attempt) {
        if (!CRoadGraph::FindCarSpawnOnRing(true, spawn, false, focus.x, focus.y, kDiagonal, kDiagonal, kSpawnRadius,
                                            -1.0f)) {
            continue;
        }
        const CRoadGraphNode* node = CRoadGraph::GetNode(spawn.node);
        if (node != nullptr && !node->Has(RoadNodeFlag::SecondNetwork) && !IsOccupied(spawn.position)) {
            return true;
        }
    }
    return false;
}

// Builds a level matrix from the line to the target, so the vehicle's position must be set first.
// A target due +y gives forward (0, 1) and right (1, 0); a target at the same spot falls back to
// +x.
void FaceTarget(CVehicle& vehicle, const CVector& target) {
    CVector2D forward = target.XY() - vehicle.GetPosition().XY();
    const float length = forward.Length();
    forward = length > 0.0f ? forward / length : CVector2D(1.0f, 0.0f);
    vehicle.matrix.forward = {forward.x, forward.y, 0.0f};
    vehicle.matrix.right = {forward.y, -forward.x, 0.0f};
    vehicle.matrix.up = {0.0f, 0.0f, 1.0f};
}

// Estimates the road height between the two nodes and looks for ground near it: heights 10 and 14
// with fraction 0.25 test at 11. The height above base then lifts the origin so that the vehicle
// stands on the ground. If no ground is found, the vehicle is not moved.
bool SetOnGround(CVehicle& vehicle, const RoadSpawnPoint& spawn) {
    const CVector a = CRoadGraph::NodePosition(spawn.node);
    const CVector b = CRoadGraph::NodePosition(spawn.neighbour);
    const CVector test(spawn.position.x, spawn.position.y, a.z + (b.z - a.z) * spawn.fraction);
    float ground = 0.0f;
    if (!traffic::NearestGroundHeight(test, ground)) {
        return false;
    }
    vehicle.SetPosition({test.x, test.y, ground + vehicle.HeightAboveBase()});
    return true;
}

} // namespace

// A total of exactly 30 vehicles still passes. A service with a vehicle on duty sends no second
// one, but both services may send in the same call, as the total is not counted again between
// them.
void CTrafficManager::DispatchEmergencyServices() {
    const int total =
        numRandomCars + numPursuers + numMissionCars + numParkedCars + numAmbulancesOnDuty + numFireEnginesOnDuty;
    if (WantedLevel() > kMaxWantedLevel || gCurrentArea != kOutdoorArea || gCamera.m_wideScreenOn ||
        total > kMaxTraffic) {
        return;
    }
    if (numAmbulancesOnDuty == 0 && emergencyServicesEnabled) {
        SendAmbulance();
    }
    if (numFireEnginesOnDuty == 0 && emergencyServicesEnabled) {
        SendFireEngine();
    }
}

bool CTrafficManager::DispatchEmergencyVehicle(int model, const CVector& target) {
    RoadSpawnPoint spawn;
    if (!FindSpawnPoint(spawn)) {
        return false;
    }
    auto* vehicle = new CAutomobile(model, eVehicleCreationType::Random);
    if (vehicle == nullptr) {
        return false;
    }
    CDrivingAI& ai = vehicle->drivingAI;
    ai.target = target;
    // Comes before the facing is worked out, because FaceTarget reads the vehicle's position.
    vehicle->SetPosition(spawn.position);
    ai.mission = CDrivingAI::SetRouteToPoint(*vehicle, target) == 0 ? eDrivingMission::GotoPointByRoad
                                                                    : eDrivingMission::GotoPointDirect;
    ai.cruiseSpeed = kDispatchSpeed;
    ai.currentSpeed = kDispatchSpeed;
    ai.tempAction = eTempAction::None;
    // ClearWayForSiren passes over drivers in this style.
    ai.style = eDrivingStyle::Avoiding;
    FaceTarget(*vehicle, target);
    // The delete is all the undoing needed here, since counters, crew and world entry come later.
    if (!SetOnGround(*vehicle, spawn)) {
        delete vehicle;
        return false;
    }
    vehicle->moveSpeed = {};
    vehicle->status = EntityStatus::Physics;
    // Flag and counter are set together, and the counter keeps DispatchEmergencyServices from
    // sending another of the kind. Any other model gets neither, nor a crew.
    if (model == kFireEngineModel) {
        vehicle->vehicleFlags.Set(VehicleFlag::FireEngineOnDuty);
        ++numFireEnginesOnDuty;
        CreateFireCrew(*vehicle);
    } else if (model == kAmbulanceModel) {
        vehicle->vehicleFlags.Set(VehicleFlag::AmbulanceOnDuty);
        ++numAmbulancesOnDuty;
        CreateAmbulanceCrew(*vehicle);
    }
    vehicle->sirenOn = true;
    // Enters the world only once placed, crewed and flagged; after this the function no longer
    // deletes it.
    CWorldGrid::AddEntity(vehicle);
    return true;
}
