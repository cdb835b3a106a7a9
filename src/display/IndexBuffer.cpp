/*
 * Fills 16-bit index buffers by one of two routes. UploadStatic passes finished contents to the
 * upload queue, whereas CreateIndexBuffer allocates a CPU copy that Lock hands out and Unlock
 * sends to GL.
 */
#include "display/IndexBuffer.h"

#include "base/ScopedValue.h"
#include "display/gl/DisplayGL.h"
#include "display/gl/VertexArrayShadow.h"
#include "display/pgl/BufferObject.h"

namespace Display {

void IndexBuffer::Init(int32_t byteSize, int32_t usageFlags) {
    // A negative size becomes 0, since later casts to unsigned types would turn -1 into a huge
    // allocation.
    size = std::max(byteSize, 0);
    flags = usageFlags;
}

void IndexBuffer::UploadStatic(std::vector<uint8_t> indices) {
    pglReleaseBuffer(glBuffer);
    glBuffer = new pglBufferObject;
    // The GL size comes from Init, not from the vector, so the two should agree.
    glBuffer->SetElementBuffer(static_cast<uint32_t>(size), GL_UNSIGNED_SHORT, GL_STATIC_DRAW, nullptr);
    pglUploadBuffer(*glBuffer, std::move(indices));
}

void* IndexBuffer::Lock(int32_t offset, int32_t length) {
    const int32_t byteCount = LockedByteCount(offset, length, static_cast<int32_t>(cpuCopy.size()));
    if (byteCount == 0) {
        return nullptr;
    }
    lockOffset = offset;
    lockLength = byteCount;
    locked = true;
    // The pointer is the start of the copy whatever the offset, and Unlock reads from there too.
    // After locking 100 bytes at offset 200, the caller writes bytes 0 to 99, which land at 200 in
    // the GL buffer.
    return cpuCopy.data();
}

void IndexBuffer::Unlock(int32_t count) {
    if (!locked) {
        return;
    }
    // A count may reach past the locked range, as long as it stays inside the buffer.
    const int32_t byteCount =
        count == kWholeLock ? lockLength : UnlockedByteCount(count, static_cast<int32_t>(cpuCopy.size()) - lockOffset);
    DisplayGL_BindElementBufferTracked(glBuffer);
    DisplayGL_BufferSubData(GL_ELEMENT_ARRAY_BUFFER, lockOffset, byteCount, cpuCopy.data());
    locked = false;
}

IndexBuffer* CreateIndexBuffer(int32_t size, int32_t flags) {
    auto* buffer = new IndexBuffer;
    buffer->Init(size, flags);
    buffer->cpuCopy.resize(static_cast<size_t>(buffer->size));

    const ScopedValue bindAtOnce(gDeferVertexArrayBinds, false);
    buffer->glBuffer = new pglBufferObject;
    pglCreateElementBuffer(static_cast<uint32_t>(buffer->size), GL_UNSIGNED_SHORT, pglUsageFromFlags(flags), nullptr,
                           *buffer->glBuffer, false);
    return buffer;
}

void DestroyIndexBuffer(IndexBuffer*& buffer) {
    if (buffer != nullptr) {
        pglReleaseBuffer(buffer->glBuffer);
        delete buffer;
        // Clearing the caller's pointer makes a second call harmless.
        buffer = nullptr;
    }
}

} // namespace Display
