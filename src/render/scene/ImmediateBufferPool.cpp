/*
 * Lends out vertex memory for draws whose vertices are written on the spot: Lock, fill, Unlock,
 * draw. While GL calls are recorded the memory comes from the stream buffer, otherwise from pooled
 * buffers sorted by size. NextFrame moves on to the next of three sets, so it has to be called
 * once a frame.
 */
#include "render/scene/ImmediateBufferPool.h"

#include "display/VertexBuffer.h"
#include "display/pgl/CommandBuffer.h"

#include <utility>

void* ImmediateBufferPool::Lock(size_t byteCount) {
    if (!streamBuffer) {
        streamBuffer = std::make_unique<pglStreamBuffer>();
        streamBuffer->Init(format);
    }
    if (byteCount == 0 || byteCount > INT32_MAX) {
        return nullptr;
    }
    if (pglIsRecording()) {
        return streamBuffer->Acquire(static_cast<uint32_t>(byteCount));
    }
    Display::VertexBuffer* buffer = TakeBuffer(byteCount);
    void* memory = buffer != nullptr ? buffer->Lock(0, static_cast<int32_t>(byteCount)) : nullptr;
    // Unlock goes by this: null sends it to the stream buffer, so a failed lock must not leave a
    // buffer here.
    current = memory != nullptr ? buffer : nullptr;
    return memory;
}

Display::VertexBuffer* ImmediateBufferPool::Unlock() {
    if (current == nullptr) {
        return streamBuffer && streamBuffer->Commit() ? streamBuffer->GetVertexBuffer() : nullptr;
    }
    current->Unlock(Display::kWholeLock);
    return std::exchange(current, nullptr);
}

Display::VertexBuffer* ImmediateBufferPool::TakeBuffer(size_t byteCount) {
    // Takes the first class that fits. 700 bytes go into the second, of 1024; the eleventh holds
    // 512 * 2^10 bytes, which is the 512 KB limit.
    size_t capacity = kSmallestCapacity;
    for (SizeClass& sizeClass : frames[frameIndex]) {
        if (byteCount <= capacity) {
            if (sizeClass.usedCount == sizeClass.buffers.size()) {
                sizeClass.buffers.push_back(
                    Display::CreateVertexBuffer(static_cast<int32_t>(capacity), format, Display::kUsageDynamic));
            }
            return sizeClass.buffers[sizeClass.usedCount++];
        }
        capacity *= 2;
    }
    return nullptr;
}

void ImmediateBufferPool::NextFrame() {
    if (streamBuffer && pglIsRecording()) {
        streamBuffer->NextFrame();
    }
    frameIndex = (frameIndex + 1) % kFrameCount;
    // These buffers were last handed out three calls ago. They are kept and become free again by
    // resetting the count.
    for (SizeClass& sizeClass : frames[frameIndex]) {
        sizeClass.usedCount = 0;
    }
}

void ImmediateBufferPool::Release() {
    for (auto& sizeClasses : frames) {
        for (SizeClass& sizeClass : sizeClasses) {
            for (Display::VertexBuffer*& buffer : sizeClass.buffers) {
                Display::DestroyVertexBuffer(buffer);
            }
            sizeClass = {};
        }
    }
    streamBuffer.reset();
}
