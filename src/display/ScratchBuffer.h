#pragma once

#include <cstdint>
#include <memory>

namespace Display {

/// A pooled block of memory that stages a buffer's contents when GL cannot map it. Main thread only.
struct ScratchBuffer {
    std::unique_ptr<uint8_t[]> data;
    int64_t capacity = 0; ///< Bytes.
};

/// A block of at least `size` bytes, with unspecified contents.
ScratchBuffer* AcquireScratchBuffer(int64_t size);

/// Gives a block back to the pool. One that is not in use is ignored.
void ReleaseScratchBuffer(ScratchBuffer* buffer);

} // namespace Display
