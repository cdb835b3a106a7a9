#pragma once

#include <array>
#include <cstdint>

#include "peds/PedType.h"

class CDummy;
class CEntity;
class CObject;
class CPed;
class CVehicle;
struct CVector;

inline constexpr int kNumPedGroups = 37;
inline constexpr int kPedGroupSize = 16;

/// The models of each ped group, as the groups file lists them; 0 where a name matched no model.
struct PedGroupTable {
    std::array<std::array<int32_t, kPedGroupSize>, kNumPedGroups> models{};
};

/// How many pedestrians of each kind exist. The counters follow the pool; the totals are taken before a generation.
struct PopulationCounts {
    int32_t maleCivilians = 0;   ///< Civilian men and criminals.
    int32_t femaleCivilians = 0; ///< Civilian women and streetwalkers.
    int32_t cops = 0;
    int32_t emergency = 0; ///< Medics and firemen.
    std::array<int32_t, kNumGangs> gangs = {};
    int32_t extras = 0;            ///< Of ped type 22.
    int32_t trafficPassengers = 0; ///< Made as passengers of random traffic.

    int32_t totalCivilians = 0;
    int32_t totalGangs = 0;
    int32_t total = 0; ///< All of the above less the passengers of random traffic.
};

/// Keeps the streets filled with people, and with the objects that dummies stand for.
class CPedPopulation {
public:
    static void Init();
    /// Reads the groups file into the table.
    static void LoadPedGroups();
    static void Update(bool generate);

    /// Takes the ped out of the world and deletes it.
    static void DestroyPed(CPed* ped);
    static void ConvertAllObjectsToDummies();
    static void ConvertObjectToDummy(CObject* object);
    static void ConvertDummyToObject(CDummy* dummy);
    /// False when a vehicle stands where the dummy's object would be.
    static bool IsDummyPlaceFree(CDummy* dummy);

    /// One of the 16 models of a ped group; -1 for none, and for a group that does not exist.
    static int GetGroupModel(int group, int slot);

    /// Every pedestrian counts itself in when it is made, and out when it is destroyed.
    static void ChangeTypeCounter(ePedType type, bool remove);
    static void UpdateTotals();

    static inline bool pedsArmed = false; ///< A cheat: new civilians carry weapons.

    // Making people.
    /// True when a single pedestrian was made. The radii are of the ring in view and of the ring out of view.
    static bool GeneratePeds(float visibleInner, float visibleOuter, float hiddenInner, float hiddenOuter);
    /// At level start: many generation steps at once.
    static void InitialFill();
    /// A pedestrian of that type in the world; null for a type that is not made here, or a full pool.
    static CPed* SpawnPed(ePedType type, int model, const CVector& position, bool copArgument);
    /// -1 for an empty entry, and for a group that does not exist.
    static int PickModelFromGroup(int group);
    static void PickCouple(int group, int& man, int& woman);
    static void SpawnCouple(ePedType manType, int man, ePedType womanType, int woman, const CVector& position);
    static void SpawnGangGroup(ePedType type, int count, const CVector& position);
    static void SpawnGangCircle(ePedType type, int count, const CVector& position);
    /// Somebody who suits the vehicle, not yet seated; null when the pool is full.
    static CPed* SpawnPedInVehicle(CVehicle& vehicle, bool asDriver);
    /// A dead pedestrian lying at the point, as if the vehicle had hit him; null when none could be made.
    static CPed* SpawnAccidentVictim(const CVector& position, CVehicle* vehicle);
    /// Ground of the kinds that the pedestrians of some stats keep to.
    static bool IsOnWalkableSurface(const CVector& position);

    /// The admirers and the streetwalkers.
    static bool IsModelInSetA(int model);
    static bool IsModelInSetB(int model);
    static bool ReturnsFalse() { return false; }

    // Ranges of the device's tier, in units from the player.
    /// Within it new pedestrians may appear.
    static float GetSpawnOuterRange();
    /// Beyond it from the focus point, ordinary pedestrians are removed.
    static float GetRemovalRange();
    /// Beyond these the pedestrians in vehicles are not drawn.
    static float GetPedDrawRange();
    static float GetPedDrawRangeWide();
    /// The factor by which the player's speed widens every range: 1 to 1.5.
    static float SpeedFactor();

    static inline PopulationCounts counts;
    static inline uint8_t startDelay = 0;         ///< Frames before the first generation; the fill runs at 1 to 0.
    static inline float densityMultiplier = 1.0f; ///< Set by the script and the cutscenes.
    static constexpr int32_t kNoForcedPedType = -1;
    static inline int32_t forcedPedType = kNoForcedPedType; ///< From 1 up, the type of every new ped.
    static inline bool generationSuppressed = false;        ///< The script skips one frame's generation.
    static inline float densityScale = 0.5f;                ///< Scales the zone's density, except in a rampage.
    static inline int32_t lastGroupIndex = 0;               ///< Position within its group of the last model picked.
    static inline PedGroupTable* pedGroups = nullptr;       ///< Read from the groups file; reused by each load.
    static inline int32_t numMissionPeds = 0;               ///< Counted by the script as it makes and releases them.
};
