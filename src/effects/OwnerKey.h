#pragma once

#include <cstdint>

/// Tells an effect which of its records a caller renews from frame to frame. Only ever compared.
using OwnerKey = uintptr_t;

/// One of an object's keys; `which` is smaller than the object.
inline OwnerKey OwnerKeyOf(const void* owner, int which = 0) {
    return reinterpret_cast<OwnerKey>(owner) + static_cast<OwnerKey>(which);
}
