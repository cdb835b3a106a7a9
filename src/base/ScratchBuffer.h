#pragma once

#include "base/Log.h"
#include "base/MemoryManager.h"

#include <cstddef>
#include <cstdint>
#include <memory>

/// Memory that is reused for passing reads of varying size. It comes straight from the C heap and is not cleared.
class cScratchBuffer {
public:
    /// Makes room for `size` bytes. The contents are lost when the buffer has to grow.
    void Reserve(size_t size) {
        if (size == 0) {
            return;
        }
        if (size > capacity) {
            capacity = size;
            data.reset();
            data.reset(static_cast<uint8_t*>(Platform::Malloc(capacity)));
        }
        // The heap may refuse once; a second refusal is the end.
        if (data == nullptr) {
            data.reset(static_cast<uint8_t*>(Platform::Malloc(capacity)));
            if (data == nullptr) {
                FatalError("Out of memory: could not allocate %zu bytes", capacity);
            }
        }
    }

    /// Null until something is reserved.
    uint8_t* GetData() const { return data.get(); }
    size_t GetCapacity() const { return capacity; }

private:
    struct HeapDeleter {
        void operator()(uint8_t* block) const { Platform::Free(block); }
    };

    std::unique_ptr<uint8_t, HeapDeleter> data;
    size_t capacity = 0;
};
