#pragma once

#include "streaming/modelinfo/BaseModelInfo.h"

#include <cstdint>
#include <span>
#include <string_view>

/// Maps model numbers to model information, and holds the objects and their effects.
class CModelInfoStore {
public:
    static constexpr int kNumModels = 4900;
    static constexpr int kMaxEffects = 1210;

    /// Starts a level: releases any earlier models and defines the built-in ones.
    static void Init();
    /// Releases every model and leaves the store empty.
    static void Shutdown();

    /// Null for any number without a model, -1 included.
    static CBaseModelInfo* Get(int modelIndex) {
        return static_cast<size_t>(modelIndex) < table.size() ? table[static_cast<size_t>(modelIndex)] : nullptr;
    }

    // Null as well for a model of another kind.
    static CSimpleModelInfo* GetSimple(int modelIndex); ///< Time and weapon models too.
    static CTimeModelInfo* GetTime(int modelIndex);
    static CWeaponModelInfo* GetWeapon(int modelIndex);
    static CElementGroupModelInfo* GetElementGroup(int modelIndex); ///< Vehicle and ped models too.
    static CVehicleModelInfo* GetVehicle(int modelIndex);
    static CPedModelInfo* GetPed(int modelIndex);

    /// The number of a model of the store, or -1. A linear search.
    static int IndexOf(const CBaseModelInfo* model);

    // Each defines a fresh model. A number out of range or a full class is logged and gives null.
    static CSimpleModelInfo* AddSimpleModel(int modelIndex);
    static CTimeModelInfo* AddTimeModel(int modelIndex);
    static CWeaponModelInfo* AddWeaponModel(int modelIndex);
    static CElementGroupModelInfo* AddElementGroupModel(int modelIndex);
    static CVehicleModelInfo* AddVehicleModel(int modelIndex);
    static CPedModelInfo* AddPedModel(int modelIndex);

    // Linear searches for the lowest number, in any letter case. `modelIndex` is written only when one is found.
    static CBaseModelInfo* FindByName(std::string_view name, int* modelIndex = nullptr);
    static CBaseModelInfo* FindByKey(uint32_t nameKey, int* modelIndex = nullptr);
    static CBaseModelInfo* FindByNameInRange(std::string_view name, int first, int last);

    static bool IsCarModel(int modelIndex);
    static bool IsBoatModel(int modelIndex);
    static bool IsPlaneModel(int modelIndex);
    static bool IsBikeModel(int modelIndex);

    /// Takes the next effect record for the model. All of a model's effects must be added one after the other.
    /// When that is not so, or no record is left, the fault is logged and the answer is null.
    static CModelEffect* AddEffect(CBaseModelInfo& model);
    static void ClearAllEffects();
    /// The effect records in use.
    static std::span<CModelEffect> GetEffectStore();

    // For the game-data snapshot.
    static std::span<CBaseModelInfo*> GetTable() { return table; }
    static void AdoptTable(int count, CBaseModelInfo** snapshotTable);
    static void SetEffectStore(int count, CModelEffect* snapshotEffects);

private:
    static inline std::span<CBaseModelInfo*> table;
};
