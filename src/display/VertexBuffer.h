#pragma once

#include "display/BufferUsage.h"
#include "display/VertexFormat.h"

#include <cstdint>
#include <map>
#include <vector>

struct pglBufferObject;

namespace Display {

class Shader;
struct ScratchBuffer;

/// The vertex array object that joins one vertex buffer to one shader.
struct VertexArrayEntry {
    bool created = false;
    uint32_t vao = 0;                         ///< GL name; while recording it is written only at playback.
    pglBufferObject* arrayBuffer = nullptr;   ///< Last bound with it; kept by the command recorder only.
    pglBufferObject* elementBuffer = nullptr; ///< Likewise.
};

/// All sizes and offsets are in bytes. No copy of the contents is kept.
struct VertexBuffer {
    bool locked = false;
    EVertexFormat format = EVertexFormat::None;
    int32_t flags = 0;
    int32_t size = 0;
    pglBufferObject* glBuffer = nullptr;       ///< Owned; goes to the delayed release with the buffer.
    std::map<uint32_t, VertexArrayEntry> vaos; ///< By the name hash of the shader.
    ScratchBuffer* staging = nullptr;          ///< Holds the locked bytes when the buffer is not mapped.
    int32_t lockOffset = 0;
    int32_t lockSize = 0;

    /// Sets up a record made with `new`; no GL buffer.
    void Init(int32_t byteSize, EVertexFormat vertexFormat, int32_t usageFlags);
    /// After Init, on any thread: gives the buffer these contents through the upload queue.
    void UploadStatic(std::vector<uint8_t> vertices);

    /// Write-only memory for the range; null when it is not inside the buffer or cannot be mapped. A size of 0
    /// reaches to the end.
    void* Lock(int32_t offset, int32_t byteCount);
    /// Sends the first `count` bytes of the lock; 0 sends nothing.
    void Unlock(int32_t count);

    /// Readies the shader's attributes for a draw. False while the GL buffer does not exist yet.
    bool Bind(Shader& shader);
    uint32_t GetGLName() const;
};

VertexBuffer* CreateVertexBuffer(int32_t size, EVertexFormat format, int32_t flags);
/// Any thread.
void DestroyVertexBuffer(VertexBuffer*& buffer);

/// Buffers used in turn, so that data rewritten every frame need not wait for the GPU.
class VertexBufferRing {
public:
    VertexBufferRing() = default;
    VertexBufferRing(const VertexBufferRing&) = delete;
    VertexBufferRing& operator=(const VertexBufferRing&) = delete;
    ~VertexBufferRing() { Release(); }

    /// With kUsageStatic only the first buffer is made.
    void Init(int32_t size, EVertexFormat format, int32_t usageFlags);
    void Release();

    void* Lock(int32_t offset, int32_t size);
    /// Also moves on to the next buffer.
    void Unlock(int32_t byteCount);
    VertexBuffer* GetCurrent() const { return current; }

private:
    uint32_t count = 2;
    std::vector<VertexBuffer*> buffers;
    VertexBuffer* current = nullptr; ///< The one locked last.
    uint32_t index = 0;              ///< The one to lock next.
    int32_t flags = kUsageDynamic;
};

} // namespace Display
