/*
 * Lends out memory blocks and takes them back for reuse, moving each between a free list and a
 * list of those in use. The pool owns the blocks throughout, and a block's address survives growth
 * of either list.
 */
#include "display/ScratchBuffer.h"

#include <algorithm>
#include <vector>

namespace Display {
namespace {

std::vector<std::unique_ptr<ScratchBuffer>> freeBuffers;
std::vector<std::unique_ptr<ScratchBuffer>> buffersInUse;

} // namespace

ScratchBuffer* AcquireScratchBuffer(int64_t size) {
    std::unique_ptr<ScratchBuffer> buffer;
    if (freeBuffers.empty()) {
        buffer = std::make_unique<ScratchBuffer>();
    } else {
        buffer = std::move(freeBuffers.back());
        freeBuffers.pop_back();
    }

    // A 4096 byte block serves a request for 1000 as it is; a request for 8192 replaces its memory
    // without copying.
    if (buffer->capacity < size) {
        buffer->data = std::make_unique<uint8_t[]>(static_cast<size_t>(size));
        buffer->capacity = size;
    }
    return buffersInUse.emplace_back(std::move(buffer)).get();
}

void ReleaseScratchBuffer(ScratchBuffer* buffer) {
    const auto found = std::find_if(buffersInUse.begin(), buffersInUse.end(),
                                    [buffer](const auto& inUse) { return inUse.get() == buffer; });
    if (found != buffersInUse.end()) {
        freeBuffers.push_back(std::move(*found));
        buffersInUse.erase(found);
    }
}

} // namespace Display
