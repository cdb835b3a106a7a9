#pragma once

#include <cstdint>

namespace Display {

// Usage flags, shared by textures, buffers and buffer rings.
constexpr int32_t kUsageStatic = 0x100;
constexpr int32_t kUsageDynamic = 0x200; ///< Rewritten often.

/// As the count of an unlock: all of the locked range.
constexpr int32_t kWholeLock = -1;

} // namespace Display
