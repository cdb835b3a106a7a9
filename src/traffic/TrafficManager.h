#pragma once

#include <array>
#include <cstdint>

#include "base/Vector.h"
#include "world/PointerWatch.h"

class CVehicle;
struct CPopulationInfo;
enum class eVehicleClass : uint8_t;

/// What a traffic spawn is: the land groups and boat groups of the object data, then police, gangs and police boats.
enum class eSpawnClass : int32_t {
    Normal = 0,
    PoorFamily = 1,
    RichFamily = 2,
    Executive = 3,
    Worker = 4,
    Big = 5,
    Taxi = 6,
    Moped = 7,
    Motorbike = 8,
    LeisureBoat = 9,
    WorkerBoat = 10,
    Police = 11,
    FirstGang = 12, ///< Gangs 1 to 9 are classes 12 to 20.
    PoliceBoat = 21,
};

inline constexpr int kMaxModelsPerCarClass = 25;

/// Every model of a traffic class, in loading order.
struct CarClassList {
    std::array<int32_t, kMaxModelsPerCarClass> models{}; ///< Model indices.
    int32_t count = 0;                                   ///< Entries in use.
};

/// The loaded models of a traffic class.
struct CarModelGroup {
    std::array<int32_t, kMaxModelsPerCarClass> models{};  ///< Model indices; -1 past the last.
    std::array<int32_t, kMaxModelsPerCarClass> weights{}; ///< Entry i: the sum of the weights of entries 0 to i.
    int32_t count = 0;                                    ///< Entries in use.
};

/// Keeps the roads filled with traffic.
class CTrafficManager {
public:
    static constexpr int kNumVehicleClasses = 11;
    static constexpr int kMaxModelsPerClass = kMaxModelsPerCarClass;
    static constexpr int kNumRecentVehicles = 2;
    static constexpr int32_t kTotalVehicleLimit = 30;
    static constexpr float kBudgetFactor = 0.8f;

    // Life cycle and counters.
    static void Init();
    /// For a restart after a reload: the density, the counters and the pick counters only.
    static void Reinit();
    /// Counts a vehicle in (`removing` false) or out under its creation type.
    static void OnCarRemoved(const CVehicle& vehicle, bool removing);
    static int GetMaxRandomCars();
    static int GetMaxParkedCars();

    // Spawning.
    static void UpdateSpawning();
    static void SpawnTrafficCar();
    /// -1 when no model will do; `spawnClass` receives the class that was picked.
    static int PickSpawnModel(const CPopulationInfo& population, eSpawnClass& spawnClass);
    static int PickPoliceModel();
    static void CreateServiceCrew(CVehicle& vehicle);
    static void CreateAmbulanceCrew(CVehicle& vehicle);
    static void CreateFireCrew(CVehicle& vehicle);

    // Emergency services.
    static void DispatchEmergencyServices();
    static bool DispatchEmergencyVehicle(int model, const CVector& target);

    // Removal.
    static void CullFarCars();
    /// May delete the vehicle.
    static void CullOne(CVehicle& vehicle);
    static void KeepPoolSlotsFree();
    /// Vehicle control never puts a nearly still vehicle to rest in this rectangle.
    static bool IsInNoRestArea(float x, float y);

    // The last two vehicles that the player has driven are not cleared away.
    static void RememberPlayerVehicle(CVehicle* vehicle);
    static void ForgetPlayerVehicle(CVehicle* vehicle);
    static void ClearRecentPlayerVehicles();
    static bool IsRecentPlayerVehicle(const CVehicle* vehicle);

    // Model classes and groups.
    /// Lets the model appear as random traffic of its class; "ignore" and full classes take nothing.
    static void AddModelToClassList(int modelIndex, eVehicleClass vehicleClass);
    /// Any model of the class, loaded or not; -1 when it has none.
    static int PickModelFromClassList(eVehicleClass vehicleClass);
    /// A class of land vehicles, by its share of the zone's traffic.
    static eVehicleClass PickCarClassWeighted(const CPopulationInfo& population);
    // A class's group holds those of its models that are loaded.
    static void AddModelToGroup(int modelIndex, eVehicleClass vehicleClass, int weight);
    static void RemoveModelFromGroup(int modelIndex, eVehicleClass vehicleClass);
    /// A loaded model of the group by weight; -1 when it is empty.
    static int PickModelFromGroup(eVehicleClass vehicleClass);

    static inline std::array<CarClassList, kNumVehicleClasses> classLists{};
    static inline std::array<CarModelGroup, kNumVehicleClasses> groups{};
    /// How often a model of each group has been asked for: the demand that the streamer answers.
    static inline std::array<int32_t, kNumVehicleClasses> pickCounters = {};

    // The vehicles in existence, by creation type.
    static inline int32_t numRandomCars = 0;
    static inline int32_t numMissionCars = 0;
    static inline int32_t numParkedCars = 0;
    static inline int32_t numPermanentVehicles = 0;
    static inline int32_t numPursuers = 0; ///< Random vehicles that are police pursuers.
    static inline int32_t numAmbulancesOnDuty = 0;
    static inline int32_t numFireEnginesOnDuty = 0;

    static inline uint32_t lastAmbulanceDispatch = 0;   ///< Game time, ms.
    static inline uint32_t lastFireEngineDispatch = 0;  ///< Game time, ms.
    static inline uint32_t lastPoliceSpawn = 0;         ///< Game time of the last police car made here, ms.
    static inline uint8_t burstCountdown = 2;           ///< Frames until the burst of spawns after a level start.
    static inline float densityMultiplier = 1.0f;       ///< Set by the script and the cutscenes.
    static inline bool emergencyServicesEnabled = true; ///< The script switches it.

    /// The vehicles that the player used last, and when, in game ms. A destroyed one drops out by itself, so that a
    /// later vehicle in its place is not taken for it.
    static inline std::array<WatchedPtr<CVehicle>, kNumRecentVehicles> recentVehicles{};
    static inline std::array<uint32_t, kNumRecentVehicles> recentVehicleTimes{};
};
