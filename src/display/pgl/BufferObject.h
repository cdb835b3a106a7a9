#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

/// One GL buffer.
struct pglBufferObject {
    std::atomic<uint32_t> name = 0; ///< 0 while no GL buffer exists.
    uint16_t target = 0;            ///< GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER.
    uint32_t size = 0;              ///< Bytes.
    uint16_t format = 0;            ///< The vertex format, or the GL index type.
    uint16_t usage = 0;             ///< GL usage.
    bool streamed = false;          ///< Its creation has been recorded, so it may be bound before it has a name.
    const void* data = nullptr;     ///< The contents that an upload reads.
    std::vector<uint8_t> ownedData; ///< Behind `data` while the record waits in the upload queue.
    std::atomic<bool> uploadPending = false;

    void Init();
    void SetArrayBuffer(uint32_t byteSize, uint16_t vertexFormat, uint16_t glUsage, const void* contents);
    void SetElementBuffer(uint32_t byteSize, uint16_t indexType, uint16_t glUsage, const void* contents);
};

/// The GL usage for the display library's usage flags.
uint16_t pglUsageFromFlags(int32_t flags);

// Main thread only. The new buffer stays bound, and the caller keeps `data`.
void pglCreateArrayBuffer(uint32_t size, uint16_t format, uint16_t usage, const void* data, pglBufferObject& record,
                          bool flush);
void pglCreateElementBuffer(uint32_t size, uint16_t format, uint16_t usage, const void* data, pglBufferObject& record,
                            bool flush);
void pglCreateBuffer(pglBufferObject& record, bool flush);
void pglDeleteBuffer(pglBufferObject& record);
void pglDeleteVertexArray(uint32_t& name);

/// Hands `contents` to the filled record and queues its upload; without the queue the buffer is created at once.
void pglUploadBuffer(pglBufferObject& record, std::vector<uint8_t> contents);

/// Takes over the record and deletes it and its GL buffer once the GPU is done with them. Null is allowed.
void pglReleaseBuffer(pglBufferObject* record);
