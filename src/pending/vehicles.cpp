/*
 * Constructs boats and helicopters with their vehicle type and model index, and gives their other
 * behaviour bodies that do nothing or return a fixed answer. The helicopter tests report no hit,
 * and the functions that would hand back an object return null.
 */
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

void CBoat::ApplyWaterResistance() {}

void CBoat::DrawWaterMask() {}

void CBoat::AddWakePoint(const CVector&) {}

std::array<CBoat*, CBoat::kMaxWakeBoats> CBoat::FindWakeBoats() {
    // Value-initialised, so all `kMaxWakeBoats` entries are null and a caller has to test each
    // before use.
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

// The non-const vector is left as it was, so its content means nothing after a false result.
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

CBoat::CBoat(int model, eVehicleCreationType creation) : CVehicle(eVehicleType::Boat, creation) {
    // Stored directly, because `SetModelIndex` has an empty body and would leave the index unset.
    // The field is 16 bits wide, so a model number above 32767 would not survive the cast.
    modelIndex = static_cast<int16_t>(model);
}

CHeli::CHeli(int model, eVehicleCreationType creation) : CVehicle(eVehicleType::Heli, creation) {
    modelIndex = static_cast<int16_t>(model);
}

void CBoat::SetModelIndex(int) {}

void CBoat::Teleport(CVector) {}

// The output vector is not written; the caller keeps whatever it held.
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

