// The remote-controlled vehicle: given to the player at a spot, and handed back to the world when he is done.
#include "gameplay/RemoteVehicle.h"

#include "base/FrameTimer.h"
#include "control/camera/Camera.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "traffic/DrivingAI.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleFlags.h"
#include "vehicles/automobile/Automobile.h"
#include "world/WorldGrid.h"

#include <cmath>

namespace {

// GivePlayer builds the vehicle, stands it on the ground, readies its driving state, adds it to
// the world and stores it in the current player's remoteVehicle. End starts from that same
// reference, and does nothing when it is empty. It turns the vehicle into ordinary traffic and
// fills in player.remoteEnd, a timed record from which the return to the player can be carried on
// after the call.
constexpr float kGroundProbeHeight = 2.0f;
constexpr float kRemoteCruiseSpeed = 9.0f;

void PlaceOnGround(CVehicle& vehicle, const CVector& position, float heading) {
    // The probe starts 2 units above the wanted spot, so a position at or slightly under the
    // surface still finds it: for z = 10 the search goes down from 12.
    const float ground = CWorldGrid::GroundHeightBelow({position.x, position.y, position.z + kGroundProbeHeight});
    const float height = vehicle.HeightAboveBase();
    // Heading 0 faces along +y with the right side along +x; a heading of pi/2 faces along -x. The
    // up axis stays vertical, so the vehicle starts level even on a slope.
    vehicle.matrix.right = {std::cos(heading), std::sin(heading), 0.0f};
    vehicle.matrix.forward = {-std::sin(heading), std::cos(heading), 0.0f};
    vehicle.matrix.up = {0.0f, 0.0f, 1.0f};
    vehicle.SetPosition({position.x, position.y, ground + height});
}

void StartDriving(CVehicle& vehicle) {
    CDrivingAI::StartRouteFromNearestNode(vehicle);
    CDrivingAI& ai = vehicle.drivingAI;
    ai.mission = eDrivingMission::None;
    ai.tempAction = eTempAction::None;
    ai.style = eDrivingStyle::Careful;
    ai.currentSpeed = kRemoteCruiseSpeed;
    ai.cruiseSpeed = static_cast<int8_t>(kRemoteCruiseSpeed);
    ai.incomingLane = 0;
    ai.outgoingLane = 0;
    vehicle.vehicleFlags.Set(VehicleFlag::EngineOn);
}

void PointCamera(CVehicle& vehicle) {
    const eHandlingClass kind = vehicle.GetHandlingClass();
    if (kind == eHandlingClass::Plane || kind == eHandlingClass::Heli) {
        gCamera.SetTarget(&vehicle, eCamMode::FollowVehicle, eCamTransition::Blend, eCamRequester::Script);
        gCamera.SetScriptZoom(0);
    } else {
        gCamera.SetTarget(&vehicle, eCamMode::FixedDistanceVehicle, eCamTransition::Blend, eCamRequester::Script);
    }
}

} // namespace

CVehicle* CRemoteVehicle::GivePlayer(int model, const CVector& position, float heading) {
    CVehicle* vehicle = new CAutomobile(model, eVehicleCreationType::Mission);
    if (vehicle == nullptr) {
        return nullptr;
    }
    PlaceOnGround(*vehicle, position, heading);
    vehicle->status = EntityStatus::RemoteControlled;
    vehicle->vehicleFlags.Set(VehicleFlag::KeptByScript);
    StartDriving(*vehicle);
    // The vehicle enters the grid after it has been placed, so it is filed under its real position
    // and not under the one it was constructed with.
    CWorldGrid::AddEntity(vehicle);
    CPlayerInfo& player = GetCurrentPlayerInfo();
    if (player.ped != nullptr) {
        if (CVehicle* own = player.ped->OccupiedVehicle()) {
            own->status = EntityStatus::PlayerDisabled;
        }
    }
    player.remoteVehicle = vehicle;
    PointCamera(*vehicle);
    return vehicle;
}

void CRemoteVehicle::End(bool blownUp) {
    CPlayerInfo& player = GetCurrentPlayerInfo();
    CVehicle* vehicle = player.remoteVehicle.Get();
    if (vehicle == nullptr) {
        return;
    }
    // The change to Random below also guards the two counters: a second End for the same vehicle
    // fails this test and does not move the count again.
    if (vehicle->creationType == eVehicleCreationType::Mission) {
        // A wreck keeps its status; marking it Abandoned would make it look like a usable car.
        if (vehicle->status != EntityStatus::Wrecked) {
            vehicle->status = EntityStatus::Abandoned;
        }
        vehicle->creationType = eVehicleCreationType::Random;
        --CTrafficManager::numMissionCars;
        ++CTrafficManager::numRandomCars;
    }
    vehicle->vehicleFlags.Clear(VehicleFlag::KeptByScript);
    player.remoteEnd.startTime = CFrameTimer::gameTime;
    player.remoteEnd.running = true;
    player.remoteEnd.blownUp = blownUp;
    player.remoteEnd.restoresCamera = true;
}

void GameTiming_ClearMode() {
    CRemoteVehicle::gameTimingMode = 0;
}

void GameTiming_ClearFixedStep() {
    CRemoteVehicle::fixedStepMode = 0;
}
