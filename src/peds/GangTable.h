#pragma once

#include "gameplay/weapons/WeaponType.h"
#include "peds/PedType.h"

#include <array>
#include <cstdint>

/// The models are -1 for none.
struct CGang {
    /// A model choice that picks either ped model at random.
    static constexpr uint8_t kEitherModel = 255;

    int32_t carModel = -1;
    std::array<int32_t, 2> pedModels = {-1, -1};
    uint8_t modelChoice = kEitherModel; ///< Any other value always takes the first model.
    std::array<WeaponType, 2> weapons = {WeaponType::Unarmed, WeaponType::Unarmed}; ///< Given to its members.
};

/// Each gang's models and weapons, and whether its members attack the player on sight. Gangs are numbered 0 to 8,
/// their ped type less 7. The script's calls with any other number are ignored.
class CGangTable {
public:
    /// Puts the models and cars back as a new game has them; weapons and model choices stay.
    static void Init();
    static void SetPedModels(int gang, int32_t firstModel, int32_t secondModel);
    static void SetCarModel(int gang, int32_t model);
    static void SetWeapons(int gang, WeaponType first, WeaponType second);
    /// -1 for a number that is not a gang's.
    static int32_t PickPedModel(int gang);
    /// Types other than the gangs' are ignored.
    static void SetAttacksPlayer(ePedType type, bool attacks);
    static bool AttacksPlayer(ePedType type);

    static inline std::array<CGang, kNumGangs> gangs;
    static inline std::array<uint8_t, kNumGangs> attacksPlayer = {}; ///< Not 0 where members attack on sight.
};
