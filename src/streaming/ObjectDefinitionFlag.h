#pragma once

#include "base/FlagSet.h"

#include <cstdint>

/// Bit numbers in the flags column of an object definition; `SimpleModelFlag` tells what each does.
enum class ObjectDefinitionFlag : uint8_t {
    Road = 0,
    NoFade = 1,
    DrawSorted = 2,
    Additive = 3, ///< Implies DrawSorted.
    Underground = 4,
    Unlit = 5,
    NoDepthWrite = 6,
    ReceivesNoShadows = 7,
    InEveryLevel = 8,
    WindowGlass = 9,
    ModelledWindowGlass = 10,
};
using ObjectDefinitionFlags = FlagSet<ObjectDefinitionFlag, 32>;
