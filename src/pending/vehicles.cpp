#include "vehicles/Boat.h"
#include "vehicles/BuoyancyProbe.h"
#include "vehicles/Ferry.h"
#include "vehicles/GearBox.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/Heli.h"
#include "vehicles/Plane.h"
#include "vehicles/Train.h"
#include "vehicles/Vehicle.h"
#include "vehicles/VehicleDamageState.h"
#include "vehicles/VehicleDoor.h"
#include "vehicles/WheeledVehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "vehicles/bike/Bike.h"

void CBike::SetupSuspensionLines() {}

void CBike::ProcessBuoyancy() {}

void CBike::CalculateLeanMatrix() {}

void CBike::AddWheelDirt(const CCollisionContact&) {}

void CBike::AddDamageSmoke() {}

CVector CBike::GetUprightSeatPoint(const CVector&, const CVector&) const {
    return {};
}

CPed* CBike::ThrowOffRider(WeaponType, HitQuadrant, CPed*, bool) {
    return nullptr;
}

void CBike::ApplyCollisionDamage(float) {}

void CBoat::ApplyWaterResistance() {}

void CBoat::DrawWaterMask() {}

void CBoat::AddWakePoint(const CVector&) {}

std::array<CBoat*, CBoat::kMaxWakeBoats> CBoat::FindWakeBoats() {
    return {};
}

void CHeli::InitHelis() {}

void CHeli::UpdateHelis() {}

void CHeli::RenderAllLights() {}

CHeli* CHeli::GenerateHeli() {
    return nullptr;
}

bool CHeli::TestExplosionHitsHelis(const CVector&) {
    return false;
}

bool CHeli::TestLineHitsHelis(const CVector&, const CVector&, CVector&, int32_t) {
    return false;
}

bool CHeli::TestShotHitsPilot(const CVector&, const CVector&) {
    return false;
}

void CHeli::DrawLights() {}

bool CHeli::TryDropRope() {
    return false;
}

CObject* CHeli::SpawnFlyingPart(int) {
    return nullptr;
}

CBike::CBike(int model, eVehicleCreationType creation) : CWheeledVehicle(eVehicleType::Bike, creation) {
    modelIndex = static_cast<int16_t>(model);
}

CBoat::CBoat(int model, eVehicleCreationType creation) : CVehicle(eVehicleType::Boat, creation) {
    modelIndex = static_cast<int16_t>(model);
}

CHeli::CHeli(int model, eVehicleCreationType creation) : CVehicle(eVehicleType::Heli, creation) {
    modelIndex = static_cast<int16_t>(model);
}

void CBike::SetModelIndex(int) {}

void CBike::Teleport(CVector) {}

void CBike::UpdateControl() {}

void CBike::ProcessPlayerControls(int) {}

int CBike::CollideWithEntity(CEntity&, CContactBuffer&) {
    return 0;
}

bool CBike::BuildWheelCollisionModel(CCollisionModel&) {
    return false;
}

void CBike::UpdateRandomHorn() {}

void CBike::BeforeDraw() {}

void CBike::Draw() {}

bool CBike::HasComponent(int) const {
    return false;
}

void CBike::GetComponentWorldPosition(int, CVector&) const {}

void CBike::SetComponentRotation(int, const CVector&) {}

bool CBike::CanExitThroughDoor(eVehicleDoorId, const CVector*) {
    return false;
}

void CBike::BurstTyre(int, bool) {}

void CBike::BlowUp(CEntity*) {}

void CBike::Fix() {}

void CBoat::SetModelIndex(int) {}

void CBoat::Teleport(CVector) {}

void CBoat::GetComponentWorldPosition(int, CVector&) const {}

void CBoat::UpdateControl() {}

void CBoat::ProcessPlayerControls(int) {}

void CBoat::BlowUp(CEntity*) {}

void CBoat::BeforeDraw() {}

void CBoat::Draw() {}

void CHeli::SetModelIndex(int) {}

void CHeli::UpdateControl() {}

void CHeli::BeforeDraw() {}

void CHeli::Draw() {}

