#pragma once

#include "peds/PedType.h"

#include <array>
#include <cstdint>

/// The models are -1 for none.
struct CGang {
    int32_t carModel = -1;
    std::array<int32_t, 2> pedModels = {-1, -1};
};

/// Each gang's models and weapons.
class CGangTable {
public:
    static void Init();

    static inline std::array<CGang, kNumGangs> gangs;
};
