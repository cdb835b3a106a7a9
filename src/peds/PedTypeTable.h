#pragma once

#include "peds/PedType.h"

/// How each kind of person behaves towards the others.
class CPedTypeTable {
public:
    /// `Invalid` for a name that no type has.
    static ePedType FindTypeByName(const char* name);
};
