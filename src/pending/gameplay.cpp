/*
 * Gameplay services answer with fixed results and keep no state: no rampage runs, no taxi ride is
 * on, no payphone or remote vehicle is handed out and no pickup is made. Init, Update and the
 * drawing calls have no effect, so their order does not matter.
 */
#include "gameplay/CarCranes.h"
#include "gameplay/Fires.h"
#include "gameplay/GameEventList.h"
#include "gameplay/MissionHudCounters.h"
#include "gameplay/MissionTaxiRide.h"
#include "gameplay/Payphones.h"
#include "gameplay/PlayerRespawnLogic.h"
#include "gameplay/Rampage.h"
#include "gameplay/RemoteVehicle.h"
#include "gameplay/RespawnPoints.h"
#include "gameplay/Ropes.h"
#include "gameplay/garages/GarageSystem.h"
#include "gameplay/pickups/PickupSystem.h"
#include "gameplay/weapons/ExplosionList.h"
#include "gameplay/weapons/ProjectileList.h"
#include "gameplay/weapons/TargetMarker.h"
#include "gameplay/weapons/WeaponData.h"
#include "gameplay/weapons/WeaponSlot.h"

void CPickupSystem::DropMoney(const CVector&, int) {}

void CPickupSystem::RemoveInRadius(const CVector&, float) {}

void CPickupSystem::PreRenderGlow(CObject&) {}

void CPickupSystem::GlowPackage(CObject&) {}

void CRampage::Abort() {}

void CPickupSystem::GlowMoneyObject(CObject&) {}

void CPickupSystem::GlowBarrelObject(CObject&) {}

void CRampage::RegisterVehicleKill(CVehicle&) {}

// Null for every index, including the one that FindNearestFree returns, so the result must be
// tested before use.
CPayphone* CPayphones::Get(int) {
    return nullptr;
}

void CMissionHudCounters::PrepareStrings() {}

void CMissionTaxiRide::Disarm() {}

void CMissionTaxiRide::Init() {}

void CMissionTaxiRide::Abort() {}

void CPayphones::BindToBuildings() {}

void CPayphones::Update() {}

// With false, ReviewDeadBody uses the longer time of 30000 ms before a body fades.
bool CRampage::IsRunning() {
    return false;
}

void CPickupSystem::Init() {}

void CPickupSystem::UpdateAll() {}

void CPickupSystem::DrawMessages() {}

void CPlayerRespawnLogic::Update() {}

void CPlayerRespawnLogic::AdvanceGameClock(int) {}

int32_t CRampage::GetWeaponNumber() {
    return 0;
}

void CRampage::Init() {}

// The empty braces give 0 for an int, so a caller that looks for a negative result will not see
// one.
int CPayphones::FindNearestFree(const CVector&) {
    return {};
}

void CRampage::Update() {}

void CRampage::DrawHud() {}

void GameTiming_ClearMode() {}

void GameTiming_ClearFixedStep() {}

void CRespawnPoints::AddHospital(const CVector&, float) {}

void CRespawnPoints::AddPolice(const CVector&, float) {}

void CRespawnPoints::Init() {}

void CRopes::Initialise() {}

void CRopes::Update() {}

void CRopes::Render() {}

bool CMissionTaxiRide::IsRideTaxi(const CVehicle&) {
    return false;
}

// No vehicle is created for any model, and the player keeps what he has.
CVehicle* CRemoteVehicle::GivePlayer(int, const CVector&, float) {
    return nullptr;
}

void CRemoteVehicle::End(bool) {}

void CPickupSystem::DropPedMoney(CPed&) {}

void CPickupSystem::DropPedWeapons(CPed&) {}

void CRampage::RegisterPedKill(CPed&, WeaponType, bool) {}

// On false the output vector is not written, so it holds whatever the caller put there.
bool CRopes::GetPointAlongRope(size_t, float, CVector&) {
    return false;
}

void CMissionHudCounters::Init() {}

void CMissionHudCounters::TickClock() {}

void CPickupSystem::RemoveEmptyWeaponPickups(int) {}

// A request yields -1 whatever its arguments, so no caller receives an index from 0 up.
int32_t CPickupSystem::GeneratePickup(const CVector&, int, uint8_t, uint32_t, uint32_t, bool, const char*) {
    return -1;
}
