#pragma once

#include <algorithm>
#include <cstdint>

namespace Display {

// Usage flags, shared by textures, buffers and buffer rings.
constexpr int32_t kUsageStatic = 0x100;
constexpr int32_t kUsageDynamic = 0x200; ///< Rewritten often.

/// As the count of an unlock: all of the locked range.
constexpr int32_t kWholeLock = -1;

/// The bytes that a lock covers, a length of 0 reaching to the end; 0 for a range that is not inside the buffer.
constexpr int32_t LockedByteCount(int32_t offset, int32_t length, int32_t bufferSize) {
    if (offset < 0 || length < 0 || offset > bufferSize || length > bufferSize - offset) {
        return 0;
    }
    return length != 0 ? length : bufferSize - offset;
}

/// The bytes that an unlock sends.
constexpr int32_t UnlockedByteCount(int32_t count, int32_t lockedBytes) {
    return count == kWholeLock ? lockedBytes : std::clamp(count, 0, lockedBytes);
}

} // namespace Display
