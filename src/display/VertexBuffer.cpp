/*
 * Keeps vertex data in GL buffers and lets callers rewrite it through a lock and unlock pair. Lock
 * hands out either mapped memory or a scratch buffer, and Unlock chooses how to send the bytes by
 * whether staging is set. Bind joins a buffer to a shader and keeps one entry per shader hash, so
 * that with vertex array objects the attribute pointers are set up once. Destruction hands GL
 * names to queues, and is put off while recorded commands may still point at the entries. The ring
 * changes buffers at each Unlock.
 */
#include "display/VertexBuffer.h"

#include "base/ScopedValue.h"
#include "display/Display.h"
#include "display/ScratchBuffer.h"
#include "display/Shader.h"
#include "display/gl/DisplayGL.h"
#include "display/gl/VertexArrayShadow.h"
#include "display/pgl/BufferQueues.h"
#include "display/pgl/CommandBuffer.h"

#include <memory>
#include <utility>

namespace Display {
namespace {

/// Mapping cannot be recorded.
bool CanMapBuffers() {
    // Both extensions are needed: one supplies the ranged map and the explicit flush, the other
    // the unmap.
    return DisplayGL_HasExtensionBit(GLExtension::MapBuffer) &&
           DisplayGL_HasExtensionBit(GLExtension::MapBufferRange) && !pglIsRecording();
}

void ReleaseVertexArrays(VertexBuffer& buffer) {
    pglVertexArrayReleaseQueue* queue = pglVertexArrayReleaseQueue::Get();
    for (auto& [shaderHash, entry] : buffer.vaos) {
        // Without the queue the display has been shut down, and the names go with the context.
        if (entry.created && entry.vao != 0 && queue != nullptr) {
            queue->Push(entry.vao);
        }
        // Cleared whether or not the name was queued, so a second pass cannot queue it twice.
        entry.created = false;
    }
}

} // namespace

void VertexBuffer::Init(int32_t byteSize, EVertexFormat vertexFormat, int32_t usageFlags) {
    // A negative size becomes 0; later casts to unsigned types would turn it into a huge one.
    size = std::max(byteSize, 0);
    format = vertexFormat;
    flags = usageFlags;
}

void VertexBuffer::UploadStatic(std::vector<uint8_t> vertices) {
    pglReleaseBuffer(glBuffer);
    glBuffer = new pglBufferObject;
    // Size and format come from the fields, so Init has to run first.
    glBuffer->SetArrayBuffer(static_cast<uint32_t>(size), static_cast<uint16_t>(format), GL_STATIC_DRAW, nullptr);
    pglUploadBuffer(*glBuffer, std::move(vertices));
}

void* VertexBuffer::Lock(int32_t offset, int32_t byteCount) {
    const int32_t length = LockedByteCount(offset, byteCount, size);
    // A second lock is refused while one is open, because lockOffset, lockSize and staging
    // describe a single range.
    if (length == 0 || locked || GetGLName() == 0) {
        return nullptr;
    }
    lockOffset = offset;
    lockSize = length;
    void* memory = nullptr;
    if (CanMapBuffers()) {
        // Invalidating the range lets GL drop the old bytes, so what the caller leaves unwritten
        // is undefined. With explicit flushing, Unlock must name the bytes that were written.
        constexpr GLbitfield kAccess =
            GL_MAP_WRITE_BIT_EXT | GL_MAP_INVALIDATE_RANGE_BIT_EXT | GL_MAP_FLUSH_EXPLICIT_BIT_EXT;
        DisplayGL_BindArrayBufferTracked(glBuffer);
        memory = DisplayGL_MapBufferRange(GL_ARRAY_BUFFER, offset, length, kAccess);
    } else {
        staging = AcquireScratchBuffer(length);
        memory = staging->data.get();
    }
    // A failed map leaves this false, which turns the matching Unlock into a no-op.
    locked = memory != nullptr;
    return memory;
}

void VertexBuffer::Unlock(int32_t count) {
    if (!std::exchange(locked, false)) {
        return;
    }
    const int32_t byteCount = UnlockedByteCount(count, lockSize);
    if (staging == nullptr) {
        DisplayGL_BindArrayBufferTracked(glBuffer);
        if (byteCount != 0) {
            // The offset counts from the start of the mapped range, not of the buffer: after
            // Lock(256, 64), Unlock(32) flushes bytes 0 to 31 here, which are 256 to 287 of the
            // buffer.
            DisplayGL_FlushMappedBufferRangeEXT(GL_ARRAY_BUFFER, 0, byteCount);
        }
        DisplayGL_UnmapBufferOES(GL_ARRAY_BUFFER);
    } else {
        if (byteCount != 0) {
            DisplayGL_BindArrayBufferTracked(glBuffer);
            DisplayGL_BufferSubData(GL_ARRAY_BUFFER, lockOffset, byteCount, staging->data.get());
        }
        ReleaseScratchBuffer(std::exchange(staging, nullptr));
    }
    if (byteCount != 0) {
        DisplayGL_BindArrayBufferTracked(nullptr);
    }
}

bool VertexBuffer::Bind(Shader& shader) {
    const bool useVertexArrays = UsingVertexArrayObjects();
    // Adds an empty entry for a new shader. Map nodes do not move, so pointers given to the
    // recorder stay valid when other shaders are added.
    VertexArrayEntry& entry = vaos[shader.nameHash];
    if (entry.created && useVertexArrays) {
        DisplayGL_BindVertexArray(&entry);
        DisplayGL_BindArrayBufferTracked(glBuffer);
        return true;
    }
    // Leaving here keeps the entry uncreated, so a later call tries again.
    if (glBuffer == nullptr || (glBuffer->name == 0 && !glBuffer->streamed)) {
        return false;
    }
    if (useVertexArrays) {
        DisplayGL_GenVertexArrays(1, &entry.vao);
        entry.created = true;
        // The new vertex array must be bound before the pointers are set, as it stores whatever is
        // set while it is bound.
        DisplayGL_BindVertexArray(&entry);
    }
    DisplayGL_BindArrayBufferTracked(glBuffer);
    shader.SetAttributePointers();
    return true;
}

uint32_t VertexBuffer::GetGLName() const {
    return glBuffer != nullptr ? glBuffer->name.load() : 0;
}

VertexBuffer* CreateVertexBuffer(int32_t size, EVertexFormat format, int32_t flags) {
    auto* buffer = new VertexBuffer;
    buffer->Init(size, format, flags);

    const ScopedValue bindAtOnce(gDeferVertexArrayBinds, false);
    const uint16_t usage = pglUsageFromFlags(flags);
    buffer->glBuffer = new pglBufferObject;
    pglCreateArrayBuffer(static_cast<uint32_t>(buffer->size), static_cast<uint16_t>(format), usage, nullptr,
                         *buffer->glBuffer, false);
    // Uses the clamped size of the record, not the argument.
    const std::vector<uint8_t> zeros(static_cast<size_t>(buffer->size));
    DisplayGL_BufferData(buffer->size, zeros.data(), usage);
    return buffer;
}

void DestroyVertexBuffer(VertexBuffer*& buffer) {
    std::unique_ptr<VertexBuffer> owned(std::exchange(buffer, nullptr));
    if (owned == nullptr) {
        return;
    }
    // Still set only when the buffer is destroyed between Lock and Unlock.
    if (owned->staging != nullptr) {
        ReleaseScratchBuffer(owned->staging);
    }
    pglReleaseBuffer(owned->glBuffer);
    if (pglIsRecording() && !pglIsThread(pglThreadRole::Streamer)) {
        // Recorded commands still point at its entries, and may have yet to generate their names.
        pglCommandBuffer::Get().Retain(std::shared_ptr<VertexBuffer>(owned.release(), [](VertexBuffer* retained) {
            ReleaseVertexArrays(*retained);
            delete retained;
        }));
        return;
    }
    ReleaseVertexArrays(*owned);
}

void VertexBufferRing::Init(int32_t size, EVertexFormat format, int32_t usageFlags) {
    Release();
    flags = usageFlags;
    buffers.resize(count);
    const uint32_t madeCount = flags == kUsageStatic ? 1 : count;
    for (uint32_t i = 0; i < madeCount; ++i) {
        buffers[i] = CreateVertexBuffer(size, format, flags);
    }
    current = buffers.front();
}

void VertexBufferRing::Release() {
    for (VertexBuffer*& buffer : buffers) {
        DestroyVertexBuffer(buffer);
    }
    buffers.clear();
    current = nullptr;
    index = 0;
}

void* VertexBufferRing::Lock(int32_t offset, int32_t size) {
    // Fails before Init, after Release, and on the empty second slot of a static ring.
    if (index >= buffers.size() || buffers[index] == nullptr) {
        return nullptr;
    }
    current = buffers[index];
    return current->Lock(offset, size);
}

void VertexBufferRing::Unlock(int32_t byteCount) {
    if (current != nullptr) {
        current->Unlock(byteCount);
    }
    // Advances even if nothing was locked: 0, 1, 0 and so on. The current buffer stays the one
    // just written, ready to be drawn.
    index = (index + 1) % count;
}

} // namespace Display
