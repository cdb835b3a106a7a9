/*
 * Hands out C heap memory in two ways. The manager clears new blocks and sends each result through
 * one null check that ends the process, while the `Platform` functions pass straight to the C heap
 * and leave failure to the caller.
 */
#include "base/MemoryManager.h"

#include "base/Log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

void* StopIfNull(void* block, size_t size) {
    if (block == nullptr) {
        FatalError("Out of memory: could not allocate %zu bytes", size);
    }
    return block;
}

/// The C heap may answer a request for nothing with null, which would read as exhaustion.
size_t AtLeastOne(size_t size) {
    return std::max<size_t>(size, 1);
}

} // namespace

namespace base {

cMainMemoryManager& cMainMemoryManager::Instance() {
    static cMainMemoryManager instance;
    return instance;
}

void* cMainMemoryManager::Allocate(size_t size) {
    return StopIfNull(std::calloc(AtLeastOne(size), 1), size);
}

void* cMainMemoryManager::AllocateAligned(size_t size, size_t alignment) {
    // `calloc` already meets alignments this small; larger ones need `posix_memalign`, whose
    // blocks `free` also accepts.
    if (alignment <= alignof(std::max_align_t)) {
        return Allocate(size);
    }
    void* block = nullptr;
    const bool allocated = posix_memalign(&block, alignment, AtLeastOne(size)) == 0;
    // `posix_memalign` does not clear. The null check runs first, so `memset` gets a real block.
    return std::memset(StopIfNull(allocated ? block : nullptr, size), 0, size);
}

void* cMainMemoryManager::Reallocate(void* block, size_t size) {
    // A size of zero must not reach `realloc`, which may then free the block and return null.
    return StopIfNull(std::realloc(block, AtLeastOne(size)), size);
}

void cMainMemoryManager::Free(void* block) {
    std::free(block);
}

} // namespace base

namespace Platform {

void* Malloc(size_t size) {
    return std::malloc(size);
}

void* Realloc(void* block, size_t size) {
    return std::realloc(block, size);
}

void Free(void* block) {
    std::free(block);
}

} // namespace Platform
