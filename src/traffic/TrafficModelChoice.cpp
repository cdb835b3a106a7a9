// Which model a new traffic vehicle is, and who sits in the service vehicles.

#include "base/Random.h"
#include "peds/GangTable.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/VehicleModelInfo.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficSpawnSupport.h"
#include "vehicles/Vehicle.h"
#include "world/ZoneTable.h"
#include "world/collision/CollisionModel.h"

namespace {

// Chooses the model of a new traffic vehicle and seats the crews of service vehicles.
// PickSpawnModel repeats TryModel, which makes one draw for police, gangs or an ordinary class,
// until a loaded model turns up. Police models depend on the player's wanted state, read afresh
// for each pick. The crew functions work on a vehicle that already exists, and the `traffic`
// helpers answer questions about a model from its number.
constexpr int kPickRange = 1000; ///< The zone's thresholds are out of this.
constexpr int kModelTries = 10;
constexpr int32_t kTwoThirds = 1431655766; ///< Of the random range.
constexpr int kPassengerSeat = 0;
constexpr int kRearSeat = 1;
constexpr int kOtherRearSeat = 2;

bool IsLoaded(int model) {
    return traffic::IsModelLoaded(model);
}

const CWantedState* Wanted() {
    const CPlayerPed* player = GetCurrentPlayerPed();
    return player != nullptr ? &player->wanted : nullptr;
}

/// The model of this try, and its class; -1 when none was found.
int TryModel(const CPopulationInfo& population, eSpawnClass& spawnClass) {
    // One draw is held against rising thresholds, and the first one above it wins. With 20 for
    // police and 50 for the first gang, a draw of 35 picks that gang, class 12. A threshold no
    // higher than those before it gives its gang no share.
    const int drawn = Random_Scaled(kPickRange);
    if (drawn < population.copCarThreshold) {
        spawnClass = eSpawnClass::Police;
        return CTrafficManager::PickPoliceModel();
    }
    for (size_t gang = 0; gang < CPopulationInfo::kNumGangs; ++gang) {
        if (drawn < population.gangCarThresholds[gang]) {
            spawnClass = static_cast<eSpawnClass>(static_cast<int>(eSpawnClass::FirstGang) + static_cast<int>(gang));
            const CGang& record = CGangTable::gangs[gang];
            // Both ped models must be loaded before the gang's car is offered. Whether the car
            // itself is loaded is left to PickSpawnModel.
            const bool crewLoaded = record.pedModels[0] >= 0 && record.pedModels[1] >= 0 &&
                                    IsLoaded(record.pedModels[0]) && IsLoaded(record.pedModels[1]);
            return crewLoaded ? record.carModel : -1;
        }
    }
    const eVehicleClass group = CTrafficManager::PickCarClassWeighted(population);
    // The cast relies on both enums numbering the ordinary classes alike.
    spawnClass = static_cast<eSpawnClass>(group);
    return CTrafficManager::PickModelFromGroup(group);
}

void SeatCrew(CVehicle& vehicle, std::initializer_list<int> seats) {
    vehicle.CreateDriver();
    for (const int seat : seats) {
        vehicle.CreatePassenger(seat);
    }
}

} // namespace

// Until the streamer is initialised, a model counts as loaded as soon as it has a model info.
bool traffic::IsModelLoaded(int model) {
    return CModelInfoStore::Get(model) != nullptr &&
           (!CResourceStreamer::IsInitialised() || CResourceStreamer::IsLoaded(model));
}

bool traffic::HasCollisionModel(int model) {
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    return info != nullptr && info->GetColModel() != nullptr;
}

// A model without collision is refused, as is one whose bounding sphere exceeds the limit; a
// radius equal to the limit passes.
bool traffic::IsModelUsable(int model) {
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    const CCollisionModel* col = info != nullptr ? info->GetColModel() : nullptr;
    return col != nullptr && col->boundingSphere.radius <= kMaxTrafficModelRadius;
}

// 0 also stands for a model that is unknown or has no collision; HasCollisionModel tells these
// apart from a real radius.
float traffic::ModelBoundRadius(int model) {
    const CBaseModelInfo* info = CModelInfoStore::Get(model);
    const CCollisionModel* col = info != nullptr ? info->GetColModel() : nullptr;
    return col != nullptr ? col->boundingSphere.radius : 0.0f;
}

int traffic::VanAnimFile() {
    return CAnimStore::GetFileIndex("van");
}

// Each stronger choice needs its vehicles and its crew model loaded; otherwise the tests run on
// and end at the plain police car. That fallback is returned without a check that it is loaded.
int CTrafficManager::PickPoliceModel() {
    const CWantedState* wanted = Wanted();
    if (wanted == nullptr) {
        return FixedModel::PoliceCar;
    }
    if (wanted->IsLevel4() && IsLoaded(FixedModel::TacticalVan) && IsLoaded(FixedModel::TacticalCop)) {
        // About two picks in three are police cars, the third a van.
        return Random_Next() < kTwoThirds ? FixedModel::PoliceCar : FixedModel::TacticalVan;
    }
    if (wanted->IsLevel5() && IsLoaded(FixedModel::AgentCar) && IsLoaded(FixedModel::FederalAgent)) {
        return FixedModel::AgentCar;
    }
    if (wanted->IsLevel6() && IsLoaded(FixedModel::Tank) && IsLoaded(FixedModel::ArmyTruck) &&
        IsLoaded(FixedModel::Soldier)) {
        return (Random_Next() & 1) != 0 ? FixedModel::ArmyTruck : FixedModel::Tank;
    }
    return FixedModel::PoliceCar;
}

// `spawnClass` is written by every try, so after a result of -1 it still names the class of the
// last one.
int CTrafficManager::PickSpawnModel(const CPopulationInfo& population, eSpawnClass& spawnClass) {
    int model = -1;
    for (int attempt = 0; attempt < kModelTries; ++attempt) {
        model = TryModel(population, spawnClass);
        // The last try keeps what it found, loaded or not; the spawn makes only a loaded model.
        if (model >= 0 && IsLoaded(model)) {
            break;
        }
    }
    // Size is judged only after the loop: a loaded model that is too large ends the tries and
    // gives -1 instead of another draw.
    return model >= 0 && traffic::IsModelUsable(model) ? model : -1;
}

void CTrafficManager::CreateServiceCrew(CVehicle& vehicle) {
    if (vehicle.stateFlags.Test(VehicleStateFlag::CrewCreated)) {
        return;
    }
    // Set before the model is looked at, so a second call adds nobody, and a model without a case
    // below is marked too.
    vehicle.stateFlags.Set(VehicleStateFlag::CrewCreated);
    const CWantedState* wanted = Wanted();
    switch (vehicle.modelIndex) {
    case FixedModel::PoliceCar:
    case FixedModel::Tank:
    case FixedModel::ArmyTruck:
        vehicle.CreateDriver();
        // A partner joins from wanted level 2 upwards; without a player the driver is alone.
        if (wanted != nullptr && wanted->level >= 2) {
            vehicle.CreatePassenger(kPassengerSeat);
        }
        break;
    case FixedModel::AgentCar:
    case FixedModel::TacticalVan:
        SeatCrew(vehicle, {kPassengerSeat, kRearSeat, kOtherRearSeat});
        break;
    case FixedModel::PoliceBoat:
        vehicle.CreateDriver();
        break;
    default:
        break;
    }
}

// Unlike CreateServiceCrew, this and CreateFireCrew do not consult CrewCreated, so calling them
// once per vehicle is up to the caller.
void CTrafficManager::CreateAmbulanceCrew(CVehicle& vehicle) {
    SeatCrew(vehicle, {kRearSeat});
}

void CTrafficManager::CreateFireCrew(CVehicle& vehicle) {
    SeatCrew(vehicle, {kPassengerSeat});
}
