#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

/// Memory that is reused for passing reads of varying size.
class cScratchBuffer {
public:
    /// Makes room for `size` bytes. The contents are lost when the buffer has to grow.
    void Reserve(size_t size) {
        if (size > capacity) {
            data.reset();
            data = std::make_unique_for_overwrite<uint8_t[]>(size);
            capacity = size;
        }
    }

    /// Null until something is reserved.
    uint8_t* GetData() const { return data.get(); }
    size_t GetCapacity() const { return capacity; }

private:
    std::unique_ptr<uint8_t[]> data;
    size_t capacity = 0;
};
