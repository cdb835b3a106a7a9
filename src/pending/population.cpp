#include "peds/Ped.h"
#include "peds/population/PedPopulation.h"
#include "world/WorldGrid.h"

void CPedPopulation::DestroyPed(CPed* ped) {
    CWorldGrid::DestroyEntity(ped);
}

void CPedPopulation::ConvertAllObjectsToDummies() {}

void CPedPopulation::Init() {}

void CPedPopulation::Update(bool) {}

int CPedPopulation::GetGroupModel(int, int) {
    return -1;
}

void CPedPopulation::ChangeTypeCounter(ePedType, bool) {}

CPed* CPedPopulation::SpawnPedInVehicle(CVehicle&, bool) {
    return nullptr;
}

float CPedPopulation::GetSpawnOuterRange() {
    return 0.0f;
}

float CPedPopulation::GetRemovalRange() {
    return 0.0f;
}

CPed* CPedPopulation::SpawnAccidentVictim(const CVector&, CVehicle*) {
    return nullptr;
}
