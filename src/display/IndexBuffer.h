#pragma once

#include "display/BufferUsage.h"

#include <cstdint>
#include <vector>

struct pglBufferObject;

namespace Display {

/// Unsigned 16-bit indices. All sizes and offsets are in bytes.
struct IndexBuffer {
    bool locked = false;
    int32_t size = 0;
    int32_t flags = 0;
    pglBufferObject* glBuffer = nullptr; ///< Owned; goes to the delayed release with the buffer.
    std::vector<uint8_t> cpuCopy;        ///< What a lock writes to; empty after Init alone.
    int32_t lockOffset = 0;
    int32_t lockLength = 0;

    /// Sets up a record made with `new`; no GL buffer and no CPU copy.
    void Init(int32_t byteSize, int32_t usageFlags);
    /// After Init, on any thread: gives the buffer these contents through the upload queue.
    void UploadStatic(std::vector<uint8_t> indices);

    /// Where to write the indices of the range, from its first on; null when the range is not inside the buffer.
    /// A length of 0 reaches to the end.
    void* Lock(int32_t offset, int32_t length);
    void Unlock(int32_t count);
};

IndexBuffer* CreateIndexBuffer(int32_t size, int32_t flags);
/// Any thread.
void DestroyIndexBuffer(IndexBuffer*& buffer);

} // namespace Display
