/*
 * Hands out CPU memory blocks paired with vertex buffers, so that vertices written now can be
 * uploaded when the recorded commands run. A caller acquires a block, fills it, commits it and
 * draws with GetVertexBuffer. Blocks are pooled by size on two sides that swap at each NextFrame,
 * which keeps last frame's data untouched while this frame writes.
 */
#include "display/pgl/StreamBuffer.h"

#include "display/VertexBuffer.h"
#include "display/gl/Gles.h"
#include "display/pgl/BufferObject.h"
#include "display/pgl/CommandBuffer.h"

namespace {

/// Bytes; each further class is twice as large.
constexpr uint32_t kSmallestClassSize = 512;

} // namespace

pglStreamBuffer::Block::~Block() {
    Display::DestroyVertexBuffer(vertexBuffer);
}

// The reset destroys all earlier blocks, so pointers from Acquire and GetVertexBuffer end here.
void pglStreamBuffer::Init(Display::EVertexFormat vertexFormat) {
    *this = {};
    format = vertexFormat;
}

void* pglStreamBuffer::Acquire(uint32_t bytes) {
    // Cleared first, so that after a failed Acquire Commit returns false and GetVertexBuffer
    // returns null.
    current = nullptr;
    byteCount = 0;
    if (!pglIsRecording()) {
        return nullptr;
    }
    uint32_t classSize = kSmallestClassSize;
    // Takes the first class that is large enough: 700 bytes go into a 1024-byte block. The
    // fourteenth class holds 512 * 2^13 bytes, the 4 MiB limit.
    for (SizeClass& sizeClass : sides[side]) {
        if (classSize >= bytes) {
            current = TakeBlock(sizeClass, classSize);
            byteCount = bytes;
            commitPending = true;
            return current->data.data();
        }
        classSize *= 2;
    }
    return nullptr;
}

pglStreamBuffer::Block* pglStreamBuffer::TakeBlock(SizeClass& sizeClass, uint32_t size) const {
    if (!sizeClass.freeBlocks.empty()) {
        Block* block = sizeClass.freeBlocks.back();
        sizeClass.freeBlocks.pop_back();
        return block;
    }
    // A new block stays off the free list, being in use at once; NextFrame lists it when its side
    // comes round again.
    Block& block = *sizeClass.blocks.emplace_back(std::make_unique<Block>());
    block.data.resize(size);
    block.vertexBuffer = new Display::VertexBuffer;
    block.vertexBuffer->Init(static_cast<int32_t>(size), format, Display::kUsageDynamic);
    block.vertexBuffer->glBuffer = new pglBufferObject;
    return &block;
}

bool pglStreamBuffer::Commit() {
    const bool commits = commitPending && current != nullptr;
    commitPending = false;
    if (!commits) {
        return false;
    }
    pglBufferObject* record = current->vertexBuffer->glBuffer;
    // The first commit sets up the buffer at the full class size, so later and longer uploads from
    // the same block still fit.
    if (!record->streamed) {
        record->SetArrayBuffer(static_cast<uint32_t>(current->data.size()), 0, GL_STREAM_DRAW, current->data.data());
        record->streamed = true;
    }
    pglCommandBuffer::Get().RecordBufferUpload(record, byteCount);
    return true;
}

Display::VertexBuffer* pglStreamBuffer::GetVertexBuffer() const {
    return current != nullptr ? current->vertexBuffer : nullptr;
}

void pglStreamBuffer::NextFrame() {
    side = (side + 1) % sides.size();
    for (SizeClass& sizeClass : sides[side]) {
        sizeClass.freeBlocks.clear();
        for (const auto& block : sizeClass.blocks) {
            sizeClass.freeBlocks.push_back(block.get());
        }
    }
}
