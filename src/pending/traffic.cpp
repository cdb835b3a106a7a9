#include "traffic/DrivingAI.h"
#include "traffic/LiftBridge.h"
#include "traffic/PoliceRoadblocks.h"
#include "traffic/RoadCurve.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficLightControl.h"
#include "traffic/TrafficManager.h"
#include "traffic/VehicleGenerators.h"

void CDrivingAI::Update(CVehicle&) {}

int CDrivingAI::PoliceCruiseSpeed(const CVehicle&) {
    return 0;
}

void CDrivingAI::PoliceCruiseSpeedByDistance(CVehicle&) {}

void CDrivingAI::CheckPursuitEnd(CVehicle&) {}

eDrivingMission CDrivingAI::PursuitMission() {
    return {};
}

eDrivingMission CDrivingAI::PoliceBoatMission() {
    return {};
}

void CDrivingAI::SetFollowTarget(CVehicle&, CEntity*) {}

float CDrivingAI::SetGotoCoords(CVehicle&, const CVector&) {
    return 0.0f;
}

float CDrivingAI::SetGotoCoordsAndLeave(CVehicle&, const CVector&) {
    return 0.0f;
}

void CDrivingAI::MakeOccupantsLeave(CVehicle&) {}

void CDrivingAI::MakeOccupantsFlee(CVehicle&) {}

void CDrivingAI::StampMoveTimer(CVehicle&) {}

void CDrivingAI::ResetTimers(CVehicle&) {}

void CDrivingAI::ClearWayForSiren(CVehicle&) {}

void CDrivingAI::StartRouteFromNearestNode(CVehicle&) {}

void CDrivingAI::PlanNextNodes(CVehicle&) {}

int CDrivingAI::SetRouteToPoint(CVehicle&, const CVector&) {
    return 1;
}

void CDrivingAI::UpdateSteering(CVehicle&) {}

void CDrivingAI::ProcessPhysicsControl(CVehicle&) {}

void CDrivingAI::WarnPedsAhead(CVehicle&) {}

float CRoadCurve::Length(const CVector&, const CVector&, const CVector&, const CVector&) {
    return 0.0f;
}

void CTrafficManager::SpawnTrafficCar() {}

void CTrafficManager::DispatchEmergencyServices() {}
