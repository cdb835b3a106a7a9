/*
 * Fills buffer records, turns them into GL buffers and takes them down again. A record needs its
 * target, size and usage first; creation reads those fields and then stores the GL name, where 0
 * means no buffer. Uploads and releases go through their queues when these exist and otherwise run
 * at once on the calling thread, which must then have the GL context.
 */
#include "display/pgl/BufferObject.h"

#include "display/BufferUsage.h"
#include "display/gl/Gles.h"
#include "display/pgl/BufferQueues.h"
#include "display/pgl/CommandBuffer.h"

void pglBufferObject::Init() {
    // Forgets the name without deleting the GL buffer, so a live one has to go through
    // pglDeleteBuffer first.
    name = 0;
    target = 0;
    size = 0;
    format = 0;
    usage = 0;
    streamed = false;
    data = nullptr;
    ownedData = std::vector<uint8_t>();
    uploadPending = false;
}

void pglBufferObject::SetArrayBuffer(uint32_t byteSize, uint16_t vertexFormat, uint16_t glUsage, const void* contents) {
    target = GL_ARRAY_BUFFER;
    size = byteSize;
    format = vertexFormat;
    usage = glUsage;
    data = contents;
}

void pglBufferObject::SetElementBuffer(uint32_t byteSize, uint16_t indexType, uint16_t glUsage, const void* contents) {
    target = GL_ELEMENT_ARRAY_BUFFER;
    size = byteSize;
    format = indexType;
    usage = glUsage;
    data = contents;
}

uint16_t pglUsageFromFlags(int32_t flags) {
    return (flags & Display::kUsageDynamic) != 0 ? GL_STREAM_DRAW : GL_STATIC_DRAW;
}

void pglCreateArrayBuffer(uint32_t size, uint16_t format, uint16_t usage, const void* data, pglBufferObject& record,
                          bool flush) {
    record.SetArrayBuffer(size, format, usage, data);
    pglCreateBuffer(record, flush);
}

void pglCreateElementBuffer(uint32_t size, uint16_t format, uint16_t usage, const void* data, pglBufferObject& record,
                            bool flush) {
    record.SetElementBuffer(size, format, usage, data);
    pglCreateBuffer(record, flush);
}

void pglCreateBuffer(pglBufferObject& record, bool flush) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(record.target, name);
    glBufferData(record.target, record.size, record.data, record.usage);
    // Stored after glBufferData, so a thread that sees a nonzero name finds a buffer that already
    // has its storage.
    record.name = name;
    if (flush) {
        pglFlush();
    }
}

void pglDeleteBuffer(pglBufferObject& record) {
    // The exchange takes the name out in one step, so a second call finds 0 and deletes nothing.
    if (const GLuint name = record.name.exchange(0); name != 0) {
        glDeleteBuffers(1, &name);
    }
}

void pglDeleteVertexArray(uint32_t& name) {
    if (name != 0) {
        gGlesExtensions.deleteVertexArrays(1, &name);
        name = 0;
    }
}

void pglUploadBuffer(pglBufferObject& record, std::vector<uint8_t> contents) {
    // GL reads the record's size, whatever the caller brought.
    contents.resize(record.size);
    if (pglBufferUploadQueue* queue = pglBufferUploadQueue::Get()) {
        record.ownedData = std::move(contents);
        record.data = record.ownedData.data();
        // Set before Push, because the upload may run on another thread straight away and clear
        // the flag. Set afterwards, it could stay true for good and keep the release queue from
        // ever deleting the record.
        record.uploadPending = true;
        queue->Push(&record);
        return;
    }
    record.data = contents.data();
    pglCreateBuffer(record, false);
    // GL has copied the bytes by now, and the local vector behind the pointer dies on return.
    record.data = nullptr;
}

void pglReleaseBuffer(pglBufferObject* record) {
    if (record == nullptr) {
        return;
    }
    if (pglBufferReleaseQueue* queue = pglBufferReleaseQueue::Get()) {
        queue->Push(record);
        return;
    }
    pglDeleteBuffer(*record);
    delete record;
}
