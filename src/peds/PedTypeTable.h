#pragma once

#include "peds/PedType.h"

/// How each kind of person behaves towards the others.
class CPedTypeTable {
public:
    /// `Invalid` for a name that no type has.
    static ePedType FindTypeByName(const char* name);
    /// The `ePedRelationBit`s that new people of the type fear.
    static uint32_t& ThreatMask(ePedType type);
};
