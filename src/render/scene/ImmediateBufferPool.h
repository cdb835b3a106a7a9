#pragma once

#include "display/VertexFormat.h"
#include "display/pgl/StreamBuffer.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace Display {
struct VertexBuffer;
}

/// Vertex buffers of one format for immediate drawing. One that is handed out rests until three frames later, when
/// the GPU has long finished with it.
class ImmediateBufferPool {
public:
    explicit ImmediateBufferPool(Display::EVertexFormat vertexFormat) : format(vertexFormat) {}

    /// Memory for the vertices of one draw; null for none at all and for more than 512 KB.
    void* Lock(size_t byteCount);
    /// Uploads what was written after a successful Lock, and returns the buffer to draw with.
    Display::VertexBuffer* Unlock();

    void NextFrame();
    void Release();

private:
    static constexpr size_t kFrameCount = 3;
    static constexpr size_t kSizeClassCount = 11;
    static constexpr size_t kSmallestCapacity = 512; ///< Bytes; each further class has twice as many.

    struct SizeClass {
        std::vector<Display::VertexBuffer*> buffers;
        size_t usedCount = 0; ///< The buffers after these are free.
    };

    Display::VertexBuffer* TakeBuffer(size_t byteCount);

    Display::EVertexFormat format;
    std::array<std::array<SizeClass, kSizeClassCount>, kFrameCount> frames;
    size_t frameIndex = 0;
    Display::VertexBuffer* current = nullptr;      ///< Locked and waiting for its upload.
    std::unique_ptr<pglStreamBuffer> streamBuffer; ///< Made at the first draw; takes the pool's place while GL
                                                   ///< calls are recorded.
};
