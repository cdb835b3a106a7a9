#pragma once

#include <array>
#include <cstdint>

class CVehicle;
struct CPopulationInfo;
enum class eVehicleClass : uint8_t;

/// Keeps the roads filled with traffic.
class CTrafficManager {
public:
    static constexpr int kNumVehicleClasses = 11;

    static void Init();
    /// For a new game: the density and the counters only.
    static void Reinit();
    /// Counts a vehicle in or out under its creation type.
    static void OnCarRemoved(const CVehicle& vehicle, bool removing);
    static void UpdateSpawning();
    static void CullFarCars();
    static void KeepPoolSlotsFree();

    /// Lets the model appear as random traffic of its class.
    static void AddModelToClassList(int modelIndex, eVehicleClass vehicleClass);
    /// Takes the vehicle off the list of those that the player has lately driven.
    static void ForgetPlayerVehicle(CVehicle* vehicle);

    /// Any model of the class, loaded or not; -1 when it has none.
    static int PickModelFromClassList(eVehicleClass vehicleClass);
    /// A class of land vehicles, by its share of the zone's traffic.
    static eVehicleClass PickCarClassWeighted(const CPopulationInfo& population);
    // A class's group holds those of its models that are loaded.
    static void AddModelToGroup(int modelIndex, eVehicleClass vehicleClass, int weight);
    static void RemoveModelFromGroup(int modelIndex, eVehicleClass vehicleClass);
    /// May delete the vehicle.
    static void CullOne(CVehicle& vehicle);
    /// The last two vehicles that the player has driven are not cleared away.
    static void RememberPlayerVehicle(CVehicle* vehicle);
    static bool IsRememberedPlayerVehicle(const CVehicle* vehicle);

    /// How often a model of each group has been asked for: the demand that the streamer answers.
    static inline std::array<int32_t, kNumVehicleClasses> pickCounters = {};
    // The vehicles in existence, by creation type.
    static inline int32_t numRandomCars = 0;
    static inline int32_t numMissionCars = 0;
    static inline int32_t numParkedCars = 0;
    static inline int32_t numPermanentVehicles = 0;
    static inline int32_t numPursuers = 0;
    static inline int32_t numAmbulancesOnDuty = 0;
    static inline int32_t numFireEnginesOnDuty = 0;
    static inline float densityMultiplier = 1.0f; ///< Set by the script and the cutscenes.
};
