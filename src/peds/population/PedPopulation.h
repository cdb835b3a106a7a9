#pragma once

#include "peds/PedType.h"

class CPed;
class CVehicle;
struct CVector;

/// Keeps the streets filled with people, and with the objects that dummies stand for.
class CPedPopulation {
public:
    static void Init();
    static void Update(bool generate);

    /// Takes the ped out of the world and deletes it.
    static void DestroyPed(CPed* ped);
    static void ConvertAllObjectsToDummies();

    /// One of the 16 models of a ped group; -1 for none, and for a group that does not exist.
    static int GetGroupModel(int group, int slot);

    /// Every pedestrian counts itself in when it is made, and out when it is destroyed.
    static void ChangeTypeCounter(ePedType type, bool remove);

    static inline int32_t trafficPassengers = 0; ///< Pedestrians that were made as passengers of random traffic.
    static inline bool pedsArmed = false;        ///< A cheat: new civilians carry weapons.

    /// Somebody who suits the vehicle, not yet seated; null when the pool is full.
    static CPed* SpawnPedInVehicle(CVehicle& vehicle, bool asDriver);
    /// The admirers and the streetwalkers.
    static bool IsModelInSetA(int model);
    static bool IsModelInSetB(int model);

    /// Units from the player within which new pedestrians may appear, by the device's tier.
    static float GetSpawnOuterRange();
    /// Beyond it from the focus point, ordinary pedestrians are removed.
    static float GetRemovalRange();
    /// A dead pedestrian lying at the point, as if the vehicle had hit him; null when none could be made.
    static CPed* SpawnAccidentVictim(const CVector& position, CVehicle* vehicle);

    static inline float densityMultiplier = 1.0f; ///< Set by the script and the cutscenes.
    static constexpr int32_t kNoForcedPedType = -1;
    static inline int32_t forcedPedType = kNoForcedPedType; ///< From 1 up, the type of every new ped.
    static inline int32_t numMissionPeds = 0;               ///< Counted by the script as it makes and releases them.
};
