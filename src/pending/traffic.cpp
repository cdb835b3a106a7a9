#include "traffic/AccidentList.h"
#include "traffic/DrivingAI.h"
#include "traffic/LiftBridge.h"
#include "traffic/PoliceRoadblocks.h"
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

CAccident* CAccidentList::ClosestUnattended(const CVector&, float&) {
    return nullptr;
}

void CDrivingAI::ResetTimers(CVehicle&) {}

bool CRoadGraph::IsLinkCrossing(const CRoadGraphNode&, const CRoadGraphNode&) {
    return false;
}

CVector CRoadGraph::NodeLanePosition(int) {
    return {};
}

void CDrivingAI::ClearWayForSiren(CVehicle&) {}

void CDrivingAI::StartRouteFromNearestNode(CVehicle&) {}

int CRoadGraph::FindRoute(RoadNetwork, const CVector&, int, const CVector&, std::span<const CRoadGraphNode*>, float) {
    return {};
}

void CDrivingAI::PlanNextNodes(CVehicle&) {}

int CDrivingAI::SetRouteToPoint(CVehicle&, const CVector&) {
    return 1;
}

void CDrivingAI::UpdateSteering(CVehicle&) {}

void CDrivingAI::ProcessPhysicsControl(CVehicle&) {}

void CDrivingAI::WarnPedsAhead(CVehicle&) {}

void CTrafficManager::AddModelToClassList(int, eVehicleClass) {}

int CRoadGraph::FindNearestNode(const CVector&, RoadNetwork, float, const RoadNodeFilter&) {
    return -1;
}

CVector CRoadGraph::NodePosition(int) {
    return {};
}

void CTrafficLightControl::DrawLightHeads(CEntity&) {}

bool CDrivingAI::IsOnLightControlledLink(const CVehicle&) {
    return false;
}

void CTrafficManager::ForgetPlayerVehicle(CVehicle*) {}

void CAccidentList::Update() {}

bool CLiftBridge::IsNotDown() {
    return false;
}

void CLiftBridge::Init() {}

void CLiftBridge::Update() {}

void CLiftBridge::SetState(LiftBridgeState) {}

void CPoliceRoadblocks::ClearScriptBlocks() {}

void CPoliceRoadblocks::Init() {}

void CPoliceRoadblocks::Update() {}

void CVehicleGenerators::Reset() {}

void CVehicleGenerators::Update() {}

void CRoadGraph::Init() {}

void CRoadGraph::AllocSegmentDefs(int) {}

void CRoadGraph::BuildRuntimeGraph() {}

void CTrafficLightControl::FlagLightControlledLinks() {}

bool CRoadGraph::IsLinkLightControlled(const CRoadGraphNode&, const CRoadGraphNode&) {
    return false;
}

void CTrafficManager::Init() {}

void CTrafficManager::Reinit() {}

void CTrafficManager::UpdateSpawning() {}

const CRoadGraphNode* CRoadGraph::FirstNeighbour(int) {
    return nullptr;
}

void CTrafficManager::CullFarCars() {}

void CTrafficManager::RememberPlayerVehicle(CVehicle*) {}

void CTrafficManager::KeepPoolSlotsFree() {}

int CTrafficManager::PickModelFromClassList(eVehicleClass) {
    return -1;
}

eVehicleClass CTrafficManager::PickCarClassWeighted(const CPopulationInfo&) {
    return {};
}

void CTrafficManager::AddModelToGroup(int, eVehicleClass, int) {}

bool CTrafficManager::IsRememberedPlayerVehicle(const CVehicle*) {
    return false;
}

void CTrafficManager::CullOne(CVehicle&) {}

void CTrafficManager::RemoveModelFromGroup(int, eVehicleClass) {}

void CRoadGraph::StoreCarSegmentNode(int, int, const RoadSegmentLine&) {}

LightPhase CTrafficLightControl::PhaseFromTimer() {
    return {};
}

void CRoadGraph::StorePedSegmentNode(int, int, const RoadSegmentLine&) {}

void CRoadGraph::StoreDynamicCarSegmentNode(int, const RoadSegmentLine&, bool) {}

void CRoadGraph::StoreDynamicPedSegmentNode(int, const RoadSegmentLine&) {}

bool CRoadGraph::HasModelSegment(int) {
    return false;
}

void CRoadGraph::RegisterRoadPiece(CEntity*) {}

bool CAccidentList::AnyUnattended() {
    return false;
}

bool CLiftBridge::IsDeckModelRising(int) {
    return false;
}

const CRoadGraphNode* CRoadGraph::GetNode(int) {
    return nullptr;
}

CVector CRoadGraph::NodeSpreadPosition(const CRoadGraphNode& node, uint8_t) {
    return node.GetPosition();
}

void CRoadGraph::ChooseLinkByDirection(RoadNetwork, const CVector&, const CRoadGraphNode*&,
                                       const CRoadGraphNode*& chosen, int, uint8_t&) {
    chosen = nullptr;
}

void CTrafficManager::OnCarRemoved(const CVehicle&, bool) {}
