/*
 * Fills the surroundings of the player with cars, walkers and crates, and later counts how many of
 * them still exist and move. Candidate spots come from the road graph's nodes, set to ground
 * height; the nearest free ones are picked, and an entity is made on each by the steps of the
 * script's commands. One list of taken spots runs through all three kinds, so that later ones keep
 * clear of earlier ones. Only the handles are kept, and the census looks each of them up again,
 * since an entity may have gone in the meantime.
 */
#include "Street.h"

#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "peds/Ped.h"
#include "peds/PedRecords.h"
#include "peds/player/PlayerInfo.h"
#include "peds/population/PedPopulation.h"
#include "script/ScriptRecords.h"
#include "script/ScriptThread.h"
#include "script/commands/Spawning.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "traffic/DrivingAI.h"
#include "traffic/RoadGraph.h"
#include "traffic/TrafficManager.h"
#include "vehicles/Vehicle.h"
#include "vehicles/automobile/Automobile.h"
#include "world/Pools.h"
#include "world/WorldGrid.h"
#include "world/ZoneTable.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace bench {
namespace {

constexpr const char* kCrateModel = "fish_crate";

// Spacing in world units, so that no new entity stands in another (placing one clears its spot).
constexpr float kCarSpacing = 9.0f;
constexpr float kPedSpacing = 2.0f;
constexpr float kCrateSpacing = 1.5f;
/// Crates stand beside the footpath, clear of its walkers.
constexpr float kCrateOffset = 1.5f;
// Measured from the player's position, beyond the spacing: a walker needs only 2 units to its
// neighbours, but more than 4 to the player.
constexpr float kClearOfPlayer = 4.0f;
constexpr float kCrateDrop = 0.5f;
/// What the script's car commands give a new car, in its driving AI's speed unit.
constexpr int8_t kCruiseSpeed = 9;
constexpr float kNewPedLift = 1.0f;
/// What the random population and traffic left around the player is cleared from this far, so that the pools have
/// room for the street.
constexpr float kClearRadius = 400.0f;

// Per 1/50 s step.
constexpr float kMovingCarSpeed = 0.02f;
// As with the other two limits, a speed for each step: 0.01 units a step is half a unit a second
// at 50 steps a second.
constexpr float kMovingPedSpeed = 0.01f;
constexpr float kMovingObjectSpeed = 0.005f;

/// Spots from the list, nearest to `centre` first, none nearer than `spacing` to another or to one of `taken`.
std::vector<CVector> PickSpots(std::vector<CVector> candidates, const CVector& centre, float spacing, size_t count,
                               std::vector<CVector>& taken) {
    // The list is a copy of the caller's, so it can be sorted in place. With the nearest first,
    // the loop may stop as soon as it has enough.
    std::ranges::sort(candidates, {}, [&centre](const CVector& spot) { return Distance2D(spot, centre); });
    std::vector<CVector> picked;
    for (const CVector& spot : candidates) {
        if (picked.size() == count) {
            break;
        }
        // The spacing is that of the kind being placed now, whatever the taken spot holds: a
        // walker may stand 2 units from a car, though cars keep 9 units from each other.
        const bool clear =
            std::ranges::none_of(taken, [&](const CVector& other) { return Distance2D(spot, other) < spacing; });
        if (clear && Distance2D(spot, centre) > kClearOfPlayer) {
            picked.push_back(spot);
            // A spot counts as taken from here on, even if no entity can be made on it later.
            taken.push_back(spot);
        }
    }
    return picked;
}

// Car nodes come first in the graph and the footpath nodes follow. With 30 car nodes among 50,
// cars get 0 to 29 and walkers 30 to 49.
std::vector<int> NodesOf(RoadNetwork network) {
    const CRoadGraphData& data = CRoadGraph::Data();
    const int first = network == RoadNetwork::Cars ? 0 : data.numCarNodes;
    const int last = network == RoadNetwork::Cars ? data.numCarNodes : data.numNodes;
    std::vector<int> nodes;
    for (int node = first; node < last; ++node) {
        nodes.push_back(node);
    }
    return nodes;
}

/// The models that the random population has loaded by now: they are what a street of the city shows.
struct LoadedModels {
    std::vector<int> cars;
    std::vector<std::pair<ePedType, int>> peds;
};

// Reads the models off the vehicles and peds now in the pools, so it has to run while the random
// population is still there.
LoadedModels FindLoadedModels() {
    LoadedModels models;
    for (const CVehicle* vehicle : CPools::VehiclePool->Descending()) {
        const int model = vehicle->modelIndex;
        // Boats and bikes are left out because each model found here is later built as a
        // `CAutomobile`. A car model is listed once, however many cars show it.
        if (vehicle->IsCar() && !CModelInfoStore::IsBoatModel(model) && !CModelInfoStore::IsBikeModel(model) &&
            IsModelReady(model) && std::ranges::find(models.cars, model) == models.cars.end()) {
            models.cars.push_back(model);
        }
    }
    for (const CPed* ped : CPools::PedPool->Descending()) {
        if (!ped->IsPlayer() && ped->createdBy == ePedCreationType::Random &&
            (ped->pedType == ePedType::CivMale || ped->pedType == ePedType::CivFemale) &&
            IsModelReady(ped->modelIndex)) {
            // Unlike the cars, these are not checked for duplicates: a model worn by three
            // passers-by is listed three times and gets three turns when walkers are made. The
            // type stays paired with its model, as both are needed to make the ped.
            models.peds.emplace_back(ped->pedType, ped->modelIndex);
        }
    }
    // The models are later chosen by a remainder of the list's size, which an empty list would
    // turn into a division by zero.
    if (models.cars.empty() || models.peds.empty()) {
        throw std::runtime_error("the street has no loaded car or ped model to copy");
    }
    return models;
}

// What CreateVehicle, SetVehicleHeading, VehicleGotoCoordinates and VehicleWanderRandomly do, in that order.
int32_t MakeCruisingCar(const CScriptThread& thread, int model, const CVector& spot, float headingDegrees) {
    if (!CVehicle::CanBeBuilt(model)) {
        return kNoScriptHandle;
    }
    // The pools hand out null when they are full.
    auto* car = new CAutomobile(model, eVehicleCreationType::Mission);
    if (car == nullptr) {
        return kNoScriptHandle;
    }
    PlaceNewEntity(thread, *car, RaiseOntoBase(*car, spot));
    // The car first gets the state of a newly created one: abandoned, engine off, no mission. The
    // part after the handle check turns it into a cruising car.
    car->status = EntityStatus::Abandoned;
    car->vehicleFlags.Set(VehicleFlag::KeptByScript);
    car->vehicleFlags.Clear(VehicleFlag::EngineOn);
    car->vehicleFlags.Set(VehicleFlag::TheftReported);
    CDrivingAI& driving = car->drivingAI;
    CDrivingAI::StartRouteFromNearestNode(*car);
    driving.style = eDrivingStyle::Careful;
    driving.incomingLane = 0;
    driving.outgoingLane = 0;
    car->level = static_cast<uint8_t>(CZoneTable::FindLevelAtPoint(car->GetPosition()));
    driving.mission = eDrivingMission::None;
    driving.tempAction = eTempAction::None;
    driving.cruiseSpeed = kCruiseSpeed;
    driving.currentSpeed = kCruiseSpeed;
    const int32_t handle = AddScriptEntity(thread, *car);
    // Without a handle the function returns before the heading, the mission and the engine are
    // set.
    if (handle == kNoScriptHandle) {
        return handle;
    }
    car->SetHeading(DegToRad(headingDegrees));
    car->status = EntityStatus::Physics;
    // The route is started again now that the car has its final heading; the first start came
    // before it was turned.
    CDrivingAI::StartRouteFromNearestNode(*car);
    driving.mission = eDrivingMission::Cruise;
    driving.stuckTimer = CFrameTimer::gameTime;
    car->vehicleFlags.Set(VehicleFlag::EngineOn);
    return handle;
}

// What CreatePed and SetPedWander do.
int32_t MakeWanderingPed(const CScriptThread& thread, ePedType type, int model, const CVector& spot) {
    CPed* ped = NewMissionPed(static_cast<int32_t>(type), model);
    if (ped == nullptr) {
        return kNoScriptHandle;
    }
    PlaceNewEntity(thread, *ped, spot + CVector(0.0f, 0.0f, kNewPedLift));
    const int32_t handle = AddScriptEntity(thread, *ped);
    // Only a ped that got its handle is sent wandering.
    if (handle != kNoScriptHandle) {
        ped->ResetToNoState();
        ped->StartWandering(Random_Below(kNumWanderDirections - 1));
    }
    return handle;
}

// What CreateObject does, a little above the ground so that it settles.
int32_t MakeCrate(const CScriptThread& thread, int model, CVector spot) {
    auto* crate = new CObject(model, false);
    if (crate == nullptr) {
        return kNoScriptHandle;
    }
    crate->ownerKind = ObjectOwnerKind::System;
    // The lift is added before the crate is raised onto its base, so the crate starts with its
    // underside about half a unit above the ground and falls.
    spot.z += kCrateDrop;
    PlaceNewEntity(thread, *crate, RaiseOntoBase(*crate, spot));
    return AddScriptEntity(thread, *crate);
}

CVector OnGround(CVector spot) {
    spot.z = CWorldGrid::GroundHeightAt(spot.x, spot.y);
    return spot;
}

/// The lanes' points, each with its node in `w`.
std::vector<CVector> CarSpots() {
    std::vector<CVector> spots;
    for (const int node : NodesOf(RoadNetwork::Cars)) {
        spots.push_back(OnGround(CRoadGraph::NodeLanePosition(node)));
        // The spots are sorted and filtered later, so a node's index could not be told from its
        // place in the list. A float holds whole numbers exactly up to 16,777,216.
        spots.back().w = static_cast<float>(node);
    }
    return spots;
}

// The offset is added before the ground height is looked up, so a crate beside the path gets the
// height of its own spot and not that of the node.
std::vector<CVector> FootpathSpots(const CVector& offset) {
    std::vector<CVector> spots;
    for (const int node : NodesOf(RoadNetwork::Peds)) {
        spots.push_back(OnGround(CRoadGraph::NodePosition(node) + offset));
    }
    return spots;
}

void AddCars(const CScriptThread& thread, const LoadedModels& models, const CVector& centre, int count,
             std::vector<CVector>& taken, Street& street) {
    for (const CVector& spot : PickSpots(CarSpots(), centre, kCarSpacing, count, taken)) {
        const int node = static_cast<int>(spot.w);
        // The turn depends on the cars made so far: with 3 models the first four cars take models
        // 0, 1, 2 and 0. A car that could not be made does not use up a turn.
        const int model = models.cars[street.cars.size() % models.cars.size()];
        CVector ground = spot;
        // The node's index has been read, and must not travel on as part of the position.
        ground.w = 0.0f;
        const int32_t handle = MakeCruisingCar(thread, model, ground, CRoadGraph::FirstLinkHeading(node));
        if (handle != kNoScriptHandle) {
            street.cars.push_back(handle);
        }
    }
}

void AddPeds(const CScriptThread& thread, const LoadedModels& models, const CVector& centre, int count,
             std::vector<CVector>& taken, Street& street) {
    for (const CVector& spot : PickSpots(FootpathSpots({}), centre, kPedSpacing, count, taken)) {
        const auto& [type, model] = models.peds[street.peds.size() % models.peds.size()];
        const int32_t handle = MakeWanderingPed(thread, type, model, spot);
        if (handle != kNoScriptHandle) {
            street.peds.push_back(handle);
        }
    }
}

void AddCrates(const CScriptThread& thread, const CVector& centre, int count, std::vector<CVector>& taken,
               Street& street) {
    int model = -1;
    if (CModelInfoStore::FindByName(kCrateModel, &model) == nullptr) {
        throw std::runtime_error("the sample city has no crate model");
    }
    // Each side of the footpath nodes is tried in turn, and a later side is asked only for what is
    // still missing. If 100 are wanted and the first side yields 60, the second is asked for 40;
    // once nothing is missing, the remaining sides pick no spots.
    for (const CVector& offset : {CVector(kCrateOffset, 0.0f, 0.0f), CVector(-kCrateOffset, 0.0f, 0.0f),
                                  CVector(0.0f, kCrateOffset, 0.0f), CVector(0.0f, -kCrateOffset, 0.0f)}) {
        const int missing = count - static_cast<int>(street.objects.size());
        for (const CVector& spot : PickSpots(FootpathSpots(offset), centre, kCrateSpacing, missing, taken)) {
            const int32_t handle = MakeCrate(thread, model, spot);
            if (handle != kNoScriptHandle) {
                street.objects.push_back(handle);
            }
        }
    }
}

} // namespace

Street FillStreetAroundPlayer(const StreetPopulation& wanted) {
    // This must come before the area is cleared, which would take away the vehicles and peds that
    // the models are read from.
    const LoadedModels models = FindLoadedModels();
    // The script's density commands: nothing random joins the street from here on.
    CPedPopulation::densityMultiplier = 0.0f;
    CTrafficManager::densityMultiplier = 0.0f;
    const CVector centre = GetCurrentPlayerPosition();
    CWorldGrid::ClearArea(centre, kClearRadius, false);

    const CScriptThread thread;
    // The player's own spot is the first one taken, so cars keep their full 9 units from it as
    // well.
    std::vector<CVector> taken = {centre};
    Street street;
    AddCars(thread, models, centre, wanted.cars, taken, street);
    AddPeds(thread, models, centre, wanted.peds, taken, street);
    AddCrates(thread, centre, wanted.objects, taken, street);
    return street;
}

StreetCensus TakeCensus(const Street& street) {
    StreetCensus census;
    for (const int32_t handle : street.cars) {
        if (const CVehicle* car = CPools::GetVehicleFromHandle(handle)) {
            ++census.cars;
            census.carsMoving += car->moveSpeed.Length() > kMovingCarSpeed ? 1 : 0;
        }
    }
    // Whatever else uses the pool is the rest: with 60 vehicles in use and 48 of the street's cars
    // found, 12 are others.
    census.otherVehicles = CPools::VehiclePool->CountUsed() - census.cars;
    for (const int32_t handle : street.peds) {
        if (const CPed* ped = CPools::GetPedFromHandle(handle)) {
            ++census.peds;
            census.pedsMoving += ped->moveSpeed.Length() > kMovingPedSpeed ? 1 : 0;
        }
    }
    // The player is not counted.
    census.otherPeds = CPools::PedPool->CountUsed() - census.peds - 1;
    for (const int32_t handle : street.objects) {
        if (const CObject* crate = CPools::GetObjectFromHandle(handle)) {
            ++census.objects;
            census.objectsMoving += crate->moveSpeed.Length() > kMovingObjectSpeed ? 1 : 0;
        }
    }
    return census;
}

} // namespace bench
