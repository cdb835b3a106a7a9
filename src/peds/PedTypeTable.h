#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "peds/PedType.h"

/// All three are masks of `ePedRelationBit`s.
struct CPedTypeRecord {
    uint32_t relationBit = MaskOf(ePedRelationBit::Player1); ///< What stands for this type in the masks of others.
    // The five figures of the type's line; kept, though nothing in the game acts on them.
    std::array<float, 3> unusedScaledFigures = {}; ///< The first three, each times 0.02 as read.
    std::array<float, 2> unusedFigures = {};       ///< The fourth and fifth, as written.
    uint32_t threatMask = 0;                       ///< What new people of the type fear.
    uint32_t avoidMask = 0;                        ///< Whom they step aside for.
};

using PedTypeRecords = std::array<CPedTypeRecord, kNumPedTypes>;

/// How each kind of person behaves towards the others.
class CPedTypeTable {
public:
    /// Adopts a ready table, or reads the file.
    static void Init(PedTypeRecords* table = nullptr);
    static void LoadFromFile();

    /// 0 for a name that stands for nothing.
    static uint32_t GetRelationBit(std::string_view name);
    /// `Invalid` for a name that no type has.
    static ePedType FindTypeByName(std::string_view name);

    /// A number that is no type gets a blank record, on which writes are lost.
    static CPedTypeRecord& Get(ePedType type);
    static uint32_t& ThreatMask(ePedType type) { return Get(type).threatMask; }
    static PedTypeRecords& GetRecords();
};
